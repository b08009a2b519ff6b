// Creating a RAID on the advanced page: Apply's checks, the confirmation and
// the volume the main window and the worker receive.

#include <cstring>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "controller/kvraid_api.h"
#include "tests/config_advanced/apply_fixture.h"

namespace {

const char* const kCreateConfirm =
    "Specifying a RAID configuration will result in the volumes on the specified disks being deleted and the data "
    "will be lost.\nDo you want to continue it?";
const char* const kRaid1TooMany =
    "Too many disks are selected for building RAID 1. Please exactly select 2 disks for building RAID 1.";
const char* const kPasswordMissing =
    "Please enter the password for this newly created RAID before doing the RAID configuration.";

class CreateTest : public AdvApplyTest {
protected:
    // Ports count from 0 in the order of the capacities, so by default port 2 holds the smallest
    // disk, 600 units. The level is chosen before the disks, because the disk boxes are disabled
    // while no type is chosen.
    ConfigurationAdvPage& choose(int level, std::vector<int> ports, std::vector<uint32_t> disks = {1000, 800, 600})
    {
        ConfigurationAdvPage& p = open(FreeDisks(disks));
        chooseLevel(level);
        for (int port : ports)
            probe().diskBox(port)->setChecked(true);
        return p;
    }
};

TEST_F(CreateTest, TheNewVolumeGoesOutWithItsMembersAndPassword)
{
    ConfigurationAdvPage& page = choose(LEVEL_RAID5, {0, 1, 2});
    probe().passwordGroup()->setChecked(true);
    probe().password()->setText(QStringLiteral("pw5"));
    // Called by hand as well, so the test does not depend on setText() reaching this slot.
    page.slotPasswordChanged(QStringLiteral("pw5"));
    ASSERT_TRUE(probe().apply()->isEnabled());
    // A copy, because newVolume() returns a reference into the page, which starts over once Apply
    // has gone through.
    const RAID_VOLUME built = probe().newVolume();
    probe().apply()->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[0].text, QString::fromLatin1(kCreateConfirm));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes[0].defaultButton, QMessageBox::No);

    ASSERT_EQ(announced.size(), 1u);
    const Announced& a = announced[0];
    ASSERT_TRUE(a.hasVolume);
    EXPECT_FALSE(a.hasDeleteInfo);
    // A creation carries no delete information, and its delete count is -1, not 0.
    EXPECT_EQ(a.deleteCount, -1);
    EXPECT_EQ(a.type, 3);
    RAID_VOLUME expected = built;
    // The literal spells out all 8 bytes, since the comparison below covers the whole record and
    // would also notice leftovers behind the password.
    std::memcpy(expected.password, "pw5\0\0\0\0\0", 8);
    EXPECT_EQ(std::memcmp(&a.volume, &expected, sizeof expected), 0);
    EXPECT_EQ(a.volume.nLevel, LEVEL_RAID5);
    EXPECT_EQ(a.volume.nMemberCount, 3);
    // Each member takes 599 units, one below the 600 of the smallest disk. RAID 5 over three disks
    // holds two members' worth of data, 2 * 599 = 1198.
    EXPECT_EQ(+a.volume.memberSize[2], 599u);
    EXPECT_EQ(+a.volume.nTotalCapacity, 1198u);

    const ConfigureRaidThread& worker = page.configureWorker();
    // The fixture holds the device, so the worker is still waiting with its job and the job can be
    // read here. It has to match what was announced: the same type 3 and the same volume.
    EXPECT_TRUE(worker.isRunning());
    EXPECT_EQ(worker.jobType(), 3);
    EXPECT_EQ(worker.jobCount(), 1);
    EXPECT_EQ(worker.jobCount2(), 0);
    EXPECT_EQ(worker.jobController(), 0);
    EXPECT_EQ(std::memcmp(&worker.jobVolumes()[0], &expected, sizeof expected), 0);

    // The page starts over.
    EXPECT_EQ(probe().currentRaidType(), -1);
    EXPECT_TRUE(probe().password()->text().isEmpty());
    EXPECT_FALSE(probe().passwordGroup()->isEnabled());
    EXPECT_FALSE(probe().apply()->isEnabled());
    for (int port = 0; port < 3; ++port)
        EXPECT_FALSE(probe().diskBox(port)->isEnabled());
}

