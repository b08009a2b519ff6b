/*
 * Builds the manager's frameless window out of bitmaps and links the controller API, the monitor
 * thread and the pages. Construction depends on its order: controller data and pictures first,
 * then the buttons, tabs and pages that take pointers to those pictures, and the monitor last. A
 * selection in the status page selects the controller in g_api and then reaches the other pages;
 * changes spread through the window's own signals, such as InfoChanged. At the end the monitor is
 * stopped before anything it reports to is destroyed.
 */
#include "app/main_window.h"

#include <cstring>

#include <QApplication>
#include <QBitmap>
#include <QDeadlineTimer>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QStackedWidget>

#include "app/tray_query.h"
#include "config_advanced/configuration_adv_page.h"
#include "config_basic/configuration_page.h"
#include "controller/kvraid_api.h"
#include "controller/settings.h"
#include "controller/system_ops.h"
#include "maintenance/firmware_page.h"
#include "maintenance/raid_misc_setting_page.h"
#include "notification/email_page.h"
#include "notification/event_log_page.h"
#include "shell/about_window.h"
#include "shell/process_objects.h"
#include "shell/progress_message.h"
#include "shell/skin_button.h"
#include "status/raid_disk_page.h"
#include "texts/setup_ini.h"
#include "texts/shared_texts.h"

// Indexed by the IMG_ values, so the order must match theirs. After the first three, pictures come
// in threes (normal, click, rollover), and the code reaches the last two as index + 1 and index +
// 2. An entry left out would shift the later pictures onto the wrong buttons.
const char* const KVRaidMgrDlg::kSkinImageFiles[IMG_COUNT] = {
    "RaidGUI.bmp",           "RaidGUI_mask.bmp",       "subpage_bg.bmp",
    "about_normal.bmp",      "about_click.bmp",        "about_rollover.bmp",
    "mini_normal.bmp",       "mini_click.bmp",         "mini_rollover.bmp",
    "close_normal.bmp",      "close_click.bmp",        "close_rollover.bmp",
    "mute_normal.bmp",       "mute_click.bmp",         "mute_rollover.bmp",
    "RaidST_normal.bmp",     "RaidST_click.bmp",       "RaidST_rollover.bmp",
    "AdvRaidST_normal.bmp",  "AdvRaidST_click.bmp",    "AdvRaidST_rollover.bmp",
    "Event_normal.bmp",      "Event_click.bmp",        "Event_rollover.bmp",
    "Mail_normal.bmp",       "Mail_click.bmp",         "Mail_rollover.bmp",
    "Config_normal.bmp",     "Config_click.bmp",       "Config_rollover.bmp",
    "AdvConfig_normal.bmp",  "AdvConfig_click.bmp",    "AdvConfig_rollover.bmp",
    "ButtonBackup_normal.bmp", "ButtonBackup_click.bmp", "ButtonBackup_rollover.bmp",
    "Firmware_normal.bmp",   "Firmware_click.bmp",     "Firmware_rollover.bmp",
    "SysInfo_normal.bmp",    "SysInfo_click.bmp",      "SysInfo_rollover.bmp",
    "Misc_normal.bmp",       "Misc_click.bmp",         "Misc_rollover.bmp",
    "Aes_normal.bmp",        "Aes_click.bmp",          "Aes_rollover.bmp",
    "Basic_normal.bmp",      "Basic_click.bmp",        "Basic_rollover.bmp",
    "Advanced_normal.bmp",   "Advanced_click.bmp",     "Advanced_rollover.bmp",
    "TabButton_mask.bmp",
};

