#pragma once
// Operations on the system itself: restart, the single running instance, the
// tray, and two offered helpers nothing calls yet.

#include <cstdint>
#include <string>

namespace kvc {

void RebootSystem();

// True when this process now owns the named instance lock; false when another
// process of this user holds it, in this session or any other. The text is
// not used. note, when given, says why the lock could reach only this
// session (platform::InstanceLock), and is empty otherwise.
bool CreateSingleInstanceMutex(const std::string& name, const std::string& text = {}, std::string* note = nullptr);
void CloseSingleInstanceMutex();

bool IsTaskbarPresent();

bool GetSystemDiskSignature(uint32_t& signature);
void NotifyRunningInstance(const std::string& windowTitle, const std::string& text = {});

}  // namespace kvc
