/*
 * Checks spelling with Hunspell for one language and splits text into the words worth checking.
 * The constructor loads the language's .aff and .dic from the first folder that holds both, then
 * adds every line of the personal word file to the loaded dictionary. Without a dictionary check()
 * passes every word, and Misspelt() and suggestions() return nothing. Words reach Hunspell through
 * encode(), which makes curly apostrophes straight and uses UTF-8 or Latin-1 according to the
 * dictionary's declared encoding; suggestions come back through decode(). Static helpers list the
 * installed dictionaries, choose one for a locale and name it for display.
 */
#include "documents/speller.h"

#include "platform/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <hunspell.hxx>

namespace {
// U+2019 is the typographic apostrophe, so "don’t" is treated like "don't".
bool isApostrophe(QChar c) {
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

// Marks count, so combining accents stay inside their word.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

// E-mail and web addresses are whole tokens between spaces; their parts are no words.
bool isAddress(QStringView token) {
    return token.contains(QLatin1Char('@')) || token.contains(QLatin1String("://")) ||
           token.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

// Appends each run of word characters in [from, to). An apostrophe joins only when a letter stands
// on both sides: "rock'n'roll" is one word, while in "'quoted'" the quotes fall outside the word.
void appendWords(const QString& text, int from, int to, QList<TSpeller::TWord>& words) {
    int i = from;
    while (i < to) {
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < to) {
            if (isWordChar(text.at(i))) {
                ++i;
            } else if (isApostrophe(text.at(i)) && i + 1 < to && text.at(i + 1).isLetter() &&
                       text.at(i - 1).isLetter()) {
                ++i; // "don't", "O'Brien"
            } else {
                break;
            }
        }
        // Positions are in the original text, so callers can mark the word in place.
        words.append({start, i - start});
    }
}
} // namespace

// The first folder holding both files wins; an empty language loads nothing.
TSpeller::TSpeller(const QString& language, const QString& personalFile, const QStringList& folders)
    : m_language(language),
      m_personalFile(personalFile.isEmpty() ? DefaultPersonalFile() : personalFile) {
    for (const QString& folder : folders) {
        const QString base = QDir(folder).filePath(language);
        const QString aff = base + QStringLiteral(".aff");
        const QString dic = base + QStringLiteral(".dic");
        if (language.isEmpty() || !QFileInfo::exists(aff) || !QFileInfo::exists(dic))
            continue;
        m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                QFile::encodeName(dic).constData());
        break;
    }
    if (!m_hunspell)
        return;
    // Any encoding other than UTF-8 is treated as Latin-1 by encode() and decode().
    m_utf8 = QString::fromStdString(m_hunspell->get_dict_encoding())
                 .compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;

    // One word per line in UTF-8; blank lines are skipped, and a missing file adds nothing.
    QFile personal(m_personalFile);
    if (personal.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(personal.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QString word = line.trimmed();
            if (!word.isEmpty())
                m_hunspell->add(encode(word));
        }
    }
}

TSpeller::~TSpeller() = default;

