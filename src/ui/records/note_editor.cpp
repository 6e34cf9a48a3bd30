/*
 * Edits a note's title and text in a dialog that also prints the note. The info line stays hidden
 * until SetNote fills it. SetNote converts stored CR LF breaks to line feeds, and GetText converts
 * them back through StoredText::WithCrLf. m_date keeps the loaded note's date, and 0 marks a new
 * note, for which GetDate uses the current time instead. Ok accepts only when the title is
 * non-empty.
 */
#include "records/note_editor.h"

#include "data/dayserial.h"
#include "data/storedtext.h"
#include "print/note_sheet.h"
#include "print/pagewriter.h"
#include "print/reportoutput.h"
#include "records/note.h"
#include "shell/buttons.h"
#include "shell/messages.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TfrmNoteEditor::TfrmNoteEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNoteEditor"));
    setWindowTitle(QStringLiteral("Note editor"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    // Top row: the info line and the title on the left, Print at the top right.
    auto* top = new QHBoxLayout;
    auto* fields = new QVBoxLayout;
    m_lblinfo = new QLabel(this);
    m_lblinfo->setObjectName(QStringLiteral("lblinfo"));
    m_lblinfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label is hidden because a new note has no id or date. Print uses its visibility to
    // decide whether to print the line.
    m_lblinfo->hide();
    fields->addWidget(m_lblinfo);
    auto* lblTitle = new QLabel(QStringLiteral("Title"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_edtTitle = new QLineEdit(this);
    m_edtTitle->setObjectName(QStringLiteral("edtTitle"));
    m_edtTitle->setAccessibleName(lblTitle->text());
    lblTitle->setBuddy(m_edtTitle);
    fields->addWidget(lblTitle);
    fields->addWidget(m_edtTitle);
    top->addLayout(fields, 1);

    // Print stays out of the Tab order, so Tab goes from the title straight to the text; it
    // is not NoFocus, which would also shut out keyboard users: Ctrl+P (and Alt+P) reach it.
    m_btnPrint = MakeButton(this, "btnPrint", QStringLiteral("&Print"),
                            QStringLiteral("Print the note (Ctrl+P)"));
    m_btnPrint->setFocusPolicy(Qt::ClickFocus);
    // With autoDefault off, Enter still goes to Ok rather than Print, even after Print was clicked
    // and took focus.
    m_btnPrint->setAutoDefault(false);
    top->addWidget(m_btnPrint, 0, Qt::AlignTop | Qt::AlignRight);
    layout->addLayout(top);
    // QKeySequence::Print is the platform's print key. Since the shortcut belongs to the dialog,
    // it works whichever child has focus.
    auto* print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &TfrmNoteEditor::btnPrintClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TfrmNoteEditor::btnPrintClick);

    m_memNote = new QPlainTextEdit(this);
    m_memNote->setObjectName(QStringLiteral("memNote"));
    m_memNote->setAccessibleName(QStringLiteral("Note"));
    m_memNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the buttons; a note has no use for tab characters.
    m_memNote->setTabChangesFocus(true);
    layout->addWidget(m_memNote, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btnOk = MakeButton(this, "btnOk", QStringLiteral("Ok"));
    // As the default button, Ok receives Enter pressed in the title field, so the title check in
    // btnOkClick still runs.
    m_btnOk->setDefault(true);
    m_btnCancel = MakeButton(this, "btnCancel", QStringLiteral("Cancel"));
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);
    connect(m_btnOk, &QPushButton::clicked, this, &TfrmNoteEditor::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmNoteEditor::btnCancelClick);

    setTabOrder(m_edtTitle, m_memNote);
    setTabOrder(m_memNote, m_btnOk);
    setTabOrder(m_btnOk, m_btnCancel);
    m_edtTitle->setFocus();
    resize(560, 440);
}

QString TfrmNoteEditor::InfoLine(int id, double date) {
    // A time of exactly 00:00 shows the date alone. Any other time, or a date that toDateTime
    // cannot make valid, goes through formatDateTime.
    const QDateTime when = DaySerial::toDateTime(date);
    const QString shown = when.isValid() && when.time() == QTime(0, 0)
                              ? DaySerial::formatDate(date)
                              : DaySerial::formatDateTime(date);
    return QStringLiteral("Note #: ") + QString::number(id) + QStringLiteral("    Date: ") + shown;
}

void TfrmNoteEditor::SetNote(const TNote& note) {
    // Stored line breaks are CR LF; the editor works with plain line feeds.
    QString text = note.notes;
    // The CR LF pairs must be replaced first. For example, "a\r\nb" becomes "a\nb", whereas doing
    // the lone CR first would give "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Any CR left over on its own also becomes a line feed.
    text.replace(u'\r', u'\n');
    m_memNote->setPlainText(text);
    m_edtTitle->setText(note.desc);
    // Keeping the stored date means an edited note keeps its date instead of taking the current
    // time.
    m_date = note.date;
    m_lblinfo->setText(InfoLine(note.id, note.date));
    m_lblinfo->show();
}

QString TfrmNoteEditor::GetTitle() const {
    return m_edtTitle->text();
}

QString TfrmNoteEditor::GetText() const {
    return StoredText::WithCrLf(m_memNote->toPlainText());
}

double TfrmNoteEditor::GetDate() const {
    // A zero date means no note was set. The clock is read on each call, so two calls can return
    // different times.
    return m_date != 0 ? m_date : DaySerial::fromDateTime(QDateTime::currentDateTime());
}

void TfrmNoteEditor::Print() {
    // isVisibleTo is used instead of isVisible because Print can run on a dialog that was never
    // shown, as it does from the list pages.
    const QString info = m_lblinfo->isVisibleTo(this) ? m_lblinfo->text() : QString();
    const QString title = GetTitle();
    // This is the text as typed, with plain line feeds rather than the stored CR LF.
    const QString text = m_memNote->toPlainText();
    TReportOutput::Run(this, TNoteSheet::title(title),
                       [&](QPainter& painter, QPagedPaintDevice& device) {
                           TPageWriter writer(painter, device);
                           TNoteSheet::draw(writer, info, title, text);
                       });
}

void TfrmNoteEditor::btnOkClick() {
    // Only an empty title is refused; one made only of spaces passes. Focus goes back to the title
    // field so the user can fill it in.
    if (m_edtTitle->text().isEmpty()) {
        TMessages::error(this, QStringLiteral("Title is required"));
        m_edtTitle->setFocus();
        return;
    }
    accept();
}

void TfrmNoteEditor::btnCancelClick() {
    reject();
}

void TfrmNoteEditor::btnPrintClick() {
    Print();
}
