/*
 * Turns a picture named in a document back into file bytes for writing. EncodedPicture looks first
 * for raw data stored under PictureDataName, then for the image itself. It keeps valid PNG or JPEG
 * data unchanged and re-encodes anything else through EncodePng.
 */
#include "rtf/pictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace {

// Empty when the writer fails, which leaves the caller's format empty.
QByteArray EncodePng(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? png : QByteArray();
}

} // namespace

QUrl PictureDataName(const QString& name) {
    // "rtfimage:x" becomes "rtfimage:x#data", a second resource key beside the image's own.
    return QUrl(name + QLatin1String("#data"));
}

TEncodedPicture EncodedPicture(const QTextDocument& doc, const QString& name) {
    TEncodedPicture pic;
    QVariant res = doc.resource(QTextDocument::ImageResource, PictureDataName(name));
    if (res.typeId() != QMetaType::QByteArray)
        res = doc.resource(QTextDocument::ImageResource, QUrl(name));
    QByteArray raw;
    QImage image;
    if (res.typeId() == QMetaType::QByteArray)
        raw = res.toByteArray();
    else if (res.typeId() == QMetaType::QImage)
        image = res.value<QImage>();
    else if (res.typeId() == QMetaType::QPixmap)
        image = res.value<QPixmap>().toImage();

    if (!raw.isEmpty()) {
        // Keep PNG and JPEG data as they are; anything else is encoded again as PNG.
        QBuffer buffer(&raw);
        QImageReader reader(&buffer);
        const QByteArray format = reader.format();
        const QSize size = reader.size();
        // The reader reads only the header, so a valid size marks recognised data without decoding
        // it; other raw data is decoded once and goes on to the PNG path.
        if ((format == "png" || format == "jpeg") && size.isValid()) {
            pic.data = raw;
            pic.format = format;
            pic.pixels = size;
            return pic;
        }
        image = QImage::fromData(raw);
    }
    if (!image.isNull()) {
        pic.data = EncodePng(image);
        if (!pic.data.isEmpty()) {
            pic.format = "png";
            pic.pixels = image.size();
        }
    }
    return pic;
}
