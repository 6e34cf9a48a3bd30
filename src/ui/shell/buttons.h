#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// A push button as every window of the program makes one: its object name (tests and tools
// find it by that) and its hint when it has one. Its accessible name is left to Qt, which
// takes it from the caption, so a screen reader says whatever the button shows, also after
// the caption changes.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint = QString());

// Names the clear button Qt puts into an edit box with setClearButtonEnabled(true): it shows
// only an icon, and a screen reader would otherwise announce a nameless button.
void NameClearButton(QLineEdit* edit, const QString& name);

// A label naming a control, for the eye and for a screen reader alike: the label is the
// control's buddy (its mnemonic reaches it) and the control's accessible name is the caption
// without its '&'; the text box of an editable combo box gets the same name.
QLabel* MakeLabel(QWidget* parent, const QString& caption, QWidget* control);
