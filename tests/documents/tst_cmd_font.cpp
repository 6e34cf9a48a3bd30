/*
 * Tests the editor's font commands against a fresh TCmdEditorFixture per test: the menu and
 * toolbar layout, the style toggles, growing and shrinking the font, both colour pickers, the font
 * chooser, and state that follows the caret. Each test loads HTML, selects a range by character
 * positions and triggers an action by its object name. It then checks the character formats at
 * positions, the undo count, and the copy returned by reloaded(). The anonymous property helper
 * turns a format into a comparable QVariant, so one data-driven test covers several style
 * properties. init and cleanup reset the message capture, the fixture and the font chooser, so no
 * test sees state left by another.
 */
#include "accessibilitycheck.h"
#include "cmdeditorfixture.h"
#include "documents/colorpicker.h"
#include "documents/commands_font.h"
#include "shell/application.h"
#include "shell/messages.h"

#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// A property of a character format as it shows: unset means its default.
QVariant property(const QTextCharFormat& f, int id) {
    // Weight, underline style and capitalization come back as ints, so they compare equal to the
    // int QVariants in styles_data. A brush comes back as its QColor only when the property is
    // set, and otherwise as an invalid QVariant, which colours() uses for "no colour". Every other
    // id is read as a bool, so an unset property reads as false.
    switch (id) {
    case QTextFormat::FontWeight:
        return f.fontWeight();
    case QTextFormat::TextUnderlineStyle:
        return int(f.underlineStyle());
    case QTextFormat::FontCapitalization:
        return int(f.fontCapitalization());
    case QTextFormat::ForegroundBrush:
    case QTextFormat::BackgroundBrush:
        return f.hasProperty(id) ? QVariant(f.brushProperty(id).color()) : QVariant();
    default:
        return f.boolProperty(id);
    }
}
} // namespace

class TestCmdFont : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test, and so before menuAndToolbar requires an icon on every toolbar
    // action.
    void initTestCase() { TQuillonApplication::SetIconThemeFallback(); }
    // Message capture is switched on and emptied first. A new fixture then gives each test its own
    // document, undo stack and actions.
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_f = std::make_unique<TCmdEditorFixture>();
    }
    // The fixture goes first, then the font chooser is set back to an empty function. Without that
    // reset, a later trigger of actFont would call the fontDialog lambda, which holds references
    // to that test's locals, long after they are gone.
    void cleanup() {
        m_f.reset();
        TFontCommands::SetFontChooser({});
    }

    void menuAndToolbar();
    void styles_data();
    void styles();
    void sizes_data();
    void sizes();
    void colours_data();
    void colours();
    void pickerButtonPressedWhileOpen();
    void fontDialog();
    void typingFormatAndCaret();

private:
    // Owned fixture, built in init and released in cleanup, so it is valid only inside a test
    // slot.
    std::unique_ptr<TCmdEditorFixture> m_f;
};

// Object names are compared in order, with separators dropped. Separators may move freely, but
// reordering or renaming an action fails the test.
void TestCmdFont::menuAndToolbar() {
    auto names = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions) {
            if (!a->isSeparator())
                out << a->objectName();
        }
        return out;
    };
    // findChild searches all descendants of this menu, so each submenu is found by its object
    // name.
    QMenu* menu = m_f->editor->Menu(u"Font1"_s);
    QCOMPARE(names(menu->actions()), QStringList({u"actFont"_s, u"mnuFontStyle"_s, u"mnuFontSize"_s,
                                                  u"actTextColor"_s, u"actTextBackColor"_s}));
    QCOMPARE(names(menu->findChild<QMenu*>(u"mnuFontStyle"_s)->actions()),
             QStringList({u"actBold"_s, u"actItalic"_s, u"actUnderline"_s, u"actStrikeOut"_s,
                          u"actAllCaps"_s, u"actOverline"_s}));
    QCOMPARE(names(menu->findChild<QMenu*>(u"mnuFontSize"_s)->actions()),
             QStringList({u"actShrinkFont"_s, u"actGrowFont"_s, u"actShrinkFontOnePoint"_s,
                          u"actGrowFontOnePoint"_s}));
    QToolBar* bar = m_f->editor->ToolBar(u"tbrFormatting"_s);
    // Only the first ten toolbar entries are compared, so actions added after them do not matter.
    // The order differs from the menu: overline comes straight after strike out, then grow before
    // shrink, and actAllCaps is absent.
    QCOMPARE(names(bar->actions()).mid(0, 10),
             QStringList({u"actFont"_s, u"actBold"_s, u"actItalic"_s, u"actUnderline"_s,
                          u"actStrikeOut"_s, u"actOverline"_s, u"actGrowFontOnePoint"_s,
                          u"actShrinkFontOnePoint"_s, u"actTextColor"_s, u"actTextBackColor"_s}));
    QCOMPARE(m_f->action("actGrowFontOnePoint")->toolTip(), u"Increase font"_s);
    QCOMPARE(m_f->action("actShrinkFontOnePoint")->toolTip(), u"Decrease font"_s);
    QCOMPARE(m_f->action("actTextColor")->toolTip(), u"Change text color"_s);
    QCOMPARE(m_f->action("actTextBackColor")->toolTip(), u"Change background color"_s);
    // Compared with the platform's standard Bold sequence, which typingFormatAndCaret later
    // presses as Ctrl+B in the editing area.
    QCOMPARE(m_f->action("actBold")->shortcut(), QKeySequence(QKeySequence::Bold));
    // On failure, the message names the action that lacks an icon.
    for (QAction* a : bar->actions())
        QVERIFY2(a->isSeparator() || !a->icon().isNull(), qPrintable(a->objectName()));
}

