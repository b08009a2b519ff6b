#include "simulator/sim_drive.h"

#include <cstring>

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
    Sector s1{};
    std::memcpy(s1.data(), "EFI PART", 8);
    putLe32(&s1[8], 0x00010000);
    putLe32(&s1[12], 92);
    putLe64(&s1[24], 1);
    putLe64(&s1[72], 2);   // partition entries start at LBA 2
    putLe32(&s1[80], 128);
    putLe32(&s1[84], 128);
    sectors[1] = s1;
    Sector s2{};
    s2[0] = 0xAF;          // a non-zero type GUID
    putLe64(&s2[32], firstPartitionLba);
    putLe64(&s2[40], total > 34 ? total - 34 : firstPartitionLba);
    sectors[2] = s2;
}

}  // namespace sim
