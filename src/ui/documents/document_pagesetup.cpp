/*
 * Lets the user pick one of three stock papers, an orientation and four margins in millimetres for
 * a document. SetPageSetup selects the stock paper within half a millimetre of the document's
 * paper, or else a "Document's own" entry whose size it keeps in m_otherPaper. PageSetup turns the
 * selections back into a TPageSetup, taking the size from kPapers or from m_otherPaper.
 */
#include "documents/document_pagesetup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>

namespace {
struct TPaper {
    const char* name;
    QSizeF mm;
};
const TPaper kPapers[] = {
    {"A4", {210.0, 297.0}}, {"Letter", {215.9, 279.4}}, {"Legal", {215.9, 355.6}}};

// Half a millimetre either way counts as the same size, so 210.3 × 296.8 is A4.
bool samePaper(const QSizeF& a, const QSizeF& b) {
    return qAbs(a.width() - b.width()) < 0.5 && qAbs(a.height() - b.height()) < 0.5;
}
} // namespace

TfrmPageSetup::TfrmPageSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));
    auto* form = new QFormLayout(this);

    auto row = [&](const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        // The caption without its mnemonic and colon names the box for screen readers: "&Paper:"
        // gives "Paper".
        box->setAccessibleName(QString(caption).remove(u'&').remove(u':'));
        form->addRow(label, box);
    };
    m_cmbPaper = new QComboBox(this);
    m_cmbPaper->setObjectName(QStringLiteral("cmbPaper"));
    for (const TPaper& paper : kPapers)
        m_cmbPaper->addItem(QLatin1String(paper.name));
    row(QStringLiteral("&Paper:"), m_cmbPaper);

    m_cmbOrientation = new QComboBox(this);
    m_cmbOrientation->setObjectName(QStringLiteral("cmbOrientation"));
    m_cmbOrientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    row(QStringLiteral("&Orientation:"), m_cmbOrientation);

    const char* names[] = {"edtMarginLeft", "edtMarginTop", "edtMarginRight", "edtMarginBottom"};
    const QString captions[] = {
        QStringLiteral("&Left margin (mm):"), QStringLiteral("&Top margin (mm):"),
        QStringLiteral("&Right margin (mm):"), QStringLiteral("&Bottom margin (mm):")};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox(this);
        m_margins[i]->setObjectName(QLatin1String(names[i]));
        // A value outside 0 to 100 mm that SetPageSetup passes in is clamped by the spin box.
        m_margins[i]->setRange(0.0, 100.0);
        m_margins[i]->setDecimals(2);
        row(captions[i], m_margins[i]);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void TfrmPageSetup::SetPageSetup(const TPageSetup& page) {
    // Cleared first so that a stock paper leaves no size behind from an earlier call.
    m_otherPaper = QSizeF();
    int index = -1;
    for (int i = 0; i < int(std::size(kPapers)); ++i) {
        if (samePaper(kPapers[i].mm, page.paperMm))
            index = i;
    }
    // A paper the document brought with it stays selectable, so OK does not change it.
    if (index < 0) {
        m_otherPaper = page.paperMm;
        // The extra entry is added only once, however often SetPageSetup runs, and it is always
        // the last item.
        if (m_cmbPaper->count() == int(std::size(kPapers)))
            m_cmbPaper->addItem(QStringLiteral("Document's own"));
        index = m_cmbPaper->count() - 1;
    }
    m_cmbPaper->setCurrentIndex(index);
    m_cmbOrientation->setCurrentIndex(page.landscape ? 1 : 0);
    const QMarginsF& m = page.marginsMm;
    const qreal values[] = {m.left(), m.top(), m.right(), m.bottom()};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(values[i]);
}

TPageSetup TfrmPageSetup::PageSetup() const {
    TPageSetup page;
    const int index = m_cmbPaper->currentIndex();
    // Any index past the stock papers is the document's own entry.
    page.paperMm = index >= 0 && index < int(std::size(kPapers)) ? kPapers[index].mm : m_otherPaper;
    // Item 1 is Landscape.
    page.landscape = m_cmbOrientation->currentIndex() == 1;
    page.marginsMm = QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(),
                               m_margins[3]->value());
    return page;
}
