#pragma once

// What a screen reader hears, checked against what the screen shows. Walks a window's
// accessibility tree and lists every visible interactive control without a name, every one
// whose name differs from its visible caption, and every hidden control that is reported as
// visible. Header-only: any test includes it and calls
//
//     QVERIFY2_ACCESSIBLE(window);
//
// or AccessibilityCheck::verify(window) for the list of problems itself. The window must be
// shown: until then Qt reports every control invisible and nothing is checked.

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QWidget>

namespace AccessibilityCheck {

namespace detail {

// A caption as the reader says it: "&Save" is "Save", "&&" is one "&".
inline QString stripMnemonic(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                ++i;
            else
                continue;
        }
        out += text[i];
    }
    return out;
}

// Roles a user operates; item views are checked as a whole, not cell by cell.
inline bool isInteractive(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// Item views: their rows are data, named by the data, not by the program.
inline bool isItemView(QAccessible::Role role) {
    return role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree;
}

struct Walker {
    QWidget* root;
    QStringList problems;
    int checked = 0;

    QString describe(QAccessibleInterface* iface, QAccessibleInterface* parent, int index,
                     const QString& path) const {
        QString what = path;
        if (!iface->object() && parent) {
            if (auto* bar = qobject_cast<QTabBar*>(parent->object()); bar && index < bar->count())
                what += QStringLiteral(" tab \"") + bar->tabText(index) + u'"';
        }
        if (QObject* o = iface->object()) {
            what += u' ' + QString::fromLatin1(o->metaObject()->className());
            if (!o->objectName().isEmpty())
                what += QStringLiteral(" \"") + o->objectName() + u'"';
        }
        return what;
    }

    // The label that names a control: a QLabel whose buddy it is, anywhere in the window.
    QString buddyCaption(const QWidget* w) const {
        for (const QLabel* label : root->findChildren<QLabel*>()) {
            if (label->buddy() == w)
                return stripMnemonic(label->text());
        }
        return {};
    }

    // What the screen shows as the control's caption; empty when it shows none of its own
    // (an icon, a memo under a group box title), and then any name will do.
    QString visibleCaption(QAccessibleInterface* iface, QAccessibleInterface* parent,
                           int index) const {
        QObject* object = iface->object();
        if (auto* action = qobject_cast<QAction*>(object))
            return stripMnemonic(action->text());
        if (!object && parent) {
            if (auto* bar = qobject_cast<QTabBar*>(parent->object()); bar && index < bar->count())
                return stripMnemonic(bar->tabText(index));
        }
        auto* w = qobject_cast<QWidget*>(object);
        if (!w)
            return {};
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return stripMnemonic(button->text());
        // The text box of an editable combo box is captioned by the combo box's label.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget());
                combo && combo->lineEdit() == edit)
                return buddyCaption(combo);
        }
        return buddyCaption(w);
    }

    // What the reader says for the control. On Linux Qt gives a combo box its current text
    // as its name and names it through its label relation (the buddy label) instead.
    static QString spokenName(QAccessibleInterface* iface) {
        if (iface->role() == QAccessible::ComboBox) {
            const auto labels = iface->relations(QAccessible::Label);
            if (!labels.isEmpty() && labels.first().first)
                return labels.first().first->text(QAccessible::Name);
        }
        return iface->text(QAccessible::Name);
    }

    // Whether the reader is told the truth about what can be seen.
    void checkVisibility(QAccessibleInterface* iface, QAccessibleInterface* parent, int index,
                         const QString& where) {
        const bool reportedHidden = iface->state().invisible;
        bool hidden = false;
        if (auto* w = qobject_cast<QWidget*>(iface->object()))
            hidden = !w->isVisible();
        else if (!iface->object() && parent) {
            if (auto* bar = qobject_cast<QTabBar*>(parent->object()); bar && index < bar->count())
                hidden = !bar->isVisible() || !bar->isTabVisible(index);
        } else
            return;
        if (hidden && !reportedHidden)
            problems << where + QStringLiteral(": hidden, but reported visible");
        else if (!hidden && reportedHidden)
            problems << where + QStringLiteral(": shown, but reported hidden");
    }

    void visit(QAccessibleInterface* iface, QAccessibleInterface* parent, int index,
               const QString& path) {
        const QString where = describe(iface, parent, index, path);
        checkVisibility(iface, parent, index, where);
        if (iface->state().invisible)
            return; // nothing under a hidden control can be seen either
        const QAccessible::Role role = iface->role();
        if (isInteractive(role)) {
            ++checked;
            const QString name = spokenName(iface).trimmed();
            const QString caption = visibleCaption(iface, parent, index).trimmed();
            if (name.isEmpty())
                problems << where + QStringLiteral(": no accessible name");
            else if (!caption.isEmpty() && name != caption)
                problems << where + QStringLiteral(": named \"") + name +
                                QStringLiteral("\" but shows \"") + caption + u'"';
        }
        if (isItemView(role))
            return;
        for (int i = 0; i < iface->childCount(); ++i) {
            if (QAccessibleInterface* child = iface->child(i))
                visit(child, iface, i, path + u'/' + QString::number(i));
        }
    }
};

} // namespace detail

// The problems found in the window, one line each; empty when the reader hears what the
// screen shows. Disabled controls are checked too: a reader announces them, dimmed.
inline QStringList verify(QWidget* window) {
    detail::Walker walker{window, {}};
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
    if (!iface)
        return {QStringLiteral("no accessibility interface for the window")};
    if (iface->state().invisible)
        return {QStringLiteral("the window is not shown")};
    walker.visit(iface, nullptr, 0, QStringLiteral("window"));
    if (walker.checked == 0)
        walker.problems << QStringLiteral("no interactive control found");
    return walker.problems;
}

inline QByteArray message(const QStringList& problems) {
    return (u'\n' + problems.join(u'\n')).toLocal8Bit();
}

} // namespace AccessibilityCheck

// Fails the test with every problem found, one per line.
#define QVERIFY2_ACCESSIBLE(window)                                                                \
    do {                                                                                           \
        const QStringList accessibilityProblems_ = AccessibilityCheck::verify(window);             \
        QVERIFY2(accessibilityProblems_.isEmpty(),                                                 \
                 AccessibilityCheck::message(accessibilityProblems_).constData());                 \
    } while (false)
