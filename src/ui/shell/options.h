#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class TfrmRichTextEditor;

// The "Options" dialog: the program's settings, the document categories, the login, the web
// link and the database file with its backups. It has no Cancel: however it closes ("Ok", the
// close box, Escape) it checks the login fields and then saves everything. Categories, logo
// files, letterhead texts and restores take effect at once.
class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    enum Tab { tabGeneral, tabAccounts, tabDocument, tabSecurity, tabWeb, tabMaintenance };

    explicit TfrmOptions(QWidget* parent = nullptr);
    ~TfrmOptions() override;

    QTabWidget* Tabs() const { return m_pcOptions; }
    // After closing: the user chose to restart Quillon (a database switch or a restore); the
    // settings are saved by then.
    bool RestartRequested() const { return m_restart; }

public slots:
    // Both close the dialog the same way: the login check, then everything is saved.
    void accept() override;
    void reject() override;

    void btnCompanyLogoBrowseClick();
    void btnCompanyLogoDefaultClick();
    void btnReportLogoBrowseClick();
    void btnReportLogoDefaultClick();
    void btnEditHeaderClick();
    void btnEditFooterClick();
    void btnEditInvoiceInfoClick();
    void cmbDocTypeChange();
    void btnAddCatClick();
    void btnEditCatClick();
    void btnDeleteCatClick();
    void chkUseUserClick();
    void btnResetWebClick();
    void btnDatabaseBrowseClick();
    void btnCompactClick();
    void btnBackupNowClick();
    void btnRestoreClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tabs, built in the order they show (options.cpp, options_accounts.cpp,
    // options_maintenance.cpp).
    QWidget* CreateGeneralTab();
    QWidget* CreateAccountsTab();
    QWidget* CreateDocumentTab();
    QWidget* CreateSecurityTab();
    QWidget* CreateWebTab();
    QWidget* CreateMaintenanceTab();
    void LoadSettings();
    void LoadAccountSettings();
    void SaveAccountSettings();
    void LoadSecurity();
    // The tax field takes digits and one point; anything else is refused with a beep.
    bool FilterTaxKey(QKeyEvent* event);
    void CheckTaxOnLeave();

    // Closing: false (message shown) while the login fields are incomplete or differ.
    bool CheckLogin();
    void CloseAndSave();
    void SaveSettings();
    // The check of a free field name being left: an empty name is refused and the text it had
    // when the field was entered comes back.
    void CheckFieldName(QLineEdit* edit);
    void CheckWebsite();

    // Copies a chosen picture into the images folder (asking before replacing a file of that
    // name there); the name in the folder, or empty when nothing was copied.
    QString CopyLogo(const QString& caption, const QString& filter);
    void EditLetterhead(const QString& path, QTextEdit* preview);
    static void LoadPreview(const QString& path, QTextEdit* preview);
    QStringList Categories() const;
    bool SelectedCategory(int& row);
    void RefreshBackups();
    void BackupBeforeSwitch();
    void RequestRestart();

    QTabWidget* m_pcOptions = nullptr;
    // General
    QLineEdit* m_edtCompanyLogo = nullptr;
    QLineEdit* m_edtCompanyName = nullptr;
    QLineEdit* m_edtOption[3] = {};
    QString m_optionBefore[3];
    QComboBox* m_colcmbInterfaceColor = nullptr;
    QCheckBox* m_chkCheckForUpdates = nullptr;
    // Accounts
    QComboBox* m_cmbCurrencySymbol = nullptr;
    QTextEdit* m_reHeader = nullptr;
    QTextEdit* m_reFooter = nullptr;
    QLineEdit* m_edtReportLogo = nullptr;
    QLineEdit* m_edtPercentTax = nullptr;
    QComboBox* m_cmbPrintOptions = nullptr;
    QLineEdit* m_edtTaxLabel = nullptr;
    QTextEdit* m_reInvoiceInfo = nullptr;
    TfrmRichTextEditor* m_frmRichTextEditor = nullptr;
    // Document
    QComboBox* m_cmbDocType = nullptr;
    QListWidget* m_lbDocCats = nullptr;
    QPlainTextEdit* m_memSignature = nullptr;
    // Security
    QCheckBox* m_chkUseUser = nullptr;
    QLineEdit* m_ledtUsername = nullptr;
    QLineEdit* m_ledtPassword = nullptr;
    QLineEdit* m_ledtConfirm = nullptr;
    QLabel* m_lblPasswordKept = nullptr;
    // Web reference
    QLineEdit* m_edtWebpageText = nullptr;
    QLineEdit* m_edtWebpageUrl = nullptr;
    // Maintenance
    QLineEdit* m_edtDatabase = nullptr;
    QTreeWidget* m_lvBackups = nullptr;
    QPushButton* m_btnRestore = nullptr;

    bool m_closing = false;
    bool m_restart = false;
    bool m_restored = false;
};
