// The client records view driven through its real widgets on a real database: the modes of
// the details page, the quick search and the client list.

// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/client.h"
#include "records/clientlist.h"
#include "records/clientlistmodel.h"
#include "records/records.h"
#include "shell/boundcontrols.h"
#include "shell/messages.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

// Each test function gets a new database fixture seeded with ten clients and a newly shown records
// view, built in init and destroyed in cleanup, so no test sees another test's edits.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modes_data();
    void modes();
    void quickSearch_data();
    void quickSearch();
    void quickSearchNumberOpensClient();
    void listShowsAddressOnOneLineAndKeepsSelection();
    void saveLeavesListUntilRefresh();
    void addStoresEveryField();
    void deleteRemovesDocumentsAndNotesButKeepsAccounts();
    void otherLabelsFollowSettings();
    void readerHearsWhatTheScreenShows_data();
    void readerHearsWhatTheScreenShows();
    void closingAsksAboutUnsavedClient_data();
    void closingAsksAboutUnsavedClient();
    void deleteQuestionDefaultsToNo();
    void keyboardSavesAndCancelsOnlyWhileEntering_data();
    void keyboardSavesAndCancelsOnlyWhileEntering();
    void mnemonicsAreUniqueInEveryMode();

private:
    TfmeRecords* makeView();
    QList<int> listedIds() const;
    // A missing control aborts the whole run through qFatal, so a renamed object name is reported
    // by its name instead of failing later on a null pointer.
    template <typename T> T* find(const char* name) const {
        T* w = m_view->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Labelled fields are TLabelledEdit wrappers, and the typing and reading of text go to the
    // QLineEdit inside.
    QLineEdit* field(const char* name) const { return find<TLabelledEdit>(name)->edit(); }

    std::unique_ptr<TClientDbFixture> m_db;
    // Owned here and replaced for each test; cleanup destroys it before m_db.
    std::unique_ptr<TfmeRecords> m_view;
    int m_alpha = 0;
    // Keys from the seed table in init, mapped to the ids addClient returned; the test data tables
    // name clients by these keys.
    QMap<QString, int> m_ids;
};

void TestRecords::init() {
    // Testing mode is switched on again for every test because deleteQuestionDefaultsToNo turns it
    // off for a while.
    TMessages::setTesting(true);
    TMessages::shown().clear();
    m_db = std::make_unique<TClientDbFixture>();
    // Each seed client covers a search edge case: CR LF and LF mixed in one address, quotes, a
    // literal % and _, an accented capital, an emoji, Hebrew with a double quote and a negative
    // number.
    const struct {
        const char* key;
        QString name, address, contact, office;
    } clients[] = {
        {"alpha", QStringLiteral("Alpha Ltd"), QStringLiteral("1 High St\r\nLeeds\nLS1 1AA"),
         QStringLiteral("Ann Smith"), QStringLiteral("0113 496 0000")},
        {"quoted", QStringLiteral("Beta \"Quoted\" Co"), QString(), QStringLiteral("Bob"),
         QString()},
        {"percent", QStringLiteral("100% Organic"), QString(), QString(), QString()},
        {"hundred", QStringLiteral("Percentage 1000 Ltd"), QString(), QString(), QString()},
        {"underscore", QStringLiteral("under_score ltd"), QString(), QString(), QString()},
        {"harris", QStringLiteral("Harris Partners"), QString(), QString(), QString()},
        {"emile", QStringLiteral("Émile Café"), QStringLiteral("Rue de la Paix"), QString(),
         QString()},
        {"emoji", QStringLiteral("Smiley 🙂 Ltd"), QString(), QString(), QString()},
        {"hebrew", QStringLiteral("שלום בע\"מ"), QStringLiteral("תל אביב"), QString(), QString()},
        {"minus", QStringLiteral("Minus -1 Trading"), QString(), QString(), QString()},
    };
    for (const auto& c : clients)
        m_ids[QLatin1String(c.key)] =
            TClientDbFixture::addClient(c.name, c.address, c.contact, c.office);
    m_alpha = m_ids[QStringLiteral("alpha")];
    // The view is built after the seeding so its first list load already holds all ten clients.
    m_view.reset(makeView());
}

void TestRecords::cleanup() {
    // The view goes first, so it never exists without the fixture that holds its data.
    m_view.reset();
    m_db.reset();
}

TfmeRecords* TestRecords::makeView() {
    auto* view = new TfmeRecords;
    view->resize(900, 600);
    view->show();
    QCoreApplication::processEvents(); // the first list load runs from the event loop
    return view;
}

QList<int> TestRecords::listedIds() const {
    // Ids are read row by row in the order the list model holds them, so comparisons also check
    // the order.
    auto* model = qobject_cast<TClientListModel*>(find<QTableView>("lvSearchResults")->model());
    QList<int> ids;
    for (int r = 0; r < model->rowCount(); ++r)
        ids << model->idAt(r);
    return ids;
}

