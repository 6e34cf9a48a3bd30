/*
 * Builds the editor's paragraph commands and keeps their check marks in step with the caret. The
 * constructor creates the dialog, alignment, list, word-wrap, indent, line-spacing and fill
 * actions and puts them into the "Paragraph1" menu and the "tbrFormatting" toolbar. Every change
 * goes through ForEachBlock, which runs one function on each block from the selection start to its
 * end inside one edit block and then calls FollowCaret. FollowCaret reads the caret's block format
 * and list and checks the matching actions. It also runs on every caret move and content change,
 * so the marks follow typing, undo and redo. The action pointers must all be set before
 * FollowCaret first runs, at the end of the constructor.
 */
#include "documents/commands_paragraph.h"

#include "documents/background_dialog.h"
#include "documents/bullets_dialog.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/paraborders.h"
#include "documents/paraborders_dialog.h"
#include "documents/paragraph_dialog.h"
#include "documents/swatch_menu.h"
#include "rtf/itemprops.h"
#include "rtf/listnumbers.h"

#include <QAction>
#include <QActionGroup>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

namespace {
// Disc, circle and square count as bullets; any other style counts as numbering in ToggleList and
// FollowCaret.
bool isBullet(QTextListFormat::Style style) {
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// Drawn where the icon theme has no list icon: three lines with a marker before each.
QIcon listIcon(bool numbers) {
    // A 20x20 pixmap with rows at y = 4, 10 and 16. Each row has a marker at the left and a line
    // from x 8 to 19 after it. The marker is a digit 1 to 3 centred in a 6x8 box, or a filled dot
    // of radius 1.8 at x 3.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(6);
    font.setBold(true);
    p.setFont(font);
    for (int i = 0; i < 3; ++i) {
        const int y = 4 + i * 6;
        if (numbers) {
            p.setPen(QColor(40, 40, 40));
            p.drawText(QRect(0, y - 4, 6, 8), Qt::AlignCenter, QString::number(i + 1));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 40, 40));
            p.drawEllipse(QPointF(3, y), 1.8, 1.8);
        }
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.drawLine(QPointF(8, y), QPointF(19, y));
    }
    return QIcon(pixmap);
}

// Drawn where the icon theme has none: lines set as the command sets them (align: 0 left,
// 1 centre, 2 right, 3 justify; 4 and 5 indent less and more, with an arrow).
QIcon linesIcon(int kind) {
    // Five lines at y = 3, 6.5, 10, 13.5 and 17 run from x 2 to 18 unless shortened below. The
    // kind numbers must match the order of the alignment table in the constructor, which passes
    // each entry's index.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    for (int i = 0; i < 5; ++i) {
        const double y = 3 + i * 3.5;
        double from = 2;
        double to = 18;
        if (kind >= 4) {
            // Indent kinds start rows 1 to 3 at x 8, leaving the left edge free for the arrow.
            if (i > 0 && i < 4)
                from = 8; // the indented lines, beside the arrow
        } else if (kind != 3 && i % 2 == 1) {
            // short lines show the alignment
            from = kind == 0 ? 2 : kind == 1 ? 5 : 8;
            // The short rows are 10 px long: left runs from 2 to 12, centre from 5 to 15, and
            // right from 8 to 18, which ends flush with the full lines. Justify (kind 3) keeps
            // every row full.
            to = from + 10;
        }
        p.drawLine(QPointF(from, y), QPointF(to, y));
    }
    if (kind >= 4) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 180));
        // The arrow is a triangle between x 1 and 6, spanning y 7 to 13. For kind 5 (more) the tip
        // is at x 6, so it points right; for kind 4 (less) the tip is at x 1, so it points left.
        const double tip = kind == 5 ? 6 : 1;
        const double back = kind == 5 ? 1 : 6;
        p.drawPolygon(QPolygonF({{back, 7}, {tip, 10}, {back, 13}}));
    }
    return QIcon(pixmap);
}

// A paint can's swatch: the fill colour's square under a drawn "A"-less bucket outline.
QIcon fillIcon() {
    // The bar along the bottom, from y 16 to 19.5, is always drawn in this fixed yellow; it does
    // not change with the colour chosen.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(50, 50, 50), 1.3));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{4, 8}, {10, 2}, {16, 8}, {10, 14}}));
    p.setBrush(QColor(255, 235, 59));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(2, 16, 16, 3.5));
    return QIcon(pixmap);
}
} // namespace

