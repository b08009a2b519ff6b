#pragma once
// Operations on the system itself: restart, the single running instance, the
// tray, and two offered helpers nothing calls yet.

#include <cstdint>
#include <string>

namespace kvc {

void RebootSystem();

// True when this process now owns the named instance lock; false when another
// process holds it. The text is not used.
bool CreateSingleInstanceMutex(const std::string& name, const std::string& text = {});
void CloseSingleInstanceMutex();

bool IsTaskbarPresent();

bool GetSystemDiskSignature(uint32_t& signature);
void NotifyRunningInstance(const std::string& windowTitle, const std::string& text = {});

}  // namespace kvc
