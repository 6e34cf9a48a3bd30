/*
 * Qt Test cases for the document editor's paragraph commands: alignment, indents, lists, line
 * spacing, fill and page colour, the paragraph, bullets and border dialogs, and reading and
 * writing these through RTF. Most tests load HTML and a selection with load, fire an action found
 * by findAction, and compare describe's one-line summary of every block against an expected
 * string. They also check the undo stack's count and an RTF round trip. A dialog is answered by
 * answerDialog, which must be called before the action that opens it. Border tests paint a page
 * with drawnPage and locate the red border with redPixels and runsInColumn.
 */
#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "cmdeditorfixture.h"
#include "documents/background_dialog.h"
#include "documents/bullets_dialog.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/pagelayout.h"
#include "documents/paraborders_dialog.h"
#include "documents/paragraph_dialog.h"
#include "rtf/itemprops.h"
#include "rtf/listnumbers.h"
#include "shell/messages.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>
#include <functional>

namespace {
// What the paragraph commands set, one paragraph after another: alignment, left offset,
// list (style, level, marker), line height and background.
QString describe(const QTextDocument* doc) {
    // One entry per block, built from the block's own format, so two blocks with equal formats
    // give equal entries.
    QStringList out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const Qt::Alignment a = f.alignment();
        // Any alignment without the justify, centre or right bits counts as "l", including
        // AlignLeft and an alignment with no flags at all.
        QString s = a & Qt::AlignJustify   ? QStringLiteral("j")
                    : a & Qt::AlignHCenter ? QStringLiteral("c")
                    : a & Qt::AlignRight   ? QStringLiteral("r")
                                           : QStringLiteral("l");
        // Indent levels are turned into pixels through the document's indentWidth and added to the
        // margin, so a block indented one level and a block with an equal margin read the same.
        // With Qt's default indentWidth of 40, one level gives " left=40".
        const double left = f.leftMargin() + f.indent() * doc->indentWidth();
        if (left > 0)
            s += QStringLiteral(" left=%1").arg(qRound(left));
        // Style is the QTextListFormat::Style value as an int; Qt's values are negative, -1 disc
        // and -4 decimal. Then come the list's indent level and the marker ListItemText gives for
        // the block. "list=-4:1:2." is the second item of a decimal list at level 1.
        if (const QTextList* list = b.textList())
            s += QStringLiteral(" list=%1:%2:%3")
                     .arg(int(list->format().style()))
                     .arg(list->format().indent())
                     .arg(ListItemText(b));
        // Single spacing may be stored as SingleHeight or as 100% proportional, and both print
        // nothing. The "single again" row passes whichever form the command writes.
        const bool single = f.lineHeightType() == QTextBlockFormat::SingleHeight ||
                            (f.lineHeightType() == QTextBlockFormat::ProportionalHeight &&
                             qFuzzyCompare(f.lineHeight(), 100.0));
        // Prints the height type as an int, then the rounded height. Proportional 150% gives "
        // lh=1:150".
        if (!single)
            s += QStringLiteral(" lh=%1:%2").arg(f.lineHeightType()).arg(qRound(f.lineHeight()));
        // Only a brush that is actually set is reported; QColor::name gives lowercase "#rrggbb".
        if (f.background().style() != Qt::NoBrush)
            s += QStringLiteral(" bg=") + f.background().color().name();
        out << s;
    }
    // "c|c" thus means two centred paragraphs.
    return out.join(QLatin1Char('|'));
}

// A path with one slash looks for the action only inside the named QMenu; any other path searches
// the whole editor for the last part. A missing menu leaves owner null and ends in the same
// qFatal, so a misspelt name stops the run and names the path.
QAction* findAction(TfrmDocumentEditor& e, const QString& path) {
    // "menu/action" names an entry of a colour picker.
    const QStringList parts = path.split(QLatin1Char('/'));
    QObject* owner = &e;
    if (parts.size() == 2)
        owner = e.findChild<QMenu*>(parts.at(0));
    auto* a = owner ? owner->findChild<QAction*>(parts.last()) : nullptr;
    if (!a)
        qFatal("no action %s", qPrintable(path));
    return a;
}

// Clears the undo stack after loading, so every later undo count covers only the test's own steps.
void load(TfrmDocumentEditor& e, const QString& html, int from, int to) {
    e.Document().TextDocument()->setHtml(html);
    e.Document().UndoStack()->clear();
    QTextCursor c(e.Document().TextDocument());
    // Sets the anchor first, then moves with KeepAnchor so the cursor holds a selection.
    c.setPosition(from);
    // characterCount includes the final paragraph separator, which no cursor position may pass.
    // For "<p>One</p><p>Two</p>" it is 8, so -1 selects 0 to 7.
    c.setPosition(to < 0 ? e.Document().TextDocument()->characterCount() - 1 : to,
                  QTextCursor::KeepAnchor);
    // The commands act on the view's cursor, so the selection must be installed there.
    e.rve()->setTextCursor(c);
}

// Saves and reloads the document as RTF, into a document of its own.
QString roundTrip(TfrmDocumentEditor& e, QByteArray* rtf = nullptr) {
    // The bytes are handed back when rtf is given, so callers can look for control words in them.
    const QByteArray saved = e.Document().ToRtf();
    if (rtf)
        *rtf = saved;
    // A fresh TDocument, so nothing left in the editor's document can make the comparison pass.
    TDocument reloaded;
    if (!reloaded.LoadRtf(saved))
        return QStringLiteral("(not read)");
    return describe(reloaded.TextDocument());
}

