// The options dialog: its frame, the General, Security and Web reference tabs, and closing.
#include "shell/options.h"

#include "data/dbcontainer.h"
#include "documents/richtext_editor.h"
#include "documents/swatch_menu.h"
#include "platform/apppaths.h"
#include "shell/buttons.h"
#include "shell/messages.h"
#include "shell/picture.h"
#include "shell/settings.h"
#include "shell/user.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Word wrap keeps long explanatory paragraphs within the width of the tab instead of widening the
// dialog.
QLabel* makeText(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}


// Shows the colour in the choice, adding it as "Custom" when it has no name of its own.
void selectColor(QComboBox* box, quint32 value) {
    // findData matches the packed colour value stored as each item's data. A missing value is
    // inserted before the last entry, so "More colours…" stays last and the activated handler's
    // index test still holds. Example: six items, insert at 5, seven items, Custom at 7 - 2 = 5.
    // Picking the same custom value again finds that entry instead of adding another.
    int index = box->findData(value);
    if (index < 0) {
        box->insertItem(box->count() - 1, TSwatchMenu::SwatchIcon(TAppSettings::ToQColor(value)),
                        QObject::tr("Custom"), value);
        index = box->count() - 2;
    }
    box->setCurrentIndex(index);
}

// The largest picture taken as a logo: it is shown on every start.
constexpr qint64 kMaxLogoBytes = 10LL * 1024 * 1024;

} // namespace

// Every tab is built before any Load call, because loading fills widgets spread over several tabs.
// LoadSecurity runs chkUseUserClick, which needs the password label built in the Security tab.
TfrmOptions::TfrmOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    m_pcOptions = new QTabWidget(this);
    m_pcOptions->setObjectName(QStringLiteral("pcOptions"));
    m_pcOptions->addTab(CreateGeneralTab(), tr("General"));
    m_pcOptions->addTab(CreateAccountsTab(), tr("Accounts"));
    m_pcOptions->addTab(CreateDocumentTab(), tr("Document"));
    m_pcOptions->addTab(CreateSecurityTab(), tr("Security"));
    m_pcOptions->addTab(CreateWebTab(), tr("Web reference"));
    m_pcOptions->addTab(CreateMaintenanceTab(), tr("Maintenance"));
    layout->addWidget(m_pcOptions);
    auto* buttons = new QHBoxLayout;
    // Ok is the only button. Closing by Escape or the title bar goes through reject(), which saves
    // as well.
    auto* btnOk = MakeButton(this, "btnOk", tr("Ok"));
    btnOk->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TfrmOptions::accept);

    LoadSecurity();
    LoadSettings();
    m_pcOptions->setCurrentIndex(tabGeneral);
    cmbDocTypeChange();
    RefreshBackups();
}

TfrmOptions::~TfrmOptions() = default;