// toLatin1() turns characters outside Latin-1 into '?'.
std::string TSpeller::encode(const QString& word) const {
    QString w = word;
    w.replace(QChar(0x2019), QLatin1Char('\'')); // dictionaries spell "don't" with '
    if (m_utf8)
        return w.toStdString();
    const QByteArray bytes = w.toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString TSpeller::decode(const std::string& word) const {
    if (m_utf8)
        return QString::fromStdString(word);
    return QString::fromLatin1(word.data(), qsizetype(word.size()));
}

// "a" is too short, "B2B" holds a digit and "VAT" has no lower-case letter, so all three are
// skipped; "Vat" and "iPhone" are checked.
bool TSpeller::IsCheckable(const QString& word) {
    if (word.size() < 2)
        return false;
    bool upper = true;
    for (const QChar c : word) {
        if (c.isDigit())
            return false;
        if (c.isLetter() && !c.isUpper())
            upper = false;
    }
    return !upper; // "VAT", "HMRC": abbreviations
}

// Words that cannot be checked, ignored words and every word without a dictionary count as
// correct.
bool TSpeller::check(const QString& word) const {
    if (!m_hunspell || !IsCheckable(word) || m_ignored.contains(word))
        return true;
    return m_hunspell->spell(encode(word));
}

// At most max entries, in Hunspell's order; a max of 0 gives an empty list.
QStringList TSpeller::suggestions(const QString& word, int max) const {
    QStringList out;
    if (!m_hunspell)
        return out;
    for (const std::string& s : m_hunspell->suggest(encode(word))) {
        if (out.size() >= max)
            break;
        out.append(decode(s));
    }
    return out;
}

// The word joins the loaded dictionary before the file is written, so it is accepted for this
// session even when this returns false. Opening read-write creates a missing file.
bool TSpeller::AddToDictionary(const QString& word) {
    const QString w = word.trimmed();
    if (w.isEmpty() || w.contains(QLatin1Char('\n')))
        return false;
    if (m_hunspell)
        m_hunspell->add(encode(w));
    QDir().mkpath(QFileInfo(m_personalFile).absolutePath());
    QFile file(m_personalFile);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // A list written by hand may lack its last line break.
    QByteArray line = w.toUtf8() + '\n';
    // A file ending "colour" with no line break gets "\ngrey\n" when "grey" is added.
    if (file.size() > 0) {
        file.seek(file.size() - 1);
        char last = 0;
        if (file.getChar(&last) && last != '\n')
            line.prepend('\n');
    }
    file.seek(file.size());
    return file.write(line) == line.size() && file.flush();
}

// Kept only in this object; nothing is written to the personal file.
void TSpeller::Ignore(const QString& word) {
    m_ignored.insert(word);
}

QList<TSpeller::TWord> TSpeller::Words(const QString& text) {
    QList<TWord> words;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && text.at(i).isSpace())
            ++i;
        const int start = i;
        while (i < n && !text.at(i).isSpace())
            ++i;
        if (i > start && !isAddress(QStringView(text).mid(start, i - start)))
            appendWords(text, start, i, words);
    }
    QList<TWord> checkable;
    for (const TWord& w : std::as_const(words)) {
        if (IsCheckable(text.mid(w.start, w.length)))
            checkable.append(w);
    }
    return checkable;
}

// A word that skipAt touches, including the position just after its last character, is passed
// over: with a word at 4 of length 3, skipAt 7 skips it. A negative skipAt skips nothing.
QList<TSpeller::TWord> TSpeller::Misspelt(const QString& text, int skipAt) const {
    QList<TWord> wrong;
    if (!m_hunspell)
        return wrong;
    for (const TWord& w : Words(text)) {
        if (skipAt >= w.start && skipAt <= w.start + w.length)
            continue;
        if (!check(text.mid(w.start, w.length)))
            wrong.append(w);
    }
    return wrong;
}

QStringList TSpeller::DictionaryFolders() {
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/share/myspell")};
}

// A .dic file counts only with a matching .aff file beside it; a name found in several folders is
// listed once, and the list is sorted.
QStringList TSpeller::InstalledLanguages(const QStringList& folders) {
    QStringList names;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QFileInfo& dic :
             dir.entryInfoList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable)) {
            // Hyphenation patterns (hyph_*.dic) share the extension.
            const QString name = dic.completeBaseName();
            if (name.startsWith(QLatin1String("hyph_")) || names.contains(name) ||
                !QFileInfo::exists(dir.filePath(name + QStringLiteral(".aff"))))
                continue;
            names.append(name);
        }
    }
    names.sort();
    return names;
}

// Tries the exact name, then en_US or en_GB for an English locale, then the first installed name
// with the same language ("de_DE" for "de_AT"), then en_US or en_GB for any locale, then the first
// installed name, and finally an empty string.
QString TSpeller::LanguageFor(const QLocale& locale, const QStringList& installed) {
    const QString own = locale.name(); // "de_AT"; "C" under the C locale
    if (installed.contains(own))
        return own;
    if (locale.language() != QLocale::C) {
        const QString prefix = own.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
        for (const QString& preferred : {QStringLiteral("en_US"), QStringLiteral("en_GB")}) {
            if (preferred.startsWith(prefix) && installed.contains(preferred))
                return preferred;
        }
        for (const QString& name : installed) {
            if (name.startsWith(prefix))
                return name;
        }
    }
    for (const QString& english : {QStringLiteral("en_US"), QStringLiteral("en_GB")}) {
        if (installed.contains(english))
            return english;
    }
    return installed.value(0);
}

// "de_AT" gives "German (Austria)" and "de" gives "German"; a name QLocale does not recognise is
// returned unchanged.
QString TSpeller::DisplayName(const QString& language) {
    const QLocale locale(language);
    if (locale.language() == QLocale::C)
        return language;
    QString name = QLocale::languageToString(locale.language());
    if (language.contains(QLatin1Char('_')))
        name += QStringLiteral(" (") + QLocale::territoryToString(locale.territory()) +
                QLatin1Char(')');
    return name;
}

// Used by the constructor when it is given an empty personal file.
QString TSpeller::DefaultPersonalFile() {
    return TAppPaths::dataDir() + QStringLiteral("personal-words.txt");
}