KVRaidMgrDlg::KVRaidMgrDlg(QWidget* parent, bool startMonitor)
    : QWidget(parent, Qt::FramelessWindowHint), m_monitorThread(nullptr), m_validateThread(nullptr)
{
    // Zeroed before the cache is copied in, so that a controller slot the copy does not fill shows
    // no capability bits to applyMuteButtonRule.
    std::memset(m_controllerInfo, 0, sizeof m_controllerInfo);
    std::memset(m_previousControllerInfo, 0, sizeof m_previousControllerInfo);
    std::memset(&m_pendingVolume, 0, sizeof m_pendingVolume);
    std::memset(&m_pendingDeleteInfo, 0, sizeof m_pendingDeleteInfo);

    // The product identity; the mail subject ends with the product name.
    AppName.clear();
    Version.clear();
    CompanyName.clear();
    ProductIdentity identity;
    ReadSetupIni(QStringLiteral("%1/setup.ini").arg(g_programDir), identity);
    AppName = identity.appName;
    CompanyName = identity.companyName;
    Version = identity.version;
    CKVRaidAPI::SetMailProductName(AppName);

    if (g_api.HasController()) {
        m_nControllerCount = g_api.CopyControllerCache(m_controllerInfo);
    } else {
        m_nControllerCount = 0;
    }

    m_pAboutWindow = nullptr;
    m_bDragging = false;
    m_nConfigureType = 0;

    uint8_t controller = 0;
    uint8_t raid = 255;
    g_api.SelectController(controller, raid);

    // The enclosure readings are there before the monitoring thread starts.
    g_api.ReadHwMonitor(m_nControllerCount);

    initSkinImagePaths();
    // A picture that cannot be loaded leaves a null QPixmap of size 0 by 0 and no error; what is
    // sized from it then gets an empty rectangle.
    for (int i = 0; i < IMG_COUNT; ++i)
        m_images[i] = QPixmap(m_imagePaths[i]);

    // The window itself.
    const QPixmap& background = m_images[IMG_BACKGROUND];
    if (!m_images[IMG_MASK].isNull())
        setMask(QBitmap::fromPixmap(m_images[IMG_MASK]));
    QPalette pal = palette();
    pal.setBrush(QPalette::All, backgroundRole(), QBrush(background));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(background.size());
    setWindowTitle(AppName);
    setWindowIcon(QIcon(g_imagesDir + QStringLiteral("Raidlogo.png")));

    const int W = background.width();
    m_pTitleLabel = new QLabel(this);
    const QPixmap title(g_imagesDir + QStringLiteral("RaidAPTitle.bmp"));
    m_pTitleLabel->setPixmap(title);
    m_pTitleLabel->setGeometry(QRect(QPoint(266, 13), title.size()));
    m_pTitleLabel->show();
    m_pCompanyLabel = new QLabel(this);
    const QPixmap company(g_imagesDir + QStringLiteral("Company.bmp"));
    m_pCompanyLabel->setPixmap(company);
    m_pCompanyLabel->setGeometry(QRect(QPoint(W - 40, 163), company.size()));
    m_pCompanyLabel->show();

    buildWindowButtons();
    applyMuteButtonRule(controller);

    buildRebuildStrip();
    if (g_api.HasController() && g_api.IsCurrentRaidRebuildable()) {
        setRebuildDisplay(true);
    } else {
        m_bRebuildDisplay = false;
        updateRebuildStatus(false);
        showSearchAnimation(false, false);
        showSearchAnimation(true, true);
    }

    buildTabs();
    buildPages(controller, raid);
    buildModeButtons();
    // In Qt a child made later lies above its earlier siblings, so the page stacks cover what the
    // rebuild strip made before them wherever they overlap; this call has to follow the stacks.
    raiseStripAnimations();

    // One progress window serves both configuration pages. It is made after them and before the
    // connections, because connect needs both ends to exist.
    m_pProgressMessage = new ProgressMessage(AppName, this);
    connect(m_pConfigurationPage, &ConfigurationPage::showProgressMessage, this,
            &KVRaidMgrDlg::slotShowProgressMessage);
    connect(m_pConfigurationAdvPage, &ConfigurationAdvPage::showProgressMessage, this,
            &KVRaidMgrDlg::slotShowProgressMessage);
    connect(this, &KVRaidMgrDlg::closeProgressMessage, m_pProgressMessage, &ProgressMessage::slotCloseProgressMessage);
    connect(m_pProgressMessage, &ProgressMessage::ProgressWindowClosed, this,
            &KVRaidMgrDlg::slotUpdateProgressWindowState);
    connect(&m_pConfigurationPage->configureWorker(), &ConfigureRaidThread::UpdateFinishForBasicConfigure, this,
            &KVRaidMgrDlg::slotConfigureJobFinished);
    connect(&m_pConfigurationAdvPage->configureWorker(), &ConfigureRaidThread::UpdateFinishForAdvancedConfigure,
            this, &KVRaidMgrDlg::slotConfigureJobFinished);

    slotShowBasicModePages();
    applyTrayRule();
    connectMonitor();
    listenForCloseRequests();
    // Started last: a signal emitted before connectMonitor had run would reach no one and be lost.
    if (startMonitor)
        m_monitorThread.start(QThread::InheritPriority);
}

