/*
 * Passes system-level requests on to the platform layer and keeps the one instance lock this
 * process holds, with a mutex around taking and dropping it.
 */
#include "controller/system_ops.h"

#include <memory>
#include <mutex>

#include "platform/instance_channel.h"
#include "platform/instance_lock.h"
#include "platform/restart.h"
#include "platform/system_disk.h"
#include "platform/tray.h"

namespace kvc {

namespace {
std::mutex g_lockMutex;
std::unique_ptr<platform::InstanceLock> g_instanceLock;
}  // namespace

void RebootSystem()
{
    platform::restarter().restart();
}

bool CreateSingleInstanceMutex(const std::string& name, const std::string&, std::string* note)
{
    std::lock_guard<std::mutex> guard(g_lockMutex);
    // Acquired in a local first: a failed attempt leaves a lock already held in g_instanceLock
    // untouched, and only a successful one replaces it, which destroys the earlier lock object.
    auto lock = std::make_unique<platform::InstanceLock>();
    if (!lock->acquire(name, platform::LockScope::User, note))
        return false;
    g_instanceLock = std::move(lock);
    return true;
}

void CloseSingleInstanceMutex()
{
    std::lock_guard<std::mutex> guard(g_lockMutex);
    g_instanceLock.reset();
}

bool IsTaskbarPresent()
{
    return platform::isTrayPresent();
}

bool GetSystemDiskSignature(uint32_t& signature)
{
    return platform::ReadSystemDiskSignature(signature);
}

void NotifyRunningInstance(const std::string& windowTitle, const std::string&)
{
    platform::SendInstanceMessage(windowTitle, "notify");
}

}  // namespace kvc
