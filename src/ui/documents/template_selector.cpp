/*
 * A dialog lists document templates in a flat, read-only table model and lets the user pick or
 * delete one. Prepare() or PrepareGeneral() sets the template group and the type and category
 * filters. btnShowClick() then reloads the rows from TLetterTemplate::List and keeps the earlier
 * selection by id where it can. A double click, Enter on a selected row, or the Select button
 * accepts the dialog, and the caller then reads SelectedId(). Shared() keeps one instance in a
 * static QPointer, so the filters and rows last from one showing to the next.
 */
#include "documents/template_selector.h"

#include "data/dayserial.h"
#include "documents/letter.h"
#include "shell/listviews.h"
#include "shell/messages.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
#include <QVBoxLayout>

// The selector's rows as plain values; the id of each row is its Qt::UserRole.
class TTemplateListModel : public QAbstractTableModel {
public:
    // The order of these values gives the view's section numbers and indexes the header titles;
    // ColumnCount is the number of columns.
    enum Column { ColType, ColCategory, ColDescription, ColModified, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // A full reset, because the whole list is replaced; views lose their selection, which is why
    // btnShowClick reads the selected id first and restores it afterwards.
    void setRows(QList<TTemplateRow> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // A row outside the list is ignored, so the -1 that rowOfId returns for a missing id needs no
    // check by the caller.
    void removeRowAt(int row) {
        if (row < 0 || row >= m_rows.size())
            return;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    // -1 outside the list, the same value SelectedId uses for "nothing selected".
    int idAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row].id : -1; }
    // A linear search that returns the first row with this id, or -1 when it is absent; selectRow
    // turns -1 into an empty selection.
    int rowOfId(int id) const {
        for (int row = 0; row < m_rows.size(); ++row) {
            if (m_rows[row].id == id)
                return row;
        }
        return -1;
    }

    // A flat table: only the invisible root has rows or columns.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        // Rejects indexes from another model or with a parent, so the m_rows lookup below stays in
        // range.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const TTemplateRow& row = m_rows[index.row()];
        if (role == Qt::UserRole)
            return row.id;
        // Tooltips repeat the cell's display text; every other role is empty.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        switch (index.column()) {
        case ColType: {
            // A type this program never writes still shows something to tell the rows apart.
            const QString name = DocumentTypeName(row.type);
            return name.isEmpty() ? QString::number(row.type) : name;
        }
        case ColCategory:
            return row.category;
        case ColDescription:
            return row.desc;
        case ColModified:
            return DaySerial::formatDateTime(row.date);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Indexed by Column, so this array and the enum must keep the same order.
        static const char* const titles[ColumnCount] = {"Type", "Category", "Description",
                                                        "Modified"};
        return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section])
                                                     : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // There is no ItemIsEditable flag, so cells can be selected but never edited.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                               : Qt::NoItemFlags;
    }

private:
    QList<TTemplateRow> m_rows;
};

namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter belongs to the focused control: no button takes it from the list or the boxes.
    button->setAutoDefault(false);
    return button;
}
} // namespace

