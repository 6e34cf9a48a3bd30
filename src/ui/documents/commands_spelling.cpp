/*
 * Adds spell checking to each document editor while sharing one session's state among all editor
 * windows. That state is the language, the as-you-type switch and one TSpeller, held in a
 * function-local static. Each window's TSpellChecker gets the shared speller through
 * ensureSpeller, which calls SharedSpeller to make a new one whenever the language differs. The
 * constructor builds the "Spelling" submenu and its language list, and registers a context-menu
 * hook that calls AddContextEntries. Unless a speller for the current language is already loaded,
 * loading is put off to a zero-delay timer.
 */
#include "documents/commands_spelling.h"

#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/spellchecker.h"
#include "documents/speller.h"
#include "shell/messages.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>
#include <QTextCursor>
#include <QTimer>

namespace {
// The session's choices, shared by every editor window.
struct TSpellingSession {
    // currentLanguage fills the empty name on first read. If the locale gives no installed match
    // and the result is still empty, the next call asks again.
    QString language; // empty: from the locale
    bool asYouType = true;
    std::shared_ptr<TSpeller> speller;
};

// Created on first call and shared by every window for the rest of the process.
TSpellingSession& session() {
    static TSpellingSession s;
    return s;
}

QString currentLanguage() {
    TSpellingSession& s = session();
    if (s.language.isEmpty())
        s.language = TSpeller::LanguageFor(QLocale::system(), TSpeller::InstalledLanguages());
    return s.language;
}
} // namespace

// A new speller replaces the shared one whenever the session's language differs from the loaded
// one. Windows still holding the old speller keep it alive through the shared_ptr until their own
// ensureSpeller swaps it.
std::shared_ptr<TSpeller> TSpellingCommands::SharedSpeller() {
    TSpellingSession& s = session();
    const QString language = currentLanguage();
    if (!s.speller || s.speller->Language() != language)
        s.speller = std::make_shared<TSpeller>(language);
    return s.speller;
}

void TSpellingCommands::ResetSession() {
    // A default session drops this reference to the shared speller, empties the language and turns
    // checking back on.
    session() = TSpellingSession();
}

TSpellingCommands::TSpellingCommands(TfrmDocumentEditor& editor)
    : QObject(&editor), m_editor(editor), m_checker(new TSpellChecker(editor.rve(), this)) {
    setObjectName(QStringLiteral("SpellingCommands"));
    // A new window starts with the session's as-you-type switch.
    m_checker->SetEnabled(session().asYouType);

    QMenu* edit = editor.Menu(QStringLiteral("Edit1"));
    edit->addSeparator();
    QMenu* spelling = edit->addMenu(QStringLiteral("Spelling"));
    spelling->setObjectName(QStringLiteral("mnuSpelling"));
    spelling->menuAction()->setObjectName(QStringLiteral("mnuSpelling"));
    spelling->setIcon(QIcon::fromTheme(QStringLiteral("tools-check-spelling")));

    m_asYouType = spelling->addAction(QStringLiteral("Check spelling as you type"));
    m_asYouType->setObjectName(QStringLiteral("actCheckSpellingAsYouType"));
    m_asYouType->setCheckable(true);
    m_asYouType->setChecked(session().asYouType);
    // The switch is stored in the session for windows opened later, but only this window's checker
    // is turned on or off here. ensureSpeller runs before enabling, so the checker has a
    // dictionary to check with.
    connect(m_asYouType, &QAction::toggled, this, [this](bool on) {
        session().asYouType = on;
        if (on)
            ensureSpeller();
        m_checker->SetEnabled(on);
    });

    QMenu* language = spelling->addMenu(QStringLiteral("Language"));
    language->setObjectName(QStringLiteral("mnuSpellingLanguage"));
    language->menuAction()->setObjectName(QStringLiteral("mnuSpellingLanguage"));
    m_languages = new QActionGroup(this);
    m_languages->setExclusive(true);
    // One exclusive, checkable action per installed dictionary. Its data holds the dictionary name
    // that setLanguage compares against.
    const QStringList installed = TSpeller::InstalledLanguages();
    const QString current = currentLanguage();
    for (const QString& name : installed) {
        QAction* a = language->addAction(TSpeller::DisplayName(name));
        a->setObjectName(QStringLiteral("actSpellLanguage_") + name);
        a->setData(name);
        a->setCheckable(true);
        a->setChecked(name == current);
        m_languages->addAction(a);
        connect(a, &QAction::triggered, this, [this, name] { setLanguage(name); });
    }
    if (installed.isEmpty()) {
        QAction* none = language->addAction(QStringLiteral("(No dictionaries installed)"));
        none->setEnabled(false);
    }

    editor.AddContextMenuHook(
        [this](QMenu& menu, const QPoint& pos) { AddContextEntries(menu, pos); }, true);

    // The dictionary loads once the window is up, not while it opens.
    if (session().speller && session().speller->Language() == current)
        m_checker->SetSpeller(session().speller);
    else
        QTimer::singleShot(0, this, [this] { ensureSpeller(); });
}

