#pragma once
// The lowest layer of the controller protocol: sector I/O on an open drive,
// the command LBA, CRC and scrambling, the wake-up sequence and the exchange
// of one command sector. Plain functions over the module state; every caller
// holds the device lock (DeviceLock) for its whole operation.

#include <cstdint>
#include <string>

#include "controller/module_state.h"
#include "controller/sectors.h"
#include "platform/drive_layer.h"

namespace kvc {

using Handle = platform::Drive*;

// --- what the transport keeps between commands (module_state.h) ---------------
uint32_t CurrentSequence();
void SetSequenceNumber(uint32_t seq);
uint32_t CommandSignature();
void SetCommandSignature(uint32_t signature);
uint8_t LastReplyCode();
uint8_t PartialDeletionFlag();

// --- sector I/O ---------------------------------------------------------------
// Offsets below 5120 (LBA 0 to 9) are refused without any I/O.
bool WriteSectorAt(Handle h, int64_t offset, const void* buffer, uint32_t count);
bool ReadSectorAt(Handle h, int64_t offset, void* buffer, uint32_t count);

// Whether a sector read back where the command sector `written` (as it went
// to the drive) was just written is a controller's well-formed reply to it:
// descrambled, no command (status FFh), and its CRC holds or it echoes the
// command's sequence number, class and sub-code.
bool IsControllerReply(const uint8_t* written, const uint8_t* readBack);

// The command LBA of a drive for attempt 0 to 4, from its partition table.
int ChooseCommandLba(Handle h, int attempt);

// --- checksum and scrambler ---------------------------------------------------
void BuildCrcTable();
// CRC of count little-endian 32-bit words starting at data.
uint32_t SectorCrc32(const void* data, int count);
// The same CRC from another start value.
uint32_t SectorCrc32WithStart(const void* data, int count, uint32_t start);
// Scrambles (or descrambles) byteCount / 4 words from in to out.
void ScrambleSector(const void* in, void* out, int byteCount);

// --- wake-up ------------------------------------------------------------------
void BuildWakeUpSector(int kind, SectorBuffer& out);
void WriteWakeUpSector(Handle h, int64_t offset, int kind);

// One wake-up sequence on an open drive: chooses the command LBA, keeps the
// sector found there and writes the four wake-up sectors. The kept sector is
// written back by restore() or, at the latest, when the object goes away.
// When every candidate LBA it read begins with the command signature, none
// is borrowed: writing there would lose what the sector holds, so nothing
// is written and found() is false.
// An exchange at the sequence's LBA that fails leaves its last 200 ms pause
// to the sequence: taken before the next write there, or after the kept
// sector is back when nothing more is sent. The controller sees the same
// sectors in the same order and spacing; the disk holds a changed sector
// only across the pauses between attempts.
class WakeUpSequence {
public:
    explicit WakeUpSequence(Handle h);
    ~WakeUpSequence();
    WakeUpSequence(const WakeUpSequence&) = delete;
    WakeUpSequence& operator=(const WakeUpSequence&) = delete;

    int lba() const { return m_lba; }
    bool found() const { return m_lba != 0; }
    // Why no LBA was found, as "LBAs 35 to 39, where ..."; empty when one was.
    const std::string& refusal() const { return m_refusal; }
    // Writes the kept sector back when anything was written over it since,
    // then takes an owed pause.
    void restore();

private:
    friend bool WriteSectorAt(Handle h, int64_t offset, const void* buffer, uint32_t count);
    friend bool ExchangeVendorCommand(Handle h, int64_t offset, uint32_t seq, const uint8_t* request, int length,
                                      SectorBuffer& reply, int size);
    bool covers(Handle h, int64_t offset) const { return h == m_handle && offset == int64_t(m_lba) * 512; }
    void takeOwedPause();

    Handle m_handle;
    int m_lba = 0;
    SectorBuffer m_kept{};
    bool m_changed = false;
    bool m_pauseOwed = false;
    WakeUpSequence* m_outer = nullptr;
    std::string m_refusal;
};

// --- exchange -----------------------------------------------------------------
// request: class, sub-code, parameters. reply receives the kept reply bytes
// (496 from sector byte 16 or 500 from byte 12); its first `size` bytes are
// zeroed by every attempt that reads a reply.
bool ExchangeVendorCommand(Handle h, int64_t offset, uint32_t seq, const uint8_t* request, int length,
                           SectorBuffer& reply, int size);

// Undoes the controller's byte-swapped pairs; does nothing when length > 60.
void CopyAtaString(const void* source, void* destination, int length);

// --- command builders -----------------------------------------------------------
// Each sends one command at lba with sequence seq and, on success, copies the
// bytes it keeps into the given result buffer.
bool CommandControllerInfo(Handle h, int lba, uint32_t seq, uint8_t out[500]);
bool CommandPortSummaries(Handle h, int lba, uint32_t seq, uint8_t out[400]);
bool CommandPortDetail(Handle h, int lba, uint32_t seq, uint8_t port, uint8_t out[388]);
bool CommandAtaPassThrough(Handle h, int lba, uint32_t seq, const uint8_t params[4], const uint8_t ataBlock[480],
                           uint8_t out[480]);
bool CommandRaidRecord(Handle h, int lba, uint32_t seq, uint8_t slot, uint8_t out[420]);
bool WriteRaidConfig(Handle h, int lba, uint32_t seq, const uint8_t table[480], uint8_t partialDeletion);
bool CommandOptions(Handle h, int lba, uint32_t seq, const uint8_t block[80]);
bool ExchangeFlashCommand(Handle h, int lba, uint32_t seq, uint8_t block[480], uint8_t subCode);
bool CommandNvBlock(Handle h, int lba, uint32_t seq, uint8_t direction, uint8_t part, uint8_t block[64]);

}  // namespace kvc
