// The client's account page, driven through its widgets on a real database with the dialog
// seam answering.
#undef QT_NO_CAST_FROM_ASCII

#include "../accounts/accountfixture.h"
#include "../print/pdftext.h"
#include "accessibilitycheck.h"
#include "accounts/account_editor.h"
#include "print/reportoutput.h"
#include "records/accountspage.h"
#include "records/records.h"
#include "shell/messages.h"
#include "shell/rowlistmodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace AccountFixture;

namespace {
const QString NotSelected = "You have not selected an item from the list";

// Collects the display text of every row in one column, top to bottom, so a whole column can be
// compared with one expected list.
QStringList column(QTableView* list, int col) {
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, col).data().toString();
    return out;
}

// Answers the next transaction editor: edit() fills it in, then "Ok" is clicked.
void answerEditor(std::function<void(TfrmAccountEditor*)> edit) {
    // The zero-delay timer is queued before the caller opens the editor, so it only runs inside
    // the editor's own modal event loop, when the editor is the active modal widget.
    QTimer::singleShot(0, qApp, [edit] {
        auto* editor = qobject_cast<TfrmAccountEditor*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        edit(editor);
        // Clicking OK closes the editor, which lets the blocking call in the test return and the
        // page reload.
        editor->findChild<QPushButton*>("btnOk")->click();
    });
}
} // namespace

