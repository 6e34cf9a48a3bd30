/*
 * A rich-text editing dialog: a QTextEdit under a toolbar whose font, size, bold, italic,
 * underline and alignment controls merge formats into the text at the caret. In the other
 * direction, followFormat and followAlignment set those controls to match the caret whenever it or
 * its format changes. Files go through TRtfReader and TRtfWriter. Loading parses into a scratch
 * document first, so a bad file changes nothing, and saving goes through QSaveFile. The destructor
 * cuts the font boxes' connections before the children are destroyed.
 */
#include "documents/richtext_editor.h"

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "shell/messages.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Kept in the pipe-separated "text|patterns" pair form; QtFileFilter turns it into Qt's form
// before each file dialog.
const QString kFilter = QStringLiteral("Quillon RichTexts (*.ptf)|*.ptf|All files(*.*)|*.*");
// Point size of the typing font that resetTypingFont sets and that the size box shows at first.
constexpr int kTypingSize = 12;

// The object name lets the action be found by name, the text doubles as tooltip, and the parent
// owns the action.
QAction* makeAction(QObject* parent, const char* name, const QString& text,
                    const QString& themeIcon, bool checkable = false) {
    auto* action = new QAction(QIcon::fromTheme(themeIcon), text, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(text);
    action->setCheckable(checkable);
    return action;
}
} // namespace

