// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "data/dberror.h"
#include "data/query.h"
#include "dbfixture.h"
#include "documents/letter.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>
#include <optional>

// Lets QFETCH and addColumn carry an optional category, so a row can tell "no filter" (empty
// optional) from "empty category" (an empty string).
Q_DECLARE_METATYPE(std::optional<QString>)

class TestLetter : public QObject {
    Q_OBJECT

private:
    // Returns the first column of the first result row, or -1 when there is none. Used for counts
    // and, in the delete test, for the single remaining id.
    static int count(const QString& sql) {
        TQuery q(sql);
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
    // TLetterTemplate converts to a TLetter pointer, so one test body can exercise both tables
    // through the base type.
    static std::unique_ptr<TLetter> make(bool templ, int owner) {
        if (templ)
            return std::make_unique<TLetterTemplate>(owner);
        return std::make_unique<TLetter>(owner);
    }

private slots:
    // Points the installed-files directory at the build-time share folder before any fixture opens
    // a database.
    void initTestCase() { TAppPaths::setInstalledDir(QStringLiteral(QUILLON_SHARE_DIR)); }

    void saveAppendsThenUpdates_data() {
        QTest::addColumn<bool>("templ");
        QTest::addColumn<int>("owner");
        QTest::addColumn<QString>("table");
        QTest::newRow("client document") << false << 12 << QStringLiteral("letters");
        QTest::newRow("general document")
            << false << int(DocumentOwner::General) << QStringLiteral("letters");
        QTest::newRow("client template")
            << true << int(DocumentOwner::ClientTemplate) << QStringLiteral("letter_templates");
    }
    void saveAppendsThenUpdates() {
        QFETCH(bool, templ);
        QFETCH(int, owner);
        QFETCH(QString, table);
        DbFixture db;
        auto doc = make(templ, owner);
        QCOMPARE(doc->tablename, table);
        // The body mixes RTF backslashes, double quotes and a non-ASCII letter so the blob and
        // text columns are checked byte for byte.
        const QByteArray body("{\\rtf1\\ansi Dear \"Émile\",\\par}");
        doc->Save(QStringLiteral("Engagement \"letter\""), QStringLiteral("Letter"), body, 45000.5,
                  DocumentSource::Editor, 1, QStringLiteral("Dear \"Émile\","));
        // The first Save appends and sets id. The second must update that same row instead of
        // adding one.
        const int first = doc->id;
        QVERIFY(first > 0);
        doc->Save(QStringLiteral("Renamed"), QString(), body + "x", 45001.25,
                  DocumentSource::Editor, 2, QStringLiteral("text"));
        QCOMPARE(doc->id, first);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ") + table), 1);

        // Loaded through an object built with a different owner, -7, to show that Load does not
        // overwrite clientid from the row.
        auto loaded = make(templ, -7);
        loaded->Load(first);
        QCOMPARE(loaded->id, first);
        QCOMPARE(loaded->clientid, -7); // Load keeps the owner given at construction
        QCOMPARE(loaded->desc, QStringLiteral("Renamed"));
        // Saved with a null QString category, which reads back empty. The count below shows it was
        // stored as an empty string, not NULL.
        QCOMPARE(loaded->category, QString());
        QCOMPARE(loaded->type, 2);
        QCOMPARE(loaded->date, 45001.25);
        QCOMPARE(loaded->source, int(DocumentSource::Editor));
        QCOMPARE(loaded->letter, QStringLiteral("text"));
        QCOMPARE(loaded->file, body + "x");
        // Every row keeps the owner from the saving object and a non-NULL category, so this count
        // must be zero.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM ") + table +
                       QStringLiteral(" WHERE category IS NULL OR clientid <> ") +
                       QString::number(owner)),
                 0);
    }

    void addLeavesIdAndAppends() {
        DbFixture db;
        TLetter doc(3);
        doc.Add(QStringLiteral("a"), QStringLiteral("c"), QByteArray("b"), 1.0, 0, 0, QString());
        doc.Add(QStringLiteral("a"), QStringLiteral("c"), QByteArray("b"), 1.0, 0, 0, QString());
        // Add inserts without recording the new id, so two calls give two rows and doc.id stays 0.
        QCOMPARE(doc.id, 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM letters WHERE clientid = 3")), 2);
    }

    void missingRowLoadsEmptyAndSaveAppends() {
        DbFixture db;
        TLetter doc(4);
        doc.Save(QStringLiteral("x"), QString(), QByteArray("body"), 2.0, 1, 3,
                 QStringLiteral("f.pdf"));
        // Offsetting the known id by 100 names a row that does not exist. Load then resets every
        // field, including id, to zero or empty.
        doc.Load(doc.id + 100);
        QCOMPARE(doc.id, 0);
        QCOMPARE(doc.desc, QString());
        QCOMPARE(doc.type, 0);
        QCOMPARE(doc.source, 0);
        QCOMPARE(doc.date, 0.0);
        QVERIFY(doc.file.isEmpty());
        // With id back at 0, this Save appends instead of updating, which gives two rows.
        doc.Save(QStringLiteral("y"), QString(), QByteArray(), 2.0, 0, 0, QString());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM letters")), 2);
    }

    void emptyBodyStoresEmptyBlob() {
        DbFixture db;
        TLetter doc(5);
        doc.Save(QStringLiteral("empty"), QString(), QByteArray(), 1.0, 0, 0, QString());
        // An empty QByteArray must be stored as a zero-length blob, not NULL, so reading it back
        // gives an empty body rather than a missing one.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM letters WHERE \"file\" IS NOT NULL AND "
                                      "length(\"file\") = 0")),
                 1);
        TLetter loaded(5);
        loaded.Load(doc.id);
        QVERIFY(loaded.file.isEmpty());
    }

    void largeAttachmentIsByteExact() {
        DbFixture db;
        QByteArray bytes(20 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator gen(42);
        // 20 MiB divided by 4 is 5242880 words, filling the whole buffer. The fixed seed makes the
        // content repeat on every run.
        gen.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        bytes[0] = '\0'; // a NUL at the start must not cut the stream
        TLetter doc(6);
        doc.Save(QStringLiteral("scan"), QString(), bytes, 1.0, DocumentSource::AttachedFile, 5,
                 QStringLiteral("scan.pdf"));
        TLetter loaded(6);
        loaded.Load(doc.id);
        QCOMPARE(loaded.file.size(), bytes.size());
        QVERIFY(loaded.file == bytes);
        QCOMPARE(loaded.letter, QStringLiteral("scan.pdf"));
    }

    void deleteRemovesOnlyThatRow() {
        DbFixture db;
        TLetterTemplate a(-2), b(-2);
        a.Save(QStringLiteral("a"), QString(), QByteArray(), 1.0, 0, 0, QString());
        b.Save(QStringLiteral("b"), QString(), QByteArray(), 1.0, 0, 0, QString());
        TLetterTemplate other(-1);
        // Deletion goes by id only. An object with owner -1 removes a row saved under -2.
        other.Delete(a.id);
        other.Delete(a.id + 1000); // a missing row is no error
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM letter_templates")), 1);
        // One row remains, so the id query returns b's id alone.
        QCOMPARE(count(QStringLiteral("SELECT id FROM letter_templates")), b.id);
    }

    void categoriesPerType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("first");
        QTest::newRow("general") << 0 << QStringLiteral("General");
        QTest::newRow("letters") << 1 << QStringLiteral("Letter");
        QTest::newRow("other") << 5 << QStringLiteral("Other");
        QTest::newRow("no row") << 9 << QString();
    }
    void categoriesPerType() {
        QFETCH(int, type);
        QFETCH(QString, first);
        DbFixture db;
        const QString categories = TLetter::GetCategories(type);
        // The category list is joined with CRLF, so the first entry is the text before the first
        // break.
        QCOMPARE(categories.split(QStringLiteral("\r\n")).first(), first);
        // Types with categories yield at least one line break. A type with no row, such as 9,
        // yields an empty string with none.
        QCOMPARE(categories.contains(QLatin1Char('\n')), !first.isEmpty());
    }

    // Templates a, b, d for clients and c, e general; d and e carry a double quote in their
    // category. Rows name the descriptions expected, in id order.
    void templateList_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("type");
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QStringList>("expected");
        // An empty optional means no category filter. This differs from std::optional(QString()),
        // which filters for the empty category.
        const std::optional<QString> any;
        const QString quoted = QStringLiteral("Say \"hi\"");
        QTest::newRow("client group") << -1 << -1 << any << false << QStringList{"a", "b", "d"};
        QTest::newRow("general group") << -2 << -1 << any << false << QStringList{"c", "e"};
        QTest::newRow("show all ignores the group")
            << -2 << -1 << any << true << QStringList{"a", "b", "c", "d", "e"};
        QTest::newRow("type") << -1 << 1 << any << false << QStringList{"a", "d"};
        QTest::newRow("type in every group")
            << -1 << 1 << any << true << QStringList{"a", "d", "e"};
        QTest::newRow("category") << -1 << -1 << std::optional(QStringLiteral("Letter")) << false
                                  << QStringList{"a"};
        QTest::newRow("category with a double quote")
            << -1 << -1 << std::optional(quoted) << true << QStringList{"d", "e"};
        QTest::newRow("quote, type and group")
            << -2 << 1 << std::optional(quoted) << false << QStringList{"e"};
        QTest::newRow("category is exact, not a pattern")
            << -1 << -1 << std::optional(QStringLiteral("Lett%")) << true << QStringList{};
        QTest::newRow("empty category")
            << -1 << -1 << std::optional(QString()) << false << QStringList{"b"};
        QTest::newRow("group with no templates") << 7 << -1 << any << false << QStringList{};
    }
    void templateList() {
        QFETCH(int, group);
        QFETCH(int, type);
        QFETCH(std::optional<QString>, category);
        QFETCH(bool, showAll);
        QFETCH(QStringList, expected);
        DbFixture db;
        const QString quoted = QStringLiteral("Say \"hi\"");
        const struct {
            int owner, type;
            QString category, desc;
        } templates[] = {
            {-1, 1, QStringLiteral("Letter"), QStringLiteral("a")},
            {-1, 2, QString(), QStringLiteral("b")},
            {-2, 0, QStringLiteral("General"), QStringLiteral("c")},
            {-1, 1, quoted, QStringLiteral("d")},
            {-2, 1, quoted, QStringLiteral("e")},
        };
        for (const auto& t : templates) {
            // Each template is added through its own owner. All share one date, so every returned
            // row can be checked against 45351.75.
            TLetterTemplate(t.owner).Add(t.desc, t.category, QByteArray("{\\rtf1 x}"), 45351.75, 0,
                                         t.type, QString());
        }
        const QList<TTemplateRow> rows = TLetterTemplate::List(group, type, category, showAll);
        QStringList descs;
        int lastId = 0;
        for (const TTemplateRow& row : rows) {
            descs << row.desc;
            // Rows must come back in strictly rising id order, which is the order the expected
            // lists are written in.
            QVERIFY(row.id > lastId);
            lastId = row.id;
            QCOMPARE(row.date, 45351.75);
        }
        QCOMPARE(descs, expected);
        // In rows whose result starts with "d", the category with embedded quotes and the type
        // must be returned intact, not only used for filtering.
        if (!rows.isEmpty() && expected.first() == QStringLiteral("d")) {
            QCOMPARE(rows.first().category, quoted);
            QCOMPARE(rows.first().type, 1);
        }
    }

    void typeNames() {
        QCOMPARE(DocumentTypeNames.size(), size_t(6));
        // Names are indexed from 0. Index 6 and -1 fall outside the six names and give an empty
        // string.
        QCOMPARE(DocumentTypeName(3), QStringLiteral("Projects"));
        QCOMPARE(DocumentTypeName(6), QString());
        QCOMPARE(DocumentTypeName(-1), QString());
    }
};

QTEST_GUILESS_MAIN(TestLetter)
#include "tst_letter.moc"
