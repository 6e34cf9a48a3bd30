/*
 * Drives the document editor's insert commands through Qt Test and checks their effects on the
 * text, the undo stack, the modified flag and the recorded messages. The covered behaviour
 * includes menu and toolbar placement, picture sizing, keeping picture bytes across an RTF round
 * trip, address filtering, Ctrl+click link opening, the properties dialog and dialog
 * accessibility. The helpers in the anonymous namespace build image bytes, write input files into
 * one temporary directory, answer modal dialogs and find the first picture in a document. init
 * gives every test a fresh database fixture, empty message and URL records, and a URL opener that
 * only appends to m_opened. A dialog answer must be queued with whenShown before the action is
 * triggered, because the modal dialog blocks the test until its event loop runs the queued timer.
 */
#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "documents/commands_insert.h"
#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/hyperlink_dialog.h"
#include "documents/prop_dialog.h"
#include "documents/symbol_dialog.h"
#include "rtf/itemprops.h"
#include "rtf/pictures.h"
#include "shell/messages.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {
// A 1x1 GIF: Qt reads GIF but does not write it.
const QByteArray kGif =
    QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

// Serializes the image through a QBuffer that writes into the returned array. If saving fails, for
// example for a format Qt cannot write, the array stays empty.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// A single-colour RGB32 image of w by h pixels. Only its size matters to the tests; 3000x1500, for
// example, is wider than the text area.
QImage picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    return image;
}

// WriteOnly truncates, so reusing a name such as input.bin replaces the earlier bytes. An open
// failure or a short write aborts the whole run through qFatal, so no test ever runs against a
// half-written input.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Runs `answer` on the dialog of type D once it is shown modally.
template <typename D> void whenShown(std::function<void(D&)> answer) {
    // A zero-delay timer fires only when an event loop runs, which here is the modal loop the
    // triggered action starts. If no modal dialog of type D is active by then, qFatal stops the
    // run instead of letting it hang.
    QTimer::singleShot(0, qApp, [answer] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no %s shown", D::staticMetaObject.className());
        answer(*dialog);
    });
}

// Looks the action up by objectName among the editor's children and aborts rather than return
// null.
QAction* action(TfrmDocumentEditor& e, const char* name) {
    auto* a = e.findChild<QAction*>(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

// Clearing the undo stack and the modified flag makes later counts and flags reflect only the
// command under test. The caret must lie between 0 and the text length; with "ab" and caret 1 it
// sits between a and b.
void setText(TfrmDocumentEditor& e, const QString& text, int caret) {
    e.Document().TextDocument()->setPlainText(text);
    e.Document().UndoStack()->clear();
    e.Document().SetModified(false);
    QTextCursor c(e.Document().TextDocument());
    c.setPosition(caret);
    e.rve()->setTextCursor(c);
}

// In plain text each inline object, such as a picture, shows up as one kObject character.
QString body(TfrmDocumentEditor& e) {
    return e.Document().TextDocument()->toPlainText();
}

// The first picture of a document, with its position.
QTextImageFormat firstPicture(const QTextDocument* doc, int* position = nullptr) {
    // Visits blocks in order and the fragments within each block, stopping at the first fragment
    // whose char format is an image format.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                if (position)
                    *position = it.fragment().position();
                return it.fragment().charFormat().toImageFormat();
            }
    // With no picture, a default format comes back and *position keeps the caller's value, for
    // example the -1 set in itemPropertiesSurviveRtf.
    return QTextImageFormat();
}

// U+FFFC, the character QTextDocument stores for each inline object.
const QChar kObject = QChar::ObjectReplacementCharacter;
} // namespace

// The test object lives for the whole run, so m_dir is shared by every test function, while m_db
// and m_opened are renewed per test.
class TestCmdInsert : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. The lambda captures this, so each URL
    // handed to the opener is recorded in m_opened, and each row's assertions see only its own
    // messages and URLs.
    void init() {
        m_db = std::make_unique<TClientDbFixture>();
        QVERIFY(m_dir.isValid());
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_opened.clear();
        TInsertCommands::SetUrlOpener([this](const QUrl& url) { m_opened.append(url); });
    }
    // Destroys the database fixture after each test, so the next init starts from a new one.
    void cleanup() { m_db.reset(); }

    void menusAndToolbar();
    void commands_data();
    void commands();
    void pictureFitsTheTextAndKeepsItsBytes_data();
    void pictureFitsTheTextAndKeepsItsBytes();
    void insertFileBringsItsPictures();
    void safeAddresses_data();
    void safeAddresses();
    void ctrlClickOpensSafeLinksOnly_data();
    void ctrlClickOpensSafeLinksOnly();
    void properties_data();
    void properties();
    void propertiesCancelChangesNothing();
    void itemPropertiesSurviveRtf();
    void dialogsAreAccessible();

