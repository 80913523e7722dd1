// Which way to the device's files the program takes, from the device flags, and the notices
// the table writers give the lists.
#include "device/DevicePath.h"
#include "device/Module1.h"
#include "device/TableNotices.h"
#include "mobiledevice/MobileDeviceState.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

namespace {

class DevicePathTest : public ::testing::Test {
protected:
    void SetUp() override { Module1::resetToStartValues(); }
    void TearDown() override { Module1::resetToStartValues(); }
};

TEST_F(DevicePathTest, TheDirectWayComesFirstThenTheHelpersThenTheMountedVolume) {
    using P = DevicePath::Path;
    struct Case {
        bool connected, helperFound, iPodFound;
        P path;
    };
    const Case cases[] = {
        {false, false, false, P::None},  {false, false, true, P::Mounted},
        {false, true, false, P::Helper}, {false, true, true, P::Helper},
        {true, false, false, P::Direct}, {true, false, true, P::Direct},
        {true, true, false, P::Direct},  {true, true, true, P::Direct},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.connected << c.helperFound << c.iPodFound);
        MobileDevice::connected = c.connected;
        Module1::MobileDeviceFound = c.helperFound;
        Module1::iPodFound = c.iPodFound;
        EXPECT_EQ(DevicePath::current(), c.path);
        EXPECT_EQ(DevicePath::phone(), c.path == P::Direct || c.path == P::Helper);
    }
}

int told = 0;
int toldOther = 0;

TEST(TableNoticesTest, EachListenerIsToldOnceOfItsOwnNoticeOnly) {
    told = toldOther = 0;
    static const TableNotices::Listener listener = [] { ++told; };
    static const TableNotices::Listener other = [] { ++toldOther; };
    TableNotices::subscribeRowsChanging(listener);
    TableNotices::subscribeRowsChanging(listener); // twice: still told once
    TableNotices::subscribeDrawerClosing(other);
    TableNotices::rowsChanging();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toldOther, 0);
    TableNotices::drawerClosing();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toldOther, 1);
}

} // namespace
