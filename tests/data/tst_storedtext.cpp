// Text as it is stored: lines in CR LF, limits in characters as the user sees them, and any
// text the program binds stored as the same characters in valid UTF-8, as another SQLite
// client reads it.

// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "clientdbfixture.h"
#include "data/storedtext.h"
#include "records/clientfields.h"
#include "sqliteshell.h"

#include <QTest>

// Each slot with a _data partner runs once per row of the table that partner builds.
class TestStoredText : public QObject {
    Q_OBJECT

private slots:
    void withCrLf_data();
    void withCrLf();
    void left_data();
    void left();
    void bindStoresTheSameCharacters_data();
    void bindStoresTheSameCharacters();
    void otherCaptionIsBounded_data();
    void otherCaptionIsBounded();
};

// Every form of line break is stored as CR LF. Only CR LF is read as one break, so LF followed by
// CR counts as two breaks.
void TestStoredText::withCrLf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one line") << "Leeds"
                              << "Leeds";
    QTest::newRow("LF") << "a\nb\n"
                        << "a\r\nb\r\n";
    QTest::newRow("CR LF kept") << "a\r\nb"
                                << "a\r\nb";
    QTest::newRow("lone CR") << "a\rb"
                             << "a\r\nb";
    QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                         << "a\r\n\r\nb";
    QTest::newRow("mixed") << "a\r\n\nb\r"
                           << "a\r\n\r\nb\r\n";
}

void TestStoredText::withCrLf() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StoredText::WithCrLf(text), expected);
}

// max and count are in characters as the user sees them, not in UTF-16 units. For example, "ab🙂🙂"
// is six units but four characters, so a max of 3 keeps "ab🙂". A letter with a combining accent, a
// joined family emoji and a Hangul syllable built from jamo each count as one character. The count
// column is CharacterCount of the whole text, regardless of max.
void TestStoredText::left_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    QTest::newRow("shorter") << "abc" << 5 << "abc" << 3;
    QTest::newRow("cut") << "abcdef" << 4 << "abcd" << 6;
    QTest::newRow("surrogate pair") << "ab🙂🙂" << 3 << "ab🙂" << 4;
    QTest::newRow("combining accent") << "e\u0301e\u0301e\u0301" << 2 << "e\u0301e\u0301" << 3;
    QTest::newRow("zero width joiner")
        << "👨‍👩‍👧👨‍👩‍👧" << 1 << "👨‍👩‍👧" << 2;
    QTest::newRow("Hangul jamo") << "\u1100\u1161\u11A8\u1100" << 1 << "\u1100\u1161\u11A8" << 2;
    // A max of zero gives empty text, while the count still reports all three characters.
    QTest::newRow("nothing allowed") << "abc" << 0 << "" << 3;
}

void TestStoredText::left() {
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, expected);
    QFETCH(int, count);
    QCOMPARE(StoredText::Left(text, max), expected);
    QCOMPARE(StoredText::CharacterCount(text), count);
}

// The utf8 column holds the exact bytes expected in the database. Byte-order marks are kept
// wherever they appear. Each lone surrogate becomes one three-byte sequence of its own, and the
// letter beside it is kept intact.
void TestStoredText::bindStoresTheSameCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("leading byte-order mark")
        << QString(QChar(0xFEFF)) + "x" << QByteArray("\xEF\xBB\xBFx");
    QTest::newRow("two byte-order marks")
        << QString(2, QChar(0xFEFF)) << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF");
    QTest::newRow("leading U+FFFE") << QString(QChar(0xFFFE)) + "y" << QByteArray("\xEF\xBF\xBEy");
    QTest::newRow("byte-order mark inside") << "a" + QString(QChar(0xFEFF)) + "b"
                                            << QByteArray("a\xEF\xBB\xBF"
                                                          "b");
    QTest::newRow("lone high surrogate before a letter") << "a" + QString(QChar(0xD83D)) + "b"
                                                         << QByteArray("a\xEF\xBF\xBD"
                                                                       "b");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE42)) + "c"
                                        << QByteArray("\xEF\xBF\xBD"
                                                      "c");
    QTest::newRow("high surrogate at the end")
        << "d" + QString(QChar(0xD83D)) << QByteArray("d\xEF\xBF\xBD");
    QTest::newRow("emoji") << "🙂" << QByteArray("\xF0\x9F\x99\x82");
    // The length is given explicitly so that the text runs on past the NUL.
    QTest::newRow("NUL inside") << QString::fromUtf16(u"a\0b", 3) << QByteArray("a\0b", 3);
}

// Whatever text a record binds is stored as the characters it holds: SQLite must not take a
// leading U+FEFF for a byte-order mark, nor merge half a surrogate pair with its neighbour.
void TestStoredText::bindStoresTheSameCharacters() {
    // The stored bytes are read through the shell, so the test cannot run without it.
    if (!TSqliteShell::available())
        QSKIP("the sqlite3 shell is not installed");
    QFETCH(QString, text);
    QFETCH(QByteArray, utf8);
    TClientDbFixture db;
    const int id = TClientDbFixture::addClient(text);
    // The shell reads the column's hex without Qt, which shows exactly what SQLite holds.
    const QString hex = TSqliteShell::run(
        db.path(), QStringLiteral("SELECT hex(ledtCompanyName) FROM client WHERE id = %1").arg(id));
    // toHex writes lowercase digits while SQLite's hex() writes uppercase, hence toUpper.
    QCOMPARE(hex, QString::fromLatin1(utf8.toHex().toUpper()));
}

// Empty or blank names fall back to "Other" and the field number. A longer name is cut to one
// character fewer than MaxConfiguredCaption, plus an ellipsis, so the caption never exceeds the
// bound.
void TestStoredText::otherCaptionIsBounded_data() {
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "Other 2";
    QTest::newRow("blanks") << "   "
                            << "Other 2";
    QTest::newRow("trimmed") << "  Insurer "
                             << "Insurer";
    QTest::newRow("at the bound") << QString(TClientFields::MaxConfiguredCaption, u'x')
                                  << QString(TClientFields::MaxConfiguredCaption, u'x');
    QTest::newRow("a million characters")
        << QString(1000000, u'x')
        << QString(TClientFields::MaxConfiguredCaption - 1, u'x') + QChar(0x2026);
    // The cut is counted in emoji, not UTF-16 units, so no half surrogate pair is left before the
    // ellipsis.
    QTest::newRow("emoji at the cut")
        << QString("🙂").repeated(100)
        << QString("🙂").repeated(TClientFields::MaxConfiguredCaption - 1) + QChar(0x2026);
}

// A free field's name comes from the settings file, of any length; what a label shows of it
// is bounded, so a huge name cannot freeze the window.
void TestStoredText::otherCaptionIsBounded() {
    QFETCH(QString, configured);
    QFETCH(QString, expected);
    QCOMPARE(TClientFields::OtherCaption(2, configured), expected);
    // The QVERIFY below guards the dereference in SheetLabel.
    const TClientField* field = TClientFields::Find(QStringLiteral("ledtother2"));
    QVERIFY(field);
    // The sheet label for the same field and configured name is the bounded caption followed by a
    // colon.
    QCOMPARE(TClientFields::SheetLabel(*field, {QString(), configured}), expected + u':');
}

QTEST_MAIN(TestStoredText)
#include "tst_storedtext.moc"
