/*
 * Builds a table view over a TRowListModel and passes on its double clicks, its Return and Enter
 * keys and its selection changes as the page's activated and selectionChanged signals. The
 * selection is followed by record id rather than by row. SelectedRow reads the selection model,
 * and SelectedId maps that row through the model. SetRows and SelectId use the id to select the
 * same record again after the rows are replaced. RemoveId clears the selection before the model
 * drops the row, and RequireSelection turns a missing selection into a message for the user.
 */
#include "shell/recordlistpage.h"

#include "data/dayserial.h"
#include "shell/listviews.h"
#include "shell/messages.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QDateTime>
#include <QShortcut>
#include <QStyle>
#include <QTableView>

TRecordListPage::TRecordListPage(const char* listName, const QString& accessibleName,
                                 const QStringList& headers, QWidget* parent)
    : QWidget(parent) {
    // The model exists before setModel, which gives the view the selection model that the
    // selectionChanged connection at the end of the constructor depends on.
    m_model = new TRowListModel(headers, this);
    m_list = new QTableView(this);
    m_list->setObjectName(QLatin1String(listName));
    m_list->setAccessibleName(accessibleName);
    m_list->setModel(m_model);
    SetupRecordList(m_list);
    // These header settings come after SetupRecordList, so they are the ones in effect whatever it
    // set: fixed, user-resizable columns, with column 0 (the ID) 60 pixels wide.
    m_list->horizontalHeader()->setStretchLastSection(false);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_list->horizontalHeader()->resizeSection(0, 60);

    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on the empty space below the rows gives an invalid index and opens
        // nothing.
        if (index.isValid())
            emit activated();
    });
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), m_list);
        // WidgetShortcut takes the keys only while the list itself has focus, so Enter in another
        // widget of the page is not treated as an open.
        open->setContext(Qt::WidgetShortcut);
        connect(open, &QShortcut::activated, this, [this] {
            // With no row selected, Enter does nothing.
            if (SelectedRow() >= 0)
                emit activated();
        });
    }
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectionChanged(SelectedId()); });
}

void TRecordListPage::FitDateColumn(int column, bool withTime) {
    // 28 September 2028 at 18:58:58 holds the widest digits in every place a date and a time
    // have one.
    const QDateTime widest(QDate(2028, 9, 28), QTime(18, 58, 58));
    const double serial = DaySerial::fromDateTime(widest);
    const QString sample =
        withTime ? DaySerial::formatDateTime(serial) : DaySerial::formatDate(serial);
    // The margin is the style's focus frame inset on both sides plus 16 pixels, added to the
    // sample text's width.
    const int margin = 2 * m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr,
                                                        m_list) + 16;
    m_list->horizontalHeader()->resizeSection(
        column, m_list->fontMetrics().horizontalAdvance(sample) + margin);
}

int TRecordListPage::SelectedRow() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // With several rows selected, the first index the selection model reports is the one used.
    return rows.isEmpty() ? -1 : rows.first().row();
}

int TRecordListPage::SelectedId() const {
    return m_model->idAt(SelectedRow());
}

void TRecordListPage::SelectId(int id) {
    const int row = m_model->rowOfId(id);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_list->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void TRecordListPage::SetRows(QList<TListRow> rows) {
    // The id is read before the model reset, which clears the selection. An id of 0 (no selection,
    // or a placeholder row) is not restored.
    const int selected = SelectedId();
    m_model->setRows(std::move(rows));
    if (selected > 0)
        SelectId(selected);
}

void TRecordListPage::RemoveId(int id) {
    // Left in place, the view would move the selection to a neighbour as the row goes; a
    // deleted row leaves none, so a second Delete cannot strike another record unasked.
    m_list->selectionModel()->clear();
    m_model->removeId(id);
}

int TRecordListPage::RequireSelection() {
    const int id = SelectedId();
    // Ids of 0 and below count as no selection; this also covers placeholder rows, which have id
    // 0.
    if (id <= 0)
        TMessages::information(this, tr("You have not selected an item from the list"));
    return id;
}
