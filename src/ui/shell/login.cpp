/*
 * Builds the login dialog, with a user-name and password grid above right-aligned Ok and Cancel
 * buttons, at no less than 212 x 133 pixels. Ok runs btnOkClick, which passes both texts to the
 * TUser given to the constructor under a wait cursor. The dialog is accepted only when that check
 * succeeds; otherwise an error is shown and the dialog stays open. Cancel rejects it.
 */
#include "shell/login.h"

#include "shell/buttons.h"
#include "shell/messages.h"
#include "shell/user.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmLogin::TfrmLogin(TUser& user, QWidget* parent) : QDialog(parent), m_user(user) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(tr("Quillon Login"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Qt adds a context-help button to dialog title bars on some platforms; turning this flag off
    // removes it.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    m_ledtUsername = new QLineEdit(this);
    m_ledtUsername->setObjectName(QStringLiteral("ledtUsername"));
    m_ledtPassword = new QLineEdit(this);
    m_ledtPassword->setObjectName(QStringLiteral("ledtPassword"));
    m_ledtPassword->setEchoMode(QLineEdit::Password);
    form->addWidget(MakeLabel(this, tr("&Username"), m_ledtUsername), 0, 0);
    form->addWidget(m_ledtUsername, 0, 1);
    form->addWidget(MakeLabel(this, tr("&Password"), m_ledtPassword), 1, 0);
    form->addWidget(m_ledtPassword, 1, 1);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* btnOk = MakeButton(this, "btnOk", tr("Ok"));
    auto* btnCancel = MakeButton(this, "btnCancel", tr("Cancel"));
    // As the default button, Ok is pressed by Enter from either field.
    btnOk->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // User name, password, Cancel, Ok.
    setTabOrder(m_ledtUsername, m_ledtPassword);
    // Ok sits to the left of Cancel on screen, but the tab order reaches Cancel first.
    setTabOrder(m_ledtPassword, btnCancel);
    setTabOrder(btnCancel, btnOk);
    connect(btnOk, &QPushButton::clicked, this, &TfrmLogin::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // 212 x 133 pixels, or what the user's fonts need.
    const QSize size = sizeHint().expandedTo(QSize(212, 133));
    // The hint is only raised, never shrunk: a hint of 250 x 120 gives 250 x 133. A fixed size
    // also stops the user resizing the dialog.
    setFixedSize(size);
    // A dialog with a parent is placed over that parent by Qt, so only a parentless one is centred
    // on the primary screen's free area.
    if (!parent) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    m_ledtUsername->setFocus();
}

void TfrmLogin::btnOkClick() {
    bool accepted = false;
    {
        // Checking a password takes a moment on purpose.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors stack, so each set needs exactly one restore; the catch restores before
        // rethrowing so a throwing check never leaves the wait cursor up.
        try {
            accepted = m_user.CheckLogin(m_ledtUsername->text(), m_ledtPassword->text());
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    }
    if (accepted) {
        accept();
        return;
    }
    // Both fields keep their text, so the user can correct only what was wrong.
    TMessages::error(this, tr("Invalid login"));
}
