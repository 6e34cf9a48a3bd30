// The search window through its controls, and each kind of hit opened through the real main
// window offscreen: the right view, page, row and editor.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/client.h"
#include "data/dayserial.h"
#include "documents/reports.h"
#include "organiser/organiser.h"
#include "records/records.h"
#include "search/search.h"
#include "search/searchinfo.h"
#include "search/searchstores.h"
#include "searchfixture.h"
#include "shell/main.h"
#include "shell/messages.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
// Display text of every row in one column: column 1 is Result, 2 is Found in.
QStringList column(QTableView* list, int col) {
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, col).data().toString();
    return out;
}

// The index of a kind's store in Stores(), the same number TSearchHit::store holds; -1 when no
// store has that kind.
int storeOf(SearchStores::Kind kind) {
    const QList<SearchStores::Store>& stores = SearchStores::Stores();
    for (int i = 0; i < stores.size(); ++i)
        if (stores.at(i).kind == kind)
            return i;
    return -1;
}

// Closes the next modal dialog and tells its class (empty when none opened).
struct ModalCatcher {
    // Stays empty when no modal widget is up as the queued call runs.
    QString className;
    void arm() {
        // A zero-delay call runs on the next pass of an event loop, such as the one a modal
        // dialog's exec runs, so it sees the dialog the code under test has just opened.
        QTimer::singleShot(0, qApp, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (qobject_cast<TfrmSearch*>(modal)) {
                // Re-armed on each pass until the search window is no longer the modal widget.
                arm(); // the search window is still closing: the editor comes after it
                return;
            }
            if (modal) {
                // The dynamic class name, as "TfrmTaskEditor", compared with open's editor column.
                className = QString::fromLatin1(modal->metaObject()->className());
                // Rejecting ends the dialog's exec so the code that opened it returns and the test
                // goes on.
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
            }
        });
    }
};
} // namespace

// The main window is made on first use by window() or mainWindow() and destroyed first in cleanup,
// before the database it reads.
class TestSearchWindow : public QObject {
    Q_OBJECT

private slots:
    void init() {
        TMessages::setTesting(true);
        // Cleared so each test sees only the messages of its own steps.
        TMessages::shown().clear();
        m_db = std::make_unique<TClientDbFixture>();
        m_f = std::make_unique<TSearchFixture>();
    }
    void cleanup() {
        m_main.reset();
        m_f.reset();
        m_db.reset();
    }

