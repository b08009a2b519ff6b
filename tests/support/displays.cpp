#include "tests/support/displays.h"

#include <QFileInfo>

QString DisplayWithoutServer()
{
    // Other test runs start X servers of their own, counting down from 99.
    int number = 97;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
           || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    return QStringLiteral(":%1").arg(number);
}
