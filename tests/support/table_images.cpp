/*
 * Writes partition tables, disk labels and volume headers into existing images or devices, filling
 * in just the fields set here. The usual path is a zeroed string, fields placed by byte offset
 * with putLe, a checksum over the finished fields where one is computed, and writeAt, which also
 * syncs. The two GPT functions differ: they start from a header already on the image, change it
 * and renew its CRC. Sectors are 512 bytes throughout. A false return can leave an earlier write
 * of the same call in place.
 */
#include "tests/support/table_images.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

namespace {

// Stores the low width bytes, lowest first: 0x1234 with width 2 gives 34 12. Higher bits are
// dropped without notice, and the string must already reach to at + width.
void putLe(std::string& bytes, size_t at, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// The inverse of putLe, from the highest byte down. The cast to uint8_t keeps a byte such as 0xF8
// from being sign-extended over the bits already gathered.
uint64_t le(const std::string& bytes, size_t at, int width)
{
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}


// The string's size on entry is the number of bytes wanted; a file that ends earlier gives false.
bool readAt(const std::string& file, uint64_t offset, std::string& bytes)
{
    std::ifstream f(file, std::ios::binary);
    f.seekg(static_cast<std::streamoff>(offset));
    f.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// Writes bytes at offset of an image or a device and syncs them, so that a
// device's write count shows them at once.
bool writeAt(const std::string& path, uint64_t offset, const std::string& bytes)
{
    // There is no O_CREAT, so the target must exist already.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // May write less than asked; the offset and the pointer both move on by done, so the next
        // round continues where this one stopped.
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool WriteBytes(const std::string& file, uint64_t offset, const std::string& bytes)
{
    return writeAt(file, offset, bytes);
}

bool WriteBsdDisklabel(const std::string& file, const std::vector<TablePartition>& slices, uint64_t diskSectors)
{
    constexpr uint32_t kMagic = 0x82564557;
    if (slices.empty() || slices.size() > 16)
        return false;
    // 148 bytes of header and 16 for each slice: 180 bytes for two.
    std::string label(148 + 16 * slices.size(), '\0');
    putLe(label, 0, kMagic, 4);
    putLe(label, 40, 512, 4);                 // bytes per sector
    putLe(label, 44, 32, 4);                  // sectors per track
    putLe(label, 48, 16, 4);                  // tracks per cylinder
    // One cylinder is 32 * 16 = 512 sectors, and a remainder is cut off: 100000 sectors give 195
    // cylinders.
    putLe(label, 52, diskSectors / 512, 4);   // cylinders
    putLe(label, 56, 512, 4);                 // sectors per cylinder
    putLe(label, 60, diskSectors, 4);
    putLe(label, 132, kMagic, 4);
    putLe(label, 138, slices.size(), 2);
    putLe(label, 140, 8192, 4);   // boot area
    putLe(label, 144, 65536, 4);  // largest superblock
    for (size_t i = 0; i < slices.size(); ++i) {
        const size_t at = 148 + 16 * i;
        putLe(label, at, slices[i].sectors, 4);
        putLe(label, at + 4, slices[i].first, 4);
        putLe(label, at + 8, 2048, 4);   // fragment size
        label[at + 12] = 7;              // 4.2BSD
        label[at + 13] = 8;
        putLe(label, at + 14, 16, 2);
    }
    // XOR of the 16-bit words while the checksum field at 136 is still zero. With the sum stored
    // there, the XOR over the whole label comes to 0, which is how a reader can check it. The
    // length is always even, so no byte is left over.
    uint16_t sum = 0;
    for (size_t i = 0; i < label.size(); i += 2)
        sum ^= static_cast<uint16_t>(le(label, i, 2));
    putLe(label, 136, sum, 2);
    return writeAt(file, 512, label);
}

bool WriteFat32Parameters(const std::string& file, uint32_t reservedSectors)
{
    // Only the first 90 bytes of sector 0 are replaced; whatever the image holds behind them, such
    // as a partition table at 446, stays.
    std::string bpb(90, '\0');
    bpb.replace(0, 11, "\xEB\x58\x90MSWIN4.1", 11);
    putLe(bpb, 11, 512, 2);             // bytes per sector
    bpb[13] = 8;                        // sectors per cluster
    putLe(bpb, 14, reservedSectors, 2);
    bpb[16] = 2;                        // FATs
    bpb[21] = static_cast<char>(0xF8);  // media
    putLe(bpb, 24, 32, 2);              // sectors per track
    putLe(bpb, 26, 64, 2);              // heads
    putLe(bpb, 32, 262144, 4);          // sectors
    putLe(bpb, 36, 520, 4);             // sectors per FAT
    putLe(bpb, 44, 2, 4);               // root cluster
    putLe(bpb, 48, 1, 2);               // FSInfo sector
    putLe(bpb, 50, 6, 2);               // backup boot sector
    bpb[64] = static_cast<char>(0x80);
    bpb[66] = 0x29;
    bpb.replace(71, 19, "NO NAME    FAT32   ", 19);
    // Sector 1 ends in 55 AA like an FSInfo sector but lacks the signature at its start, so a
    // check of that signature tells the two apart.
    std::string fsInfo(512, '\0');
    fsInfo.replace(0, 4, "XXXX");   // not "RRaA"
    fsInfo[510] = 0x55;
    fsInfo[511] = static_cast<char>(0xAA);
    return writeAt(file, 0, bpb) && writeAt(file, 512, fsInfo);
}

bool WriteBootRecord(const std::string& file, uint64_t lba, const std::vector<TablePartition>& entries)
{
    // Four entries of 16 bytes and the two signature bytes. The record is written from byte 446 of
    // its sector, so the code area before it is kept.
    std::string record(66, '\0');
    uint32_t next = 1;
    for (const TablePartition& p : entries) {
        // An entry of 0 means the slot after the previous one. Partitions with entry 3, then 0,
        // land in slots 3 and 4; another 0 would ask for slot 5 and fail, with nothing written.
        const uint32_t number = p.entry ? p.entry : next;
        if (number < 1 || number > 4)
            return false;
        next = number + 1;
        const size_t at = 16 * (number - 1);
        record[at + 4] = static_cast<char>(p.type);
        putLe(record, at + 8, p.first, 4);
        putLe(record, at + 12, p.sectors, 4);
    }
    record[64] = 0x55;
    record[65] = static_cast<char>(0xAA);
    return writeAt(file, lba * 512 + 446, record);
}

bool PatchGptHeader(const std::string& file, uint64_t lba, size_t offset, uint32_t value)
{
    std::string header(512, '\0');
    // The four patched bytes must lie within the first 92, the fixed part of the header.
    if (offset + 4 > 92 || !readAt(file, lba * 512, header))
        return false;
    putLe(header, offset, value, 4);
    // The CRC is computed with its own field at zero, so a value patched in at offset 16 does not
    // survive.
    putLe(header, 16, 0, 4);
    // Read after the patch: if the patch changed the header size, the CRC covers the new length. A
    // size outside 92 to 512 is refused before anything is written.
    const uint64_t size = le(header, 12, 4);
    if (size < 92 || size > 512)
        return false;
    putLe(header, 16, ::crc32(0L, reinterpret_cast<const Bytef*>(header.data()), static_cast<uInt>(size)), 4);
    return writeAt(file, lba * 512, header);
}

// Gives the header at lba an entry array of any count and size without building it in memory. Only
// the used entries are written out; the zeros behind them are worked into the CRC by calculation
// and made on the image as a hole. For 128 entries of 128 bytes and two partitions, that is 256
// bytes written and 16128 bytes of zeros.
bool WriteGptEntryArray(const std::string& file, uint64_t lba, uint64_t arrayLba, uint32_t entries,
                        uint32_t entrySize, const std::vector<TablePartition>& partitions)
{
    std::string header(512, '\0');
    struct stat st{};
    if (!readAt(file, lba * 512, header) || ::stat(file.c_str(), &st) != 0)
        return false;
    const uint64_t bytes = uint64_t(entries) * entrySize;
    // The size limit applies only when there are partitions to place; an empty array may have any
    // entry size.
    if (!partitions.empty() && (entrySize < 128 || partitions.size() > entries))
        return false;
    std::string head(size_t(entrySize) * partitions.size(), '\0');
    for (size_t i = 0; i < partitions.size(); ++i) {
        const size_t at = size_t(entrySize) * i;
        head.replace(at, 16, 16, char(0xA5));                  // a type
        head.replace(at + 16, 16, 16, char(0x40 + i));         // its own identity
        putLe(head, at + 32, partitions[i].first, 8);
        // The last sector is inclusive: first 2048 with 100 sectors ends at 2147.
        putLe(head, at + 40, partitions[i].first + partitions[i].sectors - 1, 8);
    }
    // The CRC of the zeros after the entries, a mebibyte at a time.
    const std::string mebibyte(1 << 20, '\0');
    const auto zeros = [&](uint64_t n) {
        return ::crc32(0L, reinterpret_cast<const Bytef*>(mebibyte.data()), static_cast<uInt>(n));
    };
    // Computed once, as each full block of zeros has the same CRC. crc32_combine then appends a
    // block to the running value from its CRC and length alone.
    const uLong wholeMebibyte = zeros(mebibyte.size());
    uLong crc = ::crc32(0L, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size()));
    uint64_t rest = bytes - head.size();
    for (; rest >= mebibyte.size(); rest -= mebibyte.size())
        crc = ::crc32_combine(crc, wholeMebibyte, static_cast<z_off_t>(mebibyte.size()));
    // Less than a mebibyte is left here; with nothing left, the CRC stays as it is.
    crc = ::crc32_combine(crc, zeros(rest), static_cast<z_off_t>(rest));

    // The array's bytes on the image: the entries, then a hole to its end.
    const uint64_t from = arrayLba * 512 + head.size();
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (!writeAt(file, arrayLba * 512, head))
        return false;
    // An array may reach beyond the end of the image. Only the part inside is punched, and
    // KEEP_SIZE leaves the file's length alone. A hole reads as zeros, which is what the CRC
    // assumed.
    if (from < size) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        const bool punched = fd >= 0
                             && ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(from),
                                            off_t(std::min(bytes - head.size(), size - from)))
                                    == 0;
        if (fd >= 0)
            ::close(fd);
        if (!punched)
            return false;
    }
    putLe(header, 72, arrayLba, 8);
    putLe(header, 80, entries, 4);
    putLe(header, 84, entrySize, 4);
    putLe(header, 88, crc, 4);
    // Last of all, since the header's CRC covers the four array fields just set. It is taken over
    // 92 bytes, whatever size the header states.
    putLe(header, 16, 0, 4);
    putLe(header, 16, ::crc32(0L, reinterpret_cast<const Bytef*>(header.data()), 92), 4);
    return writeAt(file, lba * 512, header);
}

bool WriteSolarisVtoc(const std::string& file, uint64_t lba, const std::vector<TablePartition>& slices)
{
    if (slices.size() > 16)
        return false;
    std::string vtoc(512, '\0');
    putLe(vtoc, 12, 0x600DDEEE, 4);   // sane
    putLe(vtoc, 16, 1, 4);            // version
    vtoc.replace(20, 8, "kvprobe0");
    putLe(vtoc, 28, 512, 2);          // sector size
    // The count is rounded up to a table of 8 or 16: three slices give 8, nine give 16. Unused
    // entries stay zero.
    putLe(vtoc, 30, slices.size() > 8 ? 16 : 8, 2);
    for (size_t i = 0; i < slices.size(); ++i) {
        const size_t at = 72 + 12 * i;
        putLe(vtoc, at, 2, 2);        // root
        putLe(vtoc, at + 4, slices[i].first, 4);
        putLe(vtoc, at + 8, slices[i].sectors, 4);
    }
    // lba is the start of the partition that holds the label, which goes into its second sector.
    return writeAt(file, (lba + 1) * 512, vtoc);
}

bool WriteMdSuperblock(const std::string& path, uint64_t diskSectors)
{
    constexpr uint64_t kAt = 4096;
    constexpr uint64_t kDataOffset = 2048;   // sectors
    constexpr uint32_t kMaxDev = 2;
    // Keeps the two size fields below above zero: 10240 sectors leave 8192 for data, while 2048
    // would leave none.
    if (diskSectors <= kDataOffset)
        return false;
    // The fixed 256 bytes, then a two-byte role for each device: 260 bytes, a whole number of
    // 32-bit words for the sum.
    std::string sb(256 + 2 * kMaxDev, '\0');
    putLe(sb, 0, 0xA92B4EFC, 4);   // magic
    putLe(sb, 4, 1, 4);            // major version
    for (int i = 0; i < 16; ++i) {
        sb[16 + i] = static_cast<char>(0x10 + i);    // the array's UUID
        sb[168 + i] = static_cast<char>(0x40 + i);   // this member's UUID
    }
    sb.replace(32, 8, "kv:probe");              // the array's name
    putLe(sb, 64, 1700000000, 8);               // made
    putLe(sb, 72, 1, 4);                        // RAID 1
    putLe(sb, 80, diskSectors - kDataOffset, 8);
    putLe(sb, 92, 2, 4);                        // disks
    putLe(sb, 128, kDataOffset, 8);
    putLe(sb, 136, diskSectors - kDataOffset, 8);
    putLe(sb, 144, kAt / 512, 8);               // where this superblock lies
    putLe(sb, 192, 1700000000, 8);              // updated
    putLe(sb, 200, 1, 8);                       // events
    putLe(sb, 208, ~uint64_t(0), 8);            // in sync
    putLe(sb, 220, kMaxDev, 4);
    putLe(sb, 256, 0, 2);                       // roles: this disk is member 0,
    putLe(sb, 258, 1, 2);                       // the other member 1
    // The 32-bit words summed, the carry folded in, as md checks it.
    uint64_t sum = 0;
    // The checksum field at 216 is still zero here, so it adds nothing. A sum of 0x100000005 folds
    // to 5 + 1 = 6.
    for (size_t i = 0; i + 4 <= sb.size(); i += 4)
        sum += le(sb, i, 4);
    putLe(sb, 216, (sum & 0xFFFFFFFF) + (sum >> 32), 4);
    return writeAt(path, kAt, sb);
}

bool WriteLvm2Label(const std::string& path, uint64_t diskSectors)
{
    std::string label(512, '\0');
    label.replace(0, 8, "LABELONE");
    putLe(label, 8, 1, 8);     // the sector it lies in
    putLe(label, 20, 32, 4);   // where the physical volume's header starts
    label.replace(24, 8, "LVM2 001");
    label.replace(32, 32, "kvprobe0kvprobe1kvprobe2kvprobe3");   // its UUID
    putLe(label, 64, diskSectors * 512, 8);                       // its size
    // LVM's CRC: CRC-32's table from 0xF597A6CF, without zlib's inversions,
    // over the sector from the header offset on.
    const uLong crc = ::crc32(~0xF597A6CFul & 0xFFFFFFFF, reinterpret_cast<const Bytef*>(label.data()) + 20, 512 - 20);
    // Inverting the start value and the result cancels zlib's own inversions. The CRC covers bytes
    // 20 to 511, so the fields from 20 on must be set before it, while the CRC itself at 16 lies
    // outside.
    putLe(label, 16, ~crc & 0xFFFFFFFF, 4);
    return writeAt(path, 512, label);
}

bool WriteLuksHeader(const std::string& path)
{
    std::string header(208, '\0');
    // The length is given because the literal contains a zero byte, at which a plain C string
    // would end.
    header.replace(0, 8, "LUKS\xBA\xBE\x00\x01", 8);   // magic, version 1 (big-endian)
    header.replace(8, 3, "aes");
    header.replace(40, 11, "xts-plain64");
    header.replace(72, 6, "sha256");
    // LUKS numbers are big-endian, so putLe does not fit and single bytes are set: 00 00 10 00 is
    // 0x1000 = 4096.
    header[104 + 2] = 0x10;   // payload at sector 4096 (big-endian)
    header[108 + 3] = 0x40;   // 64 key bytes
    header.replace(168, 36, "6b767072-6f62-6500-0000-000000000001");
    return writeAt(path, 0, header);
}