TParagraphCommands::TParagraphCommands(TfrmDocumentEditor& editor)
    : QObject(&editor), m_editor(editor) {
    QMenu* menu = editor.Menu(QStringLiteral("Paragraph1"));
    QToolBar* bar = editor.ToolBar(QStringLiteral("tbrFormatting"));
    // Each action is parented to the editor window and added to it, so it lives as long as the
    // window and its shortcut is seen there.
    auto action = [this](const char* name, const QString& text, const QIcon& icon = QIcon()) {
        auto* a = new QAction(icon, text, &m_editor);
        a->setObjectName(QLatin1String(name));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Shortcuts work wherever the focus is in the window, the text included.
        m_editor.addAction(a);
        return a;
    };

    QAction* paragraph = action("actParagraph", QStringLiteral("&Paragraph..."));
    connect(paragraph, &QAction::triggered, this, &TParagraphCommands::ParagraphDialog);
    QAction* borders = action("actParaBorders", QStringLiteral("Borders and Back&ground..."));
    connect(borders, &QAction::triggered, this, &TParagraphCommands::BordersDialog);

    // Exclusive group: checking one alignment (from a click or from FollowCaret) unchecks the
    // other three.
    m_align = new QActionGroup(this);
    m_align->setExclusive(true);
    const struct {
        const char* name;
        const char* text;
        const char* icon;
        Qt::Key key;
        Qt::Alignment align;
        QAction** out;
    } aligns[] = {
        {"actAlignLeft", "Align &Left", "format-justify-left", Qt::Key_L, Qt::AlignLeft, &m_left},
        {"actAlignCenter", "C&enter", "format-justify-center", Qt::Key_E, Qt::AlignHCenter,
         &m_center},
        {"actAlignRight", "Align &Right", "format-justify-right", Qt::Key_R, Qt::AlignRight,
         &m_right},
        {"actJustify", "&Justify", "format-justify-fill", Qt::Key_J, Qt::AlignJustify, &m_justify},
    };
    // `&a - aligns` is the entry's index, 0 to 3. It doubles as the linesIcon kind, so the rows
    // here must stay in the order left, centre, right, justify.
    for (const auto& a : aligns) {
        QAction* act = action(a.name, QString::fromLatin1(a.text),
                              QIcon::fromTheme(QLatin1String(a.icon), linesIcon(int(&a - aligns))));
        act->setCheckable(true);
        act->setShortcut(QKeySequence(Qt::CTRL | a.key));
        act->setActionGroup(m_align);
        const Qt::Alignment align = a.align;
        // `align` is captured by value, because the table entry `a` is gone once the constructor
        // returns.
        connect(act, &QAction::triggered, this, [this, align] { SetAlignment(align); });
        *a.out = act;
    }

    QAction* bulletsDialog =
        action("actBulletsNumbering", QStringLiteral("Bullets and &Numbering..."));
    connect(bulletsDialog, &QAction::triggered, this, &TParagraphCommands::BulletsDialog);
    // Bullets and numbering are checkable but not grouped, so both can be unchecked outside a
    // list. A click goes to ToggleList, which decides from the caret's list rather than from the
    // check state. FollowCaret then sets both marks again.
    m_bullets = action("actBullets", QStringLiteral("&Bullets"),
                       QIcon::fromTheme(QStringLiteral("format-list-unordered"), listIcon(false)));
    m_bullets->setCheckable(true);
    connect(m_bullets, &QAction::triggered, this, [this] { ToggleList(false); });
    m_numbering = action("actNumbering", QStringLiteral("N&umbering"),
                         QIcon::fromTheme(QStringLiteral("format-list-ordered"), listIcon(true)));
    m_numbering->setCheckable(true);
    connect(m_numbering, &QAction::triggered, this, [this] { ToggleList(true); });
    // Checked: the paragraph's lines wrap at the margin, as they do unless turned off.
    m_wordWrap = action("actWordWrap", QStringLiteral("&Word Wrap"));
    m_wordWrap->setCheckable(true);
    // `wrap` is the new checked state. Wrapping is the inverse of nonBreakableLines, which is
    // merged alone so the rest of each block's format is kept.
    connect(m_wordWrap, &QAction::triggered, this, [this](bool wrap) {
        ForEachBlock([wrap](QTextCursor& c) {
            QTextBlockFormat f;
            f.setNonBreakableLines(!wrap);
            c.mergeBlockFormat(f);
        });
        FollowCaret();
    });

    QAction* decrease =
        action("actDecreaseIndent", QStringLiteral("&Decrease Indent"),
               QIcon::fromTheme(QStringLiteral("format-indent-less"), linesIcon(4)));
    connect(decrease, &QAction::triggered, this, [this] { ChangeIndent(-1); });
    QAction* increase =
        action("actIncreaseIndent", QStringLiteral("&Increase Indent"),
               QIcon::fromTheme(QStringLiteral("format-indent-more"), linesIcon(5)));
    connect(increase, &QAction::triggered, this, [this] { ChangeIndent(1); });

    m_spacing = new QActionGroup(this);
    // ExclusiveOptional allows at most one spacing action to be checked, and also none.
    // FollowCaret relies on this when the line height matches none of the three.
    m_spacing->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    m_single = action("actLineSpacing100", QStringLiteral("&Single Line Spacing"));
    m_oneAndHalf = action("actLineSpacing150", QStringLiteral("1.&5 Line Spacing"));
    m_double = action("actLineSpacing200", QStringLiteral("D&ouble Line Spacing"));
    m_single->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    m_oneAndHalf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_5));
    m_double->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    for (QAction* a : {m_single, m_oneAndHalf, m_double}) {
        a->setCheckable(true);
        a->setActionGroup(m_spacing);
    }
    // Single spacing is stored as SingleHeight with height 0, not as 100% proportional.
    // FollowCaret reads both forms as single.
    connect(m_single, &QAction::triggered, this,
            [this] { SetLineHeight(0, QTextBlockFormat::SingleHeight); });
    connect(m_oneAndHalf, &QAction::triggered, this,
            [this] { SetLineHeight(150, QTextBlockFormat::ProportionalHeight); });
    connect(m_double, &QAction::triggered, this,
            [this] { SetLineHeight(200, QTextBlockFormat::ProportionalHeight); });

    m_fill = action("actFillColor", QStringLiteral("Paragrap&h Background Color"), fillIcon());
    m_fill->setToolTip(QStringLiteral("Fill color"));
    // A chosen swatch goes to SetParagraphBackground, where an invalid colour clears the
    // background.
    m_fillMenu = new TSwatchMenu(QStringLiteral("No Fill"), &editor);
    m_fillMenu->setObjectName(QStringLiteral("mnuFillColor"));
    connect(m_fillMenu, &TSwatchMenu::ColourChosen, this,
            &TParagraphCommands::SetParagraphBackground);
    // The menu entry and the main part of the toolbar button both open the swatch menu next to the
    // button.
    connect(m_fill, &QAction::triggered, this, &TParagraphCommands::ShowFillPicker);

    menu->addActions({paragraph, borders});
    menu->addSeparator();
    menu->addActions({m_left, m_center, m_right, m_justify});
    menu->addSeparator();
    menu->addActions({bulletsDialog, m_bullets, m_numbering, m_wordWrap});
    menu->addSeparator();
    menu->addActions({decrease, increase});
    menu->addSeparator();
    menu->addActions({m_single, m_oneAndHalf, m_double});
    menu->addSeparator();
    menu->addAction(m_fill);

    bar->addSeparator();
    bar->addActions({m_left, m_center, m_right, m_justify});
    bar->addSeparator();
    bar->addActions({m_bullets, m_numbering, decrease, increase});
    bar->addSeparator();
    bar->addAction(m_fill);
    // widgetForAction returns the tool button the toolbar made for m_fill. With MenuButtonPopup
    // its arrow part opens m_fillMenu directly. If the widget is not a QToolButton, the button is
    // left as it is.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(m_fill))) {
        button->setObjectName(QStringLiteral("btnFillColor"));
        button->setMenu(m_fillMenu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }

    // No pointer to the borders object is kept here; it is only handed the view's text item.
    new TParagraphBorders(editor.rve()->TextItem());

    // Caret moves and every content change, including undo and redo, refresh the check marks.
    connect(editor.rve(), &TDocumentView::cursorPositionChanged, this,
            &TParagraphCommands::FollowCaret);
    connect(editor.Document().TextDocument(), &QTextDocument::contentsChanged, this,
            &TParagraphCommands::FollowCaret);
    FollowCaret();
}

