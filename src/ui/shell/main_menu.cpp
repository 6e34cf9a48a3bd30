// The main window's menu and the commands behind it.
#include "accounts/reportsdialog.h"
#include "data/client.h"
#include "documents/document_editor.h"
#include "documents/letter.h"
#include "documents/reports.h"
#include "documents/template_selector.h"
#include "organiser/organiser.h"
#include "platform/apppaths.h"
#include "records/records.h"
#include "search/search.h"
#include "search/searchinfo.h"
#include "shell/about.h"
#include "shell/application.h"
#include "shell/main.h"
#include "shell/messages.h"
#include "shell/options.h"
#include "shell/settings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

namespace {
// Record pages and organiser pages the menu commands open, by index.
enum RecordsPage { pgContacts = 2, pgDocuments = 3, pgNotes = 4, pgAccounts = 5 };
// These indices must match the tab order of the records view's pcRecords and the organiser's
// PageControl1; pgToday is the same page 0 that btnOrganiserClick opens.
enum OrganiserPage { pgToday = 0, pgCalendar = 1, pgOrgContacts = 2, pgTodo = 3, pgOrgNotes = 4 };

// Two overloads are needed because QMenu and QMenuBar each have their own addMenu. Both give the
// menu and its action the same object name, so either can be found by it.
QMenu* addMenu(QMenu* parent, const char* name, const QString& title) {
    QMenu* menu = parent->addMenu(title);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

QMenu* addMenu(QMenuBar* parent, const char* name, const QString& title) {
    QMenu* menu = parent->addMenu(title);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

// Slot may be a member function or a lambda. Passing the receiver as the connection's context ties
// each lambda's lifetime to that object.
template <typename Receiver, typename Slot>
QAction* addItem(QMenu* menu, const char* name, const QString& text, Receiver* receiver,
                 Slot slot) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    QObject::connect(action, &QAction::triggered, receiver, slot);
    return action;
}
} // namespace

void TfrmMain::CreateMainMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setAccessibleName(QStringLiteral("Main menu"));

    // File
    QMenu* file = addMenu(bar, "File1", QStringLiteral("&File"));
    m_mnuNew = addMenu(file, "New1", QStringLiteral("&New"));
    // The enabled state of the client items is worked out each time New opens, so it follows
    // whichever client is loaded now.
    connect(m_mnuNew, &QMenu::aboutToShow, this, &TfrmMain::UpdateNewMenu);

    QMenu* client = addMenu(m_mnuNew, "Client1", QStringLiteral("&Client"));
    // The order matters: the records view comes to the front, then the new client is started,
    // shown blank, and made editable.
    addItem(client, "Record1", QStringLiteral("&Record"), this, [this] {
        btnRecordsClick();
        m_fmeRecords->btnNewClientClick();
        m_fmeRecords->ShowBlankClient();
        m_fmeRecords->btnEditClient()->setEnabled(true);
    });
    // The contact, document and note actions are kept so UpdateNewMenu can enable them; Account
    // transaction is not kept and stays enabled either way.
    m_mnuNewClientContact = addItem(client, "Contact1", QStringLiteral("C&ontact"), this, [this] {
        ShowRecordsPage(pgContacts);
        m_fmeRecords->btnNewContactClick();
    });
    QMenu* clientDocument = addMenu(client, "Clientdocument1", QStringLiteral("Client &document"));
    // Disabling the submenu's own action greys out the whole Client document branch.
    m_mnuNewClientDocument = clientDocument->menuAction();
    addItem(clientDocument, "Usedocumenteditor1", QStringLiteral("Use document &editor"), this,
            [this] {
                ShowRecordsPage(pgDocuments);
                m_fmeRecords->Newfromtemplate1Click();
            });
    addItem(clientDocument, "Attachexternalfile1", QStringLiteral("&Attach external file"), this,
            [this] {
                ShowRecordsPage(pgDocuments);
                m_fmeRecords->Linkexternalfile1Click();
            });
    m_mnuNewClientNote =
        addItem(client, "GeneralNote1", QStringLiteral("General &note"), this, [this] {
            ShowRecordsPage(pgNotes);
            m_fmeRecords->btnNewNotesClick();
        });
    addItem(client, "Accounttransaction1", QStringLiteral("Account &transaction"), this, [this] {
        ShowRecordsPage(pgAccounts);
        m_fmeRecords->btnNewAccountClick();
    });

