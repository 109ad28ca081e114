// The on-screen ads log: entry format, time stamps, markup from outside, the cap, and its
// creation by the manager; the consent hook.
#include "AdsFixture.h"
#include "ads/AdsDebugger.h"
#include "engine/NamedTemplates.h"
#include "engine/Scene.h"
#include "engine/render/Text.h"
#include "engine/ui/Text.h"
#include "platform/AppInfo.h"
#include "platform/MediatedNetwork.h"

namespace {

using Vandrel::AdLogContext;
using Vandrel::AdsDebugger;

// The time is rounded to milliseconds, then cut to whole seconds, and the hours wrap at 24. So
// 75.4 s gives 00:01:15, while 59.9994 s becomes 59.999 s and stays at 00:00:59.
TEST(AdsLogFormat, TimeStampTable) {
    const struct {
        eng::Micros at;
        const char* stamp;
    } cases[] = {{0, "00:00:00"},
                 {75'400'000, "00:01:15"},
                 {59'999'600, "00:01:00"},   // rounded to the millisecond first: 59.9996 s -> 60.000 s
                 {59'999'400, "00:00:59"},
                 {3'725'000'000, "01:02:05"},
                 {90'000'000'000, "01:00:00"},   // 25 h: the day is dropped
                 {86'399'999'000, "23:59:59"}};
    for (const auto& c : cases) EXPECT_EQ(AdsDebugger::FormatTimeStamp(c.at), c.stamp) << c.at;
}

// The stamp has its own white tag pair whatever the context, and the text gets a second pair in
// the context's colour. A value outside the enum, such as 42, falls back to white.
TEST(AdsLogFormat, EntryColoursByContext) {
    const struct {
        AdLogContext context;
        const char* tag;
    } cases[] = {{AdLogContext::GENERAL, "<color=white>"},
                 {AdLogContext::BANNER, "<color=#00FFFF>"},
                 {AdLogContext::INTERSTITIAL, "<color=#00FF00>"},
                 {AdLogContext::REWARDED, "<color=yellow>"},
                 {AdLogContext::REWARDED_INTERSTITIAL, "<color=#FF7F00>"},
                 {AdLogContext::APP_OPEN_AD, "<color=#FF80FF>"},
                 {static_cast<AdLogContext>(42), "<color=white>"}};
    for (const auto& c : cases)
        EXPECT_EQ(AdsDebugger::FormatEntry("Requesting banner...", c.context, 75'400'000),
                  std::string("<color=white>[00:01:15] </color>") + c.tag + "Requesting banner...</color>");
}

TEST(AdsLogFormat, MarkupInsideALineIsShownNotObeyed) {
    const std::string entry = AdsDebugger::FormatEntry(
        "[Banner.OnAdLoadFailed]: <color=#000000></color></color><br>no\nfill", AdLogContext::BANNER, 0);
    // Only our own four tags remain.
    std::size_t tags = 0;
    // Counts every opening bracket, not just well-formed tags, so none from the incoming text may
    // survive. The four left are an opening and a closing tag for the stamp and the same for the
    // text.
    for (std::size_t at = entry.find('<'); at != std::string::npos; at = entry.find('<', at + 1)) ++tags;
    EXPECT_EQ(tags, 4u);
    // A line break becomes a space. Left in, it would split one entry over two lines and upset
    // anything that counts entries by their line breaks.
    EXPECT_EQ(entry.find('\n'), std::string::npos);
    EXPECT_NE(entry.find("no fill"), std::string::npos);
    // A closing bracket on its own starts no tag and must stay, because many ordinary log lines
    // contain an arrow.
    EXPECT_NE(AdsDebugger::FormatEntry("loaded -> showing", AdLogContext::GENERAL, 0).find("loaded -> showing"),
              std::string::npos);
    EXPECT_EQ(eng::ParseRichText(entry, {1, 1, 1, 1}).size(), 2u);   // stamp and text, nothing else
}

class AdsLogTest : public AdsFixture {
protected:
    // Templates and mediated-network options outlive a test, so they are reset here; otherwise the
    // missing-resource and consent tests would depend on what ran before them.
    void TearDown() override {
        eng::ClearTemplatesForTests();
        platform::MediatedNetwork::ResetForTests();
        AdsFixture::TearDown();
    }

    // The resource the manager loads: a label and the log component.
    static void RegisterResource() {
        // Has to be registered before `Launch`, since the manager asks for the resource during
        // start-up. The root carries the resource's name because `Debugger()` finds it by that
        // name, and the label is wired by hand.
        eng::RegisterTemplate(AdsManager::kDebuggerResource, [](eng::Transform* parent) {
            eng::GameObject* root = eng::GameObject::Create(AdsManager::kDebuggerResource, parent);
            auto* label = eng::GameObject::Create("Texts", &root->transform)->AddComponent<eng::Text>();
            root->AddComponent<AdsDebugger>()->m_debugTexts = label;
            return root;
        });
    }

    // Looks the object up afresh on each call and returns null when the log was never created,
    // which the missing-resource test relies on.
    static AdsDebugger* Debugger() {
        eng::GameObject* go = eng::GameObject::Find(AdsManager::kDebuggerResource);
        return go ? go->GetComponent<AdsDebugger>() : nullptr;
    }
    // Splits the label's text at its line breaks. It uses the log without a null check, so a test
    // must first make sure that `Debugger()` is not null.
    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        const std::string& text = Debugger()->m_debugTexts->text;
        std::size_t from = 0;
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
            lines.push_back(text.substr(from, at - from));
            from = at + 1;
        }
        EXPECT_EQ(from, text.size());   // every line ends with a line break
        return lines;
    }
};

TEST_F(AdsLogTest, ManagerCreatesTheLogWhichShowsEveryLineAfterTheTitle) {
    RegisterResource();
    Launch(std::nullopt, false, [](AdsManager& m) { m.m_enableDebugger = true; });
    ASSERT_NE(Debugger(), nullptr);
    WaitForRemote();
    const std::vector<std::string> lines = Lines();
    // Guards the fixed indexes below: the title comes first and the country line second.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], platform::App().productName + " " + platform::App().version);
    EXPECT_NE(lines[1].find("<color=white>COUNTRY: US, REGION: REST_OF_WORLD</color>"), std::string::npos);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.ends_with("<color=white>ADS INFO DEFAULT</color>"); }));

