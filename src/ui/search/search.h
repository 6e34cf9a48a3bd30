#pragma once

#include <QDialog>

#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QThread;
class TSearchInfo;
class TSearchResultModel;
struct TSearchHit;

// "Search": looks for a text in every store of the program at once and lists the hits with
// where they were found and the found text in context. The search runs beside the window on
// a reader of its own, so hits appear as they are found and "Stop" ends it at once. Made once
// and kept: its text, choice and hits are still there the next time it is shown.
class TfrmSearch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSearch(QWidget* parent = nullptr);
    ~TfrmSearch() override;

    QLineEdit* ledtSearch() const { return m_ledtSearch; }
    QComboBox* cmbSearchIn() const { return m_cmbSearchIn; }
    QTableView* lvResults() const { return m_lvResults; }
    QPushButton* btnGo() const { return m_btnGo; }
    QLabel* lblStatus() const { return m_lblStatus; }
    bool IsSearching() const { return m_worker != nullptr; }
    // Waits until a running search has finished (tests, and before the window goes).
    void WaitForSearch();

    // The hit object of the row chosen with Ok; nullptr when that row has none ("No items
    // found"), or when the window was not closed with Ok.
    const TSearchInfo* SelectedInfo() const { return m_selectedInfo.get(); }

public slots:
    // Go, or Stop while a search runs.
    void btnGoClick();
    void btnOkClick();
    void btnCancelClick();
    // "Clear search": no hits, "All", an empty text with the focus in it.
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void StartSearch();
    void StopSearch();
    void Finished(quint64 generation, bool completed, const QString& error);
    void UpdateStatus();

    QLineEdit* m_ledtSearch;
    QComboBox* m_cmbSearchIn;
    QPushButton* m_btnGo;
    QTableView* m_lvResults;
    QLabel* m_lblStatus;
    TSearchResultModel* m_model;
    std::unique_ptr<TSearchInfo> m_selectedInfo;
    QThread* m_worker = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel;
    quint64 m_generation = 0;
    bool m_stopped = false;
};
