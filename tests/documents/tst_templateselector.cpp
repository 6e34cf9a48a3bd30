// The template selector driven through its real widgets on a real database.

// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "data/dayserial.h"
#include "data/query.h"
#include "dbfixture.h"
#include "documents/letter.h"
#include "documents/template_selector.h"
#include "shell/messages.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

// Qt Test runs init and cleanup around every case, so each one gets a new database holding the
// same five templates and a new selector built on it.
class TestTemplateSelector : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlsAndColumns();
    void filters_data();
    void filters();
    void typeChangeListsItsCategories();
    void selectReturnsTheRowsId_data();
    void selectReturnsTheRowsId();
    void deleteAsksAndSelectsANeighbour_data();
    void deleteAsksAndSelectsANeighbour();
    void reloadKeepsTheSelectedTemplate();
    void readerHearsWhatTheScreenShows();

private:
    // Finds a control by object name; qFatal ends the run instead of returning null.
    template <typename T> T* find(const char* name) const {
        T* w = m_selector->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Column 2 is the Description column.
    QStringList listed() const; // descriptions, top to bottom
    QTreeView* list() const { return find<QTreeView>("lvTemplates"); }
    void selectDesc(const QString& desc);

    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<TfrmTemplateS> m_selector;
    // Maps each description to the id Save assigned, because ids come from the database and are
    // compared with SelectedId and the Type column's UserRole.
    QMap<QString, int> m_ids;
};

void TestTemplateSelector::init() {
    TMessages::setTesting(true);
    TMessages::shown().clear();
    m_db = std::make_unique<DbFixture>();
    const QString quoted = QStringLiteral("Say \"hi\"");
    // owner is the group a template belongs to: -1 rows are listed for the client group and -2
    // rows for the general group, as filters shows.
    const struct {
        int owner, type;
        QString category, desc;
    } templates[] = {
        {-1, 1, "Letter", "client letter"}, {-1, 2, "", "client report"},
        {-2, 0, "General", "general note"}, {-1, 1, quoted, "client quoted"},
        {-2, 1, quoted, "general quoted"},
    };
    for (const auto& t : templates) {
        TLetterTemplate doc(t.owner);
        // Every template gets the same small body and modification value; doc.id is read after
        // Save and kept in m_ids.
        doc.Save(t.desc, t.category, QByteArray("{\\rtf1 x}"), 45351.75, 0, t.type, QString());
        m_ids[t.desc] = doc.id;
    }
    // The letters' categories gain one with a double quote, as the options dialog would store it.
    TQuery q(QStringLiteral("UPDATE letterTypes SET categories = categories || ? WHERE type = 1"));
    q.bind(QStringLiteral("\r\n") + quoted).exec();
    m_selector = std::make_unique<TfrmTemplateS>();
}

void TestTemplateSelector::cleanup() {
    // The selector is reset before the database it was built on, the reverse of init.
    m_selector.reset();
    m_db.reset();
}

QStringList TestTemplateSelector::listed() const {
    QStringList out;
    QAbstractItemModel* model = list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 2).data().toString();
    return out;
}

void TestTemplateSelector::selectDesc(const QString& desc) {
    const QStringList rows = listed();
    // indexOf gives -1 for a description not listed, which fails the QVERIFY2 with that
    // description as message; column 0 suffices because the view selects whole rows.
    const int row = rows.indexOf(desc);
    QVERIFY2(row >= 0, qPrintable(desc));
    list()->setCurrentIndex(list()->model()->index(row, 0));
}

