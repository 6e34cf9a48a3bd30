/*
 * Routes every message box, text prompt and file dialog of the program through one shared state
 * object. The same calls can then show real Qt dialogs, print to stderr, or take answers queued
 * beforehand. ask() is the common path for button boxes: it records text, icon, buttons, default
 * and caption, then checks testing mode first, console mode second, and only then runs a modal
 * QMessageBox. The public wrappers differ mainly in the buttons they offer and the "unanswered"
 * button they pass, which is what console runs and tests with an empty queue get back. Setters
 * queue answers first-in first-out, and getters expose what the last dialog was asked to show.
 */
#include "shell/messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QQueue>
#include <cstdio>

namespace {
// State shared by all calls. In ask(), testing outranks console. Each queue gives up one entry per
// dialog of its kind, in the order the entries were queued.
struct Seam {
    bool testing = false;
    bool console = false;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QPair<QString, bool>> texts;
    QQueue<QPair<QString, QString>> files; // path, chosen filter
    // Grows with every message and input prompt in any mode and is never cleared here; tests reach
    // it by reference through shown().
    QStringList shown;
    // The last* fields are overwritten by each ask() call only; inputText and the file dialogs
    // leave them as they were.
    QMessageBox::StandardButton lastDefault = QMessageBox::NoButton;
    QMessageBox::Icon lastIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons lastButtons;
    QString lastTitle;
    QStringList lastFileDialog;
};

// A function-local static, so the state is built on first use and every caller sees the same
// instance.
Seam& seam() {
    static Seam s;
    return s;
}

QString title() {
    return QApplication::applicationName();
}

QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton,
                                QMessageBox::StandardButton unanswered,
                                const QString& caption = QString()) {
    // The record is written before the mode is checked, so tests and console runs capture exactly
    // what a real box would have shown.
    Seam& s = seam();
    s.shown.append(text);
    s.lastDefault = defaultButton;
    s.lastIcon = icon;
    s.lastButtons = buttons;
    s.lastTitle = caption;
    // With no queued answer the caller gets the unanswered button instead of blocking; e.g.
    // confirm with withCancel and an empty queue returns Cancel. A queued answer is returned as
    // is, even when it is not among buttons.
    if (s.testing)
        return s.answers.isEmpty() ? unanswered : s.answers.dequeue();
    if (s.console) {
        // Written in the local 8-bit encoding and flushed at once, so the text appears before the
        // process goes on or exits.
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        return unanswered;
    }
    // An empty caption falls back to the application name.
    QMessageBox box(icon, caption.isEmpty() ? title() : caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // exec() returns the clicked standard button as an int, which is cast back to the enum.
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

void TMessages::error(QWidget* parent, const QString& text) {
    ask(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void TMessages::error(QWidget* parent, const QString& text, const QString& title) {
    ask(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok,
        title);
}

QMessageBox::StandardButton TMessages::question(QWidget* parent, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) {
    // Worked cases: Yes|No|Cancel gives Cancel, Yes|No gives No, and Ok alone also gives No
    // although No is not offered.
    const QMessageBox::StandardButton unanswered =
        buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    return ask(parent, QMessageBox::Question, text, buttons, defaultButton, unanswered, title);
}

void TMessages::information(QWidget* parent, const QString& text) {
    ask(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

void TMessages::warning(QWidget* parent, const QString& text) {
    ask(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton TMessages::confirm(QWidget* parent, const QString& text,
                                               bool withCancel,
                                               QMessageBox::StandardButton defaultButton) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    // Unanswered (tests, console) a question is declined or cancelled: nothing is done, and
    // nothing thrown away, without an answer.
    return ask(parent, QMessageBox::Question, text, buttons, defaultButton,
               withCancel ? QMessageBox::Cancel : QMessageBox::No);
}

QMessageBox::StandardButton TMessages::prompt(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) {
    // Unlike question(), this falls back to defaultButton when neither Cancel nor No is offered;
    // e.g. Ok|Help with default Ok gives Ok.
    const QMessageBox::StandardButton unanswered =
        buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
        : buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                              : defaultButton;
    return ask(parent, icon, text, buttons, defaultButton, unanswered);
}

QMessageBox::StandardButton TMessages::okCancel(QWidget* parent, const QString& text) {
    return ask(parent, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Ok, QMessageBox::Cancel);
}

bool TMessages::inputText(QWidget* parent, const QString& caption, const QString& prompt,
                          QString& value) {
    Seam& s = seam();
    s.shown.append(prompt);
    if (s.testing) {
        // An empty text queue counts as a cancelled input; a queued entry marked not accepted also
        // leaves value unchanged.
        if (s.texts.isEmpty())
            return false;
        auto [text, accepted] = s.texts.dequeue();
        if (accepted)
            value = text;
        return accepted;
    }
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

namespace {
// An empty queue yields an empty path, the same result as a cancelled dialog; selectedFilter is
// written only when a pointer is given and an entry was queued.
QString nextFile(QString* selectedFilter) {
    Seam& s = seam();
    if (s.files.isEmpty())
        return {};
    auto [path, filter] = s.files.dequeue();
    if (selectedFilter)
        *selectedFilter = filter;
    return path;
}
} // namespace

QString TMessages::openFile(QWidget* parent, const QString& caption, const QString& filter,
                            QString* selectedFilter, const QString& dir) {
    // Recorded before the mode check, so tests can inspect caption, starting folder and filter
    // without a dialog.
    seam().lastFileDialog = {caption, dir, filter};
    if (seam().testing)
        return nextFile(selectedFilter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

QString TMessages::saveFile(QWidget* parent, const QString& caption, const QString& fileName,
                            const QString& filter, QString* selectedFilter) {
    // Here the second element is the proposed file name rather than a folder.
    seam().lastFileDialog = {caption, fileName, filter};
    if (seam().testing)
        return nextFile(selectedFilter);
    return QFileDialog::getSaveFileName(parent, caption, fileName, filter, selectedFilter);
}

void TMessages::setTesting(bool on) {
    seam().testing = on;
}
void TMessages::setConsole(bool on) {
    seam().console = on;
}
void TMessages::setNextAnswer(QMessageBox::StandardButton answer) {
    seam().answers.enqueue(answer);
}
void TMessages::setNextText(const QString& text, bool accepted) {
    seam().texts.enqueue({text, accepted});
}
void TMessages::setNextFile(const QString& path, const QString& selectedFilter) {
    seam().files.enqueue({path, selectedFilter});
}
bool TMessages::isTesting() {
    return seam().testing;
}
QString TMessages::lastTitle() {
    return seam().lastTitle;
}
QStringList TMessages::lastFileDialog() {
    return seam().lastFileDialog;
}
// Returned by reference so tests can inspect or clear the record in place.
QStringList& TMessages::shown() {
    return seam().shown;
}
QMessageBox::StandardButton TMessages::lastDefaultButton() {
    return seam().lastDefault;
}
QMessageBox::Icon TMessages::lastIcon() {
    return seam().lastIcon;
}
QMessageBox::StandardButtons TMessages::lastButtons() {
    return seam().lastButtons;
}
