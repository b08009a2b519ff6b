#pragma once
// A simulated enclosure installed as the drive layer, with the fake clock.

#include <memory>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/drive_layer.h"
#include "simulator/sim_enclosure.h"

class SimFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A controller exported on one drive; returns the drive number.
    int addExportedDrive(int controller, sim::Layout layout = sim::Layout::Mbr, uint32_t firstPartition = 2048);
    int addController(uint16_t number = 0, uint32_t serial = 1000);

    sim::SimEnclosure enclosure;
    platform::FakeClock clock;
};
