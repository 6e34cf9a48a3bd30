// The advanced client search: the criteria lines it shows, the condition it builds, the
// clients that condition finds on a real database, and the dialog driven through its widgets.

// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "records/clientlist.h"
#include "records/clientlistmodel.h"
#include "records/records.h"
#include "search/advanced_condition.h"
#include "search/advanced_search.h"
#include "shell/messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
// A criterion written as "field|operator|value", by positions of the two lists.
struct Criterion {
    // Position in the dialog's field list, as named by the Field enum.
    int field;
    // Position in the operator list, as named by the Oper enum.
    int oper;
    QString value;
};

// Every criterion is added with the relation "And", so the tests exercise only conjunctions.
TAdvancedCriteria criteriaOf(const QList<Criterion>& given) {
    TAdvancedCriteria criteria;
    for (const Criterion& s : given)
        criteria.Add(s.field, s.oper, s.value, QStringLiteral("And"));
    return criteria;
}

// Only the positions the tests use are named. The list has 13 fields in all, with 9 and 10 the two
// configurable "Other" fields.
enum Field { CompanyName = 0, Address = 1, Office = 4, Other1 = 9, Notes = 12 };
enum Oper { EqualTo = 0, Contains = 1, NotEqualTo = 2, DoesNotContain = 3 };
} // namespace

// Needed so that QFETCH can carry a QList<Criterion> column.
Q_DECLARE_METATYPE(QList<Criterion>)

class TestAdvancedSearch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linesAndCondition_data();
    void linesAndCondition();
    void removeStripsDanglingRelation();
    void results_data();
    void results();
    void dialogAddAndRemove();
    void dialogRefusesWhatItCannotSearch();
    void dialogUsesConfiguredOtherNames();
    void viewTakesConditionOnOkOnly();
    void readerHearsWhatTheScreenShows();

private:
    // Runs the criteria's condition through the client list loader and returns the found ids in
    // the order they were loaded.
    QList<int> find(const TAdvancedCriteria& criteria) const;
    std::unique_ptr<TClientDbFixture> m_db;
    // Maps each row's key to its client id, so data tables can name clients instead of ids.
    QMap<QString, int> m_ids;
};

// Each test starts from a fresh database holding six clients. Messages are switched to testing
// mode and shown() is cleared, so that later checks read only this test's messages.
void TestAdvancedSearch::init() {
    TMessages::setTesting(true);
    TMessages::shown().clear();
    m_db = std::make_unique<TClientDbFixture>();
    auto add = [this](const char* key, const QString& name, const QString& address,
                      const QString& office, const QString& other1, const QString& notes) {
        m_ids[QLatin1String(key)] =
            TClientDbFixture::addClient(name, address, QString(), office, other1, notes);
    };
    add("smith", QStringLiteral("Smith"), QStringLiteral("Manchester"),
        QStringLiteral("0161 555 0101"), QStringLiteral("Acme Insurance"), QString());
    add("smithsons", QStringLiteral("Smith & Sons"), QStringLiteral("Leeds"),
        QStringLiteral("0113 555 0102"), QString(), QStringLiteral("Pays late"));
    add("jones", QStringLiteral("Jones"), QStringLiteral("Salford"),
        QStringLiteral("0161 555 0103"), QStringLiteral("acme insurance"),
        QStringLiteral("50% discount"));
    // Both quote kinds in one name check that they are shown doubled in lines but bound as typed.
    add("quote", QStringLiteral("O'Brien \"Legal\""), QString(), QString(), QString(),
        QStringLiteral("x_y"));
    // Text shaped like SQL must be matched only as text. The results test later also checks that
    // the client table still holds six rows.
    add("hostile", QStringLiteral("x\" OR 1=1 --"), QString(), QString(), QString(),
        QStringLiteral("'; DROP TABLE client; --"));
    // A row written by another program with nulls in its columns.
    TQuery::execute(QStringLiteral("INSERT INTO client (ledtCompanyName) VALUES ('Nulls')"));
    // This row was not added through addClient, so its id is read back as the largest id in the
    // table.
    TQuery q(QStringLiteral("SELECT MAX(id) FROM client"));
    q.exec();
    q.next();
    m_ids[QStringLiteral("nulls")] = q.value(0).toInt();
    TQuery::execute(
        QStringLiteral("UPDATE client SET memNotes = NULL, ledtOffice = NULL WHERE id = ") +
        QString::number(m_ids[QStringLiteral("nulls")]));
}

