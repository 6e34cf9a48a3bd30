// The About dialog: its versions, links and Close.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/query.h"
#include "platform/versioninfo.h"
#include "shell/about.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a new client database fixture that cleanup destroys, so the row deleted in
    // noVersionRow is back for the next test.
    void init() { m_db = std::make_unique<TClientDbFixture>(); }
    void cleanup() { m_db.reset(); }

    void contents() {
        TfrmAbout about;
        QCOMPARE(about.windowTitle(), "About");
        QCOMPARE(about.lblVersion()->text(), VersionInfo::GetVersionString());
        // "1.3" is read from the datafile_version settings row in the fixture's database.
        QCOMPARE(about.lblFileVersion()->text(), "1.3");
        QVERIFY(about.width() >= 345 && about.height() >= 242);
        QVERIFY(about.findChild<QLabel*>("Label2")->text().contains("href=\"" + TfrmAbout::WebAddress()));
        QVERIFY(about.findChild<QLabel*>("Label3")->text().contains("mailto:" + TfrmAbout::SupportAddress()));
        QVERIFY(TfrmAbout::SupportAddress().contains('@'));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QVERIFY2_ACCESSIBLE(&about);
        // Clicking Close hides the dialog.
        about.findChild<QPushButton*>("btnClose")->click();
        QVERIFY(!about.isVisible());
    }

    void noVersionRow() {
        // With no datafile_version row, the label shows "Unknown" rather than staying empty.
        TQuery::execute("DELETE FROM settings WHERE variable = 'datafile_version'");
        TfrmAbout about;
        QCOMPARE(about.lblFileVersion()->text(), "Unknown");
    }

private:
    std::unique_ptr<TClientDbFixture> m_db;
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
