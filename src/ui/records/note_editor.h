#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TNote;

// "Note editor": the title and text of one note, a client's or the organiser's. The caller
// shows a stored note with SetNote(), and after OK stores GetTitle(), GetText() and GetDate().
class TfrmNoteEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNoteEditor(QWidget* parent = nullptr);

    // Shows a loaded note: its title, its text and "Note #: <id>    Date: <date>".
    void SetNote(const TNote& note);
    QString GetTitle() const;
    // The text with its line breaks as stored (CR LF).
    QString GetText() const;
    // The date of the note shown (it keeps the date it was first stored with); for a new
    // note the current date and time, read at the call.
    double GetDate() const;
    // Prints the note as the dialog shows it (through "Output Options").
    void Print();

    // "Note #: <id>    Date: <date and time>", the time left out at exactly midnight.
    static QString InfoLine(int id, double date);

public slots:
    void btnOkClick();
    void btnCancelClick();
    void btnPrintClick();

private:
    QLabel* m_lblinfo = nullptr;
    QLineEdit* m_edtTitle = nullptr;
    QPushButton* m_btnPrint = nullptr;
    QPlainTextEdit* m_memNote = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    double m_date = 0;
};
