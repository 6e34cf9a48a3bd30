#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows the busy cursor while a long piece of work runs, and restores it however the work ends.
// Does nothing without a GUI application (command-line tools, fuzzing).
class TBusyCursor {
public:
    TBusyCursor() {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TBusyCursor() {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
