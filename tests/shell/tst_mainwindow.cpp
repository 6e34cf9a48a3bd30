/*
 * Exercises the main window through its widgets, menus and actions, on a fresh test data folder
 * for each test. The window is built lazily by window(), so a test can change the settings before
 * the constructor reads them, or build it first and then push changes through ApplySettings.
 * Messages and answers go through TMessages in testing mode: tests script the next answer, file or
 * text and then compare the recorded messages. cleanup destroys the window before the data folder.
 * Tests that point the installed folder or the URL handler elsewhere restore them before their
 * assertions, so a failing check cannot leave later tests on the wrong folder.
 */
#include "accessibilitycheck.h"
#include "accounts/accounts.h"
#include "accounts/reportsdialog.h"
#include "data/client.h"
#include "data/dbcontainer.h"
#include "data/query.h"
#include "documents/templateletters.h"
#include "helper_datafolder.h"
#include "data/dayserial.h"
#include "organiser/calendar.h"
#include "organiser/calendar_time_slots.h"
#include "organiser/calendarpage.h"
#include "organiser/organiser.h"
#include "platform/apppaths.h"
#include "records/records.h"
#include "shell/application.h"
#include "shell/main.h"
#include "shell/options.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Removes the '&' mnemonic markers, so that an action shown as "&File" compares equal to "File".
QString caption(const QAction* action) {
    return action->text().remove(QLatin1Char('&'));
}

// Captions of a menu's visible items in order; separators are left out.
QStringList captions(const QMenu* menu) {
    QStringList list;
    for (const QAction* a : menu->actions()) {
        if (!a->isSeparator() && a->isVisible())
            list << caption(a);
    }
    return list;
}

// Records the files the desktop is asked to open instead of opening them.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    // URLs in the order they were received; the help tests check how many arrived and the first
    // one.
    QList<QUrl> urls;
public slots:
    // Registered by name through QDesktopServices::setUrlHandler as "open", so this slot must keep
    // that name and a single QUrl parameter.
    void open(const QUrl& url) { urls << url; }
};
} // namespace

// Each private slot is a test run by QTEST_MAIN; the slots whose names end in _data feed rows to
// the test of the same name.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Created anew in init for every test and reset in cleanup after the window.
    std::unique_ptr<TTestDataFolder> m_folder;
    // Null until the first call to window() in a test, and reset in cleanup so that each test
    // starts with a new window.
    std::unique_ptr<TfrmMain> m_window;

    // Because creation is lazy, settings changed before the first call are the ones the
    // constructor sees, which captionStaysQuillonAtCreation and linkWebsiteTextAtCreation depend
    // on.
    TfrmMain& window() {
        if (!m_window)
            m_window = std::make_unique<TfrmMain>();
        return *m_window;
    }
    // qFatal ends the whole run instead of failing one test, because every caller dereferences the
    // result straight away.
    template <typename T> T* child(const char* name) {
        T* w = window().findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }

