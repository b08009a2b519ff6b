/*
 * Decides whether a label's target may be opened, and passes an accepted one to the replaceable
 * hook or the desktop.
 */
#include "setup/link_open.h"

#include <QDesktopServices>

namespace {

LinkOpenHook& Hook()
{
    static LinkOpenHook hook;
    return hook;
}

}  // namespace

LinkOpenHook SetLinkOpenHook(LinkOpenHook hook)
{
    LinkOpenHook previous = Hook();
    Hook() = std::move(hook);
    return previous;
}

QUrl OpenableLink(const QString& target)
{
    const QUrl url(target.trimmed(), QUrl::TolerantMode);
    // A bare path such as "/tmp/a" has no scheme, so it counts as relative and is refused here.
    if (!url.isValid() || url.isRelative())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? QUrl() : url;
    // A mailto URL carries its address in the path and has no host.
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() ? QUrl() : url;
    return QUrl();
}

bool OpenLink(const QString& target)
{
    const QUrl url = OpenableLink(target);
    if (!url.isValid())
        return false;
    if (Hook())
        return Hook()(url);
    return QDesktopServices::openUrl(url);
}
