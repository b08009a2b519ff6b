/*
 * Takes the controller index out of a selection record, checked for length and range.
 */
#include "shell/selection.h"

#include "controller/records.h"

std::optional<int> ControllerFromSelection(const QByteArray& record)
{
    if (record.size() < 2)
        return std::nullopt;
    // Without the unsigned cast, a byte of 0xFF could become -1 and pass the upper bound.
    const int controller = static_cast<uint8_t>(record.at(1));
    if (controller >= kMaxControllers)
        return std::nullopt;
    return controller;
}
