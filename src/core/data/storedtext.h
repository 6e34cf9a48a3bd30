#pragma once

#include <QString>

// How text is stored: valid UTF-8 exactly as typed, lines separated by CR LF. Limits count
// characters as the user sees them (grapheme clusters), so a cut never splits an emoji, an
// accent from its letter or a surrogate pair.
namespace StoredText {

// The text with every line break (CR LF, LF, or a lone CR) as CR LF.
QString WithCrLf(const QString& text);

// The number of user-perceived characters.
int CharacterCount(const QString& text);
// The first maxCharacters user-perceived characters of text (all of it when it is shorter).
QString Left(const QString& text, int maxCharacters);
// Text bounded for a caption: cut to maxCharacters with an ellipsis when it is longer.
QString Bounded(const QString& text, int maxCharacters);

// Text that SQLite stores as the same characters: a lone surrogate (half of a pair, which no
// UTF-8 can hold) becomes U+FFFD, the replacement character; everything else is unchanged.
QString Storable(const QString& text);

} // namespace StoredText
