#pragma once

#include <QMarginsF>
#include <QObject>
#include <QSizeF>

class QByteArray;
class QLocale;
class QPainter;
class QTextDocument;
class QUndoCommand;
class QUndoStack;
struct TPageGeometry;

// Paper, orientation and margins of a document, in millimetres. The paper is given upright;
// landscape turns it.
struct TPageSetup {
    QSizeF paperMm{210.0, 297.0};
    bool landscape = false;
    QMarginsF marginsMm{20.0, 20.0, 20.0, 20.0}; // left, top, right, bottom

    // The sheet as it lies: paper turned for landscape.
    QSizeF SheetMm() const;
    // A new document's paper: Letter where the locale uses it, else A4.
    static TPageSetup ForLocale(const QLocale& locale);
    // The page setup of a sheet as a file states it (wider than tall is landscape).
    static TPageSetup FromSheet(const QSizeF& sheetMm, const QMarginsF& marginsMm);
    bool operator==(const TPageSetup& o) const {
        return paperMm == o.paperMm && landscape == o.landscape && marginsMm == o.marginsMm;
    }
};

// A document being written: its text (a QTextDocument), header and footer, page setup, the
// undo stack of every change to them, and whether it holds unsaved changes. The editor shows
// it, printing and PDF export draw it, and all of them cut it into pages with the same code.
class TDocument : public QObject {
    Q_OBJECT
public:
    explicit TDocument(QObject* parent = nullptr);
    ~TDocument() override;

    QTextDocument* TextDocument() const { return m_text; }
    QTextDocument* Header() const { return m_header; }
    QTextDocument* Footer() const { return m_footer; }
    QUndoStack* UndoStack() const { return m_undo; }

    const TPageSetup& PageSetup() const { return m_page; }
    // An undoable change of paper, orientation or margins.
    void SetPageSetup(const TPageSetup& page);

    // True while there are changes since the document was loaded, cleared or last saved.
    bool IsModified() const;
    // Marks the document modified (a change the undo stack does not hold: a new document,
    // a changed description) or saved.
    void SetModified(bool modified);

    // Empties text, header and footer and the undo history; the page setup stays.
    void Clear();
    // Replaces the document with the RTF in rtf: its text, header, footer and page setup. On
    // failure (error set) the document is left as it was. The undo history starts afresh and the
    // document is unmodified.
    // With whole set, a truncated file (one that ends before its closing brace) is refused too,
    // as a file brought in from outside must be.
    bool LoadRtf(const QByteArray& rtf, QString* error = nullptr, bool whole = false);
    // The document as RTF, with its header, footer and page setup.
    QByteArray ToRtf() const;
    // The text alone, lines separated by CR LF, for searching.
    QString PlainText() const;

    // The document is always laid out in pages of its page setup (at the layout's own fixed
    // resolution, see TPageLayout); this brings the layout up to date and returns the number
    // of pages. A document without text has none.
    int Paginate();
    int PageCount() const;
    // Where the parts of a page lie, in layout units.
    const TPageGeometry& Geometry() const;
    // Draws page `page` (from 0) with header and footer; the painter's origin is the sheet's
    // top-left corner, in the units of the painter's device.
    void DrawPage(QPainter* painter, int page) const;

signals:
    void ModifiedChanged(bool modified);
    void PageSetupChanged();
    void Changed();

private:
    void applyPageSetup(const TPageSetup& page);
    // Lays the text out for the page setup. With record false the margin change enters no
    // undo history (a document just created, loaded or cleared).
    void layOut(bool record);
    void watch(QTextDocument* doc);
    friend class TPageSetupCommand;

    QTextDocument* m_text;
    QTextDocument* m_header;
    QTextDocument* m_footer;
    QUndoStack* m_undo;
    TPageSetup m_page;
    bool m_forcedModified = false;
    bool m_lastModified = false;
    int m_capturing = -1; // >= 0 while a page setup change counts its own text-history steps
    struct Layout;
    Layout* m_layout;
};
