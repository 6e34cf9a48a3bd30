#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;
class QLocale;

// Spelling of one language with a Hunspell dictionary, plus the user's personal word list (a
// UTF-8 file, one word per line, shared by every language) and the words ignored for the rest
// of the session. Words with digits, all-capital abbreviations, e-mail and web addresses are
// never reported.
//
//   TSpeller speller(TSpeller::LanguageFor(QLocale::system(), TSpeller::InstalledLanguages()));
//   for (const TSpeller::TWord& w : speller.Misspelt(text)) ...
class TSpeller {
public:
    // A word in a piece of text, in UTF-16 units from its start.
    struct TWord {
        int start = 0;
        int length = 0;
        bool operator==(const TWord& o) const = default;
    };

    // language: a dictionary name such as "en_GB" found in the dictionary folders; when there
    // is none the speller is not valid and accepts every word. personalFile: the personal word
    // list (empty: the one in the data folder).
    explicit TSpeller(const QString& language, const QString& personalFile = QString(),
                      const QStringList& folders = DictionaryFolders());
    ~TSpeller();
    TSpeller(const TSpeller&) = delete;
    TSpeller& operator=(const TSpeller&) = delete;

    bool IsValid() const { return m_hunspell != nullptr; }
    QString Language() const { return m_language; }

    bool check(const QString& word) const;
    // At most `max` corrections, the likeliest first.
    QStringList suggestions(const QString& word, int max = 6) const;
    // Accepts the word from now on and appends it to the personal word list; false when the
    // list could not be written (the word is still accepted for this session).
    bool AddToDictionary(const QString& word);
    // Accepts the word for the rest of the session.
    void Ignore(const QString& word);

    // The words of text that are checked at all (see IsCheckable), and those found misspelt.
    // A word touching position `skipAt` (the caret while a word is being typed) is left out.
    static QList<TWord> Words(const QString& text);
    QList<TWord> Misspelt(const QString& text, int skipAt = -1) const;
    static bool IsCheckable(const QString& word);

    // Folders searched for dictionaries (name.aff + name.dic), and the names found there.
    static QStringList DictionaryFolders();
    static QStringList InstalledLanguages(const QStringList& folders = DictionaryFolders());
    // The dictionary for a locale: its own, else one of its language, else English (en_US,
    // then en_GB) as under the C locale, else the first installed; empty when none is.
    static QString LanguageFor(const QLocale& locale, const QStringList& installed);
    // A user-facing name: "English (United Kingdom)".
    static QString DisplayName(const QString& language);
    static QString DefaultPersonalFile();

private:
    std::string encode(const QString& word) const;
    QString decode(const std::string& word) const;

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_language;
    QString m_personalFile;
    bool m_utf8 = true;
    QSet<QString> m_ignored;
};