TfrmTemplateS::TfrmTemplateS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTemplateS"));
    setWindowTitle(QStringLiteral("Templates"));

    auto* heading = new QLabel(QStringLiteral("Show templates for:"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_cmbDocType = new QComboBox(this);
    m_cmbDocType->setObjectName(QStringLiteral("cmbDocType"));
    m_cmbDocType->addItem(QStringLiteral("All"));
    // Entry 0 is "All" and entry i+1 is type i, so currentIndex() - 1 gives the type number (-1
    // for All), as Prepare, btnShowClick and cmbDocTypeChange assume.
    for (const QLatin1String name : DocumentTypeNames)
        m_cmbDocType->addItem(QString(name));
    auto* lblType = new QLabel(QStringLiteral("&Type:"), this);
    lblType->setBuddy(m_cmbDocType);

    m_cmbCat = new QComboBox(this);
    m_cmbCat->setObjectName(QStringLiteral("cmbCat"));
    m_cmbCat->addItem(QStringLiteral("All"));
    // With a fixed minimum contents length, the box does not change width each time its category
    // list is rebuilt.
    m_cmbCat->setMinimumContentsLength(16);
    m_cmbCat->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* lblCat = new QLabel(QStringLiteral("C&ategory:"), this);
    lblCat->setBuddy(m_cmbCat);

    m_chkShowAllTemplates =
        new QCheckBox(QStringLiteral("Show a&ll templates (Client and General)"), this);
    m_chkShowAllTemplates->setObjectName(QStringLiteral("chkShowAllTemplates"));

    auto* btnShow = makeButton(this, "btnShow", QStringLiteral("&Show"));
    m_btnSelect = makeButton(this, "btnSelect", QStringLiteral("S&elect"));
    auto* btnDelete = makeButton(this, "btnDelete", QStringLiteral("&Delete"));
    auto* btnClose = makeButton(this, "btnClose", QStringLiteral("&Close"));

    m_model = new TTemplateListModel(this);
    m_lvTemplates = new QTreeView(this);
    m_lvTemplates->setObjectName(QStringLiteral("lvTemplates"));
    m_lvTemplates->setAccessibleName(QStringLiteral("Templates"));
    m_lvTemplates->setModel(m_model);
    SetupRecordList(m_lvTemplates);
    m_lvTemplates->setRootIsDecorated(false);
    m_lvTemplates->setItemsExpandable(false);
    m_lvTemplates->setUniformRowHeights(true);
    m_lvTemplates->setAllColumnsShowFocus(true);
    // With sorting off and a header that cannot be clicked, rows stay in the order
    // TLetterTemplate::List returned them.
    m_lvTemplates->setSortingEnabled(false);
    QHeaderView* header = m_lvTemplates->header();
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    // The description takes any spare width; the other three columns start at 100 pixels.
    header->setSectionResizeMode(TTemplateListModel::ColDescription, QHeaderView::Stretch);
    for (const int column : {int(TTemplateListModel::ColType), int(TTemplateListModel::ColCategory),
                             int(TTemplateListModel::ColModified)})
        header->resizeSection(column, 100);
    // Lets eventFilter see key presses on the list before the view handles them.
    m_lvTemplates->installEventFilter(this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(lblType);
    filters->addWidget(m_cmbDocType);
    filters->addWidget(lblCat);
    filters->addWidget(m_cmbCat, 1);
    filters->addWidget(m_chkShowAllTemplates);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnShow);
    buttons->addStretch(1);
    buttons->addWidget(m_btnSelect);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnClose);
    auto* top = new QVBoxLayout;
    top->addWidget(heading);
    top->addLayout(filters);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_lvTemplates, 1);
    resize(640, 400);

    // A type change only rebuilds the category list; the rows are reloaded when Show is clicked or
    // Prepare runs.
    connect(m_cmbDocType, &QComboBox::currentIndexChanged, this, &TfrmTemplateS::cmbDocTypeChange);
    connect(btnShow, &QPushButton::clicked, this, &TfrmTemplateS::btnShowClick);
    connect(m_btnSelect, &QPushButton::clicked, this, &TfrmTemplateS::btnSelectClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmTemplateS::btnDeleteClick);
    // reject() only hides the dialog, so the object remains for Shared() to reuse.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lvTemplates, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on empty space gives an invalid index and selects nothing.
        if (index.isValid())
            btnSelectClick();
    });
}

TfrmTemplateS::~TfrmTemplateS() = default;

// The parent is used only when a new dialog is created. If the dialog is destroyed (for example
// with its parent window), the QPointer becomes null and a new one is made.
TfrmTemplateS& TfrmTemplateS::Shared(QWidget* parent) {
    static QPointer<TfrmTemplateS> shared;
    if (!shared)
        shared = new TfrmTemplateS(parent ? parent->window() : nullptr);
    return *shared;
}

