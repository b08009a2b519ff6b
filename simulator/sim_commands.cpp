// The commands the simulated chip answers, and the reply blocks it builds.
// Strings are stored with byte pairs swapped except the product name and
// manufacturer, which the chip keeps as plain text. Reply bytes 0-3 are left
// clear, except that (1,5) repeats its status byte in byte 0.

#include <cstring>

#include "controller/sectors.h"
#include "simulator/sim_controller.h"

namespace sim {

using kvc::Le16;
using kvc::Le32;
using kvc::PutLe16;
using kvc::PutLe32;

namespace {


// Longer text is cut at width, and text that fills the field has no terminating zero; shorter text
// is followed by zeros.
void putPlainText(uint8_t* dst, const std::string& text, size_t width)
{
    std::memset(dst, 0, width);
    std::memcpy(dst, text.data(), std::min(text.size(), width));
}

// Writes only its own fields, so the caller must have cleared the record.
void putPage(uint8_t* rec, const SimPage& p)
{
    PutSwappedText(rec + 4, p.raidName, 40);
    PutSwappedText(rec + 44, p.raidId, 20);
    rec[70] = p.flag & 1;
    PutLe32(rec + 76, p.start);
    PutLe32(rec + 80, p.size);
}

}  // namespace

// Fills the 500-byte block of command (1,1). Clearing it first makes the monitor fields read as
// zero when no monitor is present.
void SimController::fillControllerInfo(uint8_t* I) const
{
    std::memset(I, 0, 500);
    I[0] = infoByte;
    I[1] = static_cast<uint8_t>(flashFlags | (monitor.present ? 0x80 : 0));
    PutLe16(&I[2], firmwareVersion);
    PutLe32(&I[4], featureWord);
    putPlainText(&I[20], productName, 32);
    putPlainText(&I[52], manufacturer, 32);
    if (monitor.present) {
        I[84] = 1;
        // Moves alarm bits 0 to 2 up to bits 4 to 6: alarm bits 5 give 0x50.
        I[85] = static_cast<uint8_t>(((monitor.alarmBits & 1) ? 0x10 : 0) | ((monitor.alarmBits & 2) ? 0x20 : 0)
                                     | ((monitor.alarmBits & 4) ? 0x40 : 0));
        PutLe32(&I[86], monitor.k);
        I[94] = monitor.temperature;
        const SimVoltage* lines[3] = {&monitor.v3_3, &monitor.v5, &monitor.v12};
        // Each line takes four bytes, so the 12 V line, the third, fills 112 to 115.
        for (int i = 0; i < 3; ++i) {
            I[104 + 4 * i] = lines[i]->low;
            I[105 + 4 * i] = lines[i]->high;
            I[106 + 4 * i] = lines[i]->value;
            I[107 + 4 * i] = lines[i]->factor;
        }
        I[117] = monitor.fanExponent;
        I[118] = monitor.fanCount;
    }
    // The password is sent with its bits inverted: 0x41 goes out as 0xBE.
    for (int i = 0; i < 8; ++i)
        I[148 + i] = static_cast<uint8_t>(~overridePassword[i]);
    PutLe16(&I[156], versionSuffix);
    PutLe32(&I[160], serial);
    I[164] = blankName ? 0x20 : 0x00;
    std::memcpy(&I[484], eventBits.data(), 10);
    PutLe16(&I[494], number);
}

void SimController::fillPortSummary(int port, uint8_t* E) const
{
    std::memset(E, 0, 80);
    const SimDisk& d = disks[port];
    // An empty port is reported as 80 zero bytes, with its state byte therefore 0.
    if (d.state == 0)
        return;
    PutSwappedText(&E[0], d.model, 40);
    PutSwappedText(&E[40], d.serial, 20);
    PutLe32(&E[60], d.capacity);
    // The entries of the two pages are four bytes apart: 65 to 67 for the first, 69 to 71 for the
    // second.
    for (int g = 0; g < 2; ++g) {
        E[65 + 4 * g] = d.page[g].role;
        E[66 + 4 * g] = d.page[g].slot;
        E[67 + 4 * g] = d.page[g].member;
    }
    E[72] = d.state;
    E[73] = d.label;
    E[74] = d.portByte;
    E[75] = static_cast<uint8_t>(d.errorBits & 0x3F);
    // The error bits are split over two bytes, the low six in 75 and the next eight here: 0x1C5
    // gives 0x05 there and 0x07 here.
    E[76] = d.portFlag & 1;
    E[77] = static_cast<uint8_t>(d.errorBits >> 6);
    PutLe16(&E[78], d.portWord);
}

void SimController::fillPortDetail(int port, uint8_t* D) const
{
    std::memset(D, 0, 388);
    // Set before the test for a disk, so the block of an empty port still carries its number.
    D[0] = static_cast<uint8_t>(port);
    const SimDisk& d = disks[port];
    if (d.state == 0)
        return;
    PutSwappedText(&D[68], d.firmware, 8);
    putPage(&D[128], d.page[0]);
    putPage(&D[256], d.page[1]);
}

void SimController::fillRaidRecord(int slot, uint8_t* R) const
{
    std::memset(R, 0, 420);
    const SimRaid& r = raids[slot];
    if (r.presence == 0)
        return;
    R[1] = r.label;
    PutLe16(&R[2], r.word);
    PutSwappedText(&R[4], r.name, 40);
    PutSwappedText(&R[44], r.id, 20);
    PutLe32(&R[64], r.capacity);
    R[68] = r.presence;
    R[70] = r.status;
    R[84] = r.level;
    // The count is capped like the loop below, so it never promises more members than the record
    // holds. The fifth starts at 160 + 128 = 288, within the 420 bytes.
    R[85] = static_cast<uint8_t>(std::min<size_t>(r.members.size(), 5));
    R[90] = r.flagWord;
    R[92] = r.rebuildA;
    R[93] = r.rebuildState;
    PutLe32(&R[96], r.rebuildAmount);
    PutLe16(&R[100], r.priorityWord);
    PutLe16(&R[102], r.standbyTimer);
    std::memcpy(&R[124], r.password.data(), 8);
    R[132] = r.encryption;
    R[133] = r.byteB;
    for (size_t m = 0; m < r.members.size() && m < 5; ++m) {
        uint8_t* M = &R[160 + 32 * m];
        const SimMember& mem = r.members[m];
        M[4] = mem.byte0;
        M[8] = mem.byte1;
        M[10] = mem.page;
        M[11] = mem.port;
        PutLe32(&M[12], mem.start);
        PutLe32(&M[16], mem.size);
    }
}

// Bytes 9 and 10 of the command select the case, and its parameters start at byte 12. The result
// is the status; reply bytes a case does not write keep what the caller had in them, and word506
// changes only for (1,1) and (1,2).
uint8_t SimController::executeStateCommand(const Sector& c, Sector& reply, uint16_t& word506)
{
    const uint8_t cls = c[9];
    const uint8_t sub = c[10];
    uint8_t* data = &reply[12];

    if (cls == 1 && sub == 1) {
        fillControllerInfo(data);
        word506 = number;
        return kStatusOk;
    }
    if (cls == 1 && sub == 2) {
        number = Le16(&c[12]);
        word506 = number;
        return kStatusOk;
    }
    if (cls == 1 && sub == 3) {
        // A one in the mask clears that event bit and a zero keeps it, so events not named in the
        // request survive.
        for (int i = 0; i < 10; ++i)
            eventBits[i] &= static_cast<uint8_t>(~c[16 + i]);
        return kStatusOk;
    }
    if (cls == 1 && sub == 5) {
        reply[0] = statusByte;
        data[0] = statusByte;
        return kStatusOk;
    }
    if (cls == 1 && sub == 6) {
        if (c[12] == 1)
            ++buzzerMutes;
        return kStatusOk;
    }
    if (cls == 2 && sub == 1) {
        for (int p = 0; p < 5; ++p)
            fillPortSummary(p, &reply[16 + 80 * p]);
        return kStatusOk;
    }
    if (cls == 2 && sub == 2) {
        const uint8_t port = c[12];
        if (port > 4)
            return kStatusBadParameter;
        fillPortDetail(port, data);
        return kStatusOk;
    }
    if (cls == 2 && sub == 3) {
        const uint8_t port = c[12];
        const uint8_t feature = c[16 + 2];
        if (port > 4 || (feature != 0xD0 && feature != 0xD1))
            return kStatusBadParameter;
        const SimDisk& d = disks[port];
        if (d.state == 0)
            return kStatusNoDisk;
        // Each entry takes 12 bytes. Feature 0xD0 returns flags, values and the raw number, low
        // byte first; 0xD1 returns the thresholds under the same ids in the same order.
        uint8_t* table = &reply[16 + 16];   // 362 bytes: revision word, 30 entries
        PutLe16(table, feature == 0xD0 ? 0x0010 : 0x0001);
        for (size_t i = 0; i < d.smart.size() && i < 30; ++i) {
            const SimSmartAttribute& a = d.smart[i];
            uint8_t* e = table + 2 + 12 * i;
            e[0] = a.id;
            if (feature == 0xD0) {
                PutLe16(e + 1, a.flags);
                e[3] = a.current;
                e[4] = a.worst;
                for (int b = 0; b < 6; ++b)
                    e[5 + b] = static_cast<uint8_t>(a.raw >> (8 * b));
            } else {
                e[1] = a.threshold;
            }
        }
        return kStatusOk;
    }
    if (cls == 2 && sub == 6) {
        // Only positions marked with 4 are changed, but all six are returned, so a request without
        // marks just reads the state.
        for (int i = 0; i < 6; ++i)
            if (c[16 + i] == 4)
                locate[i] = c[16 + 32 + i];
        for (int i = 0; i < 6; ++i)
            reply[16 + 32 + i] = locate[i];
        return kStatusOk;
    }
    if (cls == 3 && sub == 2) {
        const uint8_t slot = c[12];
        if (slot > 4)
            return kStatusBadParameter;
        // An absent RAID is answered with success and an empty record, unlike (3,6), which refuses
        // it.
        fillRaidRecord(slot, data);
        return kStatusOk;
    }
    if (cls == 3 && sub == 6) {
        const uint8_t slot = c[12];
        const uint8_t op = c[13];
        if (slot > 4 || raids[slot].presence == 0)
            return kStatusBadParameter;
        // Lets a scenario of faults refuse chosen options: with a mask of 8, option 8 fails before
        // anything changes.
        if (op & faults.refusedOptions)
            return kStatusBadParameter;
        SimRaid& r = raids[slot];
        if (op == 4)
            r.priorityWord = Le16(&c[12 + 76]);
        else if (op == 8)
            r.standbyTimer = Le16(&c[12 + 78]);
        else if (op != 1 && op != 2)
            return kStatusBadParameter;
        // Slot 2 sets 0x04. The bit shows up in the controller information and stays until (1,3)
        // clears it. Options 1 and 2 raise it too, though they leave the RAID as it is.
        eventBits[4] |= static_cast<uint8_t>(1u << slot);
        return kStatusOk;
    }
    if ((cls == 2 && sub == 4) || (cls == 3 && sub == 4))
        return executeConfigCommand(c, reply);
    if ((cls == 1 && sub == 4) || (cls == 4 && sub == 1))
        return executeFlashCommand(c, reply);
    if (cls == 4 && sub == 4) {
        const uint8_t direction = c[12];
        const uint8_t part = c[15];
        if (part != 0 && part != 0x40)
            return kStatusBadParameter;
        auto& block = nvBlock[part == 0x40 ? 1 : 0];
        // Direction 1 stores the 64 bytes first, so the reply shows the new content; with other
        // values the command only reads.
        if (direction == 1)
            std::memcpy(block.data(), &c[16], 64);
        std::memcpy(&reply[16], block.data(), 64);
        return kStatusOk;
    }
    return kStatusUnsupported;
}

}  // namespace sim