private:
    // Recreated in init and released in cleanup.
    std::unique_ptr<TClientDbFixture> m_db;
    // Created once with the test object; input files are written here by name.
    QTemporaryDir m_dir;
    // Addresses the insert commands passed to the URL opener, in call order.
    QList<QUrl> m_opened;
};

// The insert commands sit around the window's own entries in their order; picture and
// hyperlink are on the Main toolbar, object properties at the end of the Format menu.
void TestCmdInsert::menusAndToolbar() {
    TfrmDocumentEditor editor;
    QStringList names;
    // Separators are skipped, so only the named entries are compared, in menu order.
    for (QAction* a : editor.Menu(QStringLiteral("Insert1"))->actions())
        if (!a->isSeparator())
            names << a->objectName();
    // The order matters: the window's own mnu entries must sit between actInsertSymbol and
    // actInsertHLine.
    QCOMPARE(names, QStringList({u"actInsertFile"_s, u"actInsertSymbol"_s, u"mnuLastName"_s,
                                 u"mnuMergeField"_s, u"mnuCurrentDate"_s, u"mnuCompanyName"_s,
                                 u"mnuCurrentTime"_s, u"mnuSignature"_s, u"actInsertHLine"_s,
                                 u"actInsertHyperlink"_s, u"actInsertSymbolEnd"_s,
                                 u"actInsertPicture"_s}));
    QCOMPARE(action(editor, "actInsertFile")->text(), QStringLiteral("Insert &File..."));
    // contains compares QAction pointers, so the toolbar must hold the very objects found in the
    // menus, not copies.
    const QList<QAction*> main = editor.ToolBar(QStringLiteral("tbrMain"))->actions();
    QVERIFY(main.contains(action(editor, "actInsertPicture")));
    QVERIFY(main.contains(action(editor, "actInsertHyperlink")));
    QCOMPARE(action(editor, "actInsertPicture")->toolTip(), QStringLiteral("Insert picture"));
    QCOMPARE(action(editor, "actInsertHyperlink")->toolTip(), QStringLiteral("Insert URL"));
    // last() needs a non-empty Format1 menu; the comparison is by pointer identity.
    QCOMPARE(editor.Menu(QStringLiteral("Format1"))->actions().last(),
             action(editor, "actObjectProperties"));
}

// How a commands row answers the command's prompt. It is kept as an int in the data table and
// turned back with Answer(answer).
enum class Answer { None, File, Symbol, Link, UnsafeLinkThenCancel, EmptyLinkThenCancel };

