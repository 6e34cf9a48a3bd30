/*
 * Builds the main window: a logo strip on top, a stack of six views filling the body, and a
 * fixed-width tool menu to the right of it, plus the main menu built in CreateMainMenu. The
 * constructor's order matters, because CreatePanels makes the stack and the buttons, CreateViews
 * fills the stack, and only then can the menu, captions, colours and logo be applied. Every tool
 * button and view command ends in ShowView, which swaps the stack's current page. The first
 * showEvent focuses the records view and starts the daily backup and the version check. closeEvent
 * lets the records view refuse the close before the organiser's time slots are committed.
 */
#include "shell/main.h"

#include "accounts/accounts.h"
#include "data/dbcontainer.h"
#include "documents/reports.h"
#include "documents/templateletters.h"
#include "organiser/organiser.h"
#include "records/records.h"
#include "shell/application.h"
#include "shell/dailybackup.h"
#include "shell/lindenway.h"
#include "shell/messages.h"
#include "shell/picture.h"
#include "shell/settings.h"
#include "shell/versioncheck.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Pixel sizes: the strip and the logo share one height, and the tool menu's wide width also serves
// as the state that btnToggleToolMenuClick tests.
constexpr int kTopHeight = 80;
constexpr int kLogoWidth = 250;
constexpr int kToolMenuWide = 171;
constexpr int kToolMenuNarrow = 26;

