/*
 * Turns a list paragraph's position into the marker a reader sees, and stores a list's start
 * number as a format property. ListItemText adds the paragraph's zero-based item number to
 * ListStart, then spells the sum as digits, letters or Roman numerals between the list's prefix
 * and suffix. ListStart and SetListStart keep the start between 1 and 32767 and leave the property
 * unset for lists that count from 1.
 */
#include "rtf/listnumbers.h"

#include <QTextBlock>
#include <QTextList>
#include <QTextListFormat>

namespace {
constexpr int kMaxListStart = 32767; // RTF's \levelstartat is a 16-bit word

// Letter numbering has no zero: 1..26 are a..z and 27 is aa. For 28, (28-1)%26 = 1 gives 'b', n
// becomes 27/26 = 1, and (1-1)%26 = 0 prepends 'a', giving "ab". 0 or less gives an empty string.
QString letters(int n, bool upper) {
    QString out;
    for (; n > 0; n = (n - 1) / 26)
        out.prepend(QChar((upper ? 'A' : 'a') + (n - 1) % 26));
    return out;
}

// Numbers outside 1..4999 are written in digits. Otherwise each value is taken as often as it
// fits, largest first: 1994 gives m, cm, xc, iv, i.e. "mcmxciv".
QString roman(int n, bool upper) {
    if (n <= 0 || n >= 5000)
        return QString::number(n);
    static const struct {
        int value;
        const char* text;
    } parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                 {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                 {5, "v"},    {4, "iv"},   {1, "i"}};
    QString out;
    for (const auto& p : parts) {
        for (; n >= p.value; n -= p.value)
            out += QLatin1String(p.text);
    }
    return upper ? out.toUpper() : out;
}
} // namespace

int ListStart(const QTextListFormat& format) {
    return format.hasProperty(kListStartProperty)
               ? qBound(1, format.intProperty(kListStartProperty), kMaxListStart)
               : 1;
}

void SetListStart(QTextListFormat& format, int start) {
    start = qBound(1, start, kMaxListStart);
    // Storing nothing for 1 keeps lists that count from 1 free of the property.
    if (start == 1)
        format.clearProperty(kListStartProperty);
    else
        format.setProperty(kListStartProperty, start);
}

QString ListItemText(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (!list)
        return QString();
    const QTextListFormat format = list->format();
    // itemNumber counts from 0, so the third item of a list starting at 5 gets 2 + 5 = 7.
    const int n = list->itemNumber(block) + ListStart(format);
    QString number;
    switch (format.style()) {
    case QTextListFormat::ListDisc:
        return QString(QChar(0x2022));
    case QTextListFormat::ListCircle:
        return QString(QChar(0x25E6));
    case QTextListFormat::ListSquare:
        return QString(QChar(0x25AA));
    case QTextListFormat::ListDecimal:
        number = QString::number(n);
        break;
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
        number = letters(n, format.style() == QTextListFormat::ListUpperAlpha);
        break;
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        number = roman(n, format.style() == QTextListFormat::ListUpperRoman);
        break;
    default:
        return QString();
    }
    // As Qt shows it: the prefix, the number and the suffix ("." unless set).
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                             : QStringLiteral(".");
    return format.numberPrefix() + number + suffix;
}
