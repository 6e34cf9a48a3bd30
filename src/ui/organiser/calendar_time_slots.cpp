/*
 * Shows one day's appointments as a scrolling grid of 24 hour rows, each a bold label and an
 * in-place line edit, backed by a TCalendar loaded for that day. ShowDay loads the day, puts the
 * first appointment of each hour into the row's own field, and reuses, adds or hides further
 * fields under the row for the rest; Place then stacks all shown fields top to bottom. The event
 * filter handles focus, keys and double-clicks for every field. Leaving a field calls Leave, which
 * adds, renames or deletes through the calendar by comparing the text with what was last stored.
 * Open passes the appointment to the editor dialog and reloads the day after a change. A field's
 * tag is an index into the loaded Slots, so every ShowDay rewrites all tags.
 */
#include "organiser/calendar_time_slots.h"

#include "data/dayserial.h"
#include "organiser/calendar_editor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

// One field of the grid: the row (1 = 00:00) and place under it (0 = the row's own field),
// the index of the appointment it shows (-1: none) and the subject as stored, against which
// leaving the field tells whether the user changed anything.
class TTimeSlotEdit : public QLineEdit {
public:
    TTimeSlotEdit(QWidget* parent, int row, int extra) : QLineEdit(parent), row(row), extra(extra) {}
    const int row;
    const int extra;
    // An index, not an id: it holds only until the next ShowDay reloads the calendar's Slots.
    int tag = -1;
    QString stored;
};

namespace {
// The focus colour of the grid and of the month calendar's title.
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
// Margin above the first row and below the last; the first scroll also keeps half of it above
// 08:00.
constexpr int kTop = 16;
// The x where the fields begin; the hour labels take the width before it, less 6 pixels of gap.
constexpr int kFieldLeft = 64;

// Row is counted from 1, so row 1 gives "00:00" and row 24 gives "23:00", zero-padded to two
// digits.
QString hourText(int row) {
    return QStringLiteral("%1:00").arg(row - 1, 2, 10, QChar(u'0'));
}
} // namespace

// The 24 labels and own fields are made once here; further fields are made only in ShowDay, when
// an hour needs them.
TfmeCalendarTimeSlots::TfmeCalendarTimeSlots(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("fmeCalendarTimeSlots1"));
    setAccessibleName(tr("Hours of the day"));
    setAccessibleDescription(
        tr("Type a subject into an hour to add a one-hour appointment; change it to rename, "
           "empty it to delete. Up and Down move between hours; Ctrl+Enter or a double-click "
           "opens the appointment."));
    // The canvas follows the viewport's width; its minimum height, set in Place, gives the
    // vertical scroll range.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes no focus itself, so Tab goes straight to the grid's one field with
    // StrongFocus.
    setFocusPolicy(Qt::NoFocus);
    m_canvas = new QWidget(this);
    m_canvas->setObjectName(QStringLiteral("pnlTimeSlots"));
    m_canvas->setBackgroundRole(QPalette::Base);
    m_canvas->setAutoFillBackground(true);
    setWidget(m_canvas);
    // The filter sees the canvas's resizes, so Place can stretch the fields to the new width.
    m_canvas->installEventFilter(this);

    QFont hourFont = font();
    hourFont.setBold(true);
    hourFont.setPointSizeF(hourFont.pointSizeF() * 1.25);
    // Index row - 1 in every list belongs to row; each row starts with no extras and a shown count
    // of 0.
    for (int row = 1; row <= 24; ++row) {
        auto* label = new QLabel(hourText(row), m_canvas);
        label->setObjectName(QStringLiteral("Label%1").arg(row));
        label->setFont(hourFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        TTimeSlotEdit* field = NewField(row, 0);
        label->setBuddy(field);
        m_labels.append(label);
        m_fields.append(field);
        m_extras.append(QList<TTimeSlotEdit*>());
        m_extraShown.append(0);
    }
    // All rows share one height: the largest of 24 pixels, a field's size hint and a bold label's
    // size hint, so neither is clipped.
    m_rowHeight = std::max({24, m_fields.first()->sizeHint().height(),
                            m_labels.first()->sizeHint().height()});
    // One tab stop for the whole grid (the 09:00 row until another hour is used); the arrows
    // move between the hours.
    m_fields.at(9)->setFocusPolicy(Qt::StrongFocus);
    // Lays out the empty grid; ShowDay lays it out again with the day's extras.
    Place();
}