void TestRecords::modes_data() {
    // Steps: open:<key> (the public operation), menuNew (the main window's new-client command),
    // new/edit/print/delete (a click on that button), type:<name>, answer:<Yes|No|Ok|Cancel>.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("newCaption");
    QTest::addColumn<QString>("editCaption");
    QTest::addColumn<bool>("editEnabled");
    QTest::addColumn<bool>("printDeleteEnabled");
    // For example "110000" means only the first two of the six pages have visible tabs.
    QTest::addColumn<QString>("tabs"); // '1' = tab shown, by page
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("companyName");
    QTest::addColumn<QString>("message");

    // At start the New and Edit buttons read Add and Cancel, with Cancel disabled; the name field
    // is already writable, which the "add from start" row relies on.
    QTest::newRow("start") << QStringList() << "Add"
                           << "Cancel" << false << false << "110000" << 0 << false << ""
                           << "";
    QTest::newRow("viewing") << QStringList{"open:alpha"} << "New"
                             << "Edit" << true << true << "111111" << 1 << true << "Alpha Ltd"
                             << "";
    // Starting a new client from a viewed one hides every tab, and the Edit button becomes an
    // enabled Cancel.
    QTest::newRow("new from viewing") << QStringList{"open:alpha", "new"} << "Add"
                                      << "Cancel" << true << false << "000000" << 1 << false << ""
                                      << "";
    // The final "edit" clicks the button captioned Cancel, which drops the typed name and shows
    // Alpha again.
    QTest::newRow("cancel new returns to client")
        << QStringList{"open:alpha", "new", "type:Typed", "edit"} << "New"
        << "Edit" << true << true << "111111" << 1 << true << "Alpha Ltd"
        << "";
    QTest::newRow("menu new from start")
        << QStringList{"menuNew"} << "Add"
        << "Cancel" << true << false << "000000" << 1 << false << ""
        << "";
    QTest::newRow("menu new while editing")
        << QStringList{"open:alpha", "edit", "menuNew"} << "Add"
        << "Cancel" << true << false << "000000" << 1 << false << ""
        << "";
    // Cancelling a new client with nothing open goes back to the start buttons and tabs but stays
    // on page 1.
    QTest::newRow("cancel new with no client: blank page, editable")
        << QStringList{"menuNew", "edit"} << "Add"
        << "Cancel" << false << false << "110000" << 1 << false << ""
        << "";
    QTest::newRow("editing") << QStringList{"open:alpha", "edit"} << "Cancel"
                             << "Save" << true << false << "000000" << 1 << false << "Alpha Ltd"
                             << "";
    // The second "edit" clicks the same button, now captioned Save.
    QTest::newRow("save") << QStringList{"open:alpha", "edit", "type:Alpha Renamed", "edit"}
                          << "New"
                          << "Edit" << true << true << "111111" << 1 << true << "Alpha Renamed"
                          << "";
    // "type:" with nothing after it clears the name, so Save is refused with the message and the
    // view stays in editing.
    QTest::newRow("save without a name stays editing")
        << QStringList{"open:alpha", "edit", "type:", "edit"} << "Cancel"
        << "Save" << true << false << "000000" << 1 << false << ""
        << "A Company name is required for each record";
    // While editing, the New button is captioned Cancel, and clicking it discards "Changed".
    QTest::newRow("cancel edit discards")
        << QStringList{"open:alpha", "edit", "type:Changed", "new"} << "New"
        << "Edit" << true << true << "111111" << 1 << true << "Alpha Ltd"
        << "";
    QTest::newRow("add") << QStringList{"menuNew", "type:Zeta Ltd", "new"} << "New"
                         << "Edit" << true << true << "111111" << 1 << true << "Zeta Ltd"
                         << "";
    QTest::newRow("add from start") << QStringList{"type:Zeta Ltd", "new"} << "New"
                                    << "Edit" << true << true << "111111" << 1 << true << "Zeta Ltd"
                                    << "";
    // A name of only spaces counts as missing here, and the spaces are left in the field.
    QTest::newRow("add without a name")
        << QStringList{"menuNew", "type:   ", "new"} << "Add"
        << "Cancel" << true << false << "000000" << 1 << false << "   "
        << "A Company name is required for each record";
    // The duplicate check ignores case, because "ALPHA ltd" matches "Alpha Ltd"; the answer is
    // queued before the click because the question is asked during it.
    QTest::newRow("add duplicate, cancelled")
        << QStringList{"menuNew", "type:ALPHA ltd", "answer:Cancel", "new"} << "Add"
        << "Cancel" << true << false << "000000" << 1 << false << "ALPHA ltd"
        << "A record already exists with this company name, continue to create this record?";
    QTest::newRow("add duplicate, confirmed")
        << QStringList{"menuNew", "type:ALPHA ltd", "answer:Ok", "new"} << "New"
        << "Edit" << true << true << "111111" << 1 << true << "ALPHA ltd"
        << "A record already exists with this company name, continue to create this record?";
    // After a delete, page 1 keeps the start tabs and read-only fields, with Edit captioned Cancel
    // and disabled.
    QTest::newRow("delete") << QStringList{"open:alpha", "answer:Yes", "delete"} << "New"
                            << "Cancel" << false << false << "110000" << 1 << true << ""
                            << "Are you sure you want to delete this client?";
    QTest::newRow("delete declined")
        << QStringList{"open:alpha", "answer:No", "delete"} << "New"
        << "Edit" << true << true << "111111" << 1 << true << "Alpha Ltd"
        << "Are you sure you want to delete this client?";
    QTest::newRow("new after delete")
        << QStringList{"open:alpha", "answer:Yes", "delete", "new"} << "Add"
        << "Cancel" << true << false << "000000" << 1 << false << ""
        << "Are you sure you want to delete this client?";
}

