#pragma once
// One simulated controller chip. It executes decoded command sectors and
// builds the replies; the enclosure (SimEnclosure) recognises wake-ups and
// command sectors on the drives this controller exports.

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/sim_drive.h"

namespace sim {

// Faults a test can inject into the controller's answers.
struct SimFaults {
    bool noAnswer = false;       // commands are ignored (the sector stays as written)
    int failNext = 0;            // the next N commands are ignored, then it answers again
    uint8_t status = 0;          // a non-zero status in every reply
    bool wrongEcho = false;      // replies carry a different sequence number
    bool garbleCrc = false;      // replies carry a wrong signature and CRC
    bool zeroNumberWord = false; // (1,2) replies carry 0 in word 506
};

struct SimController {
    // Identity and firmware data
    uint16_t number = 0;         // kept in the chip's own memory
    uint32_t serial = 0;
    std::string productName = "KVC61X RAID";
    std::string manufacturer = "KV Storage";
    uint16_t firmwareVersion = 0x1203;
    uint16_t versionSuffix = 0;
    uint8_t infoByte = 0x61;     // controller information byte 0 (chip version)
    uint8_t flashFlags = 0x01;   // bit 0: one flash copy, bit 1: two
    uint32_t featureWord = 0x00C01031;  // low two bits: RAID IC type
    uint8_t statusByte = 0;      // the (1,5) status

    SimFaults faults;

    // Executes one decoded command sector. Returns false when the controller
    // does not answer; otherwise fills reply (plain, before scrambling).
    bool execute(const Sector& command, Sector& reply);

    // Builds the controller information block of the (1,1) reply (500 bytes
    // from sector byte 12).
    void fillControllerInfo(uint8_t* block) const;
};

}  // namespace sim
