/*
 * Builds the program's settings object from the settings file in the data folder and writes its
 * editable values back. Load runs once, from the constructor. It makes the work and image folders,
 * reads each key through TIniFile, puts a default in place of any missing or unusable value, and
 * records why a file that is present could not be read. Save refuses while that record is set;
 * otherwise it reloads the file from disk, rewrites only its own keys and saves through TIniFile.
 * instance() and setInstance() share one pointer, which may or may not point at an object this
 * file owns.
 */
#include "shell/settings.h"

#include "platform/apppaths.h"
#include "shell/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <memory>

namespace {
const QString kProgram = QStringLiteral("Program");
const QString kLinkWebsite = QStringLiteral("LinkWebsite");
const QString kAccounts = QStringLiteral("Accounts");
const QString kGeneral = QStringLiteral("General");
const QString kSignature = QStringLiteral("Signature");

// g_instance is what instance() returns; g_ownInstance holds it only when instance() created it,
// so an object passed to setInstance stays the caller's.
TAppSettings* g_instance = nullptr;
std::unique_ptr<TAppSettings> g_ownInstance;

// The file holds "." as decimal separator whatever the locale. A "," is accepted too when it is
// the only separator, so a value typed by hand in a "," locale is not silently taken as 0.
double readPercent(const QString& text) {
    const QString t = text.trimmed();
    const QLocale c = QLocale::c();
    bool ok = false;
    // "17.5" reads at once as 17.5; "17,5" fails, has one comma and no dot, so it is read again as
    // "17.5"; "1,2,5" has two commas and gives 0, as does empty text.
    double value = c.toDouble(t, &ok);
    if (!ok && t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
        value = c.toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    // Text that reads as infinity or NaN counts as unreadable too, so this never returns a
    // non-finite value.
    return ok && std::isfinite(value) ? value : 0.0;
}

// The text is trimmed first, so " 7 " gives 7; empty or non-numeric text, or a number outside int
// range, gives def.
int readInt(const QString& text, int def) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : def;
}
} // namespace

TAppSettings::TAppSettings() : TAppSettings(QLocale::system().currencySymbol()) {}

TAppSettings::TAppSettings(const QString& localeCurrencySymbol) {
    Load(localeCurrencySymbol);
}

// Created on first use when nothing has been set; later calls return the same object until
// setInstance changes it.
TAppSettings& TAppSettings::instance() {
    if (!g_instance) {
        g_ownInstance = std::make_unique<TAppSettings>();
        g_instance = g_ownInstance.get();
    }
    return *g_instance;
}

// An owned instance other than settings is destroyed here, so references taken from instance()
// earlier must not be used afterwards. Passing nullptr also drops the owned one, and the next
// instance() call loads a fresh object.
void TAppSettings::setInstance(TAppSettings* settings) {
    g_instance = settings;
    if (g_ownInstance && g_ownInstance.get() != settings)
        g_ownInstance.reset();
}

QString TAppSettings::SettingsFile() const {
    return TAppPaths::dataDir() + QStringLiteral("settings.ini");
}

QString TAppSettings::VendorSite() {
    return QStringLiteral("https://www.brackwell.co.uk");
}

QString TAppSettings::DefaultLinkWebsiteURL() {
    return VendorSite() + QStringLiteral("/google.html");
}