TSpellingCommands::~TSpellingCommands() = default;

// The pointers are compared so the checker is handed a speller only when it is a different one.
void TSpellingCommands::ensureSpeller() {
    const std::shared_ptr<TSpeller> speller = SharedSpeller();
    if (m_checker->Speller() != speller.get())
        m_checker->SetSpeller(speller);
}

void TSpellingCommands::CheckNow() {
    ensureSpeller();
    m_checker->FinishChecking();
}

// Changing the session's language affects SharedSpeller and every window opened later. The check
// marks are set again from each action's data.
void TSpellingCommands::setLanguage(const QString& language) {
    session().language = language;
    for (QAction* a : m_languages->actions())
        a->setChecked(a->data().toString() == language);
    ensureSpeller();
}

// Nothing is added without a speller, or when the word at pos is not misspelt. At most 6
// suggestions are requested.
void TSpellingCommands::AddContextEntries(QMenu& menu, const QPoint& pos) {
    TSpeller* speller = m_checker->Speller();
    if (!speller)
        return;
    const QTextCursor word = m_checker->MisspeltWordAt(pos);
    if (word.isNull())
        return;
    const QString text = word.selectedText();
    const QStringList suggestions = speller->suggestions(text, 6);
    for (const QString& suggestion : suggestions) {
        QAction* a = menu.addAction(suggestion);
        a->setObjectName(QStringLiteral("actSpellSuggestion"));
        QFont bold = a->font();
        bold.setBold(true);
        a->setFont(bold);
        // The cursor follows edits made meanwhile, so it still selects the word.
        connect(a, &QAction::triggered, this,
                [this, word, suggestion] { m_checker->ReplaceWord(word, suggestion); });
    }
    if (suggestions.isEmpty())
        menu.addAction(QStringLiteral("(No suggestions)"))->setEnabled(false);
    menu.addSeparator();
    QAction* add = menu.addAction(QStringLiteral("Add to dictionary"));
    add->setObjectName(QStringLiteral("actSpellAddToDictionary"));
    // Forget is called whether or not saving to the personal dictionary succeeded.
    connect(add, &QAction::triggered, this, [this, speller, text] {
        if (!speller->AddToDictionary(text))
            TMessages::error(&m_editor, QStringLiteral("The word could not be saved to your "
                                                       "dictionary:\n") +
                                            TSpeller::DefaultPersonalFile());
        m_checker->Forget(text);
    });
    QAction* ignore = menu.addAction(QStringLiteral("Ignore"));
    ignore->setObjectName(QStringLiteral("actSpellIgnore"));
    connect(ignore, &QAction::triggered, this, [this, speller, text] {
        speller->Ignore(text);
        m_checker->Forget(text);
    });
    menu.addSeparator();
}
