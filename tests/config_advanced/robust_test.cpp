// The advanced page over controller records of random bytes: every option,
// type, disk, segment and slider position the page offers is tried, and
// whatever is drawn stays inside the map and every job stays inside its
// record.

#include <random>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>

#include "controller/kvraid_api.h"
#include "shell/disk_chart.h"
#include "tests/config_advanced/apply_fixture.h"

namespace {

// One page lives through 60 rounds, so what a round leaves behind is still there when the next
// record arrives. No exact result is expected, just limits: visible charts between x 190 and 579,
// and at most five members in a volume.
TEST_F(AdvApplyTest, RecordsOfRandomBytesKeepEveryChoiceInBounds)
{
    // The fixed seed makes the run repeatable, so a failing round fails again on the next run.
    std::mt19937 random(25);
    auto pick = [&random](uint32_t below) { return uint32_t(random() % below); };
    // Sizes small and large, up to the largest count.
    auto units = [&]() -> uint32_t { return pick(4) == 0 ? uint32_t(random()) : pick(3000); };
    ConfigurationAdvPage& page = open(FreeDisks({}));
    ConfigurationAdvPageProbe p = probe();
    answer = [](const MessageBoxRequest&) { return QMessageBox::Yes; };
    for (int round = 0; round < 60; ++round) {
        KVC61X_CONTROLLER_INFO c;
        auto* bytes = reinterpret_cast<uint8_t*>(&c);
        for (size_t i = 0; i < sizeof c; ++i)
            bytes[i] = uint8_t(random());
        c.systemInfo.nCapability = 0x85;
        // Pages that mostly name what is there, so that areas are drawn.
        for (uint8_t port = 0; port < kPortCount; ++port) {
            DISK_PORT& d = c.portInfo.disk[port];
            d.nState = uint8_t(pick(3));
            d.nCapacity = units();
            for (uint8_t pg = 0; pg < 2; ++pg) {
                const uint8_t roles[] = {PAGE_NONE, PAGE_MEMBER, PAGE_SPARE};
                d.page[pg] = {roles[pick(3)], uint8_t(pick(6)), uint8_t(pick(6))};
                d.pageArea[pg] = {units(), units()};
                const DISK_PAGE_REF ref = d.page[pg];
                // The bounds guard the writes below, as the pages name member indexes up to 5
                // while 4 is the last one accepted. pick(4) then leaves about a quarter of the
                // valid references without a matching member in the RAID record.
                if (ref.nRole == PAGE_MEMBER && ref.nRaidSlot < kRaidSlotCount && ref.nMemberIndex < 5 && pick(4)) {
                    RAID_PORT& r = c.portInfo.raid[ref.nRaidSlot];
                    r.member[ref.nMemberIndex] = {1, 0, pg, port, units(), units()};
                    // The count may disagree with the members: index 4 gives 5 or 6, and a later
                    // port can overwrite it with a smaller number.
                    r.nMemberCount = uint8_t(ref.nMemberIndex + 1 + pick(2));
                    r.nPresence = RAID_PRESENT;
                }
            }
        }
        install({c});
        page.slotRefreshGUIData();
        auto charts = [&] {
            for (int port = 0; port < kPortCount; ++port)
                for (int column = 0; column < kDiskMapColumns; ++column) {
                    const DiskChart* chart = p.chart(port, column);
                    if (chart->isHidden())
                        continue;
                    EXPECT_GE(chart->x(), 190);
                    EXPECT_LE(chart->x() + chart->width(), 579);
                    EXPECT_GE(chart->width(), 1);
                }
        };
        p.createRadio()->setChecked(true);
        for (int i = 0; i < p.typeCombo()->count(); ++i) {
            p.typeCombo()->setCurrentIndex(i);
            charts();
            // setChecked() also works on a disabled box, so the test asks for isEnabled() first
            // and ticks what a user could tick, about two boxes in three.
            for (int port = 0; port < kPortCount; ++port)
                if (p.diskBox(port)->isEnabled() && pick(3))
                    p.diskBox(port)->setChecked(true);
            charts();
            EXPECT_LE(p.newVolume().nMemberCount, 5);
            // A chart id is port * 5 + column, so 7 is column 2 of port 1.
            for (int id = 0; id < kDiskMapCharts; ++id)
                if (p.chart(id / 5, id % 5)->isClickable()) {
                    page.slotShowSlider(id);
                    if (p.slider()->isEnabled()) {
                        // Jumps and page steps apply a size at once, unlike single steps, so both
                        // reach the volume before the charts are checked.
                        p.slider()->triggerAction(QAbstractSlider::SliderToMinimum);
                        p.slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
                    }
                    charts();
                }
            page.slotConfigureRaid();
            // The job has to be over before the next type is chosen, since page and worker are
            // reused.
            page.configureWorker().giveUpAndWait();
        }
        p.deleteRadio()->setChecked(true);
        for (int slot = 0; slot < kRaidSlotCount; ++slot)
            if (!p.raidBox(slot)->isHidden() && p.raidBox(slot)->isEnabled())
                p.raidBox(slot)->setChecked(true);
        charts();
        page.slotConfigureRaid();
        page.configureWorker().giveUpAndWait();
        for (const Announced& a : announced) {
            EXPECT_LE(a.volume.nMemberCount, 5);
            for (int i = 0; i < 5; ++i)
                EXPECT_LE(a.deleteInfo.diskCount[i], 5);
        }
        announced.clear();
        boxes.clear();
    }
}

}  // namespace
