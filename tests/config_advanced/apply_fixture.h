#pragma once
// Apply of the advanced page over records in the API's cache: the device is
// held as the monitoring thread would hold it, so a job handed over waits in
// the page's worker and can be read there; what the main window would
// receive is kept.

#include <vector>

#include "platform/clock.h"
#include "tests/config_advanced/adv_page_fixture.h"
#include "tests/support/config_page_support.h"

class AdvApplyTest : public AdvPageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs the controller and builds the page, its announcements kept.
    ConfigurationAdvPage& open(const KVC61X_CONTROLLER_INFO& c);
    // The texts of the message boxes shown since the last call.
    QStringList takeBoxes();

    platform::FakeClock clock;
    std::vector<Announced> announced;
};
