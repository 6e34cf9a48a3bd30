/*
 * Tests TIniFile, which holds a settings file's text, reads and writes values by section and key,
 * and loads and saves files on disk. Text is set with setText and read back with text(), or loaded
 * from a path with load and written with save; both report failures through an optional error
 * string. The rows fix the reading rules (case, blanks, quotes, comments, duplicates), where
 * writeString puts new lines, and how mixed UTF-8 and Windows-1252 lines are decoded one by one.
 * They also check that save leaves every unchanged line byte for byte as it was, and that pipes,
 * devices, folders and oversized files fail to load and are not written over.
 */
#include "shell/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {
// Returns the path, or an empty string if the file could not be opened or not all bytes were
// written; refusedFiles checks for that empty result.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Gives an empty array on any open failure, so a missing file and an empty file compare the same.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file of exactly size bytes that holds [A] k=v, padded with a comment line.
QByteArray fileOfSize(qint64 size) {
    QByteArray bytes("[A]\nk=v\n;");
    // The header is 10 bytes and the final line break 1, so a size of 16 gives 5 padding x's; size
    // must be at least 11.
    bytes.append(QByteArray(size - bytes.size() - 1, 'x'));
    bytes.append('\n');
    return bytes;
}
} // namespace

// The settings file reader and writer: lines it does not write must come back untouched.
class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void read_data();
    void read();
    void write_data();
    void write();
    void valueRoundTrip_data();
    void valueRoundTrip();
    void eraseSectionKeys();
    void fileRoundTrip();
    void readFile_data();
    void readFile();
    void saveKeepsUntouchedLines_data();
    void saveKeepsUntouchedLines();
    void missingAndUnreadableFiles();
    void refusedFiles_data();
    void refusedFiles();
    void linkedFile();
};

void TestIniFile::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << QByteArray("a=b") << QStringLiteral("a=b");
    QTest::newRow("utf-8 accents")
        << QByteArray("x=Soci\xC3\xA9t\xC3\xA9") << QStringLiteral("x=Soci\u00E9t\u00E9");
    QTest::newRow("utf-8 pound") << QByteArray("\xC2\xA3") << QStringLiteral("\u00A3");
    // The UTF-8 byte-order mark is removed from the text, not kept as a character.
    QTest::newRow("utf-8 byte-order mark dropped")
        << QByteArray("\xEF\xBB\xBFx=1") << QStringLiteral("x=1");
    // Bytes that are not valid UTF-8 are read as Windows-1252.
    QTest::newRow("windows-1252 pound")
        << QByteArray("CurrencySymbol=\xA3") << QStringLiteral("CurrencySymbol=\u00A3");
    QTest::newRow("windows-1252 euro and quotes")
        << QByteArray("\x80 \x93hi\x94 \xE9") << QStringLiteral("\u20AC \u201Chi\u201D \u00E9");
    // An incomplete UTF-8 sequence at the end makes the whole line invalid UTF-8, so that line
    // falls back to Windows-1252.
    QTest::newRow("utf-8 cut inside a character")
        << QByteArray("caf\xC3") << QStringLiteral("caf\u00C3");
    // One line typed on Windows must not turn the other lines into mojibake.
    QTest::newRow("each line decoded on its own")
        << QByteArray("a=Soci\xC3\xA9t\xC3\xA9\r\nb=\xA3 \x80\r\nc=\xE2\x82\xAC")
        << QStringLiteral("a=Soci\u00E9t\u00E9\r\nb=\u00A3 \u20AC\r\nc=\u20AC");
    // The mark is dropped even though the rest of its line is not UTF-8, and the next line is
    // still judged on its own.
    QTest::newRow("byte-order mark before a windows-1252 line")
        << QByteArray("\xEF\xBB\xBFx=\xA3\ny=\xC2\xA3") << QStringLiteral("x=\u00A3\ny=\u00A3");
}

