/*
 * Holds search hits in a flat vector and shows them as a four-column table, with a delegate that
 * paints the context column with its match in bold. The dialog calls clear before a search, append
 * for each batch, and setNothingFound when a completed search has no hits; that flag makes the
 * model show one placeholder row with no hit behind it. MatchRole carries a hit's match start and
 * length as the x and y of a QPoint for the delegate.
 */
#include "search/searchresults.h"

#include <QApplication>
#include <QPainter>

void TSearchResultModel::clear() {
    beginResetModel();
    m_hits.clear();
    // Gives back the capacity left by a large earlier search.
    m_hits.shrink_to_fit();
    m_nothingFound = false;
    endResetModel();
}

void TSearchResultModel::append(std::vector<TSearchHit> hits) {
    if (hits.empty())
        return;
    const int first = int(m_hits.size());
    // Example: with 5000 rows listed and a batch of 2000, rows 5000 to 6999 are announced.
    beginInsertRows({}, first, first + int(hits.size()) - 1);
    m_hits.insert(m_hits.end(), std::make_move_iterator(hits.begin()),
                  std::make_move_iterator(hits.end()));
    endInsertRows();
}

void TSearchResultModel::setNothingFound() {
    beginResetModel();
    m_hits.clear();
    // The hits are dropped and the flag set within one reset, so views see the single placeholder
    // row.
    m_nothingFound = true;
    endResetModel();
}

const TSearchHit* TSearchResultModel::hitAt(int row) const {
    return row >= 0 && row < int(m_hits.size()) ? &m_hits[size_t(row)] : nullptr;
}

int TSearchResultModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // The placeholder counts as one row.
    return m_nothingFound ? 1 : int(m_hits.size());
}

int TSearchResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant TSearchResultModel::data(const QModelIndex& index, int role) const {
    // An index that does not belong to this model, or lies out of range, gets no data.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (m_nothingFound) {
        if (role == Qt::DisplayRole && index.column() == ColResult)
            return tr("No items found");
        return {};
    }
    const TSearchHit& hit = m_hits[size_t(index.row())];
    // Only the context column answers MatchRole.
    if (role == MatchRole && index.column() == ColContext)
        return QPoint(hit.matchStart, hit.matchLength);
    // Result and the found text also serve as tooltips, so clipped text can be read in full; ID
    // and "Found in" give none.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case ColId:
        return role == Qt::DisplayRole ? QVariant(QString::number(hit.id)) : QVariant();
    case ColResult:
        return hit.result;
    case ColFoundIn:
        return role == Qt::DisplayRole
                   ? QVariant(QString::fromLatin1(SearchStores::Stores().at(hit.store).foundIn))
                   : QVariant();
    case ColContext:
        return hit.context;
    default:
        return {};
    }
}

QVariant TSearchResultModel::headerData(int section, Qt::Orientation orientation,
                                        int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColId:
        return tr("ID");
    case ColResult:
        return tr("Result");
    case ColFoundIn:
        return tr("Found in");
    case ColContext:
        return tr("Found text");
    default:
        return {};
    }
}

Qt::ItemFlags TSearchResultModel::flags(const QModelIndex& index) const {
    // Every valid row, the placeholder too, can be selected.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

void TMatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const QPoint match = index.data(TSearchResultModel::MatchRole).toPoint();
    // The placeholder gets no MatchRole value, and an empty QVariant gives the point (0,0); a zero
    // or negative length, or a negative start, falls back to plain painting.
    if (match.x() < 0 || match.y() <= 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The text is cleared so the style draws background, selection and focus without it; the text
    // is drawn by hand below.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                           .adjusted(3, 0, -3, 0);
    // Example: "abc def" with match (4,3) splits into "abc ", "def" and "".
    const QString parts[] = {text.left(match.x()), text.mid(match.x(), match.y()),
                             text.mid(match.x() + match.y())};
    QFont bold = opt.font;
    bold.setBold(true);
    painter->save();
    painter->setClipRect(area);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                           : QPalette::Text));
    int x = area.left();
    // Each part starts where the last ended and is elided to the width left, so a long tail is cut
    // while the bold match stays; the loop stops once the right edge is reached.
    for (int i = 0; i < 3 && x < area.right(); ++i) {
        const QFont& font = i == 1 ? bold : opt.font;
        painter->setFont(font);
        const QFontMetrics metrics(font);
        const QString shown = metrics.elidedText(parts[i], Qt::ElideRight, area.right() - x);
        painter->drawText(QRect(x, area.top(), area.right() - x, area.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        x += metrics.horizontalAdvance(shown);
    }
    painter->restore();
}
