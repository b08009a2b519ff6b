#pragma once
// RaidDiskPage: the "RAID and Disk Information" page, first of the basic
// stack. On the left the tree of controllers, RAIDs and disks, whose
// selection record is the selection of the whole manager; on the right the
// identify button (also the heading of the table), the information table and
// the disk map; two pop-up windows show SMART data and enclosure readings.
// The page draws only from its own copy of the controller cache.
//
// One file per concern:
//   raid_disk_page.cpp         construction, the selection and refresh slots,
//                              the rebuild cell, identification
//   raid_disk_page_tree.cpp    the tree and the selection record
//   raid_disk_page_table.cpp   the information table
//   raid_disk_page_map.cpp     the disk map
//   raid_disk_page_popups.cpp  the SMART and system information windows

#include <cstdint>

#include <QByteArray>
#include <QMutex>
#include <QWidget>

#include "controller/records.h"
#include "status/identify_disk_thread.h"
#include "status/selection_record.h"

class DiskChart;
class QLabel;
class QPixmap;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class SmartInfoWindow;
class SystemInfoWindow;

class RaidDiskPage : public QWidget {
    Q_OBJECT

public:
    // Map grid: one row per disk port, five charts per row.
    static constexpr int kMapRows = 5;
    static constexpr int kMapColumns = 5;
    static constexpr int kLegendCount = 3;

    // pageBackground belongs to the main window and outlives the page; its
    // size places the widgets. controller 0 to 3; raid a slot 0 to 4, or 7Fh.
    RaidDiskPage(const QPixmap* pageBackground, uint8_t controller, uint8_t raid, QWidget* parent = nullptr);
    // A bare page without widgets; its slots do nothing.
    explicit RaidDiskPage(QWidget* parent);
    // Waits for an identification job, which still switches its lights off.
    ~RaidDiskPage() override;

    QByteArray currentItem() const { return m_currentItem; }

    // Page operations on a six-byte selection record; the page calls them
    // itself (the tree rebuild on a refresh, the others on a selection).
    void updateTreeWidget(QByteArray record);
    void selectTreeItem(QByteArray record);
    void updateInfoTable(QByteArray record);
    void updateDiskChart(QByteArray record);

    // The widgets, for the main window's and the tests' eyes.
    QLabel* titleLabel() const { return m_pTitleLabel; }
    QTreeWidget* treeWidget() const { return m_pTreeWidget; }
    QTableWidget* infoTable() const { return m_pInfoTable; }
    QLabel* splitterLabel() const { return m_pSplitterLabel; }
    QPushButton* identifyButton() const { return m_pIdentifyButton; }
    DiskChart* mapChart(int row, int column) const { return m_pMapCharts[row][column]; }
    DiskChart* pieChart() const { return m_pPieChart; }
    DiskChart* legendBox(int i) const { return m_pLegendBoxes[i]; }
    QLabel* legendLabel(int i) const { return m_pLegendLabels[i]; }
    SmartInfoWindow* smartInfoWindow() const { return m_pSmartInfoWnd; }
    SystemInfoWindow* systemInfoWindow() const { return m_pSystemInfoWnd; }
    IdentifyDiskThread& identifyThread() { return m_identifyThread; }
    bool suppressesNextSelection() const { return m_bSuppressSignal != 0; }
    int controllerCount() const { return m_nControllerCount; }

signals:
    void SelectedTreeItemChanged(QByteArray listSelectedItemData);
    // Both pointers are valid during the emission only.
    void SmartInfoChanged(KVC61X_CONTROLLER_INFO* controllerInfo, unsigned char nDiskID);
    void SystemInfoChanged(HW_MONITOR_INFO* systemInfo, unsigned char nControllerID);

public slots:
    void slotUpdateData();
    void slotRefreshGUIData();
    void slotUpdateSelectedInfo(QByteArray currentItem);
    // raidPortInfo is valid during the call only; the page copies it at once.
    void slotUpdateRebuildProgress(unsigned char nControllerID, unsigned char nRaidPort, RAID_PORT* raidPortInfo);
    void slotIdentifyDisk();
    void slotTableItemClicked(QTableWidgetItem* item);
    void slotUpdateAdvInfoWndState(int nShowState);
    void slotUpdateSystemInfo();
    void slotUpdateSmartInfo();

private:
    // --- tree (raid_disk_page_tree.cpp)
    void addControllerItems(int controller, const QByteArray& sought, bool& selected);
    void showNoControllerContent();

    // --- table (raid_disk_page_table.cpp)
    void emptyInfoTable();
    void fillControllerTable(uint8_t controller);
    void fillRaidTable(uint8_t controller, uint8_t slot);
    void fillDiskTable(uint8_t controller, uint8_t port, uint8_t type);

    // --- disk map (raid_disk_page_map.cpp, _map_raid.cpp, _map_disk.cpp)
    // Each view draws from the page's copy of the records on the charts the
    // constructor made, after every chart has been hidden.
    void hideDiskMap();
    void drawControllerMap(const CONTROLLER_PORT_INFO& info);
    void drawRaidMap(const CONTROLLER_PORT_INFO& info, uint8_t slot);
    void drawDiskPie(const CONTROLLER_PORT_INFO& info, uint8_t port, uint8_t type);

    // --- pop-up windows (raid_disk_page_popups.cpp)
    // Creates the two windows, hidden and not shown.
    void buildPopupWindows();
    // A new selection keeps a window open only when it names the window's
    // item again; called before the record is stored.
    void followSelectionWithPopups(const QByteArray& next);

    const QPixmap* m_pageBackground = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QTreeWidget* m_pTreeWidget = nullptr;
    QTableWidget* m_pInfoTable = nullptr;
    SystemInfoWindow* m_pSystemInfoWnd = nullptr;
    SmartInfoWindow* m_pSmartInfoWnd = nullptr;
    DiskChart* m_pMapCharts[kMapRows][kMapColumns] = {};
    DiskChart* m_pPieChart = nullptr;
    DiskChart* m_pLegendBoxes[kLegendCount] = {};
    QLabel* m_pLegendLabels[kLegendCount] = {};
    QLabel* m_pSplitterLabel = nullptr;
    QPushButton* m_pIdentifyButton = nullptr;
    QByteArray m_currentItem;
    uint8_t m_bSuppressSignal = 0;
    QMutex m_selectionMutex;
    int32_t m_nControllerCount = 0;
    KVC61X_CONTROLLER_INFO m_controllerInfo[kMaxControllers];
    IdentifyDiskThread m_identifyThread;
    // The RAID whose facts the table shows (controller, slot), or none: the
    // rebuild cell is written only into that table.
    int m_tableRaidController = -1;
    int m_tableRaidSlot = -1;
};
