/*
 * Builds the Format menu's three colour entries and keeps the document's page background, which is
 * held as the background brush of the root frame's format. The dialog entry and the swatch menu
 * both end in SetPageBackground. It writes the frame format inside one edit block, so the change
 * is a single undo step, and then repaints the view. The fill entry only triggers an action the
 * editor already has, found by object name. m_shownBackground holds the colour last painted, so a
 * contentsChanged after undo or redo repaints only when the page colour really differs.
 */
#include "documents/commands_format.h"

#include "documents/background_dialog.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/swatch_menu.h"

#include <QAction>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

TFormatCommands::TFormatCommands(TfrmDocumentEditor& editor) : QObject(&editor), m_editor(editor) {
    QMenu* menu = editor.Menu(QStringLiteral("Format1"));

    auto* background = new QAction(QStringLiteral("&Background..."), &editor);
    background->setObjectName(QStringLiteral("actBackground"));
    connect(background, &QAction::triggered, this, &TFormatCommands::BackgroundDialog);

    auto* backgroundColour = new QAction(TSwatchMenu::SwatchIcon(Qt::white),
                                         QStringLiteral("Background &Color"), &editor);
    backgroundColour->setObjectName(QStringLiteral("actBackgroundColor"));
    m_pageMenu = new TSwatchMenu(QStringLiteral("No Color"), &editor);
    m_pageMenu->setObjectName(QStringLiteral("mnuBackgroundColor"));
    connect(m_pageMenu, &TSwatchMenu::ColourChosen, this, &TFormatCommands::SetPageBackground);
    // Triggering the entry only shows the swatch menu; the colour is applied later, when
    // ColourChosen fires.
    connect(backgroundColour, &QAction::triggered, this,
            [this] { m_pageMenu->PopupBeside(nullptr); });

    // The paragraph fill of the "Paragraph" menu and the "Fill color" button, by its name here.
    auto* fill = new QAction(QStringLiteral("&Fill Color"), &editor);
    fill->setObjectName(QStringLiteral("actFormatFillColor"));
    connect(fill, &QAction::triggered, this, [this] {
        // The lookup runs on every trigger, so the entry does nothing if the editor has no action
        // of that name at that moment.
        if (auto* paragraphFill = m_editor.findChild<QAction*>(QStringLiteral("actFillColor")))
            paragraphFill->trigger();
    });

    menu->addActions({background, backgroundColour, fill});

    // Undo and redo change the page colour too: the sheets are repainted in it.
    connect(editor.Document().TextDocument(), &QTextDocument::contentsChanged, this, [this] {
        // contentsChanged also fires on ordinary typing; this comparison keeps those edits from
        // repainting the whole viewport.
        if (PageBackground() != m_shownBackground) {
            m_shownBackground = PageBackground();
            m_editor.rve()->viewport()->update();
        }
    });
}

QColor TFormatCommands::PageBackground() const {
    const QBrush brush =
        m_editor.Document().TextDocument()->rootFrame()->frameFormat().background();
    // A frame with no brush reads as an invalid QColor, which is the same value SetPageBackground
    // takes to mean no colour.
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

void TFormatCommands::SetPageBackground(const QColor& colour) {
    if (colour == PageBackground())
        return; // no empty undo step
    QTextDocument* doc = m_editor.Document().TextDocument();
    // The cursor edits no text; it only groups the frame-format change into one undo step.
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    QTextFrameFormat f = doc->rootFrame()->frameFormat();
    if (colour.isValid())
        f.setBackground(colour);
    else
        f.clearBackground();
    doc->rootFrame()->setFrameFormat(f);
    cursor.endEditBlock();
    m_shownBackground = PageBackground();
    m_editor.rve()->viewport()->update();
}

void TFormatCommands::BackgroundDialog() {
    TBackgroundDialog dialog(QStringLiteral("Background"), QStringLiteral("Page &color:"),
                             PageBackground(), &m_editor);
    // Cancel leaves the page as it was, and accepting the unchanged colour adds no undo step
    // because SetPageBackground returns early.
    if (dialog.exec() == QDialog::Accepted)
        SetPageBackground(dialog.Colour());
}