KVRaidMgrDlg::~KVRaidMgrDlg()
{
    // A firmware update that still runs holds the firmware page's end until
    // the flash is whole; the window and its tray icon are gone meanwhile.
    hide();
    if (m_pTrayIcon)
        m_pTrayIcon->hide();
    // The pages and pictures still exist while the destructor's body runs. The monitor has to end
    // here, because its signals go to this window and to the status page.
    stopMonitor();
    kvc::CloseSingleInstanceMutex();
    // The heartbeat thread never ran; the thread members, the pictures and
    // then the child widgets go in that order.
}

// Returns only once the monitor thread has finished, at once if it was never started. One
// unlimited wait could hang, as the monitor may itself be waiting for a tray answer that this
// thread gives. Slices of 20 ms let the question be answered in between, and the monitor can then
// finish.
void KVRaidMgrDlg::stopMonitor()
{
    m_monitorThread.requestStop();
    // A monitor that asked the GUI thread about the tray waits for the answer.
    while (!m_monitorThread.wait(QDeadlineTimer(20)))
        app::AnswerPendingTrayQueries();
}

void KVRaidMgrDlg::initSkinImagePaths()
{
    // g_imagesDir must end with a path separator, as none is added between it and the file name.
    for (int i = 0; i < IMG_COUNT; ++i)
        m_imagePaths[i] = g_imagesDir + QLatin1String(kSkinImageFiles[i]);
}

QSize KVRaidMgrDlg::backgroundSize() const
{
    return m_images[IMG_BACKGROUND].size();
}

// Top left corner that centres a 381 by 343 box over the window. With the window at x = 100 and a
// background 901 wide, x is 100 + (901 - 381) / 2 = 360. Where the window's own coordinate is
// negative the result is 0 instead, decided for each axis alone.
QPoint KVRaidMgrDlg::popupPosition() const
{
    const QSize size = backgroundSize();
    const QPoint at = pos();
    const int x = at.x() < 0 ? 0 : at.x() + (size.width() - 381) / 2;
    const int y = at.y() < 0 ? 0 : at.y() + (size.height() - 343) / 2;
    return QPoint(x, y);
}