// With no selection, both ends are the caret's block, so only that paragraph changes. A selection
// from inside paragraph 2 to the very start of paragraph 4 gives first = 2 and last = 4, so
// paragraphs 2, 3 and 4 all change. The per-block cursors share the document's edit block, so the
// whole run is one undo step. The isValid test stops the walk at the end of the document.
void TParagraphCommands::ForEachBlock(const std::function<void(QTextCursor&)>& change) {
    QTextCursor cursor = m_editor.rve()->textCursor();
    QTextDocument* doc = m_editor.Document().TextDocument();
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        QTextCursor c(block);
        change(c);
        if (block == last)
            break;
    }
    cursor.endEditBlock();
    FollowCaret();
}

// Merging sets only the alignment and keeps each paragraph's other properties.
void TParagraphCommands::SetAlignment(Qt::Alignment align) {
    QTextBlockFormat f;
    f.setAlignment(align);
    ForEachBlock([&f](QTextCursor& c) { c.mergeBlockFormat(f); });
}

// `height` is a percentage for ProportionalHeight, so 150 gives one and a half lines.
void TParagraphCommands::SetLineHeight(double height, int type) {
    QTextBlockFormat f;
    f.setLineHeight(height, type);
    ForEachBlock([&f](QTextCursor& c) { c.mergeBlockFormat(f); });
}