// Dropping the fixture gives the next test a new database.
void TestAdvancedSearch::cleanup() {
    m_db.reset();
}

QList<int> TestAdvancedSearch::find(const TAdvancedCriteria& criteria) const {
    QList<int> ids;
    const TClientListRows rows = TClientList::Load(criteria.Condition());
    for (int r = 0; r < rows.count(); ++r)
        ids << rows.id(r);
    return ids;
}

void TestAdvancedSearch::linesAndCondition_data() {
    QTest::addColumn<QList<Criterion>>("given");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariantList>("values");

    // No criteria give no lines, an empty condition and no bound values.
    QTest::newRow("none") << QList<Criterion>{} << QStringList{} << "" << QVariantList{};
    // The last, or only, line ends with a space and no relation. Contains wraps the value in % on
    // both sides.
    QTest::newRow("one, no And") << QList<Criterion>{{CompanyName, Contains,
                                                      QStringLiteral("smith")}}
                                 << QStringList{"\"Company name\" Contains \"%smith%\" "}
                                 << " ifnull(ledtCompanyName, '') LIKE ?"
                                 << QVariantList{"%smith%"};
    // Equal to compares the whole text with COLLATE QNOCASE. Every column is wrapped in ifnull so
    // that a null compares as empty text.
    QTest::newRow("equal and contains")
        << QList<Criterion>{{CompanyName, EqualTo, QStringLiteral("Smith")},
                            {Office, Contains, QStringLiteral("0161")}}
        << QStringList{"\"Company name\" Equal to \"Smith\"  And",
                       "\"Office tel\" Contains \"%0161%\" "}
        << " ifnull(ledtCompanyName, '') = ? COLLATE QNOCASE AND ifnull(ledtOffice, '') LIKE ?"
        << QVariantList{"Smith", "%0161%"};
    QTest::newRow("three, negated")
        << QList<Criterion>{{Address, NotEqualTo, QStringLiteral("Leeds")},
                            {Notes, DoesNotContain, QStringLiteral("late")},
                            {Other1, EqualTo, QString()}}
        << QStringList{"\"Address\" Not equal to \"Leeds\"  And",
                       "\"Notes\" Does not contain \"%late%\"  And", "\"Other 1\" Equal to \"\" "}
        << " ifnull(memAddress, '') <> ? COLLATE QNOCASE AND ifnull(memNotes, '') NOT LIKE ? AND "
           "ifnull(ledtOther1, '') = ? COLLATE QNOCASE"
        << QVariantList{"Leeds", "%late%", ""};
    QTest::newRow("quote shown doubled, bound as typed")
        << QList<Criterion>{{CompanyName, Contains, QStringLiteral("\"Legal\"")}}
        << QStringList{"\"Company name\" Contains \"%\"\"Legal\"\"%\" "}
        << " ifnull(ledtCompanyName, '') LIKE ?" << QVariantList{"%\"Legal\"%"};
    QTest::newRow("wildcards escaped")
        << QList<Criterion>{{Notes, Contains, QStringLiteral("50%_\\")}}
        << QStringList{"\"Notes\" Contains \"%50%_\\%\" "}
        << " ifnull(memNotes, '') LIKE ? ESCAPE '\\'" << QVariantList{"%50\\%\\_\\\\%"};
}

void TestAdvancedSearch::linesAndCondition() {
    QFETCH(QList<Criterion>, given);
    QFETCH(QStringList, lines);
    QFETCH(QString, condition);
    QFETCH(QVariantList, values);
    const TAdvancedCriteria criteria = criteriaOf(given);
    QCOMPARE(criteria.Lines(), lines);
    const TClientFilter filter = criteria.Condition();
    QCOMPARE(filter.condition, condition);
    QCOMPARE(filter.values, values);
    // Every ? in the condition needs exactly one bound value.
    QCOMPARE(filter.condition.count(u'?'), filter.values.size());
}

void TestAdvancedSearch::removeStripsDanglingRelation() {
    TAdvancedCriteria criteria = criteriaOf({{CompanyName, EqualTo, QStringLiteral("a")},
                                             {Office, Contains, QStringLiteral("b")},
                                             {Notes, Contains, QStringLiteral("c")}});
    criteria.Remove(2);
    QCOMPARE(criteria.Lines(), QStringList({"\"Company name\" Equal to \"a\"  And",
                                            "\"Office tel\" Contains \"%b%\" "}));
    QVERIFY(!criteria.Condition().condition.endsWith(QLatin1String("AND")));
    criteria.Remove(0);
    QCOMPARE(criteria.Lines(), QStringList({"\"Office tel\" Contains \"%b%\" "}));
    criteria.Remove(5); // no such line: nothing happens
    QCOMPARE(criteria.Count(), 1);
}

