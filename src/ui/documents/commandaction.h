#pragma once

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QWidget>

// A command of one of the editor's command sets, owned by the set. Its shortcut is held by the
// window as well, so it works wherever the focus is inside the window, the text included.
inline QAction* NewCommand(QObject* owner, QWidget* window, const char* name, const QString& text,
                           const QIcon& icon = QIcon(), const QKeySequence& keys = QKeySequence()) {
    auto* a = new QAction(icon, text, owner);
    a->setObjectName(QLatin1String(name));
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(a);
    }
    return a;
}