// The red pixels of an image (text is drawn in black and grey, the page in white; a thin line
// may be drawn lighter than its colour) and where they lie.
bool isRed(const QColor& c) {
    // Both differences must exceed 80. Pure red (255,0,0) passes, a lighter edge pixel such as
    // (230,120,120) still passes at 110, and any grey fails at 0.
    return c.red() - c.green() > 80 && c.red() - c.blue() > 80;
}

// Holds how many red pixels an image has and the smallest rectangle holding all of them.
struct TRedPixels {
    int count = 0;
    QRect bounds;
    // The rows of column x that hold red, as runs: a box crossed top to bottom meets two.
    int runsInColumn(const QImage& image, int x) const {
        // Counts each step from a non-red row into a red one. Red at rows 10–11 and 50–51 gives 2;
        // a column with no red gives 0.
        int runs = 0;
        bool in = false;
        for (int y = 0; y < image.height(); ++y) {
            const bool red = isRed(image.pixelColor(x, y));
            runs += red && !in;
            in = red;
        }
        return runs;
    }
};

// Scans every pixel. Bounds starts as an empty QRect, and each |= with a 1×1 rectangle grows it to
// cover the new pixel.
TRedPixels redPixels(const QImage& image) {
    TRedPixels r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isRed(image.pixelColor(x, y))) {
                ++r.count;
                r.bounds |= QRect(x, y, 1, 1);
            }
    return r;
}

// A page of the document as printed, at the layout's own resolution.
QImage drawnPage(TDocument& doc, int page) {
    // Pagination runs first so the sheet size and page contents read below are current.
    doc.Paginate();
    const QSizeF sheet = doc.Geometry().sheet;
    QImage image(sheet.toSize(), QImage::Format_RGB32);
    // 0.0254 metres per inch turns the layout's dots per inch into dots per metre. At 96 dpi that
    // is qRound(3779.5) = 3780. The painter then measures text as the layout did.
    const int dpm = qRound(TPageLayout::Dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // White fill, so the only red found later is what DrawPage paints.
    image.fill(Qt::white);
    QPainter p(&image);
    doc.DrawPage(&p, page);
    // Painting is ended before the image is returned, so the copy holds every stroke.
    p.end();
    return image;
}

// Whole formats, so a comparison catches any property an undo fails to put back, not just the ones
// describe prints.
QList<QTextBlockFormat> blockFormats(const QTextDocument* doc) {
    QList<QTextBlockFormat> out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        out << b.blockFormat();
    return out;
}

// Runs fill on the dialog the next command opens, then presses OK (or Cancel).
template <typename Dialog> void answerDialog(std::function<void(Dialog*)> fill, bool ok = true) {
    QTimer::singleShot(0, [fill, ok] {
        // The cast also fails when some other modal widget is on top, and then the run stops here.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no dialog");
        fill(dialog);
        ok ? dialog->accept() : dialog->reject();
    });
}
} // namespace

// Each slot below is one test case; the _data slots supply the rows of the case of the same name.
class TestCmdParagraph : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test: a new database fixture for each test, and TMessages put into its
    // testing mode.
    void init() {
        m_db = std::make_unique<TClientDbFixture>();
        TMessages::setTesting(true);
    }
    // Runs after every test and drops that test's fixture.
    void cleanup() { m_db.reset(); }

    void commands_data();
    void commands();
    void alignmentFollowsCaret();
    void paragraphDialog();
    void bulletsDialog_data();
    void bulletsDialog();
    void listStartSurvivesRtf_data();
    void listStartSurvivesRtf();
    void backgroundsSurviveRtf();
    void badRtfValues_data();
    void badRtfValues();
    void pageColourFillsTheSheet();
    void fillButtonPressedWhileOpen();
    void shortcutsWhileTyping();
    void menusAndToolbar();
    void indentAfterReload();
    void wordWrapAndKeepTogether();
    void paragraphBorders();
    void borderAcrossPages();

private:
    // Lives from init to cleanup of one test.
    std::unique_ptr<TClientDbFixture> m_db;
};