void TestIniFile::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TIniFile::decode(bytes), text);
}

void TestIniFile::read_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "<absent>" for the default

    const QString file = QStringLiteral("orphan=before any section\n"
                                        "[General]\n"
                                        "Name=Alpha\n"
                                        "  Spaced Key  =  padded value  \n"
                                        "Equals=a=b=c\n"
                                        "Quoted=\"  kept  \"\n"
                                        "Half=\"open\n"
                                        "Empty=\n"
                                        "; Comment=no\n"
                                        "# Hash=no\n"
                                        "garbage line without equals\n"
                                        "=no key\n"
                                        "Name=Second copy\n"
                                        "[Other]\n"
                                        "Name=Beta\n"
                                        "[broken section\n"
                                        "Broken=still in Other\n"
                                        "[GENERAL]\n"
                                        "Late=in a second General section\n");

    auto row = [&](const char* tag, const char* section, const char* key, const QString& value) {
        QTest::newRow(tag) << file << QString::fromLatin1(section) << QString::fromLatin1(key)
                           << value;
    };
    row("plain", "General", "Name", QStringLiteral("Alpha"));
    row("names ignore case", "gEnErAl", "NAME", QStringLiteral("Alpha"));
    row("blanks around key and value", "General", "Spaced Key", QStringLiteral("padded value"));
    row("text after the first equals", "General", "Equals", QStringLiteral("a=b=c"));
    row("enclosing quotes removed", "General", "Quoted", QStringLiteral("  kept  "));
    // Quotes are removed only when the value both starts and ends with one; a lone opening quote
    // stays.
    row("lone quote kept", "General", "Half", QStringLiteral("\"open"));
    // A key with nothing after the equals sign exists and reads as an empty string, not as the
    // default.
    row("empty value", "General", "Empty", QString());
    row("comment is no key", "General", "; Comment", QStringLiteral("<absent>"));
    row("hash comment is no key", "General", "# Hash", QStringLiteral("<absent>"));
    row("other section", "Other", "Name", QStringLiteral("Beta"));
    // A line that starts with [ but has no closing ] is not a header, so the keys under it stay in
    // Other.
    row("bad header belongs to the section before", "Other", "Broken",
        QStringLiteral("still in Other"));
    // Keys above the first header belong to no section, and an empty section name does not reach
    // them.
    row("key before any section", "", "orphan", QStringLiteral("<absent>"));
    // [GENERAL] matches General without regard to case, but only the first section of a name is
    // searched, so Late is never found; likewise only the first Name, Alpha, is returned.
    row("second section of a name is not read", "General", "Late", QStringLiteral("<absent>"));
    row("missing section", "Nowhere", "Name", QStringLiteral("<absent>"));
    row("missing key", "General", "Nothing", QStringLiteral("<absent>"));
}

void TestIniFile::read() {
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    TIniFile ini;
    ini.setText(file);
    QCOMPARE(ini.readString(section, key, QStringLiteral("<absent>")), value);
    // hasKey must agree with readString: it is true exactly when the default was not returned, so
    // an empty value still counts as present.
    QCOMPARE(ini.hasKey(section, key), value != QStringLiteral("<absent>"));
}

