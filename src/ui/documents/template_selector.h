#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeView;
class TTemplateListModel;

// The "Templates" window in which the user picks or deletes a document template. One window
// serves the whole program (Shared()); what it shows stays from one showing to the next.
class TfrmTemplateS : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTemplateS(QWidget* parent = nullptr);
    ~TfrmTemplateS() override;

    // The program's one selector, centred on parent's window while it is shown.
    static TfrmTemplateS& Shared(QWidget* parent);

    // Limits the list to a template group (-1 client templates, -2 general templates) and
    // preselects a type (-1 = all) and a category position (-1 = all); the select button reads
    // "Select".
    void Prepare(int group, int type, int category);
    // All general templates; the select button reads "New document".
    void PrepareGeneral();
    // The id of the selected template, or -1 when no row is selected.
    int SelectedId() const;
    int Group() const { return m_group; }

public slots:
    void btnShowClick();
    void btnSelectClick();
    void btnDeleteClick();
    void cmbDocTypeChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Selects a row and makes it current; none for a row outside the list.
    void selectRow(int row);

    int m_group = -1;
    QComboBox* m_cmbDocType = nullptr;
    QComboBox* m_cmbCat = nullptr;
    QCheckBox* m_chkShowAllTemplates = nullptr;
    QPushButton* m_btnSelect = nullptr;
    QTreeView* m_lvTemplates = nullptr;
    TTemplateListModel* m_model = nullptr;
};