// Each row gives the starting HTML, the selection as from and to positions, the action path passed
// to findAction, and describe's expected result.
void TestCmdParagraph::commands_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // -1: to the end
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");

    const QString two = QStringLiteral("<p>One</p><p>Two</p>");
    const QString bullets = QStringLiteral("<ul><li>One</li><li>Two</li></ul>");
    const QString numbers = QStringLiteral("<ol><li>One</li><li>Two</li><li>Three</li></ol>");
    // Positions count the separator after each paragraph. "One" is 0–2, the separator 3 and "Two"
    // 4–6, so 1..1 touches only the first block and 5..6 only the second.
    QTest::newRow("centre both") << two << 0 << -1 << "actAlignCenter"
                                 << "c|c";
    QTest::newRow("right, caret paragraph only") << two << 1 << 1 << "actAlignRight"
                                                 << "r|l";
    QTest::newRow("justify") << two << 5 << 6 << "actJustify"
                             << "l|j";
    QTest::newRow("left again") << "<p align=center>One</p>" << 0 << 0 << "actAlignLeft"
                                << "l";
    // Bullets give disc style (-1) at level 1 on both blocks; run again on a bullet list, the same
    // action removes the list.
    QTest::newRow("bullets on") << two << 0 << -1 << "actBullets"
                                << "l list=-1:1:\u2022|l list=-1:1:\u2022";
    QTest::newRow("bullets off") << bullets << 0 << -1 << "actBullets"
                                 << "l|l";
    QTest::newRow("numbering on") << two << 0 << -1 << "actNumbering"
                                  << "l list=-4:1:1.|l list=-4:1:2.";
    // The caret sits in the first item only, yet both items become numbered.
    QTest::newRow("numbering replaces bullets") << bullets << 0 << 0 << "actNumbering"
                                                << "l list=-4:1:1.|l list=-4:1:2.";
    QTest::newRow("indent a paragraph") << two << 0 << 0 << "actIncreaseIndent"
                                        << "l left=40|l";
    // A block at indent level 2 drops one level, which describe prints as left=40.
    QTest::newRow("outdent a paragraph")
        << "<p style=\"-qt-block-indent:2\">One</p>" << 0 << 0 << "actDecreaseIndent"
        << "l left=40";
    // Position 5 is inside "Two", the second item. It moves to level 2 and restarts at "1.", while
    // "Three" continues the outer list as "2.".
    QTest::newRow("indent a list item a level deeper")
        << numbers << 5 << 5 << "actIncreaseIndent"
        << "l list=-4:1:1.|l list=-4:2:1.|l list=-4:1:2.";
    QTest::newRow("outdent a top list item out of the list")
        << numbers << 5 << 5 << "actDecreaseIndent"
        << "l list=-4:1:1.|l|l list=-4:1:2.";
    // lh=1 is Qt's ProportionalHeight type, with the height as a percentage.
    QTest::newRow("1.5 lines") << two << 0 << 0 << "actLineSpacing150"
                               << "l lh=1:150|l";
    QTest::newRow("double") << two << 0 << -1 << "actLineSpacing200"
                            << "l lh=1:200|l lh=1:200";
    QTest::newRow("single again") << "<p style=\"line-height:200%\">One</p>" << 0 << 0
                                  << "actLineSpacing100"
                                  << "l";
    // The slash picks the colour entry inside the fill-colour menu.
    QTest::newRow("fill colour") << two << 0 << -1 << "mnuFillColor/actColourYellow"
                                 << "l bg=#ffff00|l bg=#ffff00";
    QTest::newRow("no fill") << "<p style=\"background-color:#ff0000\">One</p>" << 0 << 0
                             << "mnuFillColor/actNoColour"
                             << "l";
}

// Each command changes the selected paragraphs as one undo step, which restores the document
// exactly, and what it sets is read back the same from the saved file.
void TestCmdParagraph::commands() {
    QFETCH(QString, html);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, action);
    QFETCH(QString, expected);

    // The HTML and the description are taken before the command, so the undo at the end can be
    // compared against both.
    TfrmDocumentEditor e;
    load(e, html, from, to);
    QTextDocument* doc = e.Document().TextDocument();
    const QString before = doc->toHtml();
    const QString describedBefore = describe(doc);
    QUndoStack* undo = e.Document().UndoStack();

    findAction(e, action)->trigger();
    QCOMPARE(describe(doc), expected);
    // Exactly one step, since load emptied the stack.
    QCOMPARE(undo->count(), 1);
    QVERIFY(e.Document().IsModified());
    // The RTF round trip has to reproduce the very same description.
    QCOMPARE(roundTrip(e), expected);

    // toHtml catches any difference describe does not print.
    undo->undo();
    QCOMPARE(doc->toHtml(), before);
    QCOMPARE(describe(doc), describedBefore);
}

// The four alignment buttons act as one group: exactly one is down, the caret's.
void TestCmdParagraph::alignmentFollowsCaret() {
    // One paragraph per alignment, in the order of names, so block i should have names[i] checked.
    TfrmDocumentEditor e;
    load(e,
         QStringLiteral("<p>L</p><p align=center>C</p><p align=right>R</p>"
                        "<p align=justify>J</p>"),
         0, 0);
    const char* names[] = {"actAlignLeft", "actAlignCenter", "actAlignRight", "actJustify"};
    QTextBlock block = e.Document().TextDocument()->begin();
    // Moving the caret alone must update the buttons; no command runs here.
    for (int i = 0; i < 4; ++i, block = block.next()) {
        QTextCursor c(block);
        e.rve()->setTextCursor(c);
        int down = 0;
        for (const char* name : names)
            down += findAction(e, QLatin1String(name))->isChecked() ? 1 : 0;
        QCOMPARE(down, 1);
        QVERIFY2(findAction(e, QLatin1String(names[i]))->isChecked(), names[i]);
    }
}

