/*
 * Registers the records by name, so that queued signals can carry them.
 */
#include "shell/record_types.h"

void RegisterRecordTypes()
{
    qRegisterMetaType<KVC61X_EVENTINFO>("KVC61X_EVENTINFO");
    qRegisterMetaType<EventInfoList>("EventInfoList");
    qRegisterMetaType<RAID_PORT>("RAID_PORT");
}
