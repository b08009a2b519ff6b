#pragma once
// Records that travel between threads in queued signals, by value.

#include <QMetaType>
#include <QVector>

#include "controller/records.h"

using EventInfoList = QVector<KVC61X_EVENTINFO>;

Q_DECLARE_METATYPE(KVC61X_EVENTINFO)
Q_DECLARE_METATYPE(EventInfoList)
Q_DECLARE_METATYPE(RAID_PORT)

// Registers the records with the meta-type system; safe to call repeatedly.
void RegisterRecordTypes();
