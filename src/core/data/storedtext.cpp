/*
 * Rewrites line breaks as CR LF, counts and cuts text by grapheme clusters found with
 * QTextBoundaryFinder, and replaces unpaired UTF-16 surrogates. Left and Bounded share clusterEnd,
 * which walks the boundaries to the code-unit offset where a given cluster ends. Each function
 * works on its own copy and keeps no state.
 */
#include "data/storedtext.h"

#include <QTextBoundaryFinder>

namespace StoredText {

QString WithCrLf(const QString& text) {
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString result;
    // One sixteenth of extra room covers the added CR of a typical line; longer growth is left to
    // the string.
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // A CR LF pair is one break, so its LF is skipped and not doubled. A lone CR also
            // becomes CR LF: "a\rb" gives "a\r\nb".
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            result += QLatin1String("\r\n");
        } else if (c == u'\n') {
            result += QLatin1String("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

namespace {
// Where the first maxCharacters grapheme clusters end, or -1 when the text has no more.
qsizetype clusterEnd(const QString& text, int maxCharacters) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Each step moves to the end of one more cluster. For "abc" and 3, the third boundary is at 3,
    // the text's size, so nothing is left beyond it and the result is -1.
    while (finder.toNextBoundary() >= 0) {
        if (++count == maxCharacters)
            return finder.position() < text.size() ? finder.position() : -1;
    }
    return -1;
}
} // namespace

int CharacterCount(const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString Left(const QString& text, int maxCharacters) {
    if (maxCharacters <= 0)
        return QString();
    // Every cluster is at least one code unit: a text this short is within the limit.
    if (text.size() <= maxCharacters)
        return text;
    const qsizetype end = clusterEnd(text, maxCharacters);
    return end < 0 ? text : text.left(end);
}

QString Bounded(const QString& text, int maxCharacters) {
    // For "abcdef" and 4, the fourth cluster ends at 4, before the end, so the text is cut. Three
    // clusters plus the ellipsis give "abc…", four characters in all.
    if (maxCharacters < 2 || text.size() <= maxCharacters || clusterEnd(text, maxCharacters) < 0)
        return text;
    return text.left(clusterEnd(text, maxCharacters - 1)) + QChar(0x2026);
}

QString Storable(const QString& text) {
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        // A valid pair is stepped over whole. A lone high or low half is replaced in place, so the
        // length in code units stays the same.
        if (c.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            result[i] = QChar(QChar::ReplacementCharacter);
    }
    return result;
}

} // namespace StoredText
