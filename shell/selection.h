#pragma once
// The selection record the status page sends when the user picks an item:
// byte 0 the item's kind, byte 1 the controller index, byte 2 the RAID slot,
// then the port bytes.

#include <optional>

#include <QByteArray>

// The controller index (0 to 3) a selection record names; none for a record
// shorter than 2 bytes or one naming a controller above 3.
std::optional<int> ControllerFromSelection(const QByteArray& record);
