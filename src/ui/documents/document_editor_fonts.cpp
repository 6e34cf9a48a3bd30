// The document editor's toolbar "Font": the font name and size boxes that follow the caret,
// and the merge fields with the other ready-made insertions.
#include "data/client.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "shell/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QToolBar>

// Builds the toolbar's font name, font size and merge-field boxes and keeps them in step with the
// editor. UpdateFontBoxes fills the boxes from the caret's character format while m_updatingFont
// is set, and records the shown texts in m_shownFamily and m_shownSize. The click handlers return
// at once while that flag is set; otherwise they merge the chosen family or size into the editor's
// current format. Merge fields and ready-made entries become text inserted at the caret through
// InsertText.
void TfrmDocumentEditor::CreateFontBoxes(QToolBar* bar) {
    m_cmbFontName = new QFontComboBox(bar);
    m_cmbFontName->setObjectName(QStringLiteral("RVFontComboBox1"));
    m_cmbFontName->setAccessibleName(QStringLiteral("Font name"));
    m_cmbFontName->setToolTip(QStringLiteral("Font name"));
    m_cmbFontName->lineEdit()->setAccessibleName(QStringLiteral("Font name"));
    // NoInsert keeps a typed name out of the list, and RVFontComboBox1Click then accepts only
    // names the list already holds.
    m_cmbFontName->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFontName->setMaxVisibleItems(20);
    bar->addWidget(m_cmbFontName);

    m_cmbFontSize = new QComboBox(bar);
    m_cmbFontSize->setObjectName(QStringLiteral("RVFontSizeComboBox1"));
    m_cmbFontSize->setAccessibleName(QStringLiteral("Font size"));
    m_cmbFontSize->setToolTip(QStringLiteral("Font size"));
    m_cmbFontSize->setEditable(true);
    m_cmbFontSize->lineEdit()->setAccessibleName(QStringLiteral("Font size"));
    m_cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFontSize->setMaxVisibleItems(20);
    m_cmbFontSize->setMinimumContentsLength(3);
    bar->addWidget(m_cmbFontSize);

    m_cmbMergeFields = new QComboBox(bar);
    m_cmbMergeFields->setObjectName(QStringLiteral("cmbMergeFields"));
    m_cmbMergeFields->setAccessibleName(QStringLiteral("Merge field"));
    m_cmbMergeFields->setToolTip(QStringLiteral("Merge field"));
    m_cmbMergeFields->setMaxVisibleItems(20);
    // Item 0 is the prompt, so item n + 1 is MergeFields()[n]; cmbMergeFieldsChange relies on that
    // offset.
    m_cmbMergeFields->addItem(TMergeFields::BoxPrompt());
    for (const TMergeField& field : MergeFields())
        m_cmbMergeFields->addItem(field.caption);
    // Shown once the window has a client to take the values from.
    bar->addSeparator();
    m_mergeBoxAction = bar->addWidget(m_cmbMergeFields);
    m_mergeBoxAction->setVisible(false);

    connect(m_cmbFontName, &QComboBox::activated, this, &TfrmDocumentEditor::RVFontComboBox1Click);
    // Leaving a box applies what was typed into it; passing through it changes nothing.
    connect(m_cmbFontName->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Compares with the text UpdateFontBoxes last showed: tabbing through a box that shows 12
        // leaves 12 and applies nothing, while typing 14 applies it.
        if (m_cmbFontName->currentText().trimmed() != m_shownFamily)
            RVFontComboBox1Click();
    });
    connect(m_cmbFontSize, &QComboBox::activated, this,
            &TfrmDocumentEditor::RVFontSizeComboBox1Click);
    connect(m_cmbFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_cmbFontSize->currentText().trimmed() != m_shownSize)
            RVFontSizeComboBox1Click();
    });
    connect(m_cmbMergeFields, &QComboBox::activated, this,
            &TfrmDocumentEditor::cmbMergeFieldsChange);
}

// Rebuilt from the current settings on each call, so the three Other names used for captions and
// for inserted fields are the ones set at that moment.
QList<TMergeField> TfrmDocumentEditor::MergeFields() {
    const TAppSettings& settings = TAppSettings::instance();
    return TMergeFields::All({settings.Other1Name, settings.Other2Name, settings.Other3Name});
}

void TfrmDocumentEditor::SetClient(TClient* client) {
    // This only ever shows the merge box: a null client, or one with an id of 0 or below, leaves
    // it as it was.
    m_client = client;
    // The box sits in a toolbar, whose action for it shows and hides it.
    if (client && client->id > 0)
        m_mergeBoxAction->setVisible(true);
}