void TestTemplateSelector::controlsAndColumns() {
    // Attached before Prepare, the tester watches the model through the changes Prepare makes and
    // fails the case on any inconsistent signal or data.
    QAbstractItemModelTester tester(list()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The arguments are group, type and category position; -1 for type and category means all, as
    // filters shows.
    m_selector->Prepare(-1, -1, -1);
    QCOMPARE(m_selector->windowTitle(), QStringLiteral("Templates"));
    QCOMPARE(find<QCheckBox>("chkShowAllTemplates")->text().remove(u'&'),
             QStringLiteral("Show all templates (Client and General)"));
    QVERIFY(!find<QCheckBox>("chkShowAllTemplates")->isChecked());
    QStringList types;
    for (int i = 0; i < find<QComboBox>("cmbDocType")->count(); ++i)
        types << find<QComboBox>("cmbDocType")->itemText(i);
    // The item after All is type 0, so a type's item is type + 1: Prepare with type 1 selects
    // Letters, item 2.
    QCOMPARE(types,
             QStringList({"All", "General", "Letters", "Reports", "Projects", "Forms", "Other"}));
    bool headingFound = false;
    for (QLabel* label : m_selector->findChildren<QLabel*>())
        headingFound |= label->text() == "Show templates for:" && label->font().bold();
    QVERIFY(headingFound);

    QAbstractItemModel* model = list()->model();
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({"Type", "Category", "Description", "Modified"}));
    // Three columns have a fixed width of 100, and Description takes the rest.
    QCOMPARE(list()->header()->sectionSize(0), 100);
    QCOMPARE(list()->header()->sectionSize(1), 100);
    QCOMPARE(list()->header()->sectionSize(3), 100);
    QCOMPARE(list()->header()->sectionResizeMode(2), QHeaderView::Stretch);
    QCOMPARE(list()->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list()->selectionMode(), QAbstractItemView::SingleSelection);

    // Only the client group is listed, in the order the templates were saved.
    QCOMPARE(listed(), QStringList({"client letter", "client report", "client quoted"}));
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Letters"));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Letter"));
    // The Modified column shows the saved value through DaySerial::formatDateTime.
    QCOMPARE(model->index(0, 3).data().toString(), DaySerial::formatDateTime(45351.75));
    // Column 0 carries the template id under Qt::UserRole.
    QCOMPARE(model->index(2, 0).data(Qt::UserRole).toInt(), m_ids["client quoted"]);
}

// With show all, the group no longer limits the list, which keeps the saved order across both
// groups; a type or category filter still applies, as the last row shows.
void TestTemplateSelector::filters_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("category"); // empty: "All"
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("client group") << -1 << -1 << "" << false
                                  << QStringList{"client letter", "client report", "client quoted"};
    QTest::newRow("general group")
        << -2 << -1 << "" << false << QStringList{"general note", "general quoted"};
    QTest::newRow("show all") << -2 << -1 << "" << true
                              << QStringList{"client letter", "client report", "general note",
                                             "client quoted", "general quoted"};
    QTest::newRow("type") << -1 << 1 << "" << false
                          << QStringList{"client letter", "client quoted"};
    QTest::newRow("category") << -1 << 1 << "Letter" << false << QStringList{"client letter"};
    // Category text holding a double quote must match the saved category exactly.
    QTest::newRow("category with a double quote")
        << -1 << 1 << "Say \"hi\"" << true << QStringList{"client quoted", "general quoted"};
}

void TestTemplateSelector::filters() {
    QFETCH(int, group);
    QFETCH(int, type);
    QFETCH(QString, category);
    QFETCH(bool, showAll);
    QFETCH(QStringList, expected);
    // Group() must return the group given to Prepare.
    m_selector->Prepare(group, type, -1);
    QCOMPARE(m_selector->Group(), group);
    if (!category.isEmpty()) {
        auto* cmbCat = find<QComboBox>("cmbCat");
        const int at = cmbCat->findText(category);
        // Item 0 is All, so a real category is at 1 or later.
        QVERIFY2(at > 0, qPrintable(category));
        cmbCat->setCurrentIndex(at);
    }
    find<QCheckBox>("chkShowAllTemplates")->setChecked(showAll);
    // The list is read after clicking Show, with the filters already set.
    QTest::mouseClick(find<QPushButton>("btnShow"), Qt::LeftButton);
    QCOMPARE(listed(), expected);
}

