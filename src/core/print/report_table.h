#pragma once

#include "accounts/financialreports.h"

#include <QList>
#include <QString>

class TPageWriter;

// What a printed financial report shows besides its table: the practice's name, when it was
// printed and the currency that heads the amount columns ("Due (£)").
struct TReportTableData {
    FinancialReports::Table table;
    QString practiceName;
    QString printedOn;
    QString currency;
};

// A financial report on paper: the practice's name and the date printed, the report's title
// and period, then the table under column headings that are repeated at the top of every
// page, with a totals line and page numbers. Numbers, dates and amounts are right-aligned;
// long texts (company names) wrap within their column, and a text too long for three lines
// ends in an ellipsis.
class TReportTable {
public:
    // A column's heading as printed: an amount column carries the currency, "Due (£)".
    static QString heading(const TReportTableData& data, int column);

    // The widths of the columns, in inches, for a table width of width inches, measured in
    // the table's font (the writer is left in it). Numbers, dates and amounts are as wide as
    // their widest entry and heading; the text columns share what is left, each keeping up
    // to an inch of its natural width while the page allows, and wrap.
    static QList<double> columnWidths(TPageWriter& writer, const TReportTableData& data,
                                      double width);

    static void draw(TPageWriter& writer, const TReportTableData& data);
};
