/*
 * Writes controller records for the basic page's tests and turns what the page shows back into
 * plain strings. A test starts from FreeDisks, adds RAIDs to the record with AddMirror and
 * SetMemberStart, and lets the page read the finished record from the cache. The describing
 * functions look through ConfigurationPageProbe and change nothing.
 */
#include "tests/config_basic/config_page_fixture.h"

#include <cstring>

#include <QRadioButton>

#include "tests/support/config_page_support.h"

QString ConfigPageTest::shownTypes()
{
    QStringList codes;
    for (int code = 0; code < ConfigurationPage::kRaidTypeCount; ++code) {
        if (!probe().radio(code)->isHidden())
            codes << QString::number(code);
    }
    return codes.join(QLatin1Char(' '));
}

QString ConfigPageTest::enabledTypes()
{
    QStringList codes;
    for (int code = 0; code < ConfigurationPage::kRaidTypeCount; ++code) {
        if (probe().radio(code)->isEnabled())
            codes << QString::number(code);
    }
    return codes.join(QLatin1Char(' '));
}

KVC61X_CONTROLLER_INFO FreeDisks(int freeDisks, uint32_t capability)
{
    KVC61X_CONTROLLER_INFO c = EmptyController();
    c.systemInfo.nCapability = capability;
    for (int port = 0; port < freeDisks; ++port)
        SetDisk(c, port, "Free disk", DISK_SINGLE, 1000);
    return c;
}

void AddMirror(KVC61X_CONTROLLER_INFO& c, int slot, int firstPort, int secondPort, const char* password,
               uint8_t reserve)
{
    const QByteArray name = "Mirror" + QByteArray::number(slot);
    SetRaid(c, slot, name.constData(), "ID", uint8_t(slot + 1), RAID_NORMAL, LEVEL_RAID1, 600);
    RAID_PORT& raid = c.portInfo.raid[slot];
    // strncpy fills the rest of the field with zero bytes, and a password as long as the field
    // stands there without a terminator.
    std::strncpy(reinterpret_cast<char*>(raid.password), password, sizeof raid.password);
    raid.nRaidFlag = reserve;
    int entry = 0;
    for (int port : {firstPort, secondPort}) {
        SetDisk(c, port, "Member disk", DISK_RAID_PAGES, 1000);
        // Page and member entry must name each other: the page gives slot and entry, the entry
        // gives port and page.
        SetPage(c, port, 0, PAGE_MEMBER, uint8_t(slot), uint8_t(entry), name.constData(), "ID");
        SetMember(c, slot, entry, uint8_t(port), 0, 600);
        ++entry;
    }
}

void SetMemberStart(KVC61X_CONTROLLER_INFO& c, int slot, int entry, uint32_t start)
{
    c.portInfo.raid[slot].member[entry].nStart = start;
}

QStringList DescribeMap(ConfigurationPage& page, bool tips)
{
    ConfigurationPageProbe probe(page);
    return DescribeCharts([&probe](int port, int column) { return probe.chart(port, column); }, false, tips);
}
