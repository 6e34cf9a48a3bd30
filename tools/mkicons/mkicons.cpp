// quillon-mkicons ICON.svg OUT_DIR NAME SIZE...: renders ICON.svg as OUT_DIR/<S>x<S>/apps/NAME.png
// for each size S, the layout of the desktop's icon theme.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Exits with 2 on bad usage or a bad size, and with 1 when the SVG cannot be read or a PNG cannot
// be written. At least one size must follow NAME.
int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: quillon-mkicons ICON.svg OUT_DIR NAME SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "quillon-mkicons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        // A size outside 1 to 4096 stops the run, but PNGs written for earlier sizes stay in
        // place.
        if (!ok || size <= 0 || size > 4096) {
            std::fprintf(stderr, "quillon-mkicons: not a size: %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // The image starts fully transparent, so every part the SVG leaves unpainted stays
        // see-through.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // render scales the whole SVG to the image, so each size is drawn from the vector source
        // rather than resized from another PNG.
        svg.render(&painter);
        painter.end();

        // A size of 48, for example, gives OUT_DIR/48x48/apps/NAME.png. mkpath creates any missing
        // folders on the way.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "quillon-mkicons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
