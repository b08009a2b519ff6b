/*
 * Carries controller commands as 512-byte sectors written to a borrowed LBA of the drive, where
 * the reply is then read back. A WakeUpSequence picks the LBA, keeps its content and sends the
 * wake-up sectors; it stays alive until the last command, because it puts the content back. The
 * command functions pack class, sub-code and parameters into a request, and ExchangeVendorCommand
 * builds, scrambles, writes, reads back and checks it. Transport() holds the shared state:
 * signature, sequence counter, last reply code, deletion flag and the open sequence, through which
 * WriteSectorAt notes changes to the borrowed sector.
 */
#include "controller/transport.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "controller/protocol_constants.h"
#include "platform/clock.h"
#include "platform/sector_changes.h"

namespace kvc {

namespace {

constexpr int64_t kLowestWritableOffset = 5120;
constexpr int kAttempts = 3;
constexpr int kRetryPauseMs = 200;
constexpr int kLbaPauseMs = 100;

// "LBA 39", "LBAs 35 to 39" or "LBAs 11, 35, 36, 37 and 38".
std::string LbaList(const std::set<int>& lbas)
{
    if (lbas.size() == 1)
        return "LBA " + std::to_string(*lbas.begin());
    // Sorted, distinct numbers form one unbroken run exactly when their span equals their count:
    // 35 to 39 gives 39 - 35 + 1 = 5. The set must not be empty, since both ends are dereferenced.
    if (*lbas.rbegin() - *lbas.begin() + 1 == static_cast<int>(lbas.size()))
        return "LBAs " + std::to_string(*lbas.begin()) + " to " + std::to_string(*lbas.rbegin());
    std::string text = "LBAs ";
    size_t i = 0;
    for (int lba : lbas) {
        if (i > 0)
            text += i + 1 == lbas.size() ? " and " : ", ";
        text += std::to_string(lba);
        ++i;
    }
    return text;
}

// Commands whose kept reply starts at sector byte 16 (496 bytes).
bool repliesFrom16(uint8_t cls, uint8_t sub)
{
    return (cls == 2 && (sub == 1 || sub == 3 || sub == 6)) || (cls == 4 && (sub == 1 || sub == 4));
}

void putParams(VendorCommandSector& s, const uint8_t* params, int n)
{
    // Long parameters never reach word 506.
    n = std::clamp(n, 0, static_cast<int>(sizeof s.longParams));
    if (n > 0)
        std::memcpy(s.longParams, params, n);
}

// Copies the smaller of n and count bytes; short parameters the request lacks stay zero from
// buildCommand's memset.
void putShort(VendorCommandSector& s, const uint8_t* params, int n, int count)
{
    for (int i = 0; i < count && i < n; ++i)
        s.shortParams[i] = params[i];
}

// Builds one command sector (before scrambling) from the request bytes.
void buildCommand(VendorCommandSector& s, uint32_t seq, const uint8_t* request, int length)
{
    std::memset(&s, 0, sizeof s);
    const uint8_t cls = request[0];
    const uint8_t sub = request[1];
    const uint8_t* params = request + 2;
    // What is left after class and sub-code. ExchangeVendorCommand refuses a length below 2, so
    // this is not negative.
    const int n = length - 2;
    s.signature = Transport().signature;
    s.sequence = seq;
    s.cls = cls;
    s.sub = sub;
    // FFh marks the sector as a command. IsControllerReply relies on it to tell the sector just
    // written from the controller's answer.
    s.status = 0xFF;
    s.word506 = 10;

    if (cls == 1 && sub == 1) {
        s.word506 = 0;
    } else if ((cls == 1 && sub == 2) || (cls == 3 && sub == 6)) {
        // From byte 12 onward; the (3,6) block runs on past byte 15.
        uint8_t* base = reinterpret_cast<uint8_t*>(&s) + 12;
        // 494 bytes from byte 12 end at byte 505, just short of word 506 and the CRC. The 80-byte
        // block of CommandOptions fills bytes 12 to 91.
        std::memcpy(base, params, std::clamp(n, 0, 494));
    } else if (cls == 1 && sub == 4) {
        putShort(s, params, n, 4);
    } else if (cls == 1 && sub == 6) {
        s.shortParams[0] = 1;
    } else if ((cls == 2 && sub == 2) || (cls == 3 && sub == 2)) {
        // The port or slot number travels twice: here as the first short parameter, and again at
        // the start of the long ones.
        if (n > 0)
            s.shortParams[0] = params[0];
        putParams(s, params, n);
    } else if ((cls == 2 && sub == 3) || (cls == 4 && sub == 4)) {
        // The first four bytes are the short parameters and the rest the long ones, so a (2,3)
        // request of 4 + 480 parameter bytes splits exactly there.
        putShort(s, params, n, 4);
        if (n > 4)
            putParams(s, params + 4, n - 4);
    } else if (cls == 2 && sub == 4) {
        putShort(s, params, n, 2);
        if (n > 2)
            putParams(s, params + 2, n - 2);
    } else if (cls == 3 && sub == 4) {
        // The request does not carry this flag: WriteRaidConfig stores it in the transport state
        // beforehand. A stored value other than 1 goes out as 0.
        s.shortParams[0] = Transport().partialDeletion == 1 ? 1 : 0;
        putParams(s, params, n);
    } else if (cls == 4 && sub == 1) {
        s.shortParams[0] = (n > 2 && params[2] == 0xC7) ? 1 : 0;
        putParams(s, params, n);
    } else {
        putParams(s, params, n);
    }
    // Comes last because it covers the 127 words (508 bytes) before it; a field set after this
    // would break the checksum.
    s.crc = SectorCrc32(&s, 127);
}

uint32_t permute(uint32_t st)
{
    uint32_t out = 0;
    for (int i = 0; i < 32; ++i)
        out |= ((st >> kScramblePermutation[i]) & 1u) << i;
    return out;
}

// Steps the keystream state: each new bit is the parity of the old bits its mask selects, so three
// selected bits that are set give 1 and two give 0.
uint32_t update(uint32_t st)
{
    uint32_t out = 0;
    for (int i = 0; i < 32; ++i)
        out |= static_cast<uint32_t>(__builtin_parity(st & kScrambleUpdateMasks[i])) << i;
    return out;
}

// The keystream is the same for every sector: computed once.
const std::array<uint32_t, 128>& keystream()
{
    static const std::array<uint32_t, 128> ks = [] {
        std::array<uint32_t, 128> k{};
        uint32_t st = kStartValue;
        for (auto& w : k) {
            // The word is taken before the state steps, so word 0 derives from kStartValue itself.
            // The long path of ScrambleSector keeps the same order; changing one alone would make
            // short and long buffers scramble differently.
            w = permute(st);
            st = update(st);
        }
        return k;
    }();
    return ks;
}

// The table never changes, so it is built once, thread-safely; every scan
// still asks for it before its first exchange.
const std::array<uint32_t, 256>& crcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            // Highest bit first: the index starts in the top byte, and eight shifts move it out
            // while folding in the polynomial. SectorCrc32WithStart indexes by the register's top
            // byte to match.
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ kCrcPolynomial : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    return table;
}

}  // namespace

