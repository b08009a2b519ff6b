// The main window's handling of the monitoring thread's reports and of the
// configuration jobs the pages start.

#include "shell/kvraid_mgr_dlg.h"

void KVRaidMgrDlg::slotUpdateControllerState(bool bUpdate, EventInfoList event, int nCount)
{
    // The arguments are marked unused to keep the compiler from warning about them; the slot
    // changes no state.
    Q_UNUSED(bUpdate);
    Q_UNUSED(event);
    Q_UNUSED(nCount);
}

void KVRaidMgrDlg::slotUpdateRebuildingProgress(unsigned char nController, unsigned char nRaidPort)
{
    Q_UNUSED(nController);
    Q_UNUSED(nRaidPort);
}

void KVRaidMgrDlg::slotShowSystemInfoFault(unsigned char nController, unsigned char nSystemInfoFault)
{
    Q_UNUSED(nController);
    Q_UNUSED(nSystemInfoFault);
}

// Neither pointer is read, kept or freed here, so whoever sends the signal stays responsible for
// both the volume and the delete records.
void KVRaidMgrDlg::slotShowProgressMessage(RAID_VOLUME* raidVolume, int deleteRaidCount, RAID_DELETEINFO* del,
                                           unsigned char nConfigureType)
{
    Q_UNUSED(raidVolume);
    Q_UNUSED(deleteRaidCount);
    Q_UNUSED(del);
    Q_UNUSED(nConfigureType);
}

void KVRaidMgrDlg::slotUpdateProgressWindowState()
{
}
