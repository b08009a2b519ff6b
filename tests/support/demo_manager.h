#pragma once

// What the demo programs (a look at pages on a real desktop, not tests) set
// up before they build the main window: the drive layer, the process-wide
// folders and the controller scan, and the chosen language.

#include <memory>

#include <QString>
#include <QTranslator>

#include "platform/drive_layer.h"

class DemoManager {
public:
    // Runs on the demo enclosure, or the one KVRAID_DRIVES names. When the
    // drive layer cannot be had, ok() is false and the reason went to stderr
    // under the program's name.
    DemoManager(const char* program, const QString& lang, int quitAfterMs);
    ~DemoManager();
    DemoManager(const DemoManager&) = delete;
    DemoManager& operator=(const DemoManager&) = delete;

    bool ok() const { return layer_ != nullptr; }

private:
    std::unique_ptr<platform::DriveLayer> layer_;
    QTranslator translator_;
};