uint32_t CurrentSequence() { return Transport().sequence; }
void SetSequenceNumber(uint32_t seq) { Transport().sequence = seq; }
uint32_t CommandSignature() { return Transport().signature; }
void SetCommandSignature(uint32_t signature) { Transport().signature = signature; }
uint8_t LastReplyCode() { return Transport().lastReplyCode; }
uint8_t PartialDeletionFlag() { return Transport().partialDeletion; }

bool WriteSectorAt(Handle h, int64_t offset, const void* buffer, uint32_t count)
{
    if (!h || offset < kLowestWritableOffset)
        return false;
    // Only writes to the open sequence's own LBA are tracked; a write elsewhere goes straight to
    // the drive.
    if (WakeUpSequence* wake = Transport().openSequence; wake && wake->covers(h, offset)) {
        wake->takeOwedPause();
        // Even a failed write may have changed the sector. A stop of the
        // process waits until it is back.
        if (!wake->m_changed)
            platform::BeginSectorChange();
        // Set on the first write, so later ones do not call BeginSectorChange again and the single
        // EndSectorChange in restore() or the destructor balances it.
        wake->m_changed = true;
    }
    return h->writeAt(offset, buffer, count);
}

// Low offsets are allowed here, unlike in WriteSectorAt, because ChooseCommandLba has to read
// sectors 0 to 2.
bool ReadSectorAt(Handle h, int64_t offset, void* buffer, uint32_t count)
{
    if (!h || offset < 0)
        return false;
    return h->readAt(offset, buffer, count);
}

