/*
 * A dialog that builds a search condition from a list of criteria. The user picks a field, an
 * operator and a value, and Add appends them to m_criteria. The Parameters list is always redrawn
 * from m_criteria's lines, never edited directly. OK builds m_condition from the criteria before
 * accepting, and the records view reads it after exec returns. Because the dialog is reused, its
 * criteria persist between openings. Each showing renames the Other fields after the current
 * settings.
 */
#include "search/advanced_search.h"

#include "shell/buttons.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAdvancedSearch::TfrmAdvancedSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAdvancedSearch"));
    setWindowTitle(tr("Advanced search"));

    auto* gbFields = new QGroupBox(tr("Fields"), this);
    m_lbFields = new QListWidget(gbFields);
    m_lbFields->setObjectName(QStringLiteral("lbFields"));
    m_lbFields->setAccessibleName(gbFields->title());
    // A row of this list is used as the field index when a criterion is added, so the captions'
    // order must match m_criteria's field order.
    m_lbFields->addItems(m_criteria.FieldCaptions());
    (new QVBoxLayout(gbFields))->addWidget(m_lbFields);

    auto* gbConditions = new QGroupBox(tr("Conditions"), this);
    auto* lblOpers = new QLabel(tr("is:"), gbConditions);
    m_cmbOpers = new QComboBox(gbConditions);
    m_cmbOpers->setObjectName(QStringLiteral("cmbOpers"));
    m_cmbOpers->setEditable(true);
    // The box accepts typed text but never adds it to the list. Button3Click maps the text back to
    // one of the listed operators.
    m_cmbOpers->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& op : TAdvancedCriteria::Operators())
        m_cmbOpers->addItem(op.caption);
    m_cmbOpers->setCurrentIndex(0);
    // The label names the box (a Linux screen reader hears it through the buddy relation,
    // since there the box's own name is its text) and the text box inside it.
    m_cmbOpers->setAccessibleName(lblOpers->text());
    m_cmbOpers->lineEdit()->setAccessibleName(lblOpers->text());
    lblOpers->setBuddy(m_cmbOpers);
    auto* lblValue = new QLabel(tr("Value:"), gbConditions);
    m_edtCondition = new QLineEdit(gbConditions);
    m_edtCondition->setObjectName(QStringLiteral("edtCondition"));
    lblValue->setBuddy(m_edtCondition);
    // The relation box stays hidden: every criterion is joined by "And".
    auto* lblRelation = new QLabel(tr("Relationship"), gbConditions);
    m_cmbRelation = new QComboBox(gbConditions);
    m_cmbRelation->setObjectName(QStringLiteral("cmbRelation"));
    // The hidden box keeps its first item, so each criterion is added with the translated "And".
    m_cmbRelation->addItems({tr("And"), tr("Or")});
    m_cmbRelation->setAccessibleName(lblRelation->text());
    lblRelation->setBuddy(m_cmbRelation);
    lblRelation->hide();
    m_cmbRelation->hide();
    auto* conditions = new QGridLayout(gbConditions);
    conditions->addWidget(lblOpers, 0, 0);
    conditions->addWidget(m_cmbOpers, 0, 1);
    conditions->addWidget(lblValue, 1, 0);
    conditions->addWidget(m_edtCondition, 1, 1);
    conditions->addWidget(lblRelation, 2, 0);
    conditions->addWidget(m_cmbRelation, 2, 1);
    conditions->setRowStretch(3, 1);

    auto* btnAdd = MakeButton(this, "Button3", tr("Add >>"));
    // The remove, OK and Cancel buttons are all set not to become default. Enter in this dialog
    // therefore adds a criterion rather than closing it.
    btnAdd->setDefault(true); // Enter adds the criterion
    auto* btnRemove = MakeButton(this, "Button4", tr("<< Remove "));
    auto* btnRemoveAll = MakeButton(this, "Button5", tr("<< Remove all"));
    for (QPushButton* b : {btnRemove, btnRemoveAll})
        b->setAutoDefault(false);
    auto* middle = new QVBoxLayout;
    middle->addWidget(gbConditions);
    middle->addWidget(btnAdd);
    middle->addWidget(btnRemove);
    middle->addWidget(btnRemoveAll);
    middle->addStretch();

    auto* gbParameters = new QGroupBox(tr("Parameters"), this);
    m_lbCriteria = new QListWidget(gbParameters);
    m_lbCriteria->setObjectName(QStringLiteral("lbCriteria"));
    m_lbCriteria->setAccessibleName(gbParameters->title());
    (new QVBoxLayout(gbParameters))->addWidget(m_lbCriteria);

    auto* columns = new QHBoxLayout;
    columns->addWidget(gbFields, 1);
    columns->addLayout(middle);
    columns->addWidget(gbParameters, 2);

    auto* btnOk = MakeButton(this, "Button1", tr("OK"));
    auto* btnCancel = MakeButton(this, "Button2", tr("Cancel"));
    for (QPushButton* b : {btnOk, btnCancel})
        b->setAutoDefault(false);
    auto* box = new QDialogButtonBox(this);
    box->addButton(btnOk, QDialogButtonBox::AcceptRole);
    box->addButton(btnCancel, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(box);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmAdvancedSearch::Button3Click);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmAdvancedSearch::Button4Click);
    connect(btnRemoveAll, &QPushButton::clicked, this, &TfrmAdvancedSearch::Button5Click);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // The condition is built before accept, so it matches the listed criteria when exec
        // returns Accepted. Cancel leaves the last built condition in place.
        BuildCondition();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 380);
}

