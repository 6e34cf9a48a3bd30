/*
 * Builds the client search page: a quick search bar and its buttons above a table of clients
 * backed by TClientListModel. The page only lays out the controls; the search buttons are not
 * connected here. A double click, or Return or Enter on the table, emits clientActivated with the
 * client's id. SelectedId and SelectId translate between the table selection and client ids
 * through the model.
 */
#include "records/clientsearchpage.h"

#include "records/clientlistmodel.h"
#include "shell/buttons.h"
#include "shell/listviews.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

TClientSearchPage::TClientSearchPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsSearch"));
    auto* page = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    auto* label = new QLabel(tr("Quick search:"), this);
    m_edtQuickSearch = new QLineEdit(this);
    m_edtQuickSearch->setObjectName(QStringLiteral("edtQuickSearch"));
    m_edtQuickSearch->setPlaceholderText(tr("Name, contact, address, telephone or client ID"));
    m_edtQuickSearch->setClearButtonEnabled(true);
    NameClearButton(m_edtQuickSearch, tr("Clear text"));
    m_edtQuickSearch->setAccessibleName(label->text());
    label->setBuddy(m_edtQuickSearch);
    m_btnGo = MakeButton(this, "btnGo", tr("Go"), tr("Run search"));
    // "Go" is the page's default button: Enter in the search box runs it.
    m_btnGo->setDefault(true);
    connect(m_edtQuickSearch, &QLineEdit::returnPressed, m_btnGo, &QPushButton::click);
    m_btnAdvSearch =
        MakeButton(this, "btnAdvSearch", tr("Advanced"), tr("Advanced search options"));
    m_btnClearSearch = MakeButton(this, "btnClearSearch", tr("Clear"), tr("Clear the search"));
    m_btnRefresh = MakeButton(this, "btnRefresh", tr("Refresh"), tr("Refresh listings"));
    bar->addWidget(label);
    bar->addWidget(m_edtQuickSearch, 1);
    bar->addWidget(m_btnGo);
    bar->addWidget(m_btnAdvSearch);
    bar->addWidget(m_btnClearSearch);
    bar->addWidget(m_btnRefresh);
    page->addLayout(bar);

    m_model = new TClientListModel(this);
    m_lvSearchResults = new QTableView(this);
    m_lvSearchResults->setObjectName(QStringLiteral("lvSearchResults"));
    m_lvSearchResults->setAccessibleName(tr("Clients"));
    m_lvSearchResults->setModel(m_model);
    SetupRecordList(m_lvSearchResults);
    QHeaderView* header = m_lvSearchResults->horizontalHeader();
    // The last column no longer takes the slack. Company name and address share it instead, and
    // the other columns get starting widths the user can drag.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(TClientListModel::ColCompanyName, QHeaderView::Stretch);
    header->setSectionResizeMode(TClientListModel::ColAddress, QHeaderView::Stretch);
    header->resizeSection(TClientListModel::ColId, 60);
    header->resizeSection(TClientListModel::ColPrimaryContact, 104);
    header->resizeSection(TClientListModel::ColOffice, 80);
    page->addWidget(m_lvSearchResults, 1);

    connect(m_lvSearchResults, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A row whose id is zero or less emits nothing.
        if (const int id = m_model->idAt(index.row()); id > 0)
            emit clientActivated(id);
    });
    // Widget-context shortcuts fire only while the table has focus, so Enter in the search box
    // still reaches Go.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), m_lvSearchResults);
        open->setContext(Qt::WidgetShortcut);
        connect(open, &QShortcut::activated, this, [this] {
            if (const int id = SelectedId(); id > 0)
                emit clientActivated(id);
        });
    }
}

int TClientSearchPage::SelectedId() const {
    const QModelIndexList rows = m_lvSearchResults->selectionModel()->selectedRows();
    // With several rows selected, the first one counts; no selection gives 0.
    return rows.isEmpty() ? 0 : m_model->idAt(rows.first().row());
}

void TClientSearchPage::SelectId(int id) {
    const int row = m_model->rowOfId(id);
    // An id not in the list leaves the selection as it was.
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 0);
    // Makes the whole row current and the only selection, then scrolls it into view.
    m_lvSearchResults->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_lvSearchResults->scrollTo(index);
}
