// The account transaction editor and its invoice item editor, driven through their widgets
// with the dialog seam answering.
#undef QT_NO_CAST_FROM_ASCII

#include "../print/pdftext.h"
#include "accessibilitycheck.h"
#include "accounts/account.h"
#include "accounts/account_editor.h"
#include "clientdbfixture.h"
#include "print/reportoutput.h"
#include "shell/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <QTreeWidget>

namespace {
// Answers the next modal dialog: fill() types into it, then "Ok" is clicked (or the dialog is
// cancelled when ok is false).
void answerItemEditor(const QString& description, const QString& price, bool ok = true) {
    // A zero-delay timer defers the lambda until the click that follows has opened the item editor
    // and its modal event loop is running. A QVERIFY that fails here returns from the lambda only,
    // not from the test.
    QTimer::singleShot(0, qApp, [=] {
        auto* dialog = qobject_cast<TfrmAccountItemEditor*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->memDesc()->setPlainText(description);
        dialog->edtPrice()->setText(price);
        // Cancelling must add nothing; the invoice test relies on a rejected dialog leaving the
        // list as it was.
        if (ok)
            dialog->findChild<QPushButton*>("btnOk")->click();
        else
            dialog->reject();
    });
}

// Collects column 1, the formatted price, of each top-level row in list order, so a test can check
// order and formatting together.
QStringList prices(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(1);
    return out;
}

// Leaves a field as the user does: focus moves on.
void leave(QLineEdit* field, QWidget* next) {
    // processEvents after each focus change delivers the focus-out event, so the field's
    // on-leaving check has run before the test reads its text.
    field->setFocus();
    QApplication::processEvents();
    next->setFocus();
    QApplication::processEvents();
}
} // namespace

