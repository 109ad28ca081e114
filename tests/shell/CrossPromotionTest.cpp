// The weighted draw of "json_android" and the cross-promotion button.
#include "ShellFixture.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/RectTransform.h"
#include "platform/ImageCache.h"
#include "shell/AnuncioRemote.h"
#include "shell/Ctrl_BotonAnuncioRemote.h"

#include <fstream>
#include <iterator>
#include <map>
#include <limits>

namespace {

// Makes entries that differ only in weight and in the link built from it; equal weights therefore
// give equal links.
std::vector<AnuncioRemote> Weights(std::initializer_list<std::int64_t> weights) {
    std::vector<AnuncioRemote> entries;
    for (std::int64_t w : weights) entries.push_back({"n", "https://x.example/" + std::to_string(w), "", w});
    return entries;
}

// One row of the draw table: `r` stands for a random number from 0 up to, but not including, the
// total weight, and an `expected` of -1 means that no entry is drawn.
struct DrawCase {
    std::vector<std::int64_t> weights;
    std::int64_t r;
    int expected;
};

class WeightedDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(WeightedDrawTest, FirstEntryWhoseRunningSumExceedsR) {
    const DrawCase c = GetParam();
    std::vector<AnuncioRemote> entries;
    for (std::int64_t w : c.weights) entries.push_back({"n", "l", "i", w});
    EXPECT_EQ(AnuncioRemote::IndexForDraw(entries, c.r), c.expected);
}

// With weights {1, 3} the running sums are 1 and 4: r = 0 is below 1 and picks index 0, while r =
// 1 and r = 3 are below 4 only and pick index 1. With {2, 0, 1} the sums are 2, 2, 3, so r = 2
// passes over the zero weight and picks index 2. Where the sums never exceed r, as with {0, 0} or
// an empty list, the result is -1.
INSTANTIATE_TEST_SUITE_P(Table, WeightedDrawTest,
                         ::testing::Values(DrawCase{{1, 3}, 0, 0}, DrawCase{{1, 3}, 1, 1}, DrawCase{{1, 3}, 3, 1},
                                           DrawCase{{0, 2}, 0, 1}, DrawCase{{0, 0}, 0, -1}, DrawCase{{}, 0, -1},
                                           DrawCase{{2, 0, 1}, 2, 2}));

struct ParseCase {
    std::string json;
    std::vector<std::int64_t> weights;   // empty: no entries
};

class JsonAndroidTest : public ::testing::TestWithParam<ParseCase> {};

// Only the weights are compared, so a rejected text and a valid empty list look the same here:
// both give no entries.
TEST_P(JsonAndroidTest, ReadsWeightsAndRejectsMalformedValues) {
    const ParseCase c = GetParam();
    const std::vector<AnuncioRemote> entries = AnuncioRemote::ListFromJson(c.json);
    std::vector<std::int64_t> weights;
    for (const auto& e : entries) weights.push_back(e.prob);
    EXPECT_EQ(weights, c.weights);
}

// A missing field is tolerated, and a missing or negative weight counts as 0. A field of the wrong
// kind (a text or fractional weight, a numeric name) empties the list, as does a top level that is
// not an array of objects. The last row nests 20000 arrays inside an unknown field: it must also
// end in an empty list, not in an exhausted stack.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonAndroidTest,
    ::testing::Values(ParseCase{R"([{"nombre":"a","link":"l","img":"i","prob":2},{"prob":5}])", {2, 5}},
                      ParseCase{R"([{"nombre":"a","prob":-4},{"nombre":"b"}])", {0, 0}},
                      ParseCase{R"([{"nombre":"a","prob":"3"}])", {}}, ParseCase{R"([{"nombre":7,"prob":1}])", {}},
                      ParseCase{R"({"nombre":"a","prob":1})", {}}, ParseCase{"not json", {}}, ParseCase{"", {}},
                      ParseCase{R"([1,2])", {}}, ParseCase{R"([{"prob":1.5}])", {}},
                      ParseCase{"[{\"prob\":1,\"x\":" + std::string(20000, '[') + std::string(20000, ']') + "}]", {}}));