void TestRecords::modes() {
    QFETCH(QStringList, steps);
    QFETCH(QString, newCaption);
    QFETCH(QString, editCaption);
    QFETCH(bool, editEnabled);
    QFETCH(bool, printDeleteEnabled);
    QFETCH(QString, tabs);
    QFETCH(int, page);
    QFETCH(bool, readOnly);
    QFETCH(QString, companyName);
    QFETCH(QString, message);

    auto* btnNew = find<QPushButton>("btnNewClient");
    auto* btnEdit = find<QPushButton>("btnEditClient");
    auto* btnPrint = find<QPushButton>("btnPrintClient");
    auto* btnDelete = find<QPushButton>("btnDeleteClient");
    QLineEdit* name = field("ledtCompanyName");
    for (const QString& step : steps) {
        // The argument is whatever follows the first colon, so "type:" gives an empty string.
        const QString arg = step.section(u':', 1);
        if (step.startsWith(QLatin1String("open:")))
            m_view->OpenClient(m_ids.value(arg));
        else if (step == QLatin1String("menuNew")) {
            // This pair of calls stands in for the main window's new-client command.
            m_view->btnNewClientClick();
            m_view->ShowBlankClient();
        } else if (step == QLatin1String("new"))
            QTest::mouseClick(btnNew, Qt::LeftButton);
        else if (step == QLatin1String("edit"))
            QTest::mouseClick(btnEdit, Qt::LeftButton);
        else if (step == QLatin1String("delete"))
            QTest::mouseClick(btnDelete, Qt::LeftButton);
        else if (step.startsWith(QLatin1String("type:"))) {
            QVERIFY2(!name->isReadOnly(), qPrintable(step));
            // Selecting everything first makes the typed text replace the name; typing an empty
            // string changes nothing, so the field is cleared explicitly.
            name->selectAll();
            QTest::keyClicks(name, arg);
            if (arg.isEmpty())
                name->clear();
        } else if (step.startsWith(QLatin1String("answer:"))) {
            // Any answer other than Yes, No or Ok is taken as Cancel.
            const QMessageBox::StandardButton answer =
                arg == QLatin1String("Yes")  ? QMessageBox::Yes
                : arg == QLatin1String("No") ? QMessageBox::No
                : arg == QLatin1String("Ok") ? QMessageBox::Ok
                                             : QMessageBox::Cancel;
            TMessages::setNextAnswer(answer);
        }
    }

    // The & mnemonic markers are removed so only the visible caption is compared.
    QCOMPARE(btnNew->text().remove(u'&'), newCaption);
    QCOMPARE(btnEdit->text().remove(u'&'), editCaption);
    QVERIFY(btnNew->isEnabled());
    QCOMPARE(btnEdit->isEnabled(), editEnabled);
    QCOMPARE(btnPrint->isEnabled(), printDeleteEnabled);
    QCOMPARE(btnDelete->isEnabled(), printDeleteEnabled);
    QString shown;
    // Builds one character per page, '1' for a visible tab, in the same form as the tabs column.
    for (int i = 0; i < m_view->pcRecords()->count(); ++i)
        shown += m_view->pcRecords()->isTabVisible(i) ? u'1' : u'0';
    QCOMPARE(shown, tabs);
    QCOMPARE(m_view->pcRecords()->currentIndex(), page);
    QVERIFY(m_view->pcRecords()->currentWidget()->isVisible());
    QCOMPARE(name->isReadOnly(), readOnly);
    QCOMPARE(find<QPlainTextEdit>("memAddress")->isReadOnly(), readOnly);
    QCOMPARE(name->text(), companyName);
    // Only the last message shown is compared, or an empty string when none was shown.
    QCOMPARE(TMessages::shown().isEmpty() ? QString() : TMessages::shown().last(), message);
    // What the page shows is what the database holds for the open client.
    if (readOnly && m_view->Client().id > 0) {
        TQuery q(QStringLiteral("SELECT ledtCompanyName FROM client WHERE id = ?"));
        q.bind(m_view->Client().id).exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), companyName);
    }
}