void TestTemplateSelector::typeChangeListsItsCategories() {
    auto* cmbDocType = find<QComboBox>("cmbDocType");
    auto* cmbCat = find<QComboBox>("cmbCat");
    m_selector->Prepare(-1, 1, 0); // letters, first category
    QCOMPARE(cmbDocType->currentText(), QStringLiteral("Letters"));
    QCOMPARE(cmbCat->itemText(0), QStringLiteral("All"));
    // Category position 0 is item 1, since item 0 is All.
    QCOMPARE(cmbCat->currentIndex(), 1);
    const QStringList categories =
        TLetter::GetCategories(1).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(cmbCat->count(), categories.size() + 1);
    QCOMPARE(cmbCat->currentText(), categories.first());
    QCOMPARE(cmbCat->itemText(cmbCat->count() - 1), QStringLiteral("Say \"hi\""));

    cmbDocType->setCurrentIndex(0); // the user picks "All"
    QCOMPARE(cmbCat->count(), 1);
    QCOMPARE(cmbCat->currentText(), QStringLiteral("All"));

    m_selector->Prepare(-1, 2, 99); // a category position past the end means all
    QCOMPARE(cmbCat->currentIndex(), 0);

    // PrepareGeneral switches to the general group with all types and relabels Select as New
    // document; a later Prepare restores the label.
    m_selector->PrepareGeneral();
    QCOMPARE(m_selector->Group(), -2);
    QCOMPARE(cmbDocType->currentIndex(), 0);
    QCOMPARE(find<QPushButton>("btnSelect")->text().remove(u'&'), QStringLiteral("New document"));
    m_selector->Prepare(-1, -1, -1);
    QCOMPARE(find<QPushButton>("btnSelect")->text().remove(u'&'), QStringLiteral("Select"));
}

// Select with no row still accepts and returns -1. Close and Escape reject, yet SelectedId still
// reports the current row.
void TestTemplateSelector::selectReturnsTheRowsId_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("row"); // empty: no row selected
    QTest::addColumn<int>("result");
    QTest::newRow("select button") << "select"
                                   << "client report" << int(QDialog::Accepted);
    QTest::newRow("select with no row") << "select"
                                        << "" << int(QDialog::Accepted);
    QTest::newRow("enter on a row") << "enter"
                                    << "client quoted" << int(QDialog::Accepted);
    QTest::newRow("double click") << "double click"
                                  << "client letter" << int(QDialog::Accepted);
    QTest::newRow("close") << "close"
                           << "client letter" << int(QDialog::Rejected);
    QTest::newRow("escape") << "escape"
                            << "client letter" << int(QDialog::Rejected);
}

void TestTemplateSelector::selectReturnsTheRowsId() {
    QFETCH(QString, how);
    QFETCH(QString, row);
    QFETCH(int, result);
    m_selector->Prepare(-1, -1, -1);
    m_selector->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_selector.get()));
    if (!row.isEmpty())
        selectDesc(row);
    // Focus goes to the list so that Return and Escape reach it.
    list()->setFocus();
    if (how == "select")
        QTest::mouseClick(find<QPushButton>("btnSelect"), Qt::LeftButton);
    else if (how == "enter")
        QTest::keyClick(list(), Qt::Key_Return);
    else if (how == "double click") {
        // The clicks aim at the centre of the current row's rectangle, in viewport coordinates.
        const QRect rect = list()->visualRect(list()->currentIndex());
        // The view takes a double click only on the row its press started on.
        QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    } else if (how == "close")
        QTest::mouseClick(find<QPushButton>("btnClose"), Qt::LeftButton);
    else
        QTest::keyClick(list(), Qt::Key_Escape);
    QVERIFY(!m_selector->isVisible());
    QCOMPARE(m_selector->result(), result);
    // The expected id is -1 with no row and otherwise the row's id, also in the rejected cases.
    QCOMPARE(m_selector->SelectedId(), row.isEmpty() ? -1 : m_ids[row]);
}

