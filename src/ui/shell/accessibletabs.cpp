/*
 * Gives every QTabBar an accessibility tree in which each tab is a child a screen reader can name,
 * inspect and press. InstallAccessibleTabs registers a factory once; for each tab bar the factory
 * makes a TAccessibleTabBar, which creates TAccessibleTab objects on demand and caches their
 * registered ids by tab index. A tab reports its text without mnemonic marks as its name, its
 * tooltip as its description, a state built on the bar's own, and its rectangle in screen
 * coordinates.
 */
#include "shell/accessibletabs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTabBar>

namespace {

// "&Search" is read as "Search", "&&" as one "&".
QString withoutMnemonic(const QString& text) {
    // Example: "&&Save && &Close" becomes "&Save & Close"; a lone "&" at the end is dropped.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 >= text.size() || text[i + 1] != QLatin1Char('&'))
                continue;
            ++i;
        }
        out += text[i];
    }
    return out;
}

// One tab of a tab bar: a page tab the reader can name and press, hidden when its tab is.
class TAccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The tab is known only by its position, so after tabs move the same object reports whatever
    // tab now sits at that index.
    TAccessibleTab(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    // Only the action interface is offered.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // A tab has no QObject of its own; the bar's indexOfChild uses this null to tell tabs from
    // child widgets.
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    // The QPointer turns null when the bar is deleted, which makes the tab invalid.
    bool isValid() const override { return m_bar && m_index >= 0 && m_index < m_bar->count(); }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            // An invalid tab reports only that it is invisible.
            s.invisible = true;
            return s;
        }
        // Starting from the bar's state carries a disabled or hidden bar over to its tabs.
        if (QAccessibleInterface* bar = parent())
            s = bar->state();
        s.selectable = true;
        s.focusable = true;
        s.selected = m_index == m_bar->currentIndex();
        // A tab is focused only when it is the current one and the bar itself has focus.
        s.focused = s.selected && m_bar->hasFocus();
        s.invisible = s.invisible || !m_bar->isTabVisible(m_index);
        s.disabled = s.disabled || !m_bar->isTabEnabled(m_index);
        return s;
    }

    QRect rect() const override {
        if (!isValid() || !m_bar->isTabVisible(m_index))
            return {};
        const QRect r = m_bar->tabRect(m_index);
        // tabRect is in the bar's coordinates; its top-left corner is mapped to the screen.
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return withoutMnemonic(m_bar->tabText(m_index));
        case QAccessible::Description:
            return m_bar->tabToolTip(m_index);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Pressing switches to the tab only while it is valid, visible and enabled.
        if (name == pressAction() && isValid() && m_bar->isTabVisible(m_index) &&
            m_bar->isTabEnabled(m_index))
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// The tab bar: its tabs first, by index (Qt's tab bar events name a tab by its index), then
// its own child widgets (the scroll buttons).
class TAccessibleTabBar : public QAccessibleWidget {
public:
    explicit TAccessibleTabBar(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // The tab interfaces were registered with QAccessible, so they are deleted through it by id.
    ~TAccessibleTabBar() override {
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Tabs come first, then the widget's own children. Example: three tabs and two scroll buttons
    // give children 0 to 2 as tabs and 3 to 4 as the buttons.
    int childCount() const override { return bar()->count() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0)
            return nullptr;
        if (index >= bar()->count())
            return QAccessibleWidget::child(index - bar()->count());
        // The cache makes repeated calls for one index return the same interface.
        if (const auto it = m_tabs.constFind(index); it != m_tabs.cend())
            return QAccessible::accessibleInterface(*it);
        auto* tab = new TAccessibleTab(bar(), index);
        // The hash is mutable because child() is const.
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (!child->object()) {
            for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it) {
                // A cached index beyond the current tab count, after tabs were removed, gives -1.
                if (QAccessible::accessibleInterface(it.value()) == child)
                    return it.key() < bar()->count() ? it.key() : -1;
            }
            return -1;
        }
        const int i = QAccessibleWidget::indexOfChild(child);
        // Widget children are shifted past the tabs, matching child().
        return i < 0 ? -1 : i + bar()->count();
    }

    QString text(QAccessible::Text t) const override {
        // Unnamed, the bar is known by the page in front, as Qt's own tab bar is.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() &&
            bar()->currentIndex() >= 0)
            return withoutMnemonic(bar()->tabText(bar()->currentIndex()));
        return QAccessibleWidget::text(t);
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    mutable QHash<int, QAccessible::Id> m_tabs;
};

// Any other object gets null, which leaves it to the other factories and Qt's defaults.
QAccessibleInterface* tabBarFactory(const QString&, QObject* object) {
    if (auto* bar = qobject_cast<QTabBar*>(object))
        return new TAccessibleTabBar(bar);
    return nullptr;
}

} // namespace

void InstallAccessibleTabs() {
    // The static flag keeps the factory from being installed more than once, however often this is
    // called.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(tabBarFactory);
}
