/*
 * Supplies the layout size, heading label and first controller records that a page needs while it
 * is being constructed.
 */
#include "status/page_common.h"

#include <cstring>

#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include "controller/kvraid_api.h"
#include "texts/shared_texts.h"

QSize PageLayoutSize(const QPixmap* background)
{
    return background && !background->isNull() ? background->size() : QSize(609, 391);
}

QLabel* NewTitleLabel(QWidget* parent, const char* sharedTitle, const QRect& geometry)
{
    QLabel* label = new QLabel(QStringLiteral("<h3><font face=Verdana color=%1>%2</font></h3>")
                                   .arg(QStringLiteral("black"), SharedText(sharedTitle)),
                               parent);
    label->setGeometry(geometry);
    label->show();
    return label;
}

int FirstCacheCopy(KVC61X_CONTROLLER_INFO (&into)[kMaxControllers])
{
    // Page constructors pass a member array that nothing has initialised yet, so the path without
    // a controller has to zero it itself.
    if (g_api.HasController())
        return g_api.CopyControllerCache(into);
    std::memset(into, 0, sizeof into);
    return 0;
}
