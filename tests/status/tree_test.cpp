// The tree of controllers, RAIDs and disks: texts, order, colours, icons and
// the record each item carries, built from the page's copy of the cache.

#include <functional>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "shell/disk_chart.h"
#include "tests/status/status_fixture.h"

namespace {

// A Normal RAID 5 "Data" (P1) over ports 0 and 1, and a single disk on port 2.
KVC61X_CONTROLLER_INFO ReferenceController()
{
    // The disks of the RAID keep port label 0 and are listed by member number, while Solo has
    // label 3 and is listed as P3 although it sits on port 2.
    KVC61X_CONTROLLER_INFO c = EmptyController();
    SetRaid(c, 0, "Data", "R01", 1, RAID_NORMAL, LEVEL_RAID5);
    SetMemberDisk(c, 0, 0, 0, "Alpha");
    SetMemberDisk(c, 0, 1, 1, "Beta");
    SetDisk(c, 2, "Solo", DISK_SINGLE, 500, 3);
    return c;
}

// One set of records and the tree expected from it. The records come from a function, so each case
// can adjust a fresh copy with several statements.
struct TreeCase {
    const char* name;
    std::function<std::vector<KVC61X_CONTROLLER_INFO>()> records;
    QStringList lines;
};

using TreeTest = StatusPageTest;

TEST_F(TreeTest, ItemsFollowTheRecords)
{
    // The hex bytes at the end of a line start with the item kind and the controller index, then
    // the RAID slot and the member entry, and end with the port; 7f fills positions that do not
    // apply. "03 00 00 01 00 01" is thus a member disk of controller 0, slot 0, entry 1, on port
    // 1.
    const TreeCase cases[] = {
        {"reference controller",
         [] { return std::vector<KVC61X_CONTROLLER_INFO>{ReferenceController()}; },
         {"Controller 1 {-,Controller.png} 01 00 7f 7f 7f 7f",
          "  P1 : Data {blue,NormalRaid.png} 02 00 00 7f 7f 7f",
          "    M0 : Alpha {black,NormalDisk.png} 03 00 00 00 00 00",
          "    M1 : Beta {black,NormalDisk.png} 03 00 00 01 00 01",
          "  P3 : Solo {black,NormalDisk.png} 05 00 7f 7f 7f 02"}},
        {"absent entry 0 leaves a gap",
         [] {
             KVC61X_CONTROLLER_INFO c = ReferenceController();
             // Beta stays M1 because the number is the entry's index, not its position among the
             // listed members. Alpha is not listed elsewhere either, though its disk record is
             // still there.
             c.portInfo.raid[0].member[0].nByte0 = 0;
             return std::vector<KVC61X_CONTROLLER_INFO>{c};
         },
         {"Controller 1 {-,Controller.png} 01 00 7f 7f 7f 7f",
          "  P1 : Data {blue,NormalRaid.png} 02 00 00 7f 7f 7f",
          "    M1 : Beta {black,NormalDisk.png} 03 00 00 01 00 01",
          "  P3 : Solo {black,NormalDisk.png} 05 00 7f 7f 7f 02"}},
        {"bad disks in every kind of item",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             SetRaid(c, 0, "Data", "R01", 1, RAID_DEGRADED, LEVEL_RAID1);
             // The error values 81h, 2, 1 and 8 used in this case all lead to the same "(B)" mark,
             // dark red text and abnormal icon, so any of these bits is enough.
             SetMemberDisk(c, 0, 0, 0, "Alpha", 1000, 0x81);
             SetDisk(c, 1, "Spare", DISK_RAID_PAGES, 1000, 0, 2);
             SetPage(c, 1, 0, PAGE_SPARE, 0, 0, "Data", "R01");
             SetDisk(c, 2, "Solo", DISK_SINGLE, 500, 3, 1);
             // A bad disk with a stand-alone page is listed; a sound one is not.
             SetDisk(c, 3, "Lone", DISK_RAID_PAGES, 500, 4, 8);
             SetPage(c, 3, 1, PAGE_STANDALONE, 0, 0);
             SetDisk(c, 4, "Quiet", DISK_RAID_PAGES, 500, 5, 0);
             SetPage(c, 4, 0, PAGE_STANDALONE, 0, 0);
             return std::vector<KVC61X_CONTROLLER_INFO>{c};
         },
         {"Controller 1 {-,Controller.png} 01 00 7f 7f 7f 7f",
          "  P1 : Data {magenta,NormalRaid.png} 02 00 00 7f 7f 7f",
          "    M0(B) : Alpha {darkRed,AbnormalDisk.png} 03 00 00 00 00 00",
          "    S0(B) : Spare {darkRed,AbnormalDisk.png} 06 00 00 7f 00 01",
          "  P3(B) : Solo {darkRed,AbnormalDisk.png} 05 00 7f 7f 7f 02",
          "  P4(B) : Lone {darkRed,AbnormalDisk.png} 05 00 7f 7f 7f 03"}},
        {"a RAID shown as single disks, and empty slots",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             // A RAID of this presence becomes one disk-like item with the RAID's own label and
             // name. Its record points to the first member, entry 0 on port 3; Delta gets no line.
             SetRaid(c, 1, "Single", "R02", 7, RAID_NORMAL, LEVEL_RAID0, 1000, RAID_PRESENT_AS_SINGLES);
             SetMemberDisk(c, 1, 0, 3, "Gamma");
             SetMemberDisk(c, 1, 1, 4, "Delta");
             // Name and label are filled in, yet the slot is skipped, so presence alone decides
             // whether it is listed.
             SetRaid(c, 2, "Gone", "R03", 8, RAID_NORMAL, LEVEL_RAID0, 1000, RAID_EMPTY);
             return std::vector<KVC61X_CONTROLLER_INFO>{c};
         },
         {"Controller 1 {-,Controller.png} 01 00 7f 7f 7f 7f",
          "  P7 : Single {black,NormalDisk.png} 04 00 01 00 00 03"}},
        {"dedicated spares per RAID, free spares per controller",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             SetRaid(c, 0, "Data", "R01", 1, RAID_NORMAL, LEVEL_RAID1);
             SetMemberDisk(c, 0, 0, 0, "Alpha");
             SetDisk(c, 1, "SpareA", DISK_RAID_PAGES, 1000);
             SetPage(c, 1, 0, PAGE_SPARE, 0, 0, "Data", "R01");
             SetDisk(c, 2, "SpareB", DISK_RAID_PAGES, 1000);
             // The spare role may sit on either page of a disk: SpareB has it on page 1 and is
             // still counted as S1.
             SetPage(c, 2, 1, PAGE_SPARE, 0, 0, "Data", "R01");
             SetDisk(c, 3, "FreeA", DISK_NO_FREE_SPACE, 1000, 9);
             // With no RAID name or id on its page, the spare belongs to the controller. Numbering
             // starts again at S0 there, and the port label 9 does not appear in the text.
             SetPage(c, 3, 0, PAGE_SPARE, 0, 0);
             SetDisk(c, 4, "FreeB", DISK_NO_FREE_SPACE, 1000, 9);
             SetPage(c, 4, 0, PAGE_SPARE, 0, 0);
             return std::vector<KVC61X_CONTROLLER_INFO>{c};
         },
         {"Controller 1 {-,Controller.png} 01 00 7f 7f 7f 7f",
          "  P1 : Data {blue,NormalRaid.png} 02 00 00 7f 7f 7f",
          "    M0 : Alpha {black,NormalDisk.png} 03 00 00 00 00 00",
          "    S0 : SpareA {black,NormalDisk.png} 06 00 00 7f 00 01",
          "    S1 : SpareB {black,NormalDisk.png} 06 00 00 7f 01 02",
          "  S0 : FreeA {black,NormalDisk.png} 05 00 7f 7f 7f 03",
          "  S1 : FreeB {black,NormalDisk.png} 05 00 7f 7f 7f 04"}},
        {"a disk whose two pages serve one RAID, and an orphan spare page",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             SetRaid(c, 0, "Data", "R01", 1, RAID_NORMAL, LEVEL_RAID1);
             SetMemberDisk(c, 0, 0, 0, "Alpha");
             SetDisk(c, 1, "Twice", DISK_RAID_PAGES, 1000);
             SetPage(c, 1, 0, PAGE_SPARE, 0, 0, "Data", "R01");
             // Each page that serves the RAID yields its own item, so the disk on port 1 appears
             // as both S0 and S1. The two records differ only in their fifth byte.
             SetPage(c, 1, 1, PAGE_SPARE, 0, 0, "Data", "R01");
             // Same name, another id: serves no RAID, listed nowhere.
             SetDisk(c, 2, "Orphan", DISK_RAID_PAGES, 1000);
             SetPage(c, 2, 0, PAGE_SPARE, 0, 0, "Data", "R99");
             return std::vector<KVC61X_CONTROLLER_INFO>{c};
         },
         {"Controller 1 {-,Controller.png} 01 00 7f 7f 7f 7f",
          "  P1 : Data {blue,NormalRaid.png} 02 00 00 7f 7f 7f",
          "    M0 : Alpha {black,NormalDisk.png} 03 00 00 00 00 00",
          "    S0 : Twice {black,NormalDisk.png} 06 00 00 7f 00 01",
          "    S1 : Twice {black,NormalDisk.png} 06 00 00 7f 01 01"}},
        {"member count 7, a member on port 9 and a page naming slot 9 are harmless",
         [] {
             KVC61X_CONTROLLER_INFO c = EmptyController();
             SetRaid(c, 0, "Wide", "R01", 2, RAID_NORMAL, LEVEL_RAID5);
             for (int j = 0; j < 5; ++j)
                 SetMemberDisk(c, 0, j, j, "Disk");
             // Entry 2 now points to a port without a disk record and is dropped, while M3 and M4
             // keep their numbers. The disk on port 2 still has a page naming that entry but gets
             // no line, since members are listed from the RAID's entries.
             c.portInfo.raid[0].member[2].nPort = 9;
             // The count promises two entries more than the five that were filled; they must add
             // no lines.
             c.portInfo.raid[0].nMemberCount = 7;
             // M4 is still listed under slot 0, so the slot named on a disk's page does not decide
             // where a member appears.
             c.portInfo.disk[4].page[0].nRaidSlot = 9;
             return std::vector<KVC61X_CONTROLLER_INFO>{c};
         },
         {"Controller 1 {-,Controller.png} 01 00 7f 7f 7f 7f",
          "  P2 : Wide {blue,NormalRaid.png} 02 00 00 7f 7f 7f",
          "    M0 : Disk {black,NormalDisk.png} 03 00 00 00 00 00",
          "    M1 : Disk {black,NormalDisk.png} 03 00 00 01 00 01",
          "    M3 : Disk {black,NormalDisk.png} 03 00 00 03 00 03",
          "    M4 : Disk {black,NormalDisk.png} 03 00 00 04 00 04"}},
        {"two controllers; a \"%1\" in a name stays literal",
         [] {
             KVC61X_CONTROLLER_INFO a = EmptyController();
             KVC61X_CONTROLLER_INFO b = EmptyController(2000);
             // The texts look like the place markers of QString::arg(), so a page that inserted
             // them through chained arg() calls would garble the line. Slot 4 of the second
             // controller also shows that the record holds indexes, 01 and 04, while the text
             // shows the controller number 2 and the label P5.
             SetRaid(b, 4, "%1 %2", "R05", 5, RAID_NORMAL, LEVEL_RAID0);
             SetMemberDisk(b, 4, 0, 2, "%2");
             return std::vector<KVC61X_CONTROLLER_INFO>{a, b};
         },
         {"Controller 1 {-,Controller.png} 01 00 7f 7f 7f 7f",
          "Controller 2 {-,Controller.png} 01 01 7f 7f 7f 7f",
          "  P5 : %1 %2 {blue,NormalRaid.png} 02 01 04 7f 7f 7f",
          "    M0 : %2 {black,NormalDisk.png} 03 01 04 00 00 02"}},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        install(c.records());
        build();
        EXPECT_EQ(DescribeTree(page->treeWidget()), c.lines);
        // Fully expanded; the first controller selected.
        for (QTreeWidgetItemIterator it(page->treeWidget()); *it; ++it)
            EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded());
        // The selection is the item of controller 0, also in the case with two controllers.
        EXPECT_EQ(page->currentItem().toHex(' '), QByteArray("01 00 7f 7f 7f 7f"));
        // Without this the next build() would construct its page while the old one still exists.
        page.reset();
    }
}