void TestRecords::quickSearch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // client keys, in id order

    // Matching is a case-insensitive substring search over name, contact, address and office
    // number, and the expected keys follow the seed table's order.
    QTest::newRow("empty lists all")
        << "" << QStringList{"alpha",  "quoted", "percent", "hundred", "underscore",
                             "harris", "emile",  "emoji",   "hebrew",  "minus"};
    QTest::newRow("part of a name, any case")
        << "ltd" << QStringList{"alpha", "hundred", "underscore", "emoji"};
    QTest::newRow("contact") << "smith" << QStringList{"alpha"};
    QTest::newRow("address across lines") << "leeds" << QStringList{"alpha"};
    QTest::newRow("office number") << "496 0" << QStringList{"alpha"};
    // A number that is no client's id is searched as plain text instead of opening a client.
    QTest::newRow("number no client has is searched as text") << "0113" << QStringList{"alpha"};
    QTest::newRow("minus one as text") << "-1" << QStringList{"minus"};
    QTest::newRow("double quote") << "\"Quoted\"" << QStringList{"quoted"};
    // The lone quote finds both the quoted English name and the Hebrew name, which contains a
    // double quote.
    QTest::newRow("lone double quote") << "\"" << QStringList{"quoted", "hebrew"};
    // % and _ match only themselves and are never wildcards: "100%" does not find "Percentage 1000
    // Ltd".
    QTest::newRow("percent is literal") << "100%" << QStringList{"percent"};
    QTest::newRow("underscore is literal") << "r_s" << QStringList{"underscore"};
    // The quote and SQL text match nothing, so the input is searched as literal text.
    QTest::newRow("single quote and SQL") << "' OR 1=1 --" << QStringList();
    QTest::newRow("accented, other case") << "ÉMILE" << QStringList{"emile"};
    QTest::newRow("emoji") << "🙂" << QStringList{"emoji"};
    QTest::newRow("right-to-left") << "בע\"מ" << QStringList{"hebrew"};
    QTest::newRow("right-to-left address") << "אביב" << QStringList{"hebrew"};
    QTest::newRow("very long text") << QString(20000, u'x') << QStringList();
    QTest::newRow("no match") << "nothing like this" << QStringList();
}

void TestRecords::quickSearch() {
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QList<int> ids;
    for (const QString& key : expected)
        ids << m_ids.value(key);

    QLineEdit* box = find<QLineEdit>("edtQuickSearch");
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return); // "Go" is the default: Enter runs it
    QCOMPARE(listedIds(), ids);
    // A search leaves the view in Start mode and keeps what was typed in the box.
    QCOMPARE(m_view->Mode(), TRecordsMode::Start);
    QCOMPARE(box->text(), text);

    // Clear lists every client again and leaves the typed text.
    QTest::mouseClick(find<QPushButton>("btnClearSearch"), Qt::LeftButton);
    // Clear lists every client again without emptying the search box.
    QCOMPARE(listedIds().size(), m_ids.size());
    QCOMPARE(box->text(), text);
}

void TestRecords::quickSearchNumberOpensClient() {
    QLineEdit* box = find<QLineEdit>("edtQuickSearch");
    box->setText(QStringLiteral("smith"));
    QTest::mouseClick(find<QPushButton>("btnGo"), Qt::LeftButton);
    QCOMPARE(listedIds(), QList<int>{m_alpha});

    const int hebrew = m_ids.value(QStringLiteral("hebrew"));
    // A client's id typed as the search opens that client directly.
    box->setText(QString::number(hebrew));
    QTest::mouseClick(find<QPushButton>("btnGo"), Qt::LeftButton);
    QCOMPARE(m_view->Client().id, hebrew);
    QCOMPARE(m_view->Mode(), TRecordsMode::Viewing);
    QCOMPARE(field("ledtCompanyName")->text(), QStringLiteral("שלום בע\"מ"));
    // Opening a client by id does not replace the last list condition, so only Alpha from the
    // "smith" search is still listed.
    QCOMPARE(listedIds(), QList<int>{m_alpha}); // the list's condition is kept
}

void TestRecords::listShowsAddressOnOneLineAndKeepsSelection() {
    auto* view = find<QTableView>("lvSearchResults");
    auto* model = qobject_cast<TClientListModel*>(view->model());
    // The tester watches the model for the whole test and reports any broken model rule as a
    // QtTest failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->columnCount(), 5);
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, QStringList({"Client ID", "Company name", "Address", "Primary contact",
                                   "Office tel"}));
    const int row = model->rowOfId(m_alpha);
    QCOMPARE(model->index(row, 0).data().toString(), QString::number(m_alpha));
    // The CR LF and the LF in Alpha's address each become one space, giving a single line.
    QCOMPARE(model->index(row, 2).data().toString(), QStringLiteral("1 High St Leeds LS1 1AA"));

    // The selected client stays selected over Refresh, and a double click opens it.
    const int harris = m_ids.value(QStringLiteral("harris"));
    view->selectRow(model->rowOfId(harris));
    // A client is added straight into the database, so the list changes only when Refresh is
    // clicked.
    TClientDbFixture::addClient(QStringLiteral("Aardvark"));
    QTest::mouseClick(find<QPushButton>("btnRefresh"), Qt::LeftButton);
    QCOMPARE(model->rowCount(), m_ids.size() + 1);
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    // The selection follows Harris's id, not its row number, across the reload that now has eleven
    // rows.
    QCOMPARE(model->idAt(selected.first().row()), harris);

    // The selection keeps its highlight while another control has the focus.
    const QPalette palette = view->palette();
    // The inactive highlight colours equal the active ones, so the selection still looks selected
    // while another control has focus.
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::HighlightedText),
             palette.color(QPalette::Active, QPalette::HighlightedText));

    // Enter on the list opens the selected client, as a double click does.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(m_view->Client().id, harris);
    // Back on the search page; a click selects Alpha, then the double click opens it and switches
    // to the details page.
    m_view->pcRecords()->setCurrentIndex(int(TfmeRecords::SearchPage));
    view->selectRow(model->rowOfId(m_alpha));
    const QRect cell =
        view->visualRect(view->selectionModel()->selectedRows().first().siblingAtColumn(1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_view->Client().id, m_alpha);
    QCOMPARE(m_view->pcRecords()->currentIndex(), int(TfmeRecords::DetailsPage));
}