// Each command changes the document in one undo step that undo takes back exactly; refused
// input leaves it as it was with a message and no step.
void TestCmdInsert::commands_data() {
    // Columns hold the starting text and caret, the action to trigger, the prompt answer, the file
    // bytes, the expected plain text, the expected undo count and the expected message substring.
    // An empty message means no message may appear.
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("fileData");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("message");

    const QByteArray png = encoded(picture(4, 3), "PNG");
    // With caret 1 in "ab", the picture lands between a and b as one kObject, in one undo step.
    QTest::newRow("picture PNG") << "ab" << 1 << "actInsertPicture" << int(Answer::File) << png
                                 << u"a"_s + kObject + u"b"_s << 1 << "";
    QTest::newRow("picture JPEG") << "ab" << 2 << "actInsertPicture" << int(Answer::File)
                                  << encoded(picture(4, 3), "JPEG") << u"ab"_s + kObject << 1 << "";
    QTest::newRow("picture BMP") << "" << 0 << "actInsertPicture" << int(Answer::File)
                                 << encoded(picture(4, 3), "BMP") << QString(kObject) << 1 << "";
    // GIF bytes come from the fixed kGif, since encoded cannot produce GIF.
    QTest::newRow("picture GIF") << "" << 0 << "actInsertPicture" << int(Answer::File) << kGif
                                 << QString(kObject) << 1 << "";
    // Refused input keeps the text, pushes no step and shows a message containing the given
    // substring.
    QTest::newRow("not a picture")
        << "ab" << 1 << "actInsertPicture" << int(Answer::File)
        << QByteArray("plain text, not a picture") << "ab" << 0 << "is not a picture";
    // A zero-byte file is refused the same way as non-image bytes.
    QTest::newRow("empty picture file") << "ab" << 1 << "actInsertPicture" << int(Answer::File)
                                        << QByteArray() << "ab" << 0 << "is not a picture";
    // \b turns bold on and \b0 off, neither of which appears in plain text, so "Inserted text"
    // lands between a and b.
    QTest::newRow("file") << "ab" << 1 << "actInsertFile" << int(Answer::File)
                          << QByteArray("{\\rtf1\\ansi Inserted \\b text\\b0}") << "aInserted textb"
                          << 1 << "";
    QTest::newRow("file that is not RTF")
        << "ab" << 1 << "actInsertFile" << int(Answer::File) << QByteArray("PK\x03\x04 zip") << "ab"
        << 0 << "is not a document";
    // The missing closing brace makes this an incomplete RTF group.
    QTest::newRow("truncated file")
        << "ab" << 1 << "actInsertFile" << int(Answer::File) << QByteArray("{\\rtf1\\ansi Cut off")
        << "ab" << 0 << "is not a document";
    // Caret 2 in "abcd" splits the paragraph, and the line becomes an empty block between the
    // halves: "ab", "", "cd".
    QTest::newRow("line mid-paragraph") << "abcd" << 2 << "actInsertHLine" << int(Answer::None)
                                        << QByteArray() << "ab\n\ncd" << 1 << "";
    // At a paragraph start there is nothing to split, so only one empty block appears before
    // "abcd".
    QTest::newRow("line at paragraph start") << "abcd" << 0 << "actInsertHLine" << int(Answer::None)
                                             << QByteArray() << "\nabcd" << 1 << "";
    // In an empty document the result is two empty blocks, whose plain text is a single newline.
    QTest::newRow("line in empty document")
        << "" << 0 << "actInsertHLine" << int(Answer::None) << QByteArray() << "\n"
        << 1 << "";
    QTest::newRow("symbol") << "ab" << 1 << "actInsertSymbol" << int(Answer::Symbol) << QByteArray()
                            << QString::fromUtf8("a\u00a9b") << 1 << "";
    // Only the link's text appears in the plain text; the address does not.
    QTest::newRow("hyperlink") << "ab" << 1 << "actInsertHyperlink" << int(Answer::Link)
                               << QByteArray() << "aQuillonb" << 1 << "";
    // Refusal reopens the dialog, which this row then cancels, so nothing changes and no step is
    // pushed.
    QTest::newRow("unsafe hyperlink refused")
        << "ab" << 1 << "actInsertHyperlink" << int(Answer::UnsafeLinkThenCancel) << QByteArray()
        << "ab" << 0 << "cannot be used as a link address";
    QTest::newRow("empty hyperlink refused")
        << "ab" << 1 << "actInsertHyperlink" << int(Answer::EmptyLinkThenCancel) << QByteArray()
        << "ab" << 0 << "cannot be used as a link address";
}

