#pragma once

#include "print/pagewriter.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <functional>

// A printout drawn in code, written as a PDF file on the given paper without margins of its
// own (the drawing sets them), for tests to read back with PdfText.
inline bool writeDrawnPdf(const QString& path, QPageSize::PageSizeId paper,
                          const std::function<void(TPageWriter&)>& draw) {
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(paper));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    {
        TPageWriter w(painter, pdf);
        draw(w);
    }
    return painter.end();
}