TEST_F(CreateTest, RefusalsAndNoKeepTheChoice)
{
    struct Case {
        int level;
        std::vector<int> ports;
        // Ticks the password group but leaves the password itself empty.
        bool password;
        QMessageBox::StandardButton answer;
        QMessageBox::Icon icon;
        const char* text;
    };
    const Case cases[] = {
        {LEVEL_RAID1, {0, 1, 2}, false, QMessageBox::Ok, QMessageBox::Information, kRaid1TooMany},
        {LEVEL_RAID0, {0, 1}, true, QMessageBox::Ok, QMessageBox::Warning, kPasswordMissing},
        {LEVEL_RAID0, {0, 1}, false, QMessageBox::No, QMessageBox::Information, kCreateConfirm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigurationAdvPage& page = choose(c.level, c.ports);
        if (c.password)
            probe().passwordGroup()->setChecked(true);
        const QMessageBox::StandardButton reply = c.answer;
        // The fixture's answer outlives this loop, so the lambda keeps its own copy of the reply
        // instead of a reference to the case.
        answer = [reply](const MessageBoxRequest&) { return reply; };
        const RAID_VOLUME before = probe().newVolume();
        const QStringList map = DescribeMap(page);
        // Calling the slot directly reaches Apply's checks whether or not the button is enabled.
        page.slotConfigureRaid();
        // Exactly one box: a refusal must end Apply before the confirmation is asked.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, c.icon);
        EXPECT_EQ(boxes[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Advanced RAID Configuration"));
        // Of the three cases only the RAID 1 refusal has both this icon and this answer. It offers
        // no choice, so it names no default button.
        if (c.icon == QMessageBox::Information && c.answer == QMessageBox::Ok) {
            EXPECT_EQ(boxes[0].defaultButton, QMessageBox::NoButton);
        }
        EXPECT_TRUE(announced.empty());
        EXPECT_FALSE(page.configureWorker().isRunning());
        EXPECT_EQ(std::memcmp(&before, &probe().newVolume(), sizeof before), 0);
        EXPECT_EQ(DescribeMap(page), map);
        EXPECT_EQ(probe().currentRaidType(), c.level);
        for (int port : c.ports)
            EXPECT_TRUE(probe().diskBox(port)->isChecked());
        // Without this the next round would count this round's box too and fail its check for
        // exactly one.
        boxes.clear();
    }
}

TEST_F(CreateTest, ARaid1OfTwoDisksAndALargeOfOneGoOut)
{
    // The accepted counterparts of the refusals: exactly two disks for RAID 1, and a single disk
    // for LEVEL_LARGE.
    for (const auto& choice : {std::pair<int, std::vector<int>>{LEVEL_RAID1, {1, 2}},
                               std::pair<int, std::vector<int>>{LEVEL_LARGE, {2}}}) {
        ConfigurationAdvPage& page = choose(choice.first, choice.second);
        probe().apply()->click();
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced[0].volume.nLevel, choice.first);
        EXPECT_EQ(announced[0].volume.nMemberCount, choice.second.size());
        // The password group was never ticked, so the volume goes out with an empty password.
        EXPECT_EQ(announced[0].volume.password[0], 0);
        // The worker still waits for the device, so it is stopped before the next round opens
        // another page. The kept announcements and boxes go too, or the next round would find two
        // announcements instead of one.
        page.configureWorker().giveUpAndWait();
        announced.clear();
        boxes.clear();
    }
}

}  // namespace