bool IsControllerReply(const uint8_t* written, const uint8_t* readBack)
{
    SectorBuffer command;
    SectorBuffer reply;
    ScrambleSector(written, command.data(), 512);
    ScrambleSector(readBack, reply.data(), 512);
    // Has to come before the CRC test: our own command, read back unanswered, carries a valid CRC
    // and would otherwise pass as a reply.
    if (reply[11] == 0xFF)
        return false;
    // Acceptance rests on the echo: a reply whose CRC the controller got
    // wrong is still its reply, and so is one to an earlier command.
    return Le32(&reply[508]) == SectorCrc32(reply.data(), 127)
           || (Le32(&reply[4]) == Le32(&command[4]) && reply[9] == command[9] && reply[10] == command[10]);
}

int ChooseCommandLba(Handle h, int attempt)
{
    // Used when a sector cannot be read or the computed LBA is too low: attempts 0 to 4 give 39
    // down to 35.
    const int fallback = 39 - attempt;
    SectorBuffer s0{};
    if (!ReadSectorAt(h, 0, s0.data(), 512))
        return fallback;

    int base = 39;
    // A protective MBR, which announces GPT: the first entry is not active, has type EEh and
    // starts at LBA 1. The GPT header then has to be in sector 1.
    if (s0[446] == 0 && s0[450] == 0xEE && s0[454] == 1) {
        SectorBuffer s1{};
        if (!ReadSectorAt(h, 512, s1.data(), 512))
            return fallback;
        if (std::memcmp(s1.data(), "EFI PART", 8) != 0)
            return 39;
        SectorBuffer s2{};
        if (!ReadSectorAt(h, 1024, s2.data(), 512))
            return fallback;
        // Lowest byte of the first GPT entry's starting LBA. The sector just before the partition
        // becomes the base: a start of 40 gives 39. A start of 2048 has low byte 0 and takes the
        // default 39.
        const int b = s2[32];
        base = (b == 0 || b == 1) ? 39 : b - 1;
    } else if (s0[510] == 0x55 && s0[511] == 0xAA) {
        // The same rule for a plain MBR, from the low byte of the first partition's start: 63
        // gives base 62.
        const int b = s0[454];
        base = (b == 0 || b == 1) ? 39 : b - 1;
    } else if (s0[0] == 0x45 && s0[1] == 0x52 && s0[2] == 0x02 && s0[3] == 0x00) {
        // An Apple driver descriptor map: the letters ER, then the big-endian block size 0200h.
        // Attempts count down from 63 here.
        base = 63;
    }
    // Results of 10 or less are not used. With base 12, attempt 1 gives 11 and is kept, while
    // attempt 2 gives 10 and becomes the fallback 37.
    const int lba = base - attempt;
    return lba > 10 ? lba : fallback;
}

void BuildCrcTable()
{
    crcTable();
}

uint32_t SectorCrc32(const void* data, int count)
{
    return SectorCrc32WithStart(data, count, kStartValue);
}

uint32_t SectorCrc32WithStart(const void* data, int count, uint32_t start)
{
    const auto& table = crcTable();
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t reg = start;
    // Each word is fed from its highest byte to its lowest, so the CRC runs over the word values
    // and not the byte order in memory: bytes 01 02 03 04 go in as 04, 03, 02, 01. The register is
    // returned without a final inversion.
    for (int w = 0; w < count; ++w) {
        for (int b = 3; b >= 0; --b)
            reg = (reg << 8) ^ table[((reg >> 24) ^ p[4 * w + b]) & 0xFF];
    }
    return reg;
}

