/*
 * Entry points that check their input and run one TRtfParser over the bytes into the given
 * document and bands.
 */
#include "rtf/rtfreader.h"

#include "rtf/rtfparser.h"

#include <QFile>
#include <QTextDocument>

TRtfReadResult TRtfReader::Read(const QByteArray& rtf, QTextDocument* doc, const TRtfBands& bands) {
    TRtfReadResult result;
    // A null document or input of only whitespace fails at once with ok false, without creating a
    // parser.
    if (!doc) {
        result.error = QStringLiteral("No document to read into.");
        return result;
    }
    if (rtf.trimmed().isEmpty()) {
        result.error = QStringLiteral("The file is empty.");
        return result;
    }
    TRtfParser parser(rtf, doc, bands);
    return parser.run();
}

TRtfReadResult TRtfReader::ReadFile(const QString& path, QTextDocument* doc,
                                    const TRtfBands& bands) {
    QFile file(path);
    // An unreadable file reports its path and Qt's error text; otherwise the whole file is read
    // into memory and handled as in-memory input.
    if (!file.open(QIODevice::ReadOnly)) {
        TRtfReadResult result;
        result.error = QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString());
        return result;
    }
    return Read(file.readAll(), doc, bands);
}
