/*
 * Builds the non-modal find and replace window, which only passes on what the user asks for: its
 * three action buttons emit the FindNext, Replace and ReplaceAll signals, and whoever listens
 * reads FindText, ReplaceText and Flags when they fire. ShowFor switches one instance between the
 * find and replace layouts by hiding or showing the replace row and its two buttons on each call.
 * updateButtons keeps the three action buttons disabled while the find text is empty; it runs once
 * at construction and then on every edit of that field.
 */
#include "documents/find_replace_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFindReplace::TfrmFindReplace(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFindReplace"));
    // Non-modal, so the document stays editable while the window is open between searches.
    setModal(false);
    auto* form = new QFormLayout;
    m_edtFind = new QLineEdit(this);
    m_edtFind->setObjectName(QStringLiteral("edtFind"));
    m_edtFind->setAccessibleName(QStringLiteral("Find what:"));
    auto* lblFind = new QLabel(QStringLiteral("Fi&nd what:"), this);
    lblFind->setBuddy(m_edtFind);
    form->addRow(lblFind, m_edtFind);
    m_edtReplace = new QLineEdit(this);
    m_edtReplace->setObjectName(QStringLiteral("edtReplace"));
    m_edtReplace->setAccessibleName(QStringLiteral("Replace with:"));
    m_lblReplace = new QLabel(QStringLiteral("Re&place with:"), this);
    m_lblReplace->setBuddy(m_edtReplace);
    form->addRow(m_lblReplace, m_edtReplace);
    m_chkCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_chkCase->setObjectName(QStringLiteral("chkMatchCase"));
    m_chkCase->setAccessibleName(QStringLiteral("Match case"));
    m_chkWords = new QCheckBox(QStringLiteral("Find &whole words only"), this);
    m_chkWords->setObjectName(QStringLiteral("chkWholeWords"));
    m_chkWords->setAccessibleName(QStringLiteral("Find whole words only"));
    form->addRow(m_chkCase);
    form->addRow(m_chkWords);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_btnFindNext = buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole);
    m_btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    m_btnReplace = buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::ActionRole);
    m_btnReplace->setObjectName(QStringLiteral("btnReplace"));
    m_btnReplaceAll =
        buttons->addButton(QStringLiteral("Replace &All"), QDialogButtonBox::ActionRole);
    m_btnReplaceAll->setObjectName(QStringLiteral("btnReplaceAll"));
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    // As the default button, Find Next is what Enter in the find field triggers, not Close.
    m_btnFindNext->setDefault(true);
    connect(m_btnFindNext, &QPushButton::clicked, this, &TfrmFindReplace::FindNext);
    connect(m_btnReplace, &QPushButton::clicked, this, &TfrmFindReplace::Replace);
    connect(m_btnReplaceAll, &QPushButton::clicked, this, &TfrmFindReplace::ReplaceAll);
    // Close has RejectRole, so it ends in reject and hides the window, the same path Escape takes.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edtFind, &QLineEdit::textChanged, this, &TfrmFindReplace::updateButtons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(buttons);
    // The find field starts empty, so this first call leaves the three action buttons disabled.
    updateButtons();
}

void TfrmFindReplace::ShowFor(bool replace, const QString& findText) {
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    // Visibility is set both ways on every call, so a Find after a Replace hides what the Replace
    // showed.
    for (QWidget* w : {static_cast<QWidget*>(m_lblReplace), static_cast<QWidget*>(m_edtReplace),
                       static_cast<QWidget*>(m_btnReplace), static_cast<QWidget*>(m_btnReplaceAll)})
        w->setVisible(replace);
    // An empty findText keeps whatever was typed last, so reopening with nothing selected repeats
    // the previous search text.
    if (!findText.isEmpty())
        m_edtFind->setText(findText);
    // Refits the window after rows were hidden or shown.
    adjustSize();
    show();
    // An already open window is brought to the front and activated; show alone leaves it where it
    // is.
    raise();
    activateWindow();
    m_edtFind->setFocus();
    // Selected so that typing replaces the preset text at once.
    m_edtFind->selectAll();
}

QString TfrmFindReplace::FindText() const {
    return m_edtFind->text();
}

QString TfrmFindReplace::ReplaceText() const {
    return m_edtReplace->text();
}

// No flags means case-insensitive substring matching; each checked box adds its flag, e.g. both
// checked gives FindCaseSensitively | FindWholeWords.
QTextDocument::FindFlags TfrmFindReplace::Flags() const {
    QTextDocument::FindFlags flags;
    if (m_chkCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (m_chkWords->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

void TfrmFindReplace::updateButtons() {
    // Only emptiness is checked; a find text of spaces alone still enables the buttons.
    const bool any = !m_edtFind->text().isEmpty();
    for (QPushButton* b : {m_btnFindNext, m_btnReplace, m_btnReplaceAll})
        b->setEnabled(any);
}