void ScrambleSector(const void* in, void* out, int byteCount)
{
    const uint8_t* src = static_cast<const uint8_t*>(in);
    uint8_t* dst = static_cast<uint8_t*>(out);
    // Up to three bytes left over after the last full word are neither read nor written. Because
    // each word is only XORed with the keystream, the same call scrambles and descrambles.
    const int words = byteCount / 4;
    if (words <= 128) {
        // One sector or less: the keystream is always the same, so it is cached.
        const auto& ks = keystream();
        for (int i = 0; i < words; ++i)
            PutLe32(dst + 4 * i, Le32(src + 4 * i) ^ ks[i]);
        return;
    }
    uint32_t st = kStartValue;
    for (int i = 0; i < words; ++i) {
        PutLe32(dst + 4 * i, Le32(src + 4 * i) ^ permute(st));
        st = update(st);
    }
}

void BuildWakeUpSector(int kind, SectorBuffer& out)
{
    out.fill(0);
    PutLe32(&out[0], kWakeUpSignature);
    PutLe32(&out[4], kWakeUpKindWords[static_cast<size_t>(kind) & 3]);
    // Each filler byte holds its own offset modulo 256; byte 300 holds 44.
    for (int i = 16; i <= 503; ++i)
        out[i] = static_cast<uint8_t>(i % 256);
    uint32_t sum = 0;
    // Adds every second word, at offsets 0, 8 and so on to 496. The word at 504 is the negated
    // sum, so these 64 words add up to zero modulo 2^32. The CRC covers that word too and is
    // therefore computed after it.
    for (int off = 0; off <= 496; off += 8)
        sum += Le32(&out[off]);
    PutLe32(&out[504], 0u - sum);
    PutLe32(&out[508], SectorCrc32(out.data(), 127));
}

void WriteWakeUpSector(Handle h, int64_t offset, int kind)
{
    SectorBuffer s;
    BuildWakeUpSector(kind, s);
    WriteSectorAt(h, offset, s.data(), 512);
}

WakeUpSequence::WakeUpSequence(Handle h) : m_handle(h)
{
    bool kept = false;
    std::set<int> withSignature;   // candidates read that begin with the signature
    // Looks for a sector that can be borrowed: readable, and not beginning with the command
    // signature. The first such candidate ends the search with its content in m_kept.
    for (int attempt = 0; attempt < 5 && !kept; ++attempt) {
        m_lba = ChooseCommandLba(h, attempt);
        if (!ReadSectorAt(h, int64_t(m_lba) * 512, m_kept.data(), 512)) {
            platform::Pause(kLbaPauseMs);
        } else if (Le32(m_kept.data()) == CommandSignature()) {
            withSignature.insert(m_lba);
            platform::Pause(kLbaPauseMs);
        } else {
            kept = true;
        }
    }
    if (!kept) {
        // No candidate qualified, so the first one is taken up again: refused if it was read and
        // began with the signature, used if it could not be read.
        m_lba = ChooseCommandLba(h, 0);
        if (withSignature.count(m_lba)) {
            // Its content was read: zeros in its place would lose it for good.
            m_refusal = LbaList(withSignature) + ", where the command sector would go, "
                        + (withSignature.size() > 1 ? "all begin" : "begins") + " with the command signature";
            // LBA 0 stands for none: found() turns false, and WriteSectorAt refuses that offset,
            // so nothing is marked as changed and restore() writes nothing.
            m_lba = 0;
        } else {
            // Nothing could be read there: there is nothing known to keep.
            m_kept.fill(0);
            // This sequence is not open yet, so the write does not count as a change to undo. The
            // read after it takes what the drive now returns as the content to keep.
            WriteSectorAt(h, int64_t(m_lba) * 512, m_kept.data(), 512);
            ReadSectorAt(h, int64_t(m_lba) * 512, m_kept.data(), 512);
        }
    }
    // Open from here on, so that every write at the LBA is noted.
    m_outer = Transport().openSequence;
    // Sequences nest through m_outer, and the destructor reinstates the outer one. They must end
    // in reverse order of creation, or openSequence would point to a destroyed object.
    Transport().openSequence = this;
    if (!found())
        return;
    // The first of these writes marks the sector as changed, so from here on restore() has
    // something to put back.
    for (int kind : {2, 3, 0, 1})
        WriteWakeUpSector(h, int64_t(m_lba) * 512, kind);
}