void TestAdvancedSearch::results_data() {
    QTest::addColumn<QList<Criterion>>("given");
    QTest::addColumn<QStringList>("expected");
    const QStringList all{"smith", "smithsons", "jones", "quote", "hostile", "nulls"};

    // Both lists are ordered, so the expected keys follow the order in which the clients were
    // added.
    QTest::newRow("no criteria: every client") << QList<Criterion>{} << all;
    QTest::newRow("equal is whole text, any case")
        << QList<Criterion>{{CompanyName, EqualTo, QStringLiteral("SMITH")}}
        << QStringList{"smith"};
    QTest::newRow("contains") << QList<Criterion>{{CompanyName, Contains, QStringLiteral("smith")}}
                              << QStringList{"smith", "smithsons"};
    QTest::newRow("equal and contains")
        << QList<Criterion>{{CompanyName, EqualTo, QStringLiteral("Smith")},
                            {Office, Contains, QStringLiteral("0161")}}
        << QStringList{"smith"};
    // ifnull turns the nulls row's name into empty text, which differs from "smith", so that row
    // is kept.
    QTest::newRow("not equal keeps nulls")
        << QList<Criterion>{{CompanyName, NotEqualTo, QStringLiteral("smith")}}
        << QStringList{"smithsons", "jones", "quote", "hostile", "nulls"};
    QTest::newRow("does not contain keeps nulls")
        << QList<Criterion>{{Notes, DoesNotContain, QStringLiteral("late")}}
        << QStringList{"smith", "jones", "quote", "hostile", "nulls"};
    QTest::newRow("other field, any case")
        << QList<Criterion>{{Other1, EqualTo, QStringLiteral("ACME insurance")}}
        << QStringList{"smith", "jones"};
    QTest::newRow("percent is literal")
        << QList<Criterion>{{Notes, Contains, QStringLiteral("50%")}} << QStringList{"jones"};
    QTest::newRow("underscore is literal")
        << QList<Criterion>{{Notes, Contains, QStringLiteral("x_y")}} << QStringList{"quote"};
    // If _ were a wildcard, "Smith_" would match "Smith & Sons" through its space. The escaping
    // makes it find nothing.
    QTest::newRow("underscore matches no other character")
        << QList<Criterion>{{CompanyName, Contains, QStringLiteral("Smith_")}} << QStringList{};
    QTest::newRow("double and single quotes")
        << QList<Criterion>{{CompanyName, EqualTo, QStringLiteral("O'Brien \"Legal\"")}}
        << QStringList{"quote"};
    QTest::newRow("injection text is only text")
        << QList<Criterion>{{CompanyName, EqualTo, QStringLiteral("x\" OR 1=1 --")}}
        << QStringList{"hostile"};
    QTest::newRow("SQL keywords found as text")
        << QList<Criterion>{{Notes, Contains, QStringLiteral("DROP TABLE client;")}}
        << QStringList{"hostile"};
    // Only the three rows added with no address have an empty or null address.
    QTest::newRow("empty value equals empty text")
        << QList<Criterion>{{Address, EqualTo, QString()}}
        << QStringList{"quote", "hostile", "nulls"};
    // An empty value is part of every text: an empty or null field contains it too.
    QTest::newRow("contains empty value: every client")
        << QList<Criterion>{{Notes, Contains, QString()}} << all;
    // Every text contains the empty value, so negating that excludes every client.
    QTest::newRow("does not contain empty value: no client")
        << QList<Criterion>{{Notes, DoesNotContain, QString()}} << QStringList{};
    // The nulls row's office was set to NULL, and quote and hostile were added with empty offices.
    // All three equal the empty value.
    QTest::newRow("null field equals empty value") << QList<Criterion>{{Office, EqualTo, QString()}}
                                                   << QStringList{"quote", "hostile", "nulls"};
}

