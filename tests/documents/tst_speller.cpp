/*
 * Tests TSpeller against an installed en_US dictionary and a personal word file kept in a
 * temporary folder. The cases cover finding misspelt words, suggestions, adding and ignoring
 * words, reading a hand-edited word list, choosing a language for a locale, and quiet behaviour
 * when no dictionary exists. init deletes the personal file before every case and skips the case
 * when en_US is missing. Each case builds its own TSpeller from a language name and the file path,
 * so a word added by one speller reaches a later one only through that file.
 */
#include "documents/speller.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Turns each reported span into its text with mid, so the tables list words rather than offsets; a
// skipAt of -1 means there is no caret.
QStringList misspelt(const TSpeller& speller, const QString& text, int skipAt = -1) {
    QStringList words;
    for (const TSpeller::TWord& w : speller.Misspelt(text, skipAt))
        words.append(text.mid(w.start, w.length));
    return words;
}
} // namespace

class TestSpeller : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        m_personal = m_dir.filePath(QStringLiteral("words.txt"));
        // m_dir outlives every case, so the personal file is deleted here and each case starts
        // with no personal words.
        QFile::remove(m_personal);
        // QSKIP in init skips the test function about to run, which then counts as neither passed
        // nor failed.
        if (!TSpeller::InstalledLanguages().contains(QStringLiteral("en_US")))
            QSKIP("the en_US dictionary is not installed (hunspell-en-us)");
    }

    void misspeltWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("skipAt");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two errors")
            << QStringLiteral("The practitoner wrote a lettr to the client.") << -1
            << QStringList{QStringLiteral("practitoner"), QStringLiteral("lettr")};
        // Both the ASCII and the typographic apostrophe must be read as part of the word: neither
        // don't nor won't is reported.
        QTest::newRow("apostrophes") << QStringLiteral("We don't and won\u2019t recieve it.") << -1
                                     << QStringList{QStringLiteral("recieve")};
        // Numbers, words holding digits and all-capital words are not reported, even when the
        // dictionary lacks them.
        QTest::newRow("digits, abbreviations")
            << QStringLiteral("Pay 120 GBP by 3rd June, ref ABC12x and HMRC VATT.") << -1
            << QStringList{};
        // Mail and web addresses are passed over whole, misspellings inside them included.
        QTest::newRow("addresses")
            << QStringLiteral("Write to jo.smiht@exampel.com or see https://exampel.org/pagge "
                              "and www.exmple.co.uk today.")
            << -1 << QStringList{};
        QTest::newRow("address among errors")
            << QStringLiteral("Mial jo@exampel.com tomorow") << -1
            << QStringList{QStringLiteral("Mial"), QStringLiteral("tomorow")};
        // 23 is the text's length, so the caret sits at the end of the unfinished yo, which spans
        // 21 to 23 and is left out; the next row shows that the earlier words are still checked.
        QTest::newRow("word at the caret left out")
            << QStringLiteral("Dear Mr Smith, thank yo") << 23 << QStringList{};
        QTest::newRow("only the word at the caret") << QStringLiteral("Dear Mr Smtih, thank yo")
                                                    << 23 << QStringList{QStringLiteral("Smtih")};
        QTest::newRow("empty") << QString() << -1 << QStringList{};
    }
    void misspeltWords() {
        QFETCH(QString, text);
        QFETCH(int, skipAt);
        QFETCH(QStringList, expected);
        TSpeller speller(QStringLiteral("en_US"), m_personal);
        // An invalid speller reports nothing and would pass every empty row, so a dictionary that
        // failed to load fails the case here.
        QVERIFY(speller.IsValid());
        QCOMPARE(misspelt(speller, text, skipAt), expected);
    }

    void suggestions_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");
        QTest::newRow("practitoner")
            << QStringLiteral("practitoner") << QStringLiteral("practitioner");
        QTest::newRow("lettr") << QStringLiteral("lettr") << QStringLiteral("letter");
        QTest::newRow("recieve") << QStringLiteral("recieve") << QStringLiteral("receive");
    }
    void suggestions() {
        QFETCH(QString, word);
        QFETCH(QString, expected);
        TSpeller speller(QStringLiteral("en_US"), m_personal);
        // Only membership is checked, not rank; the cap of 6 is also checked, and on failure the
        // whole list is printed.
        const QStringList got = speller.suggestions(word, 6);
        QVERIFY2(got.contains(expected), qPrintable(got.join(u',')));
        QVERIFY(got.size() <= 6);
    }

    // "Add to dictionary" lasts: it is in the file and a new speller knows it; "Ignore" lasts
    // for the speller's session only.
    void personalWordsAndIgnore() {
        const QString word = QStringLiteral("Quillonesque");
        const QString other = QStringLiteral("Brackwater");
        {
            TSpeller speller(QStringLiteral("en_US"), m_personal);
            QVERIFY(!speller.check(word));
            QVERIFY(speller.AddToDictionary(word));
            QVERIFY(speller.check(word));
            QVERIFY(!speller.check(other));
            speller.Ignore(other);
            QVERIFY(speller.check(other));
        }
        QFile file(m_personal);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the added word exactly once with a line break; the ignored word is not
        // written.
        QCOMPARE(QString::fromUtf8(file.readAll()), word + u'\n');
        file.close();

        TSpeller again(QStringLiteral("en_US"), m_personal);
        QVERIFY(again.check(word));
        QVERIFY(!again.check(other));
    }

    // A list edited by hand: no final line break, blank lines, non-ASCII words.
    void personalFileWrittenByHand() {
        QFile file(m_personal);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A CRLF ending, an empty line and surrounding spaces must not become part of the words
        // read.
        file.write("Zwoelfling\r\n\n  Gr\xc3\xbcnwaldt  ");
        file.close();
        TSpeller speller(QStringLiteral("en_US"), m_personal);
        QVERIFY(speller.check(QStringLiteral("Zwoelfling")));
        QVERIFY(speller.check(QStringLiteral("Gr\u00fcnwaldt")));
        // Adding after a last line with no line break must not join the new word to it: the second
        // speller knows both.
        QVERIFY(speller.AddToDictionary(QStringLiteral("Holloway\u00e9")));
        TSpeller again(QStringLiteral("en_US"), m_personal);
        QVERIFY(again.check(QStringLiteral("Gr\u00fcnwaldt")));
        QVERIFY(again.check(QStringLiteral("Holloway\u00e9")));
        QVERIFY(!again.AddToDictionary(QStringLiteral("two\nlines")));
    }

    // LanguageFor chooses from the list passed in, not from what is installed. By the rows: the
    // locale's own dictionary wins, de_AT takes de_DE, en_AU takes en_US although en_GB is listed,
    // C and unmatched locales take en_US or en_GB when only that is listed, and an empty list
    // gives an empty string.
    void languageForLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("expected");
        const QStringList english{QStringLiteral("en_GB"), QStringLiteral("en_US")};
        QTest::newRow("C locale") << QStringLiteral("C") << english << QStringLiteral("en_US");
        QTest::newRow("C, British only")
            << QStringLiteral("C") << QStringList{QStringLiteral("en_GB")}
            << QStringLiteral("en_GB");
        QTest::newRow("own dictionary")
            << QStringLiteral("en_GB") << english << QStringLiteral("en_GB");
        QTest::newRow("no German") << QStringLiteral("de_DE") << english << QStringLiteral("en_US");
        QTest::newRow("other German")
            << QStringLiteral("de_AT")
            << QStringList{QStringLiteral("de_DE"), QStringLiteral("en_US")}
            << QStringLiteral("de_DE");
        QTest::newRow("other English")
            << QStringLiteral("en_AU") << english << QStringLiteral("en_US");
        QTest::newRow("nothing installed") << QStringLiteral("C") << QStringList{} << QString();
    }
    void languageForLocale() {
        QFETCH(QString, locale);
        QFETCH(QStringList, installed);
        QFETCH(QString, expected);
        const QLocale l = locale == QLatin1String("C") ? QLocale::c() : QLocale(locale);
        QCOMPARE(TSpeller::LanguageFor(l, installed), expected);
    }

    // Under the C locale the installed English dictionary is used, and it works.
    void cLocaleFallsBackToEnglish() {
        // This uses the real installed list, so it passes only with en_US installed, which init
        // already requires.
        const QString language =
            TSpeller::LanguageFor(QLocale::c(), TSpeller::InstalledLanguages());
        QCOMPARE(language, QStringLiteral("en_US"));
        TSpeller speller(language, m_personal);
        QVERIFY(speller.IsValid());
        QCOMPARE(misspelt(speller, QStringLiteral("A lettr")),
                 QStringList{QStringLiteral("lettr")});
        QCOMPARE(TSpeller::DisplayName(QStringLiteral("en_GB")),
                 QStringLiteral("English (United Kingdom)"));
    }

    // No dictionary for the name: nothing is reported, nothing fails.
    void missingDictionary() {
        // An invalid speller accepts every word, so checks, spans and suggestions come back true
        // or empty.
        TSpeller speller(QStringLiteral("xx_XX"), m_personal);
        QVERIFY(!speller.IsValid());
        QVERIFY(speller.check(QStringLiteral("lettr")));
        QVERIFY(speller.Misspelt(QStringLiteral("A lettr")).isEmpty());
        QVERIFY(speller.suggestions(QStringLiteral("lettr")).isEmpty());
    }

private:
    QTemporaryDir m_dir;
    QString m_personal;
};

QTEST_GUILESS_MAIN(TestSpeller)
#include "tst_speller.moc"
