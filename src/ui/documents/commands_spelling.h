#pragma once

#include <QObject>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QPoint;
class TfrmDocumentEditor;
class TSpellChecker;
class TSpeller;

// Spelling as you type in the document editor: the Edit menu's "Spelling" submenu ("Check
// spelling as you type" and the "Language" of the installed dictionaries) and, over a misspelt
// word, suggestions, "Add to dictionary" and "Ignore" at the top of the context menu. The
// language and the switch hold for the rest of the session, in every editor window.
class TSpellingCommands : public QObject {
    Q_OBJECT
public:
    explicit TSpellingCommands(TfrmDocumentEditor& editor);
    ~TSpellingCommands() override;

    TSpellChecker* Checker() const { return m_checker; }
    // Loads the dictionary if that has not happened yet and checks the whole document now.
    void CheckNow();
    // The context menu's spelling entries for the word at pos (viewport coordinates), if
    // it is misspelt.
    void AddContextEntries(QMenu& menu, const QPoint& pos);

    // The speller every editor shares, for the session's language (loaded on first use).
    static std::shared_ptr<TSpeller> SharedSpeller();
    // Starts a new session: the locale's language, checking on, nothing ignored, the personal
    // word list read again (tests).
    static void ResetSession();

private:
    void setLanguage(const QString& language);
    void ensureSpeller();

    TfrmDocumentEditor& m_editor;
    TSpellChecker* m_checker;
    QAction* m_asYouType = nullptr;
    QActionGroup* m_languages = nullptr;
};
