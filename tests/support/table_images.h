#pragma once
// Tables that the system's readers of a disk read differently, written into
// an image file of the disk's size (with WriteMbr and WriteGpt of
// file_drives.h for the common tables): a whole-disk BSD disklabel, a FAT32
// boot sector's parameters over an MBR, extended boot records at any LBA, a
// Solaris x86 VTOC, and a GPT header's fields changed with its CRC made good
// again, or its entry array made anew, of any size and entry size. Also the
// signatures other block layers leave on a whole device (an md RAID member,
// an LVM2 physical volume, a LUKS volume), written by hand as their tools
// would, into an image or straight to a device.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/file_drives.h"

// Writes a BSD disklabel naming the slices (a, b, ... in this order) at LBA
// 1, with its checksum, as on a disk without an MBR; false when it cannot.
bool WriteBsdDisklabel(const std::string& file, const std::vector<TablePartition>& slices, uint64_t diskSectors);

// Writes a FAT32 boot sector's jump and parameters over bytes 0 to 89 of
// LBA 0 (the MBR's entries and signature stay), and at LBA 1 an FSInfo
// sector whose signature is wrong; false when it cannot.
bool WriteFat32Parameters(const std::string& file, uint32_t reservedSectors);

// Writes a boot record at lba: the entries (their first LBAs as the record
// holds them, relative or not) and the signature; false when it cannot.
bool WriteBootRecord(const std::string& file, uint64_t lba, const std::vector<TablePartition>& entries);

// Makes the GPT header at lba name an entry array of `entries` entries of
// entrySize bytes from arrayLba, holding the partitions' entries one after
// the other at its start (entries of less than 128 bytes hold none) and
// zeros after them, and makes the
// array's CRC and the header's good; false when it cannot. The zeros are a
// hole punched in the image, so the array may be large (the CRC is worked out
// without reading it) and may reach past the image's end.
bool WriteGptEntryArray(const std::string& file, uint64_t lba, uint64_t arrayLba, uint32_t entries,
                        uint32_t entrySize, const std::vector<TablePartition>& partitions);

// A Solaris x86 VTOC in the sector after the partition at lba (of type 0x82
// or 0xBF), naming the slices relative to that partition; false when it
// cannot.
bool WriteSolarisVtoc(const std::string& file, uint64_t lba, const std::vector<TablePartition>& slices);

// Writes bytes at offset; false when it cannot.
bool WriteBytes(const std::string& file, uint64_t offset, const std::string& bytes);

// Sets the 32-bit field at offset of the GPT header at lba and makes the
// header's CRC good again; false when it cannot.
bool PatchGptHeader(const std::string& file, uint64_t lba, size_t offset, uint32_t value);

// Each writer here goes to an image or a block device and syncs what it
// wrote, so that a device's write count shows it at once. The signatures
// below write nothing else; false when they cannot.

// An md RAID member's version 1.2 superblock at 4 KiB (a member of a
// two-disk mirror over the rest of the disk), with its checksum.
bool WriteMdSuperblock(const std::string& path, uint64_t diskSectors);

// An LVM2 physical volume's label at LBA 1 ("LABELONE", "LVM2 001"), with
// its CRC.
bool WriteLvm2Label(const std::string& path, uint64_t diskSectors);

// A LUKS1 header's magic, version, cipher and UUID at LBA 0.
bool WriteLuksHeader(const std::string& path);
