#include "status/selection_record.h"

QByteArray SelectionRecord(uint8_t type, uint8_t controller, uint8_t raid, uint8_t member, uint8_t page,
                           uint8_t port)
{
    const char bytes[kSelectionSize] = {char(type), char(controller), char(raid), char(member), char(page), char(port)};
    return QByteArray(bytes, kSelectionSize);
}
