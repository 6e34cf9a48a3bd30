#pragma once

#include <QByteArray>
#include <QSizeF>
#include <memory>

class QTextDocument;
class TPageWriter;

// A block of rich text read from an RTF file (a letterhead's header or footer, the payment
// details printed on invoices), drawn on a code-drawn page in a box of a given width. The
// text is laid out as the document editor lays it out (at 96 dpi, in the fonts' design
// metrics) and drawn scaled to the device, so it keeps its fonts, colours, alignment,
// tables and pictures; its RTF code never reaches the page.
//
//   TRichTextBlock footer;
//   if (footer.SetRtf(bytes)) {
//       const double scale = footer.FitScale(width, 1.0); // at most an inch high
//       footer.Draw(writer, left, top, width, scale);
//   }
class TRichTextBlock {
public:
    TRichTextBlock();
    ~TRichTextBlock();
    TRichTextBlock(const TRichTextBlock&) = delete;
    TRichTextBlock& operator=(const TRichTextBlock&) = delete;

    // Reads the RTF data. False, leaving the block empty, when the data is empty, not RTF,
    // or holds no text or picture; damaged RTF gives what could be read of it.
    bool SetRtf(const QByteArray& rtf);
    bool IsEmpty() const;

    // The size of the text drawn in a box width inches wide at scale (1 = as written), in
    // inches: it is laid out width / scale wide, so scaled it fills the same width. A table
    // or picture wider than the box makes it wider.
    QSizeF SizeAt(double width, double scale = 1) const;
    // The largest scale, at most 1, at which the text fits a box of width × maxHeight
    // inches (a text that is too tall or too wide is made smaller, never cut off).
    double FitScale(double width, double maxHeight) const;
    // Draws the text with its top-left corner at (x, y) inches, in a box width inches wide;
    // what lies below maxHeight inches (when given) is cut off.
    void Draw(TPageWriter& writer, double x, double y, double width, double scale = 1,
              double maxHeight = 0) const;

private:
    void layOut(double width, double scale) const;

    std::unique_ptr<QTextDocument> m_doc;
};
