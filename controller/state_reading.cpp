/*
 * Turns the controller's raw reply blocks into the records the rest of the program uses. A full
 * read fetches the blocks for all ports and RAID slots in one session, decodes them into a zeroed
 * local record and hands it over whole, so a failed command leaves the caller's record untouched.
 * Single-slot and single-port reads reuse the same decoders on an existing record. RAID reads also
 * seed the shared last-settings table during the first scan. SMART data, system information and
 * hardware monitoring have their own readers, the last one with a decoder that needs no
 * controller.
 */
#include "controller/state_reading.h"

#include <cstring>

#include "controller/controller_operation.h"

namespace kvc {

namespace {

// Field decoders of the reply blocks (offsets into the kept reply bytes).

void fillDiskPort(DISK_PORT& dp, const uint8_t* E, const uint8_t* D, bool merge)
{
    // E is the port's 80-byte part of the summaries reply and D its own detail reply; one
    // DISK_PORT needs both. Page g takes its role, slot and member index from E, but its RAID
    // name, id and area from the 128-byte record at D[128] or D[256].
    CopyAtaString(&E[0], dp.szModel, 41);
    CopyAtaString(&E[40], dp.szSerial, 21);
    CopyAtaString(&D[68], dp.szFirmware, 9);
    dp.nPortFlag = E[76] & 1;
    dp.nPortLabel = E[73];
    dp.nCapacity = Le32(&E[60]);
    dp.nPortWord = Le16(&E[78]);
    dp.nState = E[72];
    dp.nPortByte = E[74];
    for (int g = 0; g < 2; ++g) {
        dp.page[g].nRole = E[65 + 4 * g];
        dp.page[g].nRaidSlot = E[66 + 4 * g];
        dp.page[g].nMemberIndex = E[67 + 4 * g];
        const uint8_t* rec = &D[128 + 128 * g];
        CopyAtaString(&rec[4], dp.pageRaid[g].szRaidName, 41);
        CopyAtaString(&rec[44], dp.pageRaid[g].szRaidId, 21);
        dp.pageArea[g].nStart = Le32(&rec[76]);
        dp.pageArea[g].nSize = Le32(&rec[80]);
        if (!merge)
            dp.nPageFlag[g] = rec[70] & 1;
        else if (rec[70] & 1)
            dp.nPageFlag[g] = 1;   // a single-port re-read only ever sets the flags
    }
    // Six bits come from E[75] and eight from E[77] above them: C1h and 02h give 01h | 80h = 81h.
    // When merging, bits found earlier stay set until a full read starts a fresh record.
    const uint16_t errors = static_cast<uint16_t>((E[75] & 0x3F) | (E[77] << 6));
    dp.nErrorBits = merge ? static_cast<uint16_t>(dp.nErrorBits | errors) : errors;
}

// Maps the priority word back to the level that PriorityWord() encodes. The highest of the five
// bits wins, so 6000h is level 1; with none of them set the result is 0.
uint8_t priorityLevel(uint16_t word)
{
    if (word & 0x4000)
        return 1;
    if (word & 0x2000)
        return 2;
    if (word & 0x1000)
        return 3;
    if (word & 0x0800)
        return 4;
    if (word & 0x0400)
        return 5;
    return 0;
}

void fillRaidPort(RAID_PORT& rp, const uint8_t* R)
{
    CopyAtaString(&R[4], rp.szName, 41);
    CopyAtaString(&R[44], rp.szId, 21);
    rp.nRaidFlag = R[90] & 1;
    rp.nRaidLabel = R[1];
    rp.nCapacity = Le32(&R[64]);
    rp.nRaidWord = Le16(&R[2]);
    rp.nPresence = R[68];
    // A rebuild counts as a backup only when bits 80h and 20h of R[90] are both set; with just one
    // of them the reported status is kept.
    rp.nStatus = (R[70] == RAID_REBUILDING && (R[90] & 0xA0) == 0xA0) ? uint8_t(RAID_BACKUP) : R[70];
    rp.nLevel = R[84];
    std::memcpy(rp.password, &R[124], 8);
    rp.nRebuildByteA = R[92];
    rp.nRebuildState = R[93];
    rp.nRebuildAmount = Le32(&R[96]);
    rp.nRebuildPriority = priorityLevel(Le16(&R[100]));
    rp.nStandbyTimer = Le16(&R[102]);
    // Stored as reported, without a limit. The loop below decodes five members whatever the count
    // says, so code that walks the members by this count must check it against 5 first.
    rp.nMemberCount = R[85];
    for (int m = 0; m < 5; ++m) {
        const uint8_t* M = &R[160 + 32 * m];
        rp.member[m].nByte0 = M[4];
        rp.member[m].nByte1 = M[8];
        rp.member[m].nPage = M[10];
        rp.member[m].nPort = M[11];
        rp.member[m].nStart = Le32(&M[12]);
        rp.member[m].nSize = Le32(&M[16]);
    }
    rp.nEncrypted = R[132] == 4 ? 1 : 0;
    rp.nRaidByteB = R[133];
}

// During the first scan the settings the comparison starts from are taken
// from what the controller reports.
void keepFirstSettings(int controller, uint8_t slot, const RAID_PORT& rp)
{
    DeviceState& d = Device();
    // Once scanCount is no longer 0, re-reads leave the stored settings alone, so later changes
    // can still be told from them.
    if (d.scanCount != 0 || slot >= kRaidSlotCount)
        return;
    LastSettings& s = d.lastSettings[controller][slot];
    s.priority = rp.nRebuildPriority;
    s.standbyTimer = rp.nStandbyTimer;
    std::memcpy(s.password, rp.password, 8);
}

// Computes v * k * (high nibble + low nibble / 10) in integers. With v = 200, k = 10 and f = 25h,
// that is 2000 * 2 + 2000 * 5 / 10 = 5000. Multiplying before dividing keeps the fraction.
uint32_t voltage(uint8_t v, uint8_t f, uint32_t k)
{
    const uint32_t vk = static_cast<uint32_t>(v) * k;
    return vk * static_cast<uint32_t>(f >> 4) + (vk * static_cast<uint32_t>(f & 0x0F)) / 10;
}

}  // namespace

bool ReadControllerInfo(int controller, CONTROLLER_PORT_INFO& out)
{
    ControllerSession session(controller);
    if (!session.isOpen())
        return false;
    Handle h = session.drive();
    const int lba = session.lba();
    uint8_t summaries[400];
    uint8_t info[500];
    uint8_t raids[kRaidSlotCount][420];
    uint8_t details[kPortCount][388];
    if (!CommandPortSummaries(h, lba, CurrentSequence(), summaries)
        || !CommandControllerInfo(h, lba, CurrentSequence(), info))
        return false;
    for (uint8_t s = 0; s < kRaidSlotCount; ++s)
        if (!CommandRaidRecord(h, lba, CurrentSequence(), s, raids[s]))
            return false;
    for (uint8_t p = 0; p < kPortCount; ++p)
        if (!CommandPortDetail(h, lba, CurrentSequence(), p, details[p]))
            return false;
    // All replies are in local buffers by now, so the decoding needs no open session.
    session.close();

    CONTROLLER_PORT_INFO rec;
    std::memset(&rec, 0, sizeof rec);
    for (int p = 0; p < kPortCount; ++p)
        fillDiskPort(rec.disk[p], &summaries[80 * p], details[p], false);
    for (uint8_t s = 0; s < kRaidSlotCount; ++s) {
        fillRaidPort(rec.raid[s], raids[s]);
        keepFirstSettings(controller, s, rec.raid[s]);
    }
    rec.nControllerNumber = Le16(&info[494]);
    rec.nReserved = 0xFF;
    // These bytes arrive inverted: FFh in the reply becomes 0 in the record.
    for (int i = 0; i < 8; ++i)
        rec.overridePassword[i] = static_cast<uint8_t>(~info[148 + i]);
    // The path is taken from the device table, not from a reply. Without this copy the zeroed
    // record would hand back an empty path.
    std::memcpy(rec.szDevicePath, Device().table[controller].szDevicePath, sizeof rec.szDevicePath);
    rec.nSerial = Le32(&info[160]);
    rec.nBlankNameFlag = info[164] == 0x20 ? 1 : 0;
    std::memcpy(&out, &rec, sizeof rec);
    return true;
}

bool ReadRaidPort(int controller, uint8_t slot, RAID_PORT& rp)
{
    if (slot >= kRaidSlotCount)
        return false;
    return RunControllerOperation(controller, 0, [&](ControllerSession& session) {
        uint8_t record[420];
        if (!CommandRaidRecord(session.drive(), session.lba(), CurrentSequence(), slot, record))
            return false;
        fillRaidPort(rp, record);
        keepFirstSettings(controller, slot, rp);
        return true;
    });
}

bool ReadDiskPort(int controller, uint8_t port, DISK_PORT& dp)
{
    if (port >= kPortCount)
        return false;
    return RunControllerOperation(controller, 0, [&](ControllerSession& session) {
        uint8_t summaries[400];
        uint8_t detail[388];
        if (!CommandPortSummaries(session.drive(), session.lba(), CurrentSequence(), summaries)
            || !CommandPortDetail(session.drive(), session.lba(), CurrentSequence(), port, detail))
            return false;
        // One summaries reply covers all ports, 80 bytes each, so port 2 starts at byte 160.
        // Merging keeps the page flags and error bits that dp already holds, so dp must be a
        // record filled earlier.
        fillDiskPort(dp, &summaries[80 * port], detail, true);
        return true;
    });
}

bool ReadSmartData(int controller, uint8_t port, SMART_ATTRIBUTE out[kSmartEntries])
{
    if (port >= kPortCount)
        return false;
    ControllerSession session(controller, 10);
    if (!session.isOpen())
        return false;
    Handle h = session.drive();
    const int lba = session.lba();
    uint8_t block[480] = {};
    block[2] = 0xD0;   // SMART READ DATA
    // 4Fh and C2h are the key values that ATA requires with the SMART command B0h. They stay in
    // the block for the second command, where only the subcommand in byte 2 changes.
    block[8] = 0x4F;
    block[10] = 0xC2;
    block[12] = 0xA0;
    block[14] = 0xB0;
    const uint8_t params[4] = {port, 2, 0, 0xE0};
    uint8_t data[480];
    uint8_t thresholds[480];
    if (!CommandAtaPassThrough(h, lba, CurrentSequence(), params, block, data))
        return false;
    block[2] = 0xD1;   // SMART READ THRESHOLDS
    if (!CommandAtaPassThrough(h, lba, CurrentSequence(), params, block, thresholds))
        return false;
    for (int i = 0; i < kSmartEntries; ++i) {
        // The table follows 16 leading bytes and a 2-byte revision number, in 12-byte entries, so
        // entry 1 starts at byte 30. Thresholds are paired by position, not by attribute id, and
        // unused entries are copied like the others.
        const uint8_t* a = &data[16 + 2 + 12 * i];
        const uint8_t* t = &thresholds[16 + 2 + 12 * i];
        SMART_ATTRIBUTE s;
        s.nId = a[0];
        s.nFlags = Le16(&a[1]);
        s.nCurrent = a[3];
        s.nWorst = a[4];
        s.nThreshold = t[1];
        std::memcpy(s.raw, &a[5], 6);
        std::memcpy(&out[i], &s, sizeof s);
    }
    return true;
}

bool ReadSystemInfo(int controller, CONTROLLER_SYSTEM_INFO& si)
{
    ControllerSession session(controller, 10);
    if (!session.isOpen())
        return false;
    uint8_t info[500];
    if (!CommandControllerInfo(session.drive(), session.lba(), CurrentSequence(), info))
        return false;
    uint8_t status = 0;
    {
        const uint8_t req[2] = {1, 5};
        SectorBuffer reply;
        // A failure here doesn't fail the call; status then stays 0.
        if (ExchangeVendorCommand(session.drive(), session.commandOffset(), CurrentSequence(), req, 2, reply, 512))
            status = reply[0];
    }
    session.close();

    si.nFirmwareVersion = Le16(&info[2]);
    // Bit 1 takes precedence: a byte with both low bits set gives 2.
    si.nFlashNumber = (info[1] & 2) ? 2 : (info[1] & 1) ? 1 : 0;
    si.nInfoByte = info[0];
    std::memcpy(si.szProductName, &info[20], 32);
    std::memcpy(si.szManufacturer, &info[52], 32);
    si.nVersionSuffix = Le16(&info[156]);
    si.nStatusCode = LastReplyCode();

    const uint32_t f = Le32(&info[4]);
    uint32_t cap = status ? 0x1000u : 0u;
    if ((f & 0x10) && (f & 0x01))
        cap |= 0x01;
    else
        cap = 0x03;
    struct Mirror { uint32_t feature, bit; };
    static const Mirror mirrors[] = {{0x400000, 0x10}, {0x800000, 0x800}, {0x20, 0x04},  {0x40, 0x08},
                                     {0x80, 0x20},     {0x100, 0x40},     {0x800, 0x80}, {0x1000, 0x100},
                                     {0x1000000, 0x400}};
    // Moves single feature bits to their places in the capability word. With status 0, f = 31h
    // gives 01h from the test above and 04h for feature 20h, together 05h.
    for (const Mirror& m : mirrors)
        if (f & m.feature)
            cap |= m.bit;
    si.nCapability = cap;
    return true;
}

// Works on a controller info reply alone. The result is always overwritten: when byte 84 is 0 or
// bit 80h of byte 1 is clear, every field, nPresent included, is 0.
void DecodeHwMonitor(const uint8_t I[500], HW_MONITOR_INFO& hw)
{
    HW_MONITOR_INFO r;
    std::memset(&r, 0, sizeof r);
    if (I[84] != 0 && (I[1] & 0x80)) {
        r.nPresent = 1;
        // Moves bits 4 to 6 down to bits 0 to 2, so 50h becomes 05h.
        r.nAlarmBits = static_cast<uint8_t>(((I[85] & 0x10) ? 0x01 : 0) | ((I[85] & 0x20) ? 0x02 : 0)
                                            | ((I[85] & 0x40) ? 0x04 : 0));
        r.nTemperature = I[94];
        r.nVoltagePresentBits = 0x0E;
        const uint32_t k = Le32(&I[86]);
        r.nMv1V2 = 0;
        r.nMv3V3 = voltage(I[106], I[107], k);
        r.nMv5V = voltage(I[110], I[111], k);
        r.nMv12V = voltage(I[114], I[115], k);
        if (r.nAlarmBits & 0x01) {
            struct Line { uint32_t mv; int base; uint8_t bit; };
            // Each line has four bytes from its base: lower limit, upper limit, measured value and
            // factor. The one factor scales all three, which makes them comparable; a value equal
            // to a limit is in range. The bits match those in nVoltagePresentBits.
            const Line lines[] = {{r.nMv3V3, 104, 0x02}, {r.nMv5V, 108, 0x04}, {r.nMv12V, 112, 0x08}};
            for (const Line& l : lines) {
                const uint8_t factor = I[l.base + 3];
                if (l.mv < voltage(I[l.base], factor, k) || l.mv > voltage(I[l.base + 1], factor, k))
                    r.nVoltageRangeBits |= l.bit;
            }
        }
        const uint8_t count = I[118];
        const uint8_t exponent = I[117];
        // Exponents past 20 make the divisor exceed the dividend: 0 rpm.
        if (count != 0 && count != 0xFF && exponent != 0 && exponent <= 20)
            r.nFanRpm = 1080000u / ((1u << exponent) * count);
    }
    std::memcpy(&hw, &r, sizeof r);
}

// True means only that the info reply arrived; a controller without monitoring data also returns
// true, with nPresent 0. On failure hw keeps its old contents.
bool ReadHwMonitor(int controller, HW_MONITOR_INFO& hw)
{
    return RunControllerOperation(controller, 0, [&](ControllerSession& session) {
        uint8_t info[500];
        if (!CommandControllerInfo(session.drive(), session.lba(), CurrentSequence(), info))
            return false;
        DecodeHwMonitor(info, hw);
        return true;
    });
}

}  // namespace kvc
