// bench-attach [MB]: generates a file of MB megabytes (default 500), attaches it to a document
// and exports it back through the program's own streaming copy, then does the same with the
// sqlite3 shell (readfile/writefile) on the same database. Prints MB/s and peak memory of each.
#include "data/dbcontainer.h"
#include "data/query.h"
#include "documents/attachment.h"
#include "documents/letter.h"
#include "platform/apppaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Measures storing and exporting one large attachment, first through TAttachment on a letter in a
// fresh temporary database, then through the sqlite3 shell's readfile and writefile on the same
// database. For each it prints seconds, MB/s and peak memory. The source is a pseudo-random file
// of the requested size, and each export is compared byte by byte with it. The program's figures
// use this process's peak resident memory, a high-water mark, so the export line never shows less
// than the store line; the shell's figures use the child's own peak from wait4.
extern char** environ;

namespace {
long peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

// Throughput is megabytes over wall seconds: 500 MB in 2.5e9 ns prints 2.50 s and 200.0 MB/s.
void report(const char* what, qint64 bytes, qint64 nsecs, long peakMb) {
    const double mb = double(bytes) / (1024 * 1024);
    std::printf("%-34s %8.2f s %9.1f MB/s   peak RSS %6ld MB\n", what, nsecs / 1e9,
                mb / (nsecs / 1e9), peakMb);
}

// Runs the sqlite3 shell on the database with one statement; returns the child's wall time and
// its own peak memory.
bool runShell(const QString& shell, const QString& db, const QString& sql, qint64* nsecs,
              long* peakMb) {
    // These arrays live until return, so argv's pointers stay valid through posix_spawn; the
    // const_cast only matches its char* parameters.
    const QByteArray program = QFile::encodeName(shell);
    const QByteArray dbPath = QFile::encodeName(db);
    const QByteArray statement = sql.toUtf8();
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(dbPath.constData()),
                    const_cast<char*>(statement.constData()), nullptr};
    QElapsedTimer t;
    t.start();
    // writefile() prints the byte count; the figures table stays readable without it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so shell must name the program by path, as
    // QStandardPaths::findExecutable returns it.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and fills usage with the child's resources, not this process's.
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    *nsecs = t.nsecsElapsed();
    *peakMb = usage.ru_maxrss / 1024;
    // Success needs a normal exit with status 0; earlier failures return false and leave nsecs and
    // peakMb unset.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool sameFiles(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    // A failed open or unequal sizes count as different; otherwise 1 MB chunks are compared, and
    // two empty files match.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 500;
    const qint64 size = megabytes * 1024 * 1024;
    QTemporaryDir dir;
    TAppPaths::init(dir.path());
    const QString dbPath = TAppPaths::dataDir() + QStringLiteral("Quillon.qdb");
    TdmAccess access(dbPath);
    access.Open();

    // The source, written in pieces so generating it does not raise the peak itself.
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    {
        QFile f(source);
        f.open(QIODevice::WriteOnly);
        QByteArray piece(1 << 20, Qt::Uninitialized);
        // Marsaglia's xorshift with shifts 13, 17 and 5 fills each 1 MB piece; size is a whole
        // number of megabytes, so every piece is written in full.
        quint32 x = 2463534242u;
        for (qint64 written = 0; written < size; written += piece.size()) {
            for (char& c : piece) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                c = char(x);
            }
            f.write(piece.constData(), qMin<qint64>(piece.size(), size - written));
        }
    }
    std::printf("file of %lld MB, peak RSS before copying %ld MB\n", megabytes, peakRssMb());

    QElapsedTimer t;
    t.start();
    TLetter letter(DocumentOwner::General);
    const TAttachmentResult stored = TAttachment::Store(
        letter, QStringLiteral("bench"), QString(), 1.0, 0, QStringLiteral("source.bin"), source);
    if (!stored) {
        std::printf("store failed: %s\n", qPrintable(stored.error));
        return 1;
    }
    report("Quillon store (streamed)", size, t.nsecsElapsed(), peakRssMb());

    const QString exported = dir.filePath(QStringLiteral("exported.bin"));
    t.restart();
    const TAttachmentResult out =
        TAttachment::Export(QStringLiteral("letters"), letter.id, exported);
    if (!out) {
        std::printf("export failed: %s\n", qPrintable(out.error));
        return 1;
    }
    report("Quillon export (streamed)", size, t.nsecsElapsed(), peakRssMb());
    std::printf("exported file identical: %s\n", sameFiles(source, exported) ? "yes" : "NO");
    // Removed so the shell's writefile writes a new file and the second comparison checks only the
    // shell's output.
    QFile::remove(exported);

    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        std::printf("sqlite3 shell not found; no comparison\n");
        return 0;
    }
    qint64 nsecs = 0;
    long peak = 0;
    // The row is marked desc 'peer' so the SELECT below exports just this row; the source path
    // goes into the SQL between single quotes.
    const QString insert =
        QStringLiteral("INSERT INTO letters (clientid, \"desc\", source, letter, "
                       "\"file\") VALUES (0, 'peer', 1, 'source.bin', "
                       "readfile('%1'))")
            .arg(source);
    if (!runShell(shell, dbPath, insert, &nsecs, &peak)) {
        std::printf("sqlite3 readfile failed\n");
        return 1;
    }
    report("sqlite3 shell readfile()", size, nsecs, peak);
    const QString select = QStringLiteral("SELECT writefile('%1', \"file\") FROM letters WHERE "
                                          "\"desc\" = 'peer'")
                               .arg(exported);
    if (!runShell(shell, dbPath, select, &nsecs, &peak)) {
        std::printf("sqlite3 writefile failed\n");
        return 1;
    }
    report("sqlite3 shell writefile()", size, nsecs, peak);
    std::printf("shell's exported file identical: %s\n",
                sameFiles(source, exported) ? "yes" : "NO");
    return 0;
}