void TestIniFile::write_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("after");

    // The junk line inside A and the blank line before B show where new keys go relative to lines
    // that are not keys.
    const QString file = QStringLiteral("; settings\n"
                                        "[A]\n"
                                        "One=1\n"
                                        "junk\n"
                                        "Two=2\n"
                                        "\n"
                                        "[B]\n"
                                        "Three=3\n");
    // The lookup ignores case, and the rewritten line keeps the file's spelling One rather than
    // the ONE passed in.
    QTest::newRow("rewritten in place, spelled as in the file")
        << file << QStringLiteral("a") << QStringLiteral("ONE") << QStringLiteral("uno")
        << QStringLiteral("; settings\n[A]\nOne=uno\njunk\nTwo=2\n\n[B]\nThree=3\n");
    // A new key goes after the last key line of its section, so it lands after Two, past the junk
    // line, and before the blank line that separates the sections.
    QTest::newRow("new key after the section's last key, before the blank line")
        << file << QStringLiteral("A") << QStringLiteral("Four") << QStringLiteral("4")
        << QStringLiteral("; settings\n[A]\nOne=1\njunk\nTwo=2\nFour=4\n\n[B]\nThree=3\n");
    QTest::newRow("new key in the last section")
        << file << QStringLiteral("B") << QStringLiteral("Five") << QStringLiteral("5")
        << QStringLiteral("; settings\n[A]\nOne=1\njunk\nTwo=2\n\n[B]\nThree=3\nFive=5\n");
    // A new section is appended at the end, behind a blank line when the file has text; an empty
    // file gets no blank line.
    QTest::newRow("new section at the end after a blank line")
        << file << QStringLiteral("C") << QStringLiteral("Six") << QStringLiteral("6")
        << QStringLiteral("; settings\n[A]\nOne=1\njunk\nTwo=2\n\n[B]\nThree=3\n\n[C]\nSix=6\n");
    QTest::newRow("new section in an empty file")
        << QString() << QStringLiteral("C") << QStringLiteral("Six") << QStringLiteral("6")
        << QStringLiteral("[C]\nSix=6\n");
    // When the section has no key lines, the new key goes straight after the header, ahead of the
    // comment.
    QTest::newRow("key into a section without keys")
        << QStringLiteral("[A]\n; note\n[B]\n") << QStringLiteral("A") << QStringLiteral("K")
        << QStringLiteral("v") << QStringLiteral("[A]\nK=v\n; note\n[B]\n");
    // The added line ends in CRLF like the file's other lines.
    QTest::newRow("windows line breaks kept")
        << QStringLiteral("[A]\r\nOne=1\r\n") << QStringLiteral("A") << QStringLiteral("Two")
        << QStringLiteral("2") << QStringLiteral("[A]\r\nOne=1\r\nTwo=2\r\n");
    // Each line break in a value becomes one space, a CRLF pair counting as one, so a value can
    // never start a new line or a fake section.
    QTest::newRow("line break in a value cannot add a line")
        << QStringLiteral("[A]\nOne=1\n") << QStringLiteral("A") << QStringLiteral("One")
        << QStringLiteral("x\r\n[Evil]\nk=v") << QStringLiteral("[A]\nOne=x [Evil] k=v\n");
}

void TestIniFile::write() {
    QFETCH(QString, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, after);
    TIniFile ini;
    ini.setText(before);
    ini.writeString(section, key, value);
    QCOMPARE(ini.text(), after);
}

void TestIniFile::valueRoundTrip_data() {
    // Values that the reading rules would change, because blanks at either end are trimmed and
    // enclosing quotes removed, or that look like syntax, must be written so that reading gives
    // them back unchanged.
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << QString();
    QTest::newRow("leading blanks") << QStringLiteral("   indented");
    QTest::newRow("trailing blank") << QStringLiteral("end ");
    QTest::newRow("quoted") << QStringLiteral("\"quoted\"");
    QTest::newRow("lone quote") << QStringLiteral("\"");
    QTest::newRow("equals and semicolon") << QStringLiteral("a=b; c");
    QTest::newRow("brackets") << QStringLiteral("[not a section]");
    QTest::newRow("non-latin") << QStringLiteral("\u00A3 \u20AC \u00E9 \u65E5\u672C");
}

void TestIniFile::valueRoundTrip() {
    QFETCH(QString, value);
    TIniFile ini;
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), value);
    TIniFile reread;
    // A fresh object parses the text, so only what was written out counts.
    reread.setText(ini.text());
    QCOMPARE(reread.readString(QStringLiteral("S"), QStringLiteral("K")), value);
}

