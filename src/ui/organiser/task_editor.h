#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TTask;

// "Task editor": one task of the to-do list. A new dialog is due now, "Normal", not done;
// SetTask() shows a stored one with "Task #: <id>". After OK the caller stores the five
// values through TTask::Add or Update.
class TfrmTaskEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTaskEditor(QWidget* parent = nullptr);

    // Opens the stored task of that id; on OK writes it back. The task's id afterwards (a
    // task deleted meanwhile is stored anew), or 0 after Cancel.
    static int Edit(int id, QWidget* parent);

    void SetTask(const TTask& task);
    QString GetTask() const;
    QString GetPriority() const;
    bool GetCompleted() const;
    double GetDate() const;
    QString GetNotes() const; // line breaks as stored (CR LF)
    // Prints the task as the dialog shows it, also from a dialog never shown.
    void Print();

    QLineEdit* edtTask() const { return m_edtTask; }
    QComboBox* cmbPriority() const { return m_cmbPriority; }
    QCheckBox* chkCompleted() const { return m_chkCompleted; }
    QDateTimeEdit* dtDue() const { return m_dtDue; }
    QPlainTextEdit* memNotes() const { return m_memNotes; }
    QLabel* lblInfo() const { return m_lblInfo; }

public slots:
    void btnOkClick();

private:
    QLabel* m_lblInfo;
    QCheckBox* m_chkCompleted;
    QLineEdit* m_edtTask;
    QDateTimeEdit* m_dtDue;
    QComboBox* m_cmbPriority;
    QPlainTextEdit* m_memNotes;
};
