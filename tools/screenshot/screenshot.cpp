// quillon-screenshot --data-dir DIR [--client ID [--edit] [--page NAME]] [--general]
//                    [--organiser today|calendar|contacts|todo|notes] [--search TEXT]
//                    [--lindenway] [--document ID]
//                    [--dialog note|contact|attach|invoice|login|about|options] [--tab N] OUT.png
// Opens the data folder as the program does and saves a picture of the main window, or with
// --document of the document editor on that stored document (0: a new one for the client),
// or with --dialog of that editor on the open client's first note, contact, attached file or
// invoice.
#include "accounts/account.h"
#include "accounts/account_editor.h"
#include "data/client.h"
#include "data/db_update.h"
#include "data/dbcontainer.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/fileattach.h"
#include "documents/letter.h"
#include "platform/apppaths.h"
#include "records/contact.h"
#include "records/contact_editor.h"
#include "records/note.h"
#include "records/note_editor.h"
#include "organiser/organiser.h"
#include "records/records.h"
#include "search/search.h"
#include "shell/about.h"
#include "shell/application.h"
#include "shell/lindenway.h"
#include "shell/login.h"
#include "shell/options.h"
#include "shell/main.h"
#include "shell/settings.h"
#include "shell/user.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHash>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

// Returns 0 when the picture is saved, 1 when a window is never exposed, saving fails or a caught
// exception arrives, and 2 for a wrong argument count or an unknown page or dialog name. The
// client, its editing, its tab, the general view and the organiser are set up before the main
// window is waited on. After the web view, only the first of --document, --search and --dialog
// that is set is handled, and each returns without grabbing the main window.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    TQuillonApplication::SetIconThemeFallback();
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("The data folder to open."),
                                     QStringLiteral("DIR"));
    parser.addOption(dataDir);
    const QCommandLineOption client(QStringLiteral("client"),
                                    QStringLiteral("Open this client's details first."),
                                    QStringLiteral("ID"));
    parser.addOption(client);
    const QCommandLineOption edit(QStringLiteral("edit"),
                                  QStringLiteral("Show that client being edited."));
    parser.addOption(edit);
    const QCommandLineOption document(QStringLiteral("document"),
                                      QStringLiteral("Show the document editor on this document."),
                                      QStringLiteral("ID"));
    parser.addOption(document);
    const QCommandLineOption page(
        QStringLiteral("page"),
        QStringLiteral("Show this tab of the client: details, contacts, documents, notes, accounts."),
        QStringLiteral("NAME"));
    parser.addOption(page);
    const QCommandLineOption general(QStringLiteral("general"),
                                     QStringLiteral("Show the general documents view."));
    parser.addOption(general);
    const QCommandLineOption organiser(
        QStringLiteral("organiser"),
        QStringLiteral("Show this page of the organiser: today, calendar, contacts, todo, notes."),
        QStringLiteral("PAGE"));
    parser.addOption(organiser);
    const QCommandLineOption lindenway(
        QStringLiteral("lindenway"),
        QStringLiteral("Show the web page view on its home page (QUILLON_NO_WEBENGINE=1: the "
                       "view without a browser)."));
    parser.addOption(lindenway);
    const QCommandLineOption search(QStringLiteral("search"),
                                    QStringLiteral("Show the search window after searching for TEXT."),
                                    QStringLiteral("TEXT"));
    parser.addOption(search);
    const QCommandLineOption dialog(
        QStringLiteral("dialog"),
        QStringLiteral("Show the editor of the client's first note, contact, attached file or "
                       "invoice."),
        QStringLiteral("note|contact|attach|invoice|login|about|options"));
    parser.addOption(dialog);
    // The default "0" opens the options dialog on its first tab, and a value that is not a number
    // also converts to 0 through toInt.
    const QCommandLineOption tab(QStringLiteral("tab"),
                                 QStringLiteral("The tab of the options dialog to show."),
                                 QStringLiteral("N"), QStringLiteral("0"));
    parser.addOption(tab);
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("The PNG file to write."));
    // As QCommandLineParser does, process prints and exits by itself on --help or an unknown
    // option, so the code below runs only with a parsed command line.
    parser.process(app);
    // Exactly one output path must remain. With none or several, the help text goes to stderr and
    // the exit code is 2.
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    try {
        // The order matters: the paths come first, then the settings that supply DatabasePath,
        // then the database is opened and upgraded before any window reads data. settings and
        // access live until main returns, so the instance pointer stays valid for the whole run.
        TAppPaths::init(parser.value(dataDir));
        TAppSettings settings;
        TAppSettings::setInstance(&settings);
        TdmAccess access(settings.DatabasePath);
        access.Open();
        Tdb_update().Upgrade();
        TfrmMain window;
        window.show();
        // A non-numeric ID converts to 0 through toInt.
        if (parser.isSet(client))
            window.fmeRecords()->OpenClient(parser.value(client).toInt());
        // --edit is ignored unless --client is also given.
        if (parser.isSet(client) && parser.isSet(edit))
            window.fmeRecords()->btnEditClientClick();
        if (parser.isSet(page)) {
            // Maps each --page name to a tab index of the client view. For example, "--page notes"
            // selects TfmeRecords::NotesPage. Being static, the table is built once.
            static const QHash<QString, int> pages{
                {QStringLiteral("details"), TfmeRecords::DetailsPage},
                {QStringLiteral("contacts"), TfmeRecords::ContactsPage},
                {QStringLiteral("documents"), TfmeRecords::DocumentsPage},
                {QStringLiteral("notes"), TfmeRecords::NotesPage},
                {QStringLiteral("accounts"), TfmeRecords::AccountPage},
            };
            // An unknown name exits with 2 before anything is grabbed.
            if (!pages.contains(parser.value(page))) {
                std::fprintf(stderr, "unknown page: %s\n", qPrintable(parser.value(page)));
                return 2;
            }
            window.fmeRecords()->pcRecords()->setCurrentIndex(pages.value(parser.value(page)));
        }
        if (parser.isSet(general))
            window.btnReportsClick();
        if (parser.isSet(organiser)) {
            // This is a separate table from the client pages because "contacts" and "notes" here
            // select organiser pages, not client tabs.
            static const QHash<QString, int> pages{
                {QStringLiteral("today"), TfrmOrganiser::pgToday},
                {QStringLiteral("calendar"), TfrmOrganiser::pgCalendar},
                {QStringLiteral("contacts"), TfrmOrganiser::pgContacts},
                {QStringLiteral("todo"), TfrmOrganiser::pgToDo},
                {QStringLiteral("notes"), TfrmOrganiser::pgNotes},
            };
            if (!pages.contains(parser.value(organiser))) {
                std::fprintf(stderr, "unknown page: %s\n", qPrintable(parser.value(organiser)));
                return 2;
            }
            // The organiser is shown through its button first, and only then is its page chosen.
            window.btnOrganiserClick();
            window.frmOrganiser()->PageControl1()->setCurrentIndex(pages.value(parser.value(organiser)));
        }
        // The main window must be on screen before the web view, editors and dialogs parented to
        // it are used. If it never appears, the exit code is 1.
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        if (parser.isSet(lindenway)) {
            window.btnLindenWayClick();
            // Browser can return null, which the help text ties to QUILLON_NO_WEBENGINE=1, and
            // then nothing is awaited. Otherwise the spy waits up to 15 s for loadFinished. On a
            // timeout it only prints a message and still goes on to the picture.
            if (QWidget* browser = window.fmeLindenway()->Browser()) {
                QSignalSpy loaded(browser, SIGNAL(loadFinished(bool)));
                if (!loaded.wait(15000))
                    std::fprintf(stderr, "the home page did not load in time\n");
                QTest::qWait(700); // its first frame
            }
        }
        if (parser.isSet(document)) {
            // This is the client open in the records view. Its id is above 0 only when one was
            // opened, for example with --client.
            TClient& current = window.fmeRecords()->Client();
            // With no open client, the letter is given 0 as its owner.
            TLetter letter(current.id > 0 ? current.id : 0);
            TfrmDocumentEditor editor(&window);
            if (current.id > 0)
                editor.SetClient(&current);
            editor.SetGeneral(current.id <= 0);
            // An ID above 0 loads that stored document. 0 or a non-numeric value gives a new
            // letter record instead, for the client or, without one, as a general document. For
            // example, "--client 12 --document 0" shows a new letter for client 12.
            if (const int id = parser.value(document).toInt(); id > 0) {
                letter.Load(id);
                editor.SetLetter(&letter);
            } else {
                editor.SetLetterRecord(&letter);
            }
            editor.show();
            if (!QTest::qWaitForWindowExposed(&editor))
                return 1;
            // This short pause lets the editor finish painting. grab renders the widget itself,
            // not the screen.
            QTest::qWait(300);
            const bool saved = editor.grab().save(parser.positionalArguments().first());
            // The flag is cleared only after the grab, so the editor's document is unmodified when
            // the editor is destroyed at return.
            editor.Document().SetModified(false);
            return saved ? 0 : 1;
        }
        if (parser.isSet(search)) {
            // The search window belongs to the main window. Its text is set before it is shown,
            // the search is started only once it is exposed, and the grab follows WaitForSearch
            // and a further 300 ms pause.
            TfrmSearch* window2 = window.frmSearch();
            window2->ledtSearch()->setText(parser.value(search));
            window2->show();
            if (!QTest::qWaitForWindowExposed(window2))
                return 1;
            window2->btnGoClick();
            window2->WaitForSearch();
            QTest::qWait(300);
            return window2->grab().save(parser.positionalArguments().first()) ? 0 : 1;
        }
        if (parser.isSet(dialog)) {
            // The note, contact, attach and invoice editors are filled only from this client's
            // records. When the list is empty or no row matches, the editor is shown empty.
            const int owner = window.fmeRecords()->Client().id;
            const QString out = parser.positionalArguments().first();
            // Shows the dialog, waits for it to be exposed (returning 1 if it never is), pauses
            // 300 ms, then returns 0 or 1 by whether the grab was saved to out.
            const auto shoot = [&](QDialog& d) {
                d.show();
                if (!QTest::qWaitForWindowExposed(&d))
                    return 1;
                QTest::qWait(300);
                return d.grab().save(out) ? 0 : 1;
            };
            if (parser.value(dialog) == QLatin1String("about")) {
                TfrmAbout about(&window);
                return shoot(about);
            }
            if (parser.value(dialog) == QLatin1String("options")) {
                TfrmOptions options(&window);
                options.Tabs()->setCurrentIndex(parser.value(tab).toInt());
                return shoot(options);
            }
            if (parser.value(dialog) == QLatin1String("login")) {
                // The login dialog is given a default-constructed TUser.
                TUser user;
                TfrmLogin login(user, &window);
                return shoot(login);
            }
            if (parser.value(dialog) == QLatin1String("note")) {
                TfrmNoteEditor editor(&window);
                // Only the first listed note is loaded, by its id, into a fresh TNote for this
                // owner.
                if (const QList<TNoteRow> notes = TNote::List(owner); !notes.isEmpty()) {
                    TNote note(owner);
                    note.Load(notes.first().id);
                    editor.SetNote(note);
                }
                return shoot(editor);
            }
            if (parser.value(dialog) == QLatin1String("contact")) {
                TfrmContactEditor editor(&window);
                if (const QList<TContact> contacts = TContact::List(owner); !contacts.isEmpty())
                    editor.SetContact(contacts.first());
                return shoot(editor);
            }
            if (parser.value(dialog) == QLatin1String("attach")) {
                TfrmFileAttach editor(&window);
                // Takes the first row whose source is 1 and loads only its info through LoadInfo
                // before showing it. Other rows are skipped.
                for (const TLetterRow& row : TLetter::List(owner, -1)) {
                    if (row.source == 1) {
                        TLetter letter(owner);
                        letter.LoadInfo(row.id);
                        editor.ShowAttachment(letter);
                        break;
                    }
                }
                return shoot(editor);
            }
            if (parser.value(dialog) == QLatin1String("invoice")) {
                TAccount account(owner);
                // The first row whose ttype is 0 is loaded. If there is none, the editor gets the
                // account as constructed for the owner.
                for (const TAccountRow& row : TAccountList::List(
                         owner, {}, TAccountList::InvoiceAmount::Stored, 0)) {
                    if (row.ttype == 0) {
                        account.Load(row.id);
                        break;
                    }
                }
                TfrmAccountEditor editor(&window);
                editor.SetAccount(&account);
                return shoot(editor);
            }
            // Any other --dialog value exits with 2.
            std::fprintf(stderr, "unknown dialog: %s\n", qPrintable(parser.value(dialog)));
            return 2;
        }
        // Without --document, --search or --dialog, the main window itself is grabbed after a 300
        // ms pause. A failed save gives 1.
        QTest::qWait(300);
        if (!window.grab().save(parser.positionalArguments().first()))
            return 1;
    } catch (const TStartupError& e) {
        // Startup errors print their message and other std::exception types print what(), both
        // returning 1. Exceptions of any other type are not caught here.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