void TestIniFile::eraseSectionKeys() {
    TIniFile ini;
    ini.setText(QStringLiteral("[Signature]\n; mine\n0=a\n1=b\n[Other]\n0=keep\n"
                               "[signature]\n5=also gone\n"));
    // Two sections share the name in different case; unlike reading, erasing reaches both.
    ini.eraseSectionKeys(QStringLiteral("SIGNATURE"));
    // Only key lines go: both headers and the comment stay, and Other is untouched.
    QCOMPARE(ini.text(), QStringLiteral("[Signature]\n; mine\n[Other]\n0=keep\n[signature]\n"));
    QVERIFY(ini.readSectionValues(QStringLiteral("Signature")).isEmpty());
}

void TestIniFile::fileRoundTrip() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    // Windows-1252 in, unrelated garbage, CRLF, no final line break.
    const QByteArray original("[General]\r\n\xFF\xFE junk \x01\r\nName=Caf\xE9\r\nPrice=\xA3"
                              "5\r\n\r\n[Tail]\r\nx=1");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    TIniFile ini(path);
    QVERIFY(ini.load());
    // Name is stored in Windows-1252 and must still read as the accented text, even when looked up
    // in lowercase.
    QCOMPARE(ini.readString(QStringLiteral("general"), QStringLiteral("name")),
             QStringLiteral("Caf\u00E9"));
    ini.writeString(QStringLiteral("General"), QStringLiteral("Price"),
                    QStringLiteral("\u00A3"
                                   "6"));
    QString error;
    QVERIFY2(ini.save(&error), qPrintable(error));

    // The line written is UTF-8; every other line, and the missing last line break, as it was.
    QCOMPARE(::readFile(path), QByteArray("[General]\r\n\xFF\xFE junk \x01\r\nName=Caf\xE9\r\n"
                                          "Price=\xC2\xA3"
                                          "6\r\n\r\n[Tail]\r\nx=1"));
}

void TestIniFile::readFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // One file holds a UTF-8 line and a Windows-1252 line, and each row reads one of them.
    const QByteArray mixed("[A]\nu=Soci\xC3\xA9t\xC3\xA9\nw=\xA3\x80\n");
    QTest::newRow("utf-8 line beside a windows-1252 line")
        << mixed << QStringLiteral("A") << QStringLiteral("u")
        << QStringLiteral("Soci\u00E9t\u00E9");
    QTest::newRow("windows-1252 line beside a utf-8 line")
        << mixed << QStringLiteral("A") << QStringLiteral("w") << QStringLiteral("\u00A3\u20AC");
    QTest::newRow("byte-order mark before a windows-1252 line")
        << QByteArray("\xEF\xBB\xBF[A]\nw=\xA3\n") << QStringLiteral("A") << QStringLiteral("w")
        << QStringLiteral("\u00A3");
    // A lone CR counts as a line break, as do CRLF and LF mixed in one file.
    QTest::newRow("line breaks of an old Mac")
        << QByteArray("[A]\ra=1\rb=2\r") << QStringLiteral("A") << QStringLiteral("b")
        << QStringLiteral("2");
    QTest::newRow("mixed line breaks") << QByteArray("[A]\r\na=1\nb=2\rc=3") << QStringLiteral("A")
                                       << QStringLiteral("c") << QStringLiteral("3");
    // The explicit length 11 keeps the NUL and the bytes after it, which the C-string constructor
    // would cut off; the value read must keep the NUL too.
    QTest::newRow("NUL byte in a value") << QByteArray("[A]\nz=a\0b\n", 11) << QStringLiteral("A")
                                         << QStringLiteral("z") << QString::fromUtf8("a\0b", 3);
    // A file of exactly kMaxFileSize bytes must still load; one byte more is refused in
    // refusedFiles.
    QTest::newRow("as large as allowed")
        << fileOfSize(TIniFile::kMaxFileSize) << QStringLiteral("A") << QStringLiteral("k")
        << QStringLiteral("v");
}

