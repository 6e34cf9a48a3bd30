#include "cmdeditorfixture.h"

#include <QHash>
#include <QImage>
#include <QMenu>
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

    // Within each menu of the window, no two entries share an access key, so Alt and a
    // letter runs one command instead of cycling between several.
    void accessKeysUnique() {
        TCmdEditorFixture f;
        QStringList clashes;
        for (QMenu* menu : f.editor->findChildren<QMenu*>()) {
            QHash<QChar, QString> keys;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible())
                    continue;
                const QString text = a->text();
                const int at = text.indexOf(QLatin1Char('&'));
                if (at < 0 || at + 1 >= text.size() || text.at(at + 1) == QLatin1Char('&'))
                    continue;
                const QChar key = text.at(at + 1).toLower();
                if (keys.contains(key))
                    clashes << menu->objectName() + QStringLiteral(": ") + keys.value(key) +
                                   QStringLiteral(" / ") + text;
                keys.insert(key, text);
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestCmdMarks)
#include "tst_cmd_marks.moc"