QWidget* TfrmOptions::CreateGeneralTab() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);

    m_edtCompanyLogo = new QLineEdit(page);
    m_edtCompanyLogo->setObjectName(QStringLiteral("edtCompanyLogo"));
    m_edtCompanyLogo->setReadOnly(true);
    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(m_edtCompanyLogo, 1);
    auto* browse = MakeButton(page, "btnCompanyLogoBrowse", tr("Browse"));
    auto* byDefault = MakeButton(page, "btnCompanyLogoDefault", tr("Default"));
    // Both buttons say what they act on, as their caption alone would not.
    browse->setAccessibleDescription(tr("Your company logo"));
    byDefault->setAccessibleDescription(tr("Your company logo"));
    logoRow->addWidget(browse);
    logoRow->addWidget(byDefault);
    form->addRow(MakeLabel(page, tr("Your company &logo:"), m_edtCompanyLogo), logoRow);
    connect(browse, &QPushButton::clicked, this, &TfrmOptions::btnCompanyLogoBrowseClick);
    connect(byDefault, &QPushButton::clicked, this, &TfrmOptions::btnCompanyLogoDefaultClick);

    m_edtCompanyName = new QLineEdit(page);
    m_edtCompanyName->setObjectName(QStringLiteral("edtCompanyName"));
    form->addRow(MakeLabel(page, tr("Your company &name:"), m_edtCompanyName), m_edtCompanyName);

    // Each of the three free field names is watched by eventFilter: entering records the current
    // name, and leaving it blank restores that name.
    for (int i = 0; i < 3; ++i) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("edtOption%1text").arg(i + 1));
        edit->installEventFilter(this);
        m_edtOption[i] = edit;
        form->addRow(MakeLabel(page, tr("Option &%1 text:").arg(i + 1), edit), edit);
    }

    m_colcmbInterfaceColor = new QComboBox(page);
    m_colcmbInterfaceColor->setObjectName(QStringLiteral("colcmbInterfaceColor"));
    for (const TAppSettings::NamedColor& color : TAppSettings::NamedColors())
        m_colcmbInterfaceColor->addItem(TSwatchMenu::SwatchIcon(TAppSettings::ToQColor(color.value)),
                                        color.caption, color.value);
    m_colcmbInterfaceColor->addItem(tr("More colours\u2026"));
    // activated fires only on a user's choice, not on setCurrentIndex, so loading a stored colour
    // never opens the colour dialog.
    connect(m_colcmbInterfaceColor, &QComboBox::activated, this, [this](int index) {
        if (index != m_colcmbInterfaceColor->count() - 1)
            return;
        // The last entry opens the colour dialog; the choice lands as a "Custom" entry.
        const QColor chosen = QColorDialog::getColor(Qt::white, this, tr("Interface colour"));
        // Packs red into the low byte, then green, then blue: red 0x12, green 0x34, blue 0x56 give
        // 0x00563412. A cancelled dialog returns an invalid colour, stored with all three channels
        // at 255.
        const quint32 value = chosen.isValid()
                                  ? quint32(chosen.red() | chosen.green() << 8 | chosen.blue() << 16)
                                  : 0x00FFFFFFu;
        // This also moves the current entry off "More colours…", which would otherwise stay
        // selected and be saved as a value.
        selectColor(m_colcmbInterfaceColor, value);
    });
    form->addRow(MakeLabel(page, tr("&Interface colour:"), m_colcmbInterfaceColor),
                 m_colcmbInterfaceColor);

    m_chkCheckForUpdates = new QCheckBox(tr("&Autimatically check for new updates"), page);
    m_chkCheckForUpdates->setObjectName(QStringLiteral("chkCheckForUpdates"));
    form->addRow(m_chkCheckForUpdates);
    return page;
}

QWidget* TfrmOptions::CreateSecurityTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(makeText(page, tr("You can restrict access to your Quillon data by "
                                        "defining a username and password")));
    layout->addWidget(makeText(page, tr("Warning: Once you set a username and password  you "
                                        "will need it each time you access Quillon")));
    auto* group = new QGroupBox(tr("System access"), page);
    auto* form = new QFormLayout(group);
    m_chkUseUser =
        new QCheckBox(tr("&Use the following username and password to access Quillon"), group);
    m_chkUseUser->setObjectName(QStringLiteral("chkUseUser"));
    form->addRow(m_chkUseUser);
    m_ledtUsername = new QLineEdit(group);
    m_ledtUsername->setObjectName(QStringLiteral("ledtUsername"));
    m_ledtPassword = new QLineEdit(group);
    m_ledtPassword->setObjectName(QStringLiteral("ledtPassword"));
    m_ledtPassword->setEchoMode(QLineEdit::Password);
    m_ledtConfirm = new QLineEdit(group);
    m_ledtConfirm->setObjectName(QStringLiteral("ledtConfirm"));
    m_ledtConfirm->setEchoMode(QLineEdit::Password);
    form->addRow(MakeLabel(group, tr("User&name"), m_ledtUsername), m_ledtUsername);
    form->addRow(MakeLabel(group, tr("&Password"), m_ledtPassword), m_ledtPassword);
    form->addRow(MakeLabel(group, tr("&Confirm Password"), m_ledtConfirm), m_ledtConfirm);
    // The stored password is never shown: empty fields keep it.
    m_lblPasswordKept =
        makeText(group, tr("Leave both password fields empty to keep the current password."));
    m_lblPasswordKept->setObjectName(QStringLiteral("lblPasswordKept"));
    form->addRow(m_lblPasswordKept);
    layout->addWidget(group);
    layout->addStretch(1);
    // clicked fires on user clicks only, which is why LoadSecurity calls chkUseUserClick itself
    // after setChecked.
    connect(m_chkUseUser, &QCheckBox::clicked, this, &TfrmOptions::chkUseUserClick);
    return page;
}

