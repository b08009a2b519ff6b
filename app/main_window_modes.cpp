// The main window's two modes and their tab columns: switching modes and
// pages, keeping one tab and one mode button pressed, and the lock of the
// other tabs while a firmware update runs.

#include <QStackedWidget>

#include "app/main_window.h"
#include "shell/skin_button.h"

// Two sets of tabs, each with its own page stack, share one window, and m_nMode says which set is
// on view. The two mode slots swap the sets, the page slots turn a stack to one page, and the
// pressed slots release the button that was down before. The last pressed ID is kept for each set
// and for the mode buttons, with -1 for none yet, so a return to a mode finds its tab and page as
// they were left.
void KVRaidMgrDlg::slotShowBasicModePages()
{
    m_nMode = MODE_BASIC;
    m_pEmailTab->hide();
    m_pConfigRaidAdvTab->hide();
    m_pFirmwareTab->hide();
    m_pRaidMiscTab->hide();
    m_pAdvancedStack->hide();
    // Only a first entry, with no tab recorded, picks the default page. The mode button is pressed
    // here only if slotButtonPressed has not recorded one already.
    if (m_nPressedBasicTabID == -1) {
        if (m_nPressedModeButtonID == -1) {
            m_nPressedModeButtonID = ID_BASIC_MODE;
            m_pBasicModeButton->setPressed(true);
        }
        slotShowRaidDiskPage();
        m_nPressedBasicTabID = ID_RAID_DISK_TAB;
        m_pRaidDiskTab->setPressed(true);
    }
    m_pRaidDiskTab->show();
    m_pEventLogTab->show();
    m_pConfigRaidTab->show();
    m_pBasicStack->show();
}

void KVRaidMgrDlg::slotShowAdvancedModePages()
{
    m_nMode = MODE_ADVANCED;
    emit AdvInfoWndStateChanged(3);
    m_pRaidDiskTab->hide();
    m_pEventLogTab->hide();
    m_pConfigRaidTab->hide();
    m_pBasicStack->hide();
    if (m_nPressedAdvancedTabID == -1) {
        if (m_nPressedModeButtonID == -1) {
            m_nPressedModeButtonID = ID_ADVANCED_MODE;
            m_pAdvancedModeButton->setPressed(true);
        }
        slotShowEmailPage();
        m_nPressedAdvancedTabID = ID_EMAIL_TAB;
        m_pEmailTab->setPressed(true);
    }
    m_pEmailTab->show();
    m_pConfigRaidAdvTab->show();
    m_pFirmwareTab->show();
    m_pRaidMiscTab->show();
    m_pAdvancedStack->show();
}

namespace {
void DropFocus(QWidget* tab)
{
    if (tab->hasFocus())
        tab->clearFocus();
}
}  // namespace

void KVRaidMgrDlg::slotShowRaidDiskPage()
{
    // The basic pages have fixed indexes, so 0, 1 and 2 must match the order in which they were
    // put into the stack.
    m_pBasicStack->setCurrentIndex(0);
    DropFocus(m_pRaidDiskTab);
}

void KVRaidMgrDlg::slotShowEventLogPage()
{
    emit AdvInfoWndStateChanged(3);
    m_pBasicStack->setCurrentIndex(1);
    DropFocus(m_pEventLogTab);
}

void KVRaidMgrDlg::slotShowConfigRaidPage()
{
    emit AdvInfoWndStateChanged(3);
    m_pBasicStack->setCurrentIndex(2);
    DropFocus(m_pConfigRaidTab);
}

void KVRaidMgrDlg::slotShowEmailPage()
{
    // The index is the distance from the first advanced ID: that ID itself gives page 0, the next
    // one page 1. The stack must therefore hold its pages in ID order.
    m_pAdvancedStack->setCurrentIndex(ID_EMAIL_TAB - m_nFirstAdvancedTabID);
    DropFocus(m_pEmailTab);
}

void KVRaidMgrDlg::slotShowConfigRaidAdvPage()
{
    m_pAdvancedStack->setCurrentIndex(ID_CONFIG_RAID_ADV_TAB - m_nFirstAdvancedTabID);
    DropFocus(m_pConfigRaidAdvTab);
}

void KVRaidMgrDlg::slotShowFirmwarePage()
{
    m_pAdvancedStack->setCurrentIndex(ID_FIRMWARE_TAB - m_nFirstAdvancedTabID);
    DropFocus(m_pFirmwareTab);
}

void KVRaidMgrDlg::slotShowRaidMiscPage()
{
    m_pAdvancedStack->setCurrentIndex(ID_RAID_MISC_TAB - m_nFirstAdvancedTabID);
    DropFocus(m_pRaidMiscTab);
}

// Releases the tab that was down before; the newly pressed one is only recorded. A repeat of the
// recorded ID returns early, or the loop would release the very tab just pressed.
void KVRaidMgrDlg::slotCheckButtonPressed(int nPressedTabButtonID)
{
    if (m_nMode == MODE_BASIC) {
        if (nPressedTabButtonID == m_nPressedBasicTabID)
            return;
        const int old = m_nPressedBasicTabID;
        m_nPressedBasicTabID = nPressedTabButtonID;
        for (ShapedButton* tab : {m_pRaidDiskTab, m_pEventLogTab, m_pConfigRaidTab}) {
            if (tab->id() == old) {
                tab->setPressed(false);
                break;
            }
        }
    } else {
        if (nPressedTabButtonID == m_nPressedAdvancedTabID)
            return;
        // The old ID is saved before it is overwritten, as the loop needs it. Going from
        // ID_EMAIL_TAB to ID_FIRMWARE_TAB, it releases the tab whose id() is ID_EMAIL_TAB.
        const int old = m_nPressedAdvancedTabID;
        m_nPressedAdvancedTabID = nPressedTabButtonID;
        for (ShapedButton* tab : {m_pEmailTab, m_pConfigRaidAdvTab, m_pFirmwareTab, m_pRaidMiscTab}) {
            if (tab->id() == old) {
                tab->setPressed(false);
                break;
            }
        }
    }
}

void KVRaidMgrDlg::slotButtonPressed(int nPressedButtonID)
{
    if (nPressedButtonID == m_nPressedModeButtonID)
        return;
    const int old = m_nPressedModeButtonID;
    m_nPressedModeButtonID = nPressedButtonID;
    // An old value of -1 means no mode button was down, so there is none to release.
    if (m_pBasicModeButton->id() == old)
        m_pBasicModeButton->setPressed(false);
    else if (m_pAdvancedModeButton->id() == old)
        m_pAdvancedModeButton->setPressed(false);
}

void KVRaidMgrDlg::slotFirmwareUpdateGUIChanged(bool bFirmwareUpdate)
{
    const bool enabled = !bFirmwareUpdate;
    // Only the current mode's tabs and the button to the other mode change. The call that unlocks
    // must find the same m_nMode as the one that locked, or the first set stays disabled. The
    // firmware tab is left out, so its page stays within reach.
    if (m_nMode == MODE_ADVANCED) {
        m_pBasicModeButton->setEnabled(enabled);
        m_pEmailTab->setEnabled(enabled);
        m_pConfigRaidAdvTab->setEnabled(enabled);
        m_pRaidMiscTab->setEnabled(enabled);
    } else {
        m_pAdvancedModeButton->setEnabled(enabled);
        m_pRaidDiskTab->setEnabled(enabled);
        m_pEventLogTab->setEnabled(enabled);
        m_pConfigRaidTab->setEnabled(enabled);
    }
}