    // A back end's line arrives through the relay, in its format's colour.
    RecordingAdsSystem::OnLogSent.Invoke("Requesting banner...", AdLogContext::BANNER);
    // Only the end is compared because the time stamp comes first. The event is static, so it can
    // be raised here without going through a back-end object.
    EXPECT_TRUE(Lines().back().ends_with("<color=#00FFFF>Requesting banner...</color>"));

    // It survives a scene change and hears nothing while disabled.
    runner->BuildScene([] { eng::GameObject::Create("Elsewhere"); }, "Elsewhere");
    runner->Step(2);
    ASSERT_NE(Debugger(), nullptr);
    const std::size_t before = Lines().size();
    // A line sent while the component is disabled is lost, not held back for later. That is why
    // the count grows by one and not by two.
    Debugger()->SetEnabled(false);
    Manager().Log("while disabled", AdLogContext::GENERAL, false);
    Debugger()->SetEnabled(true);
    Manager().Log("again", AdLogContext::GENERAL, false);
    EXPECT_EQ(Lines().size(), before + 1);
}

TEST_F(AdsLogTest, LogKeepsOnlyTheNewestLines) {
    RegisterResource();
    Launch(std::nullopt, true, [](AdsManager& m) { m.m_enableDebugger = true; });
    ASSERT_NE(Debugger(), nullptr);
    for (int i = 0; i < 1000; ++i) Manager().Log("line " + std::to_string(i), AdLogContext::REWARDED, false);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), AdsDebugger::kMaxLines);
    EXPECT_TRUE(lines.back().ends_with("line 999</color>"));
    // 1000 lines go in and 700 to 999 remain, which is 300 entries. The oldest go first, and the
    // title line is dropped with them.
    EXPECT_TRUE(lines.front().ends_with("line 700</color>"));
    Debugger()->ClearDebug();
    EXPECT_EQ(Debugger()->m_debugTexts->text, "");
    Debugger()->DebugPrint("first", false);
    // The second argument chooses between adding and replacing: with true, the earlier "first" is
    // gone and only the new line remains.
    Debugger()->DebugPrint("only", true);
    EXPECT_EQ(Debugger()->m_debugTexts->text, "only\n");
}

TEST_F(AdsLogTest, MissingResourceMeansNoLogAndTheStartUpGoesOn) {
    // The capture must exist before `Launch`, because the missing resource is reported during
    // start-up.
    eng::LogCapture log;
    Launch(std::nullopt, false, [](AdsManager& m) { m.m_enableDebugger = true; });
    WaitForRemote();
    EXPECT_EQ(Debugger(), nullptr);
    EXPECT_EQ(log.Count("AdsManagerDebugger"), 1);
    // A phase can only be there if the manager carried on after the failed load, so the log is
    // optional for the rest of the start-up.
    EXPECT_TRUE(Phase().has_value());
}

TEST_F(AdsLogTest, ConsentHookClearsRestrictionsOnlyWhenDataMayBeCollected) {
    Launch();
    auto* hook = eng::GameObject::Create("Consent")->AddComponent<MediatedNetworksUserConsent>();
    hook->CanCollectUserData(false);
    // A refusal leaves the options unset. This also needs the reset in `TearDown`, as a value left
    // by an earlier test would fail the check.
    EXPECT_FALSE(platform::MediatedNetwork::DataProcessingOptions().has_value());
    hook->CanCollectUserData(true);
    ASSERT_TRUE(platform::MediatedNetwork::DataProcessingOptions().has_value());
    // Consent stores an empty list, which is not the same as no list: the optional has a value,
    // and that value holds no restrictions.
    EXPECT_TRUE(platform::MediatedNetwork::DataProcessingOptions()->empty());
}

}  // namespace
