#include "print/richtextblock.h"

#include "documents/pagelayout.h"
#include "print/pagewriter.h"
#include "rtf/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>

namespace {
constexpr double kDpi = TPageLayout::Dpi;
// Below this the text could not be read anyway; a block never shrinks further.
constexpr double kSmallestScale = 0.2;
} // namespace

TRichTextBlock::TRichTextBlock() = default;
TRichTextBlock::~TRichTextBlock() = default;

bool TRichTextBlock::SetRtf(const QByteArray& rtf) {
    m_doc.reset();
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    const TRtfReadResult result = TRtfReader::Read(rtf, doc.get());
    if (!result.ok)
        return false;
    // Only line breaks and blanks: nothing to print (a picture is an object character).
    if (doc->toPlainText().trimmed().isEmpty())
        return false;
    doc->documentLayout()->setPaintDevice(TPageLayout::Device());
    doc->setUseDesignMetrics(true);
    doc->setDocumentMargin(0);
    m_doc = std::move(doc);
    return true;
}

bool TRichTextBlock::IsEmpty() const {
    return !m_doc;
}

void TRichTextBlock::layOut(double width, double scale) const {
    const double textWidth = std::max(1.0, width / scale * kDpi);
    if (m_doc->textWidth() != textWidth)
        m_doc->setTextWidth(textWidth);
}

QSizeF TRichTextBlock::SizeAt(double width, double scale) const {
    if (!m_doc || width <= 0 || scale <= 0)
        return {};
    layOut(width, scale);
    const QSizeF size = m_doc->documentLayout()->documentSize();
    return {size.width() / kDpi * scale, size.height() / kDpi * scale};
}

double TRichTextBlock::FitScale(double width, double maxHeight) const {
    if (!m_doc || width <= 0 || maxHeight <= 0)
        return 1;
    const auto fits = [&](double scale) {
        const QSizeF size = SizeAt(width, scale);
        return size.width() <= width + 1e-6 && size.height() <= maxHeight + 1e-6;
    };
    if (fits(1))
        return 1;
    // A smaller scale lays the text out wider, so it takes fewer lines: the height falls
    // faster than the scale, and the largest scale that fits is found by halving.
    double low = kSmallestScale;
    double high = 1;
    if (!fits(low))
        return low;
    for (int i = 0; i < 12; ++i) {
        const double mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

void TRichTextBlock::Draw(TPageWriter& writer, double x, double y, double width, double scale,
                          double maxHeight) const {
    if (!m_doc || width <= 0 || scale <= 0)
        return;
    layOut(width, scale);
    QPainter& painter = writer.painter();
    const QPaintDevice* device = painter.device();
    painter.save();
    painter.translate(writer.toDevice(x, y));
    painter.scale(device->logicalDpiX() / kDpi * scale, device->logicalDpiY() / kDpi * scale);
    QAbstractTextDocumentLayout::PaintContext context;
    if (maxHeight > 0) {
        const QRectF box(0, 0, width / scale * kDpi, maxHeight / scale * kDpi);
        painter.setClipRect(box, Qt::IntersectClip);
        context.clip = box;
    }
    // Text without a colour of its own is black on paper, whatever the desktop's scheme.
    context.palette.setColor(QPalette::Text, Qt::black);
    m_doc->documentLayout()->draw(&painter, context);
    painter.restore();
}
