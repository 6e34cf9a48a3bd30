/*
 * Builds a fixed-size, frameless, always-on-top white window that shows a picture, or a large name
 * label when the picture is missing, above a tagline, centred on the primary screen. A single-shot
 * timer started in the constructor closes the window through Timer1Timer two seconds later.
 */
#include "shell/splash.h"

#include "platform/apppaths.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The picture is scaled to the window size less the 24-pixel layout margins on each side in width,
// and less 100 pixels in height to leave room for the tagline.
constexpr int kWidth = 559;
constexpr int kHeight = 301;
constexpr int kShowMs = 2000;

QFont taglineFont() {
    // Verdana where the user has it; otherwise the desktop's sans serif.
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    // A pixel size rather than a point size keeps the text in proportion to the window, whose size
    // is fixed in pixels.
    font.setPixelSize(19);
    return font;
}
} // namespace

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setAccessibleName(QStringLiteral("Quillon"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgSplash"));
    picture->setAlignment(Qt::AlignCenter);
    const QString artwork = TAppPaths::programFile(QStringLiteral("splash.png"));
    // A missing file is never loaded; a file that exists but cannot be read still gives a null
    // pixmap and falls back to the text.
    const QPixmap pixmap = QFileInfo::exists(artwork) ? QPixmap(artwork) : QPixmap();
    if (!pixmap.isNull()) {
        // KeepAspectRatio fits the image into 511 by 201 pixels: for example, a 1000 by 500 image
        // becomes 402 by 201.
        picture->setPixmap(pixmap.scaled(kWidth - 48, kHeight - 100, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
    } else {
        // Without the artwork the product name stands in its place.
        QFont big = taglineFont();
        big.setPixelSize(56);
        big.setBold(true);
        picture->setFont(big);
        picture->setText(QStringLiteral("Quillon"));
    }
    picture->setAccessibleName(QStringLiteral("Quillon"));
    // Stretch 1 gives the picture all the spare height, so the tagline keeps its natural height at
    // the bottom.
    layout->addWidget(picture, 1);

    auto* tagline =
        new QLabel(QStringLiteral("Powerful database solution  without the cost"), this);
    tagline->setObjectName(QStringLiteral("lblTagline"));
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setFont(taglineFont());
    QPalette orange = tagline->palette();
    orange.setColor(QPalette::WindowText, QColor(244, 121, 31));
    tagline->setPalette(orange);
    layout->addWidget(tagline);

    // Centres the window in the available area of the screen; with no primary screen the window
    // keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Runs from creation, so the time spent opening the database counts towards the two
    // seconds.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &TfrmSplash::Timer1Timer);
    m_timer->start(kShowMs);
}

void TfrmSplash::Timer1Timer() {
    // Stopping the timer first means that a direct call before the timeout also prevents a second
    // close later.
    m_timer->stop();
    close();
}
