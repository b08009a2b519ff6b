#pragma once
// Values shared by this program and the controller firmware. They stand here
// and nowhere else; the simulated controller uses the same ones.

#include <array>
#include <cstdint>

namespace kvc {

// Bytes 0-3 of every command sector (the start-up code may replace it).
constexpr uint32_t kCommandSignature = 0x4B56434Du;

// Bytes 0-3 of every wake-up sector, and the kind words of kinds 0 to 3.
constexpr uint32_t kWakeUpSignature = 0x4B565755u;
constexpr std::array<uint32_t, 4> kWakeUpKindWords = {0x57AC0E10u, 0x57AC0E21u, 0x57AC0E32u, 0x57AC0E43u};

// Starts every CRC computation and every scrambler run.
constexpr uint32_t kStartValue = 0x5A3C96E1u;

// Starts the CRC of the controller's non-volatile settings block.
constexpr uint32_t kNvCrcStartValue = 0x3C5AE196u;

// CRC-32 generator, processed most significant bit first.
constexpr uint32_t kCrcPolynomial = 0x04C11DB7u;

// Scrambler: output bit i of the keystream word is state bit
// kScramblePermutation[i].
constexpr std::array<uint8_t, 32> kScramblePermutation = {
    22, 24, 19, 18, 8, 0, 5, 3, 25, 14, 11, 7, 17, 23, 12, 31,
    27, 16, 30, 26, 6, 21, 2, 20, 10, 13, 9, 29, 4, 1, 28, 15};

// Scrambler state update: new state bit i is the parity of
// (old state & kScrambleUpdateMasks[i]). The map is invertible, so the state
// never collapses to zero.
constexpr std::array<uint32_t, 32> kScrambleUpdateMasks = {
    0x00020011u, 0x00040022u, 0x00080044u, 0x00100088u, 0x00200110u, 0x00420231u, 0x00840462u, 0x010808C4u,
    0x02101188u, 0x04202310u, 0x08404620u, 0x10808C40u, 0x21011880u, 0x42023101u, 0x84046202u, 0x0800C404u,
    0x10018808u, 0x20031010u, 0x40062021u, 0x800C4042u, 0x00108084u, 0x00210108u, 0x00420210u, 0x00840420u,
    0x01080840u, 0x02101080u, 0x04202100u, 0x08404200u, 0x10808400u, 0x21010800u, 0x42021000u, 0x84042000u};

// Bytes 0-1 of a firmware image made for this controller family.
constexpr uint16_t kImageVendorWord = 0x4B56u;

// Second parameter byte of the flash query (1,4): asks for the active copy.
constexpr uint8_t kFlashQuerySelector = 0x01;

// Size of one flash chip of this controller family; no image may be larger.
constexpr int kFlashChipBytes = 512 * 1024;

}  // namespace kvc
