// Record layouts that the controller protocol and the cache rely on.

#include <cstring>

#include <gtest/gtest.h>

#include "controller/records.h"
#include "controller/transport.h"

// Checks DISK_PORT byte by byte, first the model text with its terminator and then the position of
// the error bits.
TEST(Records, AFortyCharacterModelKeepsItsTerminator)
{
    DISK_PORT d;
    std::memset(&d, 0xEE, sizeof d);
    char swapped[41];
    const char model[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    // ATA strings hold each pair of characters swapped, so "01" is stored as "10".
    for (int i = 0; i < 40; ++i)
        swapped[i ^ 1] = model[i];
    swapped[40] = 'z';
    kvc::CopyAtaString(swapped, d.szModel, 41);
    EXPECT_EQ(std::memcmp(d.szModel, model, 40), 0);
    EXPECT_EQ(d.szModel[40], 0);
    EXPECT_EQ(static_cast<uint8_t>(d.szSerial[0]), 0xEE);  // nothing past the field
}

TEST(Records, ErrorBitsAreOneLittleEndianWord)
{
    DISK_PORT d{};
    // The low byte 0x01 comes first, at offset 229, and 0x20 follows.
    d.nErrorBits = 0x2001;
    const auto* raw = reinterpret_cast<const uint8_t*>(&d);
    EXPECT_EQ(raw[229], 0x01);
    EXPECT_EQ(raw[230], 0x20);
}