void TfrmDocumentEditor::cmbMergeFieldsChange(int index) {
    // Index 0 is the prompt and -1 means nothing is chosen; picking item 3 inserts
    // MergeFields()[2], then the box goes back to the prompt and focus returns to the text.
    if (index <= 0)
        return;
    InsertMergeField(index - 1);
    m_cmbMergeFields->setCurrentIndex(0);
    FocusEditor();
}

void TfrmDocumentEditor::InsertMergeField(int field) {
    const QList<TMergeField> fields = MergeFields();
    if (field < 0 || field >= fields.size())
        return;
    // The details page's values as shown now, unsaved edits included.
    const TMergeFields::ValueSource source =
        m_client ? TMergeFields::FromControls(m_client->controls) : TMergeFields::NoClient();
    InsertText(source(fields[field].column));
}

void TfrmDocumentEditor::InsertEntry(TInsertEntry entry) {
    const TMergeFields::ValueSource source =
        m_client ? TMergeFields::FromControls(m_client->controls) : TMergeFields::NoClient();
    const auto context = TMergeFields::TInsertContext::Current(TAppSettings::instance(), source);
    InsertText(TMergeFields::InsertEntryText(entry, context));
}

void TfrmDocumentEditor::InsertText(const QString& text) {
    QTextCursor cursor = m_rve->textCursor();
    TMergeFields::InsertText(cursor, text);
    m_rve->setTextCursor(cursor);
    m_rve->ensureCursorVisible();
}

void TfrmDocumentEditor::UpdateFontBoxes(const QTextCharFormat& format) {
    const QTextDocument* doc = m_document->TextDocument();
    // The style number: where this format stands in the document's list of formats.
    const int style = std::max<int>(0, int(doc->allFormats().indexOf(format)));
    m_panelStyle->setText(QStringLiteral("Style : ") + QString::number(style));

    // Properties the format leaves unset fall back to the document's default font.
    const QFont font = format.font().resolve(doc->defaultFont());
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? font.family() : families.first();
    // A point size of 0 means the format sets none, so the resolved font's size is used; 10.5 pt
    // shows as 11 after qRound.
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : font.pointSizeF();

    m_updatingFont = true;
    m_cmbFontName->setCurrentFont(QFont(family));
    // setEditText after setCurrentFont shows the family as the format names it, even one the list
    // lacks.
    m_cmbFontName->setEditText(family);
    FillSizes(family);
    m_cmbFontSize->setEditText(QString::number(qRound(size)));
    m_shownFamily = m_cmbFontName->currentText().trimmed();
    m_shownSize = m_cmbFontSize->currentText().trimmed();
    m_updatingFont = false;
}

void TfrmDocumentEditor::FillSizes(const QString& family) {
    QList<int> sizes = QFontDatabase::pointSizes(family);
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    // clear() also empties the edit text of an editable box, so the shown or typed size is saved
    // and put back.
    const QString text = m_cmbFontSize->currentText();
    m_cmbFontSize->clear();
    for (int size : sizes)
        m_cmbFontSize->addItem(QString::number(size));
    m_cmbFontSize->setEditText(text);
}

void TfrmDocumentEditor::RVFontComboBox1Click() {
    if (m_updatingFont)
        return;
    const QString name = m_cmbFontName->currentText().trimmed();
    m_updatingFont = true;
    FillSizes(name);
    m_updatingFont = false;
    // MatchFixedString matches without regard to case, so typing arial selects Arial and the
    // list's spelling goes into the format; a name not in the list only beeps.
    const int index = m_cmbFontName->findText(name, Qt::MatchFixedString);
    if (index < 0) {
        QApplication::beep();
    } else {
        m_cmbFontName->setCurrentIndex(index);
        QTextCharFormat format;
        format.setFontFamilies({m_cmbFontName->itemText(index)});
        m_rve->mergeCurrentCharFormat(format);
    }
    FocusEditor();
}

void TfrmDocumentEditor::RVFontSizeComboBox1Click() {
    if (m_updatingFont)
        return;
    ApplyFontSize();
    FocusEditor();
}

void TfrmDocumentEditor::ApplyFontSize() {
    bool ok = false;
    const int size = m_cmbFontSize->currentText().trimmed().toInt(&ok);
    // Accepts whole point sizes from 1 to 1638; 12.5 fails toInt, and any rejected text beeps and
    // changes nothing.
    if (!ok || size <= 0 || size > 1638) {
        QApplication::beep();
        return;
    }
    QTextCharFormat format;
    format.setFontPointSize(size);
    m_rve->mergeCurrentCharFormat(format);
}