TEST_F(TreeTest, RaidColourAndIconFollowStatusAndEncryption)
{
    // A broken RAID and RAID_UNNAMED_STATE each have one icon whether encrypted or not; degraded,
    // rebuilding and normal switch to the Aes icon. Expansion, backup and unknown values such as 7
    // and FFh get neither colour nor icon.
    const struct {
        uint8_t status;
        const char* colour;
        const char* plain;
        const char* encrypted;
    } cases[] = {
        {RAID_BROKEN, "red", "AbnormalRaid.png", "AbnormalRaid.png"},
        {RAID_DEGRADED, "magenta", "NormalRaid.png", "NormalRaid_Aes.png"},
        {RAID_REBUILDING, "darkGreen", "NormalRaid.png", "NormalRaid_Aes.png"},
        {RAID_NORMAL, "blue", "NormalRaid.png", "NormalRaid_Aes.png"},
        {RAID_EXPANSION, "-", "-", "-"},
        {RAID_BACKUP, "-", "-", "-"},
        {RAID_UNNAMED_STATE, "blue", "NormalRaid_AesFail.png", "NormalRaid_AesFail.png"},
        {7, "-", "-", "-"},
        {0xFF, "-", "-", "-"},
    };
    for (const auto& c : cases) {
        for (const bool encrypted : {false, true}) {
            SCOPED_TRACE(testing::Message() << "status " << int(c.status) << (encrypted ? " encrypted" : ""));
            KVC61X_CONTROLLER_INFO info = EmptyController();
            SetRaid(info, 0, "Data", "R01", 1, c.status, LEVEL_RAID5);
            // SetRaid has no parameter for this field. The value 4 stands for encrypted here, so
            // the page must not compare with 1.
            info.portInfo.raid[0].nEncrypted = encrypted ? 4 : 0;
            install({info});
            build();
            // The first child of the controller is the RAID. It must exist even for a status
            // without colour or icon, so a missing item ends the test before it is used.
            const QTreeWidgetItem* raid = page->treeWidget()->topLevelItem(0)->child(0);
            ASSERT_NE(raid, nullptr);
            EXPECT_EQ(ColourName(raid->data(0, Qt::ForegroundRole)), QLatin1String(c.colour));
            EXPECT_EQ(IconName(raid->icon(0)), QLatin1String(encrypted ? c.encrypted : c.plain));
            page.reset();
        }
    }
}

