#pragma once
// The selection record of the status page's tree: six bytes, passed by value
// between the pages and kept in every tree item.
//   byte 0  item type (ITEM_TYPE)
//   byte 1  controller index, 0 to 3
//   byte 2  RAID slot, 0 to 4
//   byte 3  member entry of the RAID record, 0 to 4
//   byte 4  disk page, 0 or 1
//   byte 5  disk port, 0 to 4
// 7Fh in a byte means it does not apply to the item.

#include <cstdint>
#include <optional>

#include <QByteArray>

enum ITEM_TYPE : uint8_t {
    ITEM_NONE = 0,
    ITEM_CONTROLLER = 1,
    ITEM_RAID = 2,
    ITEM_MEMBER_DISK = 3,
    ITEM_SINGLES_RAID_DISK = 4,   // the disk of a RAID shown as single disks
    ITEM_FREE_DISK = 5,           // stand-alone disk, free spare, bad disk with a stand-alone page
    ITEM_DEDICATED_SPARE = 6,
};
constexpr int kSelectionSize = 6;

// A record of the given bytes.
QByteArray SelectionRecord(uint8_t type, uint8_t controller, uint8_t raid, uint8_t member, uint8_t page,
                           uint8_t port);

// The bytes of a record that the page draws from.
struct SelectedItem {
    uint8_t type;
    uint8_t controller;
    uint8_t slot;
    uint8_t port;
};

// The record's item when it names one within the controller records: none
// for a record of the wrong length or type, or one whose controller, RAID slot
// or port (for the items that use them) lies outside the records.
std::optional<SelectedItem> CheckedSelection(const QByteArray& record);
