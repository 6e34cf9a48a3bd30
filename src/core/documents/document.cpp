#include "documents/document.h"

#include "documents/pagelayout.h"
#include "rtf/plaintext.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QLocale>
#include <QPaintDevice>
#include <QTextDocument>
#include <QTextOption>
#include <QUndoStack>

namespace {
// A new document writes in "Normal text" (Times New Roman, 12 points), with a tab stop every
// half inch as word processors have them (the text option counts in 96ths of an inch).
void setNormalText(QTextDocument* doc) {
    doc->setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(48);
    doc->setDefaultTextOption(option);
}
} // namespace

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

// A layout that lays nothing out, for a document while it is being filled.
class TIdleLayout : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 0; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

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

// New margins change the text's root frame, a step of the text's own history; the command
// holds those steps, so undoing it undoes them and the two histories stay in step.
class TPageSetupCommand : public QUndoCommand {
public:
    TPageSetupCommand(TDocument* doc, const TPageSetup& before, const TPageSetup& after)
        : m_doc(doc), m_before(before), m_after(after) {
        setText(QObject::tr("Page setup"));
    }
    void undo() override {
        for (int i = 0; i < m_textSteps; ++i)
            m_doc->m_text->undo();
        m_doc->applyPageSetup(m_before);
    }
    void redo() override {
        if (!m_done) {
            m_doc->m_capturing = 0;
            m_doc->applyPageSetup(m_after);
            m_textSteps = m_doc->m_capturing;
            m_doc->m_capturing = -1;
            m_done = true;
            return;
        }
        for (int i = 0; i < m_textSteps; ++i)
            m_doc->m_text->redo();
        m_doc->applyPageSetup(m_after);
    }

private:
    TDocument* m_doc;
    TPageSetup m_before, m_after;
    int m_textSteps = 0;
    bool m_done = false;
};

struct TDocument::Layout {
    TPageGeometry geometry;
};

TDocument::TDocument(QObject* parent)
    : QObject(parent), m_text(new QTextDocument(this)), m_header(new QTextDocument(this)),
      m_footer(new QTextDocument(this)), m_undo(new QUndoStack(this)), m_layout(new Layout) {
    m_page = TPageSetup::ForLocale(QLocale());
    for (QTextDocument* doc : {m_text, m_header, m_footer})
        setNormalText(doc);
    layOut(false);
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
    connect(doc, &QTextDocument::undoCommandAdded, this, [this, doc] {
        if (m_capturing >= 0 && doc == m_text)
            ++m_capturing;
        else
            m_undo->push(new TTextUndoCommand(doc));
    });
    connect(doc, &QTextDocument::contentsChanged, this, &TDocument::Changed);
}

void TDocument::SetPageSetup(const TPageSetup& page) {
    if (page == m_page)
        return;
    m_undo->push(new TPageSetupCommand(this, m_page, page));
}

void TDocument::applyPageSetup(const TPageSetup& page) {
    m_page = page;
    layOut(true);
    emit PageSetupChanged();
    emit Changed();
}

bool TDocument::IsModified() const {
    return m_forcedModified || !m_undo->isClean();
}

void TDocument::SetModified(bool modified) {
    m_forcedModified = modified;
    if (!modified) {
        m_undo->setClean();
        // A text document merges what is typed next into its last undo step while it counts
        // itself modified; marked saved, it starts a new step, which the stack then counts.
        for (QTextDocument* doc : {m_text, m_header, m_footer})
            doc->setModified(false);
    }
    const bool now = IsModified();
    if (now != m_lastModified) {
        m_lastModified = now;
        emit ModifiedChanged(now);
    }
}

void TDocument::Clear() {
    for (QTextDocument* doc : {m_text, m_header, m_footer}) {
        doc->clear(); // clearing also empties each document's own undo history
        setNormalText(doc);
    }
    m_undo->clear();
    layOut(false);
    SetModified(false);
    emit Changed();
}

bool TDocument::LoadRtf(const QByteArray& rtf, QString* error, bool whole) {
    if (whole) {
        QTextDocument trial;
        const TRtfReadResult check = TRtfReader::Read(rtf, &trial);
        if (!check.ok || !check.complete) {
            if (error)
                *error = check.ok ? QStringLiteral("The file ends before the document does.")
                                  : check.error;
            return false;
        }
    }
    // The reader refuses what is not RTF before it touches the document, and reads without
    // adding undo steps; the history then starts afresh.
    //
    // Text read into a laid-out document is laid out again at every step of the reading (a
    // table once per cell it receives); so the text is read with a layout that does nothing,
    // and a fresh standard layout lays out the pages once, at the end.
    m_text->setDocumentLayout(new TIdleLayout(m_text));
    const TRtfReadResult result = TRtfReader::Read(rtf, m_text, {m_header, m_footer});
    m_text->setDocumentLayout(nullptr); // the next documentLayout() is a standard one
    m_text->documentLayout();
    if (!result.ok) {
        // The text is as it was, but laid out afresh: whoever shows its pages looks again.
        layOut(false);
        emit PageSetupChanged();
        if (error)
            *error = result.error;
        return false;
    }
    m_page = TPageSetup::FromSheet(result.paperSizeMm, result.marginsMm);
    m_undo->clear();
    layOut(false);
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

void TDocument::layOut(bool record) {
    const QSizeF sheetMm = m_page.SheetMm();
    m_layout->geometry = TPageGeometry::For(
        QSizeF(sheetMm.width() * 72.0 / 25.4, sheetMm.height() * 72.0 / 25.4), m_page.marginsMm);
    if (record) {
        TPageLayout::Paginate(m_text, m_layout->geometry);
    } else {
        const bool undo = m_text->isUndoRedoEnabled();
        m_text->setUndoRedoEnabled(false);
        TPageLayout::Paginate(m_text, m_layout->geometry);
        m_text->setUndoRedoEnabled(undo);
    }
    TPageLayout::PrepareBand(m_header, m_layout->geometry);
    TPageLayout::PrepareBand(m_footer, m_layout->geometry);
}

int TDocument::Paginate() {
    if (!TPageLayout::HasMargins(m_text, m_layout->geometry)) {
        // The text was replaced around the document (setHtml and the like reset the root frame
        // and the text's own history): the margins come back as they do after a load, and the
        // document's history, which no longer matches the text's, starts afresh.
        layOut(false);
        m_undo->clear();
    }
    TPageLayout::Paginate(m_text, m_layout->geometry);
    return PageCount();
}

int TDocument::PageCount() const {
    // The text layout gives an empty document one page; there is nothing to print on it.
    if (m_text->isEmpty())
        return 0;
    return m_text->pageCount();
}

const TPageGeometry& TDocument::Geometry() const {
    return m_layout->geometry;
}

void TDocument::DrawPage(QPainter* painter, int page) const {
    TPageLayout::DrawPage(m_text, painter, m_layout->geometry, page, m_header, m_footer);
}
