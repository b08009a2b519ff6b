#pragma once
// KVRaidMgrDlg: the manager's one main window. A frameless skinned widget
// that holds the window, mode and tab buttons, the two page stacks with the
// seven pages, the rebuild strip, the tray icon, the progress and About
// windows, and the monitoring thread it starts as the last step of its
// construction.
//
// One concern per file: main_window.cpp (construction, skin, buttons, pages
// and their connections, mute, About, selection, dragging),
// main_window_modes.cpp (modes, tabs, the firmware-update lock),
// main_window_tray.cpp (tray icon, showing and hiding),
// main_window_rebuild_strip.cpp (the bottom strip and its animations, which
// rest while the window is hidden or minimised; strip_animation.h),
// main_window_event_routing.cpp (the monitoring thread's reports and the
// pending configuration job), main_window_event_reporting.cpp (reportEvent)
// and main_window_close_requests.cpp (the close line of other programs).

#include <cstdint>

#include <QByteArray>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QSystemTrayIcon>
#include <QWidget>

#include "app/state_monitor_thread.h"
#include "app/validate_ap_thread.h"
#include "controller/records.h"
#include "shell/record_types.h"

class QAction;
class QLabel;
class QLocalServer;
class QMenu;
class QMouseEvent;
class QStackedWidget;

class AboutWindow;
class ConfigurationAdvPage;
class ConfigurationPage;
class EmailPage;
class EventLogPage;
class FirmwarePage;
class ProgressMessage;
class RaidDiskPage;
class RaidMiscSettingPage;
class ShapedButton;
class SkinButton;
class StripAnimation;

class KVRaidMgrDlg : public QWidget {
    Q_OBJECT

public:
    // The skin images, in the order they are loaded; each triple is the
    // normal, click and rollover picture of one button.
    enum SkinImage {
        IMG_BACKGROUND = 0,
        IMG_MASK = 1,
        IMG_PAGE_BACKGROUND = 2,
        IMG_ABOUT = 3,
        IMG_MINIMIZE = 6,
        IMG_CLOSE = 9,
        IMG_MUTE = 12,
        IMG_RAID_DISK_TAB = 15,
        IMG_ADV_RAID_DISK_TAB = 18,
        IMG_EVENT_TAB = 21,
        IMG_MAIL_TAB = 24,
        IMG_CONFIG_TAB = 27,
        IMG_ADV_CONFIG_TAB = 30,
        IMG_BUTTON_BACKUP_TAB = 33,
        IMG_FIRMWARE_TAB = 36,
        IMG_SYSINFO_TAB = 39,
        IMG_MISC_TAB = 42,
        IMG_AES_TAB = 45,
        IMG_BASIC_MODE = 48,
        IMG_ADVANCED_MODE = 51,
        IMG_TAB_MASK = 54,
        IMG_COUNT = 55
    };
    static const char* const kSkinImageFiles[IMG_COUNT];

    // Modes, and the ids of the mode and tab buttons.
    enum { MODE_BASIC = 48, MODE_ADVANCED = 51 };
    enum {
        ID_RAID_DISK_TAB = 10, ID_EVENT_LOG_TAB = 11, ID_CONFIG_RAID_TAB = 12,
        ID_EMAIL_TAB = 51, ID_CONFIG_RAID_ADV_TAB = 52, ID_FIRMWARE_TAB = 53, ID_RAID_MISC_TAB = 54,
        ID_BASIC_MODE = 100, ID_ADVANCED_MODE = 101
    };

    // startMonitor false keeps the monitoring thread unstarted (tests drive
    // it themselves); the program always starts it.
    explicit KVRaidMgrDlg(QWidget* parent = nullptr, bool startMonitor = true);
    ~KVRaidMgrDlg() override;

    void setVisible(bool visible) override;

    void initSkinImagePaths();
    void createTrayIcon();
    void showSearchAnimation(bool centre, bool on);
    void updateRebuildStatus(bool on);
    void reportEvent(int code, unsigned char controller, unsigned char raid, unsigned char port);

    // The rebuild strip's two switches, guarded by the rebuild-display flag:
    // on (refreshes the text when already on) and off.
    void setRebuildDisplay(bool on);
    // Shows the mute button exactly when a controller is there and the
    // snapshot's record of this controller has the buzzer.
    void applyMuteButtonRule(uint8_t controller);
    // Where a pop-up window of the design size 381 x 343 goes over this window.
    QPoint popupPosition() const;
    // The size of the background picture (W x H).
    QSize backgroundSize() const;

