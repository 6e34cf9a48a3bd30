/*
 * Builds the Font menu's commands and the formatting toolbar's font buttons for the document
 * editor, and applies what they choose to the text. Every change goes through ApplyToSelection,
 * which splits the selection into fragment runs and alters only the property the command touches,
 * inside one edit block; with nothing selected it edits the format for what is typed next.
 * FollowCaret keeps the toggle actions' checked states in step with the caret, connected to the
 * view's format and cursor signals and called once at construction. Size steps use NextSize over
 * the standard size list, and a process-wide chooser set by SetFontChooser can replace the font
 * dialog.
 */
#include "documents/commands_font.h"

#include "documents/colorpicker.h"
#include "documents/commandaction.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"

#include <QAction>
#include <QCursor>
#include <QFontDialog>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

namespace {
// One chooser shared by all editors; it stays empty until SetFontChooser is called, and FontDialog
// then falls back to QFontDialog.
TFontCommands::TFontChooser& fontChooser() {
    static TFontCommands::TFontChooser chooser;
    return chooser;
}

// Every size the step commands produce is clamped into this range with qBound.
constexpr double kMinSize = 1;
constexpr double kMaxSize = 1638; // the largest size RTF and the size box accept

// A drawn icon for the commands the icon theme has none for: a letter with a mark.
QIcon letterIcon(const QString& letter, const std::function<void(QPainter&)>& mark) {
    // The letter sits in the left 14 pixels of a 20 by 20 transparent pixmap, leaving room for a
    // mark at the right (arrows at x 14 to 20) or along the bottom (colour bars at y 16 to 20).
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 2, 14, 16), Qt::AlignCenter, letter);
    // The mark is painted after the letter, so it lies on top where they overlap.
    mark(painter);
    return QIcon(pixmap);
}

QIcon arrowIcon(bool up) {
    return letterIcon(QStringLiteral("A"), [up](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The up arrow has its base at y 9 and its tip at y 4; the down arrow has its base at y 5
        // and its tip at y 10.
        const QPolygon arrow = up ? QPolygon({QPoint(14, 9), QPoint(20, 9), QPoint(17, 4)})
                                  : QPolygon({QPoint(14, 5), QPoint(20, 5), QPoint(17, 10)});
        p.drawPolygon(arrow);
    });
}

QIcon colorIcon(const QString& letter, const QColor& bar) {
    return letterIcon(letter, [bar](QPainter& p) { p.fillRect(QRect(1, 16, 18, 4), bar); });
}

QFont resolvedFont(const QTextDocument* doc, const QTextCharFormat& format) {
    // Properties the format leaves unset are filled in from the document's default font. So a run
    // with no size of its own still reports a real point size, for example 12 when the default
    // font is 12 pt.
    return format.font().resolve(doc->defaultFont());
}
} // namespace

void TFontCommands::SetFontChooser(TFontChooser chooser) {
    fontChooser() = std::move(chooser);
}

