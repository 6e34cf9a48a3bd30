#include "documents/document.h"

#include "documents/pagelayout.h"
#include "rtf/plaintext.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

#include <QLocale>
#include <QPaintDevice>
#include <QTextDocument>
#include <QUndoStack>

QSizeF TPageSetup::SheetMm() const {
    return landscape ? paperMm.transposed() : paperMm;
}

TPageSetup TPageSetup::ForLocale(const QLocale& locale) {
    TPageSetup page;
    // The countries that use Letter paper; everyone else uses A4.
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::Philippines:
    case QLocale::PuertoRico:
    case QLocale::Guatemala:
    case QLocale::CostaRica:
    case QLocale::DominicanRepublic:
    case QLocale::Panama:
    case QLocale::ElSalvador:
    case QLocale::Nicaragua:
        page.paperMm = QSizeF(215.9, 279.4);
        break;
    default:
        break;
    }
    return page;
}

TPageSetup TPageSetup::FromSheet(const QSizeF& sheetMm, const QMarginsF& marginsMm) {
    TPageSetup page;
    page.landscape = sheetMm.width() > sheetMm.height();
    page.paperMm = page.landscape ? sheetMm.transposed() : sheetMm;
    page.marginsMm = marginsMm;
    return page;
}

// Text changes are undone by the text document itself; the stack holds one entry for each,
// in order with the document's other changes (page setup), so one Undo serves them all.
class TTextUndoCommand : public QUndoCommand {
public:
    explicit TTextUndoCommand(QTextDocument* doc) : m_doc(doc) { setText(QObject::tr("Typing")); }
    void undo() override { m_doc->undo(); }
    void redo() override {
        if (m_done)
            m_doc->redo();
        m_done = true; // the change is already made when the command is pushed
    }

private:
    QTextDocument* m_doc;
    bool m_done = false;
};

class TPageSetupCommand : public QUndoCommand {
public:
    TPageSetupCommand(TDocument* doc, const TPageSetup& before, const TPageSetup& after)
        : m_doc(doc), m_before(before), m_after(after) {
        setText(QObject::tr("Page setup"));
    }
    void undo() override { m_doc->applyPageSetup(m_before); }
    void redo() override { m_doc->applyPageSetup(m_after); }

private:
    TDocument* m_doc;
    TPageSetup m_before, m_after;
};

struct TDocument::Layout {
    TPageGeometry geometry;
};

TDocument::TDocument(QObject* parent)
    : QObject(parent), m_text(new QTextDocument(this)), m_header(new QTextDocument(this)),
      m_footer(new QTextDocument(this)), m_undo(new QUndoStack(this)), m_layout(new Layout) {
    m_page = TPageSetup::ForLocale(QLocale());
    watch(m_text);
    watch(m_header);
    watch(m_footer);
    connect(m_undo, &QUndoStack::cleanChanged, this, [this] {
        const bool now = IsModified();
        if (now != m_lastModified) {
            m_lastModified = now;
            emit ModifiedChanged(now);
        }
    });
}

TDocument::~TDocument() {
    delete m_layout;
}

void TDocument::watch(QTextDocument* doc) {
    // Each document keeps its own undo history, and every step of it enters the one stack.
    doc->setUndoRedoEnabled(true);
    connect(doc, &QTextDocument::undoCommandAdded, this,
            [this, doc] { m_undo->push(new TTextUndoCommand(doc)); });
    connect(doc, &QTextDocument::contentsChanged, this, &TDocument::Changed);
}

void TDocument::SetPageSetup(const TPageSetup& page) {
    if (page == m_page)
        return;
    m_undo->push(new TPageSetupCommand(this, m_page, page));
}

void TDocument::applyPageSetup(const TPageSetup& page) {
    m_page = page;
    emit PageSetupChanged();
    emit Changed();
}

bool TDocument::IsModified() const {
    return m_forcedModified || !m_undo->isClean();
}

void TDocument::SetModified(bool modified) {
    m_forcedModified = modified;
    if (!modified)
        m_undo->setClean();
    const bool now = IsModified();
    if (now != m_lastModified) {
        m_lastModified = now;
        emit ModifiedChanged(now);
    }
}

void TDocument::Clear() {
    for (QTextDocument* doc : {m_text, m_header, m_footer})
        doc->clear(); // clearing also empties each document's own undo history
    m_undo->clear();
    m_pageCount = 0;
    SetModified(false);
    emit Changed();
}

bool TDocument::LoadRtf(const QByteArray& rtf, QString* error) {
    // The reader refuses what is not RTF before it touches the document, and reads without
    // adding undo steps; the history then starts afresh.
    const TRtfReadResult result = TRtfReader::Read(rtf, m_text, {m_header, m_footer});
    if (!result.ok) {
        if (error)
            *error = result.error;
        return false;
    }
    m_page = TPageSetup::FromSheet(result.paperSizeMm, result.marginsMm);
    m_undo->clear();
    m_pageCount = 0;
    SetModified(false);
    emit PageSetupChanged();
    emit Changed();
    return true;
}

QByteArray TDocument::ToRtf() const {
    TRtfPageSetup page;
    page.paperSizeMm = m_page.SheetMm();
    page.marginsMm = m_page.marginsMm;
    return TRtfWriter::Write(*m_text, page, {m_header, m_footer});
}

QString TDocument::PlainText() const {
    return DocumentPlainText(*m_text);
}

int TDocument::Paginate(QPaintDevice* device) {
    const QSizeF sheetMm = m_page.SheetMm();
    m_layout->geometry =
        TPageGeometry::For(QSizeF(sheetMm.width() * 72.0 / 25.4, sheetMm.height() * 72.0 / 25.4),
                           m_page.marginsMm, device->logicalDpiX(), device->logicalDpiY());
    m_pageCount = TPageLayout::Paginate(m_text, device, m_layout->geometry);
    return m_pageCount;
}

void TDocument::ReleaseDevice() {
    TPageLayout::ReleaseDevice(m_text, m_header, m_footer);
}

const TPageGeometry& TDocument::Geometry() const {
    return m_layout->geometry;
}

void TDocument::DrawPage(QPainter* painter, int page) const {
    TPageLayout::DrawPage(m_text, painter, m_layout->geometry, page, m_header, m_footer);
}