    void controls() {
        TfrmSearch& w = window();
        QCOMPARE(w.windowTitle(), "Search");
        // Thirteen entries, as listed in the stores test.
        QCOMPARE(w.cmbSearchIn()->count(), 13);
        QCOMPARE(w.cmbSearchIn()->currentText(), "All");
        QStringList headers;
        for (int c = 0; c < w.lvResults()->model()->columnCount(); ++c)
            headers << w.lvResults()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"ID", "Result", "Found in", "Found text"}));
        // Ok is the default button, yet Return in the search text runs Go, as goOkAndState checks.
        QCOMPARE(w.findChild<QPushButton*>("btnOk")->isDefault(), true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY2_ACCESSIBLE(&w);
    }

    void goOkAndState() {
        TfrmSearch& w = window();
        w.show();
        // The window must be active for the typed keys and Return to reach the search text.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.ledtSearch()->setFocus();
        QTest::keyClicks(w.ledtSearch(), "quokka");
        QTest::keyClick(w.ledtSearch(), Qt::Key_Return); // Go, not Ok
        QVERIFY(w.isVisible());
        // The counts below need the finished search.
        w.WaitForSearch();
        QCOMPARE(w.lvResults()->model()->rowCount(), 12);
        QCOMPARE(w.lblStatus()->text(), "12 items found");
        QCOMPARE(w.btnGo()->text(), "Go");

        // Ok with no row chosen keeps the window open.
        w.findChild<QPushButton*>("btnOk")->click();
        QVERIFY(w.isVisible());
        // Ok without a chosen row sets no result, so it stays Rejected.
        QCOMPARE(w.result(), int(QDialog::Rejected));

        // Double-click is Ok: the hit of that row.
        const QModelIndex third = w.lvResults()->model()->index(2, 1);
        w.lvResults()->setCurrentIndex(third);
        emit w.lvResults()->doubleClicked(third);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // SelectedInfo gives an info of the hit's kind; the cast shows a contact hit yields a
        // contact info carrying both its id and its client.
        const auto* info = dynamic_cast<const TClientContactSearchInfo*>(w.SelectedInfo());
        QVERIFY(info);
        QCOMPARE(info->id, m_f->contact);
        QCOMPARE(info->clientId, m_f->client);

        // Shown again, it still has its text, choice and hits.
        w.show();
        QCOMPARE(w.ledtSearch()->text(), "quokka");
        QCOMPARE(w.lvResults()->model()->rowCount(), 12);

        // Another entry finds fewer.
        w.cmbSearchIn()->setCurrentText("Organiser ->All");
        w.btnGoClick();
        w.WaitForSearch();
        QCOMPARE(column(w.lvResults(), 2), (QStringList{"Organiser calendar", "Organiser contacts",
                                                        "Organiser todo", "Organiser notes"}));

        // Clear search.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Button1 is Clear: it empties the list and text and sets the entry back to All.
        w.findChild<QPushButton*>("Button1")->click();
        QCOMPARE(w.lvResults()->model()->rowCount(), 0);
        QCOMPARE(w.cmbSearchIn()->currentIndex(), 0);
        QVERIFY(w.ledtSearch()->text().isEmpty());
        QVERIFY(w.ledtSearch()->hasFocus());
    }

    void nothingFound() {
        TfrmSearch& w = window();
        w.show();
        w.ledtSearch()->setText("no such thing anywhere");
        w.btnGoClick();
        w.WaitForSearch();
        // No hits shows one placeholder row with an empty ID.
        QCOMPARE(column(w.lvResults(), 1), QStringList{"No items found"});
        QCOMPARE(column(w.lvResults(), 0), QStringList{""});
        w.lvResults()->selectRow(0);
        w.findChild<QPushButton*>("btnOk")->click();
        // Ok on the placeholder closes with Accepted but gives no info.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.SelectedInfo()); // nothing opens
    }

    void cancelForgetsTheChoice() {
        TfrmSearch& w = window();
        w.show();
        w.ledtSearch()->setText("quokka");
        w.btnGoClick();
        w.WaitForSearch();
        w.lvResults()->selectRow(0);
        w.findChild<QPushButton*>("btnCancel")->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // Cancel drops the row chosen before it.
        QVERIFY(!w.SelectedInfo());
    }

    // Each kind of hit opens its item through the main window.
    void open_data() {
        // view is the objectName of the main window's current view, page its page index (-1 for
        // reports, which is not checked), editor the class of the modal that opens, empty when
        // none does.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("editor");
        using K = SearchStores::Kind;
        QTest::newRow("client details") << int(K::ClientDetails) << "fmeRecords"
                                        << int(TfmeRecords::DetailsPage) << "";
        QTest::newRow("client document") << int(K::ClientDocument) << "fmeRecords"
                                         << int(TfmeRecords::DocumentsPage) << "TfrmDocumentEditor";
        QTest::newRow("client contact") << int(K::ClientContact) << "fmeRecords"
                                        << int(TfmeRecords::ContactsPage) << "TfrmContactEditor";
        QTest::newRow("client note") << int(K::ClientNote) << "fmeRecords"
                                     << int(TfmeRecords::NotesPage) << "TfrmNoteEditor";
        QTest::newRow("client account") << int(K::ClientAccount) << "fmeRecords"
                                        << int(TfmeRecords::AccountPage) << "TfrmAccountEditor";
        QTest::newRow("general document") << int(K::GeneralDocument) << "fmeReports" << -1
                                          << "TfrmDocumentEditor";
        QTest::newRow("appointment") << int(K::Appointment) << "frmOrganiser"
                                     << int(TfrmOrganiser::pgCalendar) << "";
        QTest::newRow("organiser contact") << int(K::OrganiserContact) << "frmOrganiser"
                                           << int(TfrmOrganiser::pgContacts) << "TfrmContactEditor";
        QTest::newRow("task") << int(K::Task) << "frmOrganiser" << int(TfrmOrganiser::pgToDo)
                              << "TfrmTaskEditor";
        QTest::newRow("organiser note") << int(K::OrganiserNote) << "frmOrganiser"
                                        << int(TfrmOrganiser::pgNotes) << "TfrmNoteEditor";
    }
    void open() {
        QFETCH(int, kind);
        QFETCH(QString, view);
        QFETCH(int, page);
        QFETCH(QString, editor);
        // The hit as the search finds it.
        TSearchHit hit;
        TSearchRunner runner(TdmAccess::handle());
        const int store = storeOf(SearchStores::Kind(kind));
        // RunStore searches one store by its index; only the first hit is kept, an id of 0 meaning
        // none yet.
        runner.RunStore("quokka", store, [&](TSearchHit&& h) {
            if (hit.id == 0)
                hit = h;
        });
        QVERIFY(hit.id > 0);
        TfrmMain& main = mainWindow();
        ModalCatcher catcher;
        // Armed before Open, since Open only returns after the editor's modal loop has ended.
        catcher.arm();
        TSearchInfo::FromHit(hit)->Open(main);
        QCOMPARE(catcher.className, editor);
        QCOMPARE(main.CurrentView()->objectName(), view);
        // Any message shown would mean the item did not open.
        QVERIFY(TMessages::shown().isEmpty());
        if (view == "fmeRecords") {
            QCOMPARE(main.fmeRecords()->Client().id, m_f->client);
            QCOMPARE(main.fmeRecords()->pcRecords()->currentIndex(), page);
        } else if (view == "frmOrganiser") {
            QCOMPARE(main.frmOrganiser()->PageControl1()->currentIndex(), page);
        }
        if (SearchStores::Kind(kind) == SearchStores::Kind::Appointment)
            QCOMPARE(main.frmOrganiser()->mcCalendar()->selectedDate(),
                     DaySerial::toDate(m_f->appointmentStart));
    }

    // An item deleted after the search: the page's own message, nothing opens.
    void openGoneItem() {
        // The hit as a search made before the delete would have given it.
        TSearchHit hit;
        hit.store = storeOf(SearchStores::Kind::ClientNote);
        hit.id = m_f->note;
        hit.clientId = m_f->client;
        TQuery::execute(QString("DELETE FROM notes WHERE id = %1").arg(m_f->note));
        ModalCatcher catcher;
        catcher.arm();
        TSearchInfo::FromHit(hit)->Open(mainWindow());
        // No editor opens; the notes page's own message is the only sign.
        QVERIFY(catcher.className.isEmpty());
        QCOMPARE(TMessages::shown(), QStringList{"You have not selected an item from the list"});
    }

    // Tools > Search: the window, then the chosen hit opened after it closed.
    void toolsSearch() {
        TfrmMain& main = mainWindow();
        ModalCatcher editor;
        // trigger runs the search window modally and returns only once it closes, so these steps
        // are queued to run inside its loop.
        QTimer::singleShot(0, qApp, [&main, &editor] {
            TfrmSearch* w = main.frmSearch();
            QVERIFY(w->isVisible());
            // With "order quokka" the first hit is the task, which opens the task editor.
            w->ledtSearch()->setText("order quokka");
            w->btnGoClick();
            w->WaitForSearch();
            w->lvResults()->selectRow(0);
            // Armed before Ok, and re-armed while the closing search window is still modal, so it
            // catches the editor opened after it.
            editor.arm();
            w->findChild<QPushButton*>("btnOk")->click();
        });
        main.findChild<QAction*>("Search1")->trigger();
        QCOMPARE(editor.className, "TfrmTaskEditor");
        QCOMPARE(main.frmOrganiser()->PageControl1()->currentIndex(), int(TfrmOrganiser::pgToDo));
    }

private:
    // Unlike mainWindow(), the main window is not shown; the search window is reached through it.
    TfrmSearch& window() {
        if (!m_main)
            m_main = std::make_unique<TfrmMain>();
        return *m_main->frmSearch();
    }
    TfrmMain& mainWindow() {
        if (!m_main)
            m_main = std::make_unique<TfrmMain>();
        // Shown, since items are opened through the visible main window.
        m_main->show();
        return *m_main;
    }

    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<TSearchFixture> m_f;
    std::unique_ptr<TfrmMain> m_main;
};

// Widgets are made, so a full QApplication is needed.
QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
