/*
 * Builds push buttons and labels with the object names, hints and accessible names the program's
 * windows rely on.
 */
#include "shell/buttons.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

void NameClearButton(QLineEdit* edit, const QString& name) {
    // The clear button is the edit's only tool button.
    for (QToolButton* button : edit->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        button->setAccessibleName(name);
        button->setToolTip(name);
    }
}

QLabel* MakeLabel(QWidget* parent, const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(control);
    // The mnemonic marker is stripped, so "&Name" becomes "Name".
    const QString name = QString(caption).remove(u'&');
    control->setAccessibleName(name);
    // The text box of an editable combo box takes focus itself, so it is given the same name.
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit())
        box->lineEdit()->setAccessibleName(name);
    return label;
}