    QMenu* general = addMenu(m_mnuNew, "Generaldocument1", QStringLiteral("&General document"));
    addItem(general, "Usedocumenteditor2", QStringLiteral("Use document &editor"), this, [this] {
        btnReportsClick();
        m_fmeReports->Newfromtemplate1Click();
    });
    addItem(general, "Attachexternalfile2", QStringLiteral("&Attach external file"), this, [this] {
        btnReportsClick();
        m_fmeReports->Linkexternalfile1Click();
    });

    QMenu* organiser = addMenu(m_mnuNew, "Organiser1", QStringLiteral("&Organiser"));
    addItem(organiser, "Appointment1", QStringLiteral("&Appointment"), this, [this] {
        ShowOrganiserPage(pgCalendar);
        m_frmOrganiser->btnNewAppointmentClick();
    });
    addItem(organiser, "Contact2", QStringLiteral("&Contact"), this, [this] {
        ShowOrganiserPage(pgOrgContacts);
        m_frmOrganiser->btnNewContactClick();
    });
    addItem(organiser, "Task1", QStringLiteral("&Task"), this, [this] {
        ShowOrganiserPage(pgTodo);
        m_frmOrganiser->btnNewToDoItemClick();
    });
    addItem(organiser, "Note1", QStringLiteral("&Note"), this, [this] {
        ShowOrganiserPage(pgOrgNotes);
        m_frmOrganiser->btnNewNoteClick();
    });

    addItem(m_mnuNew, "Documenttemplate1", QStringLiteral("Document &template"), this, [this] {
        // The editor and the empty template record exist only for the modal run and are destroyed
        // when exec returns.
        TfrmDocumentEditor editor(this);
        editor.SetGeneral(true);
        TLetterTemplate letter(DocumentOwner::GeneralTemplate);
        editor.SetLetterRecord(&letter);
        editor.exec();
    });

    file->addSeparator();
    // Exit goes through close(), so closeEvent's unsaved-client check applies just as it does for
    // the close box. Quit and About roles let macOS move these items into the application menu.
    QAction* exit = addItem(file, "Exit1", QStringLiteral("E&xit"), this, &TfrmMain::close);
    exit->setShortcut(QKeySequence::Quit);
    exit->setMenuRole(QAction::QuitRole);

    // View
    QMenu* view = addMenu(bar, "View1", QStringLiteral("&View"));
    addItem(view, "Clientrecords1", QStringLiteral("&Client records"), this,
            &TfrmMain::btnRecordsClick);
    addItem(view, "Generaldocuments1", QStringLiteral("&General documents"), this,
            &TfrmMain::btnReportsClick);
    addItem(view, "Generaltemplates1", QStringLiteral("General &templates"), this,
            &TfrmMain::GeneralTemplatesClick);
    QMenu* viewOrganiser = addMenu(view, "Organiser2", QStringLiteral("&Organiser"));
    // Opening View > Organiser already brings the organiser forward on page 0, before any item is
    // chosen.
    connect(viewOrganiser, &QMenu::aboutToShow, this, &TfrmMain::btnOrganiserClick);
    addItem(viewOrganiser, "Today1", QStringLiteral("&Today"), this,
            [this] { ShowOrganiserPage(pgToday); });
    addItem(viewOrganiser, "Calendar1", QStringLiteral("&Calendar"), this,
            [this] { ShowOrganiserPage(pgCalendar); });
    addItem(viewOrganiser, "Contacts1", QStringLiteral("C&ontacts"), this,
            [this] { ShowOrganiserPage(pgOrgContacts); });
    addItem(viewOrganiser, "Todo1", QStringLiteral("To &do"), this,
            [this] { ShowOrganiserPage(pgTodo); });
    addItem(viewOrganiser, "Notes1", QStringLiteral("&Notes"), this,
            [this] { ShowOrganiserPage(pgOrgNotes); });
    // The caption is empty here; SetLinkWebsiteText sets it after the menu exists.
    m_mnuLindenway1 = addItem(view, "mnuLindenway1", QString(), this, &TfrmMain::btnLindenWayClick);

