#pragma once
// Restarting the machine, which the manager offers when a RAID configuration
// was never confirmed by the controller.

namespace platform {

class Restarter {
public:
    virtual ~Restarter() = default;
    // Asks the system to restart; returns whether the request was handed over.
    virtual bool restart() = 0;
};

// Asks systemd for a reboot.
class SystemdRestarter : public Restarter {
public:
    bool restart() override;
};

// The process-wide restarter; tests install one that only records.
Restarter& restarter();
void setRestarter(Restarter* r);

}  // namespace platform
