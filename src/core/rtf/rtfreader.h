#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QString>

class QByteArray;
class QTextDocument;

// What reading an RTF file gave besides the document itself.
//
// ok is false, with a one-line error, only when the input is empty, not RTF at all, or the
// file cannot be read. Damaged input (truncated, unbalanced braces, unknown or absurd
// control words) is read as far as it makes sense: ok is true and the document holds
// everything that could be read.
//
// Page setup is in millimetres. What the file does not name takes RTF's defaults, as Word and
// LibreOffice lay it out: Letter paper, 1.25 inch side and 1 inch top/bottom margins.
//
// Lengths in the document (indents, spacing, image and column widths) are in pixels at
// 96 dpi (1 px = 15 twips); font sizes are in points. Pictures are image resources of the
// document named "rtfimage:<md5 of the picture data>", their PNG or JPEG data kept beside
// them (PictureDataName) for writing; pictures that cannot be shown (metafiles, unknown
// formats, damaged data) are blank placeholders of their size.
struct TRtfReadResult {
    bool ok = false;
    // False when the input ended before the document's closing brace (a truncated file); what
    // was read is kept.
    bool complete = true;
    QString error;
    QSizeF paperSizeMm;
    QMarginsF marginsMm;
};

// Where the document's header and footer are read to. Each given document is replaced by the
// main header or footer of the file's first section (\header, else \headerr; the same for the
// footer), empty when the file has none; first-page and left-page variants are not read. A
// band not given is skipped, as is the text of every other header and footer.
struct TRtfBands {
    QTextDocument* header = nullptr;
    QTextDocument* footer = nullptr;
};

class TRtfReader {
public:
    // Replaces the content of doc with the document in rtf, and of the bands given.
    static TRtfReadResult Read(const QByteArray& rtf, QTextDocument* doc,
                               const TRtfBands& bands = {});
    static TRtfReadResult ReadFile(const QString& path, QTextDocument* doc,
                                   const TRtfBands& bands = {});
};
