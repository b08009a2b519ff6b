/*
 * Answers one command sector at a time: an injected fault may swallow it, otherwise
 * executeStateCommand does the work and the reply is framed around its data. Faults that alter a
 * reply act at set points in that framing. The rest stores text in swapped byte pairs and fills
 * disk pages from the RAID member lists.
 */
#include "simulator/sim_controller.h"

#include <algorithm>
#include <cstring>

#include "controller/sectors.h"
#include "controller/transport.h"

namespace sim {

using kvc::PutLe16;
using kvc::PutLe32;

bool SimController::execute(const Sector& command, Sector& reply)
{
    if (faults.noAnswer)
        return false;
    // Each swallowed command uses up one count; noAnswer returns earlier and leaves the count
    // alone.
    if (faults.failNext > 0) {
        --faults.failNext;
        return false;
    }
    const uint8_t cls = command[9];
    const uint8_t sub = command[10];
    const uint16_t key = static_cast<uint16_t>(cls << 8 | sub);
    if (std::find(faults.silentCommands.begin(), faults.silentCommands.end(), key) != faults.silentCommands.end())
        return false;

    reply.fill(0);
    uint16_t word506 = 0;
    const uint8_t status = executeStateCommand(command, reply, word506);

    std::memcpy(&reply[4], &command[4], 4);
    if (faults.randomReplies) {
        for (int i = 12; i < 506; ++i) {
            faults.randomReplies = faults.randomReplies * 1664525u + 1013904223u;
            reply[i] = static_cast<uint8_t>(faults.randomReplies >> 24);
        }
    }
    reply[9] = cls;
    reply[10] = sub;
    // An injected status replaces only this byte; the command has already been carried out.
    reply[11] = faults.status ? faults.status : status;
    if (faults.wrongEcho)
        PutLe32(&reply[4], kvc::Le32(&command[4]) + 1);
    if (faults.zeroNumberWord && cls == 1 && sub == 2)
        word506 = 0;
    PutLe16(&reply[506], word506);
    // Covers bytes 0-507, so it must follow the writes above: a wrong echo or status still carries
    // a matching CRC.
    PutLe32(&reply[508], kvc::SectorCrc32(reply.data(), 127));
    if (faults.garbleCrc) {
        PutLe32(&reply[0], 0xDEADBEEFu);
        PutLe32(&reply[508], kvc::Le32(&reply[508]) ^ 0x5A5A5A5Au);
    }
    return true;
}

void PutSwappedText(uint8_t* dst, const std::string& text, size_t width)
{
    std::memset(dst, 0, width);
    // "ABC" in width 4 is stored as B, A, 0, C. An odd width would put its last character one past
    // the field.
    for (size_t i = 0; i < width && i < text.size(); ++i)
        dst[i ^ 1] = static_cast<uint8_t>(text[i]);
}

void SimController::derivePagesFromRaids()
{
    for (int slot = 0; slot < 5; ++slot) {
        const SimRaid& r = raids[slot];
        if (r.presence == 0)
            continue;
        for (size_t m = 0; m < r.members.size() && m < 5; ++m) {
            const SimMember& mem = r.members[m];
            if (mem.port > 4 || mem.page > 1)
                continue;
            SimDisk& d = disks[mem.port];
            SimPage& p = d.page[mem.page];
            p.role = 2;
            p.slot = static_cast<uint8_t>(slot);
            p.member = static_cast<uint8_t>(m);
            p.raidName = r.name;
            p.raidId = r.id;
            p.start = mem.start;
            p.size = mem.size;
            p.flag = r.flagWord & 1;
            // Membership alone makes an absent disk present; state 4 is kept.
            if (d.state == 1 || d.state == 0)
                d.state = 2;
        }
    }
}

}  // namespace sim