void TestCmdInsert::commands() {
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, actionName);
    QFETCH(int, answer);
    QFETCH(QByteArray, fileData);
    QFETCH(QString, expected);
    QFETCH(int, steps);
    QFETCH(QString, message);

    TfrmDocumentEditor editor;
    setText(editor, start, caret);
    // The HTML snapshot lets the single undo at the end prove that formatting is restored as well
    // as text.
    const QString before = editor.Document().TextDocument()->toHtml();
    switch (Answer(answer)) {
    case Answer::File:
        // The test expects the command to take this path as the file the user chose.
        TMessages::setNextFile(writeFile(m_dir, QStringLiteral("input.bin"), fileData));
        break;
    case Answer::Symbol:
        whenShown<TfrmSymbol>([](TfrmSymbol& d) {
            QVERIFY(d.SelectSymbol(QChar(0xa9)));
            d.findChild<QPushButton*>(QStringLiteral("btnInsert"))->click();
        });
        break;
    case Answer::Link:
        whenShown<TfrmHyperlink>([](TfrmHyperlink& d) {
            d.SetText(QStringLiteral("Quillon"));
            // The address contains a space, and the row still expects the link to be inserted.
            d.SetAddress(QStringLiteral("https://example.org/a b")); // typed with a space
            d.accept();
        });
        break;
    case Answer::UnsafeLinkThenCancel:
    case Answer::EmptyLinkThenCancel: {
        const QString address = Answer(answer) == Answer::UnsafeLinkThenCancel
                                    ? QStringLiteral("javascript:alert(1)")
                                    : QStringLiteral("  ");
        // The second whenShown is queued before accept(), so its timer fires once the refused
        // dialog reappears. It checks that the typed text is kept and then cancels.
        whenShown<TfrmHyperlink>([address](TfrmHyperlink& d) {
            d.SetText(QStringLiteral("Quillon"));
            d.SetAddress(address);
            // Refused: the dialog comes back with what was typed.
            whenShown<TfrmHyperlink>([](TfrmHyperlink& again) {
                QCOMPARE(again.Text(), QStringLiteral("Quillon"));
                again.reject();
            });
            d.accept();
        });
        break;
    }
    case Answer::None:
        break;
    }
    // trigger runs synchronously, including any modal loops, so the state checked next is final.
    action(editor, qPrintable(actionName))->trigger();

    QCOMPARE(body(editor), expected);
    QCOMPARE(editor.Document().UndoStack()->count(), steps);
    // Only the first recorded message is checked for the substring; all recorded messages are
    // joined into the failure text.
    if (message.isEmpty())
        QVERIFY2(TMessages::shown().isEmpty(), qPrintable(TMessages::shown().join(u'|')));
    else
        QVERIFY2(TMessages::shown().value(0).contains(message),
                 qPrintable(TMessages::shown().join(u'|')));
    // The modified flag must be set exactly when a step was pushed.
    QCOMPARE(editor.Document().IsModified(), steps > 0);
    if (steps > 0) {
        // One undo must bring the document back to the exact HTML captured before the command.
        editor.Document().UndoStack()->undo();
        QCOMPARE(editor.Document().TextDocument()->toHtml(), before);
    }
}

// A picture wider than the text is made as wide as the text, in proportion; the file's own
// bytes are what the saved document holds, and they come back on reading it.
void TestCmdInsert::pictureFitsTheTextAndKeepsItsBytes_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("pixels");
    // The marker applies only to the two formats this comment names.
    QTest::addColumn<bool>("sameBytes"); // PNG and JPEG are kept; others become PNG
    // At 40 px the picture is narrower than the text, so its width stays 40.
    QTest::newRow("narrow PNG") << encoded(picture(40, 20), "PNG") << QSize(40, 20) << true;
    QTest::newRow("wide JPEG") << encoded(picture(3000, 1500), "JPEG") << QSize(3000, 1500) << true;
    QTest::newRow("wide BMP") << encoded(picture(2000, 100), "BMP") << QSize(2000, 100) << false;
}

// Calls InsertPicture directly with a path, so no file prompt is involved.
void TestCmdInsert::pictureFitsTheTextAndKeepsItsBytes() {
    QFETCH(QByteArray, data);
    QFETCH(QSize, pixels);
    QFETCH(bool, sameBytes);
    TfrmDocumentEditor editor;
    auto* commands = editor.findChild<TInsertCommands*>();
    QVERIFY(commands);
    QVERIFY(commands->InsertPicture(writeFile(m_dir, QStringLiteral("p.bin"), data)));

    const TPageSetup& page = editor.Document().PageSetup();
    // Text width in pixels: sheet width minus both margins in mm, divided by 25.4 to get inches,
    // times 96. A 210 mm sheet with 20 mm margins gives 170 / 25.4 * 96 ≈ 642.5.
    const double text =
        (page.SheetMm().width() - page.marginsMm.left() - page.marginsMm.right()) / 25.4 * 96;
    const QTextImageFormat f = firstPicture(editor.Document().TextDocument());
    // The display width is the smaller of the pixel width and the text width; 3000 px is cut down
    // to the text width.
    const double width = qMin<double>(pixels.width(), text);
    QCOMPARE(f.width(), width);
    // Height follows the same ratio; for 3000x1500 it is width * 1500 / 3000, which is half the
    // width.
    QVERIFY(qAbs(f.height() - pixels.height() * width / pixels.width()) < 0.01);

    // After saving to RTF and reading back, width is checked against a looser 0.1 to allow for
    // rounding in the saved form.
    TDocument reread;
    QVERIFY(reread.LoadRtf(editor.Document().ToRtf()));
    const QTextImageFormat g = firstPicture(reread.TextDocument());
    QVERIFY(qAbs(g.width() - width) < 0.1);
    // Looks up the stored picture by the image's name; its pixel size must be the original,
    // whatever size the picture is displayed at.
    const TEncodedPicture kept = EncodedPicture(*reread.TextDocument(), g.name());
    QCOMPARE(kept.pixels, pixels);
    if (sameBytes)
        QCOMPARE(kept.data, data);
}