void TestAdvancedSearch::results() {
    QFETCH(QList<Criterion>, given);
    QFETCH(QStringList, expected);
    QList<int> ids;
    for (const QString& key : expected)
        ids << m_ids.value(key);
    QCOMPARE(find(criteriaOf(given)), ids);
    // The table still has all six rows after every search, including those with SQL-shaped values.
    QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT COUNT(*) FROM client")), 6);
}

void TestAdvancedSearch::dialogAddAndRemove() {
    TfrmAdvancedSearch dialog;
    dialog.show();
    auto* fields = dialog.findChild<QListWidget*>(QStringLiteral("lbFields"));
    auto* opers = dialog.findChild<QComboBox*>(QStringLiteral("cmbOpers"));
    auto* value = dialog.findChild<QLineEdit*>(QStringLiteral("edtCondition"));
    auto* lines = dialog.findChild<QListWidget*>(QStringLiteral("lbCriteria"));
    // The field list is filled with all 13 fields, and the operator starts at Equal to.
    QCOMPARE(fields->count(), 13);
    QCOMPARE(opers->currentText(), QStringLiteral("Equal to"));
    QVERIFY(dialog.findChild<QComboBox*>(QStringLiteral("cmbRelation"))->isHidden());

    fields->setCurrentRow(0);
    value->setText(QStringLiteral("Smith"));
    QTest::keyClick(value, Qt::Key_Return); // "Add >>" is the default button
    fields->setCurrentRow(4);
    opers->setCurrentIndex(1);
    value->setText(QStringLiteral("0161"));
    // Button3 is the add button, which Return also triggered above.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button3")), Qt::LeftButton);
    QCOMPARE(lines->count(), 2);
    QCOMPARE(lines->item(0)->text(), QStringLiteral("\"Company name\" Equal to \"Smith\"  And"));
    QCOMPARE(lines->item(1)->text(), QStringLiteral("\"Office tel\" Contains \"%0161%\" "));

    lines->setCurrentRow(1);
    // Removing the second line leaves one line, which no longer ends with "And".
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button4")), Qt::LeftButton);
    QCOMPARE(lines->count(), 1);
    QCOMPARE(lines->item(0)->text(), QStringLiteral("\"Company name\" Equal to \"Smith\" "));

    // Button5 empties the criteria list.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button5")), Qt::LeftButton);
    QCOMPARE(lines->count(), 0);
    // Condition is read after BuildCondition, which builds it from the listed criteria.
    dialog.BuildCondition();
    QVERIFY(dialog.Condition().isEmpty());
}

void TestAdvancedSearch::dialogRefusesWhatItCannotSearch() {
    TfrmAdvancedSearch dialog;
    dialog.show();
    auto* fields = dialog.findChild<QListWidget*>(QStringLiteral("lbFields"));
    auto* opers = dialog.findChild<QComboBox*>(QStringLiteral("cmbOpers"));
    auto* lines = dialog.findChild<QListWidget*>(QStringLiteral("lbCriteria"));
    auto* add = dialog.findChild<QPushButton*>(QStringLiteral("Button3"));

    // No field chosen.
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(lines->count(), 0);
    QCOMPARE(TMessages::shown().last(),
             QStringLiteral("You have not selected an item from the list"));

    // A typed operator that is none of the four never reaches the condition.
    fields->setCurrentRow(0);
    // An operator typed into the editable combo box that is not one of the four is refused with a
    // message, and no line is added.
    opers->setEditText(QStringLiteral("LIKE \"x\" OR 1=1 --"));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(lines->count(), 0);
    QVERIFY(
        TMessages::shown().last().startsWith(QLatin1String("Choose a condition from the list")));

    // One of the four typed in another case is that operator.
    opers->setEditText(QStringLiteral("does not contain"));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(lines->count(), 1);
    // The typed text is matched to the list without regard to case and stored as that operator's
    // position.
    QCOMPARE(dialog.Criteria().Item(0).oper, int(DoesNotContain));
    // An empty value under Contains is shown as "%%".
    QCOMPARE(lines->item(0)->text(), QStringLiteral("\"Company name\" Does not contain \"%%\" "));

    // Remove with no line selected.
    lines->clearSelection();
    // Clearing the selection alone could leave a current row, so the row is also set to -1.
    lines->setCurrentRow(-1);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button4")), Qt::LeftButton);
    QCOMPARE(lines->count(), 1);
    QCOMPARE(TMessages::shown().last(),
             QStringLiteral("You have not selected an item from the list"));
}