class TestAccountEditor : public QObject {
    Q_OBJECT

private slots:
    // Settings are set before the editor is built because its tax caption and sums read them. In
    // testing mode TMessages records each message text and returns the queued answers.
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_db = std::make_unique<TClientDbFixture>();
        m_db->settings().CurrencySymbol = "£";
        m_db->settings().TaxLabel = "VAT";
        m_db->settings().PercentTax = 17.5;
        // The editor keeps the pointer it is given (GetAccount hands back the same object), so the
        // account must outlive it; cleanup therefore resets the editor, then the account, then the
        // database.
        m_account = std::make_unique<TAccount>(7);
        m_editor = std::make_unique<TfrmAccountEditor>();
        m_editor->SetAccount(m_account.get());
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    }
    void cleanup() {
        m_editor.reset();
        m_account.reset();
        m_db.reset();
    }

    // A second editor is built after the rate is set to zero, because the shared editor was set up
    // at 17.5.
    void newTransactionOpensAsEmptyInvoice() {
        m_db->settings().PercentTax = 0;
        TfrmAccountEditor editor;
        TAccount a(7);
        editor.SetAccount(&a);
        QCOMPARE(editor.cmbTransType()->currentText(), "Invoice");
        QCOMPARE(editor.dtTransDate()->date(), QDate::currentDate());
        QCOMPARE(editor.lvInvoiceItems()->topLevelItemCount(), 0);
        QCOMPARE(editor.lblSubtotal()->text(), "£0.00");
        // At a zero rate the tax amount reads "N/A", while the caption still shows "VAT@0%".
        QCOMPARE(editor.lblTax()->text(), "N/A");
        QCOMPARE(editor.lblTotal()->text(), "£0.00");
        QCOMPARE(editor.lblTaxCaption()->text(), "VAT@0%");
        // isVisibleTo is used because this editor is never shown; a new transaction has neither
        // Print nor the amount field.
        QVERIFY(!editor.btnPrint()->isVisibleTo(&editor));
        QVERIFY(!editor.edtAmount()->isVisibleTo(&editor));
    }

    void invoiceLinesSumAndOkStoresTheTotal() {
        // The two lines make a net of 100 + 20 = 120, and 17.5% of 120 is 21, so the total is 141.
        // The third, cancelled dialog must leave every sum as it was.
        QCOMPARE(m_editor->lblTaxCaption()->text(), "VAT@17.5%");
        answerItemEditor("Consultation\nTwo hours", "100");
        m_editor->findChild<QPushButton*>("btnAddInvoiceItem")->click();
        answerItemEditor("Report", "20");
        m_editor->findChild<QPushButton*>("btnAddInvoiceItem")->click();
        answerItemEditor("Never added", "999", false);
        m_editor->findChild<QPushButton*>("btnAddInvoiceItem")->click();
        QCOMPARE(prices(m_editor->lvInvoiceItems()), (QStringList{"100.00", "20.00"}));
        QCOMPARE(m_editor->lblSubtotal()->text(), "£120.00");
        QCOMPARE(m_editor->lblTax()->text(), "£21.00");
        QCOMPARE(m_editor->lblTotal()->text(), "£141.00");

        // Ok writes the dialog's contents back into the account it was given.
        m_editor->findChild<QPushButton*>("btnOk")->click();
        QCOMPARE(m_editor->result(), int(QDialog::Accepted));
        TAccount* a = m_editor->GetAccount();
        QCOMPARE(a, m_account.get());
        QCOMPARE(a->tvalue, 141.0);
        QCOMPARE(a->lines.size(), 2);
        // A line break typed as "\n" is stored as "\r\n".
        QCOMPARE(a->lines[0].idesc, "Consultation\r\nTwo hours");
        QCOMPARE(a->lines[0].ivalue, 100.0);
        // The stored date has no fractional part, so no time of day is kept.
        QCOMPARE(a->tdate, std::floor(a->tdate)); // the day alone
    }

    void editAndDeleteALine() {
        answerItemEditor("First", "10");
        m_editor->findChild<QPushButton*>("btnAddInvoiceItem")->click();
        auto* list = m_editor->lvInvoiceItems();
        list->setCurrentItem(list->topLevelItem(0));
        answerItemEditor("First, corrected", "12.5");
        m_editor->findChild<QPushButton*>("btnEditInvoiceItem")->click();
        QCOMPARE(list->topLevelItem(0)->text(0), "First, corrected");
        QCOMPARE(m_editor->lblSubtotal()->text(), "£12.50");

        // The delete question defaults to No. Answering No keeps the row, Yes removes it, and with
        // no row left Edit is disabled.
        TMessages::setNextAnswer(QMessageBox::No);
        m_editor->findChild<QPushButton*>("btnDeleteInvoiceItem")->click();
        QCOMPARE(TMessages::shown(), QStringList{"You are about to delete this item, are you sure?"});
        QCOMPARE(TMessages::lastDefaultButton(), QMessageBox::No);
        QCOMPARE(list->topLevelItemCount(), 1);
        TMessages::setNextAnswer(QMessageBox::Yes);
        m_editor->findChild<QPushButton*>("btnDeleteInvoiceItem")->click();
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(m_editor->lblTotal()->text(), "£0.00");
        QVERIFY(!m_editor->findChild<QPushButton*>("btnEditInvoiceItem")->isEnabled());
    }

    // The prices 1, 2 and 3 belong to the descriptions a, b and c, so the prices show the order of
    // the rows.
    void moveKeepsTheRowSelectedAndStopsAtTheEnds() {
        m_account->lines = {{"a", 1}, {"b", 2}, {"c", 3}};
        m_editor->SetAccount(m_account.get());
        auto* list = m_editor->lvInvoiceItems();
        auto* up = m_editor->findChild<QPushButton*>("btnMoveUp");
        auto* down = m_editor->findChild<QPushButton*>("btnMoveDown");
        QVERIFY(!up->isEnabled() && !down->isEnabled()); // nothing selected
        list->setCurrentItem(list->topLevelItem(0));
        up->click(); // first row: nothing happens
        QCOMPARE(prices(list), (QStringList{"1.00", "2.00", "3.00"}));
        // Two moves down carry "a" from the top to the bottom. The selection follows the moved
        // row, which is why the second click moves the same row again.
        down->click();
        down->click();
        QCOMPARE(prices(list), (QStringList{"2.00", "3.00", "1.00"}));
        QCOMPARE(list->selectedItems().value(0)->text(1), "1.00");
        down->click(); // last row: nothing happens
        QCOMPARE(prices(list), (QStringList{"2.00", "3.00", "1.00"}));
        QCOMPARE(m_editor->lblSubtotal()->text(), "£6.00");
        // GetAccount copies the list's order back into lines, so "a" is now the third line.
        m_editor->GetAccount();
        QCOMPARE(m_account->lines[2].idesc, "a");
    }

    // Each row gives the typed text, what the field shows once focus leaves, and the messages
    // raised. Empty text becomes 0.00 silently; text that is not a number is reset to 0.00 with
    // one message that quotes it.
    void amountFieldOnLeaving_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("negative") << "-1" << "-1.00" << QStringList{};
        QTest::newRow("one decimal") << "12.5" << "12.50" << QStringList{};
        QTest::newRow("empty") << "" << "0.00" << QStringList{};
        QTest::newRow("pasted words")
            << "ten pounds" << "0.00" << QStringList{"Value \"ten pounds\" is not a valid number"};
        QTest::newRow("two points") << "1.2.3" << "0.00"
                                    << QStringList{"Value \"1.2.3\" is not a valid number"};
    }
    void amountFieldOnLeaving() {
        QFETCH(QString, typed);
        // The amount field shows only for types other than invoice; index 1 is a payment.
        m_editor->cmbTransType()->setCurrentIndex(1); // Payment
        auto* amount = m_editor->edtAmount();
        QVERIFY(amount->isVisible());
        amount->setFocus();
        amount->setText(typed);
        // The second leave finds "0.00" already in the field, so the message list must not grow.
        leave(amount, m_editor->edtTransRef());
        QTEST(amount->text(), "shown");
        QTEST(TMessages::shown(), "messages");
        // Leaving again raises nothing more.
        leave(amount, m_editor->edtTransRef());
        QTEST(TMessages::shown(), "messages");
    }

    void typingLettersIsRefused() {
        m_editor->cmbTransType()->setCurrentIndex(3); // Debit
        auto* amount = m_editor->edtAmount();
        amount->setFocus();
        amount->clear();
        // Keystrokes are filtered: digits, the point and the minus pass, while letters, commas and
        // spaces are refused. So "1a2,b.-5 x" leaves "12.-5".
        QTest::keyClicks(amount, "1a2,b.-5 x");
        QCOMPARE(amount->text(), "12.-5");
        TfrmAccountItemEditor item;
        item.show();
        item.edtPrice()->clear();
        // The item editor's price field filters keys the same way: "4£0p.5" becomes "40.5".
        QTest::keyClicks(item.edtPrice(), "4£0p.5");
        QCOMPARE(item.edtPrice()->text(), "40.5");
        // A pasted price that is no number is nothing, without a message.
        item.edtPrice()->setText("abc");
        // Calling the exit handler directly runs the same check as leaving the field, but unlike
        // the amount field it raises no message.
        item.edtPriceExit();
        QCOMPARE(item.edtPrice()->text(), "0.00");
        QVERIFY(TMessages::shown().isEmpty());
    }

    // Switching to a payment hides the lines without clearing them. The stored value then comes
    // from the amount field (50), and the lines come back when the type returns to invoice.
    void switchingTypeKeepsTheLines() {
        m_account->lines = {{"kept", 50}};
        m_editor->SetAccount(m_account.get());
        m_editor->cmbTransType()->setCurrentIndex(1);
        QVERIFY(!m_editor->lvInvoiceItems()->isVisible());
        QVERIFY(m_editor->edtAmount()->isVisible());
        m_editor->edtAmount()->setText("50");
        m_editor->findChild<QPushButton*>("btnOk")->click();
        TAccount* a = m_editor->GetAccount();
        QCOMPARE(a->ttype, 1);
        QCOMPARE(a->tvalue, 50.0);
        QCOMPARE(a->lines.size(), 1);
        m_editor->cmbTransType()->setCurrentIndex(0);
        QVERIFY(m_editor->lvInvoiceItems()->isVisibleTo(m_editor.get()));
        QCOMPARE(m_editor->lvInvoiceItems()->topLevelItemCount(), 1);
    }

    // The stored day value 45000.75 has a fraction that the date edit drops. A "\r\n" in the
    // description shows as "\n", and a stored transaction shows Print.
    void storedTransactionShowsItsFieldsAndPrint() {
        TAccount stored(7);
        stored.id = 42;
        stored.ttype = 2;
        stored.tdate = 45000.75;
        stored.trans_ref = "CN-1";
        stored.tdesc = "Goodwill\r\ncredit";
        stored.tvalue = -3.5;
        m_editor->SetAccount(&stored);
        QCOMPARE(m_editor->cmbTransType()->currentText(), "Credit");
        QCOMPARE(m_editor->dtTransDate()->date(), QDate(2023, 3, 15));
        QCOMPARE(m_editor->edtTransRef()->text(), "CN-1");
        QCOMPARE(m_editor->memDesc()->toPlainText(), "Goodwill\ncredit");
        QCOMPARE(m_editor->edtAmount()->text(), "-3.50");
        QVERIFY(m_editor->btnPrint()->isVisible());
        // Print shows what was saved: the row in the database, not the dialog.
        stored.client_id = TClientDbFixture::addClient("Gamma Ltd");
        // Saving with id -1 gives a new row. The later change of reference stays in memory only,
        // so the printout must show the saved "CN-1".
        stored.id = -1;
        stored.Save();
        stored.trans_ref = "CN-unsaved";
        m_editor->SetAccount(&stored);
        m_db->settings().PrintOption = 1;
        QTemporaryDir dir;
        // Report output is in testing mode only around this click, with the next destination
        // queued as a PDF file in the temporary folder.
        TReportOutput::setTesting(true);
        TReportOutput::setNextChoice({TOutputKind::PdfFile, dir.filePath("credit.pdf")});
        m_editor->btnPrint()->click();
        TReportOutput::setTesting(false);
        const QString printed = PdfText::text(dir.filePath("credit.pdf"));
        QVERIFY2(printed.contains("CN-1") && !printed.contains("CN-unsaved"), qPrintable(printed));
        // After printing, the description handed back still carries "\r\n".
        QCOMPARE(m_editor->GetAccount()->tdesc, "Goodwill\r\ncredit");
    }

    // Accessibility is checked in both layouts, the invoice list and the amount field, and then
    // for the item editor on its own.
    void accessible() {
        QVERIFY2_ACCESSIBLE(m_editor.get());
        m_editor->cmbTransType()->setCurrentIndex(1);
        QVERIFY2_ACCESSIBLE(m_editor.get());
        TfrmAccountItemEditor item;
        item.show();
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        QVERIFY2_ACCESSIBLE(&item);
    }

private:
    // Database fixture whose settings each test adjusts; it is rebuilt for every test.
    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<TAccount> m_account;
    std::unique_ptr<TfrmAccountEditor> m_editor;
};

QTEST_MAIN(TestAccountEditor)
#include "tst_account_editor.moc"
