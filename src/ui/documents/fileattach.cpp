/*
 * A dialog for a file attached to a TLetter record: its type, category, description and file, with
 * the bytes stored or exported through TAttachment. Browse vets a chosen file with CheckSource and
 * remembers its path and size; Import/Save only checks the fields and accepts. StoreInto then
 * either copies the browsed file's bytes, or, with nothing browsed, updates the stored row's
 * details. ShowAttachment loads a stored record and makes Export available. m_storedId and
 * m_storedTable name the stored row, and a non-empty m_sourcePath means a file waiting to be
 * stored.
 */
#include "documents/fileattach.h"

#include "data/dayserial.h"
#include "documents/letter.h"
#include "shell/buttons.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Below this a copy is over before a progress window would be seen.
constexpr qint64 ProgressThreshold = 8 * 1024 * 1024;
} // namespace

TfrmFileAttach::TfrmFileAttach(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFileAttach"));
    setWindowTitle(QStringLiteral("Attach external file"));

    m_cmbDocType = new QComboBox(this);
    m_cmbDocType->setObjectName(QStringLiteral("cmbDocType"));
    // The combo's index is the document type number, as DocType returns and ShowAttachment sets
    // it.
    for (const QLatin1String& name : DocumentTypeNames)
        m_cmbDocType->addItem(name);
    m_cmbCat = new QComboBox(this);
    m_cmbCat->setObjectName(QStringLiteral("cmbCat"));
    m_edtDescription = new QLineEdit(this);
    m_edtDescription->setObjectName(QStringLiteral("edtDescription"));
    m_edtDescription->setMaxLength(255);
    m_edtExternalFile = new QLineEdit(this);
    m_edtExternalFile->setObjectName(QStringLiteral("edtExternalFile"));
    // The file name can only come from Browse or a stored record.
    m_edtExternalFile->setReadOnly(true);
    // Highlighted, so it reads as chosen through Browse rather than typed.
    QPalette highlighted = m_edtExternalFile->palette();
    highlighted.setColor(QPalette::Base, highlighted.color(QPalette::Highlight));
    highlighted.setColor(QPalette::Text, highlighted.color(QPalette::HighlightedText));
    m_edtExternalFile->setPalette(highlighted);

    m_btnBrowse =
        MakeButton(this, "btnBrowse", QStringLiteral("Browse"), QStringLiteral("Browse for file"));
    m_btnImport = MakeButton(this, "btnImport", QStringLiteral("Import/Save"));
    m_btnCancel = MakeButton(this, "btnCancel", QStringLiteral("Cancel"));
    m_btnExportExternal = MakeButton(this, "btnExportExternal", QStringLiteral("Export"));
    // Enter triggers Import/Save.
    m_btnImport->setDefault(true);

    m_lblRecordID = new QLabel(QStringLiteral("ID:"), this);
    m_lblRecordID->setObjectName(QStringLiteral("lblRecordID"));
    m_lblModified = new QLabel(QStringLiteral("Modified: "), this);
    m_lblModified->setObjectName(QStringLiteral("lblModified"));

    auto* grid = new QGridLayout;
    auto addRow = [&](int row, const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption, this);
        // The buddy ties each caption to its control.
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
    };
    addRow(0, QStringLiteral("Type"), m_cmbDocType);
    addRow(1, QStringLiteral("Category"), m_cmbCat);
    addRow(2, QStringLiteral("Descriptiion"), m_edtDescription);
    addRow(3, QStringLiteral("File"), m_edtExternalFile);
    grid->addWidget(m_btnBrowse, 3, 2);
    grid->setColumnMinimumWidth(1, 260);

    auto* info = new QHBoxLayout;
    info->addWidget(m_lblRecordID);
    info->addStretch();
    info->addWidget(m_lblModified);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnExportExternal);
    buttons->addStretch();
    buttons->addWidget(m_btnImport);
    buttons->addWidget(m_btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(info);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Export and the ID are hidden for a new attachment; ShowAttachment shows them.
    m_btnExportExternal->hide();
    m_lblRecordID->hide();

    connect(m_cmbDocType, &QComboBox::currentIndexChanged, this, &TfrmFileAttach::cmbDocTypeChange);
    connect(m_btnBrowse, &QPushButton::clicked, this, &TfrmFileAttach::btnBrowseClick);
    connect(m_btnImport, &QPushButton::clicked, this, &TfrmFileAttach::btnImportClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmFileAttach::btnCancelClick);
    connect(m_btnExportExternal, &QPushButton::clicked, this,
            &TfrmFileAttach::btnExportExternalClick);
    // The type items were added before this connection, so the category list is filled once here.
    cmbDocTypeChange(m_cmbDocType->currentIndex());
}