// Both paragraphs are selected, so the dialog's values must land on every block.
void TestCmdParagraph::paragraphDialog() {
    TfrmDocumentEditor e;
    load(e, QStringLiteral("<p>One</p><p>Two</p>"), 0, -1);
    // Set up before the trigger below, whose modal loop runs it.
    answerDialog<TParagraphDialog>([](TParagraphDialog* d) {
        QVERIFY2_ACCESSIBLE(d);
        // The check below expects index 2 to give right alignment.
        d->findChild<QComboBox*>(QStringLiteral("cmbAlignment"))->setCurrentIndex(2);
        d->findChild<QDoubleSpinBox*>(QStringLiteral("edtLeftIndent"))->setValue(1.0);
        d->findChild<QDoubleSpinBox*>(QStringLiteral("edtRightIndent"))->setValue(0.5);
        // A negative first-line value is a hanging indent; 0.5 cm comes out as qRound(18.9) = -19
        // pixels.
        d->findChild<QDoubleSpinBox*>(QStringLiteral("edtFirstLine"))->setValue(-0.5);
        d->findChild<QDoubleSpinBox*>(QStringLiteral("edtSpaceBefore"))->setValue(6);
        d->findChild<QDoubleSpinBox*>(QStringLiteral("edtSpaceAfter"))->setValue(12);
        d->findChild<QComboBox*>(QStringLiteral("cmbLineSpacing"))->setCurrentIndex(4); // Exactly
        d->findChild<QDoubleSpinBox*>(QStringLiteral("edtLineSpacingAt"))->setValue(18);
    });
    findAction(e, QStringLiteral("actParagraph"))->trigger();
    QCOMPARE(e.Document().UndoStack()->count(), 1);

    // The same check is applied to the edited document and to one read back from its RTF.
    auto check = [](const QTextDocument* doc) {
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const QTextBlockFormat f = b.blockFormat();
            QVERIFY(f.alignment() & Qt::AlignRight);
            QCOMPARE(qRound(f.leftMargin()), 38); // 1 cm at 96 dpi
            QCOMPARE(qRound(f.rightMargin()), 19);
            QCOMPARE(qRound(f.textIndent()), -19);
            // Points to pixels at 96 dpi multiply by 96/72: 6 pt × 4/3 = 8.
            QCOMPARE(qRound(f.topMargin()), 8);     // 6 pt
            QCOMPARE(qRound(f.bottomMargin()), 16); // 12 pt
            QCOMPARE(f.lineHeightType(), int(QTextBlockFormat::FixedHeight));
            QCOMPARE(qRound(f.lineHeight()), 24); // 18 pt
        }
    };
    check(e.Document().TextDocument());
    TDocument reloaded;
    QVERIFY(reloaded.LoadRtf(e.Document().ToRtf()));
    check(reloaded.TextDocument());

    // The dialog shows what the paragraph has; Cancel changes nothing.
    answerDialog<TParagraphDialog>(
        [](TParagraphDialog* d) {
            QCOMPARE(d->findChild<QComboBox*>(QStringLiteral("cmbLineSpacing"))->currentIndex(), 4);
            QCOMPARE(d->findChild<QDoubleSpinBox*>(QStringLiteral("edtLineSpacingAt"))->value(),
                     18.0);
        },
        false);
    findAction(e, QStringLiteral("actParagraph"))->trigger();
    QCOMPARE(e.Document().UndoStack()->count(), 1);
}

// style is an index into the dialog's combo, start is the spin box value, and expected is
// describe's output.
void TestCmdParagraph::bulletsDialog_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("style"); // index in the dialog's list
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("expected");
    const QString two = QStringLiteral("<p>One</p><p>Two</p>");
    QTest::newRow("numbers from 5") << two << 4 << 5 << "l list=-4:1:5.|l list=-4:1:6.";
    QTest::newRow("roman from 3") << two << 8 << 3 << "l list=-8:1:III.|l list=-8:1:IV.";
    // Letters go on past z: 27 is "aa", 28 is "ab".
    QTest::newRow("letters from 27") << two << 5 << 27 << "l list=-5:1:aa.|l list=-5:1:ab.";
    QTest::newRow("squares") << two << 3 << 1 << "l list=-3:1:\u25aa|l list=-3:1:\u25aa";
    // Index 0 removes an existing list.
    QTest::newRow("none ends the list") << "<ol><li>One</li><li>Two</li></ol>" << 0 << 1 << "l|l";
    QTest::newRow("restyle an existing list")
        << "<ul><li>One</li><li>Two</li></ul>" << 6 << 2 << "l list=-6:1:B.|l list=-6:1:C.";
}

// The whole document is selected, so both blocks take the new list.
void TestCmdParagraph::bulletsDialog() {
    QFETCH(QString, html);
    QFETCH(int, style);
    QFETCH(int, start);
    QFETCH(QString, expected);

    TfrmDocumentEditor e;
    load(e, html, 0, -1);
    const QString before = e.Document().TextDocument()->toHtml();
    answerDialog<TBulletsDialog>([style, start](TBulletsDialog* d) {
        QVERIFY2_ACCESSIBLE(d);
        d->findChild<QComboBox*>(QStringLiteral("cmbListStyle"))->setCurrentIndex(style);
        d->findChild<QSpinBox*>(QStringLiteral("edtStartAt"))->setValue(start);
    });
    // One undo step per dialog answer, and undoing it must give back the exact HTML.
    findAction(e, QStringLiteral("actBulletsNumbering"))->trigger();
    QCOMPARE(describe(e.Document().TextDocument()), expected);
    QCOMPARE(e.Document().UndoStack()->count(), 1);
    QCOMPARE(roundTrip(e), expected);
    e.Document().UndoStack()->undo();
    QCOMPARE(e.Document().TextDocument()->toHtml(), before);
}

// A list's start number is written where word processors read it, and read back from there
// and from the older paragraph numbering.
void TestCmdParagraph::listStartSurvivesRtf_data() {
    // Two RTF forms of a start number: a list table entry with \levelstartat, and an older \pn
    // group with \pnstart.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("list table")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0"
                      "\\levelstartat7{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid1}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                      "\\pard\\ls1 A\\par\\pard\\ls1 B\\par}")
        << "l list=-4:1:7.|l list=-4:1:8.";
    QTest::newRow("old numbering")
        << QByteArray("{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart4{\\pntxta .}}A\\par}")
        << "l list=-4:1:4.";
}

