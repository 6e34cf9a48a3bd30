#include "documents/reports.h"

#include "documents/documentlist.h"

#include <QComboBox>
#include <QTimer>
#include <QVBoxLayout>

TfmeReports::TfmeReports(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fmeReports"));
    setAccessibleName(tr("General documents"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new TDocumentList(TDocumentList::Kind::General, this);
    layout->addWidget(m_list);
    // Filled from the event loop, where a database error reaches the application's handler
    // instead of escaping the main window's constructor.
    QTimer::singleShot(0, this, [this] { LoadList(-1); });
}

void TfmeReports::LoadList(int type) {
    m_list->LoadDocuments(type);
}

void TfmeReports::Refresh() {
    LoadList(m_list->cmbDocType()->currentIndex() - 1);
}

void TfmeReports::SelectDocument(int id) {
    // Read afresh: the document may have been stored since the list was filled.
    Refresh();
    m_list->SelectDocument(id);
}

void TfmeReports::btnNewReportClick() {
    m_list->btnNewClick();
}
void TfmeReports::Newfromtemplate1Click() {
    m_list->NewDocument();
}
void TfmeReports::Linkexternalfile1Click() {
    m_list->NewAttachment();
}
void TfmeReports::btnEditReportClick() {
    m_list->btnEditClick();
}
void TfmeReports::btnPrintReportClick() {
    m_list->btnPrintClick();
}
void TfmeReports::btnDeleteReportClick() {
    m_list->btnDeleteClick();
}