// After a delete, the row below is selected, or the row above when the last row went: deleting
// client report selects client quoted, and deleting client quoted selects client report. An answer
// of 0 queues no reply; the no-row case only shows a notice.
void TestTemplateSelector::deleteAsksAndSelectsANeighbour_data() {
    QTest::addColumn<QString>("row"); // empty: no row selected
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("selectedAfter");
    const QStringList all{"client letter", "client report", "client quoted"};
    const QString ask = "Are you sure you want to delete the selected template?";
    QTest::newRow("no row") << "" << 0 << "No template selected" << all << "";
    QTest::newRow("cancel") << "client report" << int(QMessageBox::Cancel) << ask << all
                            << "client report";
    QTest::newRow("middle row") << "client report" << int(QMessageBox::Ok) << ask
                                << QStringList{"client letter", "client quoted"} << "client quoted";
    QTest::newRow("last row") << "client quoted" << int(QMessageBox::Ok) << ask
                              << QStringList{"client letter", "client report"} << "client report";
}

void TestTemplateSelector::deleteAsksAndSelectsANeighbour() {
    QFETCH(QString, row);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(QStringList, left);
    QFETCH(QString, selectedAfter);
    QAbstractItemModelTester tester(list()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_selector->Prepare(-1, -1, -1);
    if (!row.isEmpty())
        selectDesc(row);
    // setNextAnswer queues the reply the confirmation box returns.
    if (answer)
        TMessages::setNextAnswer(QMessageBox::StandardButton(answer));
    QTest::mouseClick(find<QPushButton>("btnDelete"), Qt::LeftButton);
    // Exactly one message is shown, the question or the notice, whatever the reply.
    QCOMPARE(TMessages::shown(), QStringList{message});
    QCOMPARE(listed(), left);
    QCOMPARE(m_selector->SelectedId(), selectedAfter.isEmpty() ? -1 : m_ids[selectedAfter]);
    // The database holds what the list shows, and the other group is untouched.
    QCOMPARE(
        TQuery::column("SELECT \"desc\" FROM letter_templates WHERE clientid = -1 ORDER BY id"),
        left);
    // TQuery::column gives text, so the count compares as the string 2; both general templates
    // remain.
    QCOMPARE(TQuery::column("SELECT count(*) FROM letter_templates WHERE clientid = -2"),
             QStringList{"2"});
}

void TestTemplateSelector::reloadKeepsTheSelectedTemplate() {
    m_selector->Prepare(-1, -1, -1);
    selectDesc("client quoted");
    // Show all widens the list to all five, and the selection follows the template by its id.
    find<QCheckBox>("chkShowAllTemplates")->setChecked(true);
    QTest::mouseClick(find<QPushButton>("btnShow"), Qt::LeftButton);
    QCOMPARE(listed().size(), 5);
    QCOMPARE(m_selector->SelectedId(), m_ids["client quoted"]);
    // A filter that leaves it out leaves nothing selected.
    m_selector->Prepare(-2, -1, -1);
    find<QCheckBox>("chkShowAllTemplates")->setChecked(false);
    QTest::mouseClick(find<QPushButton>("btnShow"), Qt::LeftButton);
    QCOMPARE(m_selector->SelectedId(), -1);
}

void TestTemplateSelector::readerHearsWhatTheScreenShows() {
    m_selector->Prepare(-1, 1, -1);
    m_selector->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_selector.get()));
    QVERIFY2_ACCESSIBLE(m_selector.get());
    // Each combo needs a label whose buddy it is, which gives the combo its accessible name; type
    // 1 fills the category combo first.
    for (const char* box : {"cmbDocType", "cmbCat"}) {
        bool hasLabel = false;
        for (QLabel* label : m_selector->findChildren<QLabel*>())
            hasLabel |= label->buddy() == find<QComboBox>(box);
        QVERIFY2(hasLabel, box);
    }
}

QTEST_MAIN(TestTemplateSelector)
#include "tst_templateselector.moc"
