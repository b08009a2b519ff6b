#pragma once
// SystemInfoWindow: the pop-up that shows the enclosure readings of one
// controller (temperature, fan speed, the voltages it measures) with the
// controller's own verdicts, from a copy of the four monitor records it was
// last given. The twin of the SMART window: same skin, button, dragging and
// shown flag.

#include <cstdint>

#include "controller/records.h"
#include "status/adv_info_window.h"

class QLabel;
class QTableWidget;

class SystemInfoWindow : public AdvInfoWindow {
    Q_OBJECT

public:
    explicit SystemInfoWindow(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_pTitleLabel; }
    QLabel* controllerLabel() const { return m_pControllerLabel; }
    QTableWidget* readingsTable() const { return m_pSystemTable; }
    const HW_MONITOR_INFO& monitorRecord(int controller) const { return m_systemInfo[controller]; }
    uint8_t controllerIndex() const { return m_nControllerID; }

public slots:
    // Copies the block of four records (controller order) and rebuilds label
    // and table for nControllerID; neither shows nor hides the window. A
    // controller outside 0 to 3, or a record not marked present, shows "No
    // System Information"; a null block counts as all zero.
    void slotUpdateSystemInfo(HW_MONITOR_INFO* systemInfo, unsigned char nControllerID);

private:
    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pControllerLabel = nullptr;
    QTableWidget* m_pSystemTable = nullptr;
    HW_MONITOR_INFO m_systemInfo[kMaxControllers];
    uint8_t m_nControllerID = 0;
};
