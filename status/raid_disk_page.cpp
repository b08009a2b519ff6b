/*
 * Builds the page's widgets once, then drives them from a selection record and a private copy of
 * the controller records. A tree selection lands in slotUpdateData, which informs the pop-ups,
 * stores the record, redraws table and map and finally announces it unless the suppress flag
 * swallows that. A refresh replaces the copy and rebuilds the tree around the stored record.
 * Rebuild progress takes a shorter path: it patches one RAID record and at most one table cell.
 * Identification runs on its own thread, which the destructor waits for.
 */
#include "status/raid_disk_page.h"

#include <cstring>

#include <QBrush>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMutexLocker>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"
#include "shell/page_background.h"
#include "shell/process_objects.h"
#include "status/controller_tree.h"
#include "status/page_common.h"
#include "status/raid_disk_page_parts.h"
#include "texts/shared_texts.h"

namespace {

const char* const kIdentifyButtonStyle =
    "QPushButton:enabled { border: 2px solid white; border-radius: 4px; color: white; "
    "background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #616161, stop: 0.5 #505050, "
    "stop: 0.6 #434343, stop:1 #656565); }"
    "QPushButton:hover:enabled { border: 2px solid #b3b3b3; border-radius: 4px;\tcolor: #ff0000; "
    "background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #656565, stop: 0.5 #434343, "
    "stop: 0.6 #505050, stop:1 #616161); }"
    "QPushButton:disabled { border: 2px solid gray; border-radius: 4px; color: gray; "
    "background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #616161, stop: 0.5 #505050, "
    "stop: 0.6 #434343, stop:1 #656565); }";

// x and width of the map columns; rows lie 45 pixels apart from y = 144.
constexpr int kMapColumnX[RaidDiskPage::kMapColumns] = {180, 285, 395, 505, 549};
// Columns 1 to 4 abut: 285 + 110 = 395, 395 + 110 = 505, 505 + 44 = 549. Column 0 ends at 280, 5
// pixels before them.
constexpr int kMapColumnWidth[RaidDiskPage::kMapColumns] = {100, 110, 110, 44, 30};

}  // namespace

RaidDiskPage::RaidDiskPage(QWidget* parent) : QWidget(parent)
{
    // The class gives this array no initialiser; the count beside it stays 0.
    std::memset(m_controllerInfo, 0, sizeof m_controllerInfo);
}