const QList<int>& TFontCommands::StandardSizes() {
    static const QList<int> sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

double TFontCommands::NextSize(double size, bool grow) {
    const QList<int>& sizes = StandardSizes();
    double next = size;
    if (grow) {
        // The first listed size above `size`: 11 gives 12, and 12.5 gives 14. From 72 there is
        // none, so the result is (floor(7.2) + 1) * 10 = 80; 85 gives 90.
        auto it = std::find_if(sizes.begin(), sizes.end(), [size](int s) { return s > size; });
        // Beyond the list, sizes go up in tens.
        next = it != sizes.end() ? *it : (std::floor(size / 10) + 1) * 10;
    } else if (size > sizes.last()) {
        // Above 72 the size drops to the ten below, but never under 72: 95 gives 90, 80 gives
        // max(72, 70) = 72.
        next = qMax<double>(sizes.last(), (std::ceil(size / 10) - 1) * 10);
    } else if (size <= sizes.first()) {
        // At or below the smallest listed size the step is one point: 8 gives 7, and 1.5 gives
        // 0.5, which the clamp raises to 1.
        next = size - 1;
    } else {
        // Here size is above 8, so at least 8 matches and the iterator is never rend: 12 gives 11,
        // 12.5 gives 12.
        auto it = std::find_if(sizes.rbegin(), sizes.rend(), [size](int s) { return s < size; });
        next = *it;
    }
    // Growing from 1638 yields 1640, which is clamped back to 1638.
    return qBound(kMinSize, next, kMaxSize);
}

void TFontCommands::ApplyToSelection(TfrmDocumentEditor& editor,
                                     const std::function<void(QTextCharFormat&)>& change) {
    TDocumentView* view = editor.rve();
    QTextCursor cursor = view->textCursor();
    // With no selection, setCharFormat on the cursor only sets the format for the next typed text;
    // nothing in the document changes. The signal is emitted by hand so FollowCaret updates the
    // toggles.
    if (!cursor.hasSelection()) {
        QTextCharFormat next = cursor.charFormat();
        change(next);
        cursor.setCharFormat(next);
        view->setTextCursor(cursor);
        emit view->currentCharFormatChanged(next);
        return;
    }
    // Each run keeps its own font, size and colours; only the property changed is set.
    struct Run {
        int start;
        int end;
        QTextCharFormat format;
    };
    // Runs are gathered before any change, because setting formats splits and merges fragments and
    // would disturb this walk.
    QList<Run> runs;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextDocument* doc = cursor.document();
    // The walk starts at the block holding the selection start and stops at the first block that
    // begins at or after its end.
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Each fragment is clipped to the selection: with the selection at 5 to 20, a fragment
            // at 0 to 8 gives the run 5 to 8. Fragments wholly outside end with from >= to and are
            // skipped.
            const int from = qMax(start, fragment.position());
            const int to = qMin(end, fragment.position() + fragment.length());
            if (from < to)
                runs.append({from, to, fragment.charFormat()});
        }
    }
    // The loop moves the cursor, so anchor and position are kept here and restored afterwards.
    // This keeps the user's selection and its direction.
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    // The edit block makes all run changes a single undo step.
    cursor.beginEditBlock();
    for (const Run& run : std::as_const(runs)) {
        QTextCharFormat format = run.format;
        change(format);
        // Runs the change leaves equal are not rewritten, so a no-op command adds no edits.
        if (format == run.format)
            continue;
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    // After the restore, cursor.charFormat() is the format at the restored position, which the
    // toggles then follow.
    emit view->currentCharFormatChanged(cursor.charFormat());
}