void TAppSettings::Load(const QString& localeCurrencySymbol) {
    const QString dataDir = TAppPaths::dataDir();

    // Folders that cannot be made are left to fail where something is written into them.
    TempFolder = TAppPaths::workDir();
    QDir().mkpath(TempFolder);
    ImagesFolder = dataDir + QStringLiteral("images/");
    QDir().mkpath(ImagesFolder);

    // A file that cannot be read gives the defaults and a message. Save() refuses to write
    // over it: it would put those defaults in place of whatever the file holds.
    TIniFile ini(SettingsFile());
    QString why;
    // load leaves ini empty on failure, so every read below falls back to its default.
    if (!ini.load(&why)) {
        m_loadProblem = QStringLiteral("The settings file \"%1\" was ignored because %2. Quillon "
                                       "has started with the default settings and will not "
                                       "save them over that file.")
                            .arg(QDir::toNativeSeparators(SettingsFile()), why);
    }

    // Values come in file order with their keys ignored, one per signature line, joined with CRLF;
    // a section with no keys gives an empty signature.
    Signature = ini.readSectionValues(kSignature).join(QStringLiteral("\r\n"));

    DatabasePath = ini.readString(kProgram, QStringLiteral("DB"));
    // A "DB=" line with nothing after it is treated like a missing key.
    if (DatabasePath.isEmpty())
        DatabasePath = dataDir + QStringLiteral("Quillon.qdb");

    LinkWebsiteText =
        ini.readString(kLinkWebsite, QStringLiteral("Text"), QStringLiteral("Web search"));
    LinkWebsiteURL = ini.readString(kLinkWebsite, QStringLiteral("URL"), DefaultLinkWebsiteURL());

    CurrencySymbol =
        ini.readString(kAccounts, QStringLiteral("CurrencySymbol"), localeCurrencySymbol);
    // The label follows the locale, not a currency symbol chosen by the user.
    const QString taxDefault = localeCurrencySymbol == QStringLiteral("\u00A3")
                                   ? QStringLiteral("VAT")
                                   : QStringLiteral("Tax");
    TaxLabel = ini.readString(kAccounts, QStringLiteral("TaxLabel"), taxDefault);
    PercentTax = readPercent(ini.readString(kAccounts, QStringLiteral("PercentTax")));

    Logo = ini.readString(kAccounts, QStringLiteral("Logo"), QStringLiteral("default.jpg"));
    CompanyLogo =
        ini.readString(kGeneral, QStringLiteral("CompanyLogo"), QStringLiteral("quillon.jpg"));
    CompanyName = ini.readString(kGeneral, QStringLiteral("CompanyName"));
    Other1Name = ini.readString(kGeneral, QStringLiteral("Other1Name"), QStringLiteral("Other 1"));
    Other2Name = ini.readString(kGeneral, QStringLiteral("Other2Name"), QStringLiteral("Other 2"));
    Other3Name = ini.readString(kGeneral, QStringLiteral("Other3Name"), QStringLiteral("Other 3"));

    bool ok = false;
    // StringToColor gives 0 (black) with ok false for unknown text; the check puts white, the same
    // colour as "clWhite", in its place.
    InterfaceColor = StringToColor(
        ini.readString(kGeneral, QStringLiteral("InterfaceColor"), QStringLiteral("clWhite")), &ok);
    if (!ok)
        InterfaceColor = 0x00FFFFFF;

    // Missing or non-numeric text gives 1, so the check is on by default; any non-zero number,
    // such as "2", also counts as on.
    CheckForUpdates = readInt(ini.readString(kGeneral, QStringLiteral("CheckForUpdates")), 1) != 0;

    // These paths are fixed in the data folder and never read from the file.
    PrintHeaderFile = dataDir + QStringLiteral("print_header.rtf");
    PrintFooterFile = dataDir + QStringLiteral("print_footer.rtf");
    PrintInvoiceInfoFile = dataDir + QStringLiteral("print_invoiceinfo.rtf");

    PrintOption = readInt(ini.readString(kAccounts, QStringLiteral("PrintOption")), 0);
}

