#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TAccount;

// "Invoice item editor": the description and price of one invoice line.
class TfrmAccountItemEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAccountItemEditor(QWidget* parent = nullptr);

    void SetItem(const QString& description, const QString& price);
    QString Description() const; // line breaks as stored (CR LF)
    QString Price() const;       // "0.00"
    QPlainTextEdit* memDesc() const { return m_memDesc; }
    QLineEdit* edtPrice() const { return m_edtPrice; }

public slots:
    void edtPriceExit();

private:
    QPlainTextEdit* m_memDesc;
    QLineEdit* m_edtPrice;
};

// "Account transaction editor": one transaction of a client's account. For an invoice it
// keeps the lines (add, edit, delete, move) with the running sub total, tax and total at the
// options' rate; for a payment, credit or debit a single amount. The caller hands in the
// transaction with SetAccount() and after OK takes it back, filled, from GetAccount().
class TfrmAccountEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAccountEditor(QWidget* parent = nullptr);
    ~TfrmAccountEditor() override;

    void SetAccount(TAccount* account);
    TAccount* GetAccount();
    // (sub total + tax) as "0.00", after showing the sums.
    QString RecomputeSums();

    QComboBox* cmbTransType() const { return m_cmbTransType; }
    QDateEdit* dtTransDate() const { return m_dtTransDate; }
    QLineEdit* edtTransRef() const { return m_edtTransRef; }
    QPlainTextEdit* memDesc() const { return m_memDesc; }
    QLineEdit* edtAmount() const { return m_edtAmount; }
    QTreeWidget* lvInvoiceItems() const { return m_lvInvoiceItems; }
    QLabel* lblSubtotal() const { return m_lblSubtotal; }
    QLabel* lblTaxCaption() const { return m_lblTaxCaption; }
    QLabel* lblTax() const { return m_lblTax; }
    QLabel* lblTotal() const { return m_lblTotal; }
    QPushButton* btnPrint() const { return m_btnPrint; }
    TfrmAccountItemEditor* ItemEditor();

    // "VAT@17.5%": the tax label, "@", the rate as a plain number and "%".
    static QString TaxCaption();

public slots:
    void cmbTransTypeChange();
    void edtAmountExit();
    void btnAddInvoiceItemClick();
    void btnEditInvoiceItemClick();
    void btnDeleteInvoiceItemClick();
    void btnMoveUpClick();
    void btnMoveDownClick();
    void btnOkClick();
    void btnPrintClick(); // prints the stored transaction as last saved

private:
    void MoveSelected(int step);
    void UpdateItemButtons();
    void AddRow(const QString& description, const QString& price, int at = -1);

    TAccount* m_account = nullptr;
    QComboBox* m_cmbTransType;
    QDateEdit* m_dtTransDate;
    QLineEdit* m_edtTransRef;
    QPlainTextEdit* m_memDesc;
    QLabel* m_lblAmount;
    QLineEdit* m_edtAmount;
    QGroupBox* m_gbInvoice;
    QTreeWidget* m_lvInvoiceItems;
    QPushButton* m_btnAdd;
    QPushButton* m_btnEdit;
    QPushButton* m_btnDelete;
    QPushButton* m_btnMoveUp;
    QPushButton* m_btnMoveDown;
    QLabel* m_lblSubtotal;
    QLabel* m_lblTaxCaption;
    QLabel* m_lblTax;
    QLabel* m_lblTotal;
    QPushButton* m_btnPrint;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
    TfrmAccountItemEditor* m_itemEditor = nullptr;
    bool m_checkingAmount = false;
};
