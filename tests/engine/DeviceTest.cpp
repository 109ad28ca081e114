/*
 * Checks how a locale name is split into language and country, and how a test can replace the
 * device description and put the real one back.
 */
#include "engine/Device.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceTest, LocaleNamesSplitIntoLanguageAndCountry) {
    const struct {
        const char* name;
        const char* language;   // nullptr: not a usable locale
        const char* country;
    } cases[] = {
        {"pt_BR.UTF-8", "pt", "BR"}, {"en-US", "en", "US"}, {"de", "de", ""},
        {"sr_RS@latin", "sr", "RS"}, {"FIL_ph", "fil", "PH"}, {"es_419", "es", ""},
        {"C", nullptr, ""}, {"C.UTF-8", nullptr, ""}, {"POSIX", nullptr, ""}, {"", nullptr, ""},
    };
    // Letter case is normalized, so "FIL_ph" gives fil and PH, and a numeric region such as 419
    // leaves the country empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = eng::ParseLocaleName(c.name);
        ASSERT_EQ(parsed.has_value(), c.language != nullptr);
        if (parsed) {
            EXPECT_EQ(parsed->language, c.language);
            EXPECT_EQ(parsed->country, c.country);
        }
    }
}

TEST(DeviceTest, OverrideReplacesTheRealDevice) {
    // A copy, so it keeps the real values while the override is active.
    const eng::DeviceInfo real = eng::Device();
    EXPECT_FALSE(real.language.empty());
    EXPECT_GT(real.screenWidth, 0);

    eng::DeviceInfo fake;
    fake.language = "ru";
    fake.country = "RU";
    fake.systemMemoryMB = 2048;
    fake.safeArea = {0, 44, 1080, 2300};
    eng::SetDeviceOverrideForTests(fake);
    EXPECT_EQ(eng::Device().language, "ru");
    EXPECT_EQ(eng::Device().safeArea.y, 44);
    // Passing nullopt ends the override; without it later tests would still see the fake device.
    eng::SetDeviceOverrideForTests(std::nullopt);
    EXPECT_EQ(eng::Device().language, real.language);
}

}  // namespace
