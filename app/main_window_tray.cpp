// The main window's tray icon, its menu, and the showing and hiding of the
// window with its companions.

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

#include "app/main_window.h"
#include "controller/kvraid_api.h"
#include "platform/tray.h"
#include "shell/about_window.h"
#include "shell/process_objects.h"
#include "shell/skin_button.h"

// Gives the window a tray icon whose menu and double-click hide it and bring it back.
// applyTrayRule decides at the start whether the icon is made at once or waits for a signal from
// the monitor thread, and with it whether the close button hides the window or quits. Both ways
// build the icon through createTrayIcon, which sets m_bTrayEnabled. From then on setVisible keeps
// the menu in step with the window.
void KVRaidMgrDlg::createTrayIcon()
{
    m_pAboutAction = new QAction(QIcon(g_imagesDir + QStringLiteral("tray_about.png")),
                                 tr("&About %1", "tray menu; %1 is the product name").arg(AppName), this);
    connect(m_pAboutAction, &QAction::triggered, this, &KVRaidMgrDlg::slotShowAboutDlg);
    m_pOpenWindowAction = new QAction(QIcon(g_imagesDir + QStringLiteral("tray_show.png")), tr("&Open window"), this);
    connect(m_pOpenWindowAction, &QAction::triggered, this, &KVRaidMgrDlg::slotTrayIconShowWnd);
    m_pCloseWindowAction =
        new QAction(QIcon(g_imagesDir + QStringLiteral("tray_close.png")), tr("&Close window"), this);
    connect(m_pCloseWindowAction, &QAction::triggered, this, &KVRaidMgrDlg::slotTrayIconHideWnd);
    m_pQuitAction = new QAction(QIcon(g_imagesDir + QStringLiteral("Exit.png")), tr("&Quit"), this);
    connect(m_pQuitAction, &QAction::triggered, QCoreApplication::instance(), &QCoreApplication::quit);

    m_pTrayMenu = new QMenu(this);
    m_pTrayMenu->addAction(m_pAboutAction);
    m_pTrayMenu->addAction(m_pOpenWindowAction);
    m_pTrayMenu->addAction(m_pCloseWindowAction);
    m_pTrayMenu->addSeparator();
    m_pTrayMenu->addAction(m_pQuitAction);

    m_pTrayIcon = new QSystemTrayIcon(this);
    m_pTrayIcon->setContextMenu(m_pTrayMenu);
    m_pTrayIcon->setIcon(QIcon(g_imagesDir + QStringLiteral("Raidlogo.png")));
    m_pTrayIcon->setToolTip(AppName);
    connect(m_pTrayIcon, &QSystemTrayIcon::activated, this, &KVRaidMgrDlg::slotHandleTrayEvent);

    // Set last, because setVisible takes this flag as proof that the menu and its actions exist.
    m_bTrayEnabled = true;
}

void KVRaidMgrDlg::applyTrayRule()
{
    if (g_api.IsStartVisible()) {
        if (platform::isTrayPresent()) {
            createTrayIcon();
            m_pTrayIcon->show();
            connect(m_pCloseButton, &QAbstractButton::clicked, this, &KVRaidMgrDlg::slotTrayIconHideWnd);
        } else {
            connect(m_pCloseButton, &QAbstractButton::clicked, QCoreApplication::instance(),
                    &QCoreApplication::quit);
        }
    } else {
        // The window belongs to another thread than the one that may emit this; Qt's default
        // connection then queues the call, so the icon is built in the window's own thread.
        connect(&m_monitorThread, &StateMonitorThread::createSystemTrayIcon, this,
                &KVRaidMgrDlg::slotCreateSystemTrayIcon);
    }
}

void KVRaidMgrDlg::slotCreateSystemTrayIcon()
{
    // The signal may come more than once; the flag keeps a second icon from being built.
    if (g_api.IsStartVisible() || m_bTrayEnabled)
        return;
    if (platform::isTrayPresent()) {
        createTrayIcon();
        m_pTrayIcon->show();
        // Shows or hides nothing new: it runs setVisible again now that the menu exists. For a
        // hidden window this leaves the open entry on view and makes it the default.
        setVisible(isVisible());
        connect(m_pCloseButton, &QAbstractButton::clicked, this, &KVRaidMgrDlg::slotTrayIconHideWnd,
                Qt::UniqueConnection);
    } else {
        // Without a tray the flag stays false and a later signal gets here again; the unique
        // connection keeps quit from being connected twice.
        connect(m_pCloseButton, &QAbstractButton::clicked, QCoreApplication::instance(), &QCoreApplication::quit,
                Qt::UniqueConnection);
    }
}

// Qt's show(), hide() and showMaximized() also end in this virtual method, so the menu follows
// them too.
void KVRaidMgrDlg::setVisible(bool visible)
{
    if (m_bTrayEnabled && platform::isTrayPresent()) {
        m_pCloseWindowAction->setVisible(visible);
        m_pOpenWindowAction->setVisible(!visible);
        m_pTrayMenu->setDefaultAction(visible ? m_pCloseWindowAction : m_pOpenWindowAction);
    }
    QWidget::setVisible(visible);
}

void KVRaidMgrDlg::slotTrayIconHideWnd()
{
    setVisible(false);
    // It stays marked shown, so that it comes back with the window.
    if (m_pAboutWindow && m_pAboutWindow->isShown() && m_pAboutWindow->isVisible())
        m_pAboutWindow->hide();
    emit AdvInfoWndStateChanged(2);
}

void KVRaidMgrDlg::slotTrayIconShowWnd()
{
    // Making a minimised window visible would leave it minimised; showMaximized clears that state.
    if (isMinimized())
        showMaximized();
    else
        setVisible(true);
    activateWindow();
    if (m_pAboutWindow && m_pAboutWindow->isShown() && !m_pAboutWindow->isVisible())
        m_pAboutWindow->show();
    emit AdvInfoWndStateChanged(1);
}

void KVRaidMgrDlg::slotHandleTrayEvent(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::DoubleClick)
        return;
    // Qt counts a minimised window as visible, so a double-click hides it rather than restoring
    // it.
    if (isVisible())
        slotTrayIconHideWnd();
    else
        slotTrayIconShowWnd();
}