// m_changed is still set after restore() only if the content was not written back. The change is
// then ended here, so each Begin still gets its End.
WakeUpSequence::~WakeUpSequence()
{
    restore();
    // What could not be put back is left as it is.
    if (m_changed)
        platform::EndSectorChange();
    Transport().openSequence = m_outer;
}

// Calls writeAt directly because WriteSectorAt would mark the sector as changed again while it is
// being put back.
void WakeUpSequence::restore()
{
    // Straight to the drive: the pause an exchange left comes after it.
    const int64_t offset = int64_t(m_lba) * 512;
    // A sector another program took since is that program's.
    if (m_changed && m_handle && offset >= kLowestWritableOffset && !m_handle->probeEnded()
        && m_handle->writeAt(offset, m_kept.data(), 512)) {
        // A second call, such as the destructor's after an explicit restore(), then writes
        // nothing. Another command at this LBA sets the flag again.
        m_changed = false;
        platform::EndSectorChange();
    }
    takeOwedPause();
}

void WakeUpSequence::takeOwedPause()
{
    if (!m_pauseOwed)
        return;
    m_pauseOwed = false;
    platform::Pause(kRetryPauseMs);
}

bool ExchangeVendorCommand(Handle h, int64_t offset, uint32_t seq, const uint8_t* request, int length,
                           SectorBuffer& reply, int size)
{
    if (!h || !request || length < 2)
        return false;
    auto& st = Transport();
    // Advances the shared counter for each exchange, even one that fails; the sector itself
    // carries the caller's seq. After 7FFFFFFFh it goes back to 1, skipping 0.
    st.sequence = st.sequence > 0x7FFFFFFEu ? 1 : st.sequence + 1;

    const uint8_t cls = request[0];
    const uint8_t sub = request[1];
    size = std::clamp(size, 0, 512);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        VendorCommandSector cmd;
        buildCommand(cmd, seq, request, length);
        SectorBuffer wire;
        ScrambleSector(&cmd, wire.data(), 512);
        const bool written = WriteSectorAt(h, offset, wire.data(), 512);
        // Another program took the sector: nothing more is sent there.
        if (!written && h->probeEnded())
            return false;
        if (written) {
            // Success for (3,4) means only that the sector was written. No reply is read, so reply
            // and lastReplyCode keep their earlier contents.
            if (cls == 3 && sub == 4)
                return true;
            SectorBuffer received{};
            const bool read = h->readBackAt(offset, received.data(), 512, IsControllerReply);
            // Another program wrote the sector: nothing more is sent there.
            if (!read && h->probeEnded())
                return false;
            if (read) {
                SectorBuffer plain;
                ScrambleSector(received.data(), plain.data(), 512);
                std::fill(reply.begin(), reply.begin() + size, 0);
                // Recorded before the checks below, so LastReplyCode() also reflects a reply that
                // is then turned down.
                st.lastReplyCode = plain[0];
                // Stricter than IsControllerReply, which accepts a reply to an earlier command if
                // its CRC holds. Here sequence, class and sub-code must all match and the status
                // must be 0, or the attempt counts as failed.
                const bool echo = Le32(&plain[4]) == seq && plain[9] == cls && plain[10] == sub && plain[11] == 0;
                const bool numbered = !(cls == 1 && sub == 2) || Le16(&plain[506]) != 0;
                if (echo && numbered) {
                    // Both ranges run to the end of the sector: 16 + 496 and 12 + 500 are 512.
                    if (repliesFrom16(cls, sub))
                        std::copy(plain.begin() + 16, plain.begin() + 16 + 496, reply.begin());
                    else
                        std::copy(plain.begin() + 12, plain.begin() + 12 + 500, reply.begin());
                    return true;
                }
            }
        }
        // A wake-up sequence takes the pause after the last attempt later,
        // once its sector is back when nothing more is sent.
        WakeUpSequence* wake = st.openSequence;
        if (attempt + 1 == kAttempts && wake && wake->covers(h, offset))
            wake->m_pauseOwed = true;
        else
            platform::Pause(kRetryPauseMs);
    }
    return false;
}