TfmeCalendarTimeSlots::~TfmeCalendarTimeSlots() = default;

// Every field, first or extra, gets the same filter and ClickFocus, so only the focus events
// change which field is the tab stop.
TTimeSlotEdit* TfmeCalendarTimeSlots::NewField(int row, int extra) {
    auto* field = new TTimeSlotEdit(m_canvas, row, extra);
    field->setObjectName(extra == 0 ? QStringLiteral("Edit%1").arg(row)
                                    : QStringLiteral("Edit%1_%2").arg(row).arg(extra));
    field->setAccessibleName(hourText(row));
    if (extra > 0) {
        field->setFrame(false);
        // Extra + 1 counts the row's own field as the first: extra 1 is described as appointment 2
        // of that hour.
        field->setAccessibleDescription(tr("Further appointment %1 at %2").arg(extra + 1).arg(hourText(row)));
    }
    field->setMaxLength(100); // as the appointment dialog's subject
    field->setFocusPolicy(Qt::ClickFocus);
    field->installEventFilter(this);
    return field;
}

// Hidden extras kept for reuse are not returned. With 2 extras shown in row 10, Field(10, 2) is
// the second one and Field(10, 3) is nullptr, even if a third hidden one exists.
QLineEdit* TfmeCalendarTimeSlots::Field(int row, int extra) const {
    if (row < 1 || row > 24)
        return nullptr;
    if (extra == 0)
        return m_fields.at(row - 1);
    return extra <= m_extraShown.at(row - 1) ? m_extras.at(row - 1).at(extra - 1) : nullptr;
}

QLabel* TfmeCalendarTimeSlots::HourLabel(int row) const {
    return row >= 1 && row <= 24 ? m_labels.at(row - 1) : nullptr;
}

int TfmeCalendarTimeSlots::ExtraCount(int row) const {
    return row >= 1 && row <= 24 ? m_extraShown.at(row - 1) : 0;
}

// Accepts any QLineEdit; one that is not a grid field counts as showing nothing.
int TfmeCalendarTimeSlots::Tag(const QLineEdit* field) {
    const auto* slot = dynamic_cast<const TTimeSlotEdit*>(field);
    return slot ? slot->tag : -1;
}

// Every field's tag and stored text are rewritten here, because tags index the Slots just loaded.
void TfmeCalendarTimeSlots::ShowDay(const QDate& day) {
    m_day = day;
    const double serial = DaySerial::fromDate(day);
    m_calendar.LoadDay(serial);
    // For each hour, the indices into Slots of the appointments in it; one appointment can be in
    // several hours' lists.
    const std::array<QList<int>, 24> rows = m_calendar.HourRows(serial);
    // Sets the text and stored together, so a later Leave sees no change; cursor 0 shows the start
    // of a long subject.
    auto show = [this](TTimeSlotEdit* field, int index) {
        field->tag = index;
        field->stored = index >= 0 ? m_calendar.Slots.at(index).subject : QString();
        field->setText(field->stored);
        field->setCursorPosition(0);
    };
    for (int r = 0; r < 24; ++r) {
        const QList<int>& bucket = rows[size_t(r)];
        show(m_fields.at(r), bucket.isEmpty() ? -1 : bucket.first());
        QList<TTimeSlotEdit*>& extras = m_extras[r];
        // A list of 3 indices needs 2 extras; an empty list or a list of one needs none.
        const int needed = std::max(0, int(bucket.size()) - 1);
        // Extras are only ever added, numbered on from those already there; surplus ones are
        // hidden and emptied, not deleted.
        while (extras.size() < needed)
            extras.append(NewField(r + 1, int(extras.size()) + 1));
        for (int j = 0; j < extras.size(); ++j) {
            show(extras.at(j), j < needed ? bucket.at(j + 1) : -1);
            extras.at(j)->setVisible(j < needed);
        }
        m_extraShown[r] = needed;
    }
    // Runs after every m_extraShown count is updated, because Place reads them to stack the rows.
    Place();
    // Only the first day shown scrolls; later days keep the scroll position.
    if (!m_scrolled) {
        // The first day shown opens on the working day: 08:00 at the top.
        m_scrolled = true;
        // Set later from the event loop rather than now, when the scroll range may not yet reach
        // 08:00.
        QTimer::singleShot(0, this, [this] {
            // Label index 8 is row 9, 08:00; half the top margin stays in view above it.
            verticalScrollBar()->setValue(m_labels.at(8)->y() - kTop / 2);
        });
    }
}

