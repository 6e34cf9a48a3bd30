// The options dialog through its controls on a real database and settings file.
#undef QT_NO_CAST_FROM_ASCII

#include "accessibilitycheck.h"
#include "clientdbfixture.h"
#include "data/backups.h"
#include "data/query.h"
#include "documents/letter.h"
#include "documents/richtext_editor.h"
#include "shell/messages.h"
#include "shell/options.h"
#include "shell/settings.h"
#include "shell/user.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Defaults to QLineEdit because most controls looked up here are line edits; a missing control
// ends the run with qFatal.
template <typename T = QLineEdit>
T* child(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Clicks the named push button synchronously, so its handler has run when this returns.
void click(const QObject& parent, const char* name) {
    child<QPushButton>(parent, name)->click();
}

// Number of rows in the users table, counted through the fixture's database.
int userRows() {
    return TClientDbFixture::count("SELECT COUNT(*) FROM users");
}

// Stores the password as TUser::HashPassword makes it, in the same form the dialog's login check
// compares against.
void addUser(const QString& name, const QString& password) {
    TQuery q("INSERT INTO users (username, password) VALUES (?, ?)");
    q.bind(name).bind(TUser::HashPassword(password)).exec();
}

// The settings as the next start reads them from the file.
TAppSettings reread() {
    // Builds new settings each call, separate from the instance the dialog changed, so every check
    // sees only what reached the file.
    return TAppSettings(QStringLiteral("£"));
}

// Both tables take the same columns; "desc" and "type" are quoted because they are SQL keywords.
// The new row's id is returned for categoryOf.
int addDocument(int type, const QString& category, bool asTemplate = false) {
    TQuery q(QString("INSERT INTO %1 (clientid, \"desc\", \"type\", category, source) "
                     "VALUES (1, 'd', ?, ?, 0)")
                 .arg(asTemplate ? "letter_templates" : "letters"));
    q.bind(type).bind(category).exec();
    return q.lastInsertId().toInt();
}

QString categoryOf(const char* table, int id) {
    TQuery q(QString("SELECT category FROM %1 WHERE id = ?").arg(table));
    q.bind(id).exec();
    // Returns an empty string when no row has that id.
    return q.next() ? q.value(0).toString() : QString();
}

// A single solid colour, so pixel (0, 0) of the copied file shows which source picture was copied.
// QVERIFY in a void helper only returns from the helper.
void writePicture(const QString& path, Qt::GlobalColor color) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

} // namespace

