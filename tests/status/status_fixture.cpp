/*
 * Gives every status page test a known API cache, lets it install hand-built controller records or
 * scan a simulated enclosure, and turns the resulting widgets into text that can be compared.
 * Records start as zeroed structs, are filled by the Set functions, go through install() into the
 * global g_api, and are shown by the page that build() creates. The Describe functions then
 * flatten its tree and table into lines. Because g_api outlives a test, the cache is cleared on
 * both sides of each one.
 */
#include "tests/status/status_fixture.h"

#include <algorithm>
#include <cstring>

#include <QBrush>
#include <QIcon>
#include <QTableWidget>
#include <QTreeWidget>

#include "controller/kvraid_api.h"
#include "shell/process_objects.h"
#include "simulator/scenario.h"

namespace {

// Overwrites every controller slot and every monitor slot with zeros, so that records of an
// earlier test cannot show up in a later one.
void ResetApi()
{
    KVC61X_CONTROLLER_INFO zero;
    std::memset(&zero, 0, sizeof zero);
    HW_MONITOR_INFO none;
    std::memset(&none, 0, sizeof none);
    for (int c = 0; c < kMaxControllers; ++c) {
        g_api.StoreController(c, zero, 0);
        g_api.StoreHwMonitor(c, none);
    }
    g_api.SetHasController(false);
}

void PutText(char* field, size_t width, const char* text)
{
    // Clearing the whole field first and copying at most width - 1 bytes keeps the text
    // terminated; a longer text is cut, and a shorter one leaves no old bytes behind it.
    std::memset(field, 0, width);
    std::strncpy(field, text, width - 1);
}

}  // namespace

void StatusPageTest::SetUp()
{
    SimFixture::SetUp();
    RegisterShellResources();
    g_imagesDir = QStringLiteral(KV_BUILD_IMAGES_DIR "/");
    ResetApi();
    background.fill(Qt::white);
}

void StatusPageTest::TearDown()
{
    // The page goes first, while the cache and the simulator it was built over are still in place.
    page.reset();
    ResetApi();
    SimFixture::TearDown();
}

void StatusPageTest::install(const std::vector<KVC61X_CONTROLLER_INFO>& controllers, bool monitor)
{
    const int count = int(controllers.size());
    // An empty list stores nothing: records installed earlier stay in the cache, and only the
    // controller flag set below tells the page that there is no controller.
    for (int c = 0; c < count; ++c)
        g_api.StoreController(c, controllers[c], count);
    HW_MONITOR_INFO hw;
    std::memset(&hw, 0, sizeof hw);
    hw.nPresent = monitor ? 1 : 0;
    g_api.StoreHwMonitor(0, hw);
    g_api.SetHasController(count > 0);
}

RaidDiskPage& StatusPageTest::build(uint8_t controller, uint8_t raid)
{
    // The new page is constructed before the assignment destroys the old one, so both exist for a
    // moment unless the test resets page first. The returned reference dies with the next build()
    // or reset.
    page = std::make_unique<RaidDiskPage>(&background, controller, raid);
    return *page;
}

void StatusPageTest::load(const char* json)
{
    QString error;
    // A failed assertion leaves only this function, so the scan is skipped but the calling test
    // runs on.
    ASSERT_TRUE(sim::LoadScenarioJson(QByteArray(json), enclosure, &error)) << error.toStdString();
    g_api.SetHasController(g_api.ScanControllers() > 0);
}

KVC61X_CONTROLLER_INFO EmptyController(uint32_t serial)
{
    KVC61X_CONTROLLER_INFO c;
    std::memset(&c, 0, sizeof c);
    c.portInfo.nSerial = serial;
    return c;
}

void SetDisk(KVC61X_CONTROLLER_INFO& c, int port, const char* model, uint8_t state, uint32_t capacity,
             uint8_t label, uint16_t errors)
{
    // The pages of the disk are left alone, so SetDisk and SetPage may be called in either order.
    DISK_PORT& d = c.portInfo.disk[port];
    PutText(d.szModel, sizeof d.szModel, model);
    PutText(d.szSerial, sizeof d.szSerial, "SN");
    PutText(d.szFirmware, sizeof d.szFirmware, "FW");
    d.nState = state;
    d.nCapacity = capacity;
    d.nPortLabel = label;
    d.nErrorBits = errors;
}

void SetPage(KVC61X_CONTROLLER_INFO& c, int port, int page, uint8_t role, uint8_t slot, uint8_t member,
             const char* raidName, const char* raidId)
{
    DISK_PORT& d = c.portInfo.disk[port];
    d.page[page].nRole = role;
    d.page[page].nRaidSlot = slot;
    d.page[page].nMemberIndex = member;
    PutText(d.pageRaid[page].szRaidName, sizeof d.pageRaid[page].szRaidName, raidName);
    PutText(d.pageRaid[page].szRaidId, sizeof d.pageRaid[page].szRaidId, raidId);
}

