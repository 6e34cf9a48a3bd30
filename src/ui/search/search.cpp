/*
 * Builds the search dialog and runs each search on a worker thread that opens its own SQLite
 * reader and posts hits back to the window in queued batches. StartSearch joins any earlier run,
 * prepares the index on the program's connection, then starts the thread. StopSearch and Finished
 * each join and delete that thread. A generation counter shared by these methods lets the window
 * drop batches and finish notices from a search already stopped or replaced. IsSearching and
 * m_stopped pick the status text, and Ok turns the chosen row into the TSearchInfo kept in
 * m_selectedInfo.
 */
#include "search/search.h"

#include "data/dberror.h"
#include "data/dbcontainer.h"
#include "search/searchindexing.h"
#include "search/searchinfo.h"
#include "search/searchresults.h"
#include "search/searchstores.h"
#include "shell/buttons.h"
#include "shell/listviews.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <sqlite3.h>

TfrmSearch::TfrmSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(tr("Search"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    m_ledtSearch = new QLineEdit(this);
    m_ledtSearch->setObjectName(QStringLiteral("ledtSearch"));
    m_ledtSearch->setClearButtonEnabled(true);
    NameClearButton(m_ledtSearch, tr("Clear the search text"));
    m_btnGo = MakeButton(this, "btnGo", tr("Go"), tr("Search for the text"));
    // Go and "Clear search" cannot become the default button when focused, so Enter outside the
    // search box still reaches Ok, which is the default.
    m_btnGo->setAutoDefault(false);
    m_cmbSearchIn = new QComboBox(this);
    m_cmbSearchIn->setObjectName(QStringLiteral("cmbSearchIn"));
    // The combo's rows follow SearchStores::Entries() in order, so its current index is the
    // position handed to the runner.
    for (const SearchStores::Entry& entry : SearchStores::Entries())
        m_cmbSearchIn->addItem(entry.caption);
    auto* button1 = MakeButton(this, "Button1", tr("Clear search"),
                               tr("Empty the search text and the list"));
    button1->setAutoDefault(false);
    form->addWidget(MakeLabel(this, tr("Search &for:"), m_ledtSearch), 0, 0);
    form->addWidget(m_ledtSearch, 0, 1);
    form->addWidget(m_btnGo, 0, 2);
    form->addWidget(MakeLabel(this, tr("Search &in:"), m_cmbSearchIn), 1, 0);
    form->addWidget(m_cmbSearchIn, 1, 1);
    form->addWidget(button1, 1, 2);
    form->setColumnStretch(1, 1);
    layout->addLayout(form);

    m_model = new TSearchResultModel(this);
    m_lvResults = new QTableView(this);
    m_lvResults->setObjectName(QStringLiteral("lvResults"));
    m_lvResults->setAccessibleName(tr("Results"));
    m_lvResults->setModel(m_model);
    SetupRecordList(m_lvResults);
    // The context column is painted by TMatchDelegate, which reads MatchRole from the model to
    // draw the match in bold.
    m_lvResults->setItemDelegateForColumn(TSearchResultModel::ColContext,
                                          new TMatchDelegate(m_lvResults));
    QHeaderView* header = m_lvResults->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->resizeSection(TSearchResultModel::ColId, 60);
    header->resizeSection(TSearchResultModel::ColResult, 230);
    header->resizeSection(TSearchResultModel::ColFoundIn, 150);
    layout->addWidget(m_lvResults, 1);

    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    auto* buttons = new QHBoxLayout;
    auto* btnOk = MakeButton(this, "btnOk", tr("Ok"), tr("Open the chosen item"));
    auto* btnCancel = MakeButton(this, "btnCancel", tr("Cancel"));
    btnOk->setDefault(true);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(m_lblStatus, 1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(m_btnGo, &QPushButton::clicked, this, &TfrmSearch::btnGoClick);
    connect(button1, &QPushButton::clicked, this, &TfrmSearch::Button1Click);
    connect(btnOk, &QPushButton::clicked, this, &TfrmSearch::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSearch::btnCancelClick);
    // A double-click on a row acts as Ok; a double-click outside any row gives an invalid index
    // and is ignored.
    connect(m_lvResults, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            btnOkClick();
    });
    // Enter in the search box runs the search; elsewhere it is Ok.
    m_ledtSearch->installEventFilter(this);
    resize(760, 480);
}

TfrmSearch::~TfrmSearch() {
    // The worker's code posts calls to this window, so StopSearch joins it before the window's
    // members go.
    StopSearch();
}

bool TfrmSearch::eventFilter(QObject* watched, QEvent* event) {
    // Return or Enter in the search box starts a search and is consumed here, so the dialog never
    // treats that key as an Ok press; every other event goes to the base filter.
    if (watched == m_ledtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            StartSearch();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSearch::btnGoClick() {
    // While a search runs the button reads Stop: the run is marked stopped so the status says so,
    // the thread is joined, and the hits found so far stay listed.
    if (IsSearching()) {
        m_stopped = true;
        StopSearch();
        UpdateStatus();
        return;
    }
    StartSearch();
}

void TfrmSearch::StartSearch() {
    // Any running search is joined first; the model, the selection and m_stopped are reset before
    // the new run so the status counts only its hits.
    StopSearch();
    m_model->clear();
    m_selectedInfo.reset();
    m_stopped = false;
    const QString text = m_ledtSearch->text();
    const int entry = m_cmbSearchIn->currentIndex();
    // Only the file path goes to the thread, which opens its own reader; the text and the entry
    // are copied now, so the thread never reads the widgets.
    const QString path = TdmAccess::connection().databaseName();
    // The index is brought up to date here, on the program's own connection; the search then
    // reads it beside the window.
    const bool indexed = PrepareSearchIndex(this);
    // The thread's lambda and m_cancel both own the flag, so it outlives whichever side lets go
    // first; StopSearch sets it.
    const auto cancel = std::make_shared<std::atomic_bool>(false);
    m_cancel = cancel;
    // Each start takes a new number; the thread carries it, and every call it posts compares it
    // with m_generation on the window's side.
    const quint64 generation = ++m_generation;
    // The search reads through a connection of its own beside the window: the hits arrive in
    // batches a few times a second, and the window stays responsive meanwhile.
    m_worker = QThread::create([this, path, text, entry, cancel, generation, indexed] {
        // If OpenReader fails, completed stays false and error holds what OpenReader wrote, which
        // Finished then shows.
        QString error;
        bool completed = false;
        if (sqlite3* db = TSearchRunner::OpenReader(path, &error)) {
            TSearchRunner runner(db);
            runner.SetCancelFlag(cancel.get());
            runner.SetUseIndex(indexed);
            std::vector<TSearchHit> batch;
            QElapsedTimer sent;
            sent.start();
            // Moves the gathered hits into a queued call on the window's thread; batch is then
            // reassigned empty so the moved-from vector is in a known state.
            const auto flush = [&] {
                if (batch.empty())
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, hits = std::move(batch)]() mutable {
                        // A batch from a run that StopSearch or a newer start has since superseded
                        // is dropped here.
                        if (generation != m_generation)
                            return;
                        m_model->append(std::move(hits));
                        UpdateStatus();
                    },
                    Qt::QueuedConnection);
                batch = {};
                sent.restart();
            };
            try {
                completed = runner.Run(text, entry, [&](TSearchHit&& hit) {
                    batch.push_back(std::move(hit));
                    // A batch goes out at 5000 hits or 100 ms after the last send, whichever comes
                    // first. Example: 12000 hits found within 50 ms go as 5000, 5000, then the
                    // last 2000 by the final flush.
                    if (batch.size() >= 5000 || sent.elapsed() >= 100)
                        flush();
                });
            } catch (const TDbError& e) {
                // Only TDbError is caught; its message goes to Finished, and the hits gathered
                // before it are still flushed below.
                error = e.message();
            }
            // The last batch is posted before Finished, and queued calls from one thread to one
            // object run in order, so every hit reaches the model before Finished runs.
            flush();
            sqlite3_close(db);
        }
        // Posted even when the reader failed to open, so the window always learns that this run
        // ended.
        QMetaObject::invokeMethod(
            this, [this, generation, completed, error] { Finished(generation, completed, error); },
            Qt::QueuedConnection);
    });
    // The button reads Stop until StopSearch or Finished sets it back.
    m_btnGo->setText(tr("Stop"));
    m_btnGo->setToolTip(tr("Stop the search"));
    UpdateStatus();
    m_worker->start();
}

void TfrmSearch::StopSearch() {
    if (!m_worker)
        return;
    // Sets the flag the runner is given, then blocks the window until the thread's function
    // returns.
    m_cancel->store(true);
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    ++m_generation; // what the stopped search still sends is dropped
    m_btnGo->setText(tr("Go"));
    m_btnGo->setToolTip(tr("Search for the text"));
}

void TfrmSearch::WaitForSearch() {
    // wait only joins the thread; m_worker is cleared by Finished, a queued call, so
    // sendPostedEvents delivers the pending batches and Finished here, and the loop repeats until
    // it has run.
    while (m_worker) {
        m_worker->wait();
        QCoreApplication::sendPostedEvents(this);
    }
}

void TfrmSearch::Finished(quint64 generation, bool completed, const QString& error) {
    // A notice from a stopped or replaced run is ignored, because StopSearch already joined and
    // deleted that thread.
    if (generation != m_generation)
        return;
    // The thread posted this call as its last step, so the wait returns as soon as it exits.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_btnGo->setText(tr("Go"));
    m_btnGo->setToolTip(tr("Search for the text"));
    // An error wins over the placeholder; a run that did not complete leaves an empty list rather
    // than "No items found".
    if (!error.isEmpty())
        TMessages::error(this, error);
    else if (completed && m_model->hitCount() == 0)
        m_model->setNothingFound();
    UpdateStatus();
}

void TfrmSearch::UpdateStatus() {
    const int count = m_model->hitCount();
    // Example: 1 gives "1 item found"; 12345 gives the count in the user's locale, such as "12,345
    // items found".
    const QString found =
        count == 1 ? tr("1 item found") : tr("%1 items found").arg(QLocale().toString(count));
    if (IsSearching())
        m_lblStatus->setText(tr("Searching\u2026 %1").arg(found));
    else if (m_stopped)
        m_lblStatus->setText(tr("Stopped: %1").arg(found));
    else
        m_lblStatus->setText(m_model->rowCount() > 0 ? found : QString());
}

void TfrmSearch::btnOkClick() {
    // Only the first selected row is used.
    const QModelIndexList rows = m_lvResults->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return; // the window stays open
    const TSearchHit* hit = m_model->hitAt(rows.first().row());
    // The placeholder row has no hit, so Ok there accepts the dialog with SelectedInfo() null; the
    // hit is read before StopSearch.
    m_selectedInfo = hit ? TSearchInfo::FromHit(*hit) : nullptr;
    if (IsSearching()) {
        m_stopped = true;
        StopSearch();
        UpdateStatus();
    }
    accept();
}

void TfrmSearch::btnCancelClick() {
    reject();
}

void TfrmSearch::reject() {
    // Cancel, Escape and the close box all end here, so SelectedInfo() is null after any of them.
    m_selectedInfo.reset();
    if (IsSearching()) {
        m_stopped = true;
        StopSearch();
        UpdateStatus();
    }
    QDialog::reject();
}

void TfrmSearch::Button1Click() {
    // Unlike Stop, this does not set m_stopped, so the status ends empty; the combo goes back to
    // its first entry.
    StopSearch();
    m_stopped = false;
    m_model->clear();
    m_selectedInfo.reset();
    m_cmbSearchIn->setCurrentIndex(0);
    m_ledtSearch->clear();
    UpdateStatus();
    m_ledtSearch->setFocus();
}
