// The page's two pop-up windows: the SMART window of a member disk or
// dedicated spare and the system information window of a controller,
// opened from the "Advanced" cell of the information table and kept current
// while the user has them open. A window stays open only while the
// selection names its item; another selection closes it for good.

#include <cstring>

#include <QTableWidget>

#include "controller/kvraid_api.h"
#include "status/raid_disk_page.h"
#include "status/smart_info_window.h"
#include "status/system_info_window.h"

namespace {

// The "Advanced" cell of the information table and its marker.
constexpr int kAdvancedRow = 4;
constexpr int kAdvancedColumn = 2;
constexpr int kAdvancedMarker = 4;

uint8_t Byte(const QByteArray& record, int i)
{
    return uint8_t(record.at(i));
}

bool IsSmartItem(uint8_t type)
{
    return type == ITEM_MEMBER_DISK || type == ITEM_DEDICATED_SPARE;
}

// Whether next names the disk whose SMART data the window shows for shown:
// the same member, or the same spare (its RAID slot, page and port).
bool SameSmartItem(const QByteArray& next, const QByteArray& shown)
{
    if (shown.size() != kSelectionSize)
        return false;
    if (Byte(next, 0) == ITEM_MEMBER_DISK)
        return next.mid(1) == shown.mid(1);
    if (Byte(next, 0) == ITEM_DEDICATED_SPARE)
        return next.at(1) == shown.at(1) && next.at(2) == shown.at(2) && next.mid(4) == shown.mid(4);
    return false;
}

void Close(AdvInfoWindow* window)
{
    window->setShown(false);
    if (window->isVisible())
        window->hide();
}

}  // namespace

void RaidDiskPage::buildPopupWindows()
{
    m_pSmartInfoWnd = new SmartInfoWindow(this);
    connect(this, &RaidDiskPage::SmartInfoChanged, m_pSmartInfoWnd, &SmartInfoWindow::slotUpdateSmartInfo);
    m_pSmartInfoWnd->setShown(false);
    m_pSmartInfoWnd->hide();

    m_pSystemInfoWnd = new SystemInfoWindow(this);
    connect(this, &RaidDiskPage::SystemInfoChanged, m_pSystemInfoWnd, &SystemInfoWindow::slotUpdateSystemInfo);
    m_pSystemInfoWnd->setShown(false);
    m_pSystemInfoWnd->hide();
}

void RaidDiskPage::followSelectionWithPopups(const QByteArray& next)
{
    if (!m_pSmartInfoWnd || next.size() != kSelectionSize)
        return;
    // Compared with the record stored before this change: a re-selection of
    // the window's own item (after a tree rebuild) refreshes it.
    const bool sameController = m_currentItem.size() == kSelectionSize && next.at(1) == m_currentItem.at(1);
    if (m_pSystemInfoWnd->isShown()) {
        const uint8_t controller = Byte(next, 1);
        if (m_nControllerCount > 0 && Byte(next, 0) == ITEM_CONTROLLER && sameController
            && controller < kMaxControllers) {
            HW_MONITOR_INFO block[kMaxControllers];
            g_api.CopyHwMonitor(block);
            emit SystemInfoChanged(block, controller);
        } else {
            Close(m_pSystemInfoWnd);
        }
    }
    if (m_pSmartInfoWnd->isShown()) {
        const uint8_t controller = Byte(next, 1);
        if (m_nControllerCount > 0 && SameSmartItem(next, m_currentItem) && controller < kMaxControllers)
            emit SmartInfoChanged(&m_controllerInfo[controller], Byte(next, 5));
        else
            Close(m_pSmartInfoWnd);
    }
}

