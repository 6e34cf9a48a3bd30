// The organiser's to-do list through its widgets on a real database, the dialogs answered.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/dayserial.h"
#include "organiser/task.h"
#include "organiser/task_editor.h"
#include "organiser/todopage.h"
#include "shell/messages.h"
#include "shell/rowlistmodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

namespace {
// Collects the display text of one column, row by row, from the list's model.
QStringList column(QTableView* list, int col) {
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, col).data().toString();
    return out;
}

// The task editor opens modally, so the click that opens it does not return until the editor
// closes. A zero-delay timer runs fill once the dialog's own event loop is running, finds the
// dialog as the active modal widget, then presses OK.
void answerTaskEditor(std::function<void(TfrmTaskEditor*)> fill) {
    QTimer::singleShot(0, qApp, [fill] {
        auto* e = qobject_cast<TfrmTaskEditor*>(QApplication::activeModalWidget());
        QVERIFY(e);
        fill(e);
        e->findChild<QPushButton*>("btnOk")->click();
    });
}
} // namespace

class TestToDoPage : public QObject {
    Q_OBJECT

private slots:
    // Two tasks are added before the page is built, one completed and one open, so the page lists
    // both from the start. Their ids are kept for the filter checks.
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_db = std::make_unique<TClientDbFixture>();
        TTask t;
        m_done = t.Add("High", "File the return", true, 45000.5, "");
        m_open = t.Add("Low", "Order stationery", false, 45001, "");
        m_page = std::make_unique<TToDoPage>();
        m_page->resize(800, 500);
        m_page->show();
        m_list = m_page->List();
    }
    void cleanup() {
        m_page.reset();
        m_db.reset();
    }

    // Column 1 holds the description, column 4 the completed flag as Yes or No, and column 0 the
    // id. The filter combo cuts the list down to one of the two tasks.
    void filterShowsYesAndNo() {
        QCOMPARE(column(m_list, 1), (QStringList{"File the return", "Order stationery"}));
        QCOMPARE(column(m_list, 4), (QStringList{"Yes", "No"}));
        m_page->cmbShowTasks()->setCurrentText("Completed");
        QCOMPARE(column(m_list, 0), QStringList{QString::number(m_done)});
        m_page->cmbShowTasks()->setCurrentText("Incomplete");
        QCOMPARE(column(m_list, 0), QStringList{QString::number(m_open)});
    }

    // New adds a row and selects it, so the selected row's id leads to the saved task. Edit opens
    // on the selected task, and Delete asks first, answered Yes here. tasksChanged fires once for
    // each of the three changes.
    void newEditAndDelete() {
        QSignalSpy changed(m_page.get(), &TToDoPage::tasksChanged);
        answerTaskEditor([](TfrmTaskEditor* e) {
            e->edtTask()->setText("Chase unpaid invoices");
            e->cmbPriority()->setCurrentText("Medium");
        });
        m_page->findChild<QPushButton*>("btnNewToDoItem")->click();
        QCOMPARE(m_list->model()->rowCount(), 3);
        const int id = qobject_cast<TRowListModel*>(m_list->model())->idAt(
            m_list->selectionModel()->selectedRows().value(0).row());
        TTask t;
        t.Load(id);
        QCOMPARE(t.desc, "Chase unpaid invoices");
        QCOMPARE(t.priority, "Medium");

        answerTaskEditor([](TfrmTaskEditor* e) {
            QCOMPARE(e->GetTask(), "Chase unpaid invoices");
            e->chkCompleted()->setChecked(true);
        });
        m_page->findChild<QPushButton*>("btnEditToDoItem")->click();
        t.Load(id);
        QVERIFY(t.completed);

        TMessages::setNextAnswer(QMessageBox::Yes);
        m_page->findChild<QPushButton*>("btnDeleteToDoItem")->click();
        QCOMPARE(TMessages::shown(), QStringList{"Are you sure you want to delete this task?"});
        QCOMPARE(m_list->model()->rowCount(), 2);
        QCOMPARE(changed.count(), 3);
    }

    // With no row selected, Edit does nothing at all while Delete says that no item is selected.
    void withoutSelection() {
        m_page->findChild<QPushButton*>("btnEditToDoItem")->click(); // nothing
        QVERIFY(TMessages::shown().isEmpty());
        m_page->findChild<QPushButton*>("btnDeleteToDoItem")->click();
        QCOMPARE(TMessages::shown(), QStringList{"You have not selected an item from the list"});
    }

    void accessible() { QVERIFY2_ACCESSIBLE(m_page.get()); }

private:
    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<TToDoPage> m_page;
    QTableView* m_list = nullptr;
    // Ids of the completed and the open task added in init.
    int m_done = 0;
    int m_open = 0;
};

QTEST_MAIN(TestToDoPage)
#include "tst_todopage.moc"
