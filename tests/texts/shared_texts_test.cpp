// The shared tables: counts, entries that code reads by index, the SMART
// names by number and the password alphabet.

#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <QString>

#include "texts/shared_texts.h"

// Holds the shared text tables against literal copies kept here, so that an entry moved, dropped
// or reworded shows up with its table and, mostly, its index. Sizes come first, then a sweep for
// null, empty and repeated entries, then the wording table by table, and last what SmartName and
// IsPasswordChar answer. The tests share no state, but the wording loops run to fixed bounds, so
// they rely on the sizes that the first test checks.
TEST(SharedTexts, TablesHaveTheirCounts)
{
    EXPECT_EQ(std::size(g_szCommonText), 29u);
    EXPECT_EQ(std::size(g_szButtonText), 6u);
    EXPECT_EQ(std::size(g_szConfigMessage), 6u);
    EXPECT_EQ(std::size(g_szRaidLevel), 8u);
    EXPECT_EQ(std::size(g_szRaidStatus), 8u);
    EXPECT_EQ(std::size(g_szRaidListHeader), 5u);
    EXPECT_EQ(std::size(g_szEventClass), 3u);
    // The two SMART tables must be of one size: the sweep in the next test indexes g_nSmartId up
    // to kSmartNameCount.
    EXPECT_EQ(std::size(g_nSmartId), 16u);
    EXPECT_EQ(std::size(g_szSmartName), 16u);
}

TEST(SharedTexts, EveryEntryIsThereAndNotEmpty)
{
    // A table declared longer than its initialiser holds null entries at its
    // end: the counts alone do not show them.
    const struct {
        const char* name;
        // A pointer to the first entry no longer knows the table's size, so the count beside it
        // must not exceed the table, or the loop reads past its end.
        const char* const* entries;
        int count;
    } tables[] = {
        {"common", g_szCommonText, kCommonTextCount},
        {"buttons", g_szButtonText, kButtonTextCount},
        {"configuration", g_szConfigMessage, kConfigMessageCount},
        {"levels", g_szRaidLevel, kRaidLevelCount},
        {"states", g_szRaidStatus, kRaidStatusCount},
        {"headers", g_szRaidListHeader, kRaidListHeaderCount},
        {"classes", g_szEventClass, kEventClassCount},
        {"smart", g_szSmartName, kSmartNameCount},
    };
    for (const auto& t : tables) {
        // The set starts empty for each table: a text may recur in another table, but not within
        // its own.
        std::set<std::string> seen;
        for (int i = 0; i < t.count; ++i) {
            // This must be an ASSERT: a null entry would go into the std::string constructor
            // below, which is undefined. It ends the whole test, so later tables go unchecked in
            // that run.
            ASSERT_NE(t.entries[i], nullptr) << t.name << " " << i;
            // States 6 and 7 have no name; every other entry has its own text.
            const bool unnamed = t.entries == g_szRaidStatus && i >= 6;
            // The comparison works both ways: state 5 must have a text, and state 6 must have
            // none.
            EXPECT_EQ(std::string(t.entries[i]).empty(), unnamed) << t.name << " " << i;
            if (!unnamed) {
                // insert() gives false in second when the set already holds the same characters.
                // The unnamed states stay out, as two empty texts would count as a repeat.
                EXPECT_TRUE(seen.insert(t.entries[i]).second) << t.name << " " << i << " twice";
            }
        }
    }
    // Numbers have no null to look for; a 0 is what an initialiser that is too short leaves at the
    // end.
    for (int i = 0; i < kSmartNameCount; ++i)
        EXPECT_NE(g_nSmartId[i], 0) << i;
}

TEST(SharedTexts, WordsAndTitles)
{
    const struct {
        // The index is written out because the list skips 7 and 26, which are checked apart below.
        int index;
        const char* text;
    } cases[] = {
        {0, "Disk"},
        {1, "Controller"},
        {2, "Port"},
        {3, "Unreleased"},
        {4, "Information"},
        {5, "Configuration"},
        {6, "Version"},
        {8, "RAID and Disk Information"},
        {9, "Event Log Viewer"},
        {10, "Basic RAID Configuration"},
        {11, "SMART Information"},
        {12, "Email Notification and Event Settings"},
        {13, "Advanced RAID Configuration"},
        {14, "Firmware Information"},
        {15, "System Information"},
        {16, "No Controller"},
        {17, "Configure RAID"},
        {18, "Support Password"},
        {19, "New Volume"},
        {20, "No RAID!"},
        {21, "Spare"},
        {22, "One button Backup Settings"},
        {23, "Bad"},
        {24, "Source"},
        {25, "Target"},
        {27, "RAID Settings"},
        {28, "Key Management"},
    };
    // STREQ compares the characters; EXPECT_EQ on two const char* would compare addresses.
    for (const auto& c : cases)
        EXPECT_STREQ(g_szCommonText[c.index], c.text) << "entry " << c.index;
    // The copyright lines are ours to word, but they must be there.
    EXPECT_STRNE(g_szCommonText[7], "");
    EXPECT_STRNE(g_szCommonText[26], "");
    // The named indexes are tied to the positions checked above, so an entry inserted before
    // "Version" without changing TEXT_VERSION fails here.
    EXPECT_EQ(TEXT_RIGHTS, 26);
    EXPECT_EQ(TEXT_VERSION, 6);
}