RaidDiskPage::RaidDiskPage(const QPixmap* pageBackground, uint8_t controller, uint8_t raid, QWidget* parent)
    : QWidget(parent), m_pageBackground(pageBackground)
{
    m_bSuppressSignal = 1;
    m_nControllerCount = FirstCacheCopy(m_controllerInfo);
    ApplyPageBackground(this, m_pageBackground);
    const int w = PageLayoutSize(m_pageBackground).width();
    const int h = PageLayoutSize(m_pageBackground).height();

    m_pTitleLabel = NewTitleLabel(this, g_szCommonText[TEXT_RAID_DISK_INFO], QRect(35, 8, 300, 24));

    m_pTreeWidget = new QTreeWidget(this);
    SetUpControllerTree(m_pTreeWidget);
    // Connected before the tree is first filled, so that the initial selection draws the table and
    // the map through slotUpdateData. Every widget that slot touches must therefore exist before
    // updateTreeWidget runs below.
    connect(m_pTreeWidget, &QTreeWidget::itemSelectionChanged, this, &RaidDiskPage::slotUpdateData);

    m_pSplitterLabel = new QLabel(this);
    m_pSplitterLabel->setPixmap(QPixmap(SkinImagePath(QStringLiteral("splitter.bmp"))));
    // The tree covers x 0 to 170, this strip 171 to 179, and the right-hand widgets start at 180.
    // Top 34 and height h - 58 leave 24 pixels free at the bottom.
    m_pSplitterLabel->setGeometry(171, 34, 9, h - 58);

    m_pIdentifyButton = new QPushButton(QIcon(SkinImagePath(QStringLiteral("Info.png"))), tr("Information"), this);
    m_pIdentifyButton->setToolTip(tr("Press this button to identify the disk."));
    connect(m_pIdentifyButton, &QPushButton::clicked, this, &RaidDiskPage::slotIdentifyDisk);
    m_pIdentifyButton->setStyleSheet(QString::fromLatin1(kIdentifyButtonStyle));
    m_pIdentifyButton->setGeometry(180, 34, w - 202, 25);
    m_pIdentifyButton->setEnabled(false);
    m_pIdentifyButton->show();
    m_pIdentifyButton->setFont(HeadingFont());

    m_pInfoTable = new QTableWidget(this);
    m_pInfoTable->setColumnCount(3);
    m_pInfoTable->setShowGrid(false);
    m_pInfoTable->horizontalHeader()->hide();
    // The RAID view's last column is 8 pixels wide.
    m_pInfoTable->horizontalHeader()->setMinimumSectionSize(0);
    m_pInfoTable->verticalHeader()->hide();
    // Rows are 15 pixels high, below the header's usual minimum.
    m_pInfoTable->verticalHeader()->setMinimumSectionSize(15);
    // 172 + 165 + 65 = 402; in a 609 pixel layout the table is 609 - 203 = 406 wide, which leaves
    // 4 for the frame.
    m_pInfoTable->setColumnWidth(0, 172);
    m_pInfoTable->setColumnWidth(1, 165);
    m_pInfoTable->setColumnWidth(2, 65);
    m_pInfoTable->setStyleSheet(QStringLiteral("background-color: #CEDEDC"));
    // The column widths of every view add up to the table's width less its
    // frame; a scroll bar for the frame's few pixels would only hide a row.
    m_pInfoTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Has to precede the first selection, because slotUpdateData passes each new record to
    // followSelectionWithPopups.
    buildPopupWindows();

    for (int r = 0; r < kMapRows; ++r) {
        for (int c = 0; c < kMapColumns; ++c) {
            DiskChart* chart = new DiskChart(PageColour(), this);
            chart->setGeometry(kMapColumnX[c], 144 + 45 * r, kMapColumnWidth[c], 40);
            chart->hide();
            m_pMapCharts[r][c] = chart;
        }
    }
    const QBrush unreleased(QColor(160, 160, 160, 255), Qt::Dense3Pattern);
    m_pPieChart = new DiskChart(PageColour(), this);
    // A QRect made from two points includes both, so the circle is 180 pixels across with 5 free
    // on each side of the 190 pixel chart.
    m_pPieChart->setShape(DiskChart::Ellipse, QRect(QPoint(5, 5), QPoint(184, 184)), false);
    m_pPieChart->setBrush(unreleased, false);
    m_pPieChart->setGeometry(190, 155, 190, 190);
    m_pPieChart->hide();
    for (int i = 0; i < kLegendCount; ++i) {
        m_pLegendBoxes[i] = new DiskChart(PageColour(), this);
        m_pLegendBoxes[i]->setShape(DiskChart::Rectangle, QRect(QPoint(0, 0), QPoint(14, 14)), false);
        m_pLegendBoxes[i]->setBrush(unreleased, false);
        m_pLegendBoxes[i]->setGeometry(400, 155 + 20 * i, 15, 15);
        m_pLegendBoxes[i]->hide();
        m_pLegendLabels[i] = new QLabel(this);
        m_pLegendLabels[i]->setGeometry(418, 158 + 20 * i, 170, 20);
        m_pLegendLabels[i]->hide();
    }

    // The initial selection is drawn but not announced: the suppress flag
    // set above is consumed by the first selection the tree makes.
    m_currentItem = SelectionRecord(raid < kRaidSlotCount ? ITEM_RAID : ITEM_CONTROLLER, controller, raid, kNone,
                                    kNone, kNone);
    updateTreeWidget(m_currentItem);

    m_pTreeWidget->setGeometry(0, 34, 171, h - 58);
    m_pTreeWidget->show();
    connect(m_pInfoTable, &QTableWidget::itemClicked, this, &RaidDiskPage::slotTableItemClicked);
    m_pInfoTable->setGeometry(180, 59, w - 203, 80);
    m_pInfoTable->show();
}

RaidDiskPage::~RaidDiskPage()
{
    // The thread was given a pointer into m_controllerInfo, and a QThread must not be destroyed
    // while it runs, so it has to end before the members go.
    m_identifyThread.stopAndWait();
}

