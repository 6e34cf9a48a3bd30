/*
 * Builds the collator for names shown in lists: the user's locale, case ignored, numbers compared
 * by value.
 */
#include "textorder.h"

#include <QLocale>

namespace TextOrder {

QCollator collator() {
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator c(locale);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(true);
    return c;
}

} // namespace TextOrder
