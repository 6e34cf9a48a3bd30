#pragma once

#include "print/reportoutput.h"

#include <QString>

class QWidget;
struct TAccountFilter;

// Prints from the accounts: a client's statement, an invoice with its lines, and any other
// single transaction. Each asks first whether to include the letterhead when the options say
// to ask (Cancel prints nothing), then offers printer, preview or PDF file.
class TdmAccounts {
public:
    // The transaction id as an invoice when it is one, otherwise on a page of its own.
    static TReportOutput::Result PrintTransaction(QWidget* parent, int id);
    // The statement of a client: clientinfo is the client's company name, a carriage return
    // and the address; filter the date range and type the account list is filtered by.
    static TReportOutput::Result PrintStatement(QWidget* parent, int clientId,
                                                const QString& clientinfo,
                                                const TAccountFilter& filter);

    // The letterhead question's text.
    static QString LetterheadQuestion();
    enum class Letterhead { With, Without, Cancelled };
    // What the PrintOption setting says: 0 asks, 1 leaves it out, anything else includes it.
    static Letterhead ChooseLetterhead(QWidget* parent, int printOption);
};
