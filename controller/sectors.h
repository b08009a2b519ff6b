#pragma once
// The 512-byte sectors of the controller protocol and the fixed parameter
// blocks that travel inside them. Little-endian, packed.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kvc {

using SectorBuffer = std::array<uint8_t, 512>;

#pragma pack(push, 1)

// Command and reply sector (the same layout serves both).
struct VendorCommandSector {
    uint32_t signature;
    uint32_t sequence;
    uint8_t zero;
    uint8_t cls;
    uint8_t sub;
    uint8_t status;        // FFh in a command, 00h in an accepted reply
    uint8_t shortParams[4];
    uint8_t longParams[490];
    uint16_t word506;      // 10 in commands, 0 in (1,1); the number in a (1,1) reply
    uint32_t crc;          // over bytes 0-507, before scrambling
};

// Written plain, never scrambled.
struct WakeUpSector {
    uint32_t signature;
    uint32_t kindWord;
    uint8_t zero[8];
    uint8_t fill[488];     // byte i of the sector holds i mod 256
    uint32_t balance;      // makes the dwords at 0, 8, ..., 504 sum to 0
    uint32_t crc;
};

// Parameters of (3,6).
struct OptionsBlock {
    uint8_t raidSlot;
    uint8_t subOperation;  // 1, 2, 4 or 8
    uint8_t zero[2];
    uint8_t block64[64];   // sub-operation 1
    uint8_t value8[8];     // sub-operation 2
    uint16_t priorityWord; // sub-operation 4
    uint16_t standbyTimer; // sub-operation 8
};

// Parameters and reply of (2,6).
struct LocateBlock {
    uint8_t mode[6];       // 4: set the value, 0: no change
    uint8_t zero1[26];
    uint8_t value[6];      // 0Ah: locate indication on
    uint8_t zero2[26];
};

// One entry of the configuration table.
struct ConfigEntry {
    uint8_t op;
    uint8_t raidIndex;
    uint8_t memberIndex;
    uint8_t zero;
    uint8_t port;
    uint8_t page;
    uint16_t kindWord;
    uint32_t start;
    uint32_t size;
};

// One RAID header of the configuration table.
struct ConfigRaidHeader {
    uint8_t inUse;
    uint8_t level;         // RAID 10 written as 1
    uint8_t memberCount;
    uint8_t marker;
    uint8_t port0;
    uint8_t page0;
    uint16_t flagWord;
    uint8_t zero1[2];
    uint16_t markerWord;
    uint32_t totalCapacity;
    uint8_t zero2[8];
    uint8_t password[8];
};

// The parameters of (3,4).
struct ConfigTable {
    ConfigEntry entry[20];
    ConfigRaidHeader header[5];
};

// The parameters and reply of (4,1).
struct FlashCommandBlock {
    uint8_t control;       // 31h or 33h
    uint8_t flags;
    uint8_t spiCommand;
    uint8_t chipSelect;
    uint8_t changes;       // 1 for commands that change the flash
    uint8_t zero1;
    uint8_t writeEnable;   // 06h before commands that change the flash
    uint8_t zero2[3];
    uint16_t length;
    uint32_t address;
    uint8_t data[464];
};

#pragma pack(pop)

static_assert(sizeof(VendorCommandSector) == 512);
static_assert(sizeof(WakeUpSector) == 512);
static_assert(sizeof(OptionsBlock) == 80);
static_assert(sizeof(LocateBlock) == 64);
static_assert(sizeof(ConfigEntry) == 16);
static_assert(sizeof(ConfigRaidHeader) == 32);
static_assert(sizeof(ConfigTable) == 480);
static_assert(sizeof(FlashCommandBlock) == 480);
static_assert(offsetof(VendorCommandSector, cls) == 9);
static_assert(offsetof(VendorCommandSector, shortParams) == 12);
static_assert(offsetof(VendorCommandSector, longParams) == 16);
static_assert(offsetof(VendorCommandSector, word506) == 506);
static_assert(offsetof(VendorCommandSector, crc) == 508);
static_assert(offsetof(WakeUpSector, fill) == 16);
static_assert(offsetof(WakeUpSector, balance) == 504);
static_assert(offsetof(OptionsBlock, value8) == 68);
static_assert(offsetof(OptionsBlock, priorityWord) == 76);
static_assert(offsetof(OptionsBlock, standbyTimer) == 78);
static_assert(offsetof(LocateBlock, value) == 32);
static_assert(offsetof(ConfigTable, header) == 320);
static_assert(offsetof(ConfigRaidHeader, flagWord) == 6);
static_assert(offsetof(ConfigRaidHeader, markerWord) == 10);
static_assert(offsetof(ConfigRaidHeader, totalCapacity) == 12);
static_assert(offsetof(ConfigRaidHeader, password) == 24);
static_assert(offsetof(FlashCommandBlock, length) == 10);
static_assert(offsetof(FlashCommandBlock, address) == 12);
static_assert(offsetof(FlashCommandBlock, data) == 16);

// Little-endian access to byte buffers.
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
           | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutLe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace kvc