TEST_F(TreeTest, WithoutAControllerThePageSaysSo)
{
    install({});
    RaidDiskPage& p = build();
    EXPECT_EQ(p.treeWidget()->topLevelItemCount(), 0);
    // The message takes the middle one of three cells; the empty outer cells show up as nothing
    // around the separators.
    EXPECT_EQ(DescribeTable(p.infoTable()), QStringList{QStringLiteral(" | No disks or RAID!#red | ")});
    EXPECT_EQ(p.infoTable()->item(0, 1)->flags(), Qt::NoItemFlags);
    EXPECT_EQ(p.infoTable()->columnWidth(0), 50);
    EXPECT_EQ(p.infoTable()->columnWidth(1), 300);
    EXPECT_EQ(p.infoTable()->columnWidth(2), 52);
    EXPECT_FALSE(p.identifyButton()->isEnabled());
    EXPECT_EQ(p.identifyButton()->text(), QStringLiteral("Information"));
    EXPECT_EQ(p.identifyButton()->toolTip(), QStringLiteral("No disks or RAID could be identified!"));
    // isHidden() reports an explicit hide, so the check means something although the page itself
    // is not shown.
    for (int r = 0; r < RaidDiskPage::kMapRows; ++r)
        for (int c = 0; c < RaidDiskPage::kMapColumns; ++c)
            EXPECT_TRUE(p.mapChart(r, c)->isHidden());
    EXPECT_TRUE(p.pieChart()->isHidden());

    // The controller goes away while the page shows it.
    install({ReferenceController()});
    // Installing records does not touch a page that already exists; it reads the cache again in
    // this slot.
    p.slotRefreshGUIData();
    EXPECT_EQ(p.treeWidget()->topLevelItemCount(), 1);
    EXPECT_TRUE(p.identifyButton()->isEnabled());
    // The reference record stays in the cache, as an empty list stores nothing. The tree has to
    // empty because of the cleared controller flag alone.
    install({});
    p.slotRefreshGUIData();
    EXPECT_EQ(p.treeWidget()->topLevelItemCount(), 0);
    // The single row is the message row again, replacing what the table showed for the controller.
    EXPECT_EQ(p.infoTable()->rowCount(), 1);
    EXPECT_FALSE(p.identifyButton()->isEnabled());
}

}  // namespace
