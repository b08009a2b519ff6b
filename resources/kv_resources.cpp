#include "resources/kv_resources.h"

#include <QtCore/qglobal.h>
#include <QDir>

// Q_INIT_RESOURCE must be used outside any namespace.
void kvInitResources()
{
    Q_INIT_RESOURCE(kv_skin);
    Q_INIT_RESOURCE(kv_resources_translations);
}