void TestRecords::saveLeavesListUntilRefresh() {
    auto* model = qobject_cast<TClientListModel*>(find<QTableView>("lvSearchResults")->model());
    const int row = model->rowOfId(m_alpha);
    m_view->OpenClient(m_alpha);
    m_view->btnEditClientClick();
    field("ledtCompanyName")->setText(QStringLiteral("Alpha Renamed"));
    m_view->btnSaveClientClick();
    // After the save, the list row still shows the old name until it is reloaded.
    QCOMPARE(model->index(row, 1).data().toString(), QStringLiteral("Alpha Ltd"));
    m_view->btnRefreshClick();
    QCOMPARE(model->index(model->rowOfId(m_alpha), 1).data().toString(),
             QStringLiteral("Alpha Renamed"));
}

void TestRecords::addStoresEveryField() {
    m_view->btnNewClientClick();
    const char* const names[] = {"ledtCompanyName", "ledtPrimaryContact", "ledtPosition",
                                 "ledtOffice",      "ledtEmail",          "ledtFax",
                                 "ledtWebsite",     "ledtReference",      "ledtOther1",
                                 "ledtOther2",      "ledtOther3"};
    for (const char* name : names) {
        QLineEdit* edit = field(name);
        // Each field gets its own name plus " ü", so the database check can tell every column
        // apart and also sees non-ASCII text kept.
        edit->setText(QString::fromLatin1(name) + QStringLiteral(" ü"));
    }
    find<QPlainTextEdit>("memAddress")->setPlainText(QStringLiteral("Line 1\nLine 2"));
    find<QPlainTextEdit>("memNotes")->setPlainText(QStringLiteral("Notes 'n' \"quotes\""));
    // In New mode this button is captioned Add, and the click stores the client.
    QTest::mouseClick(find<QPushButton>("btnNewClient"), Qt::LeftButton);
    const int id = m_view->Client().id;
    // The new id must be above the last seeded client's id.
    QVERIFY(id > m_ids.value(QStringLiteral("minus")));
    QCOMPARE(m_view->Mode(), TRecordsMode::Viewing);
    QVERIFY(listedIds().contains(id)); // listed under the (empty) current condition

    TQuery q(QStringLiteral("SELECT * FROM client WHERE id = ?"));
    q.bind(id).exec();
    QVERIFY(q.next());
    for (const char* name : names)
        QCOMPARE(q.value(QString::fromLatin1(name)).toString(),
                 QString::fromLatin1(name) + QStringLiteral(" ü"));
    // Lines are stored in CR LF, whatever the memo hands back.
    QCOMPARE(q.value(QStringLiteral("memAddress")).toString(), QStringLiteral("Line 1\r\nLine 2"));
    QCOMPARE(q.value(QStringLiteral("memNotes")).toString(),
             QStringLiteral("Notes 'n' \"quotes\""));
}

void TestRecords::deleteRemovesDocumentsAndNotesButKeepsAccounts() {
    const QString id = QString::number(m_alpha);
    // One row per related table: letters, notes and sessions use clientid, while contacts and
    // accounts use client_id.
    TQuery::execute(QStringLiteral("INSERT INTO letters (clientid) VALUES (") + id + u')');
    TQuery::execute(QStringLiteral("INSERT INTO notes (clientid) VALUES (") + id + u')');
    TQuery::execute(QStringLiteral("INSERT INTO sessions (clientid) VALUES (") + id + u')');
    TQuery::execute(QStringLiteral("INSERT INTO contacts (client_id) VALUES (") + id + u')');
    TQuery::execute(QStringLiteral("INSERT INTO accounts (client_id) VALUES (") + id + u')');
    m_view->OpenClient(m_alpha);
    TMessages::setNextAnswer(QMessageBox::Yes);
    m_view->btnDeleteClientClick();
    const QString where = QStringLiteral(" WHERE clientid = ") + id;
    QCOMPARE(
        TClientDbFixture::count(QStringLiteral("SELECT COUNT(*) FROM client WHERE id = ") + id), 0);
    QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT COUNT(*) FROM letters") + where), 0);
    QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT COUNT(*) FROM notes") + where), 0);
    QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT COUNT(*) FROM sessions") + where), 0);
    const QString kept = QStringLiteral(" WHERE client_id = ") + id;
    QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT COUNT(*) FROM contacts") + kept), 1);
    QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT COUNT(*) FROM accounts") + kept), 1);
    QVERIFY(!listedIds().contains(m_alpha));
    // After a delete no client is open, which the view reports as id -1.
    QCOMPARE(m_view->Client().id, -1);
    m_view->btnDeleteClientClick(); // nothing open: ignored without a question
    // Only the first delete question was recorded, so the second click asked nothing.
    QCOMPARE(TMessages::shown().size(), 1);
}

