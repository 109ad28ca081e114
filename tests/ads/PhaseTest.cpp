// Region, memory tier, remote ad timing and the ad phases over play time, on the virtual clock.
#include "AdsFixture.h"

#include <limits>

namespace {

using Vandrel::AdPhase;
using Vandrel::Region;

struct PhaseStep {
    float playSeconds;                 // virtual seconds played since the previous row
    std::optional<AdPhase> phase;      // expected phase afterwards
    int stored;                        // expected stored play time afterwards
};

struct PhaseCase {
    const char* name;
    std::optional<std::string> adSettings;   // the remote "AdSettings" text (nullopt: absent)
    int memoryMB;
    int storedBefore;                        // -1: nothing stored
    std::optional<AdPhase> firstPhase;
    std::vector<PhaseStep> steps;
    const char* country = "US";
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class PhaseTable : public AdsFixture, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseTable, PhaseFollowsStoredPlayTimeAndThresholds) {
    const PhaseCase& c = GetParam();
    SetDevice(c.country, c.memoryMB);
    // A row with -1 leaves the key absent, which is a different start from a stored 0.
    if (c.storedBefore >= 0) {
        eng::Prefs().SetInt(AdsManager::PLAYED_TIME_PPKEY, c.storedBefore);
        eng::Prefs().Save();
    }
    std::vector<std::optional<AdPhase>> events;
    // Subscribed before the launch, so the list would also catch an event for the first phase;
    // none is expected, as expectedEvents starts from firstPhase.
    AdsManager::OnAdPhaseChanged.Subscribe(this, [&](std::optional<AdPhase> p) { events.push_back(p); });
    Launch(c.adSettings);
    WaitForRemote();
    EXPECT_EQ(Phase(), c.firstPhase);
    std::vector<std::optional<AdPhase>> expectedEvents;
    std::optional<AdPhase> last = c.firstPhase;
    for (const PhaseStep& step : c.steps) {
        Play(step.playSeconds);
        EXPECT_EQ(Phase(), step.phase) << "after " << step.playSeconds << " s more";
        EXPECT_EQ(StoredPlayTime(), step.stored) << "after " << step.playSeconds << " s more";
        // A step that stays within its phase must raise nothing, so only changes from one row to
        // the next are expected.
        if (step.phase != last) expectedEvents.push_back(step.phase);
        last = step.phase;
    }
    EXPECT_EQ(events, expectedEvents);
    // The listener writes to a local vector and must not stay subscribed once the test body has
    // ended.
    AdsManager::OnAdPhaseChanged.Unsubscribe(this);
}

// Play time is stored as a 32-bit int. From kMax - 5, ten more seconds stop at kMax instead of
// wrapping to a negative time.
constexpr int kMax = std::numeric_limits<std::int32_t>::max();
const auto NO = AdPhase::NO_ADS;
const auto HIGH = AdPhase::HIGH_CPM;
const auto NORMAL = AdPhase::NORMAL_CPM;

// Thresholds are inclusive: by default NO_ADS lasts until 100 s and HIGH_CPM for 100 more, so 90 +
// 10 gives HIGH and 190 + 10 gives NORMAL, after which counting stops at 200. Devices under 3072
// MB use 750 and 750. With TimeHighCPM 0, HIGH still shows at 100 and NORMAL comes one step later,
// at 110. The sum 100 + 2147483647 exceeds 32 bits; if it wrapped to a negative number, 150 stored
// seconds would give NORMAL instead of HIGH.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhaseTable,
    ::testing::Values(
        PhaseCase{"defaults", std::nullopt, 4096, -1, NO,
                  {{90, NO, 90}, {10, HIGH, 100}, {90, HIGH, 190}, {10, NORMAL, 200}, {100, NORMAL, 200}}},
        PhaseCase{"low_end_defaults", std::nullopt, 2048, -1, NO,
                  {{740, NO, 740}, {10, HIGH, 750}, {740, HIGH, 1490}, {10, NORMAL, 1500}}},
        PhaseCase{"exactly_at_the_memory_limit_is_not_low_end", std::nullopt, 3072, -1, NO, {{100, HIGH, 100}}},
        PhaseCase{"just_below_the_memory_limit_is_low_end", std::nullopt, 3071, -1, NO, {{100, NO, 100}}},
        PhaseCase{"no_ads_time_zero_starts_high", R"({"TimeNoAds":0,"TimeHighCPM":100})", 4096, -1, HIGH,
                  {{90, HIGH, 90}, {10, NORMAL, 100}}},
        PhaseCase{"both_zero_is_normal_without_timer", R"({"TimeNoAds":0,"TimeHighCPM":0})", 4096, -1, NORMAL,
                  {{60, NORMAL, -1}}},
        PhaseCase{"high_time_zero_changes_one_step_later", R"({"TimeNoAds":100,"TimeHighCPM":0})", 4096, 90, NO,
                  {{10, HIGH, 100}, {10, NORMAL, 110}}},
        PhaseCase{"raised_threshold_goes_back_and_counts_on", R"({"TimeNoAds":300})", 4096, 200, NO,
                  {{90, NO, 290}, {10, HIGH, 300}}},
        PhaseCase{"negative_member_becomes_zero", R"({"TimeNoAds":-5})", 4096, -1, HIGH, {{100, NORMAL, 100}}},
        PhaseCase{"unknown_members_are_ignored", R"({"TimeNoAds":20,"Banner":"yes","Extra":[1]})", 4096, -1, NO,
                  {{20, HIGH, 20}}},
        PhaseCase{"high_cpm_sum_beyond_32_bits", R"({"TimeNoAds":100,"TimeHighCPM":2147483647})", 4096, 150, HIGH,
                  {{30, HIGH, 180}}},
        PhaseCase{"stored_time_saturates", R"({"TimeNoAds":2147483647,"TimeHighCPM":2147483647})", 4096, kMax - 5, NO,
                  {{10, HIGH, kMax}, {20, HIGH, kMax}}},
        PhaseCase{"russia_has_no_phase_and_counts_nothing", std::nullopt, 4096, 50, std::nullopt,
                  {{300, std::nullopt, 50}}, "RU"}),
    [](const ::testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });


}  // namespace

