/*
 * Implements the contact editor dialog. It lays out the contact fields, loads a TContact into them
 * with SetContact and returns each value through the Get accessors, converting line breaks and
 * dates between their stored forms and the controls. Ok accepts only when a last name is given,
 * Cancel rejects, and the caller reads the values after exec. Print builds a contact sheet from
 * what the fields show at that moment and sends it through TReportOutput::Run, so unsaved edits
 * are printed too.
 */
#include "records/contact_editor.h"

#include "data/dayserial.h"
#include "data/storedtext.h"
#include "print/contact_sheet.h"
#include "print/pagewriter.h"
#include "print/reportoutput.h"
#include "records/contact.h"
#include "shell/boundcontrols.h"
#include "shell/buttons.h"
#include "shell/messages.h"
#include "shell/settings.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// Stored line breaks are CR LF; the memos work with plain line feeds.
QString forMemo(QString text) {
    // CR LF is replaced first. Handling lone CRs afterwards stops each CR LF from becoming two
    // breaks: "a\r\nb\rc" gives "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The user's short date with the year in full: a two-digit year could not tell 1925 from 2025.
QString pickerFormat() {
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // Only widens a two-digit year: "d/MM/yy" becomes "d/MM/yyyy". A format that already has yyyy
    // is left alone.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}
} // namespace

TfrmContactEditor::TfrmContactEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmContactEditor"));
    setWindowTitle(QStringLiteral("Contact editor"));
    auto* layout = new QVBoxLayout(this);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Top row: the contact's number on the left, Print at the top right.
    auto* top = new QHBoxLayout;
    m_lblInfo = new QLabel(this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    // Hidden until SetContact gives it a number, so a new contact shows none.
    m_lblInfo->hide();
    top->addWidget(m_lblInfo, 1);
    // Print stays out of the Tab order, so Tab runs through the fields only; it is not
    // NoFocus, which would also shut out keyboard users: Ctrl+P (and Alt+P) reach it.
    m_btnPrint = MakeButton(this, "btnPrint", QStringLiteral("&Print"),
                            QStringLiteral("Print the contact (Ctrl+P)"));
    m_btnPrint->setFocusPolicy(Qt::ClickFocus);
    m_btnPrint->setAutoDefault(false);
    top->addStretch();
    top->addWidget(m_btnPrint, 0, Qt::AlignRight);
    layout->addLayout(top);
    // A dialog-wide shortcut, so it works from any field.
    auto* print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, &TfrmContactEditor::btnPrintClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TfrmContactEditor::btnPrintClick);

    // Name, address and date of birth on the left; the numbers and email on the right.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    layout->addLayout(columns);

    m_ledtFirstName = addField("ledtFirstName", QStringLiteral("First name(s)"));
    m_ledtLastName = addField("ledtLastName", QStringLiteral("Last name"));
    left->addWidget(m_ledtFirstName);
    left->addWidget(m_ledtLastName);

    auto* lblAddress = new QLabel(QStringLiteral("Address"), this);
    m_memAddress = new QPlainTextEdit(this);
    m_memAddress->setObjectName(QStringLiteral("memAddress"));
    m_memAddress->setAccessibleName(lblAddress->text());
    m_memAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memAddress->setTabChangesFocus(true);
    // Four lines of the memo's font plus 12 pixels.
    m_memAddress->setFixedHeight(m_memAddress->fontMetrics().lineSpacing() * 4 + 12);
    lblAddress->setBuddy(m_memAddress);
    left->addWidget(lblAddress);
    left->addWidget(m_memAddress);

    auto* lblDOB = new QLabel(QStringLiteral("D.O.B"), this);
    m_dtDOB = new QDateEdit(this);
    m_dtDOB->setObjectName(QStringLiteral("dtDOB"));
    m_dtDOB->setAccessibleName(lblDOB->text());
    m_dtDOB->setCalendarPopup(true);
    // Every date a stored contact may hold, 30 December 1899 (an empty date of birth)
    // included, is shown and given back unchanged.
    m_dtDOB->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    m_dtDOB->setDisplayFormat(pickerFormat());
    // A new contact starts at today's date; SetContact replaces it.
    m_dtDOB->setDate(QDate::currentDate());
    lblDOB->setBuddy(m_dtDOB);
    left->addWidget(lblDOB);
    left->addWidget(m_dtDOB);
    left->addStretch();

    m_ledtWork = addField("ledtWork", QStringLiteral("Work"));
    m_ledtHome = addField("ledtHome", QStringLiteral("Home"));
    m_ledtMobile = addField("ledtMobile", QStringLiteral("Mobile"));
    m_ledtFax = addField("ledtFax", QStringLiteral("Fax"));
    m_ledtEmail = addField("ledtEmail", QStringLiteral("Email"));
    for (TLabelledEdit* f : {m_ledtWork, m_ledtHome, m_ledtMobile, m_ledtFax, m_ledtEmail})
        right->addWidget(f);
    right->addStretch();

    auto* gbNotes = new QGroupBox(QStringLiteral("Notes"), this);
    gbNotes->setObjectName(QStringLiteral("gbNotes"));
    auto* notesLayout = new QVBoxLayout(gbNotes);
    m_memNotes = new QPlainTextEdit(gbNotes);
    m_memNotes->setObjectName(QStringLiteral("memNotes"));
    m_memNotes->setAccessibleName(gbNotes->title());
    m_memNotes->setTabChangesFocus(true);
    m_memNotes->setFixedSize(560, m_memNotes->fontMetrics().lineSpacing() * 6 + 12);
    notesLayout->addWidget(m_memNotes);
    layout->addWidget(gbNotes);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btnNewClient = MakeButton(this, "btnNewClient", QStringLiteral("Ok"));
    // Ok is the default button, so Enter in a line edit runs the last-name check.
    m_btnNewClient->setDefault(true);
    m_btnEditClient = MakeButton(this, "btnEditClient", QStringLiteral("Cancel"));
    buttons->addWidget(m_btnNewClient);
    buttons->addWidget(m_btnEditClient);
    layout->addLayout(buttons);
    connect(m_btnNewClient, &QPushButton::clicked, this, &TfrmContactEditor::btnNewClientClick);
    connect(m_btnEditClient, &QPushButton::clicked, this, &TfrmContactEditor::btnEditClientClick);

    QWidget* order[] = {m_ledtFirstName->edit(),
                        m_ledtLastName->edit(),
                        m_memAddress,
                        m_dtDOB,
                        m_ledtWork->edit(),
                        m_ledtHome->edit(),
                        m_ledtMobile->edit(),
                        m_ledtFax->edit(),
                        m_ledtEmail->edit(),
                        m_memNotes,
                        m_btnNewClient,
                        m_btnEditClient};
    // Links each widget to the next, so Tab runs down the left column, then the right, then the
    // notes and the two buttons.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    m_ledtFirstName->edit()->setFocus();
}