void TestRecords::otherLabelsFollowSettings() {
    auto* other1 = find<TLabelledEdit>("ledtOther1");
    QCOMPARE(other1->caption(), QStringLiteral("Other 1"));
    m_db->settings().Other1Name = QStringLiteral("Insurer");
    m_db->settings().Other3Name = QStringLiteral("Policy no.");
    // This client is added behind the view's back; the list count below shows that
    // RefreshAfterSettings also reloads the list.
    TClientDbFixture::addClient(QStringLiteral("Late arrival"));
    m_view->RefreshAfterSettings();
    QCOMPARE(other1->caption(), QStringLiteral("Insurer"));
    QCOMPARE(other1->edit()->accessibleName(), QStringLiteral("Insurer"));
    // Other2 has no name set, so it keeps its default caption.
    QCOMPARE(find<TLabelledEdit>("ledtOther2")->caption(), QStringLiteral("Other 2"));
    QCOMPARE(find<TLabelledEdit>("ledtOther3")->caption(), QStringLiteral("Policy no."));
    QCOMPARE(listedIds().size(), m_ids.size() + 1);
}

void TestRecords::readerHearsWhatTheScreenShows_data() {
    QTest::addColumn<QStringList>("steps");
    // Each row ends in a mode, checked before the accessibility check runs on the whole view in
    // that state.
    QTest::addColumn<TRecordsMode>("mode");
    QTest::newRow("start") << QStringList() << TRecordsMode::Start;
    QTest::newRow("blank") << QStringList{"blank"} << TRecordsMode::Blank;
    QTest::newRow("new") << QStringList{"new"} << TRecordsMode::New;
    QTest::newRow("viewing") << QStringList{"open"} << TRecordsMode::Viewing;
    QTest::newRow("editing") << QStringList{"open", "edit"} << TRecordsMode::Editing;
    QTest::newRow("viewing after save")
        << QStringList{"open", "edit", "save"} << TRecordsMode::Viewing;
    QTest::newRow("deleted") << QStringList{"open", "delete"} << TRecordsMode::Deleted;
    QTest::newRow("free fields renamed") << QStringList{"open", "rename"} << TRecordsMode::Viewing;
    QTest::newRow("search page, text typed")
        << QStringList{"open", "search"} << TRecordsMode::Viewing;
}

void TestRecords::readerHearsWhatTheScreenShows() {
    QFETCH(QStringList, steps);
    QFETCH(TRecordsMode, mode);
    for (const QString& step : steps) {
        if (step == QLatin1String("blank"))
            m_view->ShowBlankClient();
        else if (step == QLatin1String("new"))
            m_view->btnNewClientClick();
        else if (step == QLatin1String("open"))
            m_view->OpenClient(m_alpha);
        else if (step == QLatin1String("edit"))
            QTest::mouseClick(find<QPushButton>("btnEditClient"), Qt::LeftButton);
        else if (step == QLatin1String("save"))
            QTest::mouseClick(find<QPushButton>("btnEditClient"), Qt::LeftButton);
        else if (step == QLatin1String("delete")) {
            TMessages::setNextAnswer(QMessageBox::Yes);
            QTest::mouseClick(find<QPushButton>("btnDeleteClient"), Qt::LeftButton);
        } else if (step == QLatin1String("rename")) {
            m_db->settings().Other1Name = QStringLiteral("Insurer");
            m_view->RefreshAfterSettings();
        } else if (step == QLatin1String("search")) {
            // Changing to the search page and typing leaves the mode at Viewing.
            m_view->pcRecords()->setCurrentIndex(int(TfmeRecords::SearchPage));
            find<QLineEdit>("edtQuickSearch")->setText(QStringLiteral("alpha"));
        }
    }
    QCOMPARE(m_view->Mode(), mode);
    QVERIFY2_ACCESSIBLE(m_view.get());
}