namespace {

using PhaseTest = AdsFixture;

TEST_F(PhaseTest, PlayTimeIsPersistedAtPhaseChangesAndCarriesIntoTheNextRun) {
    Launch();
    WaitForRemote();
    Play(50);
    EXPECT_EQ(StoredPlayTime(), 50);
    EXPECT_EQ(PlayTimeOnDisk(), -1);   // written, not yet persisted
    Play(50);
    EXPECT_EQ(Phase(), AdPhase::HIGH_CPM);
    EXPECT_EQ(PlayTimeOnDisk(), 100);   // the phase change persists at once
    Play(30);
    EXPECT_EQ(PlayTimeOnDisk(), 100);
    eng::Prefs().Save();   // as the app does when it goes to the background

    Launch();
    WaitForRemote();
    EXPECT_EQ(Phase(), AdPhase::HIGH_CPM);
    // 50 + 50 + 30: the new run goes on from the saved total, so 70 more seconds reach the second
    // threshold at 200.
    EXPECT_EQ(Manager().m_lastStoredTime, 130);
    Play(70);
    EXPECT_EQ(Phase(), AdPhase::NORMAL_CPM);
    EXPECT_EQ(PlayTimeOnDisk(), 200);
}

TEST_F(PhaseTest, PhaseWaitsForRemoteConfigurationAndTheBackEndStartsAfterIt) {
    Launch();
    // Three frames are enough to create the back end, but the remote timings are not in yet. Until
    // they are, there may be no phase and no Initialize, or the phase would rest on thresholds
    // that can still change.
    runner->Step(3);
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(Phase().has_value());
    EXPECT_EQ(backend->CountOf("Initialize"), 0);
    WaitForRemote();
    EXPECT_EQ(Phase(), AdPhase::NO_ADS);
    EXPECT_EQ(backend->CountOf("Initialize"), 1);
}

struct RegionCase {
    std::optional<std::string> fileCountry;   // "countryCode" in the data folder's file
    std::string deviceCountry;
    // Optional to match m_currentRegion; the test dereferences it, so each row has to give a
    // region.
    std::optional<Region> region;
};

class RegionTable : public AdsFixture, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionTable, CountryCodeChoosesTheRegionAndItsBackEnd) {
    const RegionCase& c = GetParam();
    SetDevice(c.deviceCountry, 4096);
    // Written only when the row names a country, since a code in the file takes precedence over
    // the device's.
    if (c.fileCountry) WriteAdDeviceFile({{"countryCode", *c.fileCountry}});
    std::vector<Region> detected;
    AdsManager::OnRegionDetected.Subscribe(this, [&](Region r) { detected.push_back(r); });
    Launch();
    // There is no wait for the remote configuration here: the region has to be known within the
    // first frames, because the back end is chosen by it.
    runner->Step(3);
    AdsManager::OnRegionDetected.Unsubscribe(this);
    EXPECT_EQ(Manager().m_currentRegion, c.region);
    // The region must lead to exactly one request for a back end.
    ASSERT_EQ(regionsAsked.size(), 1u);
    EXPECT_EQ(regionsAsked[0], *c.region);
    EXPECT_EQ(detected, std::vector<Region>{*c.region});
}

// The match is exact: "ru" in lower case and "RU " with a trailing space both count as the rest of
// the world.
INSTANTIATE_TEST_SUITE_P(Cases, RegionTable,
                         ::testing::Values(RegionCase{std::nullopt, "RU", Region::RUSSIA},
                                           RegionCase{std::nullopt, "US", Region::REST_OF_WORLD},
                                           RegionCase{std::nullopt, "", Region::REST_OF_WORLD},
                                           RegionCase{"RU", "US", Region::RUSSIA},
                                           RegionCase{"ru", "RU", Region::REST_OF_WORLD},
                                           RegionCase{"", "RU", Region::REST_OF_WORLD},
                                           RegionCase{"RU ", "US", Region::REST_OF_WORLD}));

TEST_F(PhaseTest, MemoryComesFromTheSettingsFileWhenItNamesSome) {
    SetDevice("US", 8192);
    // The file's 2048 MB outweighs the device's 8192. 2048 / 1024 gives the 2 GB in the log, and
    // being below the 3072 MB limit makes this a low memory device.
    WriteAdDeviceFile({{"systemMemoryMB", 2048}});
    std::vector<std::string> lines;
    AdsManager::OnLogSent.Subscribe(this, [&](const std::string& text, Vandrel::AdLogContext) { lines.push_back(text); });
    Launch();
    WaitForRemote();
    AdsManager::OnLogSent.Unsubscribe(this);
    EXPECT_TRUE(Manager().m_isLowMemoryDevice);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RAM Memory: 2 GB"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LOW MEMORY DEVICE (LIMIT: 3GB)"), lines.end());
}

}  // namespace