// Each test gets a fresh database and a fresh records view from init(), and cleanup() drops both,
// so no test sees another's rows.
class TestAccountTab : public QObject {
    Q_OBJECT

private slots:
    // Three transactions for Alpha Ltd and one for Beta Ltd are stored before the view opens, so
    // the page loads them on its first OpenClient.
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_db = std::make_unique<TClientDbFixture>();
        m_db->settings().PercentTax = 17.5;
        m_client = TClientDbFixture::addClient("Alpha Ltd", "1 High St\r\nLeeds");
        m_other = TClientDbFixture::addClient("Beta Ltd");
        m_ids["pay"] = add(m_client, 1, 100, day(2024, 3, 1), {}, "PAY-1");
        m_ids["inv"] = add(m_client, 0, 141, day(2024, 3, 15), {{"Advice", 100}, {"Report", 20}},
                           "INV-1");
        m_ids["credit"] = add(m_client, 2, 0, day(2024, 4, 1), {}, "CN-1");
        // Beta Ltd's 999 transaction must never appear in Alpha Ltd's list or totals.
        add(m_other, 3, 999, day(2024, 3, 1));
        m_view = std::make_unique<TfmeRecords>();
        m_view->resize(1000, 700);
        m_view->show();
        // Lets the shown view finish its first layout and paint before a client is opened into it.
        QCoreApplication::processEvents();
        m_view->OpenClient(m_client);
        m_view->pcRecords()->setCurrentIndex(TfmeRecords::AccountPage);
        // Non-owning pointers into m_view; they are valid only until cleanup() resets the view.
        m_page = m_view->Accounts();
        m_list = m_page->List();
    }
    // The view is released before the database fixture, so the widgets never outlive the data they
    // were loaded from.
    void cleanup() {
        m_view.reset();
        m_db.reset();
    }

    void listAndTotals() {
        QCOMPARE(column(m_list, 0),
                 (QStringList{QString::number(m_ids["pay"]), QString::number(m_ids["inv"]),
                              QString::number(m_ids["credit"])}));
        QCOMPARE(column(m_list, 2), (QStringList{"Payment", "Invoice", "Credit"}));
        // Column 5 holds credits and column 6 debits: the payment credits 100, the invoice debits
        // 141 and the credit note, stored with 0, adds nothing to either.
        QCOMPARE(column(m_list, 5), (QStringList{"100.00", "0.00", "0.00"}));
        QCOMPARE(column(m_list, 6), (QStringList{"0.00", "141.00", "0.00"}));
        QCOMPARE(m_list->model()->headerData(5, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(m_page->ledtCredits()->text(), "100.00");
        QCOMPARE(m_page->ledtDebits()->text(), "141.00");
        // Balance is credits minus debits, 100.00 − 141.00 = −41.00, and a negative balance is
        // drawn in dark red.
        QCOMPARE(m_page->ledtBalance()->text(), "-41.00");
        QCOMPARE(m_page->ledtBalance()->palette().color(QPalette::Text), QColor(0xC0, 0, 0));
        // The tester watches the model from here on, so the reloads below are checked for
        // consistent model signals too.
        QAbstractItemModelTester tester(m_list->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        // The rate now in force decides an invoice's debit on this page.
        m_db->settings().PercentTax = 20;
        // After the reload the invoice debit is worked out again from its lines: 120 × 1.20 =
        // 144.00.
        m_view->LoadAccounts();
        QCOMPARE(column(m_list, 6).value(1), "144.00");

        // A client without transactions: nothing owed, in the normal colour.
        m_view->OpenClient(m_other + 1000); // no such client: stays
        const int empty = TClientDbFixture::addClient("Empty Ltd");
        m_view->OpenClient(empty);
        QCOMPARE(m_list->model()->rowCount(), 0);
        QCOMPARE(m_page->ledtBalance()->text(), "0.00");
        // A zero balance keeps the same text colour as the credits box, not the red used for
        // −41.00.
        QCOMPARE(m_page->ledtBalance()->palette().color(QPalette::Text),
                 m_page->ledtCredits()->palette().color(QPalette::Text));
    }

    // In March only PAY-1 (1 March) and INV-1 (15 March) fall, so the balance is 100 − 141 =
    // −41.00. The only credit is CN-1 on 1 April, so asking for both filters lists nothing and the
    // balance is 0.00.
    void filter_data() {
        QTest::addColumn<bool>("dates");
        QTest::addColumn<bool>("type");
        QTest::addColumn<QStringList>("refs");
        QTest::addColumn<QString>("balance");
        QTest::newRow("March only") << true << false << QStringList{"PAY-1", "INV-1"} << "-41.00";
        QTest::newRow("credits only") << false << true << QStringList{"CN-1"} << "0.00";
        QTest::newRow("both") << true << true << QStringList{} << "0.00";
    }
    void filter() {
        QFETCH(bool, dates);
        QFETCH(bool, type);
        auto* gb = m_page->gbFilter();
        // The filter group stays hidden until btnFilter is clicked.
        QVERIFY(!gb->isVisible());
        m_view->findChild<QPushButton*>("btnFilter")->click();
        QVERIFY(gb->isVisible());
        auto* apply = m_view->findChild<QPushButton*>("btnFilterApply");
        // With neither box ticked, Apply only shows the message and all three rows stay listed.
        apply->click();
        QCOMPARE(TMessages::shown(),
                 QStringList{"Please select either a date range or a type to filter by"});
        QCOMPARE(m_list->model()->rowCount(), 3);

        auto* from = m_view->findChild<QDateEdit*>("dtFilterFrom");
        // The date edits are disabled until the date box is ticked, and their enabled state
        // follows that box.
        QVERIFY(!from->isEnabled());
        m_view->findChild<QCheckBox*>("chkFilterDates")->setChecked(dates);
        QCOMPARE(from->isEnabled(), dates);
        from->setDate(QDate(2024, 3, 1));
        m_view->findChild<QDateEdit*>("dtFilterTo")->setDate(QDate(2024, 3, 31));
        m_view->findChild<QCheckBox*>("chkFilterType")->setChecked(type);
        // The type is set to Credits on every row, but it only takes effect when chkFilterType is
        // ticked.
        m_view->findChild<QComboBox*>("cmbFilterType")->setCurrentText("Credits");
        apply->click();
        QTEST(column(m_list, 3), "refs");
        QTEST(m_page->ledtBalance()->text(), "balance");

        // Cancel lists everything again; the boxes keep what they show.
        m_view->findChild<QPushButton*>("btnFilterCancel")->click();
        QCOMPARE(m_list->model()->rowCount(), 3);
        QCOMPARE(m_view->findChild<QCheckBox*>("chkFilterDates")->isChecked(), dates);
    }

    void newTransactionStoresTheClientDetails() {
        answerEditor([](TfrmAccountEditor* e) {
            // Entry 1 of the type box is counted as a credit here: credits go from 100.00 to
            // 125.50 below.
            e->cmbTransType()->setCurrentIndex(1);
            e->edtTransRef()->setText("PAY-2");
            e->edtAmount()->setText("25.5");
        });
        // Blocks in the modal editor until answerEditor's timer fills it and clicks OK.
        m_view->btnNewAccountClick();
        QCOMPARE(m_list->model()->rowCount(), 4);
        // The new transaction is the selected row after the save, so its id is read through the
        // model from that row.
        const int id = qobject_cast<TRowListModel*>(m_list->model())
                           ->idAt(m_list->selectionModel()->selectedRows().value(0).row());
        TAccount a;
        a.Load(id);
        QCOMPARE(a.client_id, m_client);
        QCOMPARE(a.trans_ref, "PAY-2");
        QCOMPARE(a.tvalue, 25.5);
        // The client's name and its address are stored with the transaction, joined by "\r", and
        // the address keeps its own "\r\n".
        QCOMPARE(a.idetails, "Alpha Ltd\r1 High St\r\nLeeds");
        QCOMPARE(m_page->ledtCredits()->text(), "125.50");
    }

    // Narrows the list to invoices first, to show that an edit lists everything again afterwards.
    void editWithFilterListsAllAfterwards() {
        m_view->findChild<QCheckBox*>("chkFilterType")->setChecked(true);
        m_view->findChild<QComboBox*>("cmbFilterType")->setCurrentText("Invoices");
        m_view->findChild<QPushButton*>("btnFilterApply")->click();
        QCOMPARE(m_list->model()->rowCount(), 1);
        m_view->SelectAccount(m_ids["inv"]);
        answerEditor([](TfrmAccountEditor* e) {
            // The editor opens with the invoice's two lines, Advice and Report.
            QCOMPARE(e->lvInvoiceItems()->topLevelItemCount(), 2);
            e->edtTransRef()->setText("INV-1a");
        });
        m_view->btnEditAccountClick();
        // After OK all three transactions are listed again, even though the invoice filter was
        // applied before the edit.
        QCOMPARE(m_list->model()->rowCount(), 3);
        QCOMPARE(column(m_list, 3).value(1), "INV-1a");
        TAccount a;
        a.Load(m_ids["inv"]);
        // Only the reference changed: both lines and the 141 value are kept.
        QCOMPARE(a.lines.size(), 2);
        QCOMPARE(a.tvalue, 141.0);
    }

    void commandsNeedASelection_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("edit") << "btnEditAccount";
        QTest::newRow("delete") << "btnDeleteAccount";
        QTest::newRow("print item") << "btnPrintAccountItem";
    }
    // Right after init() nothing is selected, so each command only shows the message.
    void commandsNeedASelection() {
        QFETCH(QString, button);
        m_view->findChild<QPushButton*>(button)->click();
        QCOMPARE(TMessages::shown(), QStringList{NotSelected});
    }

    void deleteAsksAndTakesTheLines() {
        m_view->SelectAccount(m_ids["inv"]);
        // The seam answers No to the question, so nothing is deleted, and the question must offer
        // No as its default.
        TMessages::setNextAnswer(QMessageBox::No);
        m_view->findChild<QPushButton*>("btnDeleteAccount")->click();
        QCOMPARE(TMessages::shown(), QStringList{"Are you sure you want to delete this item?"});
        QCOMPARE(TMessages::lastDefaultButton(), QMessageBox::No);
        QCOMPARE(m_list->model()->rowCount(), 3);
        TMessages::setNextAnswer(QMessageBox::Yes);
        m_view->findChild<QPushButton*>("btnDeleteAccount")->click();
        QCOMPARE(m_list->model()->rowCount(), 2);
        QVERIFY(m_list->selectionModel()->selectedRows().isEmpty());
        // The invoice's two lines were the only invoice lines stored, so deleting it leaves none.
        QCOMPARE(TClientDbFixture::count("SELECT count(*) FROM invoice_lines"), 0);
        // Without the 141 invoice debit the balance is 100.00 − 0.00 = 100.00.
        QCOMPARE(m_page->ledtBalance()->text(), "100.00");
    }

    void printItemAndFilteredList() {
        m_db->settings().PrintOption = 1; // no letterhead, no question
        // Print output goes through the seam, which takes its target from setNextChoice instead of
        // asking.
        TReportOutput::setTesting(true);
        QTemporaryDir dir;
        const QString invoice = dir.filePath("invoice.pdf");
        m_view->SelectAccount(m_ids["inv"]);
        TReportOutput::setNextChoice({TOutputKind::PdfFile, invoice});
        m_view->findChild<QPushButton*>("btnPrintAccountItem")->click();
        // The text taken from the written PDF must include an item line and the invoice total.
        const QString text = PdfText::text(invoice);
        QVERIFY2(text.contains("Advice") && text.contains("141.00"), qPrintable(text));

        // The statement follows the ticked boxes even after Cancel listed everything again.
        m_view->findChild<QCheckBox*>("chkFilterType")->setChecked(true);
        m_view->findChild<QComboBox*>("cmbFilterType")->setCurrentText("Payments");
        // Cancel without Apply still lists all three rows, but the type box stays ticked with
        // Payments chosen.
        m_view->findChild<QPushButton*>("btnFilterCancel")->click();
        QCOMPARE(m_list->model()->rowCount(), 3);
        const QString statement = dir.filePath("statement.pdf");
        TReportOutput::setNextChoice({TOutputKind::PdfFile, statement});
        // The statement uses the ticked type filter, so only PAY-1 is printed.
        m_view->findChild<QPushButton*>("btnPrintAccountList")->click();
        const QString listed = PdfText::text(statement);
        // Output testing is switched off before the checks, because a failing QVERIFY returns at
        // once and would skip this line.
        TReportOutput::setTesting(false);
        QVERIFY2(listed.contains("PAY-1") && !listed.contains("INV-1"), qPrintable(listed));
        // Neither print showed a message, because PrintOption 1 asks nothing.
        QVERIFY(TMessages::shown().isEmpty());
    }

    void accessible() {
        m_view->findChild<QPushButton*>("btnFilter")->click();
        // Checked with the filter group shown, so its controls are included in the check.
        QVERIFY2_ACCESSIBLE(m_view.get());
    }

private:
    // Owns this test's database. It is created in init() and released in cleanup() after the view.
    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<TfmeRecords> m_view;
    TAccountsPage* m_page = nullptr;
    QTableView* m_list = nullptr;
    int m_client = 0;
    int m_other = 0;
    // Ids of Alpha Ltd's stored transactions by key: "pay", "inv" and "credit".
    QMap<QString, int> m_ids;
};

// Creates the QApplication the widgets need and runs each private slot, with init() before and
// cleanup() after every test.
QTEST_MAIN(TestAccountTab)
#include "tst_accounttab.moc"