// The block format is read, changed and set back whole, because a merge cannot remove a property
// and clearing the background needs that.
void TParagraphCommands::SetParagraphBackground(const QColor& colour) {
    ForEachBlock([&colour](QTextCursor& c) {
        QTextBlockFormat f = c.blockFormat();
        if (colour.isValid())
            f.setBackground(colour);
        else
            f.clearBackground();
        c.setBlockFormat(f);
    });
}

void TParagraphCommands::ShowFillPicker() {
    QToolBar* bar = m_editor.ToolBar(QStringLiteral("tbrFormatting"));
    m_fillMenu->PopupBeside(qobject_cast<QToolButton*>(bar->widgetForAction(m_fill)));
}

// Increasing the indent of a list item moves it a level deeper (as its own list, joined with
// the item before when that is already there); decreasing it at the top level ends the list.
void TParagraphCommands::ChangeIndent(int step) {
    // previousNew is the list that the previous selected item moved into during this run.
    // Neighbouring items moved together therefore share one new list instead of each getting its
    // own.
    QTextList* previousNew = nullptr;
    ForEachBlock([&](QTextCursor& c) {
        QTextBlock block = c.block();
        QTextList* list = block.textList();
        // Outside a list, the block's indent changes by one level, clamped to 0–20. The
        // left-margin case only applies when decreasing from indent 0. For example, with a left
        // margin of 36 and an indent width of 40, the margin becomes max(0, 36 - 40) = 0.
        if (!list) {
            QTextBlockFormat f = c.blockFormat();
            if (step < 0 && f.indent() == 0 && f.leftMargin() > 0) {
                // A saved file keeps an indent as a left margin: decreasing takes one indent's
                // width off it.
                f.setLeftMargin(qMax(0.0, f.leftMargin() - c.document()->indentWidth()));
            } else {
                f.setIndent(qBound(0, f.indent() + step, 20));
            }
            c.setBlockFormat(f);
            return;
        }
        QTextListFormat lf = list->format();
        const int indent = lf.indent() + step;
        // Decreasing at list level 1 takes the block out of its list. Its block indent is reset so
        // no indentation is left over.
        if (indent < 1) {
            list->remove(block);
            QTextBlockFormat f = c.blockFormat();
            f.setIndent(0);
            c.setBlockFormat(f);
            return;
        }
        // Items already at level 9 stay where they are on increase, and previousNew is left
        // unchanged.
        if (indent > 9)
            return;
        // lf is a copy of the old list's format at the new level, restarted at 1. It is used only
        // if a new list has to be made.
        lf.setIndent(indent);
        SetListStart(lf, 1);
        QTextList* target = previousNew;
        if (!target) {
            // Without a list from this run, the item joins the list of the block before it, but
            // only if that list is a different one and is already at the new level.
            const QTextBlock before = block.previous();
            if (before.isValid() && before.textList() && before.textList() != list &&
                before.textList()->format().indent() == indent)
                target = before.textList();
        }
        // add moves the block out of its old list into target.
        if (target)
            target->add(block);
        else
            target = c.createList(lf);
        previousNew = target;
    });
}