TLabelledEdit* TfrmContactEditor::addField(const char* name, const QString& caption) {
    auto* field = new TLabelledEdit(QString::fromLatin1(name), caption, this);
    // Every field gets the same MaxFieldLength typing limit.
    SetTypingLimit(field->edit(), MaxFieldLength);
    return field;
}

void TfrmContactEditor::setField(TLabelledEdit* field, const QString& value) {
    // Through the binding adapter, which lets a stored value longer than the typing limit be
    // shown whole and stay whole while another field is edited.
    if (IBoundControl* control = boundControlFor(field))
        control->setValue(value);
    else
        field->setText(value);
}

void TfrmContactEditor::SetContact(const TContact& contact) {
    m_contactId = contact.id;
    // Shows the contact's id, for example "Contact #42", and stays visible from then on.
    m_lblInfo->setText(QStringLiteral("Contact #") + QString::number(contact.id));
    m_lblInfo->show();
    setField(m_ledtFirstName, contact.Firstname);
    setField(m_ledtLastName, contact.Lastname);
    m_memAddress->setPlainText(forMemo(contact.Address));
    const QDate dob = DaySerial::toDate(contact.DOB);
    // A DOB serial that yields no valid date is shown as the date of serial 0, not left at today's
    // date.
    m_dtDOB->setDate(dob.isValid() ? dob : DaySerial::toDate(0));
    setField(m_ledtWork, contact.Work);
    setField(m_ledtHome, contact.Home);
    setField(m_ledtMobile, contact.Mobile);
    setField(m_ledtFax, contact.Fax);
    setField(m_ledtEmail, contact.Email);
    m_memNotes->setPlainText(forMemo(contact.Notes));
}

QString TfrmContactEditor::GetFirstName() const {
    return m_ledtFirstName->text();
}
QString TfrmContactEditor::GetLastName() const {
    return m_ledtLastName->text();
}
QString TfrmContactEditor::GetAddress() const {
    // Memo text is returned with CR LF breaks, the stored form that forMemo converted from.
    return StoredText::WithCrLf(m_memAddress->toPlainText());
}
double TfrmContactEditor::GetDOB() const {
    // Returns the picker's date as a day serial, the same form SetContact read it in.
    return DaySerial::fromDate(m_dtDOB->date());
}
QString TfrmContactEditor::GetWork() const {
    return m_ledtWork->text();
}
QString TfrmContactEditor::GetHome() const {
    return m_ledtHome->text();
}
QString TfrmContactEditor::GetMobile() const {
    return m_ledtMobile->text();
}
QString TfrmContactEditor::GetFax() const {
    return m_ledtFax->text();
}
QString TfrmContactEditor::GetEmail() const {
    return m_ledtEmail->text();
}
QString TfrmContactEditor::GetNotes() const {
    return StoredText::WithCrLf(m_memNotes->toPlainText());
}

void TfrmContactEditor::Print() {
    TContactSheetData data;
    data.contactId = m_contactId;
    data.firstName = GetFirstName();
    data.lastName = GetLastName();
    // Address and notes reach the sheet with the memos' plain line feeds, not the stored CR LF
    // form.
    data.address = m_memAddress->toPlainText();
    data.dob = DaySerial::formatDate(GetDOB());
    data.work = GetWork();
    data.home = GetHome();
    data.mobile = GetMobile();
    data.fax = GetFax();
    data.email = GetEmail();
    data.notes = m_memNotes->toPlainText();
    data.practiceName = TAppSettings::instance().CompanyName;
    // The printed date is today's, in the system's short format.
    data.printedOn = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    // Run paints before it returns, so the draw callback can safely hold data by reference.
    TReportOutput::Run(this, TContactSheet::title(data),
                       [&data](QPainter& painter, QPagedPaintDevice& device) {
                           TPageWriter writer(painter, device);
                           TContactSheet::draw(writer, data);
                       });
}

void TfrmContactEditor::btnNewClientClick() {
    // The last name is the only required field; the dialog stays open with focus on it.
    if (GetLastName().isEmpty()) {
        TMessages::error(this, QStringLiteral("Lastname is required"));
        m_ledtLastName->edit()->setFocus();
        return;
    }
    accept();
}

void TfrmContactEditor::btnEditClientClick() {
    reject();
}

void TfrmContactEditor::btnPrintClick() {
    Print();
}