    // --- read access for tests ---
    const KVC61X_CONTROLLER_INFO* snapshot() const { return m_controllerInfo; }
    const KVC61X_CONTROLLER_INFO* previousSnapshot() const { return m_previousControllerInfo; }
    int controllerCount() const { return m_nControllerCount; }
    int previousControllerCount() const { return m_nPreviousControllerCount; }
    uint8_t pendingConfigureType() const { return m_nConfigureType; }
    const RAID_VOLUME& pendingVolume() const { return m_pendingVolume; }
    const RAID_DELETEINFO& pendingDeleteInfo() const { return m_pendingDeleteInfo; }
    bool isRebuildDisplayOn() const { return m_bRebuildDisplay; }
    bool isMuteButtonShown() const;
    bool isTrayEnabled() const { return m_bTrayEnabled; }
    int mode() const { return m_nMode; }
    int pressedBasicTabId() const { return m_nPressedBasicTabID; }
    int pressedAdvancedTabId() const { return m_nPressedAdvancedTabID; }
    int pressedModeButtonId() const { return m_nPressedModeButtonID; }
    const QPixmap& skinImage(int index) const { return m_images[index]; }
    QString skinImagePath(int index) const { return m_imagePaths[index]; }
    SkinButton* minimizeButton() const { return m_pMinimizeButton; }
    SkinButton* closeButton() const { return m_pCloseButton; }
    SkinButton* aboutButton() const { return m_pAboutButton; }
    SkinButton* muteButton() const { return m_pMuteButton; }
    SkinButton* basicModeButton() const { return m_pBasicModeButton; }
    SkinButton* advancedModeButton() const { return m_pAdvancedModeButton; }
    // The tab of an id (10, 11, 12, 51 to 54); nullptr for any other.
    ShapedButton* tabButton(int id) const;
    QStackedWidget* basicStack() const { return m_pBasicStack; }
    QStackedWidget* advancedStack() const { return m_pAdvancedStack; }
    RaidDiskPage* raidDiskPage() const { return m_pRaidDiskPage; }
    EventLogPage* eventLogPage() const { return m_pEventLogPage; }
    ConfigurationPage* configurationPage() const { return m_pConfigurationPage; }
    EmailPage* emailPage() const { return m_pEmailPage; }
    ConfigurationAdvPage* configurationAdvPage() const { return m_pConfigurationAdvPage; }
    FirmwarePage* firmwarePage() const { return m_pFirmwarePage; }
    RaidMiscSettingPage* raidMiscSettingPage() const { return m_pRaidMiscSettingPage; }
    QLabel* titleLabel() const { return m_pTitleLabel; }
    QLabel* companyLabel() const { return m_pCompanyLabel; }
    StripAnimation* centreAnimation() const { return m_pCenterAnimation; }
    StripAnimation* leftAnimation() const { return m_pLeftAnimation; }
    StripAnimation* rightAnimation() const { return m_pRightAnimation; }
    QLabel* rebuildStatusLabel() const { return m_pRebuildStatusLabel; }
    AboutWindow* aboutWindow() const { return m_pAboutWindow; }
    ProgressMessage* progressWindow() const { return m_pProgressMessage; }
    QSystemTrayIcon* trayIcon() const { return m_pTrayIcon; }
    QMenu* trayMenu() const { return m_pTrayMenu; }
    QAction* openWindowAction() const { return m_pOpenWindowAction; }
    QAction* closeWindowAction() const { return m_pCloseWindowAction; }
    QAction* aboutAction() const { return m_pAboutAction; }
    QAction* quitAction() const { return m_pQuitAction; }
    StateMonitorThread& monitorThread() { return m_monitorThread; }
    ValidateAPThread& validateThread() { return m_validateThread; }
    QLocalServer* closeRequestServer() const { return m_pCloseServer; }

signals:
    void InfoChanged();
    void RebuildDataChanged(unsigned char nController, unsigned char nRaidPort, RAID_PORT* raidPortInfo);
    void CurrentControllerUnplugged(QByteArray currentItem);
    void SystemInfoDataChanged();
    void EventLogChanged();
    void closeProgressMessage(bool);
    void AdvInfoWndStateChanged(int nShowState);
    void RaidMiscSettingChanged();

public slots:
    void slotShowAboutDlg();
    void slotTrayIconShowWnd();
    void slotTrayIconHideWnd();
    void slotShowBasicModePages();
    void slotShowAdvancedModePages();
    void slotShowRaidDiskPage();
    void slotShowEventLogPage();
    void slotShowConfigRaidPage();
    void slotShowEmailPage();
    void slotShowConfigRaidAdvPage();
    void slotShowFirmwarePage();
    void slotShowRaidMiscPage();
    void slotSetMute();
    void slotCheckButtonPressed(int nPressedTabButtonID);
    void slotButtonPressed(int nPressedButtonID);
    void slotUpdateSelectedInfo(QByteArray listCurrentItem);
    void slotUpdateControllerState(bool bUpdate, EventInfoList event, int nCount);
    void slotUpdateRebuildingProgress(unsigned char nController, unsigned char nRaidPort);
    void slotHandleTrayEvent(QSystemTrayIcon::ActivationReason reason);
    void slotFirmwareUpdateGUIChanged(bool bFirmwareUpdate);
    void slotShowSystemInfoFault(unsigned char nController, unsigned char nSystemInfoFault);
    void slotShowProgressMessage(RAID_VOLUME* raidVolume, int deleteRaidCount, RAID_DELETEINFO* del,
                                 unsigned char nConfigureType);
    void slotUpdateProgressWindowState();
    // A configuration page's worker reports its API call. A failed write ends
    // the pending job of that type at once; a written job waits for its
    // events.
    void slotConfigureJobFinished(bool bSuccess, int nConfigureType);
    void slotCreateSystemTrayIcon();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The strip's animations rest while the window is hidden or minimised.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildWindowButtons();
    void buildRebuildStrip();
    void raiseStripAnimations();
    void restAnimations(bool rest);
    bool animationsSeen() const;
    void buildTabs();
    void buildPages(uint8_t controller, uint8_t raid);
    void buildModeButtons();
    void applyTrayRule();
    void connectMonitor();
    void listenForCloseRequests();
    void stopMonitor();

