/*
 * Shows spaces, tabs and paragraph ends as marks over the document view, switched on and off by a
 * checkable action on the main toolbar. TFormattingMarks is an overlay on the view's text item
 * that starts hidden, and the action's toggled signal shows or hides it. Its paint walks the
 * blocks, skips any outside the exposed area, and draws a middle dot for each space, an arrow for
 * each tab and a pilcrow after each paragraph's last line.
 */
#include "documents/commands_marks.h"

#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/textoverlay.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>

namespace {
const QChar kPilcrow(0x00B6);
const QChar kMiddleDot(0x00B7);
const QChar kArrow(0x2192);

// A pilcrow drawn for the button where the icon theme has none.
QIcon pilcrowIcon() {
    const QIcon themed = QIcon::fromTheme(QStringLiteral("format-show-hidden"));
    if (!themed.isNull())
        return themed;
    // The fallback is drawn on a transparent 20-pixel square, so it sits on any toolbar
    // background.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont font;
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString(kPilcrow));
    return QIcon(pixmap);
}
} // namespace

// Draws the marks over the text item, in the item's (the layout's) coordinates.
class TFormattingMarks : public TTextOverlay {
public:
    // Stays hidden until the action is checked.
    explicit TFormattingMarks(QGraphicsTextItem* text) : TTextOverlay(text) { setVisible(false); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override {
        QTextDocument* doc = document();
        if (!doc)
            return;
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        painter->setPen(QColor(70, 110, 190));
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const QTextLayout* tl = b.layout();
            // Blocks that are not laid out yet, or that have no lines, have nothing to mark.
            if (!tl || tl->lineCount() == 0)
                continue;
            const QRectF rect = layout->blockBoundingRect(b);
            // The block's own rectangle leaves out a jump to the next page: test its lines.
            const QTextLine last = tl->lineAt(tl->lineCount() - 1);
            // The test rectangle runs from the top of the first line to the bottom of the last,
            // measured from the block's top.
            const QRectF lines(rect.left(), rect.top() + tl->lineAt(0).y(), rect.width(),
                               last.y() + last.height() - tl->lineAt(0).y());
            // Only blocks that meet the area being repainted are drawn.
            if (!lines.intersects(option->exposedRect))
                continue;
            const QString text = b.text();
            for (int i = 0; i < tl->lineCount(); ++i) {
                const QTextLine line = tl->lineAt(i);
                QFont font = painter->font();
                // Marks are 60% of the line height and at least one pixel, so a 20-pixel line
                // gives 12-pixel marks.
                font.setPixelSize(qMax(1, qRound(line.height() * 0.6)));
                painter->setFont(font);
                const double baseline = rect.top() + line.y() + line.ascent();
                const int end = line.textStart() + line.textLength();
                // Both bounds are checked, so a line range that reaches past the block's text
                // stops at its length.
                for (int pos = line.textStart(); pos < end && pos < text.size(); ++pos) {
                    const QChar c = text.at(pos);
                    if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
                        continue;
                    const double x1 = rect.left() + line.cursorToX(pos);
                    // Each mark is centred in the cell between two cursor positions; qMin and abs
                    // keep the cell the right way round when right-to-left text makes x2 smaller
                    // than x1.
                    const double x2 = rect.left() + line.cursorToX(pos + 1);
                    const QRectF cell(qMin(x1, x2), rect.top() + line.y(), std::abs(x2 - x1),
                                      line.height());
                    painter->drawText(cell, Qt::AlignCenter,
                                      QString(c == QLatin1Char(' ') ? kMiddleDot : kArrow));
                }
                if (i == tl->lineCount() - 1) {
                    // b.length() counts the block's closing separator, so b.length() - 1 is just
                    // after the last character. The pilcrow goes there, nudged right by 5% of the
                    // line height.
                    const double x = rect.left() + line.cursorToX(b.length() - 1);
                    painter->drawText(QPointF(x + line.height() * 0.05, baseline),
                                      QString(kPilcrow));
                }
            }
        }
    }
};

// The overlay is created at once and hidden, so toggling the action only changes its visibility.
TMarksCommands::TMarksCommands(TfrmDocumentEditor& editor) : QObject(&editor) {
    setObjectName(QStringLiteral("MarksCommands"));
    m_show = new QAction(pilcrowIcon(), QStringLiteral("Show Paragraph Breaks"), &editor);
    m_show->setObjectName(QStringLiteral("actShowMarks"));
    m_show->setToolTip(QStringLiteral("Show paragraph breaks"));
    m_show->setCheckable(true);
    m_show->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_8));
    m_show->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The action is also added to the editor itself, so its shortcut works anywhere in the editor
    // window; WidgetWithChildrenShortcut limits it to that window.
    editor.addAction(m_show);
    editor.ToolBar(QStringLiteral("tbrMain"))->addAction(m_show);

    m_marks = new TFormattingMarks(editor.rve()->TextItem());
    connect(m_show, &QAction::toggled, this, [this](bool on) {
        if (m_marks)
            m_marks->setVisible(on);
    });
}