TEST(WeightedDrawTotals, SumsInSixtyFourBits) {
    // The total is 2 * 2147483647 + 1 = 4294967295, beyond a signed 32-bit integer. The running
    // sums are big, 2 * big and 2 * big + 1, so r = 2 * big is exceeded only by the third, at
    // index 2.
    const std::int64_t big = std::numeric_limits<std::int32_t>::max();
    const auto entries = Weights({big, big, 1});
    EXPECT_EQ(AnuncioRemote::TotalWeight(entries), 2 * big + 1);
    EXPECT_EQ(AnuncioRemote::IndexForDraw(entries, 2 * big), 2);
    // The draws are random, so only their range is checked: the argument itself must not come
    // back.
    for (int i = 0; i < 50; ++i) {
        const std::int64_t r = RandomBelow(2 * big + 1);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 2 * big);
    }
}

class CrossPromotionTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Replaces the download for the whole process. A link that is not in `served` answers
        // nullopt, as a failed download would.
        platform::ImageCache::SetSourceForTests([this](const std::string& url) -> std::optional<std::vector<std::uint8_t>> {
            const auto it = served.find(url);
            if (it == served.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override {
        // The installed source captures this fixture, so it has to go before the fixture does; a
        // later download would otherwise read a destroyed map.
        platform::ImageCache::SetSourceForTests({});
        ShellFixture::TearDown();
    }
    // Serves a real PNG of one colour under an https link (in place of the network).
    std::string ServePng(std::uint32_t rgba) {
        const std::filesystem::path file = dataDir / "made.png";
        // Every pixel has the same colour, so it does not matter which point of the picture the
        // test samples.
        const std::vector<std::uint32_t> pixels(64 * 32, rgba);
        EXPECT_TRUE(eng::SavePngRGBA(file.string(), 64, 32, pixels.data()));
        std::ifstream in(file, std::ios::binary);
        // The link is the same on every call, so a second call in one test replaces the first
        // picture.
        const std::string url = "https://promo.example/tactics.png";
        served[url] = std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The file is only a way to get encoded bytes; from here on the picture lives in `served`.
        std::filesystem::remove(file);
        return url;
    }
    // Null until a scene with the button is loaded. Tests wait for it with RunUntil first, because
    // Visible and the direct uses dereference the result unchecked.
    Ctrl_BotonAnuncioRemote* Button() {
        eng::GameObject* go = eng::GameObject::Find("CrossPromotion");
        return go ? go->GetComponent<Ctrl_BotonAnuncioRemote>() : nullptr;
    }
    eng::GameObject* Visible() { return Button()->goBoton.Get(); }

    std::map<std::string, std::vector<std::uint8_t>> served;
};

TEST_F(CrossPromotionTest, ShowsTheDrawnEntryOnceItsPictureLoadedAndATapOpensItsLink) {
    // The draw is random, but its outcome is fixed: the first entry has weight 0 and the total is
    // 4, so each r from 0 to 3 lands on "Tactics". The colour holds red in its highest byte, 0x1E,
    // then 0xC8, 0x5A and an opaque alpha, which are the values the pixel is compared with below.
    const std::string json = R"([{"nombre":"Zero","link":"https://zero.example/","img":"https://none.invalid/a.png","prob":0},)"
                             R"({"nombre":"Tactics","link":"https://tactics.example/app","img":")" + ServePng(0x1EC85AFF) +
                             R"(","prob":4}])";
    NewServices(SuccessWith({{"json_android", json}}));
    Launch();
    ASSERT_TRUE(runner->RunUntil([this] { return Button() != nullptr; }, 600));
    WaitForServices();
    runner->StepSeconds(1.5f);   // the button checks once a second
    // Background work has to end first; the two frames after it let the engine thread take up the
    // results.
    JoinWorkers();
    runner->Step(2);
    ASSERT_TRUE(Visible()->activeSelf());
    ASSERT_TRUE(Button()->anuncioSelec);
    EXPECT_EQ(Button()->anuncioSelec->nombre, "Tactics");
    ASSERT_TRUE(Button()->imgJuego);

    // The downloaded picture itself is on screen, not the missing-picture checker.
    ASSERT_TRUE(runner->CaptureFrame());
    // The centre of the picture's rectangle is used directly as a pixel position. The tolerance of
    // 3 per channel leaves room for rounding while drawing.
    const glm::vec2 at = Button()->imgJuego->gameObject()->GetComponent<eng::RectTransform>()->worldRect().center();
    const glm::u8vec3 pixel = runner->ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_NEAR(pixel.r, 0x1E, 3);
    EXPECT_NEAR(pixel.g, 0xC8, 3);
    EXPECT_NEAR(pixel.b, 0x5A, 3);

    // Drops what start-up and the menu have recorded, so that the single tap below can be counted.
    analytics->Clear();
    Button()->ClickBoton();
    EXPECT_EQ(openedUrls, std::vector<std::string>{"https://tactics.example/app"});
    const auto taps = EventsNamed("button_tap");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].parameters, (std::vector<platform::AnalyticsParameter>{{"screen_name", "main_menu"},
                                                                              {"button_name", "rate"}}));
}

