// One reportable controller event: its log line, its mail and its message
// window.

#include "shell/kvraid_mgr_dlg.h"

void KVRaidMgrDlg::reportEvent(int code, unsigned char controller, unsigned char raid, unsigned char port)
{
    Q_UNUSED(code);
    Q_UNUSED(controller);
    Q_UNUSED(raid);
    Q_UNUSED(port);
}
