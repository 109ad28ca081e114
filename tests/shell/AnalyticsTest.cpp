// The analytics façade: readiness, parameter order and the queued forms.
#include "ShellFixture.h"

#include "engine/Log.h"
#include "platform/PushMessages.h"
#include "shell/ButtonTap.h"

#include <fstream>

namespace {

using AnalyticsTest = ShellFixture;
using P = platform::AnalyticsParameter;

// Checks the whole recorded list with one comparison, so a lost event, an extra one or two swapped
// parameters fails it.
TEST_F(AnalyticsTest, ParametersKeepTheirOrderAndKinds) {
    Launch();
    WaitForServices();
    FirebaseManager& f = *FirebaseManager::Instance;
    // Start-up may record events of its own. They are dropped here so that the list below holds
    // only what this test sends.
    analytics->Clear();
    SendButtonTap("settings", "music");
    f.FirebaseEvent("game_completed", std::vector<P>{{"completed_time", std::int64_t{93}}, {"game_win_lose", "win"},
                                                     {"final_position", std::int64_t{1}}, {"character", "Halvira"}});
    f.FirebaseEvent("customization_profile", "character_selected", "Dorwent");
    // The names run against the alphabet on purpose: a container that sorted its keys would send
    // "alpha" first and fail the comparison.
    const FirebaseManager::Parameters reversed = {{"zeta", "1"}, {"alpha", "2"}};
    f.FirebaseEvent("ordered", reversed);
    f.FirebaseEvent("empty", FirebaseManager::Parameters{});

    const std::vector<platform::AnalyticsEvent> expected = {
        {"button_tap", {{"screen_name", "settings"}, {"button_name", "music"}}},
        {"game_completed", {{"completed_time", std::int64_t{93}}, {"game_win_lose", "win"},
                            {"final_position", std::int64_t{1}}, {"character", "Halvira"}}},
        {"customization_profile", {{"character_selected", "Dorwent"}}},
        {"ordered", {{"zeta", "1"}, {"alpha", "2"}}},
        {"empty", {}},
    };
    EXPECT_EQ(analytics->Events(), expected);
}

TEST_F(AnalyticsTest, JsonLineKeepsOrderAndIntegerValues) {
    // 5000000000 does not fit in 32 bits (the signed maximum is 2147483647), so a narrowed value
    // would show. The quote inside x"y must come out escaped, and the number without quotes.
    const std::string line = platform::JsonLinesAnalytics::ToJsonLine(
        "game_leave", {{"leave_time", std::int64_t{5'000'000'000}}, {"a", "x\"y"}});
    EXPECT_EQ(line, R"({"event":"game_leave","params":[{"name":"leave_time","value":5000000000},)"
                    R"({"name":"a","value":"x\"y"}]})");
}

TEST_F(AnalyticsTest, LiveEventsBeforeReadinessAreDroppedQueuedOnesReplayed) {
    // Must be set before Launch, which starts the check.
    analytics->holdCheck = true;   // the check has not answered yet
    Launch();
    FirebaseManager& f = *FirebaseManager::Instance;
    ASSERT_FALSE(f.IsReady());
    SendButtonTap("main_menu", "play");
    f.FirebaseEvent("queued_name", "queued_value");
    f.FirebaseEvent("name_only");
    WaitForServices();
    // The switch decides how a name and value pair is sent. While on, the queued pair became
    // "select_content" with the name as parameter; off, "later" and "value" join into the event
    // name "later_value" without parameters.
    f.USE_SELECT_CONTENT_EVENTS = false;
    f.FirebaseEvent("later", "value");
    const std::vector<platform::AnalyticsEvent> expected = {
        {"select_content", {{"queued_name", "queued_value"}}},
        {"name_only", {}},
        {"later_value", {}},
    };
    EXPECT_EQ(analytics->Events(), expected);
    // A replayed entry that stayed in the list could be sent a second time.
    EXPECT_TRUE(f.eventList.empty());
}

TEST_F(AnalyticsTest, UnavailableServiceSendsNothingAndNeverFetches) {
    analytics->checkResult = platform::DependencyStatus::UnavailableMissing;
    eng::LogCapture log;
    Launch();
    // The check has to finish before the assertions mean anything; the second of frames then gives
    // a late or repeated reaction time to show.
    JoinWorkers();
    runner->StepSeconds(1.0f);
    FirebaseManager& f = *FirebaseManager::Instance;
    SendButtonTap("main_menu", "play");
    EXPECT_FALSE(f.IsReady());
    EXPECT_FALSE(f.IsRemoteReady());
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_EQ(log.Count("UnavailableMissing"), 1);
}

TEST_F(AnalyticsTest, PushMessagesLogTheirSender) {
    Launch();
    WaitForServices();
    // Capturing starts after readiness, so lines logged during start-up are not counted.
    eng::LogCapture log;
    platform::Push().DeliverToken("secret-token");
    platform::Push().DeliverMessage({"sender-42", {}});
    runner->Step(2);
    EXPECT_EQ(log.Count(">>>>Received a new message from: sender-42"), 1);
    // The device token must not reach the log, while the sender above must.
    EXPECT_EQ(log.Count("secret-token"), 0);
}

TEST_F(AnalyticsTest, FileSinkAppendsOneLinePerEvent) {
    const auto file = dataDir / "events.jsonl";
    platform::JsonLinesAnalytics sink(file);
    sink.LogEvent("a", {{"n", std::int64_t{1}}});
    sink.LogEvent("b", {});
    // The sink is still alive while the file is read, so each event must have reached the file by
    // the time LogEvent returned.
    std::ifstream in(file);
    std::string l1, l2, l3;
    std::getline(in, l1);
    std::getline(in, l2);
    // The third read has to fail: exactly two lines, and the newline that ends the second does not
    // count as another.
    EXPECT_FALSE(static_cast<bool>(std::getline(in, l3)));
    EXPECT_EQ(l1, R"({"event":"a","params":[{"name":"n","value":1}]})");
    EXPECT_EQ(l2, R"({"event":"b","params":[]})");
}

}  // namespace