// Example: "Texts (*.ptf)|*.ptf|All files(*.*)|*.*" gives "Texts (*.ptf);;All files (*)". A
// trailing text with no pattern after it is dropped by the i + 1 bound, and an empty input gives
// an empty string.
QString TfrmRichTextEditor::QtFileFilter(const QString& pairs) {
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        // Qt reads the patterns from the parentheses; "*.*" would miss files without a dot.
        const qsizetype paren = text.indexOf(u'(');
        if (paren >= 0)
            text = text.left(paren).trimmed();
        // Several patterns separated by ';' become Qt's space-separated list, e.g. "*.rtf;*.ptf"
        // gives "*.rtf *.ptf".
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        filters << text + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

TfrmRichTextEditor::TfrmRichTextEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRichTextEditor"));
    setWindowTitle(QStringLiteral("Editor"));

    m_reRichText = new QTextEdit(this);
    m_reRichText->setObjectName(QStringLiteral("reRichText"));
    m_reRichText->setAccessibleName(QStringLiteral("Text"));
    m_reRichText->setAcceptRichText(true);
    // Tab types a tab character into the text instead of moving the focus to the next control.
    m_reRichText->setTabChangesFocus(false);
    m_reRichText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_reRichText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The customContextMenuRequested connection below then shows the menu built by
    // CreateContextMenu.
    m_reRichText->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("tbrEditor"));
    toolbar->setToolButtonStyle(Qt::ToolButtonFollowStyle);
    auto* actNew =
        makeAction(this, "tbrNew", QStringLiteral("New"), QStringLiteral("document-new"));
    auto* actEdit =
        makeAction(this, "tbrEdit", QStringLiteral("Edit"), QStringLiteral("document-open"));
    auto* actSave =
        makeAction(this, "tbrSave", QStringLiteral("Save"), QStringLiteral("document-save"));
    toolbar->addAction(actNew);
    toolbar->addAction(actEdit);
    toolbar->addAction(actSave);
    toolbar->addSeparator();

    m_cmbFontName = new QFontComboBox(toolbar);
    m_cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    m_cmbFontName->setAccessibleName(QStringLiteral("Font name"));
    m_cmbFontName->setToolTip(QStringLiteral("Font name"));
    m_cmbFontName->lineEdit()->setAccessibleName(QStringLiteral("Font name"));
    // Arial when the system has it, else the family the font system puts in its place.
    m_typingFamily = QFontDatabase::hasFamily(QStringLiteral("Arial"))
                         ? QStringLiteral("Arial")
                         : QFontInfo(QFont(QStringLiteral("Arial"))).family();
    // This runs before currentFontChanged is connected, so it only sets the box and formats no
    // text.
    m_cmbFontName->setCurrentFont(QFont(m_typingFamily));
    toolbar->addWidget(m_cmbFontName);

    m_cmbFontSize = new QComboBox(toolbar);
    m_cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    m_cmbFontSize->setAccessibleName(QStringLiteral("Font size"));
    m_cmbFontSize->setToolTip(QStringLiteral("Font size"));
    m_cmbFontSize->setEditable(true);
    m_cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    m_cmbFontSize->lineEdit()->setAccessibleName(QStringLiteral("Font size"));
    // Only whole sizes from 1 to 1638 can be typed; NoInsert keeps typed sizes out of the
    // drop-down list.
    m_cmbFontSize->setValidator(new QIntValidator(1, 1638, m_cmbFontSize));
    m_cmbFontSize->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                             QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                             QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"),
                             QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")});
    m_cmbFontSize->setCurrentText(QString::number(kTypingSize));
    toolbar->addWidget(m_cmbFontSize);
    toolbar->addSeparator();

    m_actBold = makeAction(this, "tbrBold", QStringLiteral("Bold"),
                           QStringLiteral("format-text-bold"), true);
    m_actBold->setShortcut(QKeySequence::Bold);
    m_actItalic = makeAction(this, "tbrItalic", QStringLiteral("Italic"),
                             QStringLiteral("format-text-italic"), true);
    m_actItalic->setShortcut(QKeySequence::Italic);
    m_actUnderline = makeAction(this, "tbrUnderline", QStringLiteral("Underline"),
                                QStringLiteral("format-text-underline"), true);
    m_actUnderline->setShortcut(QKeySequence::Underline);
    // Each toggle is added to the dialog as well as to the toolbar, so its shortcut belongs to the
    // whole window and not only to the toolbar button.
    for (QAction* action : {m_actBold, m_actItalic, m_actUnderline}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        toolbar->addAction(action);
    }
    toolbar->addSeparator();

    m_actLeft = makeAction(this, "tbrLeft", QStringLiteral("Left justify text"),
                           QStringLiteral("format-justify-left"), true);
    m_actCenter = makeAction(this, "tbrCenter", QStringLiteral("Center text"),
                             QStringLiteral("format-justify-center"), true);
    m_actRight = makeAction(this, "tbrRight", QStringLiteral("Right justify text"),
                            QStringLiteral("format-justify-right"), true);
    // Exclusive, so checking one alignment unchecks the others; followAlignment relies on this by
    // only ever checking one action.
    auto* alignment = new QActionGroup(this);
    alignment->setExclusive(true);
    for (QAction* action : {m_actLeft, m_actCenter, m_actRight}) {
        alignment->addAction(action);
        toolbar->addAction(action);
    }
    // Matches the left alignment an empty document starts with.
    m_actLeft->setChecked(true);

    auto* btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    auto* btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter types a new line in the text; it never closes the dialog by itself.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(m_reRichText, 1);
    layout->addLayout(buttons);
    resize(760, 420);
    // The button that shows the tools a narrow window has no room for.
    if (auto* more = toolbar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More tools"));

    // Needs m_reRichText and m_typingFamily set above; an empty text is then typed in that family
    // at kTypingSize.
    resetTypingFont();

    connect(actNew, &QAction::triggered, this, &TfrmRichTextEditor::NewClick);
    connect(actEdit, &QAction::triggered, this, &TfrmRichTextEditor::EditClick);
    connect(actSave, &QAction::triggered, this, &TfrmRichTextEditor::SaveClick);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Each toggle merges only the one property it sets, so the selection's other formatting stays;
    // unchecking Bold sets Normal weight.
    connect(m_actBold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        applyFormat(format);
    });
    connect(m_actItalic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        applyFormat(format);
    });
    connect(m_actUnderline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        applyFormat(format);
    });
    // followFormat blocks this signal while it moves the box to follow the caret, so following
    // never reformats text.
    connect(m_cmbFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat format;
        format.setFontFamilies({font.family()});
        applyFormat(format);
    });
    auto applySize = [this] {
        const double size = m_cmbFontSize->currentText().toDouble();
        if (size <= 0)
            return;
        QTextCharFormat format;
        format.setFontPointSize(size);
        applyFormat(format);
    };
    connect(m_cmbFontSize, &QComboBox::textActivated, this, applySize);
    // A size typed into the box applies on Enter too.
    connect(m_cmbFontSize->lineEdit(), &QLineEdit::returnPressed, this, applySize);
    // The alignment applies to the caret's paragraph or every paragraph of the selection; the
    // focus goes back so typing can continue.
    auto align = [this](Qt::Alignment a) {
        m_reRichText->setAlignment(a);
        m_reRichText->setFocus();
    };
    // AlignAbsolute makes left and right mean the physical sides whatever the layout direction.
    connect(m_actLeft, &QAction::triggered, this,
            [align] { align(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(m_actCenter, &QAction::triggered, this, [align] { align(Qt::AlignHCenter); });
    connect(m_actRight, &QAction::triggered, this,
            [align] { align(Qt::AlignRight | Qt::AlignAbsolute); });

    // Character formats follow the caret through this signal; alignment belongs to paragraphs, so
    // it follows every caret move instead.
    connect(m_reRichText, &QTextEdit::currentCharFormatChanged, this,
            &TfrmRichTextEditor::followFormat);
    connect(m_reRichText, &QTextEdit::cursorPositionChanged, this,
            &TfrmRichTextEditor::followAlignment);
    // The menu deletes itself on closing, so each right click builds a fresh one whose enabled
    // items reflect that moment.
    connect(m_reRichText, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = CreateContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_reRichText->viewport()->mapToGlobal(at));
    });
}

