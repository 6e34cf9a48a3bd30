#pragma once

#include <QObject>

class QLineEdit;

// The typing filter of amount and price fields: digits, '-' and '.' go in anywhere; any other
// character sounds the bell and is dropped. Keys that type nothing (Tab, Enter, arrows,
// Ctrl shortcuts such as paste) pass, so the dialog works from the keyboard; what a paste
// brings in is judged when the field is left.
class TAmountKeyFilter : public QObject {
    Q_OBJECT
public:
    // Installs itself on the field and is owned by it.
    static void install(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
