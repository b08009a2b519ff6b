/*
 * Builds controller records for the advanced page's tests and works the page through its probe.
 * FreeDisks() gives a controller with single disks only, to which AddPair() adds RAIDs, turning
 * their disks into paged ones. Once a page shows such records, chooseLevel() and offeredLevels()
 * use its type combo and DescribeMap() turns its charts into text.
 */
#include "tests/config_advanced/adv_page_fixture.h"

#include <cstring>

#include <QComboBox>

#include "tests/support/config_page_support.h"

void AdvPageTest::chooseLevel(int level)
{
    QComboBox* combo = probe().typeCombo();
    const int index = combo->findData(level);
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_GE(index, 0) << "level " << level << " not offered";
    combo->setCurrentIndex(index);
}

QString AdvPageTest::offeredLevels()
{
    QStringList levels;
    QComboBox* combo = probe().typeCombo();
    for (int i = 0; i < combo->count(); ++i)
        levels << combo->itemData(i).toString();
    return levels.join(QLatin1Char(' '));
}

KVC61X_CONTROLLER_INFO FreeDisks(std::vector<uint32_t> capacities, uint32_t capability)
{
    KVC61X_CONTROLLER_INFO c = EmptyController();
    c.systemInfo.nCapability = capability;
    for (size_t port = 0; port < capacities.size() && port < size_t(kPortCount); ++port)
        SetDisk(c, int(port), "Free disk", DISK_SINGLE, capacities[port]);
    return c;
}

void AddPair(KVC61X_CONTROLLER_INFO& c, int slot, int firstPort, int secondPort, uint8_t level, int page,
             uint32_t size, uint32_t start, const char* password, uint8_t reserve)
{
    const QByteArray name = "Pair" + QByteArray::number(slot);
    // RAID 0 counts both members, 2 * 600 = 1200 units at the default size; every other level gets
    // one member's 600.
    SetRaid(c, slot, name.constData(), "ID", uint8_t(slot + 1), RAID_NORMAL, level,
            level == LEVEL_RAID0 ? 2 * size : size);
    RAID_PORT& raid = c.portInfo.raid[slot];
    // strncpy() fills the rest of the field with zeros, but a password as long as the field gets
    // no terminator.
    std::strncpy(reinterpret_cast<char*>(raid.password), password, sizeof raid.password);
    raid.nRaidFlag = reserve;
    int entry = 0;
    for (int port : {firstPort, secondPort}) {
        // A disk already split into pages keeps its record, so a second pair can use another page
        // of it.
        if (c.portInfo.disk[port].nState != DISK_RAID_PAGES)
            SetDisk(c, port, "Member disk", DISK_RAID_PAGES, 1000);
        SetPage(c, port, page, PAGE_MEMBER, uint8_t(slot), uint8_t(entry), name.constData(), "ID");
        SetMember(c, slot, entry, uint8_t(port), uint8_t(page), size);
        c.portInfo.raid[slot].member[entry].nStart = start;
        ++entry;
    }
}

QStringList DescribeMap(ConfigurationAdvPage& page, bool tips)
{
    ConfigurationAdvPageProbe probe(page);
    return DescribeCharts([&probe](int port, int column) { return probe.chart(port, column); }, true, tips);
}
