#include "documents/template_selector.h"

#include <QPointer>

// A first stand-in: the window and its list come next.
TfrmTemplateS::TfrmTemplateS(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Templates"));
}

TfrmTemplateS::~TfrmTemplateS() = default;

TfrmTemplateS& TfrmTemplateS::Shared(QWidget* parent) {
    static QPointer<TfrmTemplateS> shared;
    if (!shared)
        shared = new TfrmTemplateS(parent ? parent->window() : nullptr);
    return *shared;
}

void TfrmTemplateS::Prepare(int group, int, int) {
    m_group = group;
}

void TfrmTemplateS::PrepareGeneral() {
    Prepare(-2, -1, -1);
}

int TfrmTemplateS::SelectedId() const {
    return -1;
}

void TfrmTemplateS::btnShowClick() {}
void TfrmTemplateS::btnSelectClick() {}
void TfrmTemplateS::btnDeleteClick() {}
void TfrmTemplateS::cmbDocTypeChange() {}