// Each row's shown extras go directly under its own field and push the later hours down, so the
// canvas grows with every extra.
void TfmeCalendarTimeSlots::Place() {
    // Fields are at least 104 pixels wide: a canvas 500 wide gives 428, and one 80 wide gives 104.
    const int width = std::max(kFieldLeft + 40, m_canvas->width() - kFieldLeft - 8);
    const int labelWidth = kFieldLeft - 6;
    int y = kTop;
    for (int r = 0; r < 24; ++r) {
        m_labels.at(r)->setGeometry(4, y, labelWidth, m_rowHeight);
        m_fields.at(r)->setGeometry(kFieldLeft, y, width, m_rowHeight);
        m_fields.at(r)->show();
        // Only shown extras are placed; hidden ones keep their old geometry.
        for (int j = 0; j < m_extraShown.at(r); ++j) {
            y += m_rowHeight;
            m_extras.at(r).at(j)->setGeometry(kFieldLeft, y, width, m_rowHeight);
        }
        y += m_rowHeight;
    }
    // This height sets the scroll range: 24 rows of 24 pixels with no extras give 16 + 576 + 16 =
    // 608.
    m_canvas->setMinimumHeight(y + kTop);
}

// Shown fields in the order Place stacks them, hidden extras left out; MoveFocus and the searches
// by tag rely on this order.
QList<TTimeSlotEdit*> TfmeCalendarTimeSlots::FieldsInOrder() const {
    QList<TTimeSlotEdit*> fields;
    for (int r = 0; r < 24; ++r) {
        fields.append(m_fields.at(r));
        for (int j = 0; j < m_extraShown.at(r); ++j)
            fields.append(m_extras.at(r).at(j));
    }
    return fields;
}

// Because it compares with stored, a second call or a call right after ShowDay does nothing.
// Emptied text deletes, text in a field without an appointment adds, and changed text renames.
void TfmeCalendarTimeSlots::Leave(TTimeSlotEdit* field) {
    const QString text = field->text();
    if (text == field->stored)
        return; // nothing changed since it was shown or last stored
    if (text.isEmpty()) {
        if (field->tag >= 0) {
            // Deleted by the slot's id; the other fields showing it are still found by the same
            // tag.
            TCalendar::Delete(m_calendar.Slots.at(field->tag).id);
            // The appointment's other hours empty too: they would show one that is gone.
            for (TTimeSlotEdit* other : FieldsInOrder()) {
                if (other != field && other->tag == field->tag) {
                    other->tag = -1;
                    other->stored.clear();
                    other->clear();
                }
            }
        }
        field->tag = -1;
    } else if (field->tag < 0) {
        TCalendarSlot slot;
        slot.subject = text;
        // The start is the day's serial plus (row - 1) / 24 of a day: row 10 (09:00) adds 9 / 24 =
        // 0.375, and the end is 1 / 24 later.
        slot.startdate = DaySerial::fromDate(m_day) + (field->row - 1) / 24.0;
        slot.enddate = slot.startdate + 1 / 24.0;
        // The field keeps Add's result as its tag, an index into Slots.
        field->tag = m_calendar.Add(slot);
    } else {
        // The copy is changed and stored first; Slots takes it only afterwards, with the id Update
        // returns.
        TCalendarSlot& slot = m_calendar.Slots[field->tag];
        TCalendarSlot changed = slot;
        changed.subject = text;
        changed.id = m_calendar.Update(changed);
        slot = changed;
        // The same appointment shows in its other hours as well: they follow the new name.
        for (TTimeSlotEdit* other : FieldsInOrder()) {
            if (other != field && other->tag == field->tag) {
                other->stored = text;
                other->setText(text);
            }
        }
    }
    // Set in every case, so Escape and the next Leave compare against what was just stored.
    field->stored = text;
    // Only changes to the day shown signal; edits on other days do not.
    RaiseIfToday();
}

