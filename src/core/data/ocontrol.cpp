/*
 * Binds widgets to column values through IBoundControl and keeps for each one the value it was
 * loaded with. TOControls collects the bindable controls of a container tree, depth first, and
 * looks them up by name. SetValue records both the loaded value and what the widget shows for it;
 * GetValue compares against that record to decide between the stored value and the widget's own.
 */
#include "data/ocontrol.h"

#include "data/storedtext.h"

QString TOControl::Name() const {
    return m_control->name();
}

void TOControl::Clear() {
    m_control->clear();
    // Back to unloaded, so Modified reports true until the next SetValue.
    m_loaded = false;
    m_stored = QVariant();
    m_shown = QVariant();
}

bool TOControl::Modified() const {
    // A control never loaded counts as modified, so its value is always written.
    return !m_loaded || m_control->value() != m_shown;
}

QVariant TOControl::GetValue() const {
    const QVariant now = m_control->value();
    // A value loaded as another type (a day number shown by a date picker) is given back as
    // the control holds it.
    if (m_loaded && now == m_shown && m_stored.metaType() == now.metaType())
        return m_stored;
    // An edited text is given back through StoredText::WithCrLf instead of as the widget holds it.
    if (now.metaType().id() == QMetaType::QString)
        return StoredText::WithCrLf(now.toString());
    return now;
}

void TOControl::SetValue(const QVariant& value) {
    m_control->setValue(value);
    m_loaded = true;
    m_stored = value;
    // What the widget shows may differ from what was stored, for example in line breaks, so the
    // shown form is kept for comparison.
    m_shown = m_control->value();
}

void TOControl::SetReadOnly(bool flag) {
    m_readOnly = flag;
    m_control->setReadOnly(flag);
}

void TOControls::BindControls(const IControlNode& container) {
    for (IControlNode* child : container.children()) {
        if (!child)
            continue;
        switch (child->role()) {
        case IControlNode::Role::Container:
            // Containers are walked recursively, so controls inside nested panels and tab pages
            // are bound in child order.
            BindControls(*child);
            break;
        case IControlNode::Role::Bindable:
            if (IBoundControl* control = child->bindable())
                Add(control);
            break;
        case IControlNode::Role::Other:
            break;
        }
    }
}

void TOControls::Add(IBoundControl* control) {
    m_items.append(TOControl(control));
}

TOControl* TOControls::FindByName(const QString& name) {
    // The first control with that name wins; a missing name gives nullptr.
    for (TOControl& item : m_items) {
        if (item.Name() == name)
            return &item;
    }
    return nullptr;
}

void TOControls::ClearAll() {
    for (TOControl& item : m_items)
        item.Clear();
}

void TOControls::SetReadOnlyAll(bool flag) {
    for (TOControl& item : m_items)
        item.SetReadOnly(flag);
}
