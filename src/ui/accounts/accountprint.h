#pragma once

#include "print/reportoutput.h"

class QWidget;
struct TAccountFilter;

// Printing from the accounts: statements, invoices and single transactions.
class TdmAccounts {
public:
    static TReportOutput::Result PrintTransaction(QWidget* parent, int id);
    static TReportOutput::Result PrintStatement(QWidget* parent, int clientId,
                                                const QString& clientinfo,
                                                const TAccountFilter& filter);
};
