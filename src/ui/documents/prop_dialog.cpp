/*
 * Builds a properties window for one item of a document, with a tag and name on top and one tab
 * chosen by the item's kind: read-only text, a picture with its vertical alignment, or a
 * horizontal line's width and colour. The three pages are built once and kept in m_pages; SetKind
 * puts only the matching page into the tab widget, hides the tabs for kinds without a page, and
 * enables the name field only for pictures and tables. SetKind must come before the setters,
 * because it overwrites the name field and drops picture bytes from Change. Line colours travel as
 * the LineColor enum, used directly as the colour combo's index, and ColorOf and FromColor convert
 * it to and from QColor.
 */
#include "documents/prop_dialog.h"

#include "shell/messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Placeholders shown in the disabled name field of items that take no name.
const QString kNoNameForText = QStringLiteral("(not available for text)");
const QString kNoNameForBreaks = QStringLiteral("(not available for breaks)");

// A label whose buddy is the control, which takes the label's text as its accessible name.
void addRow(QFormLayout* form, const QString& label, QWidget* control) {
    auto* l = new QLabel(label);
    l->setBuddy(control);
    QString name = label;
    // e.g. "&Tag :" gives the accessible name "Tag :".
    control->setAccessibleName(name.remove(u'&'));
    form->addRow(l, control);
}
} // namespace

