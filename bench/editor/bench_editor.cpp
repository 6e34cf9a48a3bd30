// The document editor's editing area on generated letter-like documents:
//   - open a 100-page document (RTF as stored -> document -> page view -> first page painted);
//   - typing at the end of a 50-page document, per keystroke (key handling, layout, repaint);
//   - the same with spelling checked as you type, beside the same without it;
//   - undo of 100 separate edits;
//   - export of the 100-page document to PDF.
//   bench_editor [OUTPUT_FOLDER]   leaves hundred.rtf there, for bench/editor/compare.sh
#include "../common/timing.h"
#include "documents/document.h"
#include "documents/documentview.h"
#include "documents/spellchecker.h"
#include "documents/speller.h"
#include "documents/trvpdf.h"
#include "gendoc.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// A document of at least `pages` pages, as RTF the way the editor stores it.
QByteArray letterOfPages(int pages, int* got) {
    int sections = pages * 2;
    for (;;) {
        TDocument doc;
        GenerateDocument(doc.TextDocument(), sections, true);
        const int n = doc.Paginate();
        if (n >= pages) {
            *got = n;
            return doc.ToRtf();
        }
        sections = sections * pages / qMax(1, n) + 1;
    }
}

void paintNow(TDocumentView& view) {
    view.viewport()->repaint();
}
} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    QDir().mkpath(out);

    int pages = 0;
    const QByteArray hundred = letterOfPages(100, &pages);
    {
        QFile f(out + QStringLiteral("/hundred.rtf"));
        if (f.open(QIODevice::WriteOnly))
            f.write(hundred);
    }

    // Open as the editor does: its window (the page view on an empty document) comes first,
    // then the stored body is read into the document, and the first page is painted.
    constexpr double ms = 1e3;
    const Timing open = timeRuns(
        5,
        [&] {
            TDocument doc;
            TDocumentView view;
            view.resize(870, 520);
            view.SetDocument(&doc);
            view.show();
            doc.LoadRtf(hundred);
            paintNow(view);
        },
        ms);
    std::printf("open a %d-page document and show its first page: best %.1f ms, median %.1f ms; "
                "goal < 300 ms\n",
                pages, open.best, open.median);

    // Typing at the end of a 50-page document.
    int fiftyPages = 0;
    const QByteArray fifty = letterOfPages(50, &fiftyPages);
    TDocument doc;
    doc.LoadRtf(fifty);
    TDocumentView view;
    view.resize(870, 520);
    view.SetDocument(&doc);
    view.show();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    QTextCursor end(doc.TextDocument());
    end.movePosition(QTextCursor::End);
    view.setTextCursor(end);
    paintNow(view);
    QApplication::processEvents();
    const QString words = QStringLiteral("the practitioner writes a letter to a client ");
    // settle: the keystroke's queued work (the spelling of its paragraph) is done and counted.
    const auto typeWords = [&](const char* where, bool settle = false) {
        std::vector<double> keys;
        const int length = doc.TextDocument()->characterCount();
        for (int i = 0; i < 300; ++i) {
            const QChar ch = words.at(i % words.size());
            const int key =
                ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A + (ch.unicode() - 'a');
            QElapsedTimer t;
            t.start();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&view, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(&view, &release);
            if (settle)
                QApplication::processEvents();
            paintNow(view);
            keys.push_back(t.nsecsElapsed() / 1e6);
        }
        if (doc.TextDocument()->characterCount() != length + 300)
            std::printf("(the keystrokes did not reach the text)\n");
        std::sort(keys.begin(), keys.end());
        std::printf("typing %s of a %d-page document: median %.2f ms, 95th percentile %.2f ms "
                    "per keystroke; goal < 16 ms\n",
                    where, fiftyPages, keys[keys.size() / 2], keys[keys.size() * 95 / 100]);
    };
    typeWords("at the end");
    QTextCursor start(doc.TextDocument());
    view.setTextCursor(start);
    paintNow(view);
    typeWords("at the start");

    // Spelling as you type: the same typing at the end, each keystroke with what it queues,
    // first without spelling and then with it (after the opening check has gone through the
    // whole document in its time slices).
    end.movePosition(QTextCursor::End);
    view.setTextCursor(end);
    paintNow(view);
    typeWords("at the end (spelling off, queued work included)", true);
    {
        const QString language =
            TSpeller::LanguageFor(QLocale::system(), TSpeller::InstalledLanguages());
        TSpellChecker checker(&view);
        QElapsedTimer load;
        load.start();
        checker.SetSpeller(
            std::make_shared<TSpeller>(language, temp.filePath(QStringLiteral("words.txt"))));
        const double loadMs = load.nsecsElapsed() / 1e6;
        QElapsedTimer check;
        check.start();
        checker.FinishChecking();
        std::printf("spelling (%s): dictionary loaded in %.1f ms; the whole %d-page document "
                    "checked in %.1f ms, in slices of a few ms off the typing path, %d words "
                    "marked\n",
                    qPrintable(language), loadMs, fiftyPages, check.nsecsElapsed() / 1e6,
                    int(checker.Marks().size()));
        end.movePosition(QTextCursor::End);
        view.setTextCursor(end);
        paintNow(view);
        typeWords("at the end (spelling on, queued work included)", true);
    }

    // Undo of 100 steps of what was just typed at the end: lines of a letter, each ended with
    // Enter (typing within a line is one step, as in any editor).
    const auto sendKey = [&](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&view, &press);
    };
    end.movePosition(QTextCursor::End);
    view.setTextCursor(end);
    const int atStart = doc.UndoStack()->index();
    while (doc.UndoStack()->index() - atStart < 100) {
        for (const QChar ch : QStringLiteral("regards"))
            sendKey(Qt::Key_A + (ch.unicode() - 'a'), QString(ch));
        sendKey(Qt::Key_Return, QStringLiteral("\r"));
    }
    const auto undoSteps = [&](const char* what) {
        const int before = doc.UndoStack()->index();
        QElapsedTimer undoTimer;
        undoTimer.start();
        for (int i = 0; i < 100; ++i)
            doc.UndoStack()->undo();
        paintNow(view);
        std::printf("undo of %d steps %s, with the repaint: %.1f ms; goal < 100 ms\n",
                    before - doc.UndoStack()->index(), what, undoTimer.nsecsElapsed() / 1e6);
    };
    undoSteps("typed at the end");

    // The worst case: 100 separate edits spread over the whole document, each undo laying out
    // everything after it again.
    std::vector<int> starts;
    for (QTextBlock b = doc.TextDocument()->begin(); b.isValid(); b = b.next())
        starts.push_back(b.position());
    for (int i = 0; i < 100; ++i) {
        QTextCursor c(doc.TextDocument());
        c.setPosition(starts[(i * 37) % starts.size()] + (i % 3));
        c.insertText(QStringLiteral("edit "));
    }
    undoSteps("of edits spread over the document");

    // Export to PDF as the editor does: the document's pages through the one page layout.
    TDocument big;
    big.LoadRtf(hundred);
    int pdfPages = 0;
    const Timing pdf = timeRuns(
        5,
        [&] {
            TRichViewPDF exporter;
            exporter.SetDocument(*big.TextDocument());
            exporter.SetHeaderFooter(big.Header(), big.Footer());
            const QSizeF sheet = big.PageSetup().SheetMm();
            exporter.SetPageSize(QSizeF(sheet.width() * 72 / 25.4, sheet.height() * 72 / 25.4));
            exporter.SetMargins(big.PageSetup().marginsMm);
            exporter.SetCreateOutlines(true);
            exporter.Export(out + QStringLiteral("/hundred.pdf"));
            pdfPages = exporter.PageCount();
        },
        ms);
    std::printf("export the document to PDF: %d pages, best %.1f ms, median %.1f ms; goal < 1000 "
                "ms\n",
                pdfPages, pdf.best, pdf.median);
    return 0;
}
