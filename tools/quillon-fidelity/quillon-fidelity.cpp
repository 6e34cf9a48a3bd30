// quillon-fidelity OUT_FOLDER: writes rich.qdf and quillon.pdf there.
#include "documents/document.h"
#include "documents/trvpdf.h"
#include "rtf/itemprops.h"
#include "rtf/pictures.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <cstdio>

namespace {
// Builds a character format holding only a font family and a point size. The other formats in
// build start from one of these and add to it.
QTextCharFormat font(const QString& family, double points) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

// Draws a 240 by 120 logo at run time and returns it PNG-encoded, so the tool needs no image file
// on disk.
QByteArray logoPng() {
    QImage image(240, 120, QImage::Format_ARGB32);
    image.fill(QColor(230, 240, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 90, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(15, 15, 90, 90));
    p.setPen(QColor(30, 60, 110));
    QFont f(QStringLiteral("Liberation Sans"), 26, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(110, 30, 130, 60), Qt::AlignCenter, QStringLiteral("HSP"));
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Fills the document, its header and its footer with one sample of each formatting feature. The
// single cursor c moves forward through the document, so each part lands after the one before it.
void build(TDocument& doc) {
    QTextDocument* text = doc.TextDocument();
    QTextCursor c(text);
    const QTextCharFormat body = font(QStringLiteral("Times New Roman"), 12);
    // On an empty document this sets the character format of the first block; the title below
    // still uses its own format.
    c.setCharFormat(body);

    // Title, centred, Arial 20 bold.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(12);
    c.setBlockFormat(centred);
    QTextCharFormat title = font(QStringLiteral("Arial"), 20);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(30, 60, 110));
    c.insertText(QStringLiteral("Fee proposal"), title);

    // A picture, its PNG bytes kept.
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    // The picture gets a paragraph of its own, centred like the title.
    c.insertBlock(centred, body);
    const QByteArray png = logoPng();
    const QString name = QStringLiteral("picture:logo");
    // The picture is registered twice. The decoded QImage goes under its URL, which QTextDocument
    // uses to lay the picture out and draw it. The original PNG bytes go under the name
    // PictureDataName derives from that URL.
    text->addResource(QTextDocument::ImageResource, QUrl(name), QImage::fromData(png));
    text->addResource(QTextDocument::ImageResource, PictureDataName(name), png);
    QTextImageFormat picture;
    picture.setName(name);
    // 160 by 80 keeps the logo's 2:1 ratio at two thirds of its pixel size.
    picture.setWidth(160);
    picture.setHeight(80);
    c.insertImage(picture);

    // Character formats in a justified paragraph.
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    justified.setTopMargin(6);
    justified.setBottomMargin(6);
    c.insertBlock(justified, body);
    c.insertText(QStringLiteral("Dear Mrs Holt, thank you for asking us to set out our fees. "), body);
    QTextCharFormat f = body;
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Bold, "), f);
    f = body;
    f.setFontItalic(true);
    c.insertText(QStringLiteral("italic, "), f);
    f = body;
    f.setFontUnderline(true);
    c.insertText(QStringLiteral("underlined, "), f);
    f = body;
    f.setFontStrikeOut(true);
    c.insertText(QStringLiteral("struck out, "), f);
    f = body;
    f.setFontCapitalization(QFont::AllUppercase);
    c.insertText(QStringLiteral("all capitals, "), f);
    f = body;
    f.setForeground(QColor(170, 20, 20));
    c.insertText(QStringLiteral("red text, "), f);
    f = body;
    f.setBackground(QColor(255, 240, 120));
    c.insertText(QStringLiteral("highlighted text"), f);
    c.insertText(QStringLiteral(" and a footnote mark"), body);
    f = body;
    // The superscript "1" is the footnote mark the sentence refers to.
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("1"), f);
    c.insertText(QStringLiteral(". The paragraph is justified, so its lines end flush with the "
                                "right-hand margin as well as the left."),
                 body);

    // Lists: bullets, and numbers starting at 4.
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    c.insertBlock(left, body);
    // createList makes the current block the first bullet, and each plain insertBlock() after it
    // stays in the same list.
    c.createList(bullets);
    c.insertText(QStringLiteral("An initial meeting of one hour"), body);
    c.insertBlock();
    c.insertText(QStringLiteral("A written report within two weeks"), body);
    c.insertBlock();
    c.insertText(QStringLiteral("Follow-up sessions as needed"), body);
    // If the new block still belongs to the bullet list, it is taken out of it before the numbered
    // list is started on that block.
    QTextBlockFormat plain = left;
    plain.setIndent(0);
    c.insertBlock(plain, body);
    c.currentList() ? c.currentList()->remove(c.block()) : void();
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setProperty(QTextFormat::UserProperty + 0x120, 4); // unused by Qt 6.4
    c.createList(numbers);
    c.insertText(QStringLiteral("Numbered step"), body);
    c.insertBlock();
    c.insertText(QStringLiteral("Another numbered step"), body);

    // An indented paragraph with a hanging first line, 1.5 line spacing and a fill.
    QTextBlockFormat indented = left;
    indented.setLeftMargin(48);
    // With a left margin of 48 and a text indent of -24, the first line starts at 24 and the
    // following lines at 48, which gives the hanging first line.
    indented.setTextIndent(-24);
    indented.setTopMargin(8);
    indented.setBottomMargin(8);
    // A proportional height of 150 percent is the one-and-a-half line spacing.
    indented.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    indented.setBackground(QColor(232, 244, 232));
    c.insertBlock(indented, body);
    // As with the bullets, the block leaves the numbered list if it came into it. Its format is
    // then set again, so after the removal it holds exactly these settings.
    if (c.currentList())
        c.currentList()->remove(c.block());
    c.setBlockFormat(indented);
    c.insertText(QStringLiteral("Indented by half an inch with a hanging first line, at one and a "
                                "half line spacing, on a light green fill, so that the paragraph "
                                "stands apart from the text around it."),
                 body);

    // A table: borders, a shaded header row, a merged cell, amounts on the right.
    c.insertBlock(left, body);
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderBrush(Qt::black);
    // Collapsed borders with no cell spacing draw a single line of width 1 between neighbouring
    // cells.
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(4);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // insertTable places the 4 by 3 table at the cursor, and each cell starts with an empty block
    // ready for text.
    QTextTable* table = c.insertTable(4, 3, tf);
    const char* cells[4][3] = {{"Service", "Hours", "Amount"},
                               {"Initial meeting", "1", "120.00"},
                               {"Written report", "4", "480.00"},
                               {"Total", "", "600.00"}};
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 3; ++col) {
            QTextTableCell cell = table->cellAt(r, col);
            QTextCursor cc = cell.firstCursorPosition();
            QTextCharFormat cf = font(QStringLiteral("Arial"), 10);
            // Rows 0 and 3, the heading and the total, are bold. Column 2, the amounts, is
            // right-aligned.
            if (r == 0 || r == 3)
                cf.setFontWeight(QFont::Bold);
            QTextBlockFormat bf;
            bf.setAlignment(col == 2 ? Qt::AlignRight : Qt::AlignLeft);
            cc.setBlockFormat(bf);
            cc.insertText(QString::fromLatin1(cells[r][col]), cf);
            if (r == 0) {
                // Only the heading cells are shaded. The cell's current format is read first, so
                // the background is added to it rather than replacing it.
                QTextTableCellFormat shade = cell.format().toTableCellFormat();
                shade.setBackground(QColor(210, 225, 245));
                cell.setFormat(shade);
            }
        }
    }
    // Joins row 3's first two cells, "Total" and its empty hours cell, into one cell two columns
    // wide.
    table->mergeCells(3, 0, 1, 2);
    // lastCursorPosition is still inside the table. Moving to the next block puts the cursor after
    // the table, so the text that follows does not land in the last cell.
    c = table->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);

    // A horizontal line, a hyperlink, and the close.
    QTextBlockFormat rule = left;
    // This block property draws a full-width horizontal rule in the otherwise empty paragraph.
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    c.insertBlock(rule, body);
    c.insertBlock(left, body);
    c.insertText(QStringLiteral("Our terms are on "), body);
    QTextCharFormat link = body;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/terms"));
    link.setForeground(QColor(0, 0, 200));
    link.setFontUnderline(true);
    c.insertText(QStringLiteral("our web site"), link);
    c.insertText(QStringLiteral(". Yours sincerely,"), body);
    c.insertBlock(left, body);
    c.insertText(QStringLiteral("Ann Carter"), body);

    QTextCharFormat band = font(QStringLiteral("Arial"), 9);
    band.setForeground(QColor(90, 90, 90));
    band.setFontItalic(true);
    // Header and footer are separate documents of TDocument. Each is written through a temporary
    // cursor in the same small grey italic style.
    QTextCursor(doc.Header()).insertText(QStringLiteral("Harbour Street Practice - private and "
                                                        "confidential"),
                                         band);
    QTextCursor(doc.Footer()).insertText(QStringLiteral("12 Harbour Street, Portsmouth"), band);
}
} // namespace