void TfrmTemplateS::Prepare(int group, int type, int category) {
    m_group = group;
    // A type outside the combo's range falls back to entry 0 ("All"); for example, type 2 selects
    // entry 3 when the combo has more than 3 entries.
    const int typeEntry = type >= 0 && type + 1 < m_cmbDocType->count() ? type + 1 : 0;
    {
        // Signals are blocked and cmbDocTypeChange is called directly. This rebuilds the category
        // list exactly once, even when the index did not change and no signal would have fired,
        // and it must happen before the category position is applied.
        const QSignalBlocker blocker(m_cmbDocType);
        m_cmbDocType->setCurrentIndex(typeEntry);
    }
    cmbDocTypeChange();
    // The category is a position in the rebuilt list, offset by one for "All"; an out-of-range
    // position selects "All".
    m_cmbCat->setCurrentIndex(category >= 0 && category + 1 < m_cmbCat->count() ? category + 1 : 0);
    m_btnSelect->setText(QStringLiteral("S&elect"));
    // Reloads the rows with the new filters.
    btnShowClick();
}

void TfrmTemplateS::PrepareGeneral() {
    Prepare(DocumentOwner::GeneralTemplate, -1, -1);
    // This must come after Prepare, which resets the text to "Select".
    m_btnSelect->setText(QStringLiteral("&New document"));
}

int TfrmTemplateS::SelectedId() const {
    // Uses only the first selected row.
    const QModelIndexList rows = m_lvTemplates->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : m_model->idAt(rows.first().row());
}

void TfrmTemplateS::btnShowClick() {
    // Read before setRows, which clears the selection.
    const int selected = SelectedId();
    const int type = m_cmbDocType->currentIndex() - 1;
    // No value means no category filter; otherwise the filter is the category's text.
    std::optional<QString> category;
    if (m_cmbCat->currentIndex() > 0)
        category = m_cmbCat->currentText();
    m_model->setRows(
        TLetterTemplate::List(m_group, type, category, m_chkShowAllTemplates->isChecked()));
    // If the template is no longer listed, rowOfId gives -1 and the selection is cleared.
    selectRow(m_model->rowOfId(selected));
}

void TfrmTemplateS::btnSelectClick() {
    accept();
}

void TfrmTemplateS::btnDeleteClick() {
    const int id = SelectedId();
    if (id < 0) {
        TMessages::error(this, QStringLiteral("No template selected"));
        return;
    }
    if (TMessages::okCancel(
            this, QStringLiteral("Are you sure you want to delete the selected template?")) !=
        QMessageBox::Ok)
        return;
    // The template is removed from storage first, and then from the model by its id.
    TLetterTemplate(m_group).Delete(id);
    const int row = m_model->rowOfId(id);
    // If the id is not in the model, row is -1: removeRowAt ignores it and the selectRow below
    // clears the selection. For example, deleting row 2 of 5 selects the new row 2, and deleting
    // row 4 of 5 selects row 3.
    m_model->removeRowAt(row);
    // The row that moved up into its place, or the new last row.
    selectRow(row < m_model->rowCount() ? row : m_model->rowCount() - 1);
}

void TfrmTemplateS::cmbDocTypeChange() {
    // Clearing the list and adding "All" back keeps entry 0 as "All", which btnShowClick and
    // Prepare rely on.
    m_cmbCat->clear();
    m_cmbCat->addItem(QStringLiteral("All"));
    const int type = m_cmbDocType->currentIndex() - 1;
    if (type >= 0) {
        // The categories are one per line, with CRLF or LF; SkipEmptyParts drops blank lines and
        // the empty part after a trailing line break.
        static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
        m_cmbCat->addItems(TLetter::GetCategories(type).split(lineBreak, Qt::SkipEmptyParts));
    }
    m_cmbCat->setCurrentIndex(0);
}

void TfrmTemplateS::selectRow(int row) {
    QItemSelectionModel* selection = m_lvTemplates->selectionModel();
    if (row < 0 || row >= m_model->rowCount()) {
        selection->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // ClearAndSelect with Rows selects the whole row only, and also makes it the current item for
    // keyboard movement.
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_lvTemplates->scrollTo(index);
}

bool TfrmTemplateS::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a row chooses it, as a double click does.
    if (watched == m_lvTemplates && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter with nothing selected goes on to the view as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SelectedId() >= 0) {
            btnSelectClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