void RaidDiskPage::slotUpdateData()
{
    if (!m_pTreeWidget)
        return;
    const QList<QTreeWidgetItem*> selected = m_pTreeWidget->selectedItems();
    // Clearing the tree also ends here. The stored record survives, and a refresh needs it to find
    // the item again.
    if (selected.isEmpty())
        return;
    const QByteArray next = selected.first()->data(0, Qt::UserRole).toByteArray();
    if (next.size() != kSelectionSize)
        return;
    followSelectionWithPopups(next);
    // Stored before the drawing and the signal, so a receiver that calls currentItem() already
    // gets the new record.
    m_currentItem = next;
    updateInfoTable(next);
    updateDiskChart(next);
    if (m_bSuppressSignal)
        m_bSuppressSignal = 0;
    else
        emit SelectedTreeItemChanged(m_currentItem);
}

void RaidDiskPage::slotRefreshGUIData()
{
    if (!m_pTreeWidget)
        return;
    // The new records must be in place before the rebuild, since the tree, table and map draw from
    // this copy.
    m_nControllerCount = g_api.CopyControllerCache(m_controllerInfo);
    // Re-selecting the stored item is announced like a user's selection.
    updateTreeWidget(m_currentItem);
}

void RaidDiskPage::slotUpdateSelectedInfo(QByteArray currentItem)
{
    // The lock lasts through selectTreeItem and QMutex is not recursive, so nothing the selection
    // triggers may call this slot again directly.
    QMutexLocker lock(&m_selectionMutex);
    // Dropping a record equal to the stored one ends the round trip when the page's own
    // announcement is sent back to it.
    if (!m_pTreeWidget || currentItem.size() != kSelectionSize || currentItem == m_currentItem)
        return;
    selectTreeItem(currentItem);
}

void RaidDiskPage::slotUpdateRebuildProgress(unsigned char nControllerID, unsigned char nRaidPort,
                                             RAID_PORT* raidPortInfo)
{
    if (!raidPortInfo || nControllerID >= kMaxControllers || nRaidPort >= kRaidSlotCount)
        return;
    // Copied before the selection is looked at, so a RAID that is not on display still shows its
    // new state when it is selected later.
    std::memcpy(&m_controllerInfo[nControllerID].portInfo.raid[nRaidPort], raidPortInfo, sizeof(RAID_PORT));
    const uint8_t status = m_controllerInfo[nControllerID].portInfo.raid[nRaidPort].nStatus;
    if (!m_pInfoTable || m_currentItem.size() != kSelectionSize || uint8_t(m_currentItem.at(0)) != ITEM_RAID
        || uint8_t(m_currentItem.at(1)) != nControllerID || uint8_t(m_currentItem.at(2)) != nRaidPort)
        return;
    // Only these two states have a progress to show. The test also limits the index into
    // g_szRaidStatus below.
    if (status != RAID_REBUILDING && status != RAID_BACKUP)
        return;
    // Only the table of this RAID has its status in row 1, column 1.
    if (m_tableRaidController != nControllerID || m_tableRaidSlot != nRaidPort || m_pInfoTable->rowCount() < 2)
        return;
    const int percent = g_api.GetRebuildProgress(nControllerID, nRaidPort);
    // One arg call fills both places and the last % stays literal: 42 gives the status text
    // followed by (42%).
    QTableWidgetItem* cell = new QTableWidgetItem(
        QStringLiteral("%1 (%2%)").arg(SharedText(g_szRaidStatus[status]), QString::number(percent)));
    cell->setFont(CellFont());
    cell->setForeground(QBrush(Qt::darkGreen));
    cell->setFlags(Qt::NoItemFlags);
    // The table takes ownership of the new cell and deletes the one it replaces.
    m_pInfoTable->setItem(1, 1, cell);
}

void RaidDiskPage::slotIdentifyDisk()
{
    // One job at a time: a click during a running identification is ignored, not queued.
    if (m_nControllerCount <= 0 || m_identifyThread.isRunning() || m_currentItem.size() != kSelectionSize)
        return;
    const uint8_t type = uint8_t(m_currentItem.at(0));
    const uint8_t controller = uint8_t(m_currentItem.at(1));
    // The controller number indexes m_controllerInfo below, so it is checked here first.
    if (type < ITEM_CONTROLLER || type > ITEM_DEDICATED_SPARE || controller >= kMaxControllers)
        return;
    // The data is set while the thread is known to be idle, and before start, so the job never
    // sees it change halfway.
    m_identifyThread.setIdentifyData(m_currentItem, &m_controllerInfo[controller]);
    m_identifyThread.start(QThread::InheritPriority);
}
