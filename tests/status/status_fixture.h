#pragma once
// The status page over controller records the test writes into the API's
// cache, with the skin of the build; and readable descriptions of its tree
// and table.

#include <memory>
#include <ostream>
#include <vector>

#include <QPixmap>
#include <QStringList>

#include "controller/records.h"
#include "status/raid_disk_page.h"
#include "tests/support/sim_fixture.h"

class QTableWidget;
class QTreeWidget;

class StatusPageTest : public SimFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the records into the API's cache (count = their number); with
    // monitor, controller 0's enclosure readings are present.
    void install(const std::vector<KVC61X_CONTROLLER_INFO>& controllers, bool monitor = false);
    RaidDiskPage& build(uint8_t controller = 0, uint8_t raid = kNone);
    // Loads a scenario and scans, as start-up does.
    void load(const char* json);

    QPixmap background{609, 391};
    std::unique_ptr<RaidDiskPage> page;
};

// Record builders. Texts go into their fields as given.
KVC61X_CONTROLLER_INFO EmptyController(uint32_t serial = 1000);
void SetDisk(KVC61X_CONTROLLER_INFO& c, int port, const char* model, uint8_t state, uint32_t capacity,
             uint8_t label = 0, uint16_t errors = 0);
void SetPage(KVC61X_CONTROLLER_INFO& c, int port, int page, uint8_t role, uint8_t slot, uint8_t member,
             const char* raidName = "", const char* raidId = "");
void SetRaid(KVC61X_CONTROLLER_INFO& c, int slot, const char* name, const char* id, uint8_t label, uint8_t status,
             uint8_t level, uint32_t capacity = 1000, uint8_t presence = RAID_PRESENT);
// Member entry of a RAID; the member count grows to cover it.
void SetMember(KVC61X_CONTROLLER_INFO& c, int slot, int entry, uint8_t port, uint8_t page = 0, uint32_t size = 0,
               uint8_t present = 1);
// A member disk: the disk on port with page 0 naming entry of the RAID.
void SetMemberDisk(KVC61X_CONTROLLER_INFO& c, int slot, int entry, int port, const char* model,
                   uint32_t capacity = 1000, uint16_t errors = 0);

// One line per tree item in order: indentation by depth, the text, the
// colour and icon in braces ("-" for none), then the record in hex.
QStringList DescribeTree(const QTreeWidget* tree);
// One line per table row: the cells joined by " | "; a cell is its text,
// then "#colour" when a coloured text is not black ("#none" for a text
// without colour), then "{n}" for its user-role marker.
QStringList DescribeTable(const QTableWidget* table);
// The name of a skin icon an item shows, or "-".
QString IconName(const QIcon& icon);
// The name of a Qt colour of a brush; "-" for none.
QString ColourName(const QVariant& brush);

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
