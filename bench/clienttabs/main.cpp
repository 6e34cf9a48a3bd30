// Opening a client with a long history: 2,000 documents (letter-length bodies), 2,000 notes,
// 500 contacts and 2,000 account transactions (half of them invoices of three lines), all four
// pages filled and drawn, beside the sqlite3 shell running the SELECTs of those pages on the
// same file (the floor no program on that file can beat).
//
//   bench_clienttabs [--documents N] [--notes N] [--contacts N] [--transactions N] [--runs N]

#include "../common/sqliteshell.h"
#include "../common/timing.h"
#include "data/client.h"
#include "data/db_update.h"
#include "data/dbcontainer.h"
#include "data/query.h"
#include "platform/apppaths.h"
#include "records/records.h"
#include "shell/settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Times opening a client with a long history in the records window, against the sqlite3 shell
// running that window's five SELECTs on the same file. fill adds the documents, notes, contacts
// and transactions for one client, reusing one prepared TQuery per table, inside the transaction t
// that is committed after the last insert. Each document stores a 16-paragraph body twice, as
// plain text in letter and as RTF bytes in file. Even-numbered transactions get type 0 and three
// invoice lines of 100.0, matching their tvalue of 300.0; odd ones cycle through types 1 to 3, so
// i = 1, 3, 5, 7 give 1, 2, 3, 1.
void fill(int client, int documents, int notes, int contacts, int transactions) {
    TTransaction t;
    const QString paragraph = QStringLiteral(
        "Thank you for meeting with us last week. As agreed, this letter sets out the scope of "
        "the work, the people who will carry it out and the basis of our fees. ");
    // The RTF header declares a single Arial font at \fs22, which counts half-points, so 11 pt.
    QByteArray body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 ";
    for (int i = 0; i < 16; ++i)
        body += paragraph.toUtf8() + "\\par\n";
    body += "}";
    TQuery doc(
        QStringLiteral("INSERT INTO letters (clientid, \"desc\", \"type\", category, "
                       "\"date\", source, letter, \"file\") VALUES (?, ?, ?, ?, ?, 0, ?, ?)"));
    // Document dates step by 0.37 from a fixed start, so each is distinct and most are fractional.
    for (int i = 0; i < documents; ++i) {
        doc.bind(client)
            .bind(QStringLiteral("Letter %1").arg(i))
            .bind(i % 6)
            .bind(QStringLiteral("Correspondence"))
            .bind(42000.0 + i * 0.37)
            .bind(paragraph.repeated(16))
            .bind(body)
            .exec();
    }
    TQuery note(QStringLiteral(
        "INSERT INTO notes (clientid, \"desc\", \"date\", notes) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < notes; ++i)
        note.bind(client)
            .bind(QStringLiteral("Call %1").arg(i))
            .bind(42000.0 + i)
            .bind(paragraph.repeated(3))
            .exec();
    TQuery contact(QStringLiteral("INSERT INTO contacts (client_id, Firstname, Lastname, Address, "
                                  "DOB, Work, Email) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Last names are Person k with k = (i * 7919) % contacts. For the default 500, 7919 shares no
    // factor with 500, so k takes each value from 0 to 499 once in scrambled order: i = 1 gives
    // 419 and i = 2 gives 338.
    for (int i = 0; i < contacts; ++i)
        contact.bind(client)
            .bind(QStringLiteral("Anne"))
            .bind(QStringLiteral("Person %1").arg((i * 7919) % contacts))
            .bind(QStringLiteral("1 High Street\r\nYork"))
            .bind(20000.0 + i)
            .bind(QStringLiteral("01904 000000"))
            .bind(QStringLiteral("anne@example.com"))
            .exec();
    TQuery account(QStringLiteral("INSERT INTO accounts (client_id, tdate, trans_ref, tdesc, "
                                  "ttype, tvalue, idetails) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    TQuery line(QStringLiteral(
        "INSERT INTO invoice_lines (account_id, idesc, ivalue) VALUES (?, ?, ?)"));
    for (int i = 0; i < transactions; ++i) {
        const int type = i % 2 == 0 ? 0 : 1 + (i / 2) % 3;
        account.bind(client)
            .bind(42000.0 + i)
            .bind(QStringLiteral("REF-%1").arg(i))
            .bind(QStringLiteral("Professional services"))
            .bind(type)
            .bind(300.0)
            .bind(QStringLiteral("Long history Ltd\r1 High Street"))
            .exec();
        // lastInsertId gives the account row just added, which its invoice lines reference by
        // account_id.
        const qint64 id = account.lastInsertId().toLongLong();
        if (type == 0)
            for (int l = 0; l < 3; ++l)
                line.bind(id).bind(QStringLiteral("Consultation")).bind(100.0).exec();
    }
    t.commit();
}
} // namespace

int main(int argc, char** argv) {
    // A platform already set is kept, else offscreen is used; this has to come before
    // QApplication, which reads it when constructed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption docsOpt(QStringLiteral("documents"), QStringLiteral("documents"),
                                     QStringLiteral("N"), QStringLiteral("2000"));
    const QCommandLineOption notesOpt(QStringLiteral("notes"), QStringLiteral("notes"),
                                      QStringLiteral("N"), QStringLiteral("2000"));
    const QCommandLineOption contactsOpt(QStringLiteral("contacts"), QStringLiteral("contacts"),
                                         QStringLiteral("N"), QStringLiteral("500"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("runs"),
                                     QStringLiteral("N"), QStringLiteral("9"));
    const QCommandLineOption transactionsOpt(QStringLiteral("transactions"),
                                             QStringLiteral("transactions"), QStringLiteral("N"),
                                             QStringLiteral("2000"));
    parser.addOptions({docsOpt, notesOpt, contactsOpt, transactionsOpt, runsOpt});
    parser.process(app);

    QTemporaryDir temp;
    const QString dbFile = QDir(temp.path()).filePath(QStringLiteral("Quillon.qdb"));
    TAppPaths::setInstalledDir(QCoreApplication::applicationDirPath() +
                               QStringLiteral("/../share/quillon"));
    TAppPaths::init(temp.path());
    // settings lives until main returns, so the pointer given to setInstance stays valid through
    // every timed run.
    TAppSettings settings(QStringLiteral("£"));
    TAppSettings::setInstance(&settings);
    TdmAccess db(dbFile);
    db.Open();
    Tdb_update().Upgrade();
    TQuery add(QStringLiteral("INSERT INTO client (ledtCompanyName) VALUES ('Long history Ltd')"));
    add.exec();
    // The long client's id comes from the insert. The second client, Small Ltd, is later opened as
    // client + 1, which takes its id to follow directly.
    const int client = add.lastInsertId().toInt();
    TQuery(QStringLiteral("INSERT INTO client (ledtCompanyName) VALUES ('Small Ltd')")).exec();
    fill(client, parser.value(docsOpt).toInt(), parser.value(notesOpt).toInt(),
         parser.value(contactsOpt).toInt(), parser.value(transactionsOpt).toInt());

    TfmeRecords view;
    view.resize(1200, 800);
    view.show();
    QCoreApplication::processEvents();
    const int runs = parser.value(runsOpt).toInt();
    // Each run opens the small client first, so the long one is loaded afresh, and draws
    // every page the way the screen would.
    const Timing open = timeRuns(
        runs,
        [&] {
            view.OpenClient(client);
            // Each of the four pages is made current and grabbed into a pixmap, which makes its
            // widgets paint as they would on screen.
            for (int page : {TfmeRecords::ContactsPage, TfmeRecords::DocumentsPage,
                             TfmeRecords::NotesPage, TfmeRecords::AccountPage}) {
                view.pcRecords()->setCurrentIndex(page);
                view.pcRecords()->currentWidget()->grab();
            }
            view.OpenClient(client + 1);
        },
        1e3);
    db.Close();

    const QString id = QString::number(client);
    // Each statement timed on its own by the shell; the floor is their sum.
    double floor = 0;
    // The five statements are the client's letters, notes, contacts and accounts, plus the invoice
    // lines of its type 0 transactions, each with the client id written in. The floor adds their
    // shell medians.
    for (const QString& sql :
         {QStringLiteral("SELECT id, \"desc\", \"type\", category, \"date\", source FROM "
                         "letters WHERE clientid = ") +
              id,
          QStringLiteral("SELECT id, \"desc\", \"date\", notes FROM notes WHERE clientid = ") + id,
          QStringLiteral("SELECT * FROM contacts WHERE client_id = ") + id +
              QStringLiteral(" ORDER BY Lastname"),
          QStringLiteral("SELECT id, tdate, ttype, trans_ref, tdesc, tvalue FROM accounts WHERE "
                         "client_id = ") +
              id + QStringLiteral(" ORDER BY tdate, id"),
          QStringLiteral("SELECT l.account_id, l.ivalue FROM invoice_lines l JOIN accounts a ON "
                         "a.id = l.account_id WHERE a.client_id = ") +
              id + QStringLiteral(" AND a.ttype = 0")})
        floor += sqliteShellMs(dbFile, sql, runs);
    // The verdict compares only the median open with 100 ms; the shell sum is printed beside it
    // but does not enter the verdict.
    std::printf("open client, 4 pages filled and drawn: best %.1f ms, median %.1f ms   "
                "sqlite3 shell, the 5 SELECTs: %.1f ms   goal < 100 ms   %s\n",
                open.best, open.median, floor, open.median < 100 ? "met" : "NOT MET");
    return 0;
}
