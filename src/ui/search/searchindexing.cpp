#include "search/searchindexing.h"

#include "data/dberror.h"
#include "data/dbcontainer.h"
#include "search/searchindex.h"

#include <QApplication>
#include <QProgressDialog>

bool PrepareSearchIndex(QWidget* parent) {
    TSearchIndex index(TdmAccess::handle());
    try {
        // A dialog shows how far it got when this takes a while (many rows written since, by
        // an import or another tool, or a first build); Cancel leaves the index as it was.
        QProgressDialog progress(QObject::tr("Preparing the search index\u2026"),
                                 QObject::tr("Cancel"), 0, 1000, parent);
        progress.setWindowTitle(QObject::tr("Search"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(400);
        progress.setAutoClose(false);
        const auto report = [&progress](qint64 done, qint64 total) {
            progress.setValue(total > 0 ? int(done * 1000 / total) : 0);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return !progress.wasCanceled();
        };
        if (index.IsCurrent()) {
            index.Sync(report);
            return true; // rows left pending are found all the same
        }
        return index.Rebuild(report);
    } catch (const TDbError&) {
        // A file the index cannot be written to, or a damaged one: the search reads every row,
        // which gives the same hits.
        return false;
    }
}
