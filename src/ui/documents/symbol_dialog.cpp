/*
 * A character-map dialog: a font combo, a table of kColumns columns filled with the characters
 * from fixed ranges that the chosen font has glyphs for, and a label with the current character's
 * code. Changing the font refills the grid, and a change of selection updates the label. Insert
 * and double-click accept only while a character is current; the caller reads that character back
 * through Symbol().
 */
#include "documents/symbol_dialog.h"

#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kColumns = 16;

// Latin letters, punctuation, currency, arrows and mathematical signs: what letters need.
const std::pair<char16_t, char16_t> kRanges[] = {
    {0x21, 0x7e},     {0xa1, 0x17f},    {0x391, 0x3c9},   {0x2010, 0x2044},
    {0x20a0, 0x20bf}, {0x2100, 0x215e}, {0x2190, 0x21ff}, {0x2200, 0x22ff},
    {0x25a0, 0x25ff}, {0x2600, 0x26ff}, {0x2713, 0x2718}};
} // namespace

TfrmSymbol::TfrmSymbol(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSymbol"));
    setWindowTitle(QStringLiteral("Symbol"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_cmbFont = new QFontComboBox;
    m_cmbFont->setObjectName(QStringLiteral("cmbFont"));
    m_cmbFont->setAccessibleName(QStringLiteral("Font :"));
    // The font combo is editable, so its line edit gets the same accessible name.
    m_cmbFont->lineEdit()->setAccessibleName(QStringLiteral("Font :"));
    auto* lblFont = new QLabel(QStringLiteral("&Font :"));
    lblFont->setBuddy(m_cmbFont);
    form->addRow(lblFont, m_cmbFont);
    layout->addLayout(form);

    m_grid = new QTableWidget(0, kColumns);
    m_grid->setObjectName(QStringLiteral("grdSymbols"));
    m_grid->setAccessibleName(QStringLiteral("Characters"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultSectionSize(30);
    m_grid->verticalHeader()->setDefaultSectionSize(30);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The width fits kColumns columns of 30 pixels plus 24 more.
    m_grid->setMinimumSize(kColumns * 30 + 24, 300);
    layout->addWidget(m_grid);
    m_lblCode = new QLabel;
    m_lblCode->setObjectName(QStringLiteral("lblCode"));
    layout->addWidget(m_lblCode);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* insert =
        buttons->addButton(QStringLiteral("&Insert"), QDialogButtonBox::AcceptRole);
    insert->setObjectName(QStringLiteral("btnInsert"));
    insert->setDefault(true);
    // With no character current, for example when the font has none in the ranges, Insert does
    // nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!Symbol().isNull())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_cmbFont, &QFontComboBox::currentFontChanged, this, [this] { Fill(); });
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &TfrmSymbol::ShowChoice);
    connect(m_grid, &QTableWidget::itemDoubleClicked, this, [this] {
        if (!Symbol().isNull())
            accept();
    });
    // The combo only signals when its font changes, so the grid for the starting font is filled
    // here.
    Fill();
}

void TfrmSymbol::Fill() {
    // Only the family is taken; characters are shown at size 14.
    const QFont font(m_cmbFont->currentFont().family(), 14);
    const QFontMetrics metrics(font);
    QList<QChar> chars;
    for (const auto& [from, to] : kRanges)
        for (char16_t c = from; c <= to; ++c)
            if (metrics.inFont(QChar(c)))
                chars.append(QChar(c));
    m_grid->clearContents();
    // Rounds up: 100 characters give (100+15)/16 = 7 rows, and the last row's 12 trailing cells
    // stay without items.
    m_grid->setRowCount(int((chars.size() + kColumns - 1) / kColumns));
    for (int i = 0; i < chars.size(); ++i) {
        auto* item = new QTableWidgetItem(QString(chars[i]));
        item->setFont(font);
        item->setTextAlignment(Qt::AlignCenter);
        // Screen readers get the code point as four lowercase hex digits after "U+"; the label
        // shows the same in upper case.
        item->setData(Qt::AccessibleTextRole,
                      QStringLiteral("U+%1").arg(chars[i].unicode(), 4, 16, QLatin1Char('0')));
        m_grid->setItem(i / kColumns, i % kColumns, item);
    }
    if (!chars.isEmpty())
        m_grid->setCurrentCell(0, 0);
}

void TfrmSymbol::ShowChoice() {
    const QChar c = Symbol();
    m_lblCode->setText(
        c.isNull() ? QString()
                   : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
}

void TfrmSymbol::SetFontFamily(const QString& family) {
    // A different font emits currentFontChanged, which refills the grid, so SelectSymbol called
    // afterwards searches the new grid.
    m_cmbFont->setCurrentFont(QFont(family));
}

QString TfrmSymbol::FontFamily() const {
    return m_cmbFont->currentFont().family();
}

QChar TfrmSymbol::Symbol() const {
    const QTableWidgetItem* item = m_grid->currentItem();
    // Empty cells have no item, so they give a null QChar.
    return item && !item->text().isEmpty() ? item->text().at(0) : QChar();
}

bool TfrmSymbol::SelectSymbol(QChar c) {
    // Matches the cell text exactly. This returns false when the current font has no glyph for c,
    // because the grid then lacks it.
    const QList<QTableWidgetItem*> found = m_grid->findItems(QString(c), Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    m_grid->setCurrentItem(found.first());
    return true;
}
