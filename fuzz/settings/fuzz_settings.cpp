// Feeds arbitrary bytes to the settings file reader and writer and to the settings object that
// loads and saves through them. Besides crashes, hangs and sanitizer reports, any of these is a
// bug: a file not given back byte for byte when nothing was changed, a value written that does
// not read back, settings saved that do not load again as they were.
//
// An input starting with 0xFF stands for a file of 256 KiB made by repeating the rest, so that
// short inputs reach sizes where time or memory growing faster than the file would show (the
// exact limit of the reader is tested by tst_inifile).
#include "platform/apppaths.h"
#include "shell/inifile.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_settings: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok)
        fail(what);
}

bool amplified(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 0xFF;
}

QByteArray input(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!amplified(data, size))
        return bytes;
    constexpr qsizetype kSize = 256 * 1024;
    const QByteArray unit = bytes.mid(1);
    QByteArray big;
    big.reserve(kSize + unit.size());
    while (big.size() < kSize)
        big += unit;
    big.truncate(kSize);
    return big;
}

// The reader and writer in memory.
void fuzzIniFile(const QByteArray& bytes) {
    TIniFile ini;
    ini.setData(bytes);
    check(ini.data() == bytes, "file not given back byte for byte");
    (void)ini.text();

    // A value made of the input's first line, as a user might type it.
    const QString typed = TIniFile::decode(bytes.left(200)).section(QLatin1Char('\n'), 0, 0);
    const QString general = QStringLiteral("General");
    const QString key = QStringLiteral("CompanyName");
    ini.writeString(general, key, typed);
    QString expected = typed;
    expected.replace(QLatin1Char('\r'), QLatin1Char(' '));
    TIniFile reread;
    reread.setData(ini.data());
    check(reread.readString(general, key) == expected, "value written does not read back");

    // A signature made of the input's lines.
    QStringList lines = TIniFile::decode(bytes.left(4096)).split(QLatin1Char('\n'));
    for (QString& l : lines)
        l.remove(QLatin1Char('\r'));
    const QString signature = QStringLiteral("Signature");
    ini.setSectionValues(signature, lines);
    reread.setData(ini.data());
    check(reread.readSectionValues(signature) == lines, "section written does not read back");
    check(reread.readString(general, key) == expected, "section write moved another key");
}

// The settings object on a real file: load, save, load again.
void fuzzSettings(const QByteArray& bytes) {
    const QString path = TAppPaths::dataDir() + QStringLiteral("settings.ini");
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the file");
        check(f.write(bytes) == bytes.size(), "cannot write the file");
    }
    TAppSettings loaded(QStringLiteral("$"));
    check(loaded.LoadProblem().isEmpty(), "a file within the limit was refused");
    if (!loaded.Save())
        return; // the file would have grown past the limit
    const TAppSettings again(QStringLiteral("$"));
    check(again.DatabasePath == loaded.DatabasePath, "DatabasePath changed");
    check(again.Signature == loaded.Signature, "Signature changed");
    check(again.LinkWebsiteText == loaded.LinkWebsiteText, "LinkWebsiteText changed");
    check(again.LinkWebsiteURL == loaded.LinkWebsiteURL, "LinkWebsiteURL changed");
    check(again.CurrencySymbol == loaded.CurrencySymbol, "CurrencySymbol changed");
    check(again.TaxLabel == loaded.TaxLabel, "TaxLabel changed");
    check(QString::number(again.PercentTax, 'g', 15) == QString::number(loaded.PercentTax, 'g', 15),
          "PercentTax changed");
    check(again.Logo == loaded.Logo, "Logo changed");
    check(again.PrintOption == loaded.PrintOption, "PrintOption changed");
    check(again.CompanyLogo == loaded.CompanyLogo, "CompanyLogo changed");
    check(again.CompanyName == loaded.CompanyName, "CompanyName changed");
    check(again.Other1Name == loaded.Other1Name, "Other1Name changed");
    check(again.Other2Name == loaded.Other2Name, "Other2Name changed");
    check(again.Other3Name == loaded.Other3Name, "Other3Name changed");
    check(again.InterfaceColor == loaded.InterfaceColor, "InterfaceColor changed");
    check(again.CheckForUpdates == loaded.CheckForUpdates, "CheckForUpdates changed");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The data folder for the whole run; in memory where there is a tmpfs, since every save
    // syncs the file to disk.
    const QString shm = QStringLiteral("/dev/shm");
    static QTemporaryDir dir((QFileInfo(shm).isWritable() ? shm : QDir::tempPath()) +
                             QStringLiteral("/quillon-fuzz-XXXXXX"));
    TAppPaths::init(dir.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = input(data, size);
    // The checks in memory gain nothing from size; large files are for time and memory.
    if (!amplified(data, size))
        fuzzIniFile(bytes);
    fuzzSettings(bytes);
    return 0;
}
