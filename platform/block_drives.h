#pragma once
// Real block devices, used only when the user names them. Transfers are
// positioned and unbuffered (O_DIRECT) so that a command sector really reaches
// the controller and its answer really comes back from it.

#include <string>
#include <vector>

#include "platform/drive_layer.h"

namespace platform {

class BlockDriveLayer : public DriveLayer {
public:
    explicit BlockDriveLayer(std::vector<std::string> paths);

    std::string drivePath(int number) override;
    std::unique_ptr<Drive> open(const std::string& path) override;
    void reenumerate() override;

    // Tries every named device for reading and writing; returns one line per
    // device that cannot be opened, saying why.
    std::vector<std::string> checkAccess();

private:
    std::vector<std::string> m_paths;
};

// Splits a comma-separated list of device paths, dropping empty entries.
std::vector<std::string> SplitDriveList(const std::string& list);

}  // namespace platform