    // Window buttons.
    SkinButton* m_pMinimizeButton = nullptr;
    SkinButton* m_pCloseButton = nullptr;
    SkinButton* m_pAboutButton = nullptr;
    SkinButton* m_pMuteButton = nullptr;
    // Mode buttons.
    SkinButton* m_pBasicModeButton = nullptr;
    SkinButton* m_pAdvancedModeButton = nullptr;
    // Tab buttons.
    ShapedButton* m_pRaidDiskTab = nullptr;
    ShapedButton* m_pEventLogTab = nullptr;
    ShapedButton* m_pConfigRaidTab = nullptr;
    ShapedButton* m_pEmailTab = nullptr;
    ShapedButton* m_pConfigRaidAdvTab = nullptr;
    ShapedButton* m_pFirmwareTab = nullptr;
    ShapedButton* m_pRaidMiscTab = nullptr;
    // Page stacks and pages.
    QStackedWidget* m_pBasicStack = nullptr;
    QStackedWidget* m_pAdvancedStack = nullptr;
    RaidDiskPage* m_pRaidDiskPage = nullptr;
    EventLogPage* m_pEventLogPage = nullptr;
    ConfigurationPage* m_pConfigurationPage = nullptr;
    EmailPage* m_pEmailPage = nullptr;
    ConfigurationAdvPage* m_pConfigurationAdvPage = nullptr;
    FirmwarePage* m_pFirmwarePage = nullptr;
    RaidMiscSettingPage* m_pRaidMiscSettingPage = nullptr;
    // Pictures.
    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pCompanyLabel = nullptr;
    // The rebuild strip.
    StripAnimation* m_pCenterAnimation = nullptr;
    StripAnimation* m_pLeftAnimation = nullptr;
    StripAnimation* m_pRightAnimation = nullptr;
    QLabel* m_pRebuildStatusLabel = nullptr;
    // Skin images and their paths.
    QPixmap m_images[IMG_COUNT];
    QString m_imagePaths[IMG_COUNT];
    // Mode and pressed buttons.
    int m_nMode = MODE_BASIC;
    int m_nPressedBasicTabID = -1;
    int m_nPressedAdvancedTabID = -1;
    int m_nPressedModeButtonID = -1;
    bool m_bRebuildDisplay = false;
    // Controllers: counts and snapshots.
    int m_nControllerCount = 0;
    int m_nPreviousControllerCount = 0;
    KVC61X_CONTROLLER_INFO m_controllerInfo[kMaxControllers];
    KVC61X_CONTROLLER_INFO m_previousControllerInfo[kMaxControllers];
    // Dragging.
    QPoint m_dragStartPos;
    QPoint m_windowStartPos;
    // Tray.
    QAction* m_pOpenWindowAction = nullptr;
    QAction* m_pCloseWindowAction = nullptr;
    QAction* m_pAboutAction = nullptr;
    QAction* m_pQuitAction = nullptr;
    QSystemTrayIcon* m_pTrayIcon = nullptr;
    QMenu* m_pTrayMenu = nullptr;
    AboutWindow* m_pAboutWindow = nullptr;
    // The pending configuration job.
    uint8_t m_nConfigureType = 0;
    ProgressMessage* m_pProgressMessage = nullptr;
    RAID_VOLUME m_pendingVolume;
    RAID_DELETEINFO m_pendingDeleteInfo;
    // Threads.
    StateMonitorThread m_monitorThread;
    ValidateAPThread m_validateThread;
    bool m_bDragging = false;
    bool m_bTrayEnabled = false;
    int m_nFirstAdvancedTabID = ID_EMAIL_TAB;
    // Close requests from other programs (the installer).
    QLocalServer* m_pCloseServer = nullptr;
};
