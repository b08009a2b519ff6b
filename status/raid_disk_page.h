#pragma once
// RaidDiskPage: the RAID and disk information page of the basic stack. The
// tree, table, disk map and pop-up windows come later; the page holds the
// selection it was given and the one it was last told.

#include <cstdint>

#include <QByteArray>
#include <QWidget>

#include "controller/records.h"

class QPixmap;
class QTableWidgetItem;

class RaidDiskPage : public QWidget {
    Q_OBJECT

public:
    // pageBackground belongs to the main window and outlives the page.
    RaidDiskPage(const QPixmap* pageBackground, uint8_t controller, uint8_t raid, QWidget* parent = nullptr);

    QByteArray currentItem() const { return m_currentItem; }

signals:
    void SelectedTreeItemChanged(QByteArray listSelectedItemData);

public slots:
    void slotRefreshGUIData();
    void slotUpdateSelectedInfo(QByteArray currentItem);
    // raidPortInfo is valid during the call only; the page copies it at once.
    void slotUpdateRebuildProgress(unsigned char nControllerID, unsigned char nRaidPort, RAID_PORT* raidPortInfo);
    void slotUpdateAdvInfoWndState(int nShowState);
    void slotUpdateSystemInfo();
    void slotUpdateSmartInfo();
    void slotTableItemClicked(QTableWidgetItem* item);

private:
    const QPixmap* m_pageBackground;
    QByteArray m_currentItem;
    RAID_PORT m_raidPorts[kMaxControllers][kRaidSlotCount];
};