void TestCmdParagraph::listStartSurvivesRtf() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    TDocument doc;
    QVERIFY(doc.LoadRtf(rtf));
    QCOMPARE(describe(doc.TextDocument()), expected);
    // Whatever form was read, the saved file has to use the list table.
    const QByteArray saved = doc.ToRtf();
    QVERIFY(saved.contains("\\levelstartat"));
    // Takes the first marker from expected: for "l list=-4:1:7.|l list=-4:1:8." the third ':'
    // section is "7.|l list=-4", and its first two characters are "7.".
    QVERIFY(saved.contains(expected.section(QLatin1Char(':'), 2, 2).left(2).toLatin1()));
    // A second load from the saved bytes must give the same description.
    TDocument again;
    QVERIFY(again.LoadRtf(saved));
    QCOMPARE(describe(again.TextDocument()), expected);
}

// The page colour and a paragraph's background are saved and read back; the page colour is
// one undo step.
void TestCmdParagraph::backgroundsSurviveRtf() {
    // The page colour is stored on the root frame's format, not on any block.
    TfrmDocumentEditor e;
    load(e, QStringLiteral("<p>One</p>"), 0, 0);
    QTextDocument* doc = e.Document().TextDocument();
    findAction(e, QStringLiteral("mnuBackgroundColor/actColourLightYellow"))->trigger();
    QCOMPARE(doc->rootFrame()->frameFormat().background().color(), QColor(255, 255, 204));
    QCOMPARE(e.Document().UndoStack()->count(), 1);

    // The paragraph's own background is set through the dialog that actParaBorders opens.
    answerDialog<TBackgroundDialog>([](TBackgroundDialog* d) {
        QVERIFY2_ACCESSIBLE(d);
        auto* combo = d->findChild<QComboBox*>(QStringLiteral("cmbColour"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("Light Blue")));
    });
    findAction(e, QStringLiteral("actParaBorders"))->trigger();
    QCOMPARE(describe(doc), QStringLiteral("l bg=#cce5ff"));

    QByteArray rtf;
    // The bytes are kept so the page colour can be checked in a separate load.
    QCOMPARE(roundTrip(e, &rtf), QStringLiteral("l bg=#cce5ff"));
    TDocument reloaded;
    QVERIFY(reloaded.LoadRtf(rtf));
    QCOMPARE(reloaded.TextDocument()->rootFrame()->frameFormat().background().color(),
             QColor(255, 255, 204));

    // "Background..." shows the page colour and takes it away with "None".
    answerDialog<TBackgroundDialog>([](TBackgroundDialog* d) {
        auto* combo = d->findChild<QComboBox*>(QStringLiteral("cmbColour"));
        QCOMPARE(combo->currentText(), QStringLiteral("Light Yellow"));
        combo->setCurrentIndex(0);
    });
    // The dialog starts on the current page colour; index 0 ("None") clears it.
    findAction(e, QStringLiteral("actBackground"))->trigger();
    QCOMPARE(doc->rootFrame()->frameFormat().background().style(), Qt::NoBrush);
    // A cleared page colour writes no \background group at all.
    QVERIFY(!e.Document().ToRtf().contains("\\background"));
    // Three steps: page colour, paragraph background, clearing the page colour.
    QCOMPARE(e.Document().UndoStack()->count(), 3);
    // Undoing the clearing brings the light yellow back.
    e.Document().UndoStack()->undo();
    QCOMPARE(doc->rootFrame()->frameFormat().background().color(), QColor(255, 255, 204));
}

// Shading and start numbers from a damaged or hostile file stay within bounds.
void TestCmdParagraph::badRtfValues_data() {
    // The colour table has only entries 0 and 1, so \cbpat9 has no colour to use and the paragraph
    // gets none.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shading beyond the colour table")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\pard\\cbpat9 A\\par}") << "l";
    QTest::newRow("negative shading") << QByteArray("{\\rtf1\\pard\\cbpat-3 A\\par}") << "l";
    // A negative start is read as 1 and an oversized one as 32767, per the expected markers.
    QTest::newRow("negative start")
        << QByteArray("{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart-5{\\pntxta .}}A\\par}")
        << "l list=-4:1:1.";
    QTest::newRow("huge start")
        << QByteArray(
               "{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart99999999{\\pntxta .}}A\\par}")
        << "l list=-4:1:32767.";
}

// Only loading is checked here; each row must still produce a document.
void TestCmdParagraph::badRtfValues() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    TDocument doc;
    QVERIFY(doc.LoadRtf(rtf));
    QCOMPARE(describe(doc.TextDocument()), expected);
}

// The whole sheet shows the page colour, margins included, and white again after Undo.
void TestCmdParagraph::pageColourFillsTheSheet() {
    // The sheet must be on screen, so the window is shown and the test waits for it to be exposed.
    TfrmDocumentEditor e;
    load(e, QStringLiteral("<p>One</p>"), 0, 0);
    e.resize(900, 600);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // The sheet's bottom is clamped to the viewport height so the sampled point stays on screen
    // when the sheet is taller than the view.
    auto pixel = [&e] {
        // Low in the sheet's left margin, well below the text.
        const QRectF sheet = e.rve()->SheetRect(0);
        const double bottom = qMin(sheet.bottom(), double(e.rve()->viewport()->height()));
        const QPoint margin(qRound(sheet.left()) + 6, qRound(bottom) - 6);
        return e.rve()->viewport()->grab().toImage().pixelColor(margin);
    };
    QCOMPARE(pixel(), QColor(Qt::white));
    findAction(e, QStringLiteral("mnuBackgroundColor/actColourLightGreen"))->trigger();
    // QTRY_COMPARE polls because the view repaints after the event loop runs.
    QTRY_COMPARE(pixel(), QColor(204, 255, 204));
    e.Document().UndoStack()->undo();
    QTRY_COMPARE(pixel(), QColor(Qt::white));
}

