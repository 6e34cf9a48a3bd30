#pragma once

#include <QDialog>

class QLineEdit;

// "Hyperlink": the text shown and the address it leads to.
class TfrmHyperlink : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHyperlink(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const;
    void SetAddress(const QString& address);
    QString Address() const;

private:
    QLineEdit* m_edtText;
    QLineEdit* m_edtAddress;
};
