#pragma once

#include "search/searchstores.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <vector>

// The hits of the search window: "ID", "Result", "Found in" and the found text in context. A
// plain list of values, so hundreds of thousands of hits (an empty search text lists every
// row) arrive in batches without an item per row. With no hits after a search it holds the one
// row "No items found", which has no hit.
class TSearchResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColId, ColResult, ColFoundIn, ColContext };
    // The found text's match: its start and length within the context text.
    static constexpr int MatchRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void clear();
    void append(std::vector<TSearchHit> hits);
    void setNothingFound();
    // The hit of a row; nullptr for the "No items found" row or a row outside the list.
    const TSearchHit* hitAt(int row) const;
    int hitCount() const { return int(m_hits.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<TSearchHit> m_hits;
    bool m_nothingFound = false;
};

// Draws the found text with the match in bold.
class TMatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
