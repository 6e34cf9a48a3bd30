/*
 * Exercises TAppSettings through Qt Test. Each test gets a fresh temporary data folder from init
 * and starts with no settings.ini. cleanup deletes that folder and restores the C locale. Most
 * tests write exact bytes with writeSettings, construct TAppSettings with a locale currency
 * symbol, and check fields directly or through the name table in field. Save tests then compare
 * what readSettings returns byte for byte. The static colour helpers, the logo fallback paths and
 * the database version text are checked on their own, the last against a database fixture.
 */
#include "data/query.h"
#include "dbfixture.h"
#include "platform/apppaths.h"
#include "shell/settings.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {
// Used both as the locale symbol passed to the constructor and as an expected value. In load_data
// it selects the VAT tax label, while the dollar symbol gives Tax.
const QString kPound = QStringLiteral("\u00A3");

// The value of one setting by its name, so that a table can name what it checks.
QVariant field(const TAppSettings& s, const QString& name) {
    // Rebuilt from s on every call, so it reflects the object just loaded. Each name must match a
    // row key exactly, case included.
    const QMap<QString, QVariant> all = {
        {QStringLiteral("DatabasePath"), s.DatabasePath},
        {QStringLiteral("TempFolder"), s.TempFolder},
        {QStringLiteral("Signature"), s.Signature},
        {QStringLiteral("LinkWebsiteText"), s.LinkWebsiteText},
        {QStringLiteral("LinkWebsiteURL"), s.LinkWebsiteURL},
        {QStringLiteral("PrintHeaderFile"), s.PrintHeaderFile},
        {QStringLiteral("PrintFooterFile"), s.PrintFooterFile},
        {QStringLiteral("PrintInvoiceInfoFile"), s.PrintInvoiceInfoFile},
        {QStringLiteral("CurrencySymbol"), s.CurrencySymbol},
        {QStringLiteral("PercentTax"), s.PercentTax},
        {QStringLiteral("Logo"), s.Logo},
        {QStringLiteral("InterfaceColor"), s.InterfaceColor},
        {QStringLiteral("CompanyName"), s.CompanyName},
        {QStringLiteral("Other1Name"), s.Other1Name},
        {QStringLiteral("Other2Name"), s.Other2Name},
        {QStringLiteral("Other3Name"), s.Other3Name},
        {QStringLiteral("CompanyLogo"), s.CompanyLogo},
        {QStringLiteral("ImagesFolder"), s.ImagesFolder},
        {QStringLiteral("TaxLabel"), s.TaxLabel},
        {QStringLiteral("PrintOption"), s.PrintOption},
        {QStringLiteral("CheckForUpdates"), s.CheckForUpdates},
    };
    // In debug builds a misspelled name in a data row stops here. In release builds Q_ASSERT
    // compiles to nothing and value returns an invalid QVariant, which then fails the comparison.
    Q_ASSERT(all.contains(name));
    return all.value(name);
}
} // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after every one. A
// slot with an _data companion runs once per row that the companion adds.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void load_data();
    void load();
    void foldersCreated();
    void saveKeepsEverythingElse();
    void saveNewFileRoundTrip();
    void signatureShrinks();
    void percentTaxIgnoresLocale();
    void saveRefusesUnreadableFile();
    void saveKeepsEachLinesCharacterSet();
    void ignoredFiles_data();
    void ignoredFiles();
    void longestSignature();
    void stringToColor_data();
    void stringToColor();
    void colorToString_data();
    void colorToString();
    void toQColor();
    void logoPaths_data();
    void logoPaths();
    void dataFileVersion_data();
    void dataFileVersion();

private:
    // Both helpers address settings.ini in the data folder directly rather than through
    // TAppSettings, so tests can plant and inspect exact bytes.
    void writeSettings(const QByteArray& bytes);
    QByteArray readSettings() const;

    // Replaced in each init, so every test starts with an empty folder. Resetting it deletes the
    // folder and its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Must run before any TAppSettings is constructed in a test body, because construction reads
    // the data and work folders from TAppPaths.
    TAppPaths::init(m_dir->path());
    // The share directory comes from a compile definition. logoPaths expects the fallback logo
    // files to exist there.
    TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR));
}

void TestSettings::cleanup() {
    // percentTaxIgnoresLocale switches the default locale to German. Resetting it here keeps later
    // tests from parsing or formatting numbers in that locale.
    QLocale::setDefault(QLocale::c());
    m_dir.reset();
}