void KVRaidMgrDlg::buildWindowButtons()
{
    const int W = m_images[IMG_BACKGROUND].width();
    // The parameter is the index of the normal picture. The button gets pointers into m_images,
    // not copies, and child widgets are destroyed after that array, so a button must not read its
    // pictures in its destructor.
    auto make = [this](int first) {
        return new SkinButton(&m_images[first], &m_images[first + 1], &m_images[first + 2], QString(), -1, false, this);
    };
    m_pMinimizeButton = make(IMG_MINIMIZE);
    m_pCloseButton = make(IMG_CLOSE);
    m_pAboutButton = make(IMG_ABOUT);
    m_pMuteButton = make(IMG_MUTE);
    // Placed from the right edge, 27 pixels apart: with a width of 800, About is at 683, Minimize
    // at 710 and Close at 737.
    m_pMinimizeButton->setGeometry(QRect(QPoint(W - 90, 26), m_images[IMG_MINIMIZE].size()));
    m_pCloseButton->setGeometry(QRect(QPoint(W - 63, 26), m_images[IMG_CLOSE].size()));
    m_pAboutButton->setGeometry(QRect(QPoint(W - 117, 26), m_images[IMG_ABOUT].size()));
    m_pMuteButton->setGeometry(
        QRect(QPoint(W - m_images[IMG_MUTE].width() - 75, 64), m_images[IMG_MUTE].size()));
    m_pMinimizeButton->setToolTip(tr("Minimize window"));
    m_pCloseButton->setToolTip(tr("Close window"));
    m_pAboutButton->setToolTip(tr("About %1 ...", "tool tip; %1 is the product name").arg(AppName));
    m_pMuteButton->setToolTip(tr("Turn off the buzzer"));

    connect(m_pMinimizeButton, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(m_pAboutButton, &QAbstractButton::clicked, this, &KVRaidMgrDlg::slotShowAboutDlg);
    connect(m_pMuteButton, &QAbstractButton::clicked, this, &KVRaidMgrDlg::slotSetMute);
    m_pMinimizeButton->show();
    m_pCloseButton->show();
    m_pAboutButton->show();
}

// Makes the tabs from a table; a new tab needs a row here and a case in tabButton. Three basic
// tabs stand at heights 118, 184 and 250, and the four advanced ones start again at 118, so the
// two groups overlap unless one is hidden.
void KVRaidMgrDlg::buildTabs()
{
    // The first field is the address of a member pointer, which the end of the loop fills with the
    // new button.
    struct Tab {
        ShapedButton** button;
        int image;
        int id;
        int y;
        int title;
        void (KVRaidMgrDlg::*show)();
    };
    const Tab tabs[] = {
        {&m_pRaidDiskTab, IMG_RAID_DISK_TAB, ID_RAID_DISK_TAB, 118, TEXT_RAID_DISK_INFO,
         &KVRaidMgrDlg::slotShowRaidDiskPage},
        {&m_pEventLogTab, IMG_EVENT_TAB, ID_EVENT_LOG_TAB, 184, TEXT_EVENT_LOG_VIEWER,
         &KVRaidMgrDlg::slotShowEventLogPage},
        {&m_pConfigRaidTab, IMG_CONFIG_TAB, ID_CONFIG_RAID_TAB, 250, TEXT_BASIC_CONFIG,
         &KVRaidMgrDlg::slotShowConfigRaidPage},
        {&m_pEmailTab, IMG_MAIL_TAB, ID_EMAIL_TAB, 118, TEXT_EMAIL_SETTINGS, &KVRaidMgrDlg::slotShowEmailPage},
        {&m_pConfigRaidAdvTab, IMG_ADV_CONFIG_TAB, ID_CONFIG_RAID_ADV_TAB, 184, TEXT_ADVANCED_CONFIG,
         &KVRaidMgrDlg::slotShowConfigRaidAdvPage},
        {&m_pFirmwareTab, IMG_FIRMWARE_TAB, ID_FIRMWARE_TAB, 250, TEXT_FIRMWARE_INFO,
         &KVRaidMgrDlg::slotShowFirmwarePage},
        {&m_pRaidMiscTab, IMG_MISC_TAB, ID_RAID_MISC_TAB, 316, TEXT_RAID_SETTINGS,
         &KVRaidMgrDlg::slotShowRaidMiscPage},
    };
    for (const Tab& t : tabs) {
        ShapedButton* b = new ShapedButton(&m_images[t.image], &m_images[t.image + 1], &m_images[t.image + 2],
                                           &m_images[IMG_TAB_MASK], t.id, this);
        b->move(46, t.y);
        b->setToolTip(QStringLiteral("%1").arg(SharedText(g_szCommonText[t.title])));
        connect(b, &QAbstractButton::clicked, this, t.show);
        connect(b, &ShapedButton::buttonPressed, this, &KVRaidMgrDlg::slotCheckButtonPressed);
        *t.button = b;
    }
}

void KVRaidMgrDlg::buildPages(uint8_t controller, uint8_t raid)
{
    const QPixmap* bg = &m_images[IMG_PAGE_BACKGROUND];
    const QRect place(QPoint(147, 94), bg->size());

    m_pBasicStack = new QStackedWidget(this);
    m_pRaidDiskPage = new RaidDiskPage(bg, controller, raid);
    m_pEventLogPage = new EventLogPage(bg);
    m_pConfigurationPage = new ConfigurationPage(bg, controller);
    // The stack takes ownership of a page made without a parent, and the order of adding fixes the
    // page's index: status 0, event log 1, basic configuration 2.
    m_pBasicStack->addWidget(m_pRaidDiskPage);
    m_pBasicStack->addWidget(m_pEventLogPage);
    m_pBasicStack->addWidget(m_pConfigurationPage);

    RaidDiskPage* status = m_pRaidDiskPage;
    // Qt runs slots in the order of connection, and this one comes before the other pages'. So
    // g_api already has the new controller and RAID selected when those pages learn of it;
    // connecting them above this line would reverse that.
    connect(status, &RaidDiskPage::SelectedTreeItemChanged, this, &KVRaidMgrDlg::slotUpdateSelectedInfo);
    connect(status, &RaidDiskPage::SelectedTreeItemChanged, m_pConfigurationPage,
            &ConfigurationPage::slotUpdateSelectedInfo);
    connect(this, &KVRaidMgrDlg::CurrentControllerUnplugged, status, &RaidDiskPage::slotUpdateSelectedInfo);
    connect(this, &KVRaidMgrDlg::CurrentControllerUnplugged, m_pConfigurationPage,
            &ConfigurationPage::slotUpdateSelectedInfo);
    connect(this, &KVRaidMgrDlg::InfoChanged, status, &RaidDiskPage::slotRefreshGUIData);
    connect(this, &KVRaidMgrDlg::InfoChanged, m_pEventLogPage, &EventLogPage::slotRefreshGUIData);
    connect(this, &KVRaidMgrDlg::InfoChanged, m_pConfigurationPage, &ConfigurationPage::slotRefreshGUIData);
    connect(this, &KVRaidMgrDlg::EventLogChanged, m_pEventLogPage, &EventLogPage::slotRefreshGUIData);
    connect(this, &KVRaidMgrDlg::RebuildDataChanged, status, &RaidDiskPage::slotUpdateRebuildProgress);
    connect(this, &KVRaidMgrDlg::AdvInfoWndStateChanged, status, &RaidDiskPage::slotUpdateAdvInfoWndState);
    m_pBasicStack->setGeometry(place);
    m_pBasicStack->setCurrentIndex(0);

    m_pAdvancedStack = new QStackedWidget(this);
    m_pEmailPage = new EmailPage(bg);
    m_pConfigurationAdvPage = new ConfigurationAdvPage(bg, controller);
    m_pFirmwarePage = new FirmwarePage(bg, controller);
    m_pRaidMiscSettingPage = new RaidMiscSettingPage(bg, controller, raid);
    m_pAdvancedStack->addWidget(m_pEmailPage);
    m_pAdvancedStack->addWidget(m_pConfigurationAdvPage);
    m_pAdvancedStack->addWidget(m_pFirmwarePage);
    m_pAdvancedStack->addWidget(m_pRaidMiscSettingPage);

    connect(status, &RaidDiskPage::SelectedTreeItemChanged, m_pConfigurationAdvPage,
            &ConfigurationAdvPage::slotUpdateSelectedInfo);
    connect(status, &RaidDiskPage::SelectedTreeItemChanged, m_pFirmwarePage, &FirmwarePage::slotUpdateSelectedInfo);
    connect(status, &RaidDiskPage::SelectedTreeItemChanged, m_pRaidMiscSettingPage,
            &RaidMiscSettingPage::slotUpdateSelectedInfo);
    connect(m_pFirmwarePage, &FirmwarePage::FirmwareUpdateSignal, this, &KVRaidMgrDlg::slotFirmwareUpdateGUIChanged);
    connect(this, &KVRaidMgrDlg::CurrentControllerUnplugged, m_pConfigurationAdvPage,
            &ConfigurationAdvPage::slotUpdateSelectedInfo);
    connect(this, &KVRaidMgrDlg::CurrentControllerUnplugged, m_pFirmwarePage, &FirmwarePage::slotUpdateSelectedInfo);
    connect(this, &KVRaidMgrDlg::CurrentControllerUnplugged, m_pRaidMiscSettingPage,
            &RaidMiscSettingPage::slotUpdateSelectedInfo);
    connect(this, &KVRaidMgrDlg::SystemInfoDataChanged, status, &RaidDiskPage::slotUpdateSystemInfo);
    connect(this, &KVRaidMgrDlg::InfoChanged, m_pConfigurationAdvPage, &ConfigurationAdvPage::slotRefreshGUIData);
    connect(this, &KVRaidMgrDlg::InfoChanged, m_pFirmwarePage, &FirmwarePage::slotRefreshGUIData);
    connect(this, &KVRaidMgrDlg::InfoChanged, m_pRaidMiscSettingPage, &RaidMiscSettingPage::slotRefreshGUIData);
    connect(this, &KVRaidMgrDlg::RaidMiscSettingChanged, m_pRaidMiscSettingPage,
            &RaidMiscSettingPage::slotRefreshGUIData);
    m_pAdvancedStack->setGeometry(place);
    m_pAdvancedStack->setCurrentIndex(0);
}

void KVRaidMgrDlg::buildModeButtons()
{
    m_nPressedBasicTabID = -1;
    m_nPressedAdvancedTabID = -1;
    m_nPressedModeButtonID = -1;
    m_nFirstAdvancedTabID = ID_EMAIL_TAB;

    m_pBasicModeButton = new SkinButton(&m_images[IMG_BASIC_MODE], &m_images[IMG_BASIC_MODE + 1],
                                        &m_images[IMG_BASIC_MODE + 2], QString(), ID_BASIC_MODE, true, this);
    m_pAdvancedModeButton = new SkinButton(&m_images[IMG_ADVANCED_MODE], &m_images[IMG_ADVANCED_MODE + 1],
                                           &m_images[IMG_ADVANCED_MODE + 2], QString(), ID_ADVANCED_MODE, true, this);
    m_pBasicModeButton->setGeometry(QRect(QPoint(0, 115), m_images[IMG_BASIC_MODE].size()));
    m_pAdvancedModeButton->setGeometry(QRect(QPoint(0, 290), m_images[IMG_ADVANCED_MODE].size()));
    m_pBasicModeButton->show();
    m_pAdvancedModeButton->show();
    m_pBasicModeButton->setToolTip(tr("Basic mode"));
    m_pAdvancedModeButton->setToolTip(tr("Advanced mode"));

    connect(m_pBasicModeButton, &QAbstractButton::clicked, this, &KVRaidMgrDlg::slotShowBasicModePages);
    connect(m_pAdvancedModeButton, &QAbstractButton::clicked, this, &KVRaidMgrDlg::slotShowAdvancedModePages);
    connect(m_pBasicModeButton, &SkinButton::buttonPressed, this, &KVRaidMgrDlg::slotButtonPressed);
    connect(m_pAdvancedModeButton, &SkinButton::buttonPressed, this, &KVRaidMgrDlg::slotButtonPressed);
}

// A signal emitted in the monitor's own thread is queued by Qt for receivers that live in the GUI
// thread. The slots therefore run later, from the event loop, where they may touch widgets.
void KVRaidMgrDlg::connectMonitor()
{
    connect(&m_monitorThread, &StateMonitorThread::controllerStateChanged, this,
            &KVRaidMgrDlg::slotUpdateControllerState);
    connect(&m_monitorThread, &StateMonitorThread::RebuildProgressChanged, this,
            &KVRaidMgrDlg::slotUpdateRebuildingProgress);
    connect(&m_monitorThread, &StateMonitorThread::SystemInfoChanged, m_pRaidDiskPage,
            &RaidDiskPage::slotUpdateSystemInfo);
    connect(&m_monitorThread, &StateMonitorThread::SystemInfoFault, this, &KVRaidMgrDlg::slotShowSystemInfoFault);
    connect(&m_monitorThread, &StateMonitorThread::SmartInfoChanged, m_pRaidDiskPage,
            &RaidDiskPage::slotUpdateSmartInfo);
}

// An id that belongs to no tab gives nullptr, so a caller must test the result. The members are
// filled by buildTabs.
ShapedButton* KVRaidMgrDlg::tabButton(int id) const
{
    switch (id) {
    case ID_RAID_DISK_TAB: return m_pRaidDiskTab;
    case ID_EVENT_LOG_TAB: return m_pEventLogTab;
    case ID_CONFIG_RAID_TAB: return m_pConfigRaidTab;
    case ID_EMAIL_TAB: return m_pEmailTab;
    case ID_CONFIG_RAID_ADV_TAB: return m_pConfigRaidAdvTab;
    case ID_FIRMWARE_TAB: return m_pFirmwareTab;
    case ID_RAID_MISC_TAB: return m_pRaidMiscTab;
    default: return nullptr;
    }
}

// --- mute, About, selection ---

void KVRaidMgrDlg::slotSetMute()
{
    // Mutes each controller, not only the selected one whose capability shows the button. The
    // second bound holds should the count exceed kMaxControllers.
    for (int c = 0; c < m_nControllerCount && c < kMaxControllers; ++c)
        kvc::MuteBuzzer(c);
}

// Shows the mute button only for capability bit 0x400: 0xC00 & 0x400 is 0x400 and shows it, 0x800
// gives 0 and hides it. The controller number can be a byte from a tree item, up to 255, so it is
// checked before it indexes the array.
void KVRaidMgrDlg::applyMuteButtonRule(uint8_t controller)
{
    bool buzzer = false;
    if (m_nControllerCount >= 1 && controller < kMaxControllers) {
        const uint32_t capability = m_controllerInfo[controller].systemInfo.nCapability;
        buzzer = (capability & 0x400u) != 0;
    }
    m_pMuteButton->setVisible(buzzer);
}

bool KVRaidMgrDlg::isMuteButtonShown() const
{
    // isHidden tells what setVisible last set for the button itself; isVisible would also be false
    // whenever the window is hidden.
    return m_pMuteButton && !m_pMuteButton->isHidden();
}

// Makes the About window at the first request and keeps it. One arg call fills all five places in
// a single pass, so a "%1" inside a product name stays as it is.
void KVRaidMgrDlg::slotShowAboutDlg()
{
    // A later request does not move the window again. show() does nothing for a window already
    // visible, so one hidden behind others is raised instead.
    if (m_pAboutWindow) {
        m_pAboutWindow->setShown(true);
        if (m_pAboutWindow->isVisible())
            m_pAboutWindow->raise();
        else
            m_pAboutWindow->show();
        return;
    }
    // The product identity comes from a file: escaped before it goes into
    // rich text.
    const QString text = QStringLiteral("<font color=blue>%1<br>%2 %3<br>%4<br>%5</font>")
                             .arg(AppName.toHtmlEscaped(), SharedText(g_szCommonText[TEXT_VERSION]),
                                  Version.toHtmlEscaped(), CompanyName.toHtmlEscaped(),
                                  SharedText(g_szCommonText[TEXT_RIGHTS]));
    m_pAboutWindow = new AboutWindow(text, this, true);
    m_pAboutWindow->move(popupPosition());
    m_pAboutWindow->show();
}

void KVRaidMgrDlg::slotUpdateSelectedInfo(QByteArray listCurrentItem)
{
    // Three bytes are read: item type, controller, RAID. A shorter item is ignored and the
    // selection stays. The bytes 2, 0, 1 select RAID 1 of controller 0.
    if (listCurrentItem.size() < 3)
        return;
    uint8_t controller = static_cast<uint8_t>(listCurrentItem.at(1));
    uint8_t raid = static_cast<uint8_t>(listCurrentItem.at(2));
    // Must precede the last line, where IsCurrentRaidRebuildable takes no argument and judges the
    // selection made here.
    g_api.SelectController(controller, raid);
    applyMuteButtonRule(controller);
    const uint8_t type = static_cast<uint8_t>(listCurrentItem.at(0));
    // For other item types the && below ends early: g_api is not asked and the rebuild display is
    // turned off.
    const bool raidItem = type == 2 || type == 3 || type == 6;
    setRebuildDisplay(raidItem && g_api.IsCurrentRaidRebuildable());
}

// --- dragging ---

void KVRaidMgrDlg::mousePressEvent(QMouseEvent* event)
{
    m_bDragging = true;
    m_dragStartPos = event->globalPosition().toPoint();
    // The cursor's place on the screen less its place in the window is the window's corner: (500,
    // 300) less (120, 40) gives (380, 260).
    m_windowStartPos = m_dragStartPos - event->position().toPoint();
}

// The new place is worked out from the press, not from the last move, so skipped move events cause
// no drift. In the example above, a cursor now at (510, 290) puts the window at (390, 250).
void KVRaidMgrDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging)
        move(m_windowStartPos + (event->globalPosition().toPoint() - m_dragStartPos));
}

void KVRaidMgrDlg::mouseReleaseEvent(QMouseEvent*)
{
    m_bDragging = false;
}