void TestRecords::closingAsksAboutUnsavedClient_data() {
    // Steps as in modes(); then the view is asked whether the window may close.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("answer"); // to "Save changes to this client?"; empty: not asked
    QTest::addColumn<bool>("canClose");
    QTest::addColumn<TRecordsMode>("mode");
    QTest::addColumn<QString>("stored"); // Alpha's company name in the database afterwards
    QTest::addColumn<int>("clients");    // clients in the database afterwards

    // The ten clients seeded in init.
    const int n = 10;
    QTest::newRow("viewing: nothing to ask")
        << QStringList{"open"} << "" << true << TRecordsMode::Viewing << "Alpha Ltd" << n;
    QTest::newRow("editing, nothing typed")
        << QStringList{"open", "edit"} << "" << true << TRecordsMode::Editing << "Alpha Ltd" << n;
    QTest::newRow("editing, yes saves")
        << QStringList{"open", "edit", "type:Alpha Renamed"} << "Yes" << true
        << TRecordsMode::Viewing << "Alpha Renamed" << n;
    QTest::newRow("editing, no discards")
        << QStringList{"open", "edit", "type:Alpha Renamed"} << "No" << true
        << TRecordsMode::Viewing << "Alpha Ltd" << n;
    QTest::newRow("editing, cancel keeps the edit")
        << QStringList{"open", "edit", "type:Alpha Renamed"} << "Cancel" << false
        << TRecordsMode::Editing << "Alpha Ltd" << n;
    // Yes tries to save, the empty name fails it, and the window must stay open.
    QTest::newRow("editing, yes with no name stays open")
        << QStringList{"open", "edit", "type:"} << "Yes" << false << TRecordsMode::Editing
        << "Alpha Ltd" << n;
    QTest::newRow("new, nothing typed")
        << QStringList{"new"} << "" << true << TRecordsMode::New << "Alpha Ltd" << n;
    QTest::newRow("new, yes adds") << QStringList{"new", "type:Zeta Ltd"} << "Yes" << true
                                   << TRecordsMode::Viewing << "Alpha Ltd" << n + 1;
    // Discarding a new client leaves a blank page in Blank mode.
    QTest::newRow("new, no discards") << QStringList{"new", "type:Zeta Ltd"} << "No" << true
                                      << TRecordsMode::Blank << "Alpha Ltd" << n;
    QTest::newRow("new, cancel keeps the entry") << QStringList{"new", "type:Zeta Ltd"} << "Cancel"
                                                 << false << TRecordsMode::New << "Alpha Ltd" << n;
}

void TestRecords::closingAsksAboutUnsavedClient() {
    QFETCH(QStringList, steps);
    QFETCH(QString, answer);
    QFETCH(bool, canClose);
    QFETCH(TRecordsMode, mode);
    QFETCH(QString, stored);
    QFETCH(int, clients);

    QLineEdit* name = field("ledtCompanyName");
    for (const QString& step : steps) {
        if (step == QLatin1String("open"))
            m_view->OpenClient(m_alpha);
        else if (step == QLatin1String("new"))
            m_view->btnNewClientClick();
        else if (step == QLatin1String("edit"))
            QTest::mouseClick(find<QPushButton>("btnEditClient"), Qt::LeftButton);
        else if (step.startsWith(QLatin1String("type:"))) {
            name->selectAll();
            QTest::keyClicks(name, step.section(u':', 1));
            // An empty "type:" step erases the selected name with Delete.
            if (step == QLatin1String("type:"))
                QTest::keyClick(name, Qt::Key_Delete);
        }
    }
    // No answer is queued when the question is not expected.
    if (answer == QLatin1String("Yes"))
        TMessages::setNextAnswer(QMessageBox::Yes);
    else if (answer == QLatin1String("No"))
        TMessages::setNextAnswer(QMessageBox::No);
    else if (answer == QLatin1String("Cancel"))
        TMessages::setNextAnswer(QMessageBox::Cancel);
    // Messages from the steps are dropped so only the question from CanClose is checked; value(0)
    // gives an empty string when nothing was asked.
    TMessages::shown().clear();

    QCOMPARE(m_view->CanClose(), canClose);
    QCOMPARE(TMessages::shown().value(0),
             answer.isEmpty() ? QString() : QStringLiteral("Save changes to this client?"));
    QCOMPARE(m_view->Mode(), mode);
    QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT COUNT(*) FROM client")), clients);
    TQuery q(QStringLiteral("SELECT ledtCompanyName FROM client WHERE id = ?"));
    q.bind(m_alpha).exec();
    QVERIFY(q.next());
    // Alpha's stored name shows whether the edit was saved or discarded; the new-client rows
    // expect it unchanged.
    QCOMPARE(q.value(0).toString(), stored);
}

