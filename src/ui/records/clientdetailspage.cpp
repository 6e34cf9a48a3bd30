/*
 * Builds the client details page from the client field table. It creates one group box per group
 * from TClientFields::Groups(), fills each with a labelled edit or a memo for every field in that
 * group, and adds a row of buttons below. Each control is named after its column. Address finds
 * the address memo by that name, while the company name field and the three other fields are kept
 * as pointers while they are built. The last group, the notes, sits below the others and takes the
 * spare height.
 */
#include "records/clientdetailspage.h"

#include "data/storedtext.h"
#include "records/clientfields.h"
#include "shell/boundcontrols.h"
#include "shell/buttons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QGroupBox* groupBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The page's group boxes in the order of the client field table's groups.
constexpr const char* kGroupNames[] = {"gbClient", "gbContact", "gbOther", "gbNotes"};
} // namespace

TClientDetailsPage::TClientDetailsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsClientDetal"));
    auto* page = new QVBoxLayout(this);

    // The first groups side by side on one panel; the last (the notes) fills the lower part.
    auto* pnlDetails = new QWidget(this);
    pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    auto* columns = new QHBoxLayout(pnlDetails);
    columns->setContentsMargins(0, 0, 0, 0);
    page->addWidget(pnlDetails);

    const QStringList groups = TClientFields::Groups();
    // kGroupNames[g] is read for each group, so the table must list exactly four groups.
    Q_ASSERT(groups.size() == int(std::size(kGroupNames)));
    for (int g = 0; g < groups.size(); ++g) {
        // The last group is the notes. It is parented to the page rather than the panel and gets
        // the page's stretch.
        const bool notes = g == groups.size() - 1;
        QGroupBox* box = groupBox(notes ? this : pnlDetails, kGroupNames[g], groups[g]);
        auto* layout = new QVBoxLayout(box);
        bool stretches = false;
        for (const TClientField& f : TClientFields::All()) {
            if (f.group != groups[g])
                continue;
            if (f.kind == TClientField::Kind::MultiLine) {
                auto* memo = new QPlainTextEdit(box);
                memo->setObjectName(f.column);
                memo->setTabChangesFocus(true);
                // A memo without a caption gets no label and takes its group box title as its
                // accessible name.
                if (f.caption.isEmpty()) {
                    memo->setAccessibleName(box->title());
                } else {
                    auto* label = new QLabel(f.caption, box);
                    label->setBuddy(memo);
                    memo->setAccessibleName(label->text());
                    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                    layout->addWidget(label);
                }
                layout->addWidget(memo, 1);
                // In a group holding a memo, the memo takes the height; other groups get a
                // trailing stretch that keeps their fields at the top.
                stretches = true;
                continue;
            }
            auto* field = new TLabelledEdit(f.column, f.caption, box);
            SetTypingLimit(field->edit(), f.maxLength);
            layout->addWidget(field);
            // An otherIndex of 1 to 3 puts the field into m_other for SetOtherCaptions; 0 leaves
            // it out.
            if (f.otherIndex > 0)
                m_other[f.otherIndex - 1] = field;
            // The first single-line field in table order becomes the company name field, the one
            // FocusFirstField focuses.
            if (!m_companyName)
                m_companyName = field;
        }
        if (!stretches)
            layout->addStretch();
        if (notes)
            page->addWidget(box, 1);
        else
            columns->addWidget(box, 1);
    }

    auto* pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlClientButtons"));
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Mnemonics: A(dd), N(ew), E(dit), S(ave), C(ancel), P(rint), D(elete), one letter each.
    m_btnNew = MakeButton(pnlButtons, "btnNewClient", tr("&Add"), QString());
    m_btnEdit = MakeButton(pnlButtons, "btnEditClient", tr("&Cancel"), QString());
    m_btnPrint =
        MakeButton(pnlButtons, "btnPrintClient", tr("&Print"), tr("Print this clients details"));
    m_btnDelete = MakeButton(pnlButtons, "btnDeleteClient", tr("&Delete"),
                             tr("Delete this client record and all information"));
    buttons->addWidget(m_btnNew);
    buttons->addWidget(m_btnEdit);
    buttons->addStretch();
    buttons->addWidget(m_btnPrint);
    buttons->addWidget(m_btnDelete);
    page->addWidget(pnlButtons);
}

QString TClientDetailsPage::CompanyName() const {
    // Requires at least one single-line field in the table; otherwise m_companyName stays null.
    return m_companyName->text();
}

QString TClientDetailsPage::Address() const {
    // Found by object name, so it depends on a field whose column is memAddress. Without such a
    // field the result is empty.
    const auto* address = findChild<QPlainTextEdit*>(QStringLiteral("memAddress"));
    return address ? StoredText::WithCrLf(address->toPlainText()) : QString();
}

void TClientDetailsPage::SetOtherCaptions(const QString& other1, const QString& other2,
                                          const QString& other3) {
    const QStringList names{other1, other2, other3};
    // Each caption comes from TClientFields::OtherCaption with its number, 1 to 3, and the given
    // name. All three m_other slots must have been filled.
    for (int i = 0; i < 3; ++i)
        m_other[i]->setCaption(TClientFields::OtherCaption(i + 1, names[i]));
}

void TClientDetailsPage::FocusFirstField() {
    m_companyName->edit()->setFocus();
}