// ListStyleUndefined takes each selected block out of its list and resets its indent to 0. Blocks
// not in a list are left alone.
void TParagraphCommands::SetList(QTextListFormat::Style style, int start) {
    if (style == QTextListFormat::ListStyleUndefined) {
        ForEachBlock([](QTextCursor& c) {
            if (QTextList* list = c.block().textList()) {
                list->remove(c.block());
                QTextBlockFormat f = c.blockFormat();
                f.setIndent(0);
                c.setBlockFormat(f);
            }
        });
        return;
    }
    // The caret's list takes the new style and the other paragraphs join it, all in one step.
    QTextCursor step = m_editor.rve()->textCursor();
    step.beginEditBlock();
    // The caret's list is taken first. When the caret is outside a list, the list at the selection
    // start is used, if there is one.
    QTextList* target = m_editor.rve()->textCursor().block().textList();
    if (!target) {
        const QTextCursor cursor = m_editor.rve()->textCursor();
        target = m_editor.Document().TextDocument()->findBlock(cursor.selectionStart()).textList();
    }
    // With no list found, the first block creates one at level 1 with the requested style and
    // start. Every later block then joins it, and blocks in other lists are moved into it.
    ForEachBlock([&](QTextCursor& c) {
        if (!target) {
            QTextListFormat lf;
            lf.setStyle(style);
            lf.setIndent(1);
            SetListStart(lf, start);
            target = c.createList(lf);
            return;
        }
        if (c.block().textList() != target)
            target->add(c.block());
    });
    // Bullet styles always restart at 1, so `start` only matters for numbered styles. For example,
    // turning a list that starts at 5 into discs sets its start to 1.
    if (target) {
        QTextListFormat lf = target->format();
        lf.setStyle(style);
        SetListStart(lf, isBullet(style) ? 1 : start);
        target->setFormat(lf);
    }
    step.endEditBlock();
    FollowCaret();
}