TfrmRichTextEditor::~TfrmRichTextEditor() {
    // The size box applies its text when it loses the focus, which it also does while the
    // dialog's children are taken down: by then the text it would format may be gone.
    m_cmbFontSize->disconnect(this);
    m_cmbFontSize->lineEdit()->disconnect(this);
    m_cmbFontName->disconnect(this);
}

// Sets both the document's default font and the caret's current format; the latter overrides any
// format left at the caret, e.g. after clear().
void TfrmRichTextEditor::resetTypingFont() {
    QFont font(m_typingFamily);
    font.setPointSize(kTypingSize);
    m_reRichText->document()->setDefaultFont(font);
    m_reRichText->setCurrentFont(font);
}

void TfrmRichTextEditor::applyFormat(const QTextCharFormat& format) {
    // With no selection the format applies to what is typed next, as in any word processor.
    m_reRichText->mergeCurrentCharFormat(format);
    m_reRichText->setFocus();
}

// Bold shows checked for any weight from Bold upwards, e.g. for Black too.
void TfrmRichTextEditor::followFormat(const QTextCharFormat& format) {
    m_actBold->setChecked(format.fontWeight() >= QFont::Bold);
    m_actItalic->setChecked(format.fontItalic());
    m_actUnderline->setChecked(format.fontUnderline());
    const QFont font = format.font();
    {
        const QSignalBlocker blocker(m_cmbFontName);
        m_cmbFontName->setCurrentFont(font);
    }
    // pointSizeF is -1 for a font sized in pixels; the box then keeps its last size.
    // setCurrentText emits neither textActivated nor returnPressed, so this line reformats
    // nothing.
    if (font.pointSizeF() > 0)
        m_cmbFontSize->setCurrentText(QString::number(font.pointSizeF()));
}

void TfrmRichTextEditor::followAlignment() {
    // Centre is tested first; a justified paragraph has none of the tested flags and so shows
    // Left.
    const Qt::Alignment a = m_reRichText->alignment();
    if (a & Qt::AlignHCenter)
        m_actCenter->setChecked(true);
    else if (a & Qt::AlignRight)
        m_actRight->setChecked(true);
    else
        m_actLeft->setChecked(true);
}

