/*
 * Test doubles for the client page: FakeControl keeps its value and read-only flag in memory, and
 * FakeNode builds a tree in which each node owns its children and may point to a control it does
 * not own. FakeClientPage owns thirteen FakeControls, one per client column in table order, and
 * finds them by name.
 */
#pragma once

#include "data/ocontrol.h"

#include <QDateTime>
#include <memory>
#include <vector>

// Stand-ins for the client page's widgets: a bound control holding a value, and a tree node.
class FakeControl : public IBoundControl {
public:
    FakeControl(const QString& name, Kind kind = Kind::LabelledEdit) : m_name(name), m_kind(kind) {}
    Kind kind() const override { return m_kind; }
    QString name() const override { return m_name; }
    QVariant value() const override { return m_value; }
    void setValue(const QVariant& value) override { m_value = value; }
    // A DateTime control is cleared to the current time and any other kind to an empty string, so
    // a cleared value is never null.
    void clear() override {
        m_value =
            m_kind == Kind::DateTime ? QVariant(QDateTime::currentDateTime()) : QVariant(QString());
    }
    void setReadOnly(bool readOnly) override { m_readOnly = readOnly; }

    // Starts as the empty string that clear gives a non-date control.
    QVariant m_value = QString();
    bool m_readOnly = false;

private:
    QString m_name;
    Kind m_kind;
};

class FakeNode : public IControlNode {
public:
    explicit FakeNode(Role role, IBoundControl* control = nullptr)
        : m_role(role), m_control(control) {}
    Role role() const override { return m_role; }
    // The pointers stay owned by this node and last only as long as it does.
    QList<IControlNode*> children() const override {
        QList<IControlNode*> list;
        for (const auto& c : m_children)
            list << c.get();
        return list;
    }
    IBoundControl* bindable() const override { return m_control; }
    // Returns the new child so a test can add nodes beneath it.
    FakeNode* add(Role role, IBoundControl* control = nullptr) {
        m_children.push_back(std::make_unique<FakeNode>(role, control));
        return m_children.back().get();
    }

private:
    Role m_role;
    // Not owned; null when the node binds nothing.
    IBoundControl* m_control;
    std::vector<std::unique_ptr<FakeNode>> m_children;
};

// The client page: one control per client column, in the table's column order.
struct FakeClientPage {
    FakeClientPage() {
        for (const char* name :
             {"ledtCompanyName", "memAddress", "ledtPrimaryContact", "ledtOffice", "ledtFax",
              "ledtEmail", "ledtPosition", "ledtWebsite", "ledtOther1", "ledtOther2", "ledtOther3",
              "ledtReference", "memNotes"}) {
            const QString n = QLatin1String(name);
            // A name starting with "mem" gets the Memo kind; every other name gets LabelledEdit.
            controls.push_back(std::make_unique<FakeControl>(
                n, n.startsWith(QLatin1String("mem")) ? IBoundControl::Kind::Memo
                                                      : IBoundControl::Kind::LabelledEdit));
        }
    }
    // Returns the first control with that name, or null when none matches.
    FakeControl* get(const QString& name) {
        for (auto& c : controls)
            if (c->name() == name)
                return c.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<FakeControl>> controls;
};
