/*
 * Provides the widgets and adapters through which the client record binding reads and writes form
 * controls. TLabelledEdit pairs a caption with a line edit, and TCharacterLimit is a validator
 * that caps typed text by visible characters. boundControlFor picks an adapter class from the
 * widget's type and creates it once, as a child QObject of the widget. It stores the adapter's
 * pointer in a widget property, so later calls return the same adapter. TWidgetNode wraps the
 * widget tree lazily for the binding walk, sorting each widget into bindable, container or other.
 */
#include "shell/boundcontrols.h"

#include "data/dayserial.h"
#include "data/storedtext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

TLabelledEdit::TLabelledEdit(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(caption, this)), m_edit(new QLineEdit(this)) {
    // The outer widget carries the column name and the inner edit carries that name plus "Edit",
    // so each can be found by name.
    setObjectName(name);
    m_edit->setObjectName(name + QStringLiteral("Edit"));
    m_label->setBuddy(m_edit);
    m_edit->setAccessibleName(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    // Focus given to the composite, by tab order or setFocus, goes straight to the edit.
    setFocusProxy(m_edit);
}

QString TLabelledEdit::caption() const {
    return m_label->text();
}

void TLabelledEdit::setCaption(const QString& caption) {
    m_label->setText(caption);
    // Keeps the edit's accessible name in step with the visible caption.
    m_edit->setAccessibleName(caption);
}

QString TLabelledEdit::text() const {
    return m_edit->text();
}
void TLabelledEdit::setText(const QString& text) {
    m_edit->setText(text);
}

namespace {

// Counts characters as the user sees them; what the program sets widens the allowance to the
// set text's length, so only typing is limited.
class TCharacterLimit : public QValidator {
public:
    TCharacterLimit(QLineEdit* edit, int limit) : QValidator(edit), m_limit(limit) {
        // m_last follows the edit's text after every change, so validate can compare a proposed
        // text with the one before it.
        m_last = edit->text();
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { m_last = t; });
    }
    void allowFor(const QString& text) {
        // For example, with a limit of 10, a stored text of 14 characters raises the allowance to
        // 14, so the longer value can be kept and edited; reset() returns it to 10.
        m_allowed = std::max(m_limit, StoredText::CharacterCount(text));
    }
    void reset() { m_allowed = m_limit; }

    State validate(QString& input, int& pos) const override {
        // m_allowed is 0 until allowFor runs, so the max makes the configured limit the floor.
        const int allowed = std::max(m_allowed, m_limit);
        // Input no longer in UTF-16 units than the allowance is accepted without counting
        // characters.
        if (input.size() <= allowed || StoredText::CharacterCount(input) <= allowed)
            return Acceptable;
        // What the edit inserted between the unchanged start and end of the text before it,
        // kept only as far as it fits.
        qsizetype head = 0;
        // Example: the old text is "abc" and the new one is "abXYZc". head stops at 2 ("ab"), tail
        // reaches 1 ("c"), and the inserted part is "XYZ". With an allowance of 4, room is 4 - 3 =
        // 1, so the text becomes "abXc" and the caret goes to 3.
        const qsizetype common = std::min(input.size(), m_last.size());
        while (head < common && input.at(head) == m_last.at(head))
            ++head;
        qsizetype tail = 0;
        // Bounding tail by common - head keeps head and tail from overlapping within the shorter
        // text.
        while (tail < common - head &&
               input.at(input.size() - 1 - tail) == m_last.at(m_last.size() - 1 - tail))
            ++tail;
        // Never start or end the kept part inside a surrogate pair.
        if (head > 0 && input.at(head - 1).isHighSurrogate())
            --head;
        // Likewise, the kept end must not begin on the low half of a pair, so tail gives that unit
        // back.
        if (tail > 0 && input.at(input.size() - tail).isLowSurrogate())
            --tail;
        const QString before = input.left(head);
        const QString after = input.right(tail);
        const QString inserted = input.mid(head, input.size() - head - tail);
        const int room = allowed - StoredText::CharacterCount(before + after);
        // When the unchanged parts alone exceed the allowance, room is clamped to 0 and none of
        // the insertion is kept.
        const QString kept = StoredText::Left(inserted, std::max(room, 0));
        input = before + kept + after;
        pos = int(before.size() + kept.size());
        // Overlong input is trimmed in place rather than rejected, so a paste keeps the part that
        // fits and the caret lands just after it.
        return Acceptable;
    }

private:
    int m_limit;
    int m_allowed = 0;
    QString m_last;
};

TCharacterLimit* limitOf(QLineEdit* edit) {
    // Yields null for a null edit and for any validator of another class; const_cast is needed
    // because validator() returns a const pointer.
    return edit ? dynamic_cast<TCharacterLimit*>(const_cast<QValidator*>(edit->validator()))
                : nullptr;
}

// Base of the adapters: a QObject child of the widget it serves, found again by type.
const char* const kAdapterProperty = "quillonBoundControl";

class TBoundAdapter : public QObject, public IBoundControl {
public:
    explicit TBoundAdapter(QWidget* widget) : QObject(widget), m_widget(widget) {
        // The pointer is cast to IBoundControl* before becoming void*. Reading it back with
        // static_cast to IBoundControl* therefore gives the same address, even though the class
        // also derives from QObject.
        widget->setProperty(kAdapterProperty, QVariant::fromValue(static_cast<void*>(
                                                  static_cast<IBoundControl*>(this))));
    }
    QString name() const override { return m_widget->objectName(); }

protected:
    QWidget* m_widget;
};

QString textOf(const QVariant& value) {
    // A null column (written by other means) shows as empty text.
    return value.isNull() ? QString() : value.toString();
}

class TLineEditAdapter : public TBoundAdapter {
public:
    TLineEditAdapter(QWidget* owner, QLineEdit* edit, Kind kind)
        : TBoundAdapter(owner), m_edit(edit), m_kind(kind) {}
    Kind kind() const override { return m_kind; }
    QVariant value() const override { return m_edit->text(); }
    // The allowance is widened to the stored text's length before the text is set, so typing
    // afterwards is measured against the longer of the two.
    void setValue(const QVariant& value) override {
        const QString text = textOf(value);
        if (TCharacterLimit* limit = limitOf(m_edit))
            limit->allowFor(text);
        m_edit->setText(text);
    }
    void clear() override {
        // Clearing also drops any widened allowance back to the configured limit.
        if (TCharacterLimit* limit = limitOf(m_edit))
            limit->reset();
        m_edit->clear();
    }
    void setReadOnly(bool readOnly) override { m_edit->setReadOnly(readOnly); }

private:
    QLineEdit* m_edit;
    Kind m_kind;
};

class TMemoAdapter : public TBoundAdapter {
public:
    explicit TMemoAdapter(QPlainTextEdit* memo) : TBoundAdapter(memo), m_memo(memo) {}
    Kind kind() const override { return Kind::Memo; }
    QVariant value() const override { return m_memo->toPlainText(); }
    void setValue(const QVariant& value) override { m_memo->setPlainText(textOf(value)); }
    void clear() override { m_memo->clear(); }
    void setReadOnly(bool readOnly) override {
        m_memo->setReadOnly(readOnly);
        // Read-only text stays selectable by mouse and keyboard, so it can be copied.
        if (readOnly)
            m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
    }

private:
    QPlainTextEdit* m_memo;
};

class TComboAdapter : public TBoundAdapter {
public:
    explicit TComboAdapter(QComboBox* combo) : TBoundAdapter(combo), m_combo(combo) {}
    Kind kind() const override { return Kind::Combo; }
    QVariant value() const override { return m_combo->currentText(); }
    void setValue(const QVariant& value) override {
        const QString text = textOf(value);
        // An editable combo shows the text as it is, whether or not it is one of the items.
        if (m_combo->isEditable()) {
            m_combo->setEditText(text);
            return;
        }
        int index = m_combo->findText(text);
        // A value missing from the list is appended and selected, so a stored value still shows.
        // For example, items A and B with value C end at index 2.
        if (index < 0) {
            m_combo->addItem(text);
            index = m_combo->count() - 1;
        }
        m_combo->setCurrentIndex(index);
    }
    void clear() override {
        // Removes every item, not only the selection.
        m_combo->clear();
        if (m_combo->isEditable())
            m_combo->clearEditText();
    }
    // A combo box has no read-only mode, so it is disabled instead.
    void setReadOnly(bool readOnly) override { m_combo->setEnabled(!readOnly); }

private:
    QComboBox* m_combo;
};

class TDateTimeAdapter : public TBoundAdapter {
public:
    explicit TDateTimeAdapter(QDateTimeEdit* picker) : TBoundAdapter(picker), m_picker(picker) {}
    Kind kind() const override { return Kind::DateTime; }
    QVariant value() const override { return m_picker->dateTime(); }
    void setValue(const QVariant& value) override {
        // Only the date is taken; the picker keeps its own time of day.
        QDate date;
        // A number is read as a day serial and converted by DaySerial::toDate. A null value, or a
        // date that turns out invalid, leaves the picker as it was.
        if (value.metaType().id() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else if (value.metaType().id() == QMetaType::QDate)
            date = value.toDate();
        else if (!value.isNull())
            date = DaySerial::toDate(value.toDouble());
        if (date.isValid())
            m_picker->setDate(date);
    }
    // Clearing shows the current date and time rather than an empty value.
    void clear() override { m_picker->setDateTime(QDateTime::currentDateTime()); }
    void setReadOnly(bool readOnly) override { m_picker->setEnabled(!readOnly); }

private:
    QDateTimeEdit* m_picker;
};

} // namespace

void SetTypingLimit(QLineEdit* edit, int maxCharacters) {
    // The edit's earlier limit, if it has one, is deleted first. A non-positive maxCharacters then
    // installs no validator, which removes the limit.
    delete limitOf(edit);
    edit->setValidator(maxCharacters > 0 ? new TCharacterLimit(edit, maxCharacters) : nullptr);
}

namespace {

bool isBindable(const QWidget* w) {
    return qobject_cast<const TLabelledEdit*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QDateTimeEdit*>(w);
}

bool isContainer(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w))
        return true;
    // Plain panels and frames, and tab pages (plain widgets): exactly these classes, so that
    // labels (frames), views and other composite widgets are not walked into.
    const QMetaObject* meta = w->metaObject();
    // Compares the exact meta-object rather than using inherits(). A QLabel derives from QFrame
    // but has its own meta-object, so it is not taken for a container.
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
}

} // namespace