    // Tools
    QMenu* tools = addMenu(bar, "Tools1", QStringLiteral("&Tools"));
    // frmSearch and frmReports return the same dialog each time, so repeated use keeps its earlier
    // state.
    QAction* search = addItem(tools, "Search1", QStringLiteral("&Search"), this, [this] {
        // The chosen hit opens after the window has closed.
        if (frmSearch()->exec() == QDialog::Accepted && frmSearch()->SelectedInfo())
            frmSearch()->SelectedInfo()->Open(*this);
    });
    search->setShortcut(QKeySequence::Find);
    addItem(tools, "Reports1", QStringLiteral("&Reports"), this, [this] { frmReports()->exec(); });
    QAction* options = addItem(tools, "Options1", QStringLiteral("&Options"), this,
                               &TfrmMain::OptionsClick);
    options->setMenuRole(QAction::PreferencesRole);

    // Help
    QMenu* help = addMenu(bar, "Help1", QStringLiteral("&Help"));
    QAction* contents = addItem(help, "Help2", QStringLiteral("&Help"), this,
                                [this] { OpenInstalledFile(QStringLiteral("quillon_help.html")); });
    contents->setShortcut(QKeySequence::HelpContents);
    addItem(help, "Userguide1", QStringLiteral("&User guide"), this,
            [this] { OpenInstalledFile(QStringLiteral("user_guide.pdf")); });
    help->addSeparator();
    QAction* about = addItem(help, "About1", QStringLiteral("&About"), this, [this] {
        TfrmAbout dialog(this);
        dialog.exec();
    });
    about->setMenuRole(QAction::AboutRole);
}

void TfrmMain::OptionsClick() {
    bool restart = false;
    {
        // The dialog lives in its own scope, so it is destroyed before the window may close.
        TfrmOptions dialog(this);
        dialog.exec();
        restart = dialog.RestartRequested();
    }
    if (restart) {
        // Another database or a restored one: the program starts again on it.
        TQuillonApplication::SetRestartOnExit(true);
        // The restart flag is set before closing so a successful close restarts the program. If
        // closeEvent refuses, the flag is cleared and the new settings are applied as usual.
        if (close())
            return;
        TQuillonApplication::SetRestartOnExit(false);
    }
    ApplySettings();
}

TfrmSearch* TfrmMain::frmSearch() {
    // Both kept dialogs are parented to the window and are deleted with it.
    if (!m_frmSearch)
        m_frmSearch = new TfrmSearch(this);
    return m_frmSearch;
}

TfrmReports* TfrmMain::frmReports() {
    if (!m_frmReports)
        m_frmReports = new TfrmReports(this);
    return m_frmReports;
}

void TfrmMain::GeneralTemplatesClick() {
    TfrmTemplateS& selector = TfrmTemplateS::Shared(this);
    selector.PrepareGeneral();
    // A cancelled selector changes nothing. Otherwise the general documents view comes to the
    // front, and the chosen template is loaded into a new general letter.
    if (selector.exec() != QDialog::Accepted)
        return;
    btnReportsClick();
    TfrmDocumentEditor editor(this);
    editor.SetGeneral(true);
    TLetter letter(DocumentOwner::General);
    editor.SetLetterRecord(&letter);
    editor.LoadTemplate(selector.SelectedId(), DocumentOwner::GeneralTemplate);
    editor.exec();
    // The refresh after the modal editor lets a newly saved document appear in the list.
    m_fmeReports->Refresh();
}

void TfrmMain::UpdateNewMenu() {
    // Commands that add to the current client need one loaded (a new or deleted client has
    // id 0 or -1).
    const bool clientLoaded = m_fmeRecords->Client().id > 0;
    // A new or deleted client disables all three items.
    m_mnuNewClientDocument->setEnabled(clientLoaded);
    m_mnuNewClientContact->setEnabled(clientLoaded);
    m_mnuNewClientNote->setEnabled(clientLoaded);
}

void TfrmMain::ShowRecordsPage(int index) {
    btnRecordsClick();
    // The view comes to the front first, then the page is chosen; ShowOrganiserPage does the same
    // for the organiser.
    m_fmeRecords->pcRecords()->setCurrentIndex(index);
}

void TfrmMain::ShowOrganiserPage(int index) {
    btnOrganiserClick();
    m_frmOrganiser->PageControl1()->setCurrentIndex(index);
}

void TfrmMain::OpenInstalledFile(const QString& name) {
    // A missing file is reported before any attempt to open it. A false return from openUrl gives
    // the same message, which includes the full path.
    const QString path = TAppPaths::programFile(name);
    // The desktop reports nothing itself when a local file cannot be opened, so we do.
    if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        TMessages::error(this, QStringLiteral("Unable to open \"%1\".").arg(path));
}