// Hints keep their "\r" line breaks as written; tool tips break lines at "\n".
QString hint(const char* text) {
    // For example, "Online\rresources" becomes "Online\nresources", which a tool tip shows on two
    // lines.
    return QString::fromLatin1(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A hairline between the window's panels, in the desktop's frame colour.
QFrame* separator(QWidget* parent, QFrame::Shape shape) {
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    // With a plain 1-pixel frame, the line is drawn in the palette's Mid colour.
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QPushButton* toolButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(32);
    return button;
}
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quillon"));
    setAccessibleName(QStringLiteral("Quillon"));
    resize(843, 587);
    // rect() already holds the 843 x 587 size set just above, so subtracting its centre puts the
    // window's middle on the screen's middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    CreatePanels();
    CreateViews();
    // CreateMainMenu must run before SetLinkWebsiteText, which writes to the m_mnuLindenway1 it
    // creates. The NavigateHome that follows runs before the web view has ever been shown, so it
    // only records the address.
    CreateMainMenu();

    // The window's own creation steps, after every view has run its own.
    m_fmeLindenway->NavigateHome();
    // The records view is in front at start, whatever order the stack was filled in.
    ShowView(m_fmeRecords);
    SetLinkWebsiteText();
    ApplyColor();
    LoadCompanyLogo();
    // The organiser's calendar opens on today.
    m_frmOrganiser->mcCalendar()->setSelectedDate(QDate::currentDate());
    m_versionCheck = new TVersionCheck(this);
    // The check runs later, when showEvent emits versionCheckRequested, rather than during
    // construction.
    connect(this, &TfrmMain::versionCheckRequested, m_versionCheck,
            &TVersionCheck::CheckForNewVersion);
    m_btnRecords->setToolTip(
        hint("Details of all your clients,\rtheir progress and any \rcomunications with them"));
    m_btnTemplates->setToolTip(hint("Create and edit document templates"));
    m_btnReports->setToolTip(
        hint("General Letters,repots and other documents\rNot associated with any one client"));
    m_btnLindenWay->setToolTip(hint("Online resources and information"));
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::CreatePanels() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_pnlTop = new QWidget(central);
    m_pnlTop->setObjectName(QStringLiteral("pnlTop"));
    m_pnlTop->setAccessibleName(QStringLiteral("Company logo"));
    m_pnlTop->setAutoFillBackground(true);
    // The strip's height never changes; the logo label inside it is exactly this height and
    // kLogoWidth wide.
    m_pnlTop->setFixedHeight(kTopHeight);
    auto* topLayout = new QHBoxLayout(m_pnlTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_imgCompanyLogo = new QLabel(m_pnlTop);
    m_imgCompanyLogo->setObjectName(QStringLiteral("imgCompanyLogo"));
    m_imgCompanyLogo->setAccessibleName(QStringLiteral("Company logo"));
    m_imgCompanyLogo->setFixedSize(kLogoWidth, kTopHeight);
    m_imgCompanyLogo->setAlignment(Qt::AlignCenter);
    topLayout->addWidget(m_imgCompanyLogo);
    // The stretch keeps the logo at the left end of the strip.
    topLayout->addStretch(1);
    outer->addWidget(m_pnlTop);
    outer->addWidget(separator(central, QFrame::HLine));

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // Stretch 1 gives the body all the height left below the strip and its hairline.
    outer->addLayout(body, 1);

    m_views = new QStackedWidget(central);
    m_views->setObjectName(QStringLiteral("pnlViews"));
    // The views get stretch 1 and the tool menu a fixed width, so any change in window width goes
    // to the views.
    body->addWidget(m_views, 1);
    body->addWidget(separator(central, QFrame::VLine));

    m_pnlToolMenu = new QWidget(central);
    m_pnlToolMenu->setObjectName(QStringLiteral("pnlToolMenu"));
    m_pnlToolMenu->setAccessibleName(QStringLiteral("Tool menu"));
    m_pnlToolMenu->setAutoFillBackground(true);
    // btnToggleToolMenuClick switches this fixed width between kToolMenuWide and kToolMenuNarrow.
    m_pnlToolMenu->setFixedWidth(kToolMenuWide);
    auto* toolLayout = new QVBoxLayout(m_pnlToolMenu);
    toolLayout->setContentsMargins(4, 4, 8, 8);
    toolLayout->setSpacing(6);

    m_btnToggleToolMenu = new QToolButton(m_pnlToolMenu);
    m_btnToggleToolMenu->setObjectName(QStringLiteral("btnToggleToolMenu"));
    m_btnToggleToolMenu->setText(QStringLiteral(">>"));
    // A reader says the caption the screen shows (">>" or "<<"); what it does is in the
    // description and the hint.
    m_btnToggleToolMenu->setAccessibleDescription(QStringLiteral("Show / hide this toolbar"));
    m_btnToggleToolMenu->setToolTip(QStringLiteral("Show / hide this toolbar"));
    m_btnToggleToolMenu->setAutoRaise(true);
    m_btnToggleToolMenu->setFixedSize(18, 22);
    connect(m_btnToggleToolMenu, &QToolButton::clicked, this, &TfrmMain::btnToggleToolMenuClick);
    toolLayout->addWidget(m_btnToggleToolMenu, 0, Qt::AlignLeft);

    m_btnRecords = toolButton(m_pnlToolMenu, "btnRecords", QStringLiteral("Client records"));
    m_btnReports = toolButton(m_pnlToolMenu, "btnReports", QStringLiteral("General documents"));
    m_btnOrganiser = toolButton(m_pnlToolMenu, "btnOrganiser", QStringLiteral("Organiser"));
    // The caption starts empty; SetLinkWebsiteText fills it from the LinkWebsiteText setting.
    m_btnLindenWay = toolButton(m_pnlToolMenu, "btnLindenWay", QString());
    m_btnTemplates = toolButton(m_pnlToolMenu, "btnTemplates", QStringLiteral("Template editor"));
    m_btnAccounts = toolButton(m_pnlToolMenu, "btnAccounts", QStringLiteral("Accounts"));
    for (QPushButton* b : {m_btnRecords, m_btnReports, m_btnOrganiser, m_btnLindenWay,
                           m_btnTemplates, m_btnAccounts}) {
        toolLayout->addWidget(b);
    }
    // No visible control selects these two views.
    m_btnTemplates->hide();
    m_btnAccounts->hide();
    // The closing stretch pushes the buttons to the top of the panel.
    toolLayout->addStretch(1);
    body->addWidget(m_pnlToolMenu);

    connect(m_btnRecords, &QPushButton::clicked, this, &TfrmMain::btnRecordsClick);
    connect(m_btnReports, &QPushButton::clicked, this, &TfrmMain::btnReportsClick);
    connect(m_btnOrganiser, &QPushButton::clicked, this, &TfrmMain::btnOrganiserClick);
    connect(m_btnLindenWay, &QPushButton::clicked, this, &TfrmMain::btnLindenWayClick);
    connect(m_btnTemplates, &QPushButton::clicked, this, &TfrmMain::btnTemplatesClick);
    connect(m_btnAccounts, &QPushButton::clicked, this, &TfrmMain::btnAccountsClick);

    setCentralWidget(central);
}

void TfrmMain::CreateViews() {
    // This order is the order in which the views run their own creation steps.
    m_fmeLindenway = new TfmeLindenway(m_views);
    // The casts give the initializer list a single element type, since each view is a different
    // class. The stack's page order follows this list.
    m_fmeReports = new TfmeReports(m_views);
    m_fmeAccounts = new TfmeAccounts(m_views);
    m_fmeTemplateLetters = new TfmeTemplateLetters(m_views);
    m_fmeRecords = new TfmeRecords(m_views);
    m_frmOrganiser = new TfrmOrganiser(m_views);
    for (QWidget* view :
         {static_cast<QWidget*>(m_fmeLindenway), static_cast<QWidget*>(m_fmeReports),
          static_cast<QWidget*>(m_fmeAccounts), static_cast<QWidget*>(m_fmeTemplateLetters),
          static_cast<QWidget*>(m_fmeRecords), static_cast<QWidget*>(m_frmOrganiser)}) {
        m_views->addWidget(view);
    }
}

void TfrmMain::ShowView(QWidget* view) {
    // Every tool button and menu command changes views through this one place.
    m_views->setCurrentWidget(view);
    view->show();
}

QWidget* TfrmMain::CurrentView() const {
    return m_views->currentWidget();
}

void TfrmMain::btnRecordsClick() {
    ShowView(m_fmeRecords);
}
void TfrmMain::btnReportsClick() {
    ShowView(m_fmeReports);
}

void TfrmMain::btnOrganiserClick() {
    // Opening the organiser from its button always starts on page 0, the Today page in the menu's
    // numbering.
    m_frmOrganiser->PageControl1()->setCurrentIndex(0);
    ShowView(m_frmOrganiser);
}

void TfrmMain::btnLindenWayClick() {
    ShowView(m_fmeLindenway);
}

void TfrmMain::btnTemplatesClick() {
    ShowView(m_fmeTemplateLetters);
    // The mode is set after the view is in front.
    m_fmeTemplateLetters->SetMode(TfmeTemplateLetters::tmDesign);
}

void TfrmMain::btnAccountsClick() {
    ShowView(m_fmeAccounts);
}

void TfrmMain::btnToggleToolMenuClick() {
    // The current width decides the direction: at 171 the panel narrows to 26 and shows "<<"; at
    // any other width it widens again and shows ">>". Only the four buttons listed are toggled, so
    // the templates and accounts buttons stay hidden both ways.
    const bool collapse = m_pnlToolMenu->width() == kToolMenuWide;
    m_pnlToolMenu->setFixedWidth(collapse ? kToolMenuNarrow : kToolMenuWide);
    m_btnToggleToolMenu->setText(collapse ? QStringLiteral("<<") : QStringLiteral(">>"));
    for (QPushButton* b : {m_btnRecords, m_btnReports, m_btnOrganiser, m_btnLindenWay})
        b->setVisible(!collapse);
}

void TfrmMain::ApplySettings() {
    const TAppSettings& settings = TAppSettings::instance();
    ApplyColor();
    LoadCompanyLogo();
    // An empty CompanyName falls back to "Quillon".
    setWindowTitle(settings.CompanyName.isEmpty() ? QStringLiteral("Quillon")
                                                  : settings.CompanyName);
    m_fmeRecords->RefreshAfterSettings();
    m_fmeReports->Refresh();
    SetLinkWebsiteText();
    // NavigateHome reads the LinkWebsite setting again, so a changed address is loaded here.
    m_fmeLindenway->NavigateHome();
}

void TfrmMain::ApplyColor() {
    // The logo strip and the tool menu are all of the window that shows its own colour; the
    // menu bar and the views keep the desktop's colours so their text stays readable.
    const QColor color = TAppSettings::ToQColor(TAppSettings::instance().InterfaceColor);
    for (QWidget* w : {m_pnlTop, m_pnlToolMenu}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, color);
        // The collapse arrows are drawn on the panel itself: keep them readable.
        pal.setColor(QPalette::WindowText, color.lightness() < 128 ? Qt::white : Qt::black);
        w->setPalette(pal);
    }
}

void TfrmMain::LoadCompanyLogo() {
    const QImage image = LoadPicture(TAppSettings::instance().CompanyLogoPath());
    // A null image from LoadPicture also covers a missing or unreadable file.
    if (image.isNull()) {
        // Not even the installed default logo: the strip stays plain.
        m_imgCompanyLogo->clear();
        return;
    }
    const qreal dpr = devicePixelRatio();
    // The image is scaled in device pixels and then tagged with the ratio. At a ratio of 2, a 1000
    // x 200 logo fits 500 x 160 as 500 x 100 and shows as 250 x 50 logical pixels.
    QPixmap pixmap = QPixmap::fromImage(image.scaled(
        QSize(kLogoWidth, kTopHeight) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(dpr);
    m_imgCompanyLogo->setPixmap(pixmap);
}

void TfrmMain::SetLinkWebsiteText() {
    // The button and the View menu item show the same caption.
    const QString text = TAppSettings::instance().LinkWebsiteText;
    m_btnLindenWay->setText(text);
    m_mnuLindenway1->setText(text);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows, such as restoring from a minimised state, repeat none of this.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FocusRecordsView();
    // The day's backup, beside the window once it is up.
    if (const TdmAccess* access = TdmAccess::instance()) {
        m_dailyBackup = new TDailyBackup(this);
        connect(m_dailyBackup, &TDailyBackup::failed, this,
                [this](const QString& message) { TMessages::warning(this, message); });
        m_dailyBackup->Start(access->DatabasePath());
    }
    // The signal reaches TVersionCheck::CheckForNewVersion through the connection made in the
    // constructor.
    if (TAppSettings::instance().CheckForUpdates)
        emit versionCheckRequested();
}

void TfrmMain::FocusRecordsView() {
    // The records view takes no focus itself: its first control that does gets it.
    for (QWidget* w = m_fmeRecords->nextInFocusChain(); w && w != m_fmeRecords;
         w = w->nextInFocusChain()) {
        // The walk stops when the focus chain leaves the records view's own children or comes back
        // to the view; failing both, the view itself takes focus below.
        if (!m_fmeRecords->isAncestorOf(w))
            break;
        // isVisibleTo(this) judges visibility relative to the window, so controls on hidden pages
        // of the records view are passed over.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_fmeRecords->setFocus(Qt::OtherFocusReason);
}

// The event is ignored first, so each early return leaves the window open; only the accept at the
// end lets it close.
void TfrmMain::closeEvent(QCloseEvent* event) {
    // A client being entered or edited is saved, discarded or kept as the user answers,
    // with the client in front while the question is asked. A save that fails (the database
    // refuses it) says why and keeps the window open with the typing in it.
    event->ignore();
    if (m_fmeRecords->HasUnsavedEntry())
        ShowView(m_fmeRecords);
    try {
        if (!m_fmeRecords->CanClose())
            return;
    } catch (const std::exception& e) {
        TQuillonApplication::ShowException(e);
        return;
    }
    // The organiser's time slots are committed only once the records view has agreed to close.
    m_frmOrganiser->CommitTimeSlots();
    QMainWindow::closeEvent(event);
    event->accept();
}
