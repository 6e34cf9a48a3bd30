#pragma once

#include <QString>

class QTextBlock;
class QTextListFormat;

// The number a list counts from. Qt 6.6 and later know it as QTextFormat::ListStart and
// number by it; older Qt keeps the property and numbers from 1, so the files we write and
// the markers we put into them count from it themselves.
inline constexpr int kListStartProperty = 0x3004;

int ListStart(const QTextListFormat& format);
// Starts below 1 or beyond what any list reaches are kept in bounds.
void SetListStart(QTextListFormat& format, int start);

// The marker of a list paragraph as a reader sees it ("3.", "c)", "iv."), counting from the
// list's start number; a bullet list's bullet, and empty for a paragraph in no list.
QString ListItemText(const QTextBlock& block);