// Swaps the bytes of each pair and turns the last byte into the terminator: BADC with length 4
// comes out as ABC. Working in tmp lets source and destination be the same buffer.
void CopyAtaString(const void* source, void* destination, int length)
{
    if (length > 60 || length <= 0)
        return;
    const uint8_t* src = static_cast<const uint8_t*>(source);
    uint8_t tmp[60];
    std::memcpy(tmp, src, length);
    for (int i = 0; i + 1 < length; i += 2)
        std::swap(tmp[i], tmp[i + 1]);
    tmp[length - 1] = 0;
    std::memcpy(destination, tmp, length);
}

namespace {

// Sends one command and keeps the first `keep` reply bytes in out.
bool sendKeeping(Handle h, int lba, uint32_t seq, const uint8_t* request, int length, uint8_t* out, size_t keep)
{
    SectorBuffer reply;
    if (!ExchangeVendorCommand(h, int64_t(lba) * 512, seq, request, length, reply, 512))
        return false;
    // Reached only on success, so a failed command leaves the caller's buffer as it was. For (3,4)
    // out must be null, because the exchange never fills reply.
    if (out)
        std::memcpy(out, reply.data(), keep);
    return true;
}

}  // namespace

bool CommandControllerInfo(Handle h, int lba, uint32_t seq, uint8_t out[500])
{
    const uint8_t req[2] = {1, 1};
    return sendKeeping(h, lba, seq, req, sizeof req, out, 500);
}

bool CommandPortSummaries(Handle h, int lba, uint32_t seq, uint8_t out[400])
{
    const uint8_t req[2] = {2, 1};
    return sendKeeping(h, lba, seq, req, sizeof req, out, 400);
}

bool CommandPortDetail(Handle h, int lba, uint32_t seq, uint8_t port, uint8_t out[388])
{
    const uint8_t req[3] = {2, 2, port};
    return sendKeeping(h, lba, seq, req, sizeof req, out, 388);
}

bool CommandAtaPassThrough(Handle h, int lba, uint32_t seq, const uint8_t params[4], const uint8_t ataBlock[480],
                           uint8_t out[480])
{
    uint8_t req[2 + 4 + 480] = {2, 3};
    std::memcpy(req + 2, params, 4);
    std::memcpy(req + 6, ataBlock, 480);
    return sendKeeping(h, lba, seq, req, sizeof req, out, 480);
}

bool CommandRaidRecord(Handle h, int lba, uint32_t seq, uint8_t slot, uint8_t out[420])
{
    const uint8_t req[3] = {3, 2, slot};
    return sendKeeping(h, lba, seq, req, sizeof req, out, 420);
}

bool WriteRaidConfig(Handle h, int lba, uint32_t seq, const uint8_t table[480], uint8_t partialDeletion)
{
    // Must be stored before sending, since buildCommand reads it from the transport state.
    Transport().partialDeletion = partialDeletion;
    uint8_t req[2 + 480] = {3, 4};
    std::memcpy(req + 2, table, 480);
    return sendKeeping(h, lba, seq, req, sizeof req, nullptr, 0);
}

bool CommandOptions(Handle h, int lba, uint32_t seq, const uint8_t block[80])
{
    uint8_t req[2 + 80] = {3, 6};
    std::memcpy(req + 2, block, 80);
    return sendKeeping(h, lba, seq, req, sizeof req, nullptr, 0);
}

// The block is both input and result: the reply overwrites it on success, and a failure leaves the
// bytes that were sent.
bool ExchangeFlashCommand(Handle h, int lba, uint32_t seq, uint8_t block[480], uint8_t subCode)
{
    uint8_t req[2 + 480] = {4, subCode};
    std::memcpy(req + 2, block, 480);
    return sendKeeping(h, lba, seq, req, sizeof req, block, 480);
}

bool CommandNvBlock(Handle h, int lba, uint32_t seq, uint8_t direction, uint8_t part, uint8_t block[64])
{
    // The four bytes after class and sub-code become the short parameters, and the 64-byte block
    // follows as the long ones.
    uint8_t req[2 + 4 + 64] = {4, 4, direction, 1, 0x7D, part};
    std::memcpy(req + 6, block, 64);
    return sendKeeping(h, lba, seq, req, sizeof req, block, 64);
}

}  // namespace kvc
