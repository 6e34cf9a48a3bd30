/*
 * Builds an OK/Cancel form with two fields, the text a link shows and the address it leads to; the
 * caller presets them with SetText and SetAddress and reads them back with Text and Address.
 */
#include "documents/hyperlink_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmHyperlink::TfrmHyperlink(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHyperlink"));
    setWindowTitle(QStringLiteral("Hyperlink"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each call adds one labelled, named row to the form; its widgets get the dialog as parent
    // once the form is installed in the dialog's layout.
    auto row = [form](const QString& label, const char* name, const QString& accessible) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QLatin1String(name));
        edit->setAccessibleName(accessible);
        auto* l = new QLabel(label);
        l->setBuddy(edit);
        form->addRow(l, edit);
        return edit;
    };
    m_edtText = row(QStringLiteral("&Text :"), "edtText", QStringLiteral("Text :"));
    m_edtAddress = row(QStringLiteral("&Address :"), "edtAddress", QStringLiteral("Address :"));
    m_edtAddress->setPlaceholderText(QStringLiteral("https://"));
    m_edtAddress->setMinimumWidth(320);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfrmHyperlink::SetText(const QString& text) {
    m_edtText->setText(text);
}

QString TfrmHyperlink::Text() const {
    return m_edtText->text();
}

void TfrmHyperlink::SetAddress(const QString& address) {
    m_edtAddress->setText(address);
    // Focus goes to the address when either field already holds something, e.g. when editing a
    // link or linking selected text; SetText must run first for its text to count here.
    if (!address.isEmpty() || !m_edtText->text().isEmpty())
        m_edtAddress->setFocus();
}

QString TfrmHyperlink::Address() const {
    // Trimmed, so surrounding spaces are dropped from the address, while the text is returned as
    // typed.
    return m_edtAddress->text().trimmed();
}
