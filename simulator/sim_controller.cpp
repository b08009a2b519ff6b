#include "simulator/sim_controller.h"

#include <algorithm>
#include <cstring>

#include "controller/protocol_constants.h"
#include "controller/sectors.h"
#include "controller/transport.h"

namespace sim {

using kvc::Le16;
using kvc::PutLe16;
using kvc::PutLe32;

namespace {

// Reply status for a command the chip does not know.
constexpr uint8_t kStatusUnsupported = 0x01;

void putText(uint8_t* dst, const std::string& text, size_t width)
{
    std::memset(dst, 0, width);
    std::memcpy(dst, text.data(), std::min(text.size(), width));
}

}  // namespace

void SimController::fillControllerInfo(uint8_t* I) const
{
    std::memset(I, 0, 500);
    I[0] = infoByte;
    I[1] = flashFlags;
    PutLe16(&I[2], firmwareVersion);
    PutLe32(&I[4], featureWord);
    putText(&I[20], productName, 32);
    putText(&I[52], manufacturer, 32);
    PutLe16(&I[156], versionSuffix);
    PutLe32(&I[160], serial);
    PutLe16(&I[494], number);
}

bool SimController::execute(const Sector& command, Sector& reply)
{
    if (faults.noAnswer)
        return false;
    if (faults.failNext > 0) {
        --faults.failNext;
        return false;
    }
    const uint8_t cls = command[9];
    const uint8_t sub = command[10];
    reply.fill(0);
    uint8_t status = 0;
    uint16_t word506 = 0;

    if (cls == 1 && sub == 1) {
        fillControllerInfo(&reply[12]);
        word506 = number;
    } else if (cls == 1 && sub == 2) {
        number = Le16(&command[12]);
        word506 = number;
    } else {
        status = kStatusUnsupported;
    }

    PutLe32(&reply[0], kvc::kCommandSignature);
    std::memcpy(&reply[4], &command[4], 4);
    reply[9] = cls;
    reply[10] = sub;
    reply[11] = faults.status ? faults.status : status;
    if (faults.wrongEcho)
        PutLe32(&reply[4], kvc::Le32(&command[4]) + 1);
    if (faults.zeroNumberWord && cls == 1 && sub == 2)
        word506 = 0;
    PutLe16(&reply[506], word506);
    PutLe32(&reply[508], kvc::SectorCrc32(reply.data(), 127));
    if (faults.garbleCrc) {
        PutLe32(&reply[0], 0xDEADBEEFu);
        PutLe32(&reply[508], kvc::Le32(&reply[508]) ^ 0x5A5A5A5Au);
    }
    return true;
}

}  // namespace sim
