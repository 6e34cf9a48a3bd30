/*
 * Turns a QTextDocument into HTML that carries its own pictures. It collects the name of every
 * image used in any block, asks EncodedPicture for each one's encoded bytes and format, and
 * rewrites each matching src attribute into a base64 data address.
 */
#include "documents/htmlexport.h"

#include "rtf/pictures.h"

#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

QString DocumentHtml(const QTextDocument& doc) {
    QString html = doc.toHtml();
    // Every block, those in table cells included, in document order.
    QSet<QString> names;
    // The names go into a set, so a picture used several times is looked up and replaced only
    // once.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat())
                names.insert(f.toImageFormat().name());
    for (const QString& name : std::as_const(names)) {
        const TEncodedPicture pic = EncodedPicture(doc, name);
        // A picture without a format keeps the src that toHtml wrote.
        if (pic.format.isEmpty())
            continue;
        const QString address = QLatin1String("data:image/") + QLatin1String(pic.format) +
                                QLatin1String(";base64,") + QLatin1String(pic.data.toBase64());
        // The name is matched HTML-escaped, because toHtml writes it that way inside the
        // attribute; replace changes every occurrence.
        html.replace(QLatin1String("src=\"") + name.toHtmlEscaped() + u'"',
                     QLatin1String("src=\"") + address + u'"');
    }
    return html;
}