// Each style is set on the selection as one undo step, keeps the runs' other properties,
// toggles off again, and survives saving.
void TestCmdFont::styles_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("action");
    // A QTextFormat property id passed to ::property, and the value ::property must return for
    // each selected character afterwards.
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected");

    // Character positions 0 to 5 are a, b, c, d, e, f; "cd" at positions 2 and 3 carries its own
    // red colour.
    const QString plain = u"<p>ab<span style=\"color:#ff0000\">cd</span>ef</p>"_s;
    QTest::newRow("bold") << plain << "actBold" << int(QTextFormat::FontWeight)
                          << QVariant(int(QFont::Bold));
    QTest::newRow("italic") << plain << "actItalic" << int(QTextFormat::FontItalic)
                            << QVariant(true);
    QTest::newRow("underline") << plain << "actUnderline" << int(QTextFormat::TextUnderlineStyle)
                               << QVariant(int(QTextCharFormat::SingleUnderline));
    QTest::newRow("strike out") << plain << "actStrikeOut" << int(QTextFormat::FontStrikeOut)
                                << QVariant(true);
    QTest::newRow("all capitals") << plain << "actAllCaps" << int(QTextFormat::FontCapitalization)
                                  << QVariant(int(QFont::AllUppercase));
    QTest::newRow("overline") << plain << "actOverline" << int(QTextFormat::FontOverline)
                              << QVariant(true);
    // Italic, underline, strike out and overline are all on for the whole paragraph, so each "off"
    // row starts with the style set. The "bold off" row starts from a <b> element instead, and all
    // capitals has no off row.
    const QString all = u"<p style=\"font-weight:700; font-style:italic; "
                        "text-decoration:underline line-through overline;\">ab"
                        "<span style=\"color:#ff0000\">cd</span>ef</p>"_s;
    QTest::newRow("bold off") << u"<p><b>ab<span style=\"color:#ff0000\">cd</span>ef</b></p>"_s
                              << "actBold" << int(QTextFormat::FontWeight)
                              << QVariant(int(QFont::Normal));
    QTest::newRow("italic off") << all << "actItalic" << int(QTextFormat::FontItalic)
                                << QVariant(false);
    // 0 is the int value of QTextCharFormat::NoUnderline.
    QTest::newRow("underline off")
        << all << "actUnderline" << int(QTextFormat::TextUnderlineStyle) << QVariant(0);
    QTest::newRow("strike out off")
        << all << "actStrikeOut" << int(QTextFormat::FontStrikeOut) << QVariant(false);
    QTest::newRow("overline off") << all << "actOverline" << int(QTextFormat::FontOverline)
                                  << QVariant(false);
}