private slots:
    // Set once for the whole run, so dialogs are recorded in TMessages::shown() and answered from
    // scripted values instead of waiting for a user.
    void initTestCase() { TMessages::setTesting(true); }

    // The messages are cleared here so that the counts and lists compared in each test hold only
    // what that test caused.
    void init() {
        m_folder = std::make_unique<TTestDataFolder>();
        TMessages::shown().clear();
    }

    void cleanup() {
        m_window.reset();
        m_folder.reset();
    }

    // Expects the built-in geometry: an 843×587 window, an 80-pixel top strip holding a 250×80
    // logo label, a 171-pixel tool panel, the records view in front and the calendar on today's
    // date.
    void windowAtCreation() {
        QCOMPARE(window().windowTitle(), QStringLiteral("Quillon"));
        QCOMPARE(window().size(), QSize(843, 587));
        QCOMPARE(child<QWidget>("pnlTop")->height(), 80);
        QCOMPARE(child<QLabel>("imgCompanyLogo")->size(), QSize(250, 80));
        QCOMPARE(child<QWidget>("pnlToolMenu")->width(), 171);
        QCOMPARE(window().CurrentView(), static_cast<QWidget*>(window().fmeRecords()));
        QCOMPARE(window().frmOrganiser()->mcCalendar()->selectedDate(), QDate::currentDate());
    }

    // The company name is set before the window exists, yet the title keeps the default; the name
    // only reaches the title through ApplySettings, as applySettings shows.
    void captionStaysQuillonAtCreation() {
        m_folder->settings().CompanyName = QStringLiteral("Harbour Street Practice");
        QCOMPARE(window().windowTitle(), QStringLiteral("Quillon"));
    }

    void toolButtonsInOrder() {
        // The visible buttons stand one above the other, the toggle above them all.
        const char* names[] = {"btnToggleToolMenu", "btnRecords", "btnReports", "btnOrganiser",
                               "btnLindenWay"};
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        // Bottom edge of the previous button. For example, a button at y 0 and 30 high gives 29,
        // and the next one must then start at y 30 or lower, so buttons may touch but never
        // overlap.
        int lastBottom = -1;
        for (const char* name : names) {
            auto* b = child<QAbstractButton>(name);
            QVERIFY2(b->isVisible(), name);
            QVERIFY2(b->y() > lastBottom, name);
            lastBottom = b->y() + b->height() - 1;
        }
        QCOMPARE(child<QAbstractButton>("btnRecords")->text(), QStringLiteral("Client records"));
        QCOMPARE(child<QAbstractButton>("btnReports")->text(), QStringLiteral("General documents"));
        QCOMPARE(child<QAbstractButton>("btnOrganiser")->text(), QStringLiteral("Organiser"));
        QVERIFY(!child<QAbstractButton>("btnTemplates")->isVisible());
        QVERIFY(!child<QAbstractButton>("btnAccounts")->isVisible());
    }

    // The shown sizes keep the aspect ratio inside the 250×80 label at the smaller scale factor:
    // for 500×100 it is min(0.5, 0.8) = 0.5, giving 250×50; for 100×200 it is min(2.5, 0.4) = 0.4,
    // giving 40×80; for 50×20 it is min(5, 4) = 4, giving 200×80, so a small logo is enlarged.
    void companyLogoScaledProportionally_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("wide") << QSize(500, 100) << QSize(250, 50);
        QTest::newRow("tall") << QSize(100, 200) << QSize(40, 80);
        QTest::newRow("small is enlarged") << QSize(50, 20) << QSize(200, 80);
    }

    void companyLogoScaledProportionally() {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        TAppSettings& s = m_folder->settings();
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        // The picture goes into the images folder, while the setting below holds only the file
        // name.
        QVERIFY(image.save(s.ImagesFolder + u"practice.png"_s));
        s.CompanyLogo = u"practice.png"_s;
        window().ApplySettings();
        const QPixmap pixmap = child<QLabel>("imgCompanyLogo")->pixmap();
        // The device-independent size keeps the expected sizes the same on high-DPI screens.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), shown);
    }

    void noLogoAtAll() {
        // Neither the chosen logo nor the installed defaults: the strip stays empty.
        QTemporaryDir empty;
        // An empty temporary folder stands in for the installed folder, so no default logo can be
        // found there either.
        TAppPaths::setInstalledDir(empty.path());
        m_folder->settings().CompanyLogo = u"gone.jpg"_s;
        window().ApplySettings();
        // Restored before the check, because a failing QVERIFY returns at once and would otherwise
        // leave later tests on the empty folder.
        TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR));
        QVERIFY(child<QLabel>("imgCompanyLogo")->pixmap().isNull());
    }

    // The tooltips are compared character for character, line breaks included.
    void hints() {
        QCOMPARE(child<QAbstractButton>("btnToggleToolMenu")->toolTip(),
                 QStringLiteral("Show / hide this toolbar"));
        QCOMPARE(child<QAbstractButton>("btnRecords")->toolTip(),
                 QStringLiteral("Details of all your clients,\ntheir progress and any "
                                "\ncomunications with them"));
        QCOMPARE(child<QAbstractButton>("btnReports")->toolTip(),
                 QStringLiteral("General Letters,repots and other documents\nNot associated "
                                "with any one client"));
    }

    // Each row names a menu by its object name and lists its visible captions without '&', in
    // order.
    void menuCaptions_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("File") << u"File1"_s << QStringList{u"New"_s, u"Exit"_s};
        QTest::newRow("File > New") << u"New1"_s
                                    << QStringList{u"Client"_s, u"General document"_s,
                                                   u"Organiser"_s, u"Document template"_s};
        QTest::newRow("File > New > Client")
            << u"Client1"_s
            << QStringList{u"Record"_s, u"Contact"_s, u"Client document"_s, u"General note"_s,
                           u"Account transaction"_s};
        QTest::newRow("File > New > Client > Client document")
            << u"Clientdocument1"_s
            << QStringList{u"Use document editor"_s, u"Attach external file"_s};
        QTest::newRow("File > New > General document")
            << u"Generaldocument1"_s
            << QStringList{u"Use document editor"_s, u"Attach external file"_s};
        QTest::newRow("File > New > Organiser")
            << u"Organiser1"_s << QStringList{u"Appointment"_s, u"Contact"_s, u"Task"_s, u"Note"_s};
        QTest::newRow("View") << u"View1"_s
                              << QStringList{u"Client records"_s, u"General documents"_s,
                                             u"General templates"_s, u"Organiser"_s,
                                             u"Web search"_s};
        QTest::newRow("View > Organiser")
            << u"Organiser2"_s
            << QStringList{u"Today"_s, u"Calendar"_s, u"Contacts"_s, u"To do"_s, u"Notes"_s};
        QTest::newRow("Tools") << u"Tools1"_s
                               << QStringList{u"Search"_s, u"Reports"_s, u"Options"_s};
        QTest::newRow("Help") << u"Help1"_s << QStringList{u"Help"_s, u"User guide"_s, u"About"_s};
    }

    void menuCaptions() {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        auto* m = window().findChild<QMenu*>(menu);
        // Stops here if the menu is missing, before captions() would dereference a null pointer.
        QVERIFY(m);
        QCOMPARE(captions(m), items);
    }

    void menuBarOrder() {
        QStringList top;
        for (const QAction* a : window().menuBar()->actions()) {
            if (a->isVisible())
                top << caption(a);
        }
        // Only visible top-level menus count, so hidden ones do not change the expected order.
        QCOMPARE(top, (QStringList{u"File"_s, u"View"_s, u"Tools"_s, u"Help"_s}));
    }

    // A client id of 0 marks a client still being entered and -1 a deleted one; only a positive id
    // expects the client-bound items to be enabled.
    void newMenuFollowsLoadedClient_data() {
        QTest::addColumn<int>("clientId");
        QTest::addColumn<bool>("clientItems");
        QTest::newRow("new client being entered") << 0 << false;
        QTest::newRow("client deleted") << -1 << false;
        QTest::newRow("client loaded") << 5 << true;
    }

    void newMenuFollowsLoadedClient() {
        QFETCH(int, clientId);
        QFETCH(bool, clientItems);
        auto* newMenu = child<QMenu>("New1");
        // The rule is applied each time the submenu opens, also after an earlier opening.
        window().fmeRecords()->Client().id = clientId > 0 ? -1 : 7;
        emit newMenu->aboutToShow();
        window().fmeRecords()->Client().id = clientId;
        emit newMenu->aboutToShow();

        auto* client = child<QMenu>("Client1");
        for (QAction* a : client->actions()) {
            const QString c = caption(a);
            // Only these three client items depend on a loaded client; Record and Account
            // transaction are expected to stay enabled whatever the id.
            const bool needsClient = c == QLatin1String("Client document") ||
                                     c == QLatin1String("Contact") ||
                                     c == QLatin1String("General note");
            QCOMPARE(a->isEnabled(), needsClient ? clientItems : true);
        }
        // The organiser and general-document items are expected to stay enabled for every client
        // id.
        for (QAction* a : child<QMenu>("Organiser1")->actions())
            QVERIFY2(a->isEnabled(), qPrintable(caption(a)));
        for (QAction* a : child<QMenu>("Generaldocument1")->actions())
            QVERIFY2(a->isEnabled(), qPrintable(caption(a)));
    }

    void toolMenuToggle() {
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        auto* panel = child<QWidget>("pnlToolMenu");
        auto* toggle = child<QAbstractButton>("btnToggleToolMenu");
        const char* viewButtons[] = {"btnRecords", "btnReports", "btnOrganiser", "btnLindenWay"};
        // Measured after the window is exposed, so the layout has its final widths.
        const int viewWidth = window().CurrentView()->width();

        toggle->click();
        QCOMPARE(panel->width(), 26);
        QCOMPARE(toggle->text(), QStringLiteral("<<"));
        for (const char* name : viewButtons)
            QVERIFY2(!child<QWidget>(name)->isVisible(), name);
        // Collapsing gives the view the 171 - 26 = 145 pixels freed by the panel; QTRY_COMPARE
        // waits because the relayout can come after the click returns.
        QTRY_COMPARE(window().CurrentView()->width(), viewWidth + 171 - 26);

        toggle->click();
        QCOMPARE(panel->width(), 171);
        QCOMPARE(toggle->text(), QStringLiteral(">>"));
        for (const char* name : viewButtons)
            QVERIFY2(child<QWidget>(name)->isVisible(), name);
        // Expanding brings back only the four view buttons; the templates and accounts buttons
        // stay hidden.
        QVERIFY(!child<QWidget>("btnTemplates")->isVisible());
        QVERIFY(!child<QWidget>("btnAccounts")->isVisible());
        QTRY_COMPARE(window().CurrentView()->width(), viewWidth);
    }

    void linkWebsiteTextAtCreation() {
        // Set before the window is built; the constructor is expected to put the text on both the
        // tool button and the View menu action.
        m_folder->settings().LinkWebsiteText = QStringLiteral("Practice news");
        QCOMPARE(child<QAbstractButton>("btnLindenWay")->text(), QStringLiteral("Practice news"));
        QCOMPARE(child<QAction>("mnuLindenway1")->text(), QStringLiteral("Practice news"));
    }

    void applySettings_data() {
        QTest::addColumn<QString>("companyName");
        QTest::addColumn<QString>("linkText");
        QTest::addColumn<QString>("title");
        // An empty company name leaves the default title; a non-empty one becomes the title.
        QTest::newRow("no company name") << u""_s << u"Web search"_s << u"Quillon"_s;
        QTest::newRow("company name")
            << u"Harbour Street Practice"_s << u"Practice news"_s << u"Harbour Street Practice"_s;
    }

    void applySettings() {
        QFETCH(QString, companyName);
        QFETCH(QString, linkText);
        QFETCH(QString, title);
        // The window is built before the settings change, so the new values can reach it only
        // through ApplySettings.
        window();
        TAppSettings& s = m_folder->settings();
        s.CompanyName = companyName;
        s.LinkWebsiteText = linkText;
        // Stored with red in the low byte: A6 = 166 red, CA = 202 green and F0 = 240 blue, which
        // is the QColor the panels are expected to show below.
        s.InterfaceColor = 0x00F0CAA6; // clSkyBlue
        window().ApplySettings();
        QCOMPARE(window().windowTitle(), title);
        QCOMPARE(child<QAbstractButton>("btnLindenWay")->text(), linkText);
        QCOMPARE(child<QAction>("mnuLindenway1")->text(), linkText);
        for (const char* panel : {"pnlTop", "pnlToolMenu"}) {
            QCOMPARE(child<QWidget>(panel)->palette().color(QPalette::Window),
                     QColor(166, 202, 240));
        }
        // The views keep the desktop's colours.
        QVERIFY(window().CurrentView()->palette().color(QPalette::Window) != QColor(166, 202, 240));
    }

    // Clearing the name after it was applied must bring the default title back, so ApplySettings
    // has to reset the title and not only set it when a name is given.
    void companyNameClearedAgain() {
        m_folder->settings().CompanyName = QStringLiteral("Harbour Street Practice");
        window().ApplySettings();
        m_folder->settings().CompanyName.clear();
        window().ApplySettings();
        QCOMPARE(window().windowTitle(), QStringLiteral("Quillon"));
    }

    void viewCommands_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("view");
        // For the organiser, the page is an index into PageControl1; for the records view, an
        // index into pcRecords.
        QTest::addColumn<int>("page"); // -1: the view has no pages

        QTest::newRow("btnReports") << u"btnReports"_s << u"fmeReports"_s << -1;
        // The organiser button always opens the organiser on its first page (0).
        QTest::newRow("btnOrganiser opens Today") << u"btnOrganiser"_s << u"frmOrganiser"_s << 0;
        QTest::newRow("btnLindenWay") << u"btnLindenWay"_s << u"fmeLindenway"_s << -1;
        QTest::newRow("btnRecords") << u"btnRecords"_s << u"fmeRecords"_s << -1;
        QTest::newRow("New client contact") << u"Contact1"_s << u"fmeRecords"_s << 2;
        QTest::newRow("New client document") << u"Usedocumenteditor1"_s << u"fmeRecords"_s << 3;
        QTest::newRow("Attach client file") << u"Attachexternalfile1"_s << u"fmeRecords"_s << 3;
        QTest::newRow("New client note") << u"GeneralNote1"_s << u"fmeRecords"_s << 4;
        QTest::newRow("New transaction") << u"Accounttransaction1"_s << u"fmeRecords"_s << 5;
        QTest::newRow("New general document") << u"Usedocumenteditor2"_s << u"fmeReports"_s << -1;
        QTest::newRow("Attach general file") << u"Attachexternalfile2"_s << u"fmeReports"_s << -1;
        QTest::newRow("New appointment") << u"Appointment1"_s << u"frmOrganiser"_s << 1;
        QTest::newRow("New organiser contact") << u"Contact2"_s << u"frmOrganiser"_s << 2;
        QTest::newRow("New task") << u"Task1"_s << u"frmOrganiser"_s << 3;
        QTest::newRow("New organiser note") << u"Note1"_s << u"frmOrganiser"_s << 4;
        QTest::newRow("View client records") << u"Clientrecords1"_s << u"fmeRecords"_s << -1;
        QTest::newRow("View general documents") << u"Generaldocuments1"_s << u"fmeReports"_s << -1;
        QTest::newRow("View today") << u"Today1"_s << u"frmOrganiser"_s << 0;
        QTest::newRow("View calendar") << u"Calendar1"_s << u"frmOrganiser"_s << 1;
        QTest::newRow("View contacts") << u"Contacts1"_s << u"frmOrganiser"_s << 2;
        QTest::newRow("View to do") << u"Todo1"_s << u"frmOrganiser"_s << 3;
        QTest::newRow("View notes") << u"Notes1"_s << u"frmOrganiser"_s << 4;
        QTest::newRow("View web page") << u"mnuLindenway1"_s << u"fmeLindenway"_s << -1;
    }

    void viewCommands() {
        QFETCH(QString, command);
        QFETCH(QString, view);
        QFETCH(int, page);
        // Start from another view on another page, so every switch is seen.
        window().btnAccountsClick();
        window().fmeRecords()->pcRecords()->setCurrentIndex(1);
        window().frmOrganiser()->PageControl1()->setCurrentIndex(page == 4 ? 3 : 4);

        // A command that opens a modal window (the document editor) gets it closed again.
        QTimer::singleShot(0, &window(), [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->done(QDialog::Accepted);
        });
        // The command is looked up as a button first and then as an action, so one data column can
        // name either.
        if (auto* button = window().findChild<QAbstractButton*>(command))
            button->click();
        else if (auto* action = window().findChild<QAction*>(command))
            action->trigger();
        else
            QFAIL("no such command");

        QCOMPARE(window().CurrentView()->objectName(), view);
        // isVisibleTo tests visibility relative to the window, so it holds even though the window
        // itself is never shown here.
        QVERIFY(window().CurrentView()->isVisibleTo(&window()));
        // Organiser pages are checked on PageControl1; every other expected page belongs to the
        // records view's pcRecords.
        if (view == QLatin1String("frmOrganiser"))
            QCOMPARE(window().frmOrganiser()->PageControl1()->currentIndex(), page);
        else if (page >= 0)
            QCOMPARE(window().fmeRecords()->pcRecords()->currentIndex(), page);
    }

    // Tools > Reports shows the one reports dialog of the window, modally, every time.
    void toolsReportsShowsTheReportsDialog() {
        // Records which widget was modal each time the timer fired, so the two openings can be
        // compared.
        QList<QWidget*> shown;
        const auto closeIt = [&shown] {
            shown << QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QDialog*>(shown.back()))
                dialog->reject();
        };
        for (int i = 0; i < 2; ++i) {
            // Armed before each trigger, because trigger does not return until the modal dialog is
            // closed.
            QTimer::singleShot(0, &window(), closeIt);
            child<QAction>("Reports1")->trigger();
        }
        QCOMPARE(shown.size(), 2);
        QVERIFY(qobject_cast<TfrmReports*>(shown[0]));
        // The same dialog object both times, owned by the frmReports() accessor and parented to
        // the main window.
        QCOMPARE(shown[1], shown[0]);
        QCOMPARE(shown[0], static_cast<QWidget*>(window().frmReports()));
        QCOMPARE(shown[0]->parentWidget(), static_cast<QWidget*>(&window()));
    }

    // Tools > Options: what the dialog saved is applied at once; a database switch closes the
    // window and asks for the restart.
    void toolsOptionsAppliesOrRestarts() {
        window().show();
        // Runs once the options dialog is modal; the close box is expected to save like Ok, so the
        // new company name becomes the title.
        QTimer::singleShot(0, &window(), [] {
            auto* options = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            QVERIFY(options);
            options->findChild<QLineEdit*>(QStringLiteral("edtCompanyName"))->setText(QStringLiteral("Hartley & Co"));
            options->close(); // the close box saves as Ok does
        });
        child<QAction>("Options1")->trigger();
        QCOMPARE(window().windowTitle(), QStringLiteral("Hartley & Co"));
        QVERIFY(window().isVisible());
        QVERIFY(!TQuillonApplication::RestartOnExit());

        QTemporaryDir elsewhere;
        const QString other = elsewhere.filePath(QStringLiteral("Other.qdb"));
        // A copy of the database in use, so the chosen file is a real database in a different
        // place.
        QVERIFY(QFile::copy(TdmAccess::instance()->DatabasePath(), other));
        QTimer::singleShot(0, &window(), [other] {
            auto* options = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            QVERIFY(options);
            // Scripts the file the browse dialog returns and the Yes answer to the restart
            // question.
            TMessages::setNextFile(other);
            TMessages::setNextAnswer(QMessageBox::Yes);
            options->findChild<QPushButton*>(QStringLiteral("btnDatabaseBrowse"))->click();
        });
        child<QAction>("Options1")->trigger();
        QVERIFY(!window().isVisible());
        QVERIFY(TQuillonApplication::RestartOnExit());
        // Reset so that the restart request does not carry over into later tests.
        TQuillonApplication::SetRestartOnExit(false);
    }

    // Closing the window stores an appointment still being typed into the day grid.
    void closingStoresTheSlotBeingTyped() {
        window().show();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        child<QAction>("Appointment1")->trigger();
        const QDate day(2024, 3, 5);
        window().frmOrganiser()->ShowDate(day);
        // The test expects slot field 11 to be stored with a 10:00 start on that day, as the last
        // comparison checks.
        QLineEdit* field = window().frmOrganiser()->Calendar()->fmeCalendarTimeSlots1()->Field(11);
        field->setFocus();
        QTest::keyClicks(field, u"Typed before closing"_s);
        // The typing is still in the field with no explicit save; closing is what must store it.
        QVERIFY(window().close());
        // A fresh calendar reads the day back from the database, so the check sees what was stored
        // rather than the window's own state.
        TCalendar calendar;
        calendar.LoadDay(DaySerial::fromDate(day));
        QCOMPARE(calendar.Count(), 1);
        QCOMPARE(calendar.Slots.first().subject, u"Typed before closing"_s);
        QCOMPARE(calendar.Slots.first().startdate, DaySerial::fromDateTime(QDateTime(day, QTime(10, 0))));
    }

    void viewOrganiserMenuOpensToday() {
        // Starts on records with the organiser on page 3, so both the view switch and the jump to
        // page 0 are visible.
        window().btnRecordsClick();
        window().frmOrganiser()->PageControl1()->setCurrentIndex(3);
        emit child<QMenu>("Organiser2")->aboutToShow();
        QCOMPARE(window().CurrentView(), static_cast<QWidget*>(window().frmOrganiser()));
        QCOMPARE(window().frmOrganiser()->PageControl1()->currentIndex(), 0);
    }

    // The templates and accounts buttons are hidden, yet their click handlers still switch to
    // their views.
    void hiddenViewsStillReachable() {
        window().btnTemplatesClick();
        QCOMPARE(window().CurrentView(), static_cast<QWidget*>(window().fmeTemplateLetters()));
        window().btnAccountsClick();
        QCOMPARE(window().CurrentView(), static_cast<QWidget*>(window().fmeAccounts()));
    }

    void firstShow_data() {
        QTest::addColumn<bool>("checkForUpdates");
        QTest::newRow("version check on") << true;
        QTest::newRow("version check off") << false;
    }

    void firstShow() {
        QFETCH(bool, checkForUpdates);
        m_folder->settings().CheckForUpdates = checkForUpdates;
        // versionCheckRequested is expected once on the first show when the setting is on, and
        // never when it is off.
        QSignalSpy check(&window(), &TfrmMain::versionCheckRequested);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        QWidget* focus = window().focusWidget();
        QVERIFY(focus);
        // Focus must land inside the records view, on the view itself or on one of its children.
        QVERIFY(focus == window().fmeRecords() || window().fmeRecords()->isAncestorOf(focus));
        QCOMPARE(check.count(), checkForUpdates ? 1 : 0);
        // Only the first show counts.
        window().hide();
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        QCOMPARE(check.count(), checkForUpdates ? 1 : 0);
    }

    void helpFiles_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        // Each help command opens its file from the installed share folder.
        QTest::newRow("Help") << u"Help2"_s << u"quillon_help.html"_s;
        QTest::newRow("User guide") << u"Userguide1"_s << u"user_guide.pdf"_s;
    }

    void helpFiles() {
        QFETCH(QString, command);
        QFETCH(QString, file);
        TUrlRecorder recorder;
        // File URLs go to the recorder's open slot instead of the desktop, so nothing is actually
        // opened.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        child<QAction>(qPrintable(command))->trigger();

        // Installed: handed to the desktop.
        QCOMPARE(recorder.urls.size(), 1);
        QCOMPARE(recorder.urls.first(),
                 QUrl::fromLocalFile(QStringLiteral(QUILLON_SHARE_DIR "/") + file));
        QVERIFY(TMessages::shown().isEmpty());

        // Missing: the user is told, not left wondering.
        QTemporaryDir empty;
        // With an empty installed folder the file is missing: no URL is expected, and one message
        // naming the file is.
        TAppPaths::setInstalledDir(empty.path());
        child<QAction>(qPrintable(command))->trigger();
        // Installed folder and URL handler are restored before the assertions, so a failure cannot
        // leak them into later tests.
        TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(recorder.urls.size(), 1);
        QCOMPARE(TMessages::shown().size(), 1);
        QVERIFY(TMessages::shown().first().contains(file));
    }

    void everyControlHasAnAccessibleName() {
        // The window's own controls and its placeholder views; the records view is checked
        // with its own tests, and Qt names the parts of its composite controls itself.
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        // A widget is skipped when it, or any ancestor, is the records view, a tab bar or a
        // calendar widget.
        const auto skipped = [this](const QWidget* w) {
            for (const QWidget* p = w; p; p = p->parentWidget()) {
                if (p == window().fmeRecords() || qobject_cast<const QTabBar*>(p) ||
                    p->inherits("QCalendarWidget"))
                    return true;
            }
            return false;
        };
        int checked = 0;
        for (QWidget* w : window().findChildren<QWidget*>()) {
            // Only controls that are visible within the window and reachable with Tab are checked.
            if (!w->isVisibleTo(&window()) || !(w->focusPolicy() & Qt::TabFocus) || skipped(w))
                continue;
            ++checked;
            // The name a reader hears: set, or derived by Qt from the caption or a label.
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(iface && !iface->text(QAccessible::Name).isEmpty(),
                     qPrintable(w->objectName() + QLatin1String(" ") +
                                QLatin1String(w->metaObject()->className())));
        }
        // Guards against the filter skipping so much that the loop checks almost nothing.
        QVERIFY(checked >= 5);
    }

    void closingAsksAboutUnsavedClient_data() {
        // The scripted answer to the save question, mapped to a QMessageBox button below.
        QTest::addColumn<QString>("answer"); // to "Save changes to this client?"
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("clients"); // in the database afterwards
        QTest::newRow("yes stores the client") << "Yes" << true << 1;
        QTest::newRow("no discards it") << "No" << true << 0;
        QTest::newRow("cancel keeps the window open") << "Cancel" << false << 0;
    }

    void closingAsksAboutUnsavedClient() {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        QFETCH(int, clients);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        // Starts a new client record; typing into the company name leaves an unsaved entry.
        child<QAction>("Record1")->trigger(); // File > New > Client > Record
        window().fmeRecords()->findChild<QWidget*>(u"ledtCompanyName"_s)->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), u"Harbour Street"_s);
        // Switching away leaves the entry open; when asked, the window is expected to bring the
        // records view back, as checked below.
        window().btnOrganiserClick(); // the entry is left open behind another view
        TMessages::setNextAnswer(answer == "Yes"_L1  ? QMessageBox::Yes
                                 : answer == "No"_L1 ? QMessageBox::No
                                                     : QMessageBox::Cancel);
        QCOMPARE(window().close(), closed);
        QCOMPARE(window().isVisible(), !closed);
        QCOMPARE(window().CurrentView(), static_cast<QWidget*>(window().fmeRecords()));
        QCOMPARE(TMessages::shown(), QStringList{u"Save changes to this client?"_s});
        // Counts client rows in the database to see whether Yes stored the entry and whether No
        // and Cancel stored nothing.
        TQuery count(u"SELECT COUNT(*) FROM client"_s);
        count.exec();
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), clients);
    }

    // The database refuses the save the user asked for on closing: the window stays open with
    // the typing in it, and the user is told why.
    void closingKeepsTheWindowWhenTheSaveFails() {
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        // A SQLite trigger that aborts every insert into client with the given text, so the save
        // fails with that message.
        TQuery::execute(u"CREATE TRIGGER refuse BEFORE INSERT ON client "
                        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"_s);
        child<QAction>("Record1")->trigger();
        auto* name = window().fmeRecords()->findChild<QWidget*>(u"ledtCompanyName"_s);
        name->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), u"Harbour Street"_s);
        TMessages::setNextAnswer(QMessageBox::Yes);
        QVERIFY(!window().close());
        QVERIFY(window().isVisible());
        // The database's own error text is shown as the second message, after the save question.
        QCOMPARE(TMessages::shown(),
                 (QStringList{u"Save changes to this client?"_s, u"database or disk is full"_s}));
        // The typed entry stays pending, so the second close can still store it.
        QVERIFY(window().fmeRecords()->HasUnsavedEntry());
        // Once the trigger is dropped, the same entry saves and the window closes.
        TQuery::execute(u"DROP TRIGGER refuse"_s);
        TMessages::setNextAnswer(QMessageBox::Yes);
        QVERIFY(window().close());
        TQuery count(u"SELECT COUNT(*) FROM client WHERE ledtCompanyName = 'Harbour Street'"_s);
        count.exec();
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), 1);
    }

    void readerHearsWhatTheScreenShows() {
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        // Checked expanded, collapsed and expanded again, so the accessible tree follows each
        // toggle.
        QVERIFY2_ACCESSIBLE(&window());
        // Collapsed, the toggle reads "<<" and the view buttons are gone for the reader too.
        child<QAbstractButton>("btnToggleToolMenu")->click();
        QVERIFY2_ACCESSIBLE(&window());
        child<QAbstractButton>("btnToggleToolMenu")->click();
        QVERIFY2_ACCESSIBLE(&window());
    }
};

// Creates the application and runs every private slot as a test; the .moc include is needed
// because the Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