namespace {

// Re-reads the SMART data of every controller into the API's cache. A
// controller from which nothing could be read keeps what the cache holds:
// a disk that stopped answering does not wipe good data.
void RereadSmartTables()
{
    const int count = g_api.ControllerCount();
    for (int i = 0; i < count && i < kMaxControllers; ++i) {
        SMART_ATTRIBUTE tables[kPortCount][kSmartEntries];
        if (!g_api.ReadSmartTables(i, tables))
            continue;
        const KVC61X_CONTROLLER_INFO cached = g_api.CopyController(i);
        if (std::memcmp(cached.smart, tables, sizeof tables) != 0)
            g_api.StoreSmartTables(i, tables);
    }
}

// The SMART blocks of the API's four records into the page's copy; the rest
// of the copy stays as the page last took it.
void CopySmartBlocks(KVC61X_CONTROLLER_INFO (&into)[kMaxControllers])
{
    KVC61X_CONTROLLER_INFO cache[kMaxControllers];
    g_api.CopyControllerCache(cache);
    for (int c = 0; c < kMaxControllers; ++c)
        std::memcpy(into[c].smart, cache[c].smart, sizeof into[c].smart);
}

}  // namespace

void RaidDiskPage::slotTableItemClicked(QTableWidgetItem* item)
{
    if (!m_pSmartInfoWnd || !item || !item->tableWidget() || item->row() != kAdvancedRow
        || item->column() != kAdvancedColumn || item->data(Qt::UserRole).toInt() != kAdvancedMarker)
        return;
    if (m_nControllerCount <= 0 || m_currentItem.size() != kSelectionSize)
        return;
    const uint8_t type = Byte(m_currentItem, 0);
    const uint8_t controller = Byte(m_currentItem, 1);
    if (controller >= kMaxControllers)
        return;
    if (type == ITEM_CONTROLLER) {
        HW_MONITOR_INFO block[kMaxControllers];
        g_api.CopyHwMonitor(block);
        emit SystemInfoChanged(block, controller);
        m_pSystemInfoWnd->setShown(true);
        m_pSystemInfoWnd->showOverOwner();
    } else if (IsSmartItem(type)) {
        RereadSmartTables();
        CopySmartBlocks(m_controllerInfo);
        emit SmartInfoChanged(&m_controllerInfo[controller], Byte(m_currentItem, 5));
        m_pSmartInfoWnd->setShown(true);
        m_pSmartInfoWnd->showOverOwner();
    }
}

void RaidDiskPage::slotUpdateAdvInfoWndState(int nShowState)
{
    if (!m_pSmartInfoWnd)
        return;
    const bool selection = m_nControllerCount > 0 && m_currentItem.size() == kSelectionSize;
    const uint8_t type = selection ? Byte(m_currentItem, 0) : uint8_t(ITEM_NONE);
    const bool fits[2] = {selection && type == ITEM_CONTROLLER && Byte(m_currentItem, 1) < kMaxControllers,
                          selection && IsSmartItem(type)};
    AdvInfoWindow* windows[2] = {m_pSystemInfoWnd, m_pSmartInfoWnd};
    for (int i = 0; i < 2; ++i) {
        AdvInfoWindow* window = windows[i];
        if (!window->isShown())
            continue;
        if (!fits[i]) {
            Close(window);
            continue;
        }
        // The main window hides to the tray (2), comes back (1), or the
        // user leaves the page (3).
        if (nShowState == 1)
            window->showOverOwner();
        else if (nShowState == 2)
            window->hide();
        else if (nShowState == 3)
            Close(window);
    }
}

void RaidDiskPage::slotUpdateSystemInfo()
{
    if (!m_pSystemInfoWnd || !m_pSystemInfoWnd->isShown() || m_nControllerCount <= 0
        || m_currentItem.size() != kSelectionSize || Byte(m_currentItem, 0) != ITEM_CONTROLLER
        || Byte(m_currentItem, 1) >= kMaxControllers)
        return;
    HW_MONITOR_INFO block[kMaxControllers];
    g_api.CopyHwMonitor(block);
    emit SystemInfoChanged(block, Byte(m_currentItem, 1));
}

void RaidDiskPage::slotUpdateSmartInfo()
{
    if (!m_pSmartInfoWnd)
        return;
    CopySmartBlocks(m_controllerInfo);
    if (!m_pSmartInfoWnd->isShown() || m_nControllerCount <= 0 || m_currentItem.size() != kSelectionSize
        || !IsSmartItem(Byte(m_currentItem, 0)) || Byte(m_currentItem, 1) >= kMaxControllers)
        return;
    emit SmartInfoChanged(&m_controllerInfo[Byte(m_currentItem, 1)], Byte(m_currentItem, 5));
}
