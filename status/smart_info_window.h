#pragma once
// SmartInfoWindow: the pop-up that lists the SMART attributes of one disk
// known by name, from a copy of the controller record it was last given.
// The status page fills, shows and hides it; the window only draws, lets
// the user drag it and hides itself on OK.

#include <QString>

#include "controller/records.h"
#include "status/adv_info_window.h"

class QLabel;
class QTableWidget;

class SmartInfoWindow : public AdvInfoWindow {
    Q_OBJECT

public:
    explicit SmartInfoWindow(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_pTitleLabel; }
    QTableWidget* attributeTable() const { return m_pSmartTable; }
    const KVC61X_CONTROLLER_INFO& controllerInfo() const { return m_controllerInfo; }

public slots:
    // Copies the record and rebuilds title and table for disk port nDiskID;
    // neither shows nor hides the window. A port outside 0 to 4 gives an
    // empty table; a null record counts as all zero.
    void slotUpdateSmartInfo(KVC61X_CONTROLLER_INFO* controllerInfo, unsigned char nDiskID);

private:
    QLabel* m_pTitleLabel = nullptr;
    QTableWidget* m_pSmartTable = nullptr;
    KVC61X_CONTROLLER_INFO m_controllerInfo;
};