void TestCmdFont::styles() {
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    m_f->load(start);
    m_f->select(1, 5); // "bcde": part of a plain run, the red run and part of another
    // The HTML and undo count are taken after the selection, so the later comparisons measure the
    // action alone.
    const QString before = m_f->text()->toHtml();
    const int steps = m_f->undo()->count();

    m_f->trigger(action);
    // Positions 1 to 4 (b, c, d, e) lie inside the selection. Positions 0 and 5 lie outside it and
    // must not take the value, so the style is applied only to the selection.
    for (int p : {1, 2, 3, 4})
        QCOMPARE(::property(m_f->formatAt(p), property), expected);
    QVERIFY(::property(m_f->formatAt(0), property) != expected);
    QVERIFY(::property(m_f->formatAt(5), property) != expected);
    // The red of 'c' must survive, so the style is merged into each run rather than replacing its
    // format.
    QCOMPARE(m_f->formatAt(2).foreground().color(), QColor(Qt::red));
    QCOMPARE(m_f->undo()->count(), steps + 1);
    // The action should be checked exactly when the style ended up on. For example, "underline
    // off" expects 0 and so unchecked, while "bold" expects QFont::Bold and so checked.
    QVERIFY(m_f->action(action)->isChecked() ==
            (expected != QVariant(false) && expected != QVariant(0) &&
             expected != QVariant(int(QFont::Normal))));

    // After the reload only positions 1 and 4 are checked. Position 0 is compared with the live
    // editor rather than with expected, because in the "off" rows position 0 still carries the
    // style.
    const auto saved = m_f->reloaded();
    for (int p : {1, 4})
        QCOMPARE(::property(TCmdEditorFixture::formatAt(saved->TextDocument(), p), property),
                 expected);
    QCOMPARE(::property(TCmdEditorFixture::formatAt(saved->TextDocument(), 0), property),
             ::property(m_f->formatAt(0), property));

    // One undo must restore the exact HTML taken before the action, proving the change was a
    // single step.
    m_f->undo()->undo();
    QCOMPARE(m_f->text()->toHtml(), before);
}

// Grow and shrink step through the standard sizes, by one point within 1 to 1638; each run
// steps from its own size.
void TestCmdFont::sizes_data() {
    // One two-character span is made per start size; expected holds each span's size afterwards,
    // in the same order.
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("expected");

    // Grow goes to the next standard size, so 12 and 13 both become 14. Above 72 the step is
    // larger (72 to 80). 1638 is the ceiling and stays put.
    QTest::newRow("grow") << QList<int>{12} << "actGrowFont" << QList<int>{14};
    QTest::newRow("grow, between sizes") << QList<int>{13} << "actGrowFont" << QList<int>{14};
    QTest::newRow("grow above 72") << QList<int>{72} << "actGrowFont" << QList<int>{80};
    QTest::newRow("grow at the largest") << QList<int>{1638} << "actGrowFont" << QList<int>{1638};
    QTest::newRow("shrink") << QList<int>{12} << "actShrinkFont" << QList<int>{11};
    QTest::newRow("shrink above 72") << QList<int>{95} << "actShrinkFont" << QList<int>{90};
    QTest::newRow("shrink to 72") << QList<int>{80} << "actShrinkFont" << QList<int>{72};
    // Below 8, shrink drops by one point (8 to 7), and at 1 it cannot go lower.
    QTest::newRow("shrink below 8") << QList<int>{8} << "actShrinkFont" << QList<int>{7};
    QTest::newRow("shrink at 1") << QList<int>{1} << "actShrinkFont" << QList<int>{1};
    QTest::newRow("grow one point") << QList<int>{12} << "actGrowFontOnePoint" << QList<int>{13};
    QTest::newRow("shrink one point")
        << QList<int>{12} << "actShrinkFontOnePoint" << QList<int>{11};
    QTest::newRow("shrink one point at 1")
        << QList<int>{1} << "actShrinkFontOnePoint" << QList<int>{1};
    // Each span steps from its own size: 10 becomes 11 and 20 becomes 22 in a single grow.
    QTest::newRow("mixed sizes grow") << QList<int>{10, 20} << "actGrowFont" << QList<int>{11, 22};
    QTest::newRow("mixed sizes one point")
        << QList<int>{10, 20} << "actShrinkFontOnePoint" << QList<int>{9, 19};
}

void TestCmdFont::sizes() {
    QFETCH(QList<int>, start);
    QFETCH(QString, action);
    QFETCH(QList<int>, expected);
    // For {10, 20} this builds <p><span style="font-size:10pt">ab</span><span
    // style="font-size:20pt">ab</span></p>.
    QString html = u"<p>"_s;
    for (int size : start)
        html += u"<span style=\"font-size:%1pt\">ab</span>"_s.arg(size);
    m_f->load(html + u"</p>"_s);
    // Selects every character: two per span, so four for {10, 20}.
    m_f->select(0, 2 * int(start.size()));
    m_f->trigger(action);
    const auto saved = m_f->reloaded();
    for (int i = 0; i < expected.size(); ++i) {
        // The editor is checked at 2*i and the reloaded copy at 2*i+1. Together they cover both
        // characters of span i, for example positions 2 and 3 for i = 1.
        QCOMPARE(m_f->formatAt(2 * i).fontPointSize(), double(expected[i]));
        QCOMPARE(TCmdEditorFixture::formatAt(saved->TextDocument(), 2 * i + 1).fontPointSize(),
                 double(expected[i]));
    }
}