// The "Fill color" button opens its picker beside it and stays down while it is open.
void TestCmdParagraph::fillButtonPressedWhileOpen() {
    // The window must be shown for the menu to pop up and for positions to be real.
    TfrmDocumentEditor e;
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    auto* button = e.findChild<QToolButton*>(QStringLiteral("btnFillColor"));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QStringLiteral("Fill color"));
    auto* menu = e.findChild<QMenu*>(QStringLiteral("mnuFillColor"));
    // Fires the action, not a click on the button, so the action must find and press the button
    // itself.
    findAction(e, QStringLiteral("actFillColor"))->trigger();
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(button->isDown());
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    // The menu's top must lie within 4 pixels of the button's bottom-left edge in global
    // coordinates.
    QVERIFY(qAbs(menu->pos().y() - below.y()) < 4);
    menu->close();
    // Closing the menu must release the button; polled, as the change comes from events.
    QTRY_VERIFY(!button->isDown());
    QVERIFY2_ACCESSIBLE(&e);
}

// Ctrl+E, Ctrl+R, Ctrl+J and Ctrl+L align the caret's paragraph while the text has the focus.
void TestCmdParagraph::shortcutsWhileTyping() {
    // Focus is on the text view, so the shortcuts are tested against typing focus.
    TfrmDocumentEditor e;
    load(e, QStringLiteral("<p>One</p>"), 0, 0);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.activateWindow();
    e.rve()->setFocus();
    QTRY_VERIFY(e.rve()->hasFocus());
    const QTextDocument* doc = e.Document().TextDocument();
    // Each key moves to an alignment unlike the previous one, starting from left, so every press
    // must change the block.
    const struct {
        Qt::Key key;
        const char* expected;
    } keys[] = {{Qt::Key_E, "c"}, {Qt::Key_R, "r"}, {Qt::Key_J, "j"}, {Qt::Key_L, "l"}};
    // Counted after load, so only the four key presses are measured.
    const int steps = e.Document().UndoStack()->count();
    for (const auto& k : keys) {
        QTest::keyClick(e.rve(), k.key, Qt::ControlModifier);
        QCOMPARE(describe(doc), QLatin1String(k.expected));
    }
    // One undo step per shortcut.
    QCOMPARE(e.Document().UndoStack()->count(), steps + 4);
}

// The paragraph entries in the menus and on the toolbar, in their order.
void TestCmdParagraph::menusAndToolbar() {
    // Separators carry no object name, so they are skipped in the paragraph menu and the toolbar.
    TfrmDocumentEditor e;
    QStringList paragraph;
    for (QAction* a : e.Menu(QStringLiteral("Paragraph1"))->actions())
        if (!a->isSeparator())
            paragraph << a->objectName();
    QCOMPARE(paragraph,
             QStringList({QStringLiteral("actParagraph"), QStringLiteral("actParaBorders"),
                          QStringLiteral("actAlignLeft"), QStringLiteral("actAlignCenter"),
                          QStringLiteral("actAlignRight"), QStringLiteral("actJustify"),
                          QStringLiteral("actBulletsNumbering"), QStringLiteral("actBullets"),
                          QStringLiteral("actNumbering"), QStringLiteral("actWordWrap"),
                          QStringLiteral("actDecreaseIndent"), QStringLiteral("actIncreaseIndent"),
                          QStringLiteral("actLineSpacing100"), QStringLiteral("actLineSpacing150"),
                          QStringLiteral("actLineSpacing200"), QStringLiteral("actFillColor")}));
    QStringList format;
    // Separators are kept here; only the first three entries are checked, so later entries may
    // change.
    for (QAction* a : e.Menu(QStringLiteral("Format1"))->actions())
        format << a->objectName();
    QVERIFY(format.join(QLatin1Char(','))
                .startsWith(QLatin1String("actBackground,actBackgroundColor,actFormatFillColor")));
    QStringList bar;
    for (QAction* a : e.ToolBar(QStringLiteral("tbrFormatting"))->actions())
        if (!a->isSeparator())
            bar << a->objectName();
    const QStringList ours = {
        QStringLiteral("actAlignLeft"),      QStringLiteral("actAlignCenter"),
        QStringLiteral("actAlignRight"),     QStringLiteral("actJustify"),
        QStringLiteral("actBullets"),        QStringLiteral("actNumbering"),
        QStringLiteral("actDecreaseIndent"), QStringLiteral("actIncreaseIndent"),
        QStringLiteral("actFillColor")};
    // The toolbar may hold other actions before these nine; only its last nine are compared.
    QCOMPARE(bar.mid(bar.size() - ours.size()), ours);
    QCOMPARE(findAction(e, QStringLiteral("actAlignCenter"))->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(findAction(e, QStringLiteral("actJustify"))->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_J));
}

// A saved and reopened document keeps its indent as a left margin; Decrease Indent still
// takes it back off.
void TestCmdParagraph::indentAfterReload() {
    // Two indents, then the document is replaced by reading back its own RTF.
    TCmdEditorFixture f;
    f.load(QStringLiteral("One"));
    f.trigger("actIncreaseIndent");
    f.trigger("actIncreaseIndent");
    QVERIFY(f.editor->Document().LoadRtf(f.editor->Document().ToRtf()));
    // Combines margin and indent levels, as describe does, since after the reload the indent may
    // be held in either.
    const auto left = [&] {
        const QTextBlockFormat b = f.text()->begin().blockFormat();
        return b.leftMargin() + b.indent() * f.text()->indentWidth();
    };
    const double indented = left();
    QVERIFY(indented > 0);
    // A caret in the paragraph, since the reload replaced the cursor's selection.
    f.select(0, 0);
    f.trigger("actDecreaseIndent");
    QVERIFY(left() < indented);
    f.trigger("actDecreaseIndent");
    QCOMPARE(left(), 0.0);
    f.trigger("actDecreaseIndent"); // nothing left to take off
    QCOMPARE(left(), 0.0);
}