TEST(SharedTexts, ButtonsLevelsStatesHeadersAndClasses)
{
    // The "&" is part of the stored text, so a button that loses its mnemonic fails too.
    const char* buttons[] = {"&Apply", "&Cancel", "OK", "OK button", "Apply the specified RAID configuration...",
                             "Cancel the specified RAID configuration..."};
    const char* levels[] = {"RAID 0", "RAID 1", "LARGE", "RAID 3", "CLONE", "RAID 5", "RAID 10", "DELETE ALL RAID"};
    const char* states[] = {"Broken", "Degraded", "Rebuilding", "Normal", "Expansion", "Backup", "", ""};
    const char* headers[] = {"No.", "Raid Name", "Raid Level", "Capacity", "Disk No."};
    const char* classes[] = {"Info", "Warning", "Error"};
    // A failed size check in the first test does not stop this one, so each bound here must change
    // together with its table and its list.
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(g_szButtonText[i], buttons[i]);
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(g_szRaidLevel[i], levels[i]);
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(g_szRaidStatus[i], states[i]) << "status " << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(g_szRaidListHeader[i], headers[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(g_szEventClass[i], classes[i]);
    // Adjacent literals join into one: the first message has a single line break, after "yet.",
    // and not one where the source wraps.
    const char* messages[] = {
        "The previous RAID Configuration has not finished yet.\nPlease do it again when the previous RAID "
        "Configuration has finished.",
        "The deleted RAID(s) have the password.\nYou could NOT uncheck it and should enter the password.",
        "Please enter the following characters for the password.",
        "Please enter the password of the deleted RAID(s) before doing the RAID configuration.",
        "The password is wrong. Please enter the correct password for the deleted RAID(s).",
        "The password is too long. Please enter at most 8 characters for the password.",
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(g_szConfigMessage[i], messages[i]) << "message " << i;
}

TEST(SharedTexts, SmartNamesByAttributeNumber)
{
    const struct {
        uint8_t id;
        const char* name;
    } cases[] = {
        {1, "Raw Read Error Rate"},
        {3, "Spin up Time"},
        {4, "Start/Stop Count"},
        {5, "Reallocated sectors Count"},
        {7, "Seek Error Rate"},
        {9, "Power-On Hours"},
        {10, "Spin Retry Count"},
        {12, "Device Power Cycle Count"},
        {190, "Airflow Temperature"},
        {194, "Temperature"},
        {195, "Hardware ECC recovered"},
        {197, "Current Pending Sector Count"},
        {198, "Uncorrectable Sector Count"},
        {199, "UltraDMA CRC Error Count"},
        {200, "Write Error Rate (Multi Zone Error Rate)"},
        {202, "Data Address Mark Errors"},
    };
    // The ids must stand in the table in the order of the cases. The name is asked for by
    // attribute number and not by index: index 8 holds 190, and SmartName(190) gives "Airflow
    // Temperature".
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(g_nSmartId[i], cases[i].id) << "index " << i;
        EXPECT_STREQ(SmartName(cases[i].id), cases[i].name);
    }
    // Numbers before the first id, in the gaps (2, 11, 191) and at the top of the byte's range
    // give null, so a caller has to test the result before using it.
    for (uint8_t unnamed : {uint8_t(0), uint8_t(2), uint8_t(11), uint8_t(191), uint8_t(255)})
        EXPECT_EQ(SmartName(unnamed), nullptr) << int(unnamed);
}

TEST(SharedTexts, PasswordAlphabetHoldsExactlyItsNinetyFourCharacters)
{
    const std::string alphabet(g_szPasswordChars);
    // The checks below index up to 62 + 31 = 93, so a shorter alphabet must end the test here.
    ASSERT_EQ(alphabet.size(), 94u);
    EXPECT_EQ(alphabet.substr(0, 62),
              "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const unsigned char punctuation[] = {0x60, 0x2D, 0x3D, 0x5B, 0x5D, 0x5C, 0x3B, 0x27, 0x2C, 0x2E, 0x2F,
                                         0x7E, 0x21, 0x40, 0x23, 0x24, 0x25, 0x5E, 0x26, 0x2A, 0x28, 0x29,
                                         0x5F, 0x2B, 0x7B, 0x7D, 0x7C, 0x3A, 0x22, 0x3C, 0x3E, 0x3F};
    for (size_t i = 0; i < std::size(punctuation); ++i)
        EXPECT_EQ(static_cast<unsigned char>(alphabet[62 + i]), punctuation[i]) << "position " << 62 + i;
    // As many different characters as positions means that none is repeated.
    EXPECT_EQ(std::set<char>(alphabet.begin(), alphabet.end()).size(), 94u);

    for (char c : alphabet)
        EXPECT_TRUE(IsPasswordChar(QChar::fromLatin1(c))) << c;
    // Every printable ASCII character but the blank is allowed, nothing else.
    for (int u = 0; u < 128; ++u)
        EXPECT_EQ(IsPasswordChar(QChar(u)), u > 0x20 && u < 0x7f) << u;
    // The last two would pass if the code were cut to its low byte: U+FF21 would become 0x21 "!",
    // and U+3042 would become 0x42 "B".
    for (char16_t refused : {u'\t', u' ', u'\0', u'\u00e9', u'\u00a0', u'\uff21', u'\u3042'})
        EXPECT_FALSE(IsPasswordChar(QChar(refused))) << int(refused);
}
