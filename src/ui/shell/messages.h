#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// The one seam for message boxes, input boxes and file dialogs. Tests queue answers with
// setNextAnswer()/setNextText()/setNextFile() so no test ever blocks on a modal dialog; every
// message shown is recorded in shown() for assertions.
class TMessages {
public:
    static void error(QWidget* parent, const QString& text);
    // An error box under a title of its own instead of the program's name.
    static void error(QWidget* parent, const QString& text, const QString& title);
    static void information(QWidget* parent, const QString& text);
    static void warning(QWidget* parent, const QString& text);
    // Yes/No (or Yes/No/Cancel when withCancel); returns QMessageBox::Yes/No/Cancel.
    // defaultButton is what Enter chooses: No for a question whose Yes deletes or replaces
    // something, so a stray Enter never destroys data.
    static QMessageBox::StandardButton
    confirm(QWidget* parent, const QString& text, bool withCancel = false,
            QMessageBox::StandardButton defaultButton = QMessageBox::Yes);
    // A question under a title of its own, with the question icon and the given buttons;
    // unanswered (tests, console) it gives the last of Cancel, No present in buttons.
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton);
    // A message with the given icon and buttons, under the program's name (the letterhead
    // prompt is information with Yes, No and Cancel); unanswered (tests, console) it gives
    // the last of Cancel, No present in buttons, else defaultButton.
    static QMessageBox::StandardButton prompt(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton);
    // OK/Cancel; returns QMessageBox::Ok or Cancel.
    static QMessageBox::StandardButton okCancel(QWidget* parent, const QString& text);
    // Returns false when cancelled.
    static bool inputText(QWidget* parent, const QString& caption, const QString& prompt,
                          QString& value);
    // Empty when cancelled.
    // selectedFilter, when given, receives the filter the user chose (filters are separated
    // by ";;", as QFileDialog takes them).
    // dir: the folder the dialog starts in (empty: the last one used).
    static QString openFile(QWidget* parent, const QString& caption, const QString& filter,
                            QString* selectedFilter = nullptr, const QString& dir = QString());
    static QString saveFile(QWidget* parent, const QString& caption, const QString& fileName,
                            const QString& filter, QString* selectedFilter = nullptr);

    // Test seam.
    static void setTesting(bool on);
    // Console mode, for processes run by tests and scripts: messages are written to stderr
    // and answered with the default instead of waiting for a click.
    static void setConsole(bool on);
    static void setNextAnswer(QMessageBox::StandardButton answer);
    static void setNextText(const QString& text, bool accepted = true);
    // The next file dialog's answer and, optionally, the filter chosen with it.
    static void setNextFile(const QString& path, const QString& selectedFilter = QString());
    static bool isTesting();
    static QStringList& shown();
    // The title of the last message box shown (empty: the program's name).
    static QString lastTitle();
    // The caption, proposed file name and filter of the last file dialog.
    static QStringList lastFileDialog();
    // The default button of the last question asked.
    static QMessageBox::StandardButton lastDefaultButton();
    // The icon and buttons of the last message box shown.
    static QMessageBox::Icon lastIcon();
    static QMessageBox::StandardButtons lastButtons();
};
