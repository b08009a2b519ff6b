/*
 * Defines the process-wide strings and builds skin paths by plain joining, so g_imagesDir must
 * already end in a slash.
 */
#include "shell/process_objects.h"

#include "resources/kv_resources.h"

QString g_programDir;
QString g_imagesDir;
QString AppName;
QString CompanyName;
QString Version;

QString SkinImagePath(const QString& fileName)
{
    return g_imagesDir + fileName;
}

QPixmap LoadSkinPixmap(const char* fileName)
{
    return QPixmap(SkinImagePath(QString::fromLatin1(fileName)));
}

void RegisterShellResources()
{
    kvInitResources();
}