// Inserting a document brings its pictures along: they show and are saved again.
void TestCmdInsert::insertFileBringsItsPictures() {
    // The source document is built by hand. It holds two resources under the picture's name: the
    // decoded QImage used for display and the raw bytes under PictureDataName, which the
    // round-trip checks read back.
    TDocument source;
    const QByteArray jpeg = encoded(picture(30, 10), "JPEG");
    QTextCursor c(source.TextDocument());
    c.insertText(QStringLiteral("Before "));
    source.TextDocument()->addResource(QTextDocument::ImageResource, QUrl(u"pic:1"_s),
                                       QImage::fromData(jpeg));
    source.TextDocument()->addResource(QTextDocument::ImageResource, PictureDataName(u"pic:1"_s),
                                       jpeg);
    c.insertImage(QStringLiteral("pic:1"));
    // The .qdf name does not matter; the file's content is RTF from ToRtf.
    const QString path = writeFile(m_dir, QStringLiteral("with picture.qdf"), source.ToRtf());

    TfrmDocumentEditor editor;
    setText(editor, QStringLiteral("xy"), 1);
    // With caret 1 in "xy", the inserted content lands between x and y.
    QVERIFY(editor.findChild<TInsertCommands*>()->InsertFile(path));
    QCOMPARE(body(editor), u"xBefore "_s + kObject + u"y"_s);
    const QTextImageFormat f = firstPicture(editor.Document().TextDocument());
    // The resource is looked up by the name the inserted image actually carries, not by pic:1.
    const QVariant shown =
        editor.Document().TextDocument()->resource(QTextDocument::ImageResource, QUrl(f.name()));
    QCOMPARE(shown.value<QImage>().size(), QSize(30, 10));

    TDocument saved;
    QVERIFY(saved.LoadRtf(editor.Document().ToRtf()));
    // After one more save and load, the stored bytes must still equal the original JPEG.
    QCOMPARE(EncodedPicture(*saved.TextDocument(), firstPicture(saved.TextDocument()).name()).data,
             jpeg);
}

// Rows accepted by IsSafeAddress: http and https with a host, an upper-case scheme, mailto with an
// address, and a file URL. Rejected: empty or blank text, javascript, data, ftp, a Windows program
// path, a relative name, http without a host and a bare mailto.
void TestCmdInsert::safeAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("safe");
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("https with path") << "https://example.org/a?b=c#d" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://example.org" << true;
    QTest::newRow("mailto") << "mailto:someone@example.org" << true;
    QTest::newRow("file") << "file:///home/me/letter.pdf" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    QTest::newRow("program") << "C:\\Windows\\system32\\cmd.exe" << false;
    QTest::newRow("relative") << "letter.pdf" << false;
    QTest::newRow("http without host") << "http:///path" << false;
    QTest::newRow("mailto without address") << "mailto:" << false;
    QTest::newRow("ftp") << "ftp://example.org" << false;
}

void TestCmdInsert::safeAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, safe);
    // IsSafeAddress is static, so no editor is needed.
    QCOMPARE(TInsertCommands::IsSafeAddress(address), safe);
}

// Ctrl+click on a link opens it; a link read from a file with an address that would run
// something is refused with a message instead.
void TestCmdInsert::ctrlClickOpensSafeLinksOnly_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("message");
    // The field's fldinst holds HYPERLINK and the address; fldrslt holds the visible word "link".
    // Each row replaces %1 in its own copy.
    const QByteArray link(
        "{\\rtf1\\ansi a{\\field{\\*\\fldinst{HYPERLINK \"%1\"}}{\\fldrslt{link}}} b}");
    QTest::newRow("Ctrl+click, https")
        << QByteArray(link).replace("%1", "https://example.org/") << int(Qt::ControlModifier)
        << "https://example.org/" << false;
    QTest::newRow("plain click does not open")
        << QByteArray(link).replace("%1", "https://example.org/") << int(Qt::NoModifier) << ""
        << false;
    QTest::newRow("Ctrl+click, unsafe address")
        << QByteArray(link).replace("%1", "javascript:alert(1)") << int(Qt::ControlModifier) << ""
        << true;
    // The same visible text with no field, so Ctrl+click finds no link, opens nothing and shows no
    // message.
    QTest::newRow("Ctrl+click, no link")
        << QByteArray("{\\rtf1\\ansi a link b}") << int(Qt::ControlModifier) << "" << false;
}

