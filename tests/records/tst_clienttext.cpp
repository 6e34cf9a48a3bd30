// A client's text goes into the database exactly as the user wrote it, through the real
// details page: what the user did not touch is written back byte for byte, what the user typed
// keeps its characters whole, and every stored text is valid UTF-8 for any SQLite client.

// The case tables read best with plain string literals.
#undef QT_NO_CAST_FROM_ASCII

#include "clientdbfixture.h"
#include "data/client.h"
#include "records/clientfields.h"
#include "records/records.h"
#include "shell/boundcontrols.h"
#include "shell/messages.h"
#include "sqliteshell.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>

class TestClientText : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void untouchedFieldsKeepTheirBytes_data();
    void untouchedFieldsKeepTheirBytes();
    void editedLinesAreCrLf_data();
    void editedLinesAreCrLf();
    void typingLimitKeepsCharactersWhole_data();
    void typingLimitKeepsCharactersWhole();
    void hugeFieldNameIsShownBounded();

private:
    template <typename T> T* find(const QString& name) const {
        T* w = m_view->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit* edit(const QString& name) const { return find<TLabelledEdit>(name)->edit(); }
    // The column's stored bytes as the sqlite3 shell sees them, in hex.
    QString storedHex(int id, const QString& column) const {
        return TSqliteShell::run(m_db->path(), QStringLiteral("SELECT hex(%1) FROM client "
                                                              "WHERE id = %2")
                                                   .arg(column)
                                                   .arg(id));
    }
    static QString hexOf(const QString& text) {
        return QString::fromLatin1(text.toUtf8().toHex().toUpper());
    }

    std::unique_ptr<TClientDbFixture> m_db;
    std::unique_ptr<TfmeRecords> m_view;
};

void TestClientText::init() {
    if (!TSqliteShell::available())
        QSKIP("the sqlite3 shell is not installed");
    TMessages::setTesting(true);
    m_db = std::make_unique<TClientDbFixture>();
    m_view = std::make_unique<TfmeRecords>();
    m_view->resize(900, 600);
    m_view->show();
    QCoreApplication::processEvents();
}

void TestClientText::cleanup() {
    m_view.reset();
    m_db.reset();
}

void TestClientText::untouchedFieldsKeepTheirBytes_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    const QString longText = QString(80, u'x');
    QTest::newRow("address in CR LF") << "memAddress"
                                      << "1 High St\r\nLeeds\r\nLS1 1AA";
    QTest::newRow("address in LF alone") << "memAddress"
                                         << "1 High St\nLeeds";
    QTest::newRow("address with a lone CR") << "memAddress"
                                            << "Flat 2\rLeeds";
    QTest::newRow("notes ending in blank lines") << "memNotes"
                                                 << "Called.\r\n\r\n";
    QTest::newRow("longer than the typing limit") << "ledtReference" << longText;
    QTest::newRow("emoji past the limit") << "ledtEmail" << QString(49, u'a') + "🙂🙂🙂";
    QTest::newRow("leading byte-order mark") << "ledtOther1" << QString(QChar(0xFEFF)) + "x";
    QTest::newRow("line break in a one-line field") << "ledtWebsite"
                                                    << "a\r\nb";
}

// The user opens a client, edits only the phone and saves: every other column keeps the bytes
// it had, whatever the widget showing it did to them.
void TestClientText::untouchedFieldsKeepTheirBytes() {
    QFETCH(QString, column);
    QFETCH(QString, stored);
    const int id = TClientDbFixture::addClient(QStringLiteral("Exact Ltd"));
    TQuery set(QStringLiteral("UPDATE client SET %1 = ? WHERE id = ?").arg(column));
    set.bind(stored).bind(id).exec();
    QCOMPARE(storedHex(id, column), hexOf(stored));

    m_view->OpenClient(id);
    QTest::mouseClick(m_view->btnEditClient(), Qt::LeftButton);
    QCOMPARE(m_view->Mode(), TRecordsMode::Editing);
    QLineEdit* office = edit(QStringLiteral("ledtOffice"));
    office->selectAll();
    QTest::keyClicks(office, QStringLiteral("0113 496 0001"));
    m_view->btnSaveClientClick();
    QCOMPARE(m_view->Mode(), TRecordsMode::Viewing);

    QCOMPARE(storedHex(id, QStringLiteral("ledtOffice")), hexOf(QStringLiteral("0113 496 0001")));
    QCOMPARE(storedHex(id, column), hexOf(stored));
}