TfrmProp::TfrmProp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmProp"));
    setWindowTitle(QStringLiteral("Properties"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QFormLayout;
    m_edtTag = new QLineEdit;
    m_edtTag->setObjectName(QStringLiteral("edtTag"));
    m_edtName = new QLineEdit;
    m_edtName->setObjectName(QStringLiteral("edtName"));
    addRow(top, QStringLiteral("&Tag :"), m_edtTag);
    addRow(top, QStringLiteral("&Name :"), m_edtName);
    layout->addLayout(top);

    m_pc = new QTabWidget;
    m_pc->setObjectName(QStringLiteral("pc"));
    layout->addWidget(m_pc);

    // Text
    auto* tsText = new QWidget(this);
    // Built once here; SetKind only adds it to and removes it from the tab widget, whose clear
    // does not delete pages.
    tsText->hide();
    tsText->setObjectName(QStringLiteral("tsText"));
    auto* textLayout = new QVBoxLayout(tsText);
    m_memText = new QPlainTextEdit;
    m_memText->setObjectName(QStringLiteral("memText"));
    m_memText->setReadOnly(true);
    m_memText->setAccessibleName(QStringLiteral("Text"));
    textLayout->addWidget(m_memText);
    m_pages[0] = tsText;

    // Picture
    auto* tsPicture = new QWidget(this);
    tsPicture->hide();
    tsPicture->setObjectName(QStringLiteral("tsPicture"));
    auto* picLayout = new QVBoxLayout(tsPicture);
    m_imgPicture = new QLabel;
    m_imgPicture->setObjectName(QStringLiteral("imgPicture"));
    m_imgPicture->setAccessibleName(QStringLiteral("Picture"));
    m_imgPicture->setAlignment(Qt::AlignCenter);
    // The same 200 x 150 box that ShowPicture scales larger pictures into.
    m_imgPicture->setMinimumSize(200, 150);
    m_imgPicture->setFrameShape(QFrame::StyledPanel);
    picLayout->addWidget(m_imgPicture);
    m_btnChange = new QPushButton(QStringLiteral("C&hange..."));
    m_btnChange->setObjectName(QStringLiteral("btnChange"));
    connect(m_btnChange, &QPushButton::clicked, this, &TfrmProp::btnChangeClick);
    picLayout->addWidget(m_btnChange, 0, Qt::AlignLeft);
    auto* picForm = new QFormLayout;
    m_cmbVAlign = new QComboBox;
    m_cmbVAlign->setObjectName(QStringLiteral("cmbVAlign"));
    m_cmbVAlign->addItems({QStringLiteral("baseline"), QStringLiteral("middle")});
    addRow(picForm, QStringLiteral("&Vertical align :"), m_cmbVAlign);
    picLayout->addLayout(picForm);
    m_pages[1] = tsPicture;

    // Break (horizontal line)
    auto* tsBreak = new QWidget(this);
    tsBreak->hide();
    tsBreak->setObjectName(QStringLiteral("tsBreak"));
    auto* breakForm = new QFormLayout(tsBreak);
    m_edtWidth = new QSpinBox;
    m_edtWidth->setObjectName(QStringLiteral("edtWidth"));
    m_edtWidth->setRange(1, 100);
    m_edtWidth->setSuffix(QStringLiteral(" %"));
    addRow(breakForm, QStringLiteral("&Width :"), m_edtWidth);
    m_cmbColor = new QComboBox;
    m_cmbColor->setObjectName(QStringLiteral("cmbColor"));
    m_cmbColor->addItems({QStringLiteral("As normal text"), QStringLiteral("Red"),
                          QStringLiteral("Green"), QStringLiteral("Blue")});
    addRow(breakForm, QStringLiteral("&Color :"), m_cmbColor);
    m_pages[2] = tsBreak;

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Starts as a text item until the caller sets the kind.
    SetKind(Kind::Text);
}

void TfrmProp::SetKind(Kind kind) {
    m_kind = kind;
    // Kinds without a page, such as Table, give -1.
    const int shown = kind == Kind::Text             ? 0
                      : kind == Kind::Picture        ? 1
                      : kind == Kind::HorizontalLine ? 2
                                                     : -1;
    // Only the item's own tab is in the tab bar: a hidden tab would still be announced.
    m_pc->clear();
    if (shown >= 0)
        m_pc->addTab(m_pages[shown], m_pageTitles[shown]);
    // With no page for the kind, the whole tab widget is hidden.
    m_pc->setVisible(shown >= 0);
    const bool named = kind == Kind::Picture || kind == Kind::Table;
    m_edtName->setEnabled(named);
    // Text gets the text placeholder; every other unnamed kind gets the breaks one.
    if (!named)
        m_edtName->setText(kind == Kind::Text ? kNoNameForText : kNoNameForBreaks);
    // Bytes of a picture chosen with Change under an earlier kind are dropped.
    m_pictureData.clear();
    adjustSize();
}

// Ignored while the field is disabled, so the placeholder set by SetKind stays.
void TfrmProp::SetItemName(const QString& name) {
    if (m_edtName->isEnabled())
        m_edtName->setText(name);
}

QString TfrmProp::ItemName() const {
    // Unnamed kinds give an empty string, not the placeholder.
    return m_edtName->isEnabled() ? m_edtName->text() : QString();
}

void TfrmProp::SetTag(const QString& tag) {
    m_edtTag->setText(tag);
}

QString TfrmProp::Tag() const {
    return m_edtTag->text();
}

void TfrmProp::SetText(const QString& text) {
    m_memText->setPlainText(text);
}

void TfrmProp::SetPicture(const QImage& image) {
    m_image = image;
    // A picture set by the caller clears the bytes of an earlier Change.
    m_pictureData.clear();
    ShowPicture();
}

void TfrmProp::ShowPicture() {
    if (m_image.isNull()) {
        m_imgPicture->clear();
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(m_image);
    const QSize box(200, 150);
    // Only pictures larger than the box in either direction are scaled down, keeping aspect ratio;
    // e.g. 400 x 150 becomes 200 x 75, while 100 x 80 shows at its own size.
    m_imgPicture->setPixmap(m_image.width() > box.width() || m_image.height() > box.height()
                                ? pixmap.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                : pixmap);
}

void TfrmProp::SetMiddleAligned(bool middle) {
    m_cmbVAlign->setCurrentIndex(middle ? 1 : 0);
}

bool TfrmProp::MiddleAligned() const {
    return m_cmbVAlign->currentIndex() == 1;
}

void TfrmProp::SetLineWidth(int percent) {
    m_edtWidth->setValue(percent);
}

int TfrmProp::LineWidth() const {
    return m_edtWidth->value();
}

void TfrmProp::SetLineColor(LineColor color) {
    // The enum's value is the combo index, so the two orders must stay the same.
    m_cmbColor->setCurrentIndex(int(color));
}

TfrmProp::LineColor TfrmProp::LineColour() const {
    return LineColor(m_cmbColor->currentIndex());
}

QColor TfrmProp::ColorOf(LineColor color) {
    switch (color) {
    case LineColor::Red:
        return QColor(255, 0, 0);
    case LineColor::Green:
        return QColor(0, 128, 0);
    case LineColor::Blue:
        return QColor(0, 0, 255);
    case LineColor::AsText:
        break;
    }
    // AsText gives an invalid colour, which stands for "As normal text".
    return QColor();
}

TfrmProp::LineColor TfrmProp::FromColor(const QColor& color) {
    // Only exact matches of the three listed colours count; an invalid colour or any other, e.g.
    // QColor(0, 0, 128), gives AsText.
    for (LineColor c : {LineColor::Red, LineColor::Green, LineColor::Blue})
        if (color.isValid() && ColorOf(c) == color)
            return c;
    return LineColor::AsText;
}

void TfrmProp::btnChangeClick() {
    const QString fileName =
        TMessages::openFile(this, QStringLiteral("Changing Image"),
                            QStringLiteral("Graphics (*.png *.jpg *.jpeg *.bmp *.gif);;All (*)"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    QByteArray data;
    // A file that cannot be opened leaves data empty, so fromData gives a null image and the same
    // error is shown.
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    // The picture's format is detected from its bytes, not from the file's extension.
    const QImage image = QImage::fromData(data);
    if (image.isNull()) {
        TMessages::error(this, QStringLiteral("The file %1 is not a picture.")
                                   .arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    m_image = image;
    // The file's own bytes are kept next to the decoded image, without re-encoding.
    m_pictureData = data;
    ShowPicture();
}