QWidget* TfrmOptions::CreateWebTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(makeText(
        page, tr("Quillon allows you to embed a link to an external website.  By default Quillon "
                 "comes with a link to a Google search page but you can change this to meet you "
                 "preference.")));
    layout->addWidget(makeText(page, tr("The purpose of the embedded website is to allow quick "
                                        "access to a web site of your choice for your "
                                        "convenience.")));
    auto* form = new QFormLayout;
    m_edtWebpageText = new QLineEdit(page);
    m_edtWebpageText->setObjectName(QStringLiteral("edtWebpageText"));
    m_edtWebpageText->setMaxLength(20);
    m_edtWebpageUrl = new QLineEdit(page);
    m_edtWebpageUrl->setObjectName(QStringLiteral("edtWebpageUrl"));
    // Watched so that leaving the field runs CheckWebsite.
    m_edtWebpageUrl->installEventFilter(this);
    form->addRow(MakeLabel(page, tr("&Title"), m_edtWebpageText), m_edtWebpageText);
    form->addRow(MakeLabel(page, tr("&Website"), m_edtWebpageUrl), m_edtWebpageUrl);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    auto* reset = MakeButton(page, "btnResetWeb", tr("&Reset to default"));
    row->addStretch(1);
    row->addWidget(reset);
    layout->addLayout(row);
    layout->addStretch(1);
    connect(reset, &QPushButton::clicked, this, &TfrmOptions::btnResetWebClick);
    return page;
}

// The checkbox shows whether any users are defined, and the name comes from the current login. The
// password fields stay empty, since the stored password is never shown.
void TfrmOptions::LoadSecurity() {
    const TUser& user = TUser::Current();
    m_chkUseUser->setChecked(TUser::UsersDefined());
    m_ledtUsername->setText(user.username);
    chkUseUserClick();
}

void TfrmOptions::LoadSettings() {
    const TAppSettings& s = TAppSettings::instance();
    m_edtCompanyLogo->setText(s.CompanyLogo);
    m_edtCompanyName->setText(s.CompanyName);
    // m_optionBefore is seeded with the loaded names, so a restore value exists before any field
    // has had focus.
    const QString names[3] = {s.Other1Name, s.Other2Name, s.Other3Name};
    for (int i = 0; i < 3; ++i) {
        m_edtOption[i]->setText(names[i]);
        m_optionBefore[i] = names[i];
    }
    selectColor(m_colcmbInterfaceColor, s.InterfaceColor);
    m_chkCheckForUpdates->setChecked(s.CheckForUpdates);
    m_edtWebpageText->setText(s.LinkWebsiteText);
    m_edtWebpageUrl->setText(s.LinkWebsiteURL);
    m_edtDatabase->setText(s.DatabasePath);
    LoadAccountSettings();
}

void TfrmOptions::chkUseUserClick() {
    const bool on = m_chkUseUser->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_ledtUsername), static_cast<QWidget*>(m_ledtPassword),
                       static_cast<QWidget*>(m_ledtConfirm)})
        w->setEnabled(on);
    // The "keep current password" note is shown only when the current login has an id of 0 or
    // more, the same test CheckLogin uses to accept empty password fields.
    m_lblPasswordKept->setVisible(TUser::Current().id >= 0);
    m_lblPasswordKept->setEnabled(on);
}

void TfrmOptions::btnResetWebClick() {
    m_edtWebpageText->setText(tr("Web search"));
    m_edtWebpageUrl->setText(TAppSettings::DefaultLinkWebsiteURL());
}

void TfrmOptions::CheckWebsite() {
    // A bare host name gets "http://"; an address that names its scheme ("https://",
    // "file://") is left alone, so it still leads where the user meant.
    const QString text = m_edtWebpageUrl->text();
    if (text.length() > 7 && !text.startsWith(QStringLiteral("http://")) &&
        !text.contains(QStringLiteral("://")))
        m_edtWebpageUrl->setText(QStringLiteral("http://") + text);
}

// This does nothing for any edit other than the three free field names, or when the text is not
// blank; text of spaces only counts as blank.
void TfrmOptions::CheckFieldName(QLineEdit* edit) {
    for (int i = 0; i < 3; ++i) {
        if (edit != m_edtOption[i] || !edit->text().trimmed().isEmpty())
            continue;
        edit->setText(m_optionBefore[i]);
        TMessages::information(this, tr("Please enter a name for this field, it cannot be empty"));
        return;
    }
}