void TestAdvancedSearch::dialogUsesConfiguredOtherNames() {
    TfrmAdvancedSearch dialog;
    auto* fields = dialog.findChild<QListWidget*>(QStringLiteral("lbFields"));
    // The name is changed before show, so the field list is filled when the dialog appears.
    m_db->settings().Other1Name = QStringLiteral("Insurer");
    dialog.show();
    QCOMPARE(fields->item(9)->text(), QStringLiteral("Insurer"));
    QCOMPARE(fields->item(10)->text(), m_db->settings().Other2Name);
    fields->setCurrentRow(9);
    dialog.findChild<QLineEdit*>(QStringLiteral("edtCondition"))
        ->setText(QStringLiteral("Acme insurance"));
    dialog.Button3Click();
    auto* lines = dialog.findChild<QListWidget*>(QStringLiteral("lbCriteria"));
    QCOMPARE(lines->item(0)->text(), QStringLiteral("\"Insurer\" Equal to \"Acme insurance\" "));
    dialog.BuildCondition();
    // The configured label changes only the text shown. The condition still names the same column.
    QCOMPARE(dialog.Condition().condition,
             QStringLiteral(" ifnull(ledtOther1, '') = ? COLLATE QNOCASE"));

    // A later change of the name shows on the next use, in the list and in the criteria.
    dialog.hide();
    // Hiding and showing again refills both the field list and the criteria lines with the new
    // name.
    m_db->settings().Other1Name = QStringLiteral("Broker");
    dialog.show();
    QCOMPARE(fields->item(9)->text(), QStringLiteral("Broker"));
    QCOMPARE(lines->item(0)->text(), QStringLiteral("\"Broker\" Equal to \"Acme insurance\" "));
}

void TestAdvancedSearch::viewTakesConditionOnOkOnly() {
    TfmeRecords view;
    // Processing pending events lets the view load its list before the row count is read.
    QCoreApplication::processEvents();
    auto* model = qobject_cast<TClientListModel*>(
        view.findChild<QTableView*>(QStringLiteral("lvSearchResults"))->model());
    QCOMPARE(model->rowCount(), 6);
    TfrmAdvancedSearch* dialog = view.AdvancedSearch();
    // The click is posted through a zero-delay timer. It then runs inside the dialog's modal loop
    // once btnAdvSearchClick opens it, and closes it with the given button.
    auto press = [dialog](const char* button) {
        QTimer::singleShot(0, dialog, [dialog, button] {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)),
                              Qt::LeftButton);
        });
    };

    // Build a criterion, then Cancel: the list is unchanged and the criterion kept.
    dialog->findChild<QListWidget*>(QStringLiteral("lbFields"))->setCurrentRow(0);
    dialog->findChild<QLineEdit*>(QStringLiteral("edtCondition"))->setText(QStringLiteral("Jones"));
    dialog->Button3Click();
    // Button2 closes the dialog without applying it. The dialog object comes from the view, so its
    // criteria remain for the next opening.
    press("Button2");
    view.btnAdvSearchClick();
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(dialog->findChild<QListWidget*>(QStringLiteral("lbCriteria"))->count(), 1);

    // Button1 applies the kept criterion, so the view lists only the one matching client.
    press("Button1");
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("btnAdvSearch")), Qt::LeftButton);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->idAt(0), m_ids.value(QStringLiteral("jones")));

    // OK with no criteria lists every client again.
    dialog->Button5Click();
    press("Button1");
    view.btnAdvSearchClick();
    QCOMPARE(model->rowCount(), 6);
}

void TestAdvancedSearch::readerHearsWhatTheScreenShows() {
    TfrmAdvancedSearch dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The accessibility check is run both before and after the dialog's state changes.
    QVERIFY2_ACCESSIBLE(&dialog);
    // With a criterion listed and a typed operator, every control is still named as shown.
    dialog.findChild<QListWidget*>(QStringLiteral("lbFields"))->setCurrentRow(0);
    dialog.findChild<QLineEdit*>(QStringLiteral("edtCondition"))->setText(QStringLiteral("Smith"));
    dialog.Button3Click();
    // A partly typed operator leaves the combo box showing text that is none of its items.
    dialog.findChild<QComboBox*>(QStringLiteral("cmbOpers"))->setEditText(QStringLiteral("Cont"));
    QVERIFY2_ACCESSIBLE(&dialog);
}

QTEST_MAIN(TestAdvancedSearch)
#include "tst_advancedsearch.moc"