void TfrmAdvancedSearch::showEvent(QShowEvent* event) {
    // The fields are renamed before the base show, so the dialog first appears with the current
    // names.
    FormShow();
    QDialog::showEvent(event);
}

void TfrmAdvancedSearch::FormShow() {
    // The Other fields always carry the names currently configured, also after a change in
    // the options, and criteria already listed follow them.
    const TAppSettings& settings = TAppSettings::instance();
    m_criteria.SetOtherNames(settings.Other1Name, settings.Other2Name, settings.Other3Name);
    const QStringList captions = m_criteria.FieldCaptions();
    // The field list was filled from the same captions in the constructor, so there is one item
    // per caption.
    for (int i = 0; i < captions.size(); ++i)
        m_lbFields->item(i)->setText(captions[i]);
    // The list is rebuilt so that criteria already listed show the new Other names. The current
    // row is kept where possible.
    ShowCriteria(m_lbCriteria->currentRow());
}

void TfrmAdvancedSearch::ShowCriteria(int selectRow) {
    m_lbCriteria->clear();
    m_lbCriteria->addItems(m_criteria.Lines());
    // The requested row is clamped to the list. With 3 lines, a request for row 3 (left after
    // removing the last of 4) selects row 2. An empty list gives -1, and nothing is selected.
    if (selectRow >= m_lbCriteria->count())
        selectRow = m_lbCriteria->count() - 1;
    if (selectRow >= 0)
        m_lbCriteria->setCurrentRow(selectRow);
}

void TfrmAdvancedSearch::Button3Click() {
    const int field = m_lbFields->currentRow();
    // A current row can exist without being selected, so the item must also be selected.
    if (field < 0 || !m_lbFields->currentItem()->isSelected()) {
        TMessages::information(this, tr("You have not selected an item from the list"));
        m_lbFields->setFocus();
        return;
    }
    // A typed condition must be one of the four; anything else would not be a valid test.
    const int oper = TAdvancedCriteria::OperatorIndex(m_cmbOpers->currentText());
    if (oper < 0) {
        TMessages::error(this, tr("Choose a condition from the list: Equal to, Contains, Not "
                                  "equal to or Does not contain"));
        m_cmbOpers->setFocus();
        return;
    }
    // Typed text is replaced by the listed caption of the operator it matched.
    m_cmbOpers->setCurrentIndex(oper);
    m_criteria.Add(field, oper, m_edtCondition->text(), m_cmbRelation->currentText());
    // The newly added criterion is the last line, and it is selected.
    ShowCriteria(m_criteria.Count() - 1);
}

void TfrmAdvancedSearch::Button4Click() {
    const int row = m_lbCriteria->currentRow();
    if (row < 0 || !m_lbCriteria->currentItem()->isSelected()) {
        TMessages::information(this, tr("You have not selected an item from the list"));
        return;
    }
    m_criteria.Remove(row);
    // After the removal the same row holds the next criterion, or is clamped to the new last line.
    ShowCriteria(row);
}

void TfrmAdvancedSearch::Button5Click() {
    m_criteria.Clear();
    // -1 leaves the emptied list with nothing selected.
    ShowCriteria(-1);
}

void TfrmAdvancedSearch::BuildCondition() {
    m_condition = m_criteria.Condition();
}
