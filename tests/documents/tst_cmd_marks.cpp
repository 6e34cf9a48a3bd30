#include "cmdeditorfixture.h"

#include <QImage>
#include <QToolBar>

namespace {
// Pixels in the colour the marks are drawn in (the text itself is black on white).
int markPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 120 && c.blue() - c.red() > 50 && c.blue() - c.green() > 30)
                ++count;
        }
    }
    return count;
}
} // namespace

class TestCmdMarks : public QObject {
    Q_OBJECT

private slots:
    // The marks show paragraph ends, tabs and spaces in the editing area only: the document,
    // its undo history and its modified flag stay as they were.
    void showParagraphBreaks() {
        TCmdEditorFixture f;
        f.load(QStringLiteral("Dear Ann,\n\tThank you for the letter."));
        f.editor->resize(870, 640);
        f.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.editor.get()));
        const QByteArray before = f.editor->Document().ToRtf();
        const int steps = f.undo()->count();

        QAction* show = f.action("actShowMarks");
        QCOMPARE(show->toolTip(), QStringLiteral("Show paragraph breaks"));
        QVERIFY(f.editor->ToolBar(QStringLiteral("tbrMain"))->actions().contains(show));
        QCOMPARE(markPixels(f.editor->rve()->viewport()->grab().toImage()), 0);
        show->trigger();
        QVERIFY(show->isChecked());
        QVERIFY(markPixels(f.editor->rve()->viewport()->grab().toImage()) > 20);
        show->trigger();
        QCOMPARE(markPixels(f.editor->rve()->viewport()->grab().toImage()), 0);

        QCOMPARE(f.editor->Document().ToRtf(), before);
        QCOMPARE(f.undo()->count(), steps);
        QVERIFY(!f.editor->Document().IsModified());
    }
};

QTEST_MAIN(TestCmdMarks)
#include "tst_cmd_marks.moc"
