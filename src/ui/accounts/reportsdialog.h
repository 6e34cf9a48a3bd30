#pragma once

#include "accounts/financialreports.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;

// "Reports": the practice-wide financial reports over every client's account. The user picks
// one of the three reports and, for the monthly summary and the transactions, the period;
// "Execute report" prints it (printer, preview or PDF file) and "Export CSV..." saves it for
// a spreadsheet. One dialog serves the whole run of the program and keeps its choices from
// one showing to the next.
class TfrmReports : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReports(QWidget* parent = nullptr);

    FinancialReports::Report report() const;
    void setReport(FinancialReports::Report report);
    QDate from() const;
    QDate to() const;
    void setPeriod(const QDate& from, const QDate& to);

    // The name a printout or an export of the chosen report goes by: the report's name with
    // its period in ISO dates, "Transactions 2024-03-01 to 2024-03-31", or with today's date
    // for the clients owing, whose balances are those of the day.
    QString outputName() const;

    // The date pickers' formats: the user's short date with the year in full, and without
    // its day for the monthly summary ("dd/MM/yyyy" gives "MM/yyyy", "M/d/yy" gives
    // "M/yyyy", "yyyy-MM-dd" gives "yyyy-MM").
    static QString dayFormat(const QString& localeShortFormat);
    static QString monthFormat(const QString& localeShortFormat);

public slots:
    void btnExecuteClick();
    void btnExportClick();

private:
    void cmbReportChange();
    // False, after telling the user, when the period runs backwards.
    bool periodIsValid();
    FinancialReports::Table table() const;

    QComboBox* m_cmbReport = nullptr;
    QGroupBox* m_gbOptions = nullptr;
    QDateEdit* m_dtFrom = nullptr;
    QDateEdit* m_dtTo = nullptr;
    QPushButton* m_btnExecute = nullptr;
    QPushButton* m_btnExport = nullptr;
    QPushButton* m_btnClose = nullptr;
    QString m_csvFolder; // where the last export went
};