// Word Wrap turns a paragraph's wrapping off and on, one undo step each, kept through save
// and reload. A file's "keep the paragraph on one page" is something else: such a paragraph
// still wraps, and is written back as it came.
void TestCmdParagraph::wordWrapAndKeepTogether() {
    // The text is long enough that with wrapping on the paragraph runs over more than one line.
    TCmdEditorFixture f;
    f.load(QStringLiteral("A paragraph long enough to wrap at the margin of the page when the "
                          "words run on and on and on past the right-hand margin of the sheet."));
    // A caret inside the paragraph; wrapping starts on, so the action starts checked.
    f.select(3, 3);
    QVERIFY(f.action("actWordWrap")->isChecked());
    const int steps = f.undo()->count();
    // Turning Word Wrap off sets nonBreakableLines on the block, in one undo step.
    f.trigger("actWordWrap");
    QVERIFY(f.text()->begin().blockFormat().nonBreakableLines());
    QVERIFY(!f.action("actWordWrap")->isChecked());
    QCOMPARE(f.undo()->count(), steps + 1);
    // The setting has to survive being written and read back.
    QVERIFY(f.editor->Document().LoadRtf(f.editor->Document().ToRtf()));
    QVERIFY(f.text()->begin().blockFormat().nonBreakableLines());
    f.select(3, 3);
    f.trigger("actWordWrap");
    QVERIFY(!f.text()->begin().blockFormat().nonBreakableLines());

    // \keep here is "keep the paragraph on one page". It must not turn into nonBreakableLines: the
    // block still lays out on several lines and \keep is written again.
    const QByteArray keep = "{\\rtf1\\ansi\\pard\\keep A paragraph long enough to wrap at the "
                            "margin of the page when the words run on and on and on past the "
                            "right-hand margin of the sheet, many times over.\\par}";
    TDocument read;
    QVERIFY(read.LoadRtf(keep));
    read.Paginate();
    QVERIFY(read.TextDocument()->begin().layout()->lineCount() > 1);
    QVERIFY(read.ToRtf().contains("\\keep"));
}

// "Borders and Background..." boxes the selected paragraphs as one undo step; the box makes
// room for itself, is drawn on the page and in the editing area, and survives saving.
void TestCmdParagraph::paragraphBorders() {
    // A shown window, so the editing area can be grabbed later.
    TfrmDocumentEditor e;
    e.resize(900, 600);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // Positions 1 to 5 run from inside "One" into "Two", so the first two blocks are boxed and
    // "Three" is not, as boxed = i < 2 expects.
    load(e, QStringLiteral("<p>One</p><p>Two</p><p>Three</p>"), 1, 5);
    QTextDocument* doc = e.Document().TextDocument();
    const QList<QTextBlockFormat> before = blockFormats(doc);
    // The unbordered page must have no red at all, so red found later comes from the border.
    const QImage plain = drawnPage(e.Document(), 0);
    QCOMPARE(redPixels(plain).count, 0);

    answerDialog<TParaBordersDialog>([](TParaBordersDialog* d) {
        QVERIFY2_ACCESSIBLE(d);
        auto* sides = d->findChild<QComboBox*>(QStringLiteral("cmbBorder"));
        QCOMPARE(sides->currentText(), QStringLiteral("None"));
        sides->setCurrentIndex(sides->findText(QStringLiteral("Box")));
        d->findChild<QDoubleSpinBox*>(QStringLiteral("spnBorderWidth"))->setValue(2);
        auto* colour = d->findChild<QComboBox*>(QStringLiteral("cmbBorderColour"));
        colour->setCurrentIndex(colour->findText(QStringLiteral("Red")));
    });
    findAction(e, QStringLiteral("actParaBorders"))->trigger();
    QCOMPARE(e.Document().UndoStack()->count(), 1);
    // The room a 2-point border takes is added to both the left and the top margin of each boxed
    // block.
    const double room = ParaProps::BorderRoom(2);
    for (int i = 0; i < 3; ++i) {
        const QTextBlockFormat f = doc->findBlockByNumber(i).blockFormat();
        const bool boxed = i < 2;
        QCOMPARE(f.intProperty(ParaProps::BorderSides), boxed ? int(ParaProps::BorderBox) : 0);
        QCOMPARE(f.leftMargin(), before.at(i).leftMargin() + (boxed ? room : 0));
        QCOMPARE(f.topMargin(), before.at(i).topMargin() + (boxed ? room : 0));
    }
    QCOMPARE(doc->begin().blockFormat().doubleProperty(ParaProps::BorderWidth), 2.0);
    QCOMPARE(doc->begin().blockFormat().colorProperty(ParaProps::BorderColor), QColor(Qt::red));

    // On the page: one box around the first two paragraphs (no line between them), clear of
    // their text, and nothing around the third.
    auto checkPage = [&](const QImage& page) {
        const TRedPixels red = redPixels(page);
        QVERIFY(red.count > 0);
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        const QRectF text = layout->blockBoundingRect(doc->findBlockByNumber(0))
                                .united(layout->blockBoundingRect(doc->findBlockByNumber(1)));
        const QRectF third = layout->blockBoundingRect(doc->findBlockByNumber(2));
        const QRectF lines(text.left() + room, text.top() + room, text.width() - 2 * room,
                           text.height() - 2 * room);
        QVERIFY2(QRectF(red.bounds).contains(lines), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(red.bounds.x())
                                                                    .arg(red.bounds.y())
                                                                    .arg(red.bounds.width())
                                                                    .arg(red.bounds.height())));
        // The box must end before the third block begins.
        QVERIFY(red.bounds.bottom() < third.top() + 1);
        // Only two red runs down the box's middle column: the top and the bottom edges, with no
        // line between the two paragraphs.
        QCOMPARE(red.runsInColumn(page, red.bounds.center().x()), 2);
    };
    checkPage(drawnPage(e.Document(), 0));
    // In the editing area, over the text.
    QTRY_VERIFY(redPixels(e.rve()->viewport()->grab().toImage()).count > 0);

    QByteArray rtf;
    roundTrip(e, &rtf);
    // RTF border widths are in twips, 20 to a point, so 2 points is written as \brdrw40.
    QVERIFY(rtf.contains("\\brdrt\\brdrs\\brdrw40\\brdrcf"));
    TDocument reloaded;
    QVERIFY(reloaded.LoadRtf(rtf));
    QCOMPARE(blockFormats(reloaded.TextDocument()).at(1).intProperty(ParaProps::BorderSides),
             int(ParaProps::BorderBox));
    QCOMPARE(blockFormats(reloaded.TextDocument()).at(1).leftMargin(),
             doc->findBlockByNumber(1).blockFormat().leftMargin());
    // The reloaded page must be drawn with the same number of red pixels as the edited one.
    QCOMPARE(redPixels(drawnPage(reloaded, 0)).count, redPixels(drawnPage(e.Document(), 0)).count);

    // Undo restores the paragraphs exactly, and the view and page lose the box.
    e.Document().UndoStack()->undo();
    // Undo puts back every format exactly, including the margins the box had widened.
    QCOMPARE(blockFormats(doc), before);
    QCOMPARE(redPixels(drawnPage(e.Document(), 0)).count, 0);
    QTRY_COMPARE(redPixels(e.rve()->viewport()->grab().toImage()).count, 0);

    // Taking a border away gives its room back.
    e.Document().UndoStack()->redo();
    answerDialog<TParaBordersDialog>([](TParaBordersDialog* d) {
        auto* sides = d->findChild<QComboBox*>(QStringLiteral("cmbBorder"));
        QCOMPARE(sides->currentText(), QStringLiteral("Box"));
        QCOMPARE(d->findChild<QDoubleSpinBox*>(QStringLiteral("spnBorderWidth"))->value(), 2.0);
        sides->setCurrentIndex(0);
    });
    findAction(e, QStringLiteral("actParaBorders"))->trigger();
    QCOMPARE(e.Document().UndoStack()->count(), 2);
    // Removing the box takes its room back off, and the formats match the start again.
    QCOMPARE(blockFormats(doc), before);
}