void TestCmdInsert::ctrlClickOpensSafeLinksOnly() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, modifiers);
    QFETCH(QString, opened);
    QFETCH(bool, message);
    TfrmDocumentEditor editor;
    QVERIFY(editor.Document().LoadRtf(rtf));
    QTextCursor c(editor.Document().TextDocument());
    // In "a link b", position 4 falls between the i and the n of "link".
    c.setPosition(4); // inside "link"
    editor.rve()->setTextCursor(c);
    // Only a release is sent, straight to the viewport; the row supplies the keyboard modifiers.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::KeyboardModifiers(modifiers));
    QCoreApplication::sendEvent(editor.rve()->viewport(), &release);
    // Lets any queued work from the click run before the results are checked.
    QCoreApplication::processEvents();
    // Exactly one URL equal to the expected one must be opened, or none when the row expects
    // nothing.
    QCOMPARE(m_opened.isEmpty() ? QString() : m_opened.first().toString(), opened);
    QCOMPARE(m_opened.size(), opened.isEmpty() ? 0 : 1);
    QCOMPARE(!TMessages::shown().isEmpty(), message);
}

// The kind of item the caret is placed at before the properties dialog opens.
enum class Item { Text, Picture, Table, Line };

// The dialog shows the tab of the item at the caret and writes name, tag and the item's own
// values back in one undo step.
void TestCmdInsert::properties_data() {
    QTest::addColumn<int>("item");
    // The dialog must show exactly this one tab, or no tab when the value is empty.
    QTest::addColumn<QString>("tab"); // the one tab shown; empty: none
    QTest::addColumn<bool>("nameEnabled");
    QTest::addColumn<QString>("shownText");
    // For text, the name field is disabled with a placeholder and memText shows the paragraph's
    // words.
    QTest::newRow("text") << int(Item::Text) << "Text" << false << "Plain words";
    QTest::newRow("picture") << int(Item::Picture) << "Picture" << true << "";
    // A table shows no tab but still allows a name.
    QTest::newRow("table") << int(Item::Table) << "" << true << "";
    QTest::newRow("horizontal line") << int(Item::Line) << "Break" << false << "";
}