void TestClientText::editedLinesAreCrLf_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::newRow("address stored in LF") << "memAddress"
                                          << "Old St\nLeeds";
    QTest::newRow("address stored in CR LF") << "memAddress"
                                             << "Old St\r\nLeeds";
    QTest::newRow("notes stored with a lone CR") << "memNotes"
                                                 << "One\rTwo";
}

// A text the user edits is stored with its lines in CR LF, old lines included.
void TestClientText::editedLinesAreCrLf() {
    QFETCH(QString, column);
    QFETCH(QString, stored);
    const int id = TClientDbFixture::addClient(QStringLiteral("Lines Ltd"));
    TQuery set(QStringLiteral("UPDATE client SET %1 = ? WHERE id = ?").arg(column));
    set.bind(stored).bind(id).exec();

    m_view->OpenClient(id);
    QTest::mouseClick(m_view->btnEditClient(), Qt::LeftButton);
    auto* memo = find<QPlainTextEdit>(column);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("New line"));
    m_view->btnSaveClientClick();

    QString expected = stored;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    expected += QStringLiteral("\r\nNew line");
    QCOMPARE(storedHex(id, column), hexOf(expected));
}

void TestClientText::typingLimitKeepsCharactersWhole_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    const QString a49(49, u'a');
    QTest::newRow("plain text cut at 50")
        << QString(48, u'a') << "bcdef" << QString(48, u'a') + "bc";
    QTest::newRow("emoji pair kept whole") << a49 << "🙂🙂" << a49 + "🙂";
    QTest::newRow("no room for an emoji") << QString(50, u'a') << "🙂" << QString(50, u'a');
    QTest::newRow("accent stays on its letter") << a49 << "e\u0301e\u0301" << a49 + "e\u0301";
    QTest::newRow("family emoji is one character")
        << a49 << "👨‍👩‍👧x" << a49 + "👨‍👩‍👧";
    QTest::newRow("flag is one character") << a49 << "🇬🇧🇫🇷" << a49 + "🇬🇧";
    QTest::newRow("right-to-left text")
        << QString() << QString(60, QChar(0x05D0)) << QString(50, QChar(0x05D0));
    QTest::newRow("fifty emoji fit")
        << QString() << QString("🙂").repeated(55) << QString("🙂").repeated(50);
}

// Typing and pasting into every limited field of a new client, then Add: each field holds at
// most its limit of characters as the user sees them, and the stored text is valid UTF-8.
void TestClientText::typingLimitKeepsCharactersWhole() {
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    m_view->btnNewClientClick();
    QStringList limited;
    for (const TClientField& f : TClientFields::All()) {
        if (f.maxLength != 50)
            continue;
        limited << f.column;
        QLineEdit* field = edit(f.column);
        field->setFocus();
        QTest::keyClicks(field, typed);
        field->end(false);
        field->insert(pasted);
        QCOMPARE(field->text(), expected);
    }
    QCOMPARE(limited.size(), 11);

    m_view->btnAddClientClick();
    const int id = m_view->Client().id;
    QVERIFY(id > 0);
    for (const QString& column : limited) {
        const QByteArray bytes = QByteArray::fromHex(storedHex(id, column).toLatin1());
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(bytes);
        QVERIFY2(!utf8.hasError(), qPrintable(column + " is valid UTF-8"));
        QCOMPARE(decoded, expected);
    }
}

// A free field's name of a million characters in the settings is shown cut to a label's
// length, and the page still paints.
void TestClientText::hugeFieldNameIsShownBounded() {
    m_db->settings().Other1Name = QString(1000000, u'W');
    m_view->RefreshAfterSettings();
    auto* other1 = find<TLabelledEdit>(QStringLiteral("ledtOther1"));
    QCOMPARE(other1->caption().size(), TClientFields::MaxConfiguredCaption);
    QCOMPARE(other1->edit()->accessibleName(), other1->caption());
    QVERIFY(!m_view->grab().isNull());
}

QTEST_MAIN(TestClientText)
#include "tst_clienttext.moc"
