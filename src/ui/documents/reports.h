#pragma once

#include <QWidget>

class TDocumentList;

// The general documents view: letters, reports and other papers of the practice that belong
// to no client, with their type filter and New/Edit/Print/Delete.
class TfmeReports : public QWidget {
    Q_OBJECT
public:
    explicit TfmeReports(QWidget* parent = nullptr);

    TDocumentList* List() const { return m_list; }

    // The general documents of one type (-1 = every type).
    void LoadList(int type);
    // Again with the type the filter shows (after the settings or a template changed).
    void Refresh();
    // Selects the document of that id; the selection stays when it is not listed.
    void SelectDocument(int id);

public slots:
    void btnNewReportClick();
    void Newfromtemplate1Click();
    void Linkexternalfile1Click();
    void btnEditReportClick();
    void btnPrintReportClick();
    void btnDeleteReportClick();

private:
    TDocumentList* m_list;
};