void SetRaid(KVC61X_CONTROLLER_INFO& c, int slot, const char* name, const char* id, uint8_t label, uint8_t status,
             uint8_t level, uint32_t capacity, uint8_t presence)
{
    RAID_PORT& r = c.portInfo.raid[slot];
    PutText(r.szName, sizeof r.szName, name);
    PutText(r.szId, sizeof r.szId, id);
    r.nRaidLabel = label;
    r.nStatus = status;
    r.nLevel = level;
    r.nCapacity = capacity;
    r.nPresence = presence;
}

void SetMember(KVC61X_CONTROLLER_INFO& c, int slot, int entry, uint8_t port, uint8_t page, uint32_t size,
               uint8_t present)
{
    RAID_PORT& r = c.portInfo.raid[slot];
    r.member[entry].nByte0 = present;
    r.member[entry].nPage = page;
    r.member[entry].nPort = port;
    r.member[entry].nSize = size;
    // The count covers the highest entry set so far: entry 4 alone makes it 5, with entries 0 to 3
    // still zero and thus absent. Setting a lower entry later does not shrink it.
    r.nMemberCount = std::max<uint8_t>(r.nMemberCount, uint8_t(entry + 1));
}

void SetMemberDisk(KVC61X_CONTROLLER_INFO& c, int slot, int entry, int port, const char* model, uint32_t capacity,
                   uint16_t errors)
{
    SetDisk(c, port, model, DISK_RAID_PAGES, capacity, 0, errors);
    const RAID_PORT& r = c.portInfo.raid[slot];
    // Name and id are copied out of the RAID slot, so SetRaid has to come before this call;
    // otherwise the page would carry empty texts.
    SetPage(c, port, 0, PAGE_MEMBER, uint8_t(slot), uint8_t(entry), r.szName, r.szId);
    SetMember(c, slot, entry, uint8_t(port), 0, capacity / 2);
}

QString IconName(const QIcon& icon)
{
    if (icon.isNull())
        return QStringLiteral("-");
    static const char* const names[] = {"Controller.png", "NormalRaid.png", "NormalRaid_Aes.png",
                                        "NormalRaid_AesFail.png", "AbnormalRaid.png", "NormalDisk.png",
                                        "AbnormalDisk.png", "AdvancedInfo.png", "Info.png"};
    // An icon does not keep its file name, so it is identified by rendering it and every skin
    // image at 16 x 16 and comparing pixels. The first match in the list wins.
    const QImage shown = icon.pixmap(QSize(16, 16)).toImage();
    for (const char* name : names) {
        const QImage skin = QIcon(SkinImagePath(QString::fromLatin1(name))).pixmap(QSize(16, 16)).toImage();
        // A skin image that could not be loaded is null and would equal an icon that also renders
        // to nothing, hence the check.
        if (!skin.isNull() && skin == shown)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("?");
}

QString ColourName(const QVariant& brush)
{
    if (!brush.isValid())
        return QStringLiteral("-");
    const QBrush b = brush.value<QBrush>();
    if (b.style() != Qt::SolidPattern)
        return QStringLiteral("?");
    static const struct {
        Qt::GlobalColor colour;
        const char* name;
    } colours[] = {{Qt::black, "black"}, {Qt::red, "red"},     {Qt::magenta, "magenta"},
                   {Qt::blue, "blue"},   {Qt::darkRed, "darkRed"}, {Qt::darkGreen, "darkGreen"}};
    for (const auto& c : colours)
        if (b.color() == QColor(c.colour))
            return QString::fromLatin1(c.name);
    // A solid colour outside the list is given as "#rrggbb".
    return b.color().name();
}

namespace {

void DescribeItem(const QTreeWidgetItem* item, int depth, QStringList& out)
{
    const QByteArray record = item->data(0, Qt::UserRole).toByteArray();
    // One arg() call with all five texts replaces the markers in a single pass; chained calls
    // would also replace a "%1" that is part of an item's text.
    out << QStringLiteral("%1%2 {%3,%4} %5")
               .arg(QString(depth * 2, QLatin1Char(' ')), item->text(0),
                    ColourName(item->data(0, Qt::ForegroundRole)), IconName(item->icon(0)),
                    QString::fromLatin1(record.toHex(' ')));
    for (int i = 0; i < item->childCount(); ++i)
        DescribeItem(item->child(i), depth + 1, out);
}

}  // namespace

QStringList DescribeTree(const QTreeWidget* tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        DescribeItem(tree->topLevelItem(i), 0, out);
    return out;
}

QStringList DescribeTable(const QTableWidget* table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            if (!item) {
                cells << QStringLiteral("<none>");
                continue;
            }
            QString cell = item->text();
            const QString colour = ColourName(item->data(Qt::ForegroundRole));
            // Empty cells get no colour suffix, which keeps a row of blanks readable; black is
            // left out as the ordinary case.
            if (!cell.isEmpty() && colour != QLatin1String("black"))
                cell += colour == QLatin1String("-") ? QStringLiteral("#none") : QLatin1Char('#') + colour;
            const QVariant marker = item->data(Qt::UserRole);
            if (marker.isValid())
                cell += QStringLiteral("{%1}").arg(marker.toInt());
            cells << cell;
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}