bool TAppSettings::Save(QString* error) {
    // Writing now would put defaults over a file that was never read, so the refusal comes before
    // any disk access.
    if (!m_loadProblem.isEmpty()) {
        if (error)
            *error = QStringLiteral("The settings were not saved, because the settings file "
                                    "\"%1\" was ignored when Quillon started.")
                         .arg(QDir::toNativeSeparators(SettingsFile()));
        return false;
    }
    // Start from the file as it is now, so keys written by anyone else since the load survive.
    TIniFile ini(SettingsFile());
    QString why;
    if (!ini.load(&why)) {
        if (error)
            *error = QStringLiteral("The settings were not saved, because the settings file "
                                    "\"%1\" was not read: %2.")
                         .arg(QDir::toNativeSeparators(SettingsFile()), why);
        return false;
    }

    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // An empty signature must become an empty list: split would give one empty element and write a
    // key "0" holding nothing. Otherwise each line, whatever its break, becomes one value, the
    // reverse of the CRLF join in Load.
    ini.setSectionValues(kSignature,
                         Signature.isEmpty() ? QStringList() : Signature.split(lineBreak));

    // Keys already in the file are rewritten in place; missing ones are added at the end of their
    // sections in the order written here.
    ini.writeString(kProgram, QStringLiteral("DB"), DatabasePath);
    ini.writeString(kLinkWebsite, QStringLiteral("Text"), LinkWebsiteText);
    ini.writeString(kLinkWebsite, QStringLiteral("URL"), LinkWebsiteURL);

    ini.writeString(kAccounts, QStringLiteral("CurrencySymbol"), CurrencySymbol);
    ini.writeString(kAccounts, QStringLiteral("TaxLabel"), TaxLabel);
    // QString::number ignores the locale, so the separator is always "."; 15 significant digits
    // keep 0.1234567 as it is, where the default precision of 6 would give 0.123457.
    ini.writeString(kAccounts, QStringLiteral("PercentTax"), QString::number(PercentTax, 'g', 15));
    ini.writeString(kAccounts, QStringLiteral("Logo"), Logo);
    ini.writeString(kAccounts, QStringLiteral("PrintOption"), QString::number(PrintOption));

    ini.writeString(kGeneral, QStringLiteral("CompanyLogo"), CompanyLogo);
    ini.writeString(kGeneral, QStringLiteral("CompanyName"), CompanyName);
    ini.writeString(kGeneral, QStringLiteral("Other1Name"), Other1Name);
    ini.writeString(kGeneral, QStringLiteral("Other2Name"), Other2Name);
    ini.writeString(kGeneral, QStringLiteral("Other3Name"), Other3Name);
    // Named colours go back as their names (white as "clWhite"), others as "$" followed by eight
    // hex digits.
    ini.writeString(kGeneral, QStringLiteral("InterfaceColor"), ColorToString(InterfaceColor));
    ini.writeString(kGeneral, QStringLiteral("CheckForUpdates"),
                    CheckForUpdates ? QStringLiteral("1") : QStringLiteral("0"));

    if (!ini.save(&why)) {
        if (error)
            *error = QStringLiteral("The settings were not saved to \"%1\": %2.")
                         .arg(QDir::toNativeSeparators(SettingsFile()), why);
        return false;
    }
    return true;
}

QString TAppSettings::ReportLogoPath() const {
    // An empty Logo, or one naming no regular file in the image folder, falls back to default.bmp
    // among the program files.
    const QString chosen = ImagesFolder + Logo;
    if (!Logo.isEmpty() && QFileInfo(chosen).isFile())
        return chosen;
    return TAppPaths::programFile(QStringLiteral("default.bmp"));
}

QString TAppSettings::CompanyLogoPath() const {
    const QString chosen = ImagesFolder + CompanyLogo;
    if (!CompanyLogo.isEmpty() && QFileInfo(chosen).isFile())
        return chosen;
    // ToQColor resolves system colours through the palette, so clWindow counts as white when the
    // palette's Base is pure white; the mask drops alpha. clNone becomes transparent black and so
    // picks default2.jpg.
    const bool white = (ToQColor(InterfaceColor).rgb() & 0xFFFFFF) == 0xFFFFFF;
    return TAppPaths::programFile(white ? QStringLiteral("default.jpg")
                                        : QStringLiteral("default2.jpg"));
}
