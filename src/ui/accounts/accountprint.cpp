/*
 * Prints a single transaction or a client statement. Each path settles the letterhead from the
 * PrintOption setting, asking only when it is 0, then hands a drawing callback to
 * TReportOutput::Run. PrintTransaction loads the transaction before asking, so a missing one fails
 * with a message and no question. PrintStatement asks first and loads afterwards.
 */
#include "accounts/accountprint.h"

#include "print/account_print.h"
#include "shell/messages.h"
#include "shell/settings.h"

QString TdmAccounts::LetterheadQuestion() {
    return QStringLiteral("Would you like to include your letterhead?\n"
                          "See Tools->Options->Accounts for more details");
}

TdmAccounts::Letterhead TdmAccounts::ChooseLetterhead(QWidget* parent, int printOption) {
    // Example: 1 gives Without, 2 or -1 give With, and only 0 reaches the question.
    if (printOption == 1)
        return Letterhead::Without;
    if (printOption != 0)
        return Letterhead::With;
    // Yes is the default button; Cancel, or any other result, becomes Cancelled.
    switch (TMessages::prompt(parent, QMessageBox::Information, LetterheadQuestion(),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Letterhead::With;
    case QMessageBox::No:
        return Letterhead::Without;
    default:
        return Letterhead::Cancelled;
    }
}

TReportOutput::Result TdmAccounts::PrintTransaction(QWidget* parent, int id) {
    const TAppSettings& settings = TAppSettings::instance();
    TTransactionPrint data;
    if (!TTransactionPrint::Load(id, TAccountMoney::FromSettings(settings), &data)) {
        TMessages::error(parent, QStringLiteral("This transaction no longer exists."));
        return TReportOutput::Result::Failed;
    }
    const Letterhead choice = ChooseLetterhead(parent, settings.PrintOption);
    if (choice == Letterhead::Cancelled)
        return TReportOutput::Result::Cancelled;
    // Letterhead content is taken from the settings only when the choice was With.
    const TLetterhead letterhead = TLetterhead::FromSettings(settings, choice == Letterhead::With);
    return TReportOutput::Run(parent, data.title(),
                              [&](QPainter& painter, QPagedPaintDevice& device) {
                                  TAccountPrint::DrawTransaction(painter, device, data, letterhead);
                              });
}

TReportOutput::Result TdmAccounts::PrintStatement(QWidget* parent, int clientId,
                                                  const QString& clientinfo,
                                                  const TAccountFilter& filter) {
    // A client id of 0 or below returns Cancelled without asking or loading anything.
    if (clientId <= 0)
        return TReportOutput::Result::Cancelled;
    const TAppSettings& settings = TAppSettings::instance();
    const Letterhead choice = ChooseLetterhead(parent, settings.PrintOption);
    if (choice == Letterhead::Cancelled)
        return TReportOutput::Result::Cancelled;
    const TLetterhead letterhead = TLetterhead::FromSettings(settings, choice == Letterhead::With);
    const TStatementPrint data =
        TStatementPrint::Load(clientId, clientinfo, filter, TAccountMoney::FromSettings(settings));
    return TReportOutput::Run(parent, data.title(),
                              [&](QPainter& painter, QPagedPaintDevice& device) {
                                  TAccountPrint::DrawStatement(painter, device, data, letterhead);
                              });
}