void TestIniFile::readFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    TIniFile ini(writeFile(dir, QStringLiteral("x.ini"), bytes));
    QString error;
    QVERIFY2(ini.load(&error), qPrintable(error));
    QCOMPARE(ini.readString(section, key, QStringLiteral("<absent>")), value);
}

void TestIniFile::saveKeepsUntouchedLines_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Rewriting one key leaves the Windows-1252 Name line as it was; only the new value is
    // written, in UTF-8.
    QTest::newRow("windows-1252 line of another key")
        << QByteArray("[General]\r\nName=Caf\xE9\r\nOther1Name=x\r\n") << QStringLiteral("General")
        << QStringLiteral("Other1Name") << QStringLiteral("\u00A3")
        << QByteArray("[General]\r\nName=Caf\xE9\r\nOther1Name=\xC2\xA3\r\n");
    QTest::newRow("utf-8 lines beside a windows-1252 line")
        << QByteArray("[A]\nu=Soci\xC3\xA9t\xC3\xA9\nw=\xA3\n") << QStringLiteral("A")
        << QStringLiteral("k") << QStringLiteral("v")
        << QByteArray("[A]\nu=Soci\xC3\xA9t\xC3\xA9\nw=\xA3\nk=v\n");
    // The stored value trims and decodes to the same text as the one written, so the line is left
    // alone, with its spacing, spelling and Windows-1252 byte.
    QTest::newRow("same value keeps its line")
        << QByteArray("[A]\r\nCurrencySymbol = \xA3 \r\n") << QStringLiteral("A")
        << QStringLiteral("currencysymbol") << QStringLiteral("\u00A3")
        << QByteArray("[A]\r\nCurrencySymbol = \xA3 \r\n");
    // The byte-order mark and the Windows-1252 line are kept, while the added line holds the same
    // character in UTF-8.
    QTest::newRow("byte-order mark and windows-1252 line")
        << QByteArray("\xEF\xBB\xBF[A]\na=\xE9\n") << QStringLiteral("A") << QStringLiteral("b")
        << QStringLiteral("\u00E9") << QByteArray("\xEF\xBB\xBF[A]\na=\xE9\nb=\xC3\xA9\n");
    // The rewritten line keeps its own CRLF, and the LF on the next line is not changed.
    QTest::newRow("each line keeps its line break")
        << QByteArray("[A]\r\na=1\nb=2\r\n") << QStringLiteral("A") << QStringLiteral("a")
        << QStringLiteral("9") << QByteArray("[A]\r\na=9\nb=2\r\n");
    QTest::newRow("line breaks of an old Mac")
        << QByteArray("[A]\ra=1\rb=2\r") << QStringLiteral("A") << QStringLiteral("b")
        << QStringLiteral("3") << QByteArray("[A]\ra=1\rb=3\r");
    // The old last line gets a break before the new line, and both use the CRLF the file already
    // has.
    QTest::newRow("new line after a last line without a break")
        << QByteArray("[A]\r\na=1") << QStringLiteral("A") << QStringLiteral("b")
        << QStringLiteral("2") << QByteArray("[A]\r\na=1\r\nb=2\r\n");
    // The explicit length 19 keeps the NUL; the NUL value and the invalid UTF-8 line with no
    // equals sign survive while k is rewritten.
    QTest::newRow("NUL bytes and invalid utf-8 kept")
        << QByteArray("[A]\nz=a\0b\n\xFF\xFE\xC0\x80\nk=1\n", 19) << QStringLiteral("A")
        << QStringLiteral("k") << QStringLiteral("2")
        << QByteArray("[A]\nz=a\0b\n\xFF\xFE\xC0\x80\nk=2\n", 19);
}