// The button counts as on when the caret's list is of its own kind. Bullets (`numbers` false) on a
// disc list gives true != false, so the list is removed. Without a list, or with a list of the
// other kind, the blocks become a decimal or disc list, and a list of the other kind is converted
// in place.
void TParagraphCommands::ToggleList(bool numbers) {
    const QTextList* list = m_editor.rve()->textCursor().block().textList();
    const bool on = list && isBullet(list->format().style()) != numbers;
    if (on)
        SetList(QTextListFormat::ListStyleUndefined);
    else
        SetList(numbers ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
}

void TParagraphCommands::ParagraphDialog() {
    // The dialog starts from the caret's paragraph. Its result is merged into every selected
    // paragraph, so properties the returned format leaves unset keep their per-paragraph values.
    TParagraphDialog dialog(m_editor.rve()->textCursor().blockFormat(), &m_editor);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QTextBlockFormat f = dialog.Format();
    ForEachBlock([&f](QTextCursor& c) { c.mergeBlockFormat(f); });
}

void TParagraphCommands::SetParagraphBorder(int sides, double width, const QColor& colour) {
    // Bits outside the box flags are dropped, and the width is clamped to the allowed range.
    sides &= ParaProps::BorderBox;
    width = qBound(ParaProps::MinBorderWidth, width, ParaProps::MaxBorderWidth);
    ForEachBlock([&](QTextCursor& c) {
        QTextBlockFormat f = c.blockFormat();
        // The text layout cannot draw the border, so the margins keep the room for it: the
        // old border's room comes off the bordered sides and the new one's goes on.
        const QTextBlockFormat old = f;
        const double newRoom = ParaProps::BorderRoom(width);
        auto margin = [&](int side, int property) {
            // Each margin first loses the room the old border took on that side, then gains the
            // new room if the side is bordered. For example, a top margin of 12, an old room of 2
            // and a new room of 3 gives 13; with the top side dropped it gives 10.
            double value = f.doubleProperty(property) - ParaProps::BorderRoom(old, side);
            if (sides & side)
                value += newRoom;
            // No margin is no margin at all, so taking a border away restores the paragraph.
            if (value > 1e-9)
                f.setProperty(property, value);
            else
                f.clearProperty(property);
        };
        margin(ParaProps::BorderTop, QTextFormat::BlockTopMargin);
        margin(ParaProps::BorderBottom, QTextFormat::BlockBottomMargin);
        margin(ParaProps::BorderLeft, QTextFormat::BlockLeftMargin);
        margin(ParaProps::BorderRight, QTextFormat::BlockRightMargin);
        // With no sides left, all three border properties are removed, not just set to zero.
        if (sides) {
            f.setProperty(ParaProps::BorderSides, sides);
            f.setProperty(ParaProps::BorderWidth, width);
            if (colour.isValid())
                f.setProperty(ParaProps::BorderColor, colour);
            else
                f.clearProperty(ParaProps::BorderColor);
        } else {
            f.clearProperty(ParaProps::BorderSides);
            f.clearProperty(ParaProps::BorderWidth);
            f.clearProperty(ParaProps::BorderColor);
        }
        c.setBlockFormat(f);
    });
}

// The paragraphs' border and background, together as one step.
void TParagraphCommands::BordersDialog() {
    // The dialog starts from the caret's paragraph; a background with NoBrush is passed as an
    // invalid colour, meaning none.
    const QTextBlockFormat f = m_editor.rve()->textCursor().blockFormat();
    const QBrush current = f.background();
    TParaBordersDialog dialog(
        f.intProperty(ParaProps::BorderSides), f.doubleProperty(ParaProps::BorderWidth),
        f.colorProperty(ParaProps::BorderColor),
        current.style() == Qt::NoBrush ? QColor() : current.color(), &m_editor);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The outer edit block merges the border and background changes into one undo step.
    QTextCursor step = m_editor.rve()->textCursor();
    step.beginEditBlock();
    SetParagraphBorder(dialog.Sides(), dialog.BorderWidth(), dialog.BorderColour());
    SetParagraphBackground(dialog.Colour());
    step.endEditBlock();
}

void TParagraphCommands::BulletsDialog() {
    // Outside a list, the dialog starts with an undefined style and a start of 1. Choosing an
    // undefined style takes the paragraphs out of their lists through SetList.
    const QTextList* list = m_editor.rve()->textCursor().block().textList();
    TBulletsDialog dialog(list ? list->format().style() : QTextListFormat::ListStyleUndefined,
                          list ? ListStart(list->format()) : 1, &m_editor);
    if (dialog.exec() == QDialog::Accepted)
        SetList(dialog.Style(), dialog.Start());
}

void TParagraphCommands::FollowCaret() {
    const QTextCursor cursor = m_editor.rve()->textCursor();
    const QTextBlockFormat f = cursor.blockFormat();
    const Qt::Alignment align = f.alignment();
    // Justify is tested first, then centre and right. Any other value, including one with none of
    // these bits, checks Left.
    QAction* down = align & Qt::AlignJustify   ? m_justify
                    : align & Qt::AlignHCenter ? m_center
                    : align & Qt::AlignRight   ? m_right
                                               : m_left;
    down->setChecked(true);

    const QTextList* list = cursor.block().textList();
    // At most one of bullets and numbering is checked; both are unchecked outside a list.
    m_bullets->setChecked(list && isBullet(list->format().style()));
    m_numbering->setChecked(list && !isBullet(list->format().style()));
    m_wordWrap->setChecked(!f.nonBreakableLines());

    QAction* spacing = nullptr;
    // SingleHeight, or proportional 100, means single spacing; 150 and 200 mean 1.5 and double.
    // Any other type or percentage leaves no spacing action checked, so the one that is checked is
    // cleared.
    if (f.lineHeightType() == QTextBlockFormat::SingleHeight)
        spacing = m_single;
    else if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        spacing = qFuzzyCompare(f.lineHeight(), 100.0)   ? m_single
                  : qFuzzyCompare(f.lineHeight(), 150.0) ? m_oneAndHalf
                  : qFuzzyCompare(f.lineHeight(), 200.0) ? m_double
                                                         : nullptr;
    if (spacing) {
        spacing->setChecked(true);
    } else if (QAction* checked = m_spacing->checkedAction()) {
        checked->setChecked(false);
    }
}