// The editor is the QObject parent, so these commands live as long as the editor does.
TFontCommands::TFontCommands(TfrmDocumentEditor& editor) : QObject(&editor), m_editor(editor) {
    QMenu* menu = editor.Menu(QStringLiteral("Font1"));
    QToolBar* toolbar = editor.ToolBar(QStringLiteral("tbrFormatting"));

    auto action = [&](const char* name, const QString& text, const QIcon& icon = QIcon(),
                      const QKeySequence& keys = QKeySequence()) {
        return NewCommand(this, &editor, name, text, icon, keys);
    };
    // The action is checkable, so triggered passes its new checked state; `set` writes that state
    // into each run's format through ApplyToSelection.
    auto toggle = [&](const char* name, const QString& text, const QIcon& icon,
                      const QKeySequence& keys, auto set) {
        QAction* a = action(name, text, icon, keys);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, set](bool on) {
            ApplyToSelection(m_editor, [&](QTextCharFormat& f) { set(f, on); });
        });
        return a;
    };

    QAction* font = action("actFont", QStringLiteral("&Font..."),
                           QIcon::fromTheme(QStringLiteral("preferences-desktop-font")));
    font->setToolTip(QStringLiteral("Font"));
    connect(font, &QAction::triggered, this, &TFontCommands::FontDialog);
    menu->addAction(font);

    QMenu* style = menu->addMenu(QStringLiteral("&Style"));
    style->setObjectName(QStringLiteral("mnuFontStyle"));
    style->menuAction()->setObjectName(QStringLiteral("mnuFontStyle"));
    m_bold = toggle(
        "actBold", QStringLiteral("&Bold"), QIcon::fromTheme(QStringLiteral("format-text-bold")),
        QKeySequence::Bold,
        [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    m_italic = toggle("actItalic", QStringLiteral("&Italic"),
                      QIcon::fromTheme(QStringLiteral("format-text-italic")), QKeySequence::Italic,
                      [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
    m_underline = toggle("actUnderline", QStringLiteral("&Underline"),
                         QIcon::fromTheme(QStringLiteral("format-text-underline")),
                         QKeySequence::Underline, [](QTextCharFormat& f, bool on) {
                             f.setUnderlineStyle(on ? QTextCharFormat::SingleUnderline
                                                    : QTextCharFormat::NoUnderline);
                         });
    m_strike = toggle("actStrikeOut", QStringLiteral("Stri&keout"),
                      QIcon::fromTheme(QStringLiteral("format-text-strikethrough")), {},
                      [](QTextCharFormat& f, bool on) { f.setFontStrikeOut(on); });
    m_caps = toggle("actAllCaps", QStringLiteral("&All Capitals"), QIcon(), {},
                    [](QTextCharFormat& f, bool on) {
                        f.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase);
                    });
    m_overline = toggle("actOverline", QStringLiteral("&Overline"),
                        letterIcon(QStringLiteral("O"),
                                   [](QPainter& p) { p.fillRect(QRect(2, 1, 10, 2), Qt::black); }),
                        {}, [](QTextCharFormat& f, bool on) { f.setFontOverline(on); });
    style->addActions({m_bold, m_italic, m_underline, m_strike, m_caps, m_overline});

    QMenu* size = menu->addMenu(QStringLiteral("S&ize"));
    size->setObjectName(QStringLiteral("mnuFontSize"));
    size->menuAction()->setObjectName(QStringLiteral("mnuFontSize"));
    // `grow` picks the direction. `onePoint` picks a plus or minus one point step instead of a
    // step along the standard list.
    auto sizeAction = [&](const char* name, const QString& text, const QIcon& icon,
                          const QKeySequence& keys, bool grow, bool onePoint) {
        QAction* a = action(name, text, icon, keys);
        connect(a, &QAction::triggered, this, [this, grow, onePoint] { StepSize(grow, onePoint); });
        return a;
    };
    QAction* shrink = sizeAction("actShrinkFont", QStringLiteral("&Shrink Font"), QIcon(),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Less), false, false);
    QAction* grow = sizeAction("actGrowFont", QStringLiteral("&Grow Font"), QIcon(),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Greater), true, false);
    QAction* shrinkOne =
        sizeAction("actShrinkFontOnePoint", QStringLiteral("Shrink Font by &One Point"),
                   arrowIcon(false), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), false, true);
    shrinkOne->setToolTip(QStringLiteral("Decrease font"));
    QAction* growOne =
        sizeAction("actGrowFontOnePoint", QStringLiteral("Grow Font by O&ne Point"),
                   arrowIcon(true), QKeySequence(Qt::CTRL | Qt::Key_BracketRight), true, true);
    growOne->setToolTip(QStringLiteral("Increase font"));
    size->addActions({shrink, grow, shrinkOne, growOne});

    m_textColor = action("actTextColor", QStringLiteral("Text &Color..."),
                         colorIcon(QStringLiteral("A"), Qt::red));
    m_textColor->setToolTip(QStringLiteral("Change text color"));
    m_backColor = action("actTextBackColor", QStringLiteral("Text Bac&kground Color..."),
                         colorIcon(QStringLiteral("ab"), Qt::yellow));
    m_backColor->setToolTip(QStringLiteral("Change background color"));
    menu->addSeparator();
    menu->addActions({m_textColor, m_backColor});

    // Each picker's Chosen colour goes to SetTextColor or SetBackColor. The actions only open the
    // picker, through ShowPicker.
    m_textPicker =
        new TColorPicker(QStringLiteral("Automatic"), QStringLiteral("Text Color"), &editor);
    m_textPicker->setObjectName(QStringLiteral("pickTextColor"));
    connect(m_textPicker, &TColorPicker::Chosen, this, &TFontCommands::SetTextColor);
    m_backPicker =
        new TColorPicker(QStringLiteral("None"), QStringLiteral("Background Color"), &editor);
    m_backPicker->setObjectName(QStringLiteral("pickBackColor"));
    connect(m_backPicker, &TColorPicker::Chosen, this, &TFontCommands::SetBackColor);
    connect(m_textColor, &QAction::triggered, this,
            [this] { ShowPicker(m_textPicker, m_textColor); });
    connect(m_backColor, &QAction::triggered, this,
            [this] { ShowPicker(m_backPicker, m_backColor); });

    // The toolbar reuses the menu's action objects, so a checked state shows in both places.
    toolbar->addActions({font, m_bold, m_italic, m_underline, m_strike, m_overline, growOne,
                         shrinkOne, m_textColor, m_backColor});

    // Both a format change and a caret move can change what the caret sits on, so either one
    // resyncs the toggles. The call below sets the initial states.
    connect(editor.rve(), &TDocumentView::currentCharFormatChanged, this,
            &TFontCommands::FollowCaret);
    connect(editor.rve(), &TDocumentView::cursorPositionChanged, this, &TFontCommands::FollowCaret);
    FollowCaret();
}