void TestCmdInsert::properties() {
    QFETCH(int, item);
    QFETCH(QString, tab);
    QFETCH(bool, nameEnabled);
    QFETCH(QString, shownText);

    TfrmDocumentEditor editor;
    auto* commands = editor.findChild<TInsertCommands*>();
    QTextDocument* doc = editor.Document().TextDocument();
    setText(editor, QStringLiteral("Plain words"), 3);
    QTextCursor c(doc);
    QTextTable* table = nullptr;
    switch (Item(item)) {
    case Item::Text:
        break;
    case Item::Picture:
        // Position 5 is the end of "Plain". After the insert the caret is put back at 5, so the
        // picture is the next character.
        c.setPosition(5);
        editor.rve()->setTextCursor(c);
        QVERIFY(commands->InsertPicture(
            writeFile(m_dir, QStringLiteral("p.png"), encoded(picture(8, 8), "PNG"))));
        c.setPosition(5); // the caret just before the picture
        editor.rve()->setTextCursor(c);
        break;
    case Item::Table:
        // insertTable leaves the cursor in the first cell, so the caret ends up inside the table.
        c.movePosition(QTextCursor::End);
        table = c.insertTable(2, 2);
        editor.rve()->setTextCursor(c);
        break;
    case Item::Line:
        // Steps one block back from where the command left the caret, onto the block the ruler
        // properties are later read from.
        commands->InsertHorizontalLine();
        c = editor.rve()->textCursor();
        c.movePosition(QTextCursor::PreviousBlock);
        editor.rve()->setTextCursor(c);
        break;
    }
    // Clearing the setup's steps makes the later count of 1 belong to the dialog alone.
    editor.Document().UndoStack()->clear();
    const QString before = doc->toHtml();
    // The 5x7 replacement is written before the dialog opens, ready for btnChange.
    const QString pictureFile =
        writeFile(m_dir, QStringLiteral("other.png"), encoded(picture(5, 7), "PNG"));

    // Captures locals by reference; this is valid because trigger blocks until the dialog closes.
    whenShown<TfrmProp>([&](TfrmProp& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Properties"));
        auto* pc = d.findChild<QTabWidget*>(QStringLiteral("pc"));
        QStringList shown;
        for (int i = 0; i < pc->count(); ++i)
            shown << pc->tabText(i);
        QCOMPARE(shown, tab.isEmpty() ? QStringList() : QStringList{tab});
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("edtName"));
        QCOMPARE(name->isEnabled(), nameEnabled);
        if (Item(item) == Item::Text)
            QCOMPARE(name->text(), QStringLiteral("(not available for text)"));
        if (!shownText.isEmpty())
            QCOMPARE(d.findChild<QPlainTextEdit*>(QStringLiteral("memText"))->toPlainText(),
                     shownText);
        d.findChild<QLineEdit*>(QStringLiteral("edtTag"))->setText(QStringLiteral("tag-1"));
        if (nameEnabled)
            name->setText(QStringLiteral("item-1"));
        if (Item(item) == Item::Picture) {
            // btnChange swaps the 8x8 picture for the queued 5x7 file; combo index 1 is expected
            // to give AlignMiddle.
            QCOMPARE(d.Picture().size(), QSize(8, 8));
            TMessages::setNextFile(pictureFile);
            d.findChild<QPushButton*>(QStringLiteral("btnChange"))->click();
            QCOMPARE(d.Picture().size(), QSize(5, 7));
            d.findChild<QComboBox*>(QStringLiteral("cmbVAlign"))->setCurrentIndex(1);
        }
        if (Item(item) == Item::Line) {
            // 50 is stored as a percentage width, and Green as QColor(0, 128, 0).
            d.findChild<QSpinBox*>(QStringLiteral("edtWidth"))->setValue(50);
            d.findChild<QComboBox*>(QStringLiteral("cmbColor"))->setCurrentText(u"Green"_s);
        }
        d.accept();
    });
    action(editor, "actObjectProperties")->trigger();
    // All the dialog's changes must form one undo step.
    QCOMPARE(editor.Document().UndoStack()->count(), 1);

    switch (Item(item)) {
    case Item::Text: {
        QTextCursor k(doc);
        // charFormat reports the character before the cursor, so position 2 reads the 'l' of
        // "Plain".
        k.setPosition(2);
        QCOMPARE(k.charFormat().stringProperty(ItemProps::Tag), QStringLiteral("tag-1"));
        break;
    }
    case Item::Picture: {
        const QTextImageFormat f = firstPicture(doc);
        QCOMPARE(f.stringProperty(ItemProps::Tag), QStringLiteral("tag-1"));
        QCOMPARE(f.stringProperty(ItemProps::Name), QStringLiteral("item-1"));
        QCOMPARE(f.verticalAlignment(), QTextCharFormat::AlignMiddle);
        // The size follows the new 5x7 picture, which is narrower than the text.
        QCOMPARE(QSizeF(f.width(), f.height()), QSizeF(5, 7));
        break;
    }
    case Item::Table: {
        const QTextTableFormat f = table->format();
        QCOMPARE(f.stringProperty(ItemProps::Name), QStringLiteral("item-1"));
        QCOMPARE(f.stringProperty(ItemProps::Tag), QStringLiteral("tag-1"));
        break;
    }
    case Item::Line: {
        // Reads the block the caret was moved to before the dialog opened.
        const QTextBlockFormat f = editor.rve()->textCursor().blockFormat();
        QCOMPARE(f.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth),
                 QTextLength(QTextLength::PercentageLength, 50));
        QCOMPARE(f.colorProperty(ItemProps::RulerColor), QColor(0, 128, 0));
        QCOMPARE(f.stringProperty(ItemProps::Tag), QStringLiteral("tag-1"));
        break;
    }
    }
    // Undoing that one step must restore the HTML captured before the dialog.
    editor.Document().UndoStack()->undo();
    QCOMPARE(doc->toHtml(), before);
}

// Cancelling after editing the tag must push no step and leave the document unmodified.
void TestCmdInsert::propertiesCancelChangesNothing() {
    TfrmDocumentEditor editor;
    setText(editor, QStringLiteral("Plain words"), 3);
    whenShown<TfrmProp>([](TfrmProp& d) {
        d.SetTag(QStringLiteral("never"));
        d.reject();
    });
    action(editor, "actObjectProperties")->trigger();
    QCOMPARE(editor.Document().UndoStack()->count(), 0);
    QVERIFY(!editor.Document().IsModified());
}

