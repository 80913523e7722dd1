/*
 * Checks the reported system version and the register of available functions. A version set by a
 * call comes before the environment variable, which comes before the default; both kinds of
 * setting are held beyond a single call, so the tests reset what they have changed.
 */
#include "platform/SystemInfo.h"
#include "tests/platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class SystemVersionTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a version set by one test does not reach the next.
    void TearDown() override { resetSystemVersion(); }
};

TEST_F(SystemVersionTest, DefaultTakesTheModernPath) {
    ScopedEnvironment env("KORVESSA_SYSTEM_VERSION", QByteArray());
    ASSERT_TRUE(systemVersion().has_value());
    EXPECT_GE(*systemVersion(), 0x1050);
}

TEST_F(SystemVersionTest, EnvironmentSettingIsReadAsHex) {
    // The prefix is optional: "1039" gives 0x1039, which is 4153 in decimal. The word "none" means
    // no version at all, while unreadable text falls back to the default.
    const struct {
        const char* value;
        std::optional<int> version;
    } cases[] = {
        {"0x1049", 0x1049},
        {"1039", 0x1039},
        {"none", std::nullopt},
        {"garbage", kDefaultSystemVersion},
    };
    for (const auto& c : cases) {
        ScopedEnvironment env("KORVESSA_SYSTEM_VERSION", c.value);
        EXPECT_EQ(systemVersion(), c.version) << c.value;
    }
}

TEST_F(SystemVersionTest, SetVersionWinsUntilReset) {
    ScopedEnvironment env("KORVESSA_SYSTEM_VERSION", "0x1049");
    setSystemVersion(0x1039);
    EXPECT_EQ(systemVersion(), 0x1039);
    // Setting no version is a setting in its own right and still hides the environment; only the
    // reset lets the variable count again.
    setSystemVersion(std::nullopt);
    EXPECT_EQ(systemVersion(), std::nullopt);
    resetSystemVersion();
    EXPECT_EQ(systemVersion(), 0x1049);
}

TEST(FunctionAvailabilityTest, AvailableUnlessRegisteredOtherwise) {
    const QString lib = "/System/Library/PrivateFrameworks/MobileDevice.framework/MobileDevice";
    EXPECT_TRUE(isFunctionAvailable("AFCFileRefOpen", lib));
    setFunctionAvailable("AFCFileRefOpen", lib, false);
    EXPECT_FALSE(isFunctionAvailable("AFCFileRefOpen", lib));
    // The entry belongs to the pair of function and library, so changing either one finds nothing
    // registered.
    EXPECT_TRUE(isFunctionAvailable("AFCFileRefOpen", "/other/library"));
    EXPECT_TRUE(isFunctionAvailable("AMDeviceConnect", lib));
    resetFunctionAvailability();
    EXPECT_TRUE(isFunctionAvailable("AFCFileRefOpen", lib));
}

} // namespace