IBoundControl* boundControlFor(QWidget* widget) {
    if (!widget || !isBindable(widget))
        return nullptr;
    // An adapter made earlier for this widget is returned again, so each widget has at most one
    // adapter.
    if (void* existing = widget->property(kAdapterProperty).value<void*>())
        return static_cast<IBoundControl*>(existing);
    // The labelled edit's adapter is owned by and registered on the outer widget, while it reads
    // and writes the inner edit.
    if (auto* labelled = qobject_cast<TLabelledEdit*>(widget))
        return new TLineEditAdapter(labelled, labelled->edit(), IBoundControl::Kind::LabelledEdit);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return new TLineEditAdapter(edit, edit, IBoundControl::Kind::Edit);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return new TMemoAdapter(memo);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return new TComboAdapter(combo);
    if (auto* picker = qobject_cast<QDateTimeEdit*>(widget))
        return new TDateTimeAdapter(picker);
    return nullptr;
}

TWidgetNode::TWidgetNode(QWidget* widget) : m_widget(widget) {}
TWidgetNode::~TWidgetNode() = default;

IControlNode::Role TWidgetNode::role() const {
    if (isBindable(m_widget))
        return Role::Bindable;
    if (isContainer(m_widget))
        return Role::Container;
    return Role::Other;
}

QList<IControlNode*> TWidgetNode::children() const {
    // Built once, on the first call; later calls reuse the same child nodes, whose pointers stay
    // valid while this node lives.
    if (!m_childrenBuilt) {
        m_childrenBuilt = true;
        // Every node lists its child widgets: the page handed to the binding is walked
        // whatever its class, and the walk itself decides by role what it descends into.
        for (QObject* child : m_widget->children()) {
            // Child widgets that are windows of their own, such as dialogs parented here, are left
            // out of the walk.
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
                m_children.push_back(std::make_unique<TWidgetNode>(w));
        }
    }
    QList<IControlNode*> result;
    result.reserve(int(m_children.size()));
    for (const auto& node : m_children)
        result.append(node.get());
    return result;
}

IBoundControl* TWidgetNode::bindable() const {
    // The adapter is created on first request through boundControlFor and owned by the widget, not
    // by the node.
    return role() == Role::Bindable ? boundControlFor(m_widget) : nullptr;
}