// Each test gets its own database and settings through TClientDbFixture, created in init.
class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void init() {
        TMessages::setTesting(true);
        TMessages::shown().clear();
        m_db = std::make_unique<TClientDbFixture>();
        // Clears any login left by an earlier test.
        TUser::Current() = TUser();
        // Writes the fixture's settings out, so reread() finds a file that holds them.
        QVERIFY(m_db->settings().Save());
    }
    void cleanup() {
        // Reset before the fixture is destroyed, so no logged-in user outlives the database it
        // came from.
        TUser::Current() = TUser();
        m_db.reset();
    }

    void layoutAndAccessibility() {
        TfrmOptions dialog;
        QCOMPARE(dialog.windowTitle(), "Options");
        QStringList tabs;
        // Tab captions in order; the dialog is expected to open on the first tab.
        for (int i = 0; i < dialog.Tabs()->count(); ++i)
            tabs << dialog.Tabs()->tabText(i);
        QCOMPARE(tabs, (QStringList{"General", "Accounts", "Document", "Security",
                                    "Web reference", "Maintenance"}));
        QCOMPARE(dialog.Tabs()->currentIndex(), 0);
        QVERIFY(child<QPushButton>(dialog, "btnOk")->isDefault());
        // Three print options; the web text, tax label and currency symbol are capped at 20, 5 and
        // 5 characters.
        QCOMPARE(child<QComboBox>(dialog, "cmbPrintOptions")->count(), 3);
        QCOMPARE(child(dialog, "edtWebpageText")->maxLength(), 20);
        QCOMPARE(child(dialog, "edtTaxLabel")->maxLength(), 5);
        QCOMPARE(child<QComboBox>(dialog, "cmbCurrencySymbol")->lineEdit()->maxLength(), 5);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Each tab is brought to the front before the check, so the controls on its page are
        // visible to the accessibility walk.
        for (int i = 0; i < dialog.Tabs()->count(); ++i) {
            dialog.Tabs()->setCurrentIndex(i);
            QVERIFY2_ACCESSIBLE(&dialog);
        }
    }

    // Every way of closing checks the login fields first; a refusal keeps the dialog open and
    // saves nothing.
    void closingRules_data() {
        QTest::addColumn<bool>("existingUser");
        QTest::addColumn<bool>("useUser");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rowsAfter");
        // The name-and-password pair is split on '/'. The rows show names matching regardless of
        // case, for example ANNE logging in after Anne was stored.
        QTest::addColumn<QString>("loginAfter"); // name/password that logs in afterwards

        // Empty text in the message column means no message is expected and the dialog closes.
        const QString incomplete = "Username and password must be completed";
        const QString differ = "Password and confirm do not match";
        QTest::newRow("no login, left off") << false << false << "" << "" << "" << "" << 0 << "";
        QTest::newRow("new login") << false << true << "Anne" << "pw1" << "pw1" << "" << 1
                                   << "ANNE/pw1";
        QTest::newRow("new login without password")
            << false << true << "Anne" << "" << "" << incomplete << 0 << "";
        QTest::newRow("no name") << false << true << "  " << "pw1" << "pw1" << incomplete << 0
                                 << "";
        QTest::newRow("confirm differs") << false << true << "Anne" << "pw1" << "pw2" << differ
                                         << 0 << "";
        QTest::newRow("login kept, password empty")
            << true << true << "Bob" << "" << "" << "" << 1 << "bob/old";
        QTest::newRow("login kept, new password")
            << true << true << "bob" << "new" << "new" << "" << 1 << "bob/new";
        QTest::newRow("login kept, only confirm typed")
            << true << true << "bob" << "" << "x" << differ << 1 << "bob/old";
        QTest::newRow("login removed") << true << false << "bob" << "" << "" << "" << 0 << "";
    }
    void closingRules() {
        QFETCH(bool, existingUser);
        QFETCH(bool, useUser);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(int, rowsAfter);
        QFETCH(QString, loginAfter);
        if (existingUser) {
            addUser("bob", "old");
            QVERIFY(TUser::Current().CheckLogin("bob", "old"));
        }
        // Every closing route is tried in turn while the entries are refused; the first accepted
        // close ends the loop.
        for (const char* how : {"Ok", "close box", "Escape"}) {
            TMessages::shown().clear();
            TfrmOptions dialog;
            dialog.show();
            // The checkbox starts checked only when a login already exists.
            QCOMPARE(child<QCheckBox>(dialog, "chkUseUser")->isChecked(), existingUser);
            // The stored password is never shown.
            QVERIFY(child(dialog, "ledtPassword")->text().isEmpty());
            if (child<QCheckBox>(dialog, "chkUseUser")->isChecked() != useUser)
                child<QCheckBox>(dialog, "chkUseUser")->click();
            QCOMPARE(child(dialog, "ledtUsername")->isEnabled(), useUser);
            child(dialog, "ledtUsername")->setText(name);
            child(dialog, "ledtPassword")->setText(password);
            child(dialog, "ledtConfirm")->setText(confirm);
            child(dialog, "edtCompanyName")->setText(QString("Closed by ") + how);
            if (QByteArray(how) == "Ok")
                click(dialog, "btnOk");
            else if (QByteArray(how) == "close box")
                dialog.close();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
            if (!message.isEmpty()) {
                QCOMPARE(TMessages::shown(), QStringList{message});
                QVERIFY2(dialog.isVisible(), how);
                // The refused close saved nothing, so the file still has the company name that
                // init wrote.
                QCOMPARE(reread().CompanyName, QString());
                continue;
            }
            QVERIFY2(!dialog.isVisible(), how);
            QCOMPARE(TMessages::shown(), QStringList());
            QCOMPARE(reread().CompanyName, QString("Closed by ") + how);
            break; // a login saved once is the starting point of a next round: one is enough
        }
        // Checked after the loop, so refused rows check that none of the three routes changed the
        // users table.
        QCOMPARE(userRows(), rowsAfter);
        QCOMPARE(TUser::UsersDefined(), rowsAfter > 0);
        if (!loginAfter.isEmpty()) {
            const QStringList parts = loginAfter.split('/');
            TUser user;
            QVERIFY(user.CheckLogin(parts[0], parts[1]));
        }
    }

    // Every control lands in its setting in the file; reopening shows the values again.
    void settingsRoundTrip() {
        {
            TfrmOptions dialog;
            dialog.show();
            child(dialog, "edtCompanyName")->setText("Hartley & Co");
            child(dialog, "edtOption1text")->setText("Referrer");
            child(dialog, "edtOption2text")->setText("GP");
            child(dialog, "edtOption3text")->setText("Insurer");
            auto* colour = child<QComboBox>(dialog, "colcmbInterfaceColor");
            colour->setCurrentIndex(colour->findText("Sky Blue"));
            child<QCheckBox>(dialog, "chkCheckForUpdates")->setChecked(false);
            child<QComboBox>(dialog, "cmbCurrencySymbol")->setCurrentText("€");
            child(dialog, "edtPercentTax")->setText("17.5");
            child<QComboBox>(dialog, "cmbPrintOptions")->setCurrentIndex(2);
            child(dialog, "edtTaxLabel")->setText("MwSt");
            // The typed line break is expected in the file as CRLF, as the comparison below shows.
            child<QPlainTextEdit>(dialog, "memSignature")->setPlainText("Kind regards\nAnne");
            child(dialog, "edtWebpageText")->setText("Case law");
            child(dialog, "edtWebpageUrl")->setText("https://example.org/search?q=");
            child(dialog, "edtDatabase")->setText(m_db->path());
            click(dialog, "btnOk");
            QCOMPARE(TMessages::shown(), QStringList());
        }
        const TAppSettings s = reread();
        QCOMPARE(s.CompanyName, "Hartley & Co");
        QCOMPARE(QStringList({s.Other1Name, s.Other2Name, s.Other3Name}),
                 (QStringList{"Referrer", "GP", "Insurer"}));
        QCOMPARE(TAppSettings::ColorToString(s.InterfaceColor), "clSkyBlue");
        QCOMPARE(s.CheckForUpdates, false);
        QCOMPARE(s.CurrencySymbol, "€");
        QCOMPARE(s.PercentTax, 17.5);
        QCOMPARE(s.PrintOption, 2);
        QCOMPARE(s.TaxLabel, "MwSt");
        QCOMPARE(s.Signature, "Kind regards\r\nAnne"); // lines as the file keeps them
        QCOMPARE(s.LinkWebsiteText, "Case law");
        QCOMPARE(s.LinkWebsiteURL, "https://example.org/search?q=");
        // The instance the main window applies holds them too.
        QCOMPARE(TAppSettings::instance().CompanyName, "Hartley & Co");

        // A new dialog must load every saved value back into its controls.
        TfrmOptions again;
        QCOMPARE(child(again, "edtPercentTax")->text(), "17.5");
        QCOMPARE(child<QComboBox>(again, "colcmbInterfaceColor")->currentText(), "Sky Blue");
        QCOMPARE(child<QComboBox>(again, "cmbPrintOptions")->currentIndex(), 2);
        QCOMPARE(child<QPlainTextEdit>(again, "memSignature")->toPlainText(), "Kind regards\nAnne");
    }

    // A settings file that cannot be written: a clear message, the file as it was.
    void settingsNotWritable() {
        // A folder is made at the settings file's own path, so writing the file fails.
        const QString file = m_db->settings().SettingsFile();
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file)); // a folder where the file should be
        TfrmOptions dialog;
        dialog.show();
        child(dialog, "edtCompanyName")->setText("Never written");
        click(dialog, "btnOk");
        // The dialog still closes, with one message that contains "not", and the folder is left in
        // place.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(TMessages::shown().size(), 1);
        QVERIFY2(TMessages::shown().first().contains("not"), qPrintable(TMessages::shown().first()));
        QVERIFY(QFileInfo(file).isDir());
    }

    void freeFieldNames() {
        TfrmOptions dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* option2 = child(dialog, "edtOption2text");
        // The name the field falls back to when it is emptied.
        const QString before = option2->text();
        option2->setFocus();
        QTRY_VERIFY(option2->hasFocus());
        option2->clear();
        child(dialog, "edtCompanyName")->setFocus(); // leaving the field
        // Leaving the field empty is refused: a message is shown and the previous name is
        // restored.
        QTRY_COMPARE(TMessages::shown(),
                     QStringList{"Please enter a name for this field, it cannot be empty"});
        QCOMPARE(option2->text(), before);

        // A changed name is the one the next emptying goes back to.
        option2->setFocus();
        QTRY_VERIFY(option2->hasFocus());
        option2->setText("Therapist");
        child(dialog, "edtCompanyName")->setFocus();
        QTRY_VERIFY(!option2->hasFocus());
        option2->setFocus();
        QTRY_VERIFY(option2->hasFocus());
        option2->clear();
        // Clicking OK counts as leaving the field, so the empty field goes back to Therapist
        // before it is saved.
        click(dialog, "btnOk"); // closing counts as leaving
        QCOMPARE(option2->text(), "Therapist");
        QCOMPARE(reread().Other2Name, "Therapist");
    }

    void website_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("host gets http") << "www.example.com" << "http://www.example.com";
        QTest::newRow("seven characters left alone") << "abc.com" << "abc.com";
        QTest::newRow("http kept") << "http://example.com" << "http://example.com";
        QTest::newRow("https kept") << "https://example.com/a" << "https://example.com/a";
        // A 3006-character address is still given the prefix in full.
        QTest::newRow("long address") << QString("e.org/") + QString(3000, 'x')
                                      << QString("http://e.org/") + QString(3000, 'x');
    }
    void website() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TfrmOptions dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.Tabs()->setCurrentIndex(TfrmOptions::tabWeb);
        QLineEdit* url = child(dialog, "edtWebpageUrl");
        url->setFocus();
        QTRY_VERIFY(url->hasFocus());
        url->setText(typed);
        // Moving focus away is what rewrites the address; QTRY_COMPARE waits for the focus change.
        child(dialog, "edtWebpageText")->setFocus();
        QTRY_COMPARE(url->text(), stored);
        click(dialog, "btnOk");
        QCOMPARE(reread().LinkWebsiteURL, stored);
    }

    void resetWebLink() {
        TfrmOptions dialog;
        child(dialog, "edtWebpageText")->setText("Mine");
        child(dialog, "edtWebpageUrl")->setText("http://mine.example");
        // Both web fields go back to their defaults.
        click(dialog, "btnResetWeb");
        QCOMPARE(child(dialog, "edtWebpageText")->text(), "Web search");
        QCOMPARE(child(dialog, "edtWebpageUrl")->text(), TAppSettings::DefaultLinkWebsiteURL());
    }

    void taxField_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::newRow("digits and a point") << "17.5" << "17.5" << 17.5;
        // Letters and the minus sign are refused, so "-1a2b" leaves "12"; a second point is
        // refused, so "1.2.5" leaves "1.25".
        QTest::newRow("letters and minus refused") << "-1a2b" << "12" << 12.0;
        QTest::newRow("second point refused") << "1.2.5" << "1.25" << 1.25;
        // On leaving, an empty field or a lone point becomes "0", which is also the value saved.
        QTest::newRow("empty becomes 0") << "" << "0" << 0.0;
        QTest::newRow("a point alone becomes 0") << "." << "0" << 0.0;
    }
    void taxField() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(double, stored);
        TfrmOptions dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.Tabs()->setCurrentIndex(TfrmOptions::tabAccounts);
        QLineEdit* tax = child(dialog, "edtPercentTax");
        tax->setFocus();
        QTRY_VERIFY(tax->hasFocus());
        // Cleared so that only the typed keys make up the text.
        tax->clear();
        QTest::keyClicks(tax, keys);
        child(dialog, "edtTaxLabel")->setFocus();
        QTRY_COMPARE(tax->text(), text);
        click(dialog, "btnOk");
        QCOMPARE(reread().PercentTax, stored);
    }

    void taxFieldKeypadDecimal() {
        TfrmOptions dialog;
        dialog.show();
        QLineEdit* tax = child(dialog, "edtPercentTax");
        tax->clear();
        QTest::keyClicks(tax, "7");
        // The keypad decimal key is expected to enter a point, so 7, keypad comma and 5 give
        // "7.5".
        QTest::keyClick(tax, Qt::Key_Comma, Qt::KeypadModifier);
        QTest::keyClicks(tax, "5");
        QCOMPARE(tax->text(), "7.5");
    }

    // Categories are stored at once; a rename reaches every document and template filed under
    // the old name exactly, whatever their type.
    void categories() {
        // Two document types and a template share the category, and a near name differs by one
        // character, so the rename can be seen to match exactly across types and tables.
        const int general = addDocument(0, "Correspondence");
        const int report = addDocument(2, "Correspondence");
        const int other = addDocument(0, "Correspondence2");
        const int templ = addDocument(1, "Correspondence", true);
        TfrmOptions dialog;
        dialog.show();
        auto* list = child<QListWidget>(dialog, "lbDocCats");
        // Row 1 of the first type's list is expected to be Correspondence, after General.
        QCOMPARE(list->item(1)->text(), "Correspondence");

        // Edit and Delete want a chosen category.
        list->clearSelection();
        // No current row, so both buttons must warn instead of acting.
        list->setCurrentRow(-1);
        for (const char* button : {"btnEditCat", "btnDeleteCat"}) {
            TMessages::shown().clear();
            click(dialog, button);
            QCOMPARE(TMessages::shown(),
                     QStringList{"You have not selected an item from the list"});
        }

        // Scripts the text the input dialog returns for the rename.
        TMessages::setNextText("Letters out");
        list->setCurrentRow(1);
        click(dialog, "btnEditCat");
        // Categories come back joined by CRLF, in list order, with the renamed one in its old
        // place.
        QCOMPARE(TLetter::GetCategories(0), "General\r\nLetters out\r\nAdministration");
        QCOMPARE(categoryOf("letters", general), "Letters out");
        QCOMPARE(categoryOf("letters", report), "Letters out");
        QCOMPARE(categoryOf("letters", other), "Correspondence2");
        QCOMPARE(categoryOf("letter_templates", templ), "Letters out");

        TMessages::setNextText("Billing");
        click(dialog, "btnAddCat");
        QCOMPARE(TLetter::GetCategories(0), "General\r\nLetters out\r\nAdministration\r\nBilling");
        // A name of only spaces adds no row, so the list keeps its 4 entries.
        TMessages::setNextText("   ");
        click(dialog, "btnAddCat"); // an empty name adds nothing
        QCOMPARE(list->count(), 4);

        list->setCurrentRow(0);
        // Deleting General removes it from the list, while documents filed under a category keep
        // their value.
        click(dialog, "btnDeleteCat");
        QCOMPARE(TLetter::GetCategories(0), "Letters out\r\nAdministration\r\nBilling");
        QCOMPARE(categoryOf("letters", general), "Letters out"); // documents keep theirs

        // Another type shows its own list; one without a row starts empty and gets one.
        auto* type = child<QComboBox>(dialog, "cmbDocType");
        type->setCurrentIndex(2);
        QCOMPARE(list->item(0)->text(), "Report");
        // Removing the row for type 5 makes that type start with an empty list; adding a category
        // then creates it.
        TQuery("DELETE FROM letterTypes WHERE \"type\" = 5").exec();
        type->setCurrentIndex(5);
        QCOMPARE(list->count(), 0);
        TMessages::setNextText("Misc");
        click(dialog, "btnAddCat");
        QCOMPARE(TLetter::GetCategories(5), "Misc");
    }

    void logos() {
        const QString images = m_db->settings().ImagesFolder;
        QTemporaryDir elsewhere;
        const QString red = elsewhere.filePath("logo.png");
        writePicture(red, Qt::red);
        TfrmOptions dialog;

        // The browse button copies the chosen file into the images folder, and the field shows
        // only the file name.
        TMessages::setNextFile(red);
        click(dialog, "btnReportLogoBrowse");
        QCOMPARE(TMessages::lastFileDialog().first(), "Please select a logo for your reports");
        QCOMPARE(child(dialog, "edtReportLogo")->text(), "logo.png");
        QCOMPARE(QImage(images + "logo.png").pixelColor(0, 0), QColor(Qt::red));

        // A file of that name is there: asked first; Cancel leaves it, OK replaces it.
        const QString blue = QDir(elsewhere.path()).filePath("blue/logo.png");
        QDir().mkpath(QFileInfo(blue).path());
        writePicture(blue, Qt::blue);
        // Second browse with the same file name: Cancel leaves the red copy and the field at its
        // setting, Ok copies the blue one over it.
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
            TMessages::shown().clear();
            TMessages::setNextFile(blue);
            TMessages::setNextAnswer(answer);
            click(dialog, "btnCompanyLogoBrowse");
            QCOMPARE(TMessages::shown(),
                     QStringList{"A file called \"logo.png\" already exists, would you like to "
                                 "overwrite it?"});
            QCOMPARE(QImage(images + "logo.png").pixelColor(0, 0),
                     QColor(answer == QMessageBox::Ok ? Qt::blue : Qt::red));
            QCOMPARE(child(dialog, "edtCompanyLogo")->text(),
                     answer == QMessageBox::Ok ? "logo.png" : m_db->settings().CompanyLogo);
        }

        // Not a picture: said so, nothing copied.
        const QString fake = elsewhere.filePath("fake.jpg");
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Text in a .jpg file must be refused as a logo, with nothing copied and the field
        // unchanged.
        f.write("this is no picture");
        f.close();
        TMessages::shown().clear();
        TMessages::setNextFile(fake);
        click(dialog, "btnReportLogoBrowse");
        QCOMPARE(TMessages::shown().size(), 1);
        QVERIFY(TMessages::shown().first().contains("cannot be used as a logo"));
        QVERIFY(!QFile::exists(images + "fake.jpg"));
        QCOMPARE(child(dialog, "edtReportLogo")->text(), "logo.png");

        // A 50 MB picture is refused before it is read.
        const QString big = elsewhere.filePath("big.bmp");
        QFile bigFile(big);
        QVERIFY(bigFile.open(QIODevice::WriteOnly));
        // A 50 MB file is refused by size with a message naming the 10 limit, and nothing is
        // copied.
        QVERIFY(bigFile.resize(50LL * 1024 * 1024));
        bigFile.close();
        TMessages::shown().clear();
        TMessages::setNextFile(big);
        click(dialog, "btnCompanyLogoBrowse");
        QCOMPARE(TMessages::shown().size(), 1);
        QVERIFY2(TMessages::shown().first().contains("a logo can be at most 10"),
                 qPrintable(TMessages::shown().first()));
        QVERIFY(!QFile::exists(images + "big.bmp"));

        // The default buttons set the default file names, which OK then saves.
        click(dialog, "btnReportLogoDefault");
        click(dialog, "btnCompanyLogoDefault");
        QCOMPARE(child(dialog, "edtReportLogo")->text(), "default.bmp");
        QCOMPARE(child(dialog, "edtCompanyLogo")->text(), "default.gif");
        click(dialog, "btnOk");
        QCOMPARE(reread().Logo, "default.bmp");
        QCOMPARE(reread().CompanyLogo, "default.gif");
    }

    // A letterhead text is written when the editor closes with OK, and previewed from the file.
    void letterheads() {
        const QString header = m_db->settings().PrintHeaderFile;
        // The header file must not exist at the start, so its creation can be seen.
        QVERIFY(!QFile::exists(header));
        TfrmOptions dialog;
        dialog.show();
        // Rejected first, so no file may be written; accepted second, so it must be. Each time the
        // editor must open empty.
        for (const bool ok : {false, true}) {
            QTimer::singleShot(0, [ok] {
                auto* editor = qobject_cast<TfrmRichTextEditor*>(QApplication::activeModalWidget());
                QVERIFY(editor);
                QVERIFY(editor->RichText()->toPlainText().isEmpty());
                editor->RichText()->setPlainText("Hartley & Co, 1 High Street");
                ok ? editor->accept() : editor->reject();
            });
            click(dialog, "btnEditHeader");
            QCOMPARE(QFile::exists(header), ok);
        }
        // The header preview shows the saved text; the footer preview stays empty.
        QCOMPARE(child<QTextEdit>(dialog, "reHeader")->toPlainText(), "Hartley & Co, 1 High Street");
        QCOMPARE(child<QTextEdit>(dialog, "reFooter")->toPlainText(), QString());
        // The footer starts from its own (missing) file, not from the header's text.
        QTimer::singleShot(0, [] {
            auto* editor = qobject_cast<TfrmRichTextEditor*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            QCOMPARE(editor->RichText()->toPlainText(), QString());
            editor->reject();
        });
        click(dialog, "btnEditFooter");
        // A new dialog reads the header from the file, not from the first dialog's state.
        TfrmOptions again;
        QCOMPARE(child<QTextEdit>(again, "reHeader")->toPlainText(), "Hartley & Co, 1 High Street");
    }

    void databaseBrowse() {
        QTemporaryDir elsewhere;
        const QString junk = elsewhere.filePath("notes.qdb");
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' are not a database and must be refused; the copy made next is a real
        // one.
        f.write(QByteArray(4096, 'x'));
        f.close();
        const QString other = elsewhere.filePath("Other.qdb");
        QVERIFY(QFile::copy(m_db->path(), other));
        const QString before = TAppSettings::instance().DatabasePath;

        {
            // Not a database: said so, the field as it was.
            TfrmOptions dialog;
            TMessages::setNextFile(junk);
            click(dialog, "btnDatabaseBrowse");
            QCOMPARE(TMessages::lastFileDialog().first(), "Please select your database");
            QCOMPARE(TMessages::shown().size(), 1);
            QVERIFY(TMessages::shown().first().contains("cannot be used as your database"));
            QCOMPARE(child(dialog, "edtDatabase")->text(), before);

            // No restart now: the path is saved on closing, after a backup of the one in use.
            TMessages::shown().clear();
            TMessages::setNextFile(other);
            // Declining the restart keeps the dialog open and takes no backup yet.
            TMessages::setNextAnswer(QMessageBox::No);
            click(dialog, "btnDatabaseBrowse");
            QCOMPARE(TMessages::shown(),
                     QStringList{"You must restart Quillon for this change to take effect, "
                                 "restart now?"});
            QVERIFY(dialog.isVisible() || !dialog.RestartRequested());
            QVERIFY(TBackups::List(m_db->path()).isEmpty());
            // OK saves the new path, after a backup of the database in use with the reason
            // "switch".
            click(dialog, "btnOk");
            QVERIFY(!dialog.RestartRequested());
        }
        QCOMPARE(QFileInfo(reread().DatabasePath).canonicalFilePath(),
                 QFileInfo(other).canonicalFilePath());
        const auto backups = TBackups::List(m_db->path());
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups.first().reason, "switch");

        // Yes: the dialog closes saved and asks for the restart.
        TfrmOptions dialog;
        dialog.show();
        child(dialog, "edtCompanyName")->setText("Saved before the restart");
        // Choosing the database already in use asks nothing and requests no restart.
        TMessages::setNextFile(m_db->path());
        click(dialog, "btnDatabaseBrowse"); // the database in use: no question
        QVERIFY(!dialog.RestartRequested());
        TMessages::shown().clear();
        TMessages::setNextFile(other);
        TMessages::setNextAnswer(QMessageBox::Yes);
        // Yes closes the dialog, saves the other changes first and requests the restart.
        click(dialog, "btnDatabaseBrowse");
        QVERIFY(dialog.RestartRequested());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(reread().CompanyName, "Saved before the restart");
    }

    void compactAndRepair() {
        TfrmOptions dialog;
        // Compacting is expected to take a backup first, listed as "Before compacting", and to
        // keep the letterTypes rows (6).
        click(dialog, "btnCompact");
        QCOMPARE(TMessages::shown(), QStringList{"Compact completed"});
        auto* list = child<QTreeWidget>(dialog, "lvBackups");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(1), "Before compacting");
        QCOMPARE(TClientDbFixture::count("SELECT COUNT(*) FROM letterTypes"), 6);

        // No backup can be made (a file where the backups folder belongs): nothing compacted,
        // and never "Compact completed".
        QVERIFY(QDir(TBackups::FolderFor(m_db->path())).removeRecursively());
        QFile blocker(TBackups::FolderFor(m_db->path()));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TMessages::shown().clear();
        click(dialog, "btnCompact");
        QCOMPARE(TMessages::shown().size(), 1);
        QVERIFY2(TMessages::shown().first().startsWith("The database was not compacted"),
                 qPrintable(TMessages::shown().first()));
        QCOMPARE(TClientDbFixture::count("SELECT COUNT(*) FROM letterTypes"), 6);
    }

    void backupAndRestore() {
        TClientDbFixture::addClient("Kept");
        TfrmOptions dialog;
        dialog.show();
        auto* list = child<QTreeWidget>(dialog, "lvBackups");
        // Restore is disabled until a backup is listed.
        QVERIFY(!child<QPushButton>(dialog, "btnRestore")->isEnabled());
        click(dialog, "btnBackupNow");
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(1), "Made by hand");
        QVERIFY(child<QPushButton>(dialog, "btnRestore")->isEnabled());

        TClientDbFixture::addClient("Added after the backup");
        // Declined: nothing happens.
        TMessages::setNextAnswer(QMessageBox::No);
        click(dialog, "btnRestore");
        QCOMPARE(TClientDbFixture::count("SELECT COUNT(*) FROM client"), 2);
        QVERIFY(dialog.isVisible());

        TMessages::shown().clear();
        TMessages::setNextAnswer(QMessageBox::Yes);
        click(dialog, "btnRestore");
        // After the restore only the client from before the backup remains; the dialog closes and
        // requests a restart.
        QCOMPARE(TClientDbFixture::count("SELECT COUNT(*) FROM client"), 1);
        QCOMPARE(TMessages::shown().last(), "The backup has been restored. Quillon restarts now.");
        QVERIFY(dialog.RestartRequested());
        QVERIFY(!dialog.isVisible());
        QStringList reasons;
        for (const auto& backup : TBackups::List(m_db->path()))
            reasons << backup.reason;
        // The restore is expected to take its own backup too, listed before the manual one.
        QCOMPARE(reasons, (QStringList{"restore", "manual"}));
    }

private:
    // Gives each test its own database and settings file; created in init and reset in cleanup.
    std::unique_ptr<TClientDbFixture> m_db;
};

// The .moc include is needed because TestOptions is a Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