void TestRecords::deleteQuestionDefaultsToNo() {
    // Through the real message box: Enter on the delete question keeps the client.
    m_view->OpenClient(m_alpha);
    // With testing off, a real QMessageBox opens; the zero-delay timer fires inside its modal
    // event loop, records the text and presses Return to take the default button.
    TMessages::setTesting(false);
    QString asked;
    QTimer::singleShot(0, this, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(find<QPushButton>("btnDeleteClient"), Qt::LeftButton);
    // Testing mode is switched back on right after the click before anything else is checked.
    TMessages::setTesting(true);
    QCOMPARE(asked, QStringLiteral("Are you sure you want to delete this client?"));
    // lastDefaultButton confirms that the Return press hit No because No was the default.
    QCOMPARE(TMessages::lastDefaultButton(), QMessageBox::No);
    QCOMPARE(m_view->Client().id, m_alpha);
    QCOMPARE(m_view->Mode(), TRecordsMode::Viewing);
    QCOMPARE(TClientDbFixture::count(QStringLiteral("SELECT COUNT(*) FROM client WHERE id = ") +
                                     QString::number(m_alpha)),
             1);
}

void TestRecords::keyboardSavesAndCancelsOnlyWhileEntering_data() {
    // "edit empty" starts like "edit" but erases the name instead of typing.
    QTest::addColumn<QString>("start"); // open (viewing), edit, new
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<TRecordsMode>("mode");
    QTest::addColumn<QString>("stored"); // the company name held for the typed client
    QTest::addColumn<QString>("message");

    const QString required = QStringLiteral("A Company name is required for each record");
    QTest::newRow("editing, Ctrl+S saves")
        << "edit" << QKeySequence(QKeySequence::Save) << TRecordsMode::Viewing << "Typed"
        << "";
    QTest::newRow("editing, Esc cancels")
        << "edit" << QKeySequence(QKeySequence::Cancel) << TRecordsMode::Viewing << "Alpha Ltd"
        << "";
    QTest::newRow("editing, Ctrl+S with no name")
        << "edit empty" << QKeySequence(QKeySequence::Save) << TRecordsMode::Editing << "Alpha Ltd"
        << required;
    QTest::newRow("new, Ctrl+S adds")
        << "new" << QKeySequence(QKeySequence::Save) << TRecordsMode::Viewing << "Typed"
        << "";
    QTest::newRow("new, Esc cancels")
        << "new" << QKeySequence(QKeySequence::Cancel) << TRecordsMode::Viewing << "Alpha Ltd"
        << "";
    QTest::newRow("viewing, Ctrl+S does nothing")
        << "open" << QKeySequence(QKeySequence::Save) << TRecordsMode::Viewing << "Alpha Ltd"
        << "";
    QTest::newRow("viewing, Esc does nothing")
        << "open" << QKeySequence(QKeySequence::Cancel) << TRecordsMode::Viewing << "Alpha Ltd"
        << "";
}

void TestRecords::keyboardSavesAndCancelsOnlyWhileEntering() {
    QFETCH(QString, start);
    QFETCH(QKeySequence, keys);
    QFETCH(TRecordsMode, mode);
    QFETCH(QString, stored);
    QFETCH(QString, message);

    // The Alt mnemonics and the shortcuts need the view to be the active window.
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    m_view->OpenClient(m_alpha);
    QLineEdit* name = field("ledtCompanyName");
    // startsWith also covers "edit empty"; Alt+E and Alt+N press the Edit and New buttons through
    // their mnemonics.
    if (start.startsWith(QLatin1String("edit")))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier); // mnemonic
    else if (start == QLatin1String("new"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    if (start != QLatin1String("open")) {
        QTRY_VERIFY(!name->isReadOnly()); // a mnemonic clicks the button with its animation
        name->setFocus();
        name->selectAll();
        if (start == QLatin1String("edit empty"))
            QTest::keyClick(name, Qt::Key_Delete);
        else
            QTest::keyClicks(name, QStringLiteral("Typed"));
    } else {
        // In viewing mode the focus goes to the notes memo, so the keys start from an editable
        // control.
        find<QPlainTextEdit>("memNotes")->setFocus();
    }
    TMessages::shown().clear();
    QTest::keySequence(QApplication::focusWidget(), keys);

    QCOMPARE(m_view->Mode(), mode);
    QCOMPARE(TMessages::shown().value(0), message);
    // A saved or cancelled entry ends in Viewing with the shown client (the added one after Ctrl+S
    // on a new client); otherwise Alpha's row is checked.
    const int id = mode == TRecordsMode::Viewing ? m_view->Client().id : m_alpha;
    TQuery q(QStringLiteral("SELECT ledtCompanyName FROM client WHERE id = ?"));
    q.bind(id).exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), stored);
}

void TestRecords::mnemonicsAreUniqueInEveryMode() {
    // Collects the mnemonic of every button visible on the current page; each must have one, and a
    // repeated letter fails with that button's text.
    const auto letters = [this] {
        QStringList keys;
        for (QPushButton* b : m_view->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(m_view.get()) ||
                !m_view->pcRecords()->currentWidget()->isAncestorOf(b))
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(b->text()));
            QVERIFY2(!keys.contains(mnemonic.toString()), qPrintable(b->text()));
            keys << mnemonic.toString();
        }
    };
    // The order matters: New starts from Start, and Editing edits the client opened for Viewing.
    for (const TRecordsMode mode :
         {TRecordsMode::Start, TRecordsMode::New, TRecordsMode::Viewing, TRecordsMode::Editing}) {
        if (mode == TRecordsMode::New)
            m_view->btnNewClientClick();
        else if (mode == TRecordsMode::Viewing)
            m_view->OpenClient(m_alpha);
        else if (mode == TRecordsMode::Editing)
            m_view->btnEditClientClick();
        // The details page is shown explicitly, even in Start mode, so its buttons are the ones
        // checked; switching page does not change the mode.
        m_view->pcRecords()->setCurrentIndex(int(TfmeRecords::DetailsPage));
        QCOMPARE(m_view->Mode(), mode);
        letters();
    }
}

// QTEST_MAIN creates the application object and runs every private slot in order.
QTEST_MAIN(TestRecords)
#include "tst_records.moc"
