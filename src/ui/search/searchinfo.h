#pragma once

#include <memory>

class TfrmMain;
struct TSearchHit;

// What a hit of the search window knows to open it: the found row's id, and for the hits of
// a client the client. Open() switches the main window to the right view, finds the item and
// runs its page's Edit; an item or client that has gone meanwhile gets the page's own
// "You have not selected an item from the list", nothing worse.
class TSearchInfo {
public:
    virtual ~TSearchInfo() = default;
    int id = 0;
    virtual void Open(TfrmMain& main) const = 0;

    // The hit object of a hit, by its store's kind.
    static std::unique_ptr<TSearchInfo> FromHit(const TSearchHit& hit);
};

class TClientSearchInfo : public TSearchInfo {
public:
    int clientId = 0;

protected:
    // "Client records" in front with the client open on that page.
    void ShowClient(TfrmMain& main, int page) const;
};

class TClientDetailsSearchInfo : public TClientSearchInfo {
public:
    void Open(TfrmMain& main) const override;
};

class TClientDocumentsFilesSearchInfo : public TClientSearchInfo {
public:
    void Open(TfrmMain& main) const override;
};

class TClientContactSearchInfo : public TClientSearchInfo {
public:
    void Open(TfrmMain& main) const override;
};

class TClientGeneralNotesSearchInfo : public TClientSearchInfo {
public:
    void Open(TfrmMain& main) const override;
};

class TClientAccountsSearchInfo : public TClientSearchInfo {
public:
    void Open(TfrmMain& main) const override;
};

class TGenerealDocsSearchInfo : public TSearchInfo {
public:
    void Open(TfrmMain& main) const override;
};

class TOrganiserSearchInfo : public TSearchInfo {
protected:
    // "Organiser" in front on that page.
    static void ShowPage(TfrmMain& main, int page);
};

class TOrganiserCalendarSearchInfo : public TOrganiserSearchInfo {
public:
    double startDate = 0;
    void Open(TfrmMain& main) const override;
};

class TOrganiserContactsSearchInfo : public TOrganiserSearchInfo {
public:
    void Open(TfrmMain& main) const override;
};

class TOrganiserTodoSearchInfo : public TOrganiserSearchInfo {
public:
    void Open(TfrmMain& main) const override;
};

class TOrganiserNotesSearchInfo : public TOrganiserSearchInfo {
public:
    void Open(TfrmMain& main) const override;
};
