#include "simulator/sim_drive.h"

#include <cstring>
#include <vector>

#include <zlib.h>

namespace sim {

namespace {

void putLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void putLe64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A GPT header as the system's tools check it, its CRC over its 92 bytes.
Sector GptHeader(uint64_t self, uint64_t alternate, uint64_t firstUsable, uint64_t lastUsable, uint64_t entries,
                 uint32_t entriesCrc)
{
    Sector h{};
    std::memcpy(h.data(), "EFI PART", 8);
    putLe32(&h[8], 0x00010000);
    putLe32(&h[12], 92);
    putLe64(&h[24], self);
    putLe64(&h[32], alternate);
    putLe64(&h[40], firstUsable);
    putLe64(&h[48], lastUsable);
    h[56] = 0x4B;   // a non-zero disk GUID
    h[57] = 0x56;
    putLe64(&h[72], entries);
    putLe32(&h[80], 128);
    putLe32(&h[84], 128);
    putLe32(&h[88], entriesCrc);
    putLe32(&h[16], static_cast<uint32_t>(crc32(0, h.data(), 92)));
    return h;
}

}  // namespace

Sector SimDrive::read(uint64_t lba) const
{
    const auto it = sectors.find(lba);
    if (it != sectors.end())
        return it->second;
    return Sector{};
}

void SimDrive::setLayout(Layout layout, uint32_t firstPartitionLba)
{
    sectors.erase(0);
    sectors.erase(1);
    sectors.erase(2);
    // A GPT's backup entries and header at the end.
    if (sectorCount > kGptBackupSectors) {
        sectors.erase(sectorCount - kGptBackupSectors);
        sectors.erase(sectorCount - 1);
    }
    if (layout == Layout::Blank)
        return;
    Sector s0{};
    if (layout == Layout::AppleMap) {
        s0[0] = 0x45;  // "ER", block size 512 (big-endian)
        s0[1] = 0x52;
        s0[2] = 0x02;
        s0[3] = 0x00;
        sectors[0] = s0;
        return;
    }
    const bool protective = layout == Layout::Gpt || layout == Layout::ProtectiveWithoutGpt;
    s0[446] = 0;
    s0[450] = protective ? 0xEE : 0x07;
    putLe32(&s0[454], protective ? 1 : firstPartitionLba);
    const uint64_t total = sectorCount > 0 ? sectorCount : 1;
    const uint32_t start = protective ? 1 : firstPartitionLba;
    putLe32(&s0[458], static_cast<uint32_t>(total > start ? total - start : 0));
    s0[510] = 0x55;
    s0[511] = 0xAA;
    sectors[0] = s0;
    if (layout != Layout::Gpt)
        return;
    // A whole GPT, as a controller's volume formatted by a system holds it:
    // the header at LBA 1 with 128 entries from LBA 2, the first entry used,
    // and the backup entries and header at the end, with their CRCs.
    Sector s2{};
    s2[0] = 0xAF;          // a non-zero type GUID
    s2[16] = 0x01;         // and partition GUID
    putLe64(&s2[32], firstPartitionLba);
    putLe64(&s2[40], total > 34 ? total - 34 : firstPartitionLba);
    sectors[2] = s2;
    std::vector<uint8_t> entries(128 * 128, 0);
    std::memcpy(entries.data(), s2.data(), s2.size());
    const auto entriesCrc = static_cast<uint32_t>(crc32(0, entries.data(), static_cast<uInt>(entries.size())));
    if (total <= 2 * kGptBackupSectors + 1) {
        // Too small for a backup: the header alone, as before.
        sectors[1] = GptHeader(1, 0, 34, total > 34 ? total - 34 : 34, 2, entriesCrc);
        return;
    }
    const uint64_t last = total - 1;
    const uint64_t lastUsable = total - kGptBackupSectors - 1;
    sectors[1] = GptHeader(1, last, 34, lastUsable, 2, entriesCrc);
    sectors[total - kGptBackupSectors] = s2;
    sectors[last] = GptHeader(last, 1, 34, lastUsable, total - kGptBackupSectors, entriesCrc);
}

}  // namespace sim