// The pickers set, or with "Automatic" / "None" clear, the colours of the selection; one
// undo step, and saved.
void TestCmdFont::colours_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("property");
    QTest::addColumn<QColor>("expected"); // invalid: no colour of its own

    const QColor red(255, 0, 0);
    // Grid buttons are named btnColor followed by their index in GridColors(), so the red button's
    // name is built from red's index.
    const int gridRed = int(TColorPicker::GridColors().indexOf(red));
    QTest::newRow("text colour") << "pickTextColor" << u"btnColor%1"_s.arg(gridRed)
                                 << int(QTextFormat::ForegroundBrush) << red;
    // Both pickers clear through the same btnAutomatic button; for the background picker that row
    // is named "none".
    QTest::newRow("text colour automatic")
        << "pickTextColor"
        << "btnAutomatic" << int(QTextFormat::ForegroundBrush) << QColor();
    QTest::newRow("background") << "pickBackColor" << u"btnColor%1"_s.arg(gridRed)
                                << int(QTextFormat::BackgroundBrush) << red;
    QTest::newRow("background none")
        << "pickBackColor"
        << "btnAutomatic" << int(QTextFormat::BackgroundBrush) << QColor();
}

void TestCmdFont::colours() {
    QFETCH(QString, picker);
    QFETCH(QString, button);
    QFETCH(int, property);
    QFETCH(QColor, expected);
    // "bc" at positions 1 and 2 already has blue text and a green background. Setting a colour
    // must therefore replace an existing one, and clearing must remove it.
    m_f->load(u"<p>a<span style=\"color:#0000ff; background-color:#00ff00\">bc</span>d</p>"_s);
    m_f->select(1, 3);
    const QString before = m_f->text()->toHtml();
    const int steps = m_f->undo()->count();

    // The action opens the popup whose object name matches the picker column.
    m_f->trigger(picker == u"pickTextColor"_s ? "actTextColor" : "actTextBackColor");
    auto* popup = m_f->editor->findChild<TColorPicker*>(picker);
    QVERIFY(popup && popup->isVisible());
    // A single click on a grid button must close the popup and apply the colour as one undo step.
    popup->findChild<QToolButton*>(button)->click();
    QVERIFY(!popup->isVisible());
    // The live editor is checked at 1 and the reloaded copy at 2, covering both selected
    // characters. An invalid expected colour means the property must be unset.
    QCOMPARE(::property(m_f->formatAt(1), property),
             (expected.isValid() ? QVariant(expected) : QVariant()));
    QCOMPARE(m_f->undo()->count(), steps + 1);
    const auto saved = m_f->reloaded();
    QCOMPARE(::property(TCmdEditorFixture::formatAt(saved->TextDocument(), 2), property),
             (expected.isValid() ? QVariant(expected) : QVariant()));
    m_f->undo()->undo();
    QCOMPARE(m_f->text()->toHtml(), before);
}

// The colour button that opened a picker shows pressed until the picker closes, however it
// closes; the picker opens under its button.
void TestCmdFont::pickerButtonPressedWhileOpen() {
    // The window must be shown with focus, so that activePopupWidget and mapToGlobal give real
    // results.
    QVERIFY(m_f->showWithFocus());
    QToolBar* bar = m_f->editor->ToolBar(u"tbrFormatting"_s);
    for (const char* name : {"actTextColor", "actTextBackColor"}) {
        // The toolbar shows each colour action as a QToolButton; a null cast fails the next check.
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(m_f->action(name)));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The picker must open as the application's active popup, not as an ordinary child widget.
        auto* popup = qobject_cast<TColorPicker*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QVERIFY(button->isDown());
        // The global position of the button's bottom-left corner, where the popup's top-left
        // corner should land.
        const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
        // (the window frame may shift it by a few pixels)
        QVERIFY((popup->pos() - under).manhattanLength() <= 8);
        QVERIFY2_ACCESSIBLE(popup);
        // Screenshots are written to the temporary folder only; nothing compares them. Only the
        // text colour picker is saved, and the toolbar is saved after the loop.
        if (QByteArray(name) == "actTextColor")
            popup->grab().save(QDir::temp().filePath(u"quillon-picker.png"_s));
        // Escape is a close path that bypasses the picker's buttons, yet the button must still be
        // released afterwards.
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QVERIFY(!button->isDown());
    }
    bar->grab().save(QDir::temp().filePath(u"quillon-formatting.png"_s));
}

