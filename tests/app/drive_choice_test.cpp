// The choice of drive layer from KVRAID_DRIVES.

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/drive_choice.h"
#include "simulator/sim_enclosure.h"
#include "simulator/sim_state.h"

namespace {

// Checks how app::ChooseDriveLayer turns a setting into a drive layer or an error text: no setting
// gives a simulated enclosure with one controller, "sim:" needs a scenario file after it, and
// other text is read as device names. The fixture points the simulator at a temporary state folder
// and takes that back before the folder is deleted.
class DriveChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(states.isValid());
        sim::SetStateFolder(states.path());
    }
    void TearDown() override { sim::SetStateFolder(QString()); }

    QTemporaryDir states;
};

TEST_F(DriveChoiceTest, UnsetIsTheDemoEnclosureAndSimNamesAScenario)
{
    std::string error;
    // The cast gives both entries one type, which the braced list needs for its deduction.
    for (const char* setting : {static_cast<const char*>(nullptr), ""}) {
        auto layer = app::ChooseDriveLayer(setting, error);
        ASSERT_TRUE(layer) << error;
        auto* enclosure = dynamic_cast<sim::SimEnclosure*>(layer.get());
        ASSERT_NE(enclosure, nullptr);
        EXPECT_EQ(enclosure->controllerCount(), 1);
    }

    const QString missing = states.filePath(QStringLiteral("missing.json"));
    EXPECT_FALSE(app::ChooseDriveLayer(("sim:" + missing.toStdString()).c_str(), error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    // Cleared so that the earlier message cannot pass for this call's.
    error.clear();
    EXPECT_FALSE(app::ChooseDriveLayer("sim:", error));   // not the demo
    EXPECT_EQ(error, "KVRAID_DRIVES names no scenario file after \"sim:\"");
}

TEST_F(DriveChoiceTest, BlockDevicesMustBeNamedAndUsable)
{
    std::string error;
    // Commas and blanks alone leave no name.
    EXPECT_FALSE(app::ChooseDriveLayer(" , ,", error));
    EXPECT_EQ(error, "KVRAID_DRIVES names no device");
    error.clear();
    EXPECT_FALSE(app::ChooseDriveLayer("/dev/kvraid-no-such-disk", error));
    EXPECT_NE(error.find("/dev/kvraid-no-such-disk"), std::string::npos) << error;
}

}  // namespace