void TFontCommands::FollowCaret() {
    const QTextCharFormat f = m_editor.rve()->currentCharFormat();
    // Any weight from DemiBold up shows as bold. Toggling writes only Bold or Normal.
    m_bold->setChecked(f.fontWeight() >= QFont::DemiBold);
    m_italic->setChecked(f.fontItalic());
    m_underline->setChecked(f.fontUnderline());
    m_strike->setChecked(f.fontStrikeOut());
    m_caps->setChecked(f.fontCapitalization() == QFont::AllUppercase);
    m_overline->setChecked(f.fontOverline());
}

void TFontCommands::FontDialog() {
    // The caret's format is resolved against the document default, so the dialog opens on a
    // complete font.
    const QFont current =
        resolvedFont(m_editor.Document().TextDocument(), m_editor.rve()->currentCharFormat());
    std::optional<QFont> chosen;
    if (fontChooser()) {
        chosen = fontChooser()(&m_editor, current);
    } else {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, &m_editor, QStringLiteral("Font"));
        if (ok)
            chosen = font;
    }
    if (chosen) {
        const QFont font = *chosen;
        ApplyToSelection(m_editor, [&font](QTextCharFormat& f) {
            // FontPropertiesAll overwrites every font property of every run. Unlike the other
            // commands, this gives the whole selection one font.
            f.setFont(font, QTextCharFormat::FontPropertiesAll);
        });
    }
    // Focus returns to the text whether or not a font was chosen.
    m_editor.rve()->setFocus();
}

void TFontCommands::StepSize(bool grow, bool onePoint) {
    const QTextDocument* doc = m_editor.Document().TextDocument();
    ApplyToSelection(m_editor, [&](QTextCharFormat& f) {
        // Each run steps from its own resolved size. Runs of 10 and 14 pt become 11 and 16 with
        // Grow Font, and 11 and 15 with one-point growth.
        const double size = resolvedFont(doc, f).pointSizeF();
        f.setFontPointSize(onePoint ? qBound(kMinSize, size + (grow ? 1 : -1), kMaxSize)
                                    : NextSize(size, grow));
    });
}

void TFontCommands::ShowPicker(TColorPicker* picker, QAction* action) {
    QToolBar* toolbar = m_editor.ToolBar(QStringLiteral("tbrFormatting"));
    // Popup gets the toolbar button only when it exists and is visible, otherwise null, along with
    // the mouse position.
    QWidget* button = toolbar ? toolbar->widgetForAction(action) : nullptr;
    const QTextCharFormat f = m_editor.rve()->currentCharFormat();
    // The picker is preset to the caret's text or background colour, depending on which picker is
    // being shown.
    picker->SetCurrent(picker == m_textPicker ? f.foreground().color() : f.background().color());
    picker->Popup(button && button->isVisible() ? button : nullptr, QCursor::pos());
}

void TFontCommands::SetTextColor(const QColor& color) {
    ApplyToSelection(m_editor, [&color](QTextCharFormat& f) {
        // An invalid colour clears the property instead of setting it, leaving the run with no
        // colour of its own.
        if (color.isValid())
            f.setForeground(color);
        else
            f.clearForeground();
    });
    m_editor.rve()->setFocus();
}

void TFontCommands::SetBackColor(const QColor& color) {
    ApplyToSelection(m_editor, [&color](QTextCharFormat& f) {
        // As with text colour, an invalid colour removes the background from each run.
        if (color.isValid())
            f.setBackground(color);
        else
            f.clearBackground();
    });
    m_editor.rve()->setFocus();
}