void TestIniFile::saveKeepsUntouchedLines() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("x.ini"), before);
    TIniFile ini(path);
    QVERIFY(ini.load());
    ini.writeString(section, key, value);
    QString error;
    QVERIFY2(ini.save(&error), qPrintable(error));
    QCOMPARE(::readFile(path), after);

    // And read back, the value is the one written.
    TIniFile reread(path);
    QVERIFY(reread.load());
    QCOMPARE(reread.readString(section, key), value);
}

void TestIniFile::missingAndUnreadableFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A missing file is no error: load succeeds and leaves the text empty, so a first run starts
    // from nothing.
    TIniFile missing(dir.filePath(QStringLiteral("none.ini")));
    QVERIFY(missing.load());
    QVERIFY(missing.text().isEmpty());

    // A folder where the file should be cannot be read, and must not be written over.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    TIniFile folder(dir.filePath(QStringLiteral("folder.ini")));
    QString error;
    // Both load and save must fail with a non-empty message.
    QVERIFY(!folder.load(&error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(!folder.save(&error));
    QVERIFY(!error.isEmpty());
}

void TestIniFile::refusedFiles_data() {
    QTest::addColumn<QString>("kind");
    // reason is a piece of the error message that load must contain.
    QTest::addColumn<QString>("reason");
    QTest::newRow("pipe") << QStringLiteral("pipe") << QStringLiteral("not a regular file");
    QTest::newRow("link to /dev/zero")
        << QStringLiteral("link to /dev/zero") << QStringLiteral("not a regular file");
    QTest::newRow("link to a pipe")
        << QStringLiteral("link to a pipe") << QStringLiteral("not a regular file");
    QTest::newRow("one byte too large")
        << QStringLiteral("too large") << QStringLiteral("larger than 1 MiB");
}

// Reading these would hang (a pipe waits for a writer), never end (a device) or take memory
// without need; they are refused at once and never written over.
void TestIniFile::refusedFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // A new pipe is made for every row because the link row needs it as a target; the pipe row
    // then moves it to x.ini.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    // This is one byte more than kMaxFileSize; it is built for every row but written only for the
    // too-large row.
    const QByteArray large = fileOfSize(TIniFile::kMaxFileSize + 1);
    if (kind == QStringLiteral("pipe"))
        QVERIFY(QFile::rename(pipe, path));
    else if (kind == QStringLiteral("link to /dev/zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QStringLiteral("link to a pipe"))
        QVERIFY(QFile::link(pipe, path));
    else
        QVERIFY(!writeFile(dir, QStringLiteral("x.ini"), large).isEmpty());
    // The kind of the path is noted before loading, so the checks after the refused save can show
    // it was not replaced.
    const QFileInfo before(path);

    TIniFile ini(path);
    QString error;
    QVERIFY(!ini.load(&error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // A refused load leaves no values, so reading gives the default.
    QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("<absent>")),
             QStringLiteral("<absent>"));

    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("new"));
    error.clear();
    QVERIFY(!ini.save(&error));
    QVERIFY(!error.isEmpty());
    const QFileInfo after(path);
    // The path must still be a link or a regular file exactly as before, and the large file must
    // still hold its exact bytes.
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    if (kind == QStringLiteral("too large"))
        QCOMPARE(::readFile(path), large);
}

// A settings file that is a link to a file is read through the link, and saving writes the
// file it points to and keeps the link.
void TestIniFile::linkedFile() {
    QTemporaryDir dir;
    const QString target = writeFile(dir, QStringLiteral("real.ini"), "[A]\nk=v\n");
    const QString link = dir.filePath(QStringLiteral("x.ini"));
    QVERIFY(QFile::link(target, link));
    TIniFile ini(link);
    QVERIFY(ini.load());
    QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("v"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("w"));
    QVERIFY(ini.save());
    QVERIFY(QFileInfo(link).isSymLink());
    // Only the one value changes in the target: k=v becomes k=w with the same line break.
    QCOMPARE(::readFile(target), QByteArray("[A]\nk=w\n"));
}

// This builds a main that runs the class as its own test program without a GUI application; the
// .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
