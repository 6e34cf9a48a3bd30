#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariant>

// One row of a record list: the record's id (the "ID" column, in decimal), the texts of the
// other columns, and what the list keeps of the record besides (a document's source, a
// note's text).
struct TListRow {
    int id = 0;
    QStringList cells;
    QVariant data;
};

// The rows of a small record list (a client's documents, notes or contacts; the general
// documents) as plain values, so a list of thousands loads without an item per row. The first
// column is always "ID".
class TRowListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // headers: the columns after "ID".
    explicit TRowListModel(const QStringList& headers, QObject* parent = nullptr);

    void setRows(QList<TListRow> rows);
    int idAt(int row) const;        // 0 for a row outside the list
    int rowOfId(int id) const;      // -1 when the id is not listed
    QVariant dataAt(int row) const; // invalid for a row outside the list
    void removeId(int id);          // the row of that id, when listed
    // Columns (0 = "ID") whose texts and header are right-aligned: amounts.
    void setRightAligned(const QList<int>& columns) { m_rightAligned = columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_headers;
    QList<TListRow> m_rows;
    QList<int> m_rightAligned;
};