// The font dialog applies everything it shows to the selection; cancelling changes nothing.
void TestCmdFont::fontDialog() {
    // Selecting 1 to 3 gives "bc", which straddles the plain run and the red run.
    m_f->load(u"<p>ab<span style=\"color:#ff0000\">cd</span></p>"_s);
    m_f->select(1, 3);
    QFont chosen(u"DejaVu Serif"_s, 20);
    chosen.setBold(true);
    chosen.setStrikeOut(true);
    QFont offered;
    // Replaces the dialog: the lambda records the font offered and returns chosen at once. It
    // captures locals by reference, which is why cleanup clears the chooser.
    TFontCommands::SetFontChooser([&](QWidget*, const QFont& font) -> std::optional<QFont> {
        offered = font;
        return chosen;
    });
    const int steps = m_f->undo()->count();
    m_f->trigger("actFont");
    // 'b' has no size of its own, so the font offered must carry the document's default point
    // size.
    QCOMPARE(offered.pointSizeF(), m_f->text()->defaultFont().pointSizeF());
    const auto saved = m_f->reloaded();
    // Position 2 is 'c' in the red run. Family, size, bold and strike out come from chosen while
    // the red colour stays. Position 0, outside the selection, keeps its own size.
    for (QTextDocument* doc : {m_f->text(), saved->TextDocument()}) {
        const QTextCharFormat f = TCmdEditorFixture::formatAt(doc, 2);
        QCOMPARE(f.font().family(), u"DejaVu Serif"_s);
        QCOMPARE(f.fontPointSize(), 20.0);
        QCOMPARE(f.fontWeight(), int(QFont::Bold));
        QVERIFY(f.fontStrikeOut());
        QCOMPARE(f.foreground().color(), QColor(Qt::red));
        QVERIFY(TCmdEditorFixture::formatAt(doc, 0).fontPointSize() != 20.0);
    }
    QCOMPARE(m_f->undo()->count(), steps + 1);

    // An empty optional stands for cancelling: the HTML must be unchanged and no undo step added.
    TFontCommands::SetFontChooser([](QWidget*, const QFont&) { return std::optional<QFont>(); });
    const QString before = m_f->text()->toHtml();
    m_f->trigger("actFont");
    QCOMPARE(m_f->text()->toHtml(), before);
    QCOMPARE(m_f->undo()->count(), steps + 1);
}

// With nothing selected a style is for what is typed next (no change to the document); the
// style buttons follow the caret; Ctrl+B works in the editing area.
void TestCmdFont::typingFormatAndCaret() {
    // "plain " fills positions 0 to 5 and "bold" fills 6 to 9.
    m_f->load(u"<p>plain <b>bold</b></p>"_s);
    QVERIFY(m_f->showWithFocus());
    // A collapsed caret at 2, inside plain text, so actBold starts unchecked.
    m_f->select(2, 2);
    QVERIFY(!m_f->action("actBold")->isChecked());
    const int steps = m_f->undo()->count();
    // With no selection, italic only changes the editor's current character format and pushes no
    // undo step.
    m_f->trigger("actItalic");
    QVERIFY(m_f->editor->rve()->currentCharFormat().fontItalic());
    QCOMPARE(m_f->undo()->count(), steps);
    // The X typed at 2 takes the italic; the original character that now sits at 3 stays upright.
    QTest::keyClicks(m_f->editor->rve(), u"X"_s);
    QVERIFY(m_f->formatAt(2).fontItalic());
    QVERIFY(!m_f->formatAt(3).fontItalic());

    // A caret at 9 lies inside "bold", and the checked state of actBold follows it.
    m_f->select(9, 9);
    QVERIFY(m_f->action("actBold")->isChecked());
    // Selecting "plain" and pressing Ctrl+B on the editing widget must reach the bold command.
    m_f->select(0, 5);
    QTest::keyClick(m_f->editor->rve(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(m_f->formatAt(0).fontWeight(), int(QFont::Bold));
    QVERIFY(m_f->action("actBold")->isChecked());
}

QTEST_MAIN(TestCmdFont)
#include "tst_cmd_font.moc"
