/*
 * Guards one replaceable callback with a mutex and answers from it on request.
 */
#include "platform/tray.h"

#include <mutex>

namespace platform {

namespace {
std::mutex g_mutex;
TrayQuery g_query;
}  // namespace

void setTrayQuery(TrayQuery query)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_query = std::move(query);
}

bool isTrayPresent()
{
    TrayQuery query;
    {
        // Copying under the lock lets the query run unlocked, so it may itself call setTrayQuery
        // without deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        query = g_query;
    }
    return query ? query() : false;
}

}  // namespace platform