void TestSettings::writeSettings(const QByteArray& bytes) {
    // WriteOnly truncates any existing file. A failed QVERIFY returns from this helper only, but
    // the test is already recorded as failed.
    QFile f(TAppPaths::dataDir() + QStringLiteral("settings.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray TestSettings::readSettings() const {
    QFile f(TAppPaths::dataDir() + QStringLiteral("settings.ini"));
    // Returns an empty array when the file is missing or cannot be opened, for example when
    // settings.ini is a directory.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestSettings::load_data() {
    QTest::addColumn<QByteArray>("file"); // null: no settings file at all
    QTest::addColumn<QString>("localeSymbol");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected"); // "<data>" stands for the data folder

    // Default-constructed, so isNull is true, and load then writes no file at all.
    const QByteArray none;
    const QString dollar = QStringLiteral("$");
    auto row = [](const char* tag, const QByteArray& file, const QString& symbol, const char* name,
                  const QVariant& expected) {
        // The setting name is stored as a QString so load can pass it straight to field.
        QTest::newRow(tag) << file << symbol << QString::fromLatin1(name) << expected;
    };

    // Defaults with no file.
    row("no file: DatabasePath", none, dollar, "DatabasePath", QStringLiteral("<data>Quillon.qdb"));
    // workDir is a full path already, so this row does not use the data folder marker.
    row("no file: TempFolder", none, dollar, "TempFolder", TAppPaths::workDir());
    row("no file: ImagesFolder", none, dollar, "ImagesFolder", QStringLiteral("<data>images/"));
    row("no file: PrintHeaderFile", none, dollar, "PrintHeaderFile",
        QStringLiteral("<data>print_header.rtf"));
    row("no file: PrintFooterFile", none, dollar, "PrintFooterFile",
        QStringLiteral("<data>print_footer.rtf"));
    row("no file: PrintInvoiceInfoFile", none, dollar, "PrintInvoiceInfoFile",
        QStringLiteral("<data>print_invoiceinfo.rtf"));
    row("no file: Signature", none, dollar, "Signature", QString());
    row("no file: LinkWebsiteText", none, dollar, "LinkWebsiteText", QStringLiteral("Web search"));
    // Taken from TAppSettings itself, so the row checks only that the default is applied, not its
    // text.
    row("no file: LinkWebsiteURL", none, dollar, "LinkWebsiteURL",
        TAppSettings::DefaultLinkWebsiteURL());
    // With no file, CurrencySymbol takes the locale symbol given to the constructor.
    row("no file: CurrencySymbol", none, kPound, "CurrencySymbol", kPound);
    // The TaxLabel default follows the locale symbol: the pound sign gives VAT and the dollar sign
    // gives Tax.
    row("no file: TaxLabel with pound", none, kPound, "TaxLabel", QStringLiteral("VAT"));
    row("no file: TaxLabel with dollar", none, dollar, "TaxLabel", QStringLiteral("Tax"));
    row("no file: PercentTax", none, dollar, "PercentTax", 0.0);
    row("no file: Logo", none, dollar, "Logo", QStringLiteral("default.jpg"));
    row("no file: CompanyLogo", none, dollar, "CompanyLogo", QStringLiteral("quillon.jpg"));
    row("no file: CompanyName", none, dollar, "CompanyName", QString());
    row("no file: Other1Name", none, dollar, "Other1Name", QStringLiteral("Other 1"));
    row("no file: Other2Name", none, dollar, "Other2Name", QStringLiteral("Other 2"));
    row("no file: Other3Name", none, dollar, "Other3Name", QStringLiteral("Other 3"));
    // 0xFFFFFF is the value colorToString_data names clWhite.
    row("no file: InterfaceColor", none, dollar, "InterfaceColor", quint32(0xFFFFFF));
    row("no file: CheckForUpdates", none, dollar, "CheckForUpdates", true);
    row("no file: PrintOption", none, dollar, "PrintOption", 0);

    // Every key read from the file.
    const QByteArray full("[Signature]\r\n0=Kind regards,\r\n1=\r\n2=\"  Jane Smith\"\r\n"
                          "[Program]\r\nDB=/srv/practice/clients.qdb\r\n"
                          "[LinkWebsite]\r\nText=Search\r\nURL=https://example.org/\r\n"
                          "[Accounts]\r\nCurrencySymbol=EUR\r\nTaxLabel=GST\r\nPercentTax=17.5\r\n"
                          "Logo=mine.png\r\nPrintOption=2\r\n"
                          "[General]\r\nInterfaceColor=clNavy\r\nCompanyName=Smith & Co\r\n"
                          "Other1Name=Fee\r\nOther2Name=Referrer\r\nOther3Name=GP\r\n"
                          "CompanyLogo=firm.jpg\r\nCheckForUpdates=0\r\n");
    row("file: Signature", full, dollar, "Signature",
        QStringLiteral("Kind regards,\r\n\r\n  Jane Smith"));
    row("file: DatabasePath", full, dollar, "DatabasePath",
        QStringLiteral("/srv/practice/clients.qdb"));
    row("file: LinkWebsiteText", full, dollar, "LinkWebsiteText", QStringLiteral("Search"));
    row("file: LinkWebsiteURL", full, dollar, "LinkWebsiteURL",
        QStringLiteral("https://example.org/"));
    row("file: CurrencySymbol", full, dollar, "CurrencySymbol", QStringLiteral("EUR"));
    // A TaxLabel read from the file overrides the locale default, even with the pound locale.
    row("file: TaxLabel wins over the locale", full, kPound, "TaxLabel", QStringLiteral("GST"));
    row("file: PercentTax", full, dollar, "PercentTax", 17.5);
    row("file: Logo", full, dollar, "Logo", QStringLiteral("mine.png"));
    row("file: PrintOption", full, dollar, "PrintOption", 2);
    // clNavy reads as 0x800000. The low byte holds red (see toQColor), so this is blue 0x80.
    row("file: InterfaceColor", full, dollar, "InterfaceColor", quint32(0x800000));
    row("file: CompanyName", full, dollar, "CompanyName", QStringLiteral("Smith & Co"));
    row("file: Other1Name", full, dollar, "Other1Name", QStringLiteral("Fee"));
    row("file: Other2Name", full, dollar, "Other2Name", QStringLiteral("Referrer"));
    row("file: Other3Name", full, dollar, "Other3Name", QStringLiteral("GP"));
    row("file: CompanyLogo", full, dollar, "CompanyLogo", QStringLiteral("firm.jpg"));
    // 0 gives false. In later rows 7 gives true and yes falls back to the default true.
    row("file: CheckForUpdates", full, dollar, "CheckForUpdates", false);
    // Only ImagesFolder is checked here. It stays under the data folder even though the file names
    // another path for it.
    row("file: fixed paths are not read", "[Program]\nTempFolder=/x\nImagesFolder=/y\n", dollar,
        "ImagesFolder", QStringLiteral("<data>images/"));

    // Defaults for bad values; good keys around them still count.
    const QByteArray bad("[Program]\nDB=\n[Accounts]\nPercentTax=abc\nPrintOption=two\n"
                         "[General]\nCheckForUpdates=yes\nInterfaceColor=clNotAColour\n"
                         "this line means nothing\n\x01\x02\n[\nOther1Name=Kept\n");
    // One file holds every bad value together with a line lacking an equals sign, control bytes
    // and a lone '['. So every row also shows the parser keeps going, and that the lone '[' does
    // not stop Other1Name counting as a [General] key.
    row("bad: empty DB", bad, dollar, "DatabasePath", QStringLiteral("<data>Quillon.qdb"));
    row("bad: PercentTax", bad, dollar, "PercentTax", 0.0);
    row("bad: PrintOption", bad, dollar, "PrintOption", 0);
    row("bad: CheckForUpdates", bad, dollar, "CheckForUpdates", true);
    row("bad: unknown colour is white", bad, dollar, "InterfaceColor", quint32(0xFFFFFF));
    row("bad: key among garbage", bad, dollar, "Other1Name", QStringLiteral("Kept"));
    // A DB value of only blanks is treated as empty and falls back to the default path.
    row("blank DB", "[Program]\nDB=   \n", dollar, "DatabasePath",
        QStringLiteral("<data>Quillon.qdb"));
    // A comma decimal separator is accepted while the C locale is in force, which cleanup
    // guarantees for this test.
    row("PercentTax with comma", "[Accounts]\nPercentTax=17,5\n", dollar, "PercentTax", 17.5);
    // nan is rejected as not finite, leaving the default 0.
    row("PercentTax not finite", "[Accounts]\nPercentTax=nan\n", dollar, "PercentTax", 0.0);
    // Blanks around the equals sign and around the value are trimmed before parsing.
    row("PercentTax with blanks", "[Accounts]\nPercentTax = 8.25 \n", dollar, "PercentTax", 8.25);
    row("CheckForUpdates other number", "[General]\nCheckForUpdates=7\n", dollar, "CheckForUpdates",
        true);
    // A negative PrintOption is kept as written, so load enforces no range on it.
    row("PrintOption negative", "[Accounts]\nPrintOption=-1\n", dollar, "PrintOption", -1);
    // A $ prefix with eight hex digits: 0x00FF8000 gives 0xFF8000.
    row("colour as dollar hex", "[General]\nInterfaceColor=$00FF8000\n", dollar, "InterfaceColor",
        quint32(0xFF8000));
    // The decimal wraps to 32 bits: 4294967296 - 16777201 = 4278190095 = 0xFF00000F, the clBtnFace
    // value in stringToColor_data.
    row("system colour as negative decimal", "[General]\nInterfaceColor=-16777201\n", dollar,
        "InterfaceColor", quint32(0xFF00000F));

    // Currency symbol and tax label: the label follows the locale only.
    row("own currency does not move tax label", "[Accounts]\nCurrencySymbol=\xA3\n", dollar,
        "TaxLabel", QStringLiteral("Tax"));
    // Taken with the row above, the file's CurrencySymbol never moves TaxLabel. A pound sign in
    // the file with the dollar locale still gives Tax, and a dollar sign in the file with the
    // pound locale still gives VAT.
    row("own currency with pound locale", "[Accounts]\nCurrencySymbol=$\n", kPound, "TaxLabel",
        QStringLiteral("VAT"));

    // Character sets and names.
    row("windows-1252 pound", "[Accounts]\r\nCurrencySymbol=\xA3\r\n", dollar, "CurrencySymbol",
        kPound);
    // Bytes that form valid UTF-8 decode as UTF-8. The row above shows a lone 0xA3 byte, which is
    // invalid UTF-8, decoding as Windows-1252.
    row("utf-8 accents", "[General]\nCompanyName=Soci\xC3\xA9t\xC3\xA9 \xC3\x89mile\n", dollar,
        "CompanyName", QStringLiteral("Soci\u00E9t\u00E9 \u00C9mile"));
    // Decoding is chosen line by line. The 0x93 and 0x94 bytes on the NotOurs line do not stop the
    // CompanyName line from decoding as UTF-8.
    row("utf-8 value beside a windows-1252 line",
        "[General]\r\nCompanyName=Soci\xC3\xA9t\xC3\xA9\r\nNotOurs=\x93quoted\x94\r\n", dollar,
        "CompanyName", QStringLiteral("Soci\u00E9t\u00E9"));
    // Section and key names match regardless of case.
    row("names ignore case", "[general]\nOTHER1NAME=Fee\n", dollar, "Other1Name",
        QStringLiteral("Fee"));
    // Signature lines are taken in file order and their key names are not checked, so b then a
    // yields first then second.
    row("signature keys ignored, file order kept", "[signature]\nb=first\na=second\n", dollar,
        "Signature", QStringLiteral("first\r\nsecond"));
}

void TestSettings::load() {
    QFETCH(QByteArray, file);
    QFETCH(QString, localeSymbol);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    // A null file leaves settings.ini absent, so the constructor sees no file at all.
    if (!file.isNull())
        writeSettings(file);
    // Only string expectations get the data folder substituted. Strings without the marker, such
    // as the TempFolder path, are left unchanged.
    if (expected.typeId() == QMetaType::QString)
        expected = expected.toString().replace(QStringLiteral("<data>"), TAppPaths::dataDir());

    // Loading happens in the constructor. The symbol drives the CurrencySymbol and TaxLabel
    // defaults.
    const TAppSettings s(localeSymbol);
    QCOMPARE(field(s, name), expected);
}

void TestSettings::foldersCreated() {
    // With no file, construction still creates the images and temp folders.
    const TAppSettings s(QStringLiteral("$"));
    QVERIFY(QFileInfo(s.ImagesFolder).isDir());
    QVERIFY(QFileInfo(s.TempFolder).isDir());
    QVERIFY(!QFile::exists(s.SettingsFile())); // only Save() writes it
}

void TestSettings::saveKeepsEverythingElse() {
    // The file mixes a lower-case db key, unknown keys and sections, comments, blank lines and a
    // garbage line. The expected text below shows which of them Save keeps untouched.
    writeSettings("; Practice settings\r\n"
                  "[Program]\r\n"
                  "db=/old/path.qdb\r\n"
                  "Window=maximised\r\n"
                  "\r\n"
                  "[Custom]\r\n"
                  "Anything=goes\r\n"
                  "  ; indented comment\r\n"
                  "\r\n"
                  "[Signature]\r\n"
                  "; my signature\r\n"
                  "0=Old line one\r\n"
                  "1=Old line two\r\n"
                  "\r\n"
                  "[General]\r\n"
                  "Other1Name=Fee\r\n"
                  "garbage\r\n"
                  "InterfaceColor=clWhite\r\n"
                  "Unrelated=1\r\n"
                  "[Accounts]\r\n"
                  "PercentTax=20\r\n");
    // The pound locale makes the defaults Save adds for missing keys the pound sign and VAT.
    TAppSettings s(kPound);
    s.DatabasePath = QStringLiteral("/new/path.qdb");
    s.Signature = QStringLiteral("Regards");
    s.Other1Name = QStringLiteral("Fee \u00A3");
    s.InterfaceColor = 0x00FF8000;
    s.PercentTax = 17.5;
    QString error;
    QVERIFY2(s.Save(&error), qPrintable(error));

    // db keeps its lower-case spelling with the new value. The old signature lines give way to
    // 0=Regards at the head of the section, with the comment after it. 0x00FF8000 has no name, so
    // it is written as $00FF8000. Keys missing from [General] and [Accounts] are added at the end
    // of their own section, and the missing [LinkWebsite] section goes last after a blank line.
    QCOMPARE(QString::fromUtf8(readSettings()), QStringLiteral("; Practice settings\r\n"
                                                               "[Program]\r\n"
                                                               "db=/new/path.qdb\r\n"
                                                               "Window=maximised\r\n"
                                                               "\r\n"
                                                               "[Custom]\r\n"
                                                               "Anything=goes\r\n"
                                                               "  ; indented comment\r\n"
                                                               "\r\n"
                                                               "[Signature]\r\n"
                                                               "0=Regards\r\n"
                                                               "; my signature\r\n"
                                                               "\r\n"
                                                               "[General]\r\n"
                                                               "Other1Name=Fee \u00A3\r\n"
                                                               "garbage\r\n"
                                                               "InterfaceColor=$00FF8000\r\n"
                                                               "Unrelated=1\r\n"
                                                               "CompanyLogo=quillon.jpg\r\n"
                                                               "CompanyName=\r\n"
                                                               "Other2Name=Other 2\r\n"
                                                               "Other3Name=Other 3\r\n"
                                                               "CheckForUpdates=1\r\n"
                                                               "[Accounts]\r\n"
                                                               "PercentTax=17.5\r\n"
                                                               "CurrencySymbol=\u00A3\r\n"
                                                               "TaxLabel=VAT\r\n"
                                                               "Logo=default.jpg\r\n"
                                                               "PrintOption=0\r\n"
                                                               "\r\n"
                                                               "[LinkWebsite]\r\n"
                                                               "Text=Web search\r\n"
                                                               "URL=") +
                                                    TAppSettings::DefaultLinkWebsiteURL() +
                                                    QStringLiteral("\r\n"));
}

void TestSettings::saveNewFileRoundTrip() {
    TAppSettings s(QStringLiteral("$"));
    s.DatabasePath = QStringLiteral("/home/jane/My Practice/clients.qdb");
    // Mixes LF and CRLF breaks, quotes, and leading and trailing blanks. After reloading, the lone
    // LF comes back as CRLF, so lines split on either form and are joined with CRLF.
    s.Signature = QStringLiteral("  Jane \"JJ\" Smith\nSoci\u00E9t\u00E9\r\n\r\nLast ");
    s.LinkWebsiteText = QStringLiteral("Look up");
    s.LinkWebsiteURL = QStringLiteral("https://example.org/?q=a=b");
    s.CurrencySymbol = kPound;
    s.TaxLabel = QStringLiteral("VAT");
    s.PercentTax = 12.345;
    s.Logo = QStringLiteral("report logo.bmp");
    s.PrintOption = 1;
    s.CompanyLogo = QStringLiteral("firm.png");
    s.CompanyName = QStringLiteral("\"Smith\" & Daughters");
    s.Other1Name = QStringLiteral("Referrer");
    s.Other2Name = QStringLiteral("GP");
    // A value of only blanks survives the round trip, unlike DB, where blanks mean the default.
    s.Other3Name = QStringLiteral("  ");
    // 0xFF00000F has a system colour name, so it is saved as clBtnFace, which is checked below.
    s.InterfaceColor = 0xFF00000F;
    s.CheckForUpdates = false;
    QVERIFY(s.Save());

    const QString text = QString::fromUtf8(readSettings());
    // New sections come in the order they are written.
    const QStringList order = {QStringLiteral("[Signature]"), QStringLiteral("[Program]"),
                               QStringLiteral("[LinkWebsite]"), QStringLiteral("[Accounts]"),
                               QStringLiteral("[General]")};
    // Starting at -1 means a missing section, which indexOf reports as -1, fails the first
    // comparison. Each section must then appear after the one before it.
    qsizetype last = -1;
    for (const QString& section : order) {
        const qsizetype at = text.indexOf(section);
        QVERIFY2(at > last, qPrintable(section));
        last = at;
    }
    QVERIFY(text.contains(QStringLiteral("InterfaceColor=clBtnFace")));

    // A second object reads the file afresh, so every comparison below checks the saved text
    // rather than in-memory state.
    const TAppSettings r(QStringLiteral("$"));
    QCOMPARE(r.DatabasePath, s.DatabasePath);
    QCOMPARE(r.Signature, QStringLiteral("  Jane \"JJ\" Smith\r\nSoci\u00E9t\u00E9\r\n\r\nLast "));
    QCOMPARE(r.LinkWebsiteText, s.LinkWebsiteText);
    QCOMPARE(r.LinkWebsiteURL, s.LinkWebsiteURL);
    QCOMPARE(r.CurrencySymbol, s.CurrencySymbol);
    QCOMPARE(r.TaxLabel, s.TaxLabel);
    // 12.345 must come back from its text form as the same double within QCOMPARE's tolerance.
    QCOMPARE(r.PercentTax, s.PercentTax);
    QCOMPARE(r.Logo, s.Logo);
    QCOMPARE(r.PrintOption, s.PrintOption);
    QCOMPARE(r.CompanyLogo, s.CompanyLogo);
    QCOMPARE(r.CompanyName, s.CompanyName);
    QCOMPARE(r.Other1Name, s.Other1Name);
    QCOMPARE(r.Other2Name, s.Other2Name);
    QCOMPARE(r.Other3Name, s.Other3Name);
    QCOMPARE(r.InterfaceColor, s.InterfaceColor);
    QCOMPARE(r.CheckForUpdates, s.CheckForUpdates);
}

void TestSettings::signatureShrinks() {
    TAppSettings s(QStringLiteral("$"));
    s.Signature = QStringLiteral("One\r\nTwo\r\nThree");
    QVERIFY(s.Save());
    QCOMPARE(TAppSettings(QStringLiteral("$")).Signature, s.Signature);

    s.Signature = QStringLiteral("Only");
    QVERIFY(s.Save());
    const QString text = QString::fromUtf8(readSettings());
    // Going from three lines to one removes keys 1 and 2 entirely. The file was created by the
    // first Save with LF breaks, and later saves keep them.
    QVERIFY(text.contains(QStringLiteral("[Signature]\n0=Only\n")));
    QVERIFY(!text.contains(QStringLiteral("Two")));
    QCOMPARE(TAppSettings(QStringLiteral("$")).Signature, QStringLiteral("Only"));

    s.Signature.clear();
    QVERIFY(s.Save());
    QCOMPARE(TAppSettings(QStringLiteral("$")).Signature, QString());
}

void TestSettings::percentTaxIgnoresLocale() {
    // The German locale writes decimals with a comma. Save must still write a dot and load must
    // still read it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TAppSettings s(QStringLiteral("\u20AC"));
    s.PercentTax = 17.5;
    QVERIFY(s.Save());
    QVERIFY(readSettings().contains("PercentTax=17.5\n"));
    QCOMPARE(TAppSettings(QStringLiteral("\u20AC")).PercentTax, 17.5);

    s.PercentTax = 0;
    QVERIFY(s.Save());
    // Zero is written as a bare 0, with no decimal point or trailing zeros.
    QVERIFY(readSettings().contains("PercentTax=0\n"));
}

void TestSettings::saveRefusesUnreadableFile() {
    // A settings "file" that cannot be read must not be replaced by one holding only our keys.
    QVERIFY(QDir(TAppPaths::dataDir()).mkdir(QStringLiteral("settings.ini")));
    TAppSettings s(QStringLiteral("$"));
    QString error;
    QVERIFY(!s.Save(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(s.SettingsFile()).isDir());
}

void TestSettings::saveKeepsEachLinesCharacterSet() {
    // UTF-8 lines, Windows-1252 lines (ours and another program's) and a comment: saved with
    // nothing changed, the file stays byte for byte as it was.
    const QByteArray original("; \x93Practice\x94 settings\r\n"
                              "[Signature]\r\n0=Mit freundlichen Gr\xFC\xDF"
                              "en\r\n1=J\xC3\xBCrgen\r\n"
                              "[Program]\r\nDB=/srv/clients.qdb\r\n"
                              "[LinkWebsite]\r\nText=Web search\r\nURL=https://example.org/\r\n"
                              "[Accounts]\r\nCurrencySymbol=\xA3\r\nTaxLabel=VAT\r\n"
                              "PercentTax=20\r\nLogo=default.jpg\r\nPrintOption=0\r\n"
                              "[General]\r\nCompanyLogo=quillon.jpg\r\n"
                              "CompanyName=Soci\xC3\xA9t\xC3\xA9 \xC3\x89mile\r\n"
                              "Other1Name=R\xE9"
                              "f\xE9"
                              "rent\r\nOther2Name=Other 2\r\nOther3Name=GP\r\n"
                              "InterfaceColor=clWhite\r\nCheckForUpdates=1\r\n"
                              "[Elsewhere]\r\nName=Caf\xE9\r\n");
    writeSettings(original);
    TAppSettings s(QStringLiteral("$"));
    QCOMPARE(s.Signature, QStringLiteral("Mit freundlichen Gr\u00FC\u00DF"
                                         "en\r\nJ\u00FCrgen"));
    QCOMPARE(s.CompanyName, QStringLiteral("Soci\u00E9t\u00E9 \u00C9mile"));
    QCOMPARE(s.Other1Name, QStringLiteral("R\u00E9f\u00E9rent"));
    // With nothing changed, Save writes back every line exactly as read, including the
    // Windows-1252 bytes in our own lines and in the other section.
    QVERIFY(s.Save());
    QCOMPARE(readSettings(), original);

    // A value changed is written as UTF-8 in its own line only.
    s.Other3Name = QStringLiteral("M\u00E9decin");
    // Only Other3Name's line changes, and it is encoded as UTF-8. The Windows-1252 Other1Name line
    // and the comment keep their original bytes.
    QVERIFY(s.Save());
    QByteArray expected = original;
    expected.replace("Other3Name=GP", "Other3Name=M\xC3\xA9"
                                      "decin");
    QCOMPARE(readSettings(), expected);
}

void TestSettings::ignoredFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The reason column is text that LoadProblem must contain for each kind.
    QTest::newRow("pipe") << QStringLiteral("pipe") << QStringLiteral("not a regular file");
    QTest::newRow("link to /dev/zero")
        << QStringLiteral("link to /dev/zero") << QStringLiteral("not a regular file");
    QTest::newRow("too large") << QStringLiteral("too large")
                               << QStringLiteral("larger than 1 MiB");
}

// A settings file that cannot be read safely: the program starts with the defaults, says which
// file it ignored and why, and never writes over it, even once it has become readable.
void TestSettings::ignoredFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = TAppPaths::dataDir() + QStringLiteral("settings.ini");
    // 2 MiB of ';' bytes after a valid key push the file past the 1 MiB limit. Other1Name=Fee is
    // then not read, even though it sits at the start.
    QByteArray large("[General]\nOther1Name=Fee\n");
    large.append(QByteArray(2 * 1024 * 1024, ';'));
    // A FIFO and a symbolic link to /dev/zero are both refused as not regular files. The large
    // file is an ordinary file refused for its size.
    if (kind == QStringLiteral("pipe"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == QStringLiteral("link to /dev/zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        writeSettings(large);

    TAppSettings s(QStringLiteral("$"));
    // The default Other 1 shows nothing at all was taken from the file.
    QCOMPARE(s.Other1Name, QStringLiteral("Other 1"));
    // The message must name the ignored path and the reason for this kind.
    QVERIFY2(s.LoadProblem().contains(path), qPrintable(s.LoadProblem()));
    QVERIFY2(s.LoadProblem().contains(reason), qPrintable(s.LoadProblem()));

    s.Other1Name = QStringLiteral("Changed");
    QString error;
    // Save refuses after a refused load, so the user's file is never replaced by defaults.
    QVERIFY(!s.Save(&error));
    QVERIFY(!error.isEmpty());
    // The oversized file is left byte for byte. For the pipe and the link, the path still holds no
    // regular file.
    if (kind == QStringLiteral("too large"))
        QCOMPARE(readSettings(), large);
    else
        QVERIFY(!QFileInfo(path).isFile());

    // Made readable later, it still holds what the user put there, not our defaults.
    QVERIFY(QFile::remove(path));
    writeSettings("[General]\nOther1Name=Fee\n");
    // Even with an ordinary file in place now, this object still refuses to save, because its
    // values are defaults and not the file's contents.
    QVERIFY(!s.Save());
    QCOMPARE(readSettings(), QByteArray("[General]\nOther1Name=Fee\n"));
}

// A signature that nearly fills the largest file read: loaded, saved unchanged and replaced
// without time growing with the square of its length; one that would make the file too large
// to read back is not saved.
void TestSettings::longestSignature() {
    QByteArray file("[Signature]\n");
    int lines = 0;
    // Appends numbered lines until the next would pass 1 MiB less 4096 bytes, leaving room for the
    // keys Save adds. At the break, lines equals the number of lines written.
    for (;; ++lines) {
        const QByteArray line =
            QByteArray::number(lines) + "=line " + QByteArray::number(lines) + '\n';
        if (file.size() + line.size() > 1024 * 1024 - 4096) // room for the other keys
            break;
        file += line;
    }
    writeSettings(file);
    TAppSettings s(QStringLiteral("$"));
    // An empty LoadProblem shows a file just under the limit is loaded, not refused.
    QVERIFY(s.LoadProblem().isEmpty());
    const QStringList read = s.Signature.split(QStringLiteral("\r\n"));
    QCOMPARE(read.size(), lines);
    QCOMPARE(read.last(), QStringLiteral("line %1").arg(lines - 1));

    QVERIFY(s.Save());
    // Saving unchanged keeps the whole signature section at the start, with the added sections
    // after it.
    QVERIFY(readSettings().startsWith(file));

    s.Signature = QStringLiteral("Only");
    QVERIFY(s.Save());
    const QByteArray saved = readSettings();
    // The shrunk signature is followed by a blank line and then the [Program] section that the
    // previous Save added.
    QVERIFY(saved.startsWith("[Signature]\n0=Only\n\n[Program]\n"));
    QCOMPARE(TAppSettings(QStringLiteral("$")).Signature, QStringLiteral("Only"));

    // A 1 MiB signature alone would make the file exceed the read limit. Save refuses, and the
    // file from the previous Save stays as it was.
    s.Signature = QString(1024 * 1024, QLatin1Char('x'));
    QString error;
    QVERIFY(!s.Save(&error));
    QVERIFY2(error.contains(QStringLiteral("larger than 1 MiB")), qPrintable(error));
    QCOMPARE(readSettings(), saved);
}

void TestSettings::stringToColor_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("value");

    // Plain colours hold red in the low byte: clRed is 0x0000FF and clBlue is 0xFF0000.
    QTest::newRow("clBlack") << QStringLiteral("clBlack") << true << quint32(0x000000);
    QTest::newRow("clMaroon") << QStringLiteral("clMaroon") << true << quint32(0x000080);
    QTest::newRow("clRed") << QStringLiteral("clRed") << true << quint32(0x0000FF);
    QTest::newRow("clBlue") << QStringLiteral("clBlue") << true << quint32(0xFF0000);
    QTest::newRow("clMoneyGreen") << QStringLiteral("clMoneyGreen") << true << quint32(0xC0DCC0);
    QTest::newRow("clSkyBlue") << QStringLiteral("clSkyBlue") << true << quint32(0xF0CAA6);
    QTest::newRow("clCream") << QStringLiteral("clCream") << true << quint32(0xF0FBFF);
    QTest::newRow("clMedGray") << QStringLiteral("clMedGray") << true << quint32(0xA4A0A0);
    // Names match regardless of case and ignore surrounding blanks.
    QTest::newRow("any case, blanks") << QStringLiteral(" CLWHITE ") << true << quint32(0xFFFFFF);
    // These names map to values with 0xFF in the top byte, which ToQColor resolves through the
    // palette.
    QTest::newRow("clScrollBar") << QStringLiteral("clScrollBar") << true << quint32(0xFF000000);
    QTest::newRow("clBtnFace") << QStringLiteral("clBtnFace") << true << quint32(0xFF00000F);
    QTest::newRow("clHotLight") << QStringLiteral("clHotLight") << true << quint32(0xFF00001A);
    QTest::newRow("clMenuBar") << QStringLiteral("clMenuBar") << true << quint32(0xFF00001E);
    QTest::newRow("clNone") << QStringLiteral("clNone") << true << quint32(0x1FFFFFFF);
    QTest::newRow("clDefault") << QStringLiteral("clDefault") << true << quint32(0x20000000);
    // Accepted numeric forms are $ hex in either case, 0x hex and decimal. A negative decimal
    // wraps to 32 bits, so -1 gives 0xFFFFFFFF.
    QTest::newRow("dollar hex") << QStringLiteral("$00FF8000") << true << quint32(0xFF8000);
    QTest::newRow("dollar hex lower") << QStringLiteral("$ff8000") << true << quint32(0xFF8000);
    QTest::newRow("0x hex") << QStringLiteral("0x10") << true << quint32(16);
    QTest::newRow("decimal") << QStringLiteral("16777215") << true << quint32(0xFFFFFF);
    QTest::newRow("negative decimal") << QStringLiteral("-1") << true << quint32(0xFFFFFFFF);
    // These rows expect ok to be false; their value column is never compared.
    QTest::newRow("unknown name") << QStringLiteral("clPlaid") << false << quint32(0);
    QTest::newRow("empty") << QString() << false << quint32(0);
    QTest::newRow("bare dollar") << QStringLiteral("$") << false << quint32(0);
    QTest::newRow("digits then junk") << QStringLiteral("12abc") << false << quint32(0);
    // 4294967296 is one past the largest 32-bit value, so it is rejected rather than wrapped.
    QTest::newRow("beyond 32 bits") << QStringLiteral("4294967296") << false << quint32(0);
    QTest::newRow("hex beyond 32 bits") << QStringLiteral("$100000000") << false << quint32(0);
}

void TestSettings::stringToColor() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, value);
    // Starting from the opposite of the expected flag means a StringToColor that never writes it
    // fails the comparison.
    bool good = !ok;
    const quint32 got = TAppSettings::StringToColor(text, &good);
    QCOMPARE(good, ok);
    if (ok)
        QCOMPARE(got, value);
}

void TestSettings::colorToString_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain name") << quint32(0x800000) << QStringLiteral("clNavy");
    QTest::newRow("white") << quint32(0xFFFFFF) << QStringLiteral("clWhite");
    QTest::newRow("system name") << quint32(0xFF000005) << QStringLiteral("clWindow");
    QTest::newRow("clNone") << quint32(0x1FFFFFFF) << QStringLiteral("clNone");
    // Values without a name are written as $ followed by eight upper-case hex digits, zero-padded
    // as the next row shows.
    QTest::newRow("unnamed: eight upper-case digits")
        << quint32(0x00FF8000) << QStringLiteral("$00FF8000");
    QTest::newRow("small value padded") << quint32(0x0A) << QStringLiteral("$0000000A");
    // This value has the 0xFF top byte but no name in the table, so it falls back to hex.
    QTest::newRow("unused system index") << quint32(0xFF000019) << QStringLiteral("$FF000019");
}

