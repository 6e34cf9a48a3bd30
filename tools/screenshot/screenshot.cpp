// quillon-screenshot --data-dir DIR [--client ID [--edit]] [--document ID] OUT.png
// Opens the data folder as the program does and saves a picture of the main window, or with
// --document of the document editor on that stored document (0: a new one for the client).
#include "data/client.h"
#include "data/db_update.h"
#include "data/dbcontainer.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/letter.h"
#include "platform/apppaths.h"
#include "records/records.h"
#include "shell/application.h"
#include "shell/main.h"
#include "shell/settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTest>
#include <cstdio>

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
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("The PNG file to write."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    try {
        TAppPaths::init(parser.value(dataDir));
        TAppSettings settings;
        TAppSettings::setInstance(&settings);
        TdmAccess access(settings.DatabasePath);
        access.Open();
        Tdb_update().Upgrade();
        TfrmMain window;
        window.show();
        if (parser.isSet(client))
            window.fmeRecords()->OpenClient(parser.value(client).toInt());
        if (parser.isSet(client) && parser.isSet(edit))
            window.fmeRecords()->btnEditClientClick();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        if (parser.isSet(document)) {
            TClient& current = window.fmeRecords()->Client();
            TLetter letter(current.id > 0 ? current.id : 0);
            TfrmDocumentEditor editor(&window);
            if (current.id > 0)
                editor.SetClient(&current);
            editor.SetGeneral(current.id <= 0);
            if (const int id = parser.value(document).toInt(); id > 0) {
                letter.Load(id);
                editor.SetLetter(&letter);
            } else {
                editor.SetLetterRecord(&letter);
            }
            editor.show();
            if (!QTest::qWaitForWindowExposed(&editor))
                return 1;
            QTest::qWait(300);
            const bool saved = editor.grab().save(parser.positionalArguments().first());
            editor.Document().SetModified(false);
            return saved ? 0 : 1;
        }
        QTest::qWait(300);
        if (!window.grab().save(parser.positionalArguments().first()))
            return 1;
    } catch (const TStartupError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