// A bordered paragraph that runs over a page break is boxed in part on each page; and a
// bottom border from another word processor's file is drawn under its paragraph.
void TestCmdParagraph::borderAcrossPages() {
    // 900 words, enough for the paragraph to reach at least a second page.
    QString words;
    for (int i = 0; i < 900; ++i)
        words += QStringLiteral("word ");
    TDocument doc;
    // \brdrw20 is a 1-point box in colour 1, red.
    QVERIFY(doc.LoadRtf("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\pard\\box"
                        "\\brdrs\\brdrw20\\brdrcf1 " +
                        words.toLatin1() + "\\par}"));
    QVERIFY(doc.Paginate() >= 2);
    const QImage first = drawnPage(doc, 0);
    const QImage second = drawnPage(doc, 1);
    const TRedPixels a = redPixels(first);
    const TRedPixels b = redPixels(second);
    QVERIFY(a.count > 0);
    QVERIFY(b.count > 0);
    // The top on the first page, the bottom on the second; the sides on both.
    QCOMPARE(a.runsInColumn(first, a.bounds.center().x()), 1);
    QCOMPARE(b.runsInColumn(second, b.bounds.center().x()), 1);
    // The second page's part must start no lower than the first page's, near the top of its sheet.
    QVERIFY(b.bounds.top() < a.bounds.top() + 5);

    TDocument word;
    // A bottom border only, 10 twips (half a point) wide, with \brsp20 of spacing, in colour 1.
    QVERIFY(word.LoadRtf("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\pard "
                         "Before\\par\\pard\\brdrb\\brdrs\\brdrw10\\brsp20\\brdrcf1 "
                         "Underlined\\par\\pard After\\par}"));
    const QImage page = drawnPage(word, 0);
    const TRedPixels line = redPixels(page);
    QVERIFY(line.count > 0);
    // Only a bottom line is drawn, no more than 2 pixels high.
    QVERIFY(line.bounds.height() <= 2); // half a point high
    QTextDocument* text = word.TextDocument();
    const QRectF under = text->documentLayout()->blockBoundingRect(text->findBlockByNumber(1));
    // The line must lie below the top of the bordered block and above the bottom of the next
    // block.
    QVERIFY(line.bounds.top() > under.top() + 1);
    QVERIFY(line.bounds.top() <
            text->documentLayout()->blockBoundingRect(text->findBlockByNumber(2)).bottom());
}

// Creates the application Qt Test needs for widgets and runs every private slot in order.
QTEST_MAIN(TestCmdParagraph)
#include "tst_cmd_paragraph.moc"