// Focus-out checks are skipped once m_closing is set, so closing raises no extra messages. A key
// press in the tax field is passed on, and its result decides whether the key is consumed.
bool TfrmOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // What leaving a free field name empty brings back: its text on entering it.
        for (int i = 0; i < 3; ++i) {
            if (watched == m_edtOption[i] && !m_edtOption[i]->text().trimmed().isEmpty())
                m_optionBefore[i] = m_edtOption[i]->text();
        }
    } else if (event->type() == QEvent::FocusOut && !m_closing) {
        if (watched == m_edtWebpageUrl)
            CheckWebsite();
        else if (watched == m_edtPercentTax)
            CheckTaxOnLeave();
        else if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // The message waits until the focus has settled where the user put it.
            QMetaObject::invokeMethod(
                this, [this, edit] { CheckFieldName(edit); }, Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::KeyPress && watched == m_edtPercentTax) {
        return FilterTaxKey(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true when access control is off. Otherwise a non-blank username is required, and an
// empty password is accepted only when the current login has an id of 0 or more. Example: a
// first-time setup with id below 0 and empty fields is refused. The two passwords are compared
// untrimmed.
bool TfrmOptions::CheckLogin() {
    if (!m_chkUseUser->isChecked())
        return true;
    const bool hasPassword = TUser::Current().id >= 0;
    const QString password = m_ledtPassword->text();
    const QString confirm = m_ledtConfirm->text();
    // Both password fields left empty keep the stored password of the current login.
    if (m_ledtUsername->text().trimmed().isEmpty() || (password.isEmpty() && !hasPassword)) {
        TMessages::information(this, tr("Username and password must be completed"));
        return false;
    }
    if (password != confirm) {
        TMessages::information(this, tr("Password and confirm do not match"));
        return false;
    }
    return true;
}

// Both accept and reject save, so Escape and the close button keep changes the same way Ok does.
void TfrmOptions::accept() {
    CloseAndSave();
}

void TfrmOptions::reject() {
    CloseAndSave();
}

void TfrmOptions::CloseAndSave() {
    // Guards against a second call after done(); m_closing also stops the focus-out checks in
    // eventFilter.
    if (m_closing)
        return;
    // What leaving each field would have done, for the field the focus is still in.
    CheckWebsite();
    CheckTaxOnLeave();
    // Only blank fields are passed on, and CheckFieldName restores each one's previous name with a
    // message.
    for (QLineEdit* edit : m_edtOption) {
        if (edit->text().trimmed().isEmpty())
            CheckFieldName(edit);
    }
    // On a failed login check the dialog stays open so the user can correct the fields, and
    // m_restart is cleared.
    if (!CheckLogin()) {
        m_restart = false;
        return;
    }
    // Set before saving, so focus changes caused by message boxes raised while saving do not rerun
    // the leave checks.
    m_closing = true;
    SaveSettings();
    QDialog::done(QDialog::Accepted);
}

void TfrmOptions::SaveSettings() {
    TAppSettings& s = TAppSettings::instance();
    const QString database = m_edtDatabase->text().trimmed();
    // Both paths go through ResolvePath, so two spellings of the same database do not trigger a
    // backup. The backup runs while DatabasePath still holds the old value.
    if (TdmAccess::ResolvePath(database) != TdmAccess::ResolvePath(s.DatabasePath))
        BackupBeforeSwitch();
    s.DatabasePath = database;
    s.LinkWebsiteText = m_edtWebpageText->text();
    s.LinkWebsiteURL = m_edtWebpageUrl->text();
    s.CompanyName = m_edtCompanyName->text();
    s.CompanyLogo = m_edtCompanyLogo->text();
    s.Other1Name = m_edtOption[0]->text();
    s.Other2Name = m_edtOption[1]->text();
    s.Other3Name = m_edtOption[2]->text();
    s.InterfaceColor = m_colcmbInterfaceColor->currentData().toUInt();
    s.CheckForUpdates = m_chkCheckForUpdates->isChecked();
    SaveAccountSettings();

    // The login of the database just restored is that backup's own.
    if (!m_restored) {
        try {
            // The username is trimmed but the password is passed as typed; an unchecked box
            // deletes the current login. An exception is reported, and saving the other settings
            // continues.
            if (m_chkUseUser->isChecked())
                TUser::Current().Save(m_ledtUsername->text().trimmed(), m_ledtPassword->text());
            else
                TUser::Current().Delete();
        } catch (const std::exception& e) {
            TMessages::error(this, tr("The login was not saved: %1").arg(QString::fromUtf8(e.what())));
        }
    }

    QString error;
    // The settings object has already been changed in memory, so a failed write leaves the new
    // values in effect for this session only.
    if (!s.Save(&error))
        TMessages::error(this, error + QStringLiteral("\n\n") +
                                   tr("The changes apply until Quillon is closed."));
}

// Returns the bare file name, relative to the images folder. It returns an empty string when the
// user cancels or any step fails, and each failure is reported before returning.
QString TfrmOptions::CopyLogo(const QString& caption, const QString& filter) {
    const QString chosen = TMessages::openFile(this, caption, filter);
    if (chosen.isEmpty())
        return QString();
    const QFileInfo source(chosen);
    // The size is checked before any decoding, against a 10 MiB limit; e.g. a 12 MiB file is
    // refused with both sizes formatted for the locale.
    if (source.size() > kMaxLogoBytes) {
        TMessages::error(this, tr("\"%1\" is %2; a logo can be at most %3.")
                                   .arg(QDir::toNativeSeparators(chosen),
                                        locale().formattedDataSize(source.size()),
                                        locale().formattedDataSize(kMaxLogoBytes)));
        return QString();
    }
    QString why;
    // A file that does not decode as a picture is refused with the reason LoadPicture reports.
    if (LoadPicture(chosen, &why).isNull()) {
        TMessages::error(this, tr("\"%1\" cannot be used as a logo: %2")
                                   .arg(QDir::toNativeSeparators(chosen), why));
        return QString();
    }
    const QString name = source.fileName();
    const QString imagesFolder = TAppSettings::instance().ImagesFolder;
    // The folder and name are joined directly, so ImagesFolder must end with a separator for the
    // target to lie inside it.
    const QString target = imagesFolder + name;
    const QFileInfo targetInfo(target);
    // Choosing a file that already sits in the images folder returns its name without copying;
    // canonical paths make different spellings of the same file compare equal.
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == source.canonicalFilePath())
        return name; // already there
    // Cancel is the default, and in tests or console mode an unanswered prompt also gives Cancel,
    // so nothing is overwritten without an explicit Ok.
    if (targetInfo.exists() &&
        TMessages::prompt(this, QMessageBox::Information,
                          QStringLiteral("A file called \"%1\" already exists, would you like to "
                                         "overwrite it?")
                              .arg(name),
                          QMessageBox::Ok | QMessageBox::Cancel,
                          QMessageBox::Cancel) != QMessageBox::Ok)
        return QString();

    // Written under a temporary name and renamed: a failed copy leaves the old file whole.
    QDir().mkpath(imagesFolder);
    QFile in(chosen);
    QSaveFile out(target);
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    if (ok)
        ok = out.write(in.readAll()) == source.size() && out.commit();
    if (!ok) {
        // The reason comes from the source file if reading failed, else from the target;
        // cancelWriting discards the temporary file.
        const QString reason = in.error() != QFile::NoError ? in.errorString() : out.errorString();
        out.cancelWriting();
        TMessages::error(this, tr("The logo could not be copied to \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(target), reason));
        return QString();
    }
    return name;
}

void TfrmOptions::btnCompanyLogoBrowseClick() {
    // The filter is given as pipe-separated description and pattern pairs and passed through
    // QtFileFilter before reaching the dialog.
    const QString name = CopyLogo(
        QStringLiteral("Please select a logo to custimise your Quillon screen"),
        TfrmRichTextEditor::QtFileFilter(QStringLiteral("ALL(*.gif;*.jpg;*.jpeg;*.bmp)|*.gif;*.jpg;*.jpeg;*.bmp|"
                                             "GIF (*.gif)|*.gif|JPG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                             "BMP (*.bmp)|*.bmp|PNG (*.png)|*.png")));
    // An empty name means cancelled or failed, so the field keeps its previous logo.
    if (!name.isEmpty())
        m_edtCompanyLogo->setText(name);
}

void TfrmOptions::btnCompanyLogoDefaultClick() {
    // Only the name is set; no file is copied or checked.
    m_edtCompanyLogo->setText(QStringLiteral("default.gif"));
}
