#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader reads of the editing area: its text, the caret, the selection and the
// position of each character, and edits made through it. Installed once for every
// TDocumentView (a graphics view on its own offers none of it).
namespace TDocumentAccessible {
void Install();
// The factory Install registers (exposed for tests).
QAccessibleInterface* Factory(const QString& className, QObject* object);
} // namespace TDocumentAccessible