// Steps: open and read the bytes, check them in a scratch document, report the first problem, and
// only then read them into the edit.
bool TfrmRichTextEditor::LoadRtfFile(const QString& path) {
    QFile file(path);
    QString problem;
    QByteArray rtf;
    // An unopenable file skips the RTF check; its error text is reported instead.
    if (!file.open(QIODevice::ReadOnly))
        problem = file.errorString();
    else
        rtf = file.readAll();
    if (problem.isEmpty()) {
        // Read into a scratch document first so a file that is no RTF leaves the text alone.
        QTextDocument scratch;
        const TRtfReadResult check = TRtfReader::Read(rtf, &scratch);
        if (!check.ok)
            problem = check.error;
    }
    if (!problem.isEmpty()) {
        TMessages::error(this, QStringLiteral("Error") + QStringLiteral("\n\n") +
                                   QDir::toNativeSeparators(path) + QStringLiteral(": ") + problem);
        return false;
    }
    // Its result is not checked, as the same bytes were already read without error into the
    // scratch document.
    TRtfReader::Read(rtf, m_reRichText->document());
    // The caret goes to the start so the toolbar follows the formatting of the text's beginning.
    m_reRichText->moveCursor(QTextCursor::Start);
    followFormat(m_reRichText->currentCharFormat());
    followAlignment();
    return true;
}

// Writes whatever TRtfWriter produces from the current document; it does not change the edit's
// content.
bool TfrmRichTextEditor::SaveRtfFile(const QString& path) {
    const QByteArray rtf = TRtfWriter::Write(*m_reRichText->document());
    // Written beside the target and renamed over it, so a failed write never leaves half a file.
    QSaveFile file(path);
    // A short write or a failed commit leaves the target as it was; an uncommitted QSaveFile
    // discards its temporary file.
    if (file.open(QIODevice::WriteOnly) && file.write(rtf) == rtf.size() && file.commit())
        return true;
    TMessages::error(this, QStringLiteral("Error") + QStringLiteral("\n\n") +
                               QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                               file.errorString());
    return false;
}

// Empties the text and returns font, size and alignment to their starting values, then moves the
// toolbar to match.
void TfrmRichTextEditor::NewClick() {
    m_reRichText->clear();
    resetTypingFont();
    // Left-aligns the first paragraph explicitly so it matches the Left button that
    // followAlignment checks.
    m_reRichText->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    followFormat(m_reRichText->currentCharFormat());
    followAlignment();
    m_reRichText->setFocus();
}

// An empty path means the user cancelled, so the text stays as it is.
void TfrmRichTextEditor::EditClick() {
    const QString path =
        TMessages::openFile(this, QStringLiteral("Open..."), QtFileFilter(kFilter));
    if (!path.isEmpty())
        LoadRtfFile(path);
}

void TfrmRichTextEditor::SaveClick() {
    QString path =
        TMessages::saveFile(this, QStringLiteral("Save as..."), QString(), QtFileFilter(kFilter));
    if (path.isEmpty())
        return;
    // The dialog's default extension, which Qt's file dialogs do not add by themselves.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ptf");
    SaveRtfFile(path);
}

// Items are enabled from the state when the menu is built: Cut needs a selection and an editable
// text, Copy only a selection, Paste something the edit can paste.
QMenu* TfrmRichTextEditor::CreateContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuRichText"));
    const bool selected = m_reRichText->textCursor().hasSelection();
    QAction* cut = menu->addAction(QStringLiteral("Cu&t"), m_reRichText, &QTextEdit::cut);
    cut->setEnabled(selected && !m_reRichText->isReadOnly());
    QAction* copy = menu->addAction(QStringLiteral("&Copy"), m_reRichText, &QTextEdit::copy);
    copy->setEnabled(selected);
    QAction* paste = menu->addAction(QStringLiteral("&Paste"), m_reRichText, &QTextEdit::paste);
    paste->setEnabled(m_reRichText->canPaste());
    menu->addSeparator();
    menu->addAction(QStringLiteral("Select &All"), m_reRichText, &QTextEdit::selectAll);
    return menu;
}
