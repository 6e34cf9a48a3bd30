/*
 * An event filter that drops any typed character other than digits, '-' and '.' from a line edit,
 * with a beep.
 */
#include "accounts/amountfield.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

void TAmountKeyFilter::install(QLineEdit* field) {
    // The filter gets the field as its Qt parent, so it is deleted along with the field.
    field->installEventFilter(new TAmountKeyFilter(field));
}

bool TAmountKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false; // shortcuts and mnemonics
    const QString text = key->text();
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
        key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape ||
        key->key() == Qt::Key_Delete)
        return false;
    // One bad character rejects the whole key event, so multi-character text goes in whole or not
    // at all.
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || c == u'-' || c == u'.')) {
            QApplication::beep();
            return true;
        }
    }
    return false;
}