// Horizontal lines (length and colour), and the names and tags of text and pictures, are
// read back from the saved document.
void TestCmdInsert::itemPropertiesSurviveRtf() {
    TDocument doc;
    QTextDocument* text = doc.TextDocument();
    QTextCursor c(text);
    QTextCharFormat tagged;
    // The tag holds an accented letter, braces and a backslash, so it only survives if the RTF
    // writer and reader handle those characters.
    tagged.setProperty(ItemProps::Tag, QStringLiteral("greeting \u00e9{}\\"));
    c.insertText(QStringLiteral("Dear "));
    c.insertText(QStringLiteral("Sir"), tagged);
    // An explicit empty format keeps the tag from running on into " all".
    c.insertText(QStringLiteral(" all"), QTextCharFormat());
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 60));
    rule.setProperty(ItemProps::RulerColor, QColor(255, 0, 0));
    // insertBlock gives the new second block the ruler format; the third block gets a plain
    // format.
    c.insertBlock(rule);
    c.insertBlock(QTextBlockFormat());
    const QByteArray png = encoded(picture(6, 6), "PNG");
    // As in insertFileBringsItsPictures, the picture has a display image and raw bytes under
    // PictureDataName.
    text->addResource(QTextDocument::ImageResource, QUrl(u"pic:1"_s), QImage::fromData(png));
    text->addResource(QTextDocument::ImageResource, PictureDataName(u"pic:1"_s), png);
    QTextImageFormat image;
    image.setName(QStringLiteral("pic:1"));
    image.setProperty(ItemProps::Name, QStringLiteral("logo"));
    image.setProperty(ItemProps::Tag, QStringLiteral("7"));
    c.insertImage(image);
    c.insertText(QStringLiteral(" after"), QTextCharFormat());

    TDocument back;
    QVERIFY(back.LoadRtf(doc.ToRtf()));
    QCOMPARE(back.PlainText(), doc.PlainText());
    QTextDocument* t = back.TextDocument();
    // The cursor is set to pos + 1 because charFormat reports the character before it. In "Dear
    // Sir all", 4 is the space (untagged), 5 and 7 are S and r (tagged), and 8 is the next space
    // (untagged).
    auto tagAt = [t](int pos) {
        QTextCursor k(t);
        k.setPosition(pos + 1);
        return k.charFormat().stringProperty(ItemProps::Tag);
    };
    QCOMPARE(tagAt(4), QString());
    QCOMPARE(tagAt(5), QStringLiteral("greeting \u00e9{}\\"));
    QCOMPARE(tagAt(7), QStringLiteral("greeting \u00e9{}\\"));
    QCOMPARE(tagAt(8), QString());
    // Only the second block may carry the ruler; the first and last blocks are checked to have
    // none.
    const QTextBlockFormat line = t->begin().next().blockFormat();
    QCOMPARE(line.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth),
             QTextLength(QTextLength::PercentageLength, 60));
    QCOMPARE(line.colorProperty(ItemProps::RulerColor), QColor(255, 0, 0));
    QVERIFY(!t->begin().blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    QVERIFY(
        !t->lastBlock().blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    // firstPicture overwrites -1 with the picture's position.
    int at = -1;
    const QTextImageFormat pic = firstPicture(t, &at);
    QCOMPARE(pic.stringProperty(ItemProps::Name), QStringLiteral("logo"));
    QCOMPARE(pic.stringProperty(ItemProps::Tag), QStringLiteral("7"));
    // at + 1 reads the character just after the picture.
    QCOMPARE(tagAt(at + 1), QString()); // the text after the picture is not tagged
}

// Each dialog is parented to the editor, so it is deleted along with the editor. It is shown and
// exposed before the accessibility check, then closed.
void TestCmdInsert::dialogsAreAccessible() {
    TfrmDocumentEditor editor;
    for (QDialog* d : std::initializer_list<QDialog*>{
             new TfrmProp(&editor), new TfrmSymbol(&editor), new TfrmHyperlink(&editor)}) {
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QVERIFY2_ACCESSIBLE(d);
        d->close();
    }
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestCmdInsert)
#include "tst_cmd_insert.moc"
