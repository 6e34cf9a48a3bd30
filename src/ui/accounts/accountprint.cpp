#include "accounts/accountprint.h"

TReportOutput::Result TdmAccounts::PrintTransaction(QWidget*, int) {
    return TReportOutput::Result::Cancelled;
}

TReportOutput::Result TdmAccounts::PrintStatement(QWidget*, int, const QString&,
                                                  const TAccountFilter&) {
    return TReportOutput::Result::Cancelled;
}