// M_opening keeps a second Open out while the editor dialog is running.
void TfmeCalendarTimeSlots::Open(TTimeSlotEdit* field) {
    if (m_opening)
        return;
    // Typed text is stored first, so the dialog shows the appointment as typed; an emptied field
    // is not stored here and so is not deleted by opening.
    if (!field->text().isEmpty())
        Leave(field);
    TCalendarSlot slot;
    if (field->tag >= 0) {
        slot = m_calendar.Slots.at(field->tag);
    } else {
        slot.startdate = DaySerial::fromDate(m_day) + (field->row - 1) / 24.0;
        slot.enddate = slot.startdate + 1 / 24.0;
    }
    // Row and extra are kept because ShowDay may hide or reassign this field; focus returns to the
    // same place, or to the row's own field when that extra is no longer shown.
    const int row = field->row;
    const int extra = field->extra;
    m_opening = true;
    const bool changed = TfrmCalendarEditor::Edit(slot, this);
    m_opening = false;
    if (changed)
        ShowDay(m_day);
    RaiseIfToday();
    QLineEdit* again = Field(row, extra);
    (again ? again : Field(row))->setFocus(Qt::OtherFocusReason);
}

// Only a grid field on this canvas counts; any other focused widget, including an hour label, is
// left alone.
void TfmeCalendarTimeSlots::CommitFocused() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->parentWidget() != m_canvas)
        return;
    if (auto* field = dynamic_cast<TTimeSlotEdit*>(focused))
        Leave(field);
}

// Field(0) is nullptr, so row 0 (or any row outside 1 to 24) falls back to the one StrongFocus
// field, the hour last used; Field(10) is the 09:00 field.
void TfmeCalendarTimeSlots::FocusHour(int row) {
    QWidget* target = Field(row);
    for (TTimeSlotEdit* field : FieldsInOrder()) {
        if (!target && field->focusPolicy() == Qt::StrongFocus)
            target = field;
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void TfmeCalendarTimeSlots::RaiseIfToday() {
    if (m_day == QDate::currentDate())
        emit OnTodayChanged();
}

// Steps through the shown fields top to bottom, extras included: with one extra at 09:00, Down
// from 09:00 goes to that extra, not to 10:00. At either end nothing moves.
void TfmeCalendarTimeSlots::MoveFocus(TTimeSlotEdit* from, int step) {
    const QList<TTimeSlotEdit*> fields = FieldsInOrder();
    const qsizetype at = fields.indexOf(from);
    const qsizetype to = at + step;
    if (at < 0 || to < 0 || to >= fields.size())
        return;
    fields.at(to)->setFocus(Qt::OtherFocusReason);
}

bool TfmeCalendarTimeSlots::eventFilter(QObject* watched, QEvent* event) {
    // The canvas only reports resizes; its other events go on unchanged.
    if (watched == m_canvas) {
        if (event->type() == QEvent::Resize)
            Place();
        return QScrollArea::eventFilter(watched, event);
    }
    auto* field = dynamic_cast<TTimeSlotEdit*>(watched);
    // Labels and any other watched objects are passed on.
    if (!field)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        // The focused field alone turns sky blue with black text; FocusOut restores the default
        // palette.
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, kSkyBlue);
        palette.setColor(QPalette::Text, Qt::black);
        field->setPalette(palette);
        // The grid keeps one tab stop: the hour last used.
        for (TTimeSlotEdit* other : FieldsInOrder())
            other->setFocusPolicy(other == field ? Qt::StrongFocus : Qt::ClickFocus);
        field->setFocusPolicy(Qt::StrongFocus);
        // Scrolls the field into view with half a row to spare above and below it.
        ensureWidgetVisible(field, 0, m_rowHeight / 2);
        break;
    }
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            break; // its own context menu: still being edited
        field->setPalette(QPalette());
        // Also runs when the editor dialog takes the focus; after Open has already stored, it
        // finds no change.
        Leave(field);
        break;
    case QEvent::MouseButtonDblClick:
        Open(field);
        // Consumed, so the line edit does not also act on the double-click.
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrows with Shift, Ctrl or Alt fall through to the line edit; keypad arrows still count
        // as plain.
        const bool plain = key->modifiers() == Qt::NoModifier ||
                           key->modifiers() == Qt::KeypadModifier;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!plain)
                break;
            MoveFocus(field, key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Ctrl with either Enter key opens the dialog; Enter with no modifier, or with others,
            // stores.
            if (key->modifiers() & Qt::ControlModifier)
                Open(field);
            else
                Leave(field); // stored now; the caret stays
            // Consumed in both cases, so the line edit never receives the Enter key.
            return true;
        case Qt::Key_Escape:
            // With nothing typed, Escape passes through to the line edit.
            if (field->text() == field->stored)
                break;
            field->setText(field->stored); // typing undone
            return true;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}
