/*
 * Keeps record-list rows as plain TListRow values and serves them to a view through
 * QAbstractTableModel. Column 0 shows the id and the later columns show the row's cell texts. A
 * whole new list goes through setRows as a model reset, and a single deletion goes through
 * removeId with row-removal notifications, so an attached view stays in step. Lookups by row or by
 * id return 0, -1 or an invalid QVariant outside the list instead of failing.
 */
#include "shell/rowlistmodel.h"

TRowListModel::TRowListModel(const QStringList& headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(QStringList{tr("ID")} + headers) {}

void TRowListModel::setRows(QList<TListRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int TRowListModel::idAt(int row) const {
    // Rows out of range, including the -1 that means no selection, give 0, the same id as a
    // placeholder row.
    return row >= 0 && row < m_rows.count() ? m_rows.at(row).id : 0;
}

int TRowListModel::rowOfId(int id) const {
    // A linear search; when ids repeat, the first matching row wins.
    for (int row = 0; row < m_rows.count(); ++row) {
        if (m_rows.at(row).id == id)
            return row;
    }
    return -1;
}

QVariant TRowListModel::dataAt(int row) const {
    return row >= 0 && row < m_rows.count() ? m_rows.at(row).data : QVariant();
}

void TRowListModel::removeId(int id) {
    const int row = rowOfId(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

int TRowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.count());
}

int TRowListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_headers.count());
}

QVariant TRowListModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes from another model, or outside the rows and columns, before m_rows.at is
    // used.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::TextAlignmentRole && m_rightAligned.contains(index.column()))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const TListRow& row = m_rows.at(index.row());
    if (index.column() == 0)
        // A row with no record (a "No Tasks" line) shows no number.
        return role == Qt::DisplayRole && row.id != 0 ? QVariant(QString::number(row.id))
                                                      : QVariant();
    // Column 1 reads cells[0]. value() gives an empty string when a row has fewer cells than there
    // are headers, so a short row shows blank cells.
    const QString text = row.cells.value(index.column() - 1);
    if (role == Qt::ToolTipRole) {
        // A text with line breaks (an address) shows whole in its tooltip.
        return text.contains(u'\n') ? QVariant(text) : QVariant();
    }
    // Lines of a multi-line text read as one line in the list.
    if (text.contains(u'\n')) {
        // Example: "1 Quay Street\r\n\n Town " splits at line feeds into parts that trim to "1
        // Quay Street", "" and "Town". The empty part is dropped, giving "1 Quay Street, Town".
        QStringList lines = text.split(u'\n');
        for (QString& line : lines)
            line = line.trimmed();
        lines.removeAll(QString());
        return lines.join(QStringLiteral(", "));
    }
    return text;
}

QVariant TRowListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole &&
        m_rightAligned.contains(section))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return m_headers.value(section);
}

Qt::ItemFlags TRowListModel::flags(const QModelIndex& index) const {
    // Items can be selected but never edited, since ItemIsEditable is not among the flags.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}
