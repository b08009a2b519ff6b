/*
 * Packs a tree selection into six bytes and turns such bytes back into an item, refusing a
 * controller, RAID or disk outside the controller records.
 */
#include "status/selection_record.h"

#include "controller/records.h"

QByteArray SelectionRecord(uint8_t type, uint8_t controller, uint8_t raid, uint8_t member, uint8_t page,
                           uint8_t port)
{
    const char bytes[kSelectionSize] = {char(type), char(controller), char(raid), char(member), char(page), char(port)};
    return QByteArray(bytes, kSelectionSize);
}

std::optional<SelectedItem> CheckedSelection(const QByteArray& record)
{
    if (record.size() != kSelectionSize)
        return std::nullopt;
    const SelectedItem item{uint8_t(record.at(0)), uint8_t(record.at(1)), uint8_t(record.at(2)),
                            uint8_t(record.at(5))};
    if (item.type > ITEM_DEDICATED_SPARE)
        return std::nullopt;
    // A record of type ITEM_NONE passes with any controller byte, so callers must look at type
    // before they index by controller.
    if (item.type != ITEM_NONE && item.controller >= kMaxControllers)
        return std::nullopt;
    if (item.type == ITEM_RAID && item.slot >= kRaidSlotCount)
        return std::nullopt;
    // Only disk items are tested, since 7Fh (127) is the usual port byte of a RAID.
    if (item.type >= ITEM_MEMBER_DISK && item.port >= kPortCount)
        return std::nullopt;
    return item;
}