int main(int argc, char* argv[]) {
    // A QGuiApplication must exist before fonts, images and text layout can be used.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: quillon-fidelity OUT_FOLDER\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    TDocument doc;
    // A default-constructed page setup is applied before any text is added.
    TPageSetup a4;
    doc.SetPageSetup(a4);
    build(doc);
    // As stored and exported: written, then read back, as a user's saved document is.
    TDocument saved;
    // The built document is written to RTF and read into a second TDocument; a read failure ends
    // with status 1. Everything after this uses saved, not doc, so both outputs show what survives
    // a save and reload.
    if (!saved.LoadRtf(doc.ToRtf()))
        return 1;
    QFile qdf(out + QStringLiteral("/rich.qdf"));
    // rich.qdf holds the reloaded document written out again, so its content has passed through
    // the writer twice. A failure to open or to write gives status 1.
    if (!qdf.open(QIODevice::WriteOnly) || qdf.write(saved.ToRtf()) < 0)
        return 1;
    qdf.close();
    TRichViewPDF pdf;
    pdf.SetDocument(*saved.TextDocument());
    pdf.SetHeaderFooter(saved.Header(), saved.Footer());
    const QSizeF sheet = saved.PageSetup().SheetMm();
    // The sheet size is in millimetres, and the PDF takes points at 72 to the inch of 25.4 mm, so
    // a 210 mm width becomes about 595.3 points.
    pdf.SetPageSize(QSizeF(sheet.width() * 72 / 25.4, sheet.height() * 72 / 25.4));
    pdf.SetMargins(saved.PageSetup().marginsMm);
    // Exit status 0 only when the exporter reports success.
    return pdf.Export(out + QStringLiteral("/quillon.pdf")) ? 0 : 1;
}
