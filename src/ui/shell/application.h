#pragma once

#include <QApplication>
#include <QIcon>

// The application object. Its notify() is the program's general error handler: a database
// error or any other exception thrown by an event handler is shown to the user and the event
// loop carries on, so no exception ever crosses it.
class TQuillonApplication : public QApplication {
    Q_OBJECT
public:
    TQuillonApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the message of an exception caught at the top of an action.
    static void ShowException(const std::exception& e);
    // Icons the desktop's theme lacks come from the freedesktop theme most Linux desktops
    // install, so toolbar commands show pictures, not words, even without a desktop theme.
    static void SetIconThemeFallback();

    // Asks for the program to be started again, with the same arguments, once this run has
    // ended and closed its database (a database switch, a restore).
    static void SetRestartOnExit(bool on);
    static bool RestartOnExit();
    // Starts the program again when that was asked for; true when it was started.
    static bool RestartIfAsked();
    // The program's icon in every size installed beside it (<bin>/../share/icons/hicolor), else
    // the desktop theme's; the windows' icon where the desktop does not take it from the menu
    // entry.
    static QIcon ProgramIcon();
};
