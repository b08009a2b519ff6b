// Reading the controller index from a selection record.

#include <gtest/gtest.h>

#include <QByteArray>

#include "shell/selection.h"

TEST(Selection, ControllerFromASelectionRecord)
{
    const struct {
        QByteArray record;
        std::optional<int> controller;
    } cases[] = {
        {QByteArray("\x02\x00\x01\x7f\x7f\x7f", 6), 0},
        {QByteArray("\x01\x03", 2), 3},
        {QByteArray("\x02\x04\x00", 3), std::nullopt},   // no fifth controller
        {QByteArray("\x02\xff\x00", 3), std::nullopt},
        {QByteArray("\x02", 1), std::nullopt},           // too short to name one
        {QByteArray(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControllerFromSelection(c.record), c.controller) << c.record.toHex().toStdString();
}
