#pragma once
// Per-user folders of the platform layers.

#include <string>

namespace platform {

// The user's private runtime folder (mode 0700): XDG_RUNTIME_DIR, or a
// private folder the toolkit makes when that is unset.
std::string RuntimeFolder();

// The user's name as the system knows it.
std::string UserName();

// A name reduced to letters, digits, '-', '_' and '.', safe as a file or
// socket name.
std::string SafeFileName(const std::string& name);

}  // namespace platform