TEST_F(CrossPromotionTest, AllZeroWeightsDrawNothingAndATapDoesNothing) {
    NewServices(SuccessWith({{"json_android", R"([{"nombre":"a","link":"https://a.example/","prob":0}])"}}));
    Launch();
    ASSERT_TRUE(runner->RunUntil([this] { return Button() != nullptr; }, 600));   // the menu is up
    WaitForServices();
    // Long enough for at least two of the button's checks, which come once a second.
    runner->StepSeconds(2.5f);
    // The list did arrive, so the missing selection below comes from the zero weight and not from
    // a fetch that is still running.
    EXPECT_EQ(Button()->lAnuncios.size(), 1u);
    EXPECT_FALSE(Button()->anuncioSelec);
    Button()->ClickBoton();
    EXPECT_TRUE(openedUrls.empty());
    EXPECT_TRUE(EventsNamed("button_tap").empty());
    EXPECT_FALSE(Visible()->activeSelf());
}

TEST_F(CrossPromotionTest, UnsafeLinkIsNotOpened) {
    NewServices(SuccessWith({{"json_android", R"([{"nombre":"x","link":"file:///etc/passwd","img":"","prob":1}])"}}));
    Launch();
    ASSERT_TRUE(runner->RunUntil([this] { return Button() != nullptr; }, 600));   // the menu is up
    WaitForServices();
    runner->StepSeconds(2.5f);
    // The entry is drawn like any other, having the only weight. The empty list of opened links is
    // therefore the tap's doing, not the result of having nothing selected.
    ASSERT_TRUE(Button()->anuncioSelec);
    Button()->ClickBoton();
    EXPECT_TRUE(openedUrls.empty());
}

TEST_F(CrossPromotionTest, FailedFetchLeavesTheButtonWaiting) {
    platform::ScriptedFetch failure;
    failure.info.lastFetchStatus = platform::FetchStatus::Failure;
    failure.info.lastFetchFailureReason = platform::FailureReason::Throttled;
    // Capturing starts before the launch because the fetch and its log lines belong to start-up.
    eng::LogCapture log;
    NewServices(failure);
    Launch();
    ASSERT_TRUE(runner->RunUntil([this] { return Button() != nullptr; }, 600));   // the menu is up
    // Remote readiness never comes after a failed fetch, so only the service itself is waited for.
    WaitForServices(/*remoteToo=*/false);
    JoinWorkers();
    runner->Step(2);
    EXPECT_EQ(log.Count("Fetch throttled until "), 1);
    // Three more seconds cover several checks of the button. The counts of 1 below then also show
    // that the failure is not reported again and again.
    runner->StepSeconds(3.0f);
    EXPECT_FALSE(FirebaseManager::Instance->IsRemoteReady());
    EXPECT_TRUE(Button()->lAnuncios.empty());
    EXPECT_EQ(log.Count(">>>FetchComplete Failure"), 1);
    EXPECT_EQ(log.Count("Fetch info: last fetch status Failure, failure reason Throttled, throttled until "), 1);
}

}  // namespace
