/*
 * Turns a search hit into an object that can open it, and implements each object's Open against
 * the main window. FromHit picks the subclass from the kind of the hit's store and copies the row
 * id; client kinds also get the client id, and appointments the start date. Each Open brings the
 * right view to the front, selects the item and runs that page's edit action, the client kinds
 * through ShowClient and the organiser kinds through ShowPage.
 */
#include "search/searchinfo.h"

#include "data/dayserial.h"
#include "documents/reports.h"
#include "organiser/organiser.h"
#include "records/records.h"
#include "search/searchstores.h"
#include "shell/main.h"

#include <QTabWidget>

std::unique_ptr<TSearchInfo> TSearchInfo::FromHit(const TSearchHit& hit) {
    using SearchStores::Kind;
    std::unique_ptr<TSearchInfo> info;
    // Takes a freshly made client subclass, sets its clientId (narrowed to int) and returns the
    // same pointer, keeping its type, so it can go straight into reset.
    const auto client = [&hit](auto made) {
        made->clientId = int(hit.clientId);
        return made;
    };
    // The hit's store index picks the kind; general documents and the organiser kinds ignore the
    // hit's client id.
    switch (SearchStores::Stores().at(hit.store).kind) {
    case Kind::ClientDetails:
        info.reset(client(new TClientDetailsSearchInfo));
        break;
    case Kind::ClientDocument:
        info.reset(client(new TClientDocumentsFilesSearchInfo));
        break;
    case Kind::ClientContact:
        info.reset(client(new TClientContactSearchInfo));
        break;
    case Kind::ClientNote:
        info.reset(client(new TClientGeneralNotesSearchInfo));
        break;
    case Kind::ClientAccount:
        info.reset(client(new TClientAccountsSearchInfo));
        break;
    case Kind::GeneralDocument:
        info.reset(new TGenerealDocsSearchInfo);
        break;
    case Kind::Appointment: {
        auto* calendar = new TOrganiserCalendarSearchInfo;
        // Only appointments keep the start date, since their Open goes to that day rather than
        // selecting by id.
        calendar->startDate = hit.startDate;
        info.reset(calendar);
        break;
    }
    case Kind::OrganiserContact:
        info.reset(new TOrganiserContactsSearchInfo);
        break;
    case Kind::Task:
        info.reset(new TOrganiserTodoSearchInfo);
        break;
    case Kind::OrganiserNote:
        info.reset(new TOrganiserNotesSearchInfo);
        break;
    }
    // The row id is set here for every kind, narrowed to int.
    info->id = int(hit.id);
    return info;
}

// The order matters: the records view comes first, then the client is opened, then the page is
// switched, so the page shows that client.
void TClientSearchInfo::ShowClient(TfrmMain& main, int page) const {
    main.btnRecordsClick();
    main.fmeRecords()->OpenClient(clientId);
    main.fmeRecords()->pcRecords()->setCurrentIndex(page);
}

void TClientDetailsSearchInfo::Open(TfrmMain& main) const {
    ShowClient(main, TfmeRecords::DetailsPage);
}

void TClientDocumentsFilesSearchInfo::Open(TfrmMain& main) const {
    // The document is selected before the edit action runs so the edit applies to the found row;
    // the other client kinds follow the same order.
    ShowClient(main, TfmeRecords::DocumentsPage);
    main.fmeRecords()->SelectDocument(id);
    main.fmeRecords()->btnEditLetterClick();
}

void TClientContactSearchInfo::Open(TfrmMain& main) const {
    ShowClient(main, TfmeRecords::ContactsPage);
    main.fmeRecords()->SelectContact(id);
    main.fmeRecords()->btnEditContactClick();
}

void TClientGeneralNotesSearchInfo::Open(TfrmMain& main) const {
    ShowClient(main, TfmeRecords::NotesPage);
    main.fmeRecords()->SelectNote(id);
    main.fmeRecords()->btnEditNotesClick();
}

void TClientAccountsSearchInfo::Open(TfrmMain& main) const {
    ShowClient(main, TfmeRecords::AccountPage);
    main.fmeRecords()->SelectAccount(id);
    main.fmeRecords()->btnEditAccountClick();
}

void TGenerealDocsSearchInfo::Open(TfrmMain& main) const {
    main.btnReportsClick();
    main.fmeReports()->SelectDocument(id);
    main.fmeReports()->btnEditReportClick();
}

void TOrganiserSearchInfo::ShowPage(TfrmMain& main, int page) {
    main.btnOrganiserClick();
    main.frmOrganiser()->PageControl1()->setCurrentIndex(page);
}

void TOrganiserCalendarSearchInfo::Open(TfrmMain& main) const {
    ShowPage(main, TfrmOrganiser::pgCalendar);
    // The stored serial day is turned into a date, and the calendar shows that day; the id is not
    // used.
    main.frmOrganiser()->ShowDate(DaySerial::toDate(startDate));
}

void TOrganiserContactsSearchInfo::Open(TfrmMain& main) const {
    ShowPage(main, TfrmOrganiser::pgContacts);
    main.frmOrganiser()->SelectContact(id);
    main.frmOrganiser()->btnEditContactClick();
}

void TOrganiserTodoSearchInfo::Open(TfrmMain& main) const {
    ShowPage(main, TfrmOrganiser::pgToDo);
    main.frmOrganiser()->SelectTask(id);
    main.frmOrganiser()->btnEditToDoItemClick();
}

void TOrganiserNotesSearchInfo::Open(TfrmMain& main) const {
    ShowPage(main, TfrmOrganiser::pgNotes);
    main.frmOrganiser()->SelectNote(id);
    main.frmOrganiser()->btnEditNoteClick();
}
