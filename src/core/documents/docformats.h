#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;

// How a file format is read or written.
enum class TFormatHow {
    Rtf,       // our own RTF reader and writer (Quillon document files, rich text)
    Pdf,       // the page-by-page PDF export
    Odf,       // QTextDocumentWriter's OpenDocument text
    Html,      // Qt's HTML, pictures embedded
    Markdown,  // QTextDocument's Markdown reader
    PlainText, // text alone, UTF-8
    Office,    // LibreOffice converts to or from RTF
};

// One entry of the Import and Export dialogs' filters.
struct TDocumentFormat {
    QString filter;         // as the file dialog shows it, "Name (*.ext ...)"
    QStringList extensions; // lower case, without dot; the first is added to a bare name
    bool canImport = false;
    bool canExport = false;
    TFormatHow how = TFormatHow::Rtf;
    QString officeFilter; // for Office: the target LibreOffice's --convert-to takes

    bool operator==(const TDocumentFormat& o) const { return filter == o.filter; }
};

// The one table of document formats: the built-in ones first, then, when LibreOffice can be
// run (officeAvailable), the ones it converts.
QList<TDocumentFormat> DocumentFormats(bool officeAvailable);
// The formats one direction offers, in the table's order.
QList<TDocumentFormat> ImportFormats(bool officeAvailable);
QList<TDocumentFormat> ExportFormats(bool officeAvailable);
// The format of a dialog's chosen filter; without one (or for "All files") the first of
// `formats` whose extensions hold the file's; the first format (RTF) when none does.
TDocumentFormat FormatFor(const QList<TDocumentFormat>& formats, const QString& fileName,
                          const QString& filter);
// A name typed without an extension gets the format's own.
QString WithFormatSuffix(const QString& fileName, const TDocumentFormat& format);

// The document in a built-in text format (Odf, Html or PlainText); empty for another.
QByteArray WriteDocumentAs(const QTextDocument& doc, TFormatHow how);
// Fills doc from the bytes of an Html, Markdown or PlainText file. Returns false with the
// reason in error for a file that is not text (it holds NUL bytes) or another format.
bool ReadDocumentFrom(const QByteArray& data, TFormatHow how, QTextDocument& doc,
                      QString* error = nullptr);
// The bytes of a text file as text: UTF-8 (or UTF-16 with its byte order mark), else the
// Windows code page older programs write.
QString DecodeText(const QByteArray& data);