void TestSettings::colorToString() {
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(TAppSettings::ColorToString(value), text);
    bool ok = false;
    // For every row, the written text must parse back to the same value.
    QCOMPARE(TAppSettings::StringToColor(text, &ok), value);
    QVERIFY(ok);
}

void TestSettings::toQColor() {
    // The low byte becomes red: 0x0000FF gives QColor(255, 0, 0) and 0x800000 gives (0, 0, 128).
    QCOMPARE(TAppSettings::ToQColor(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(TAppSettings::ToQColor(0x800000), QColor(0, 0, 128));
    QCOMPARE(TAppSettings::ToQColor(0x00A6CAF0), QColor(0xF0, 0xCA, 0xA6));
    // Values with 0xFF in the top byte resolve through the application palette, for example
    // 0xFF000005 to Base and 0xFF00000F to Button.
    const QPalette pal = QGuiApplication::palette();
    QCOMPARE(TAppSettings::ToQColor(0xFF000005), pal.color(QPalette::Base));
    QCOMPARE(TAppSettings::ToQColor(0xFF00000D), pal.color(QPalette::Highlight));
    QCOMPARE(TAppSettings::ToQColor(0xFF00000F), pal.color(QPalette::Button));
    QCOMPARE(TAppSettings::ToQColor(0xFF000012), pal.color(QPalette::ButtonText));
    // clNone converts to a fully transparent colour.
    QCOMPARE(TAppSettings::ToQColor(0x1FFFFFFF).alpha(), 0);
}

void TestSettings::logoPaths_data() {
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("ownLogos");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("report");

    // With no logo files present, white, whether named or numeric, selects default.jpg from the
    // share folder. Any other colour selects default2.jpg. The report logo falls back to
    // default.bmp whatever the colour.
    QTest::newRow("white, no logo files")
        << QStringLiteral("clWhite") << false << QStringLiteral("<share>default.jpg")
        << QStringLiteral("<share>default.bmp");
    QTest::newRow("white as a number")
        << QStringLiteral("16777215") << false << QStringLiteral("<share>default.jpg")
        << QStringLiteral("<share>default.bmp");
    QTest::newRow("coloured, no logo files")
        << QStringLiteral("clSkyBlue") << false << QStringLiteral("<share>default2.jpg")
        << QStringLiteral("<share>default.bmp");
    // When both named files exist in the images folder, they are used instead of the fallbacks.
    QTest::newRow("own logos present")
        << QStringLiteral("clSkyBlue") << true << QStringLiteral("<images>firm.jpg")
        << QStringLiteral("<images>report.png");
}

void TestSettings::logoPaths() {
    QFETCH(QString, colour);
    QFETCH(bool, ownLogos);
    QFETCH(QString, company);
    QFETCH(QString, report);
    // The colour text is spliced into the file, so InterfaceColor parsing feeds the choice of
    // fallback.
    writeSettings("[General]\nCompanyLogo=firm.jpg\nInterfaceColor=" + colour.toLatin1() +
                  "\n[Accounts]\nLogo=report.png\n");
    const TAppSettings s(QStringLiteral("$"));
    // The files are created only after construction, so the path getters must check for them when
    // called, not during loading.
    if (ownLogos) {
        for (const char* name : {"firm.jpg", "report.png"}) {
            QFile f(s.ImagesFolder + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    auto expand = [&](QString path) {
        return path.replace(QStringLiteral("<share>"), TAppPaths::installedDir())
            .replace(QStringLiteral("<images>"), s.ImagesFolder);
    };
    QCOMPARE(s.CompanyLogoPath(), expand(company));
    QCOMPARE(s.ReportLogoPath(), expand(report));
    // Both paths must exist, which also requires the fallback files to be installed in the share
    // directory set in init.
    QVERIFY(QFile::exists(s.CompanyLogoPath()));
    QVERIFY(QFile::exists(s.ReportLogoPath()));
}

void TestSettings::dataFileVersion_data() {
    QTest::addColumn<QString>("change"); // a statement run on the blank database first
    QTest::addColumn<QString>("text");
    // A blank database reports 1.3. A missing row, an empty value and a NULL value each give
    // Unknown.
    QTest::newRow("blank database") << QString() << QStringLiteral("1.3");
    QTest::newRow("no version row")
        << QStringLiteral("DELETE FROM settings WHERE variable = 'datafile_version'")
        << QStringLiteral("Unknown");
    QTest::newRow("empty value")
        << QStringLiteral("UPDATE settings SET value = '' WHERE variable = 'datafile_version'")
        << QStringLiteral("Unknown");
    QTest::newRow("null value")
        << QStringLiteral("UPDATE settings SET value = NULL WHERE variable = 'datafile_version'")
        << QStringLiteral("Unknown");
}

void TestSettings::dataFileVersion() {
    QFETCH(QString, change);
    QFETCH(QString, text);
    DbFixture db;
    // Only non-empty rows run a statement, so the blank-database row reads the fixture as created.
    if (!change.isEmpty())
        TQuery::execute(change);
    QCOMPARE(TAppSettings(QStringLiteral("$")).DataFileVersionText(), text);
}

// QTEST_MAIN supplies main and the application object. toQColor reads QGuiApplication::palette, so
// a GUI application must exist.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