void TfrmFileAttach::cmbDocTypeChange(int index) {
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    m_cmbCat->clear();
    // The category text is split on LF or CRLF with blank lines dropped: "A\r\nB\n\nC" gives A, B
    // and C.
    m_cmbCat->addItems(TLetter::GetCategories(index).split(lineBreak, Qt::SkipEmptyParts));
    // Selects the first category, or none when the type has no categories.
    m_cmbCat->setCurrentIndex(m_cmbCat->count() > 0 ? 0 : -1);
}

void TfrmFileAttach::ShowAttachment(const TLetter& letter) {
    m_storedId = letter.id;
    m_storedTable = letter.tablename;
    // A file browsed earlier is dropped, so it can never be stored under this record.
    m_sourcePath.clear();
    m_sourceSize = 0;
    m_edtExternalFile->setText(letter.letter);
    m_lblRecordID->setText(QStringLiteral("ID:") + QString::number(letter.id));
    // An out-of-range type leaves the combo where it was.
    if (letter.type >= 0 && letter.type < m_cmbDocType->count()) {
        // The signal is blocked, and the refill below runs once even when the index did not
        // change.
        const QSignalBlocker block(m_cmbDocType);
        m_cmbDocType->setCurrentIndex(letter.type);
    }
    cmbDocTypeChange(m_cmbDocType->currentIndex());
    // The category must match exactly, case included; an unknown category leaves the first one
    // selected.
    const int category =
        m_cmbCat->findText(letter.category, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (category >= 0)
        m_cmbCat->setCurrentIndex(category);
    m_lblModified->setText(QStringLiteral("Modified: ") + DaySerial::formatDateTime(letter.date));
    m_edtDescription->setText(letter.desc);
    // The record is stored, so its bytes can be exported; Browse disables this again.
    m_btnExportExternal->setEnabled(true);
    m_btnExportExternal->show();
    m_lblRecordID->show();
}

QString TfrmFileAttach::Description() const {
    return m_edtDescription->text();
}

QString TfrmFileAttach::Category() const {
    return m_cmbCat->currentText();
}

int TfrmFileAttach::DocType() const {
    return m_cmbDocType->currentIndex();
}

QString TfrmFileAttach::FileName() const {
    return m_edtExternalFile->text();
}

void TfrmFileAttach::btnBrowseClick() {
    const QString path = TMessages::openFile(this, QStringLiteral("Select file to import"),
                                             QStringLiteral("All files (*)"));
    // An empty path means the file dialog was cancelled; nothing changes.
    if (path.isEmpty())
        return;
    // The name is shown only for a file that can be stored, so the name in the box and the
    // bytes that will be stored always belong to the same file.
    qint64 size = 0;
    // CheckSource returns an empty string when the file can be stored, and writes its size for the
    // progress window.
    const QString problem = TAttachment::CheckSource(path, &size);
    if (!problem.isEmpty()) {
        TMessages::error(this, problem);
        return;
    }
    m_sourcePath = path;
    m_sourceSize = size;
    // Only the file name is shown and later stored, never its folder.
    m_edtExternalFile->setText(QFileInfo(path).fileName());
    // A file not stored yet cannot be exported.
    m_btnExportExternal->setEnabled(false);
}

void TfrmFileAttach::btnImportClick() {
    // A description of only spaces counts as none.
    if (m_edtDescription->text().trimmed().isEmpty()) {
        TMessages::error(this, QStringLiteral("Description is required"));
        return;
    }
    if (m_edtExternalFile->text().isEmpty()) {
        TMessages::information(
            this, QStringLiteral("No external file has been attahed?, click cancel to exit"));
        return;
    }
    // Only closes the dialog; no bytes are copied here.
    accept();
}

void TfrmFileAttach::btnCancelClick() {
    reject();
}

void TfrmFileAttach::btnExportExternalClick() {
    Export();
}

TAttachmentResult TfrmFileAttach::withProgress(
    const QString& text, qint64 size,
    const std::function<TAttachmentResult(const TAttachmentProgress&)>& copy) {
    // Below 8 MiB the copy runs with an empty callback and no progress window.
    if (size < ProgressThreshold)
        return copy({});
    // The range is per mille of the bytes copied.
    QProgressDialog progress(text, QStringLiteral("Cancel"), 0, 1000, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    // The window appears only if the copy is still running after half a second.
    progress.setMinimumDuration(500);
    // Without this, reaching 1000 would reset the dialog before the copy returns.
    progress.setAutoReset(false);
    // 3 MiB done of 12 MiB shows 250; a total of zero shows 1000. The callback returns false once
    // Cancel has been pressed.
    return copy([&progress](qint64 done, qint64 total) {
        // A modal progress window processes events in setValue, which keeps it responsive.
        progress.setValue(total > 0 ? int(done * 1000 / total) : 1000);
        return !progress.wasCanceled();
    });
}

bool TfrmFileAttach::StoreInto(TLetter& letter) {
    // The modification time is stored as a day serial.
    const double now = DaySerial::fromDateTime(QDateTime::currentDateTime());
    if (m_sourcePath.isEmpty()) {
        // A record never stored has no bytes to keep, so the result is false.
        if (letter.id == 0)
            return false; // nothing chosen: Import/Save does not close the window then
        // UpdateInfo fails when the row is gone, which leads to the message below.
        if (TAttachment::UpdateInfo(letter, Description(), Category(), now, DocType(), FileName()))
            return true;
        TMessages::error(this, QStringLiteral("This document has been deleted meanwhile, so its "
                                              "file is no longer stored. Browse for the file to "
                                              "attach it again."));
        return false;
    }
    // The progress window is sized by the size CheckSource reported at Browse.
    const TAttachmentResult result =
        withProgress(QStringLiteral("Storing \"%1\"...").arg(FileName()), m_sourceSize,
                     [&](const TAttachmentProgress& progress) {
                         return TAttachment::Store(letter, Description(), Category(), now,
                                                   DocType(), FileName(), m_sourcePath, progress);
                     });
    if (!result) {
        // A cancelled copy closes silently; a failure shows its error.
        if (!result.cancelled)
            TMessages::error(this, result.error);
        return false;
    }
    // From now on the window shows the stored row, as if it had been opened for it.
    m_storedId = letter.id;
    m_storedTable = letter.tablename;
    // Clearing the path makes a later StoreInto only update the details of the row just stored.
    m_sourcePath.clear();
    return true;
}

void TfrmFileAttach::Export() {
    // Nothing is stored yet, so there is nothing to export.
    if (m_storedId == 0)
        return;
    // A stored name never carries a folder; if one came from elsewhere, it is not followed.
    const QString name = QFileInfo(FileName()).fileName();
    const QString suffix = QFileInfo(name).suffix();
    // "report.pdf" gives the filter "*.pdf"; a name without a suffix gives "*.*".
    const QString filter = QStringLiteral("*.") + (suffix.isEmpty() ? QStringLiteral("*") : suffix);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString target =
        TMessages::saveFile(this, QStringLiteral("Where would you like to export to?"),
                            folder.isEmpty() ? name : QDir(folder).filePath(name), filter);
    if (target.isEmpty())
        return;
    const TAttachmentResult result =
        withProgress(QStringLiteral("Exporting \"%1\"...").arg(name),
                     TAttachment::StoredSize(m_storedTable, m_storedId),
                     [&](const TAttachmentProgress& progress) {
                         return TAttachment::Export(m_storedTable, m_storedId, target, progress);
                     });
    if (!result) {
        if (!result.cancelled)
            TMessages::error(this, result.error);
        return;
    }
    // The exported file opens in its default application, except while testing.
    if (TMessages::confirm(this, QStringLiteral("Would you like to open the exported file?")) ==
            QMessageBox::Yes &&
        !TMessages::isTesting())
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}
