/*
 * Puts the fixture's own enclosure and clock behind the platform calls for each test, after
 * resetting the device layer.
 */
#include "tests/support/sim_fixture.h"

#include "controller/module_state.h"

void SimFixture::SetUp()
{
    kvc::ResetDeviceLayer();
    platform::setClock(&clock);
    platform::setDriveLayer(&enclosure);
}

void SimFixture::TearDown()
{
    // Both objects are members of the fixture, so the pointers are withdrawn before it is
    // destroyed.
    platform::setDriveLayer(nullptr);
    platform::setClock(nullptr);
}

int SimFixture::addController(uint16_t number, uint32_t serial)
{
    sim::SimController c;
    c.number = number;
    c.serial = serial;
    return enclosure.addController(c);
}

int SimFixture::addExportedDrive(int controller, sim::Layout layout, uint32_t firstPartition)
{
    sim::SimDrive d;
    d.model = "KV RAID Volume";
    // A count of 3 gives "VOL3".
    d.serial = "VOL" + std::to_string(enclosure.driveCount());
    d.controller = controller;
    d.setLayout(layout, firstPartition);
    return enclosure.addDrive(d);
}
