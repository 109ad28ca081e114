/*
 * Builds small scenes, renders them through the headless runner and reads back pixels at known
 * world or screen points. The scenes cover the drawing order, pictures found by name or missing,
 * scrolling patterns, text layout, the UI canvas and a scene without a camera. Simulation and
 * drawing are separate: Step advances game time, while the capture calls draw the current state,
 * so several tests change something and capture again without a step. Exact colours are compared
 * at points well inside a shape, and text is judged by counting pixels.
 */
#include "SceneTestSupport.h"

#include "engine/Log.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Shapes.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/OutlineRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextMesh.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace {

using namespace scenetest;
namespace fs = std::filesystem;

// The object stays at x = y = 0, so min and max are world coordinates as well as local ones; only
// the depth comes from the transform.
eng::GameObject* AddSquare(const char* name, glm::vec2 min, glm::vec2 max, float z, const eng::Color& color,
                           int sortingOrder = 0) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform.SetLocalPosition({0.0f, 0.0f, z});
    const std::vector<glm::vec2> outline{min, {max.x, min.y}, max, {min.x, max.y}};
    auto* mesh = go->AddComponent<eng::MeshRenderer>(eng::PolygonMesh::FromOutline(outline));
    mesh->materials.main().color = color;
    mesh->sortingOrder = sortingOrder;
    return go;
}

// Looser than the exact comparisons elsewhere, so that pixels of the digit slightly blended with
// the background still count.
bool IsYellowish(glm::u8vec3 p) { return p.r > 200 && p.g > 200 && p.b < 100; }

TEST_F(SceneFrame, SmallSceneOfEveryRendererLandsOnTheExpectedPixels) {
    DefineFourColours("test four colours");
    eng::OutlineRenderer* outline = nullptr;
    eng::TextMesh* text = nullptr;
    eng::ParticleSystem* particles = nullptr;
    Build(
        [&] {
            AddSquare("Land", {-6, -3}, {-3, 0}, 0.0f, eng::Color::Red());

            eng::GameObject* border = eng::GameObject::Create("Border");
            outline = border->AddComponent<eng::OutlineRenderer>();
            // Segment i runs from point i to the next one and the last closes the loop: 0 is the
            // bottom, 1 the right, 2 the top, 3 the left.
            outline->points = {{-2, -3, 0}, {1, -3, 0}, {1, 0, 0}, {-2, 0, 0}};
            outline->width = 0.3f;
            outline->SetAllSegments(true, eng::Color::Green());
            outline->SetSegment(2, false, eng::Color::Green());   // top
            outline->SetSegment(3, true, eng::Color(1, 1, 0));    // left

            eng::GameObject* badge = eng::GameObject::Create("Badge");
            badge->transform.SetLocalPosition({4.0f, -1.5f, 0.0f});
            auto* sprite = badge->AddComponent<eng::SpriteRenderer>(eng::Picture{"test four colours"});
            sprite->size = {2.4f, 2.4f};

            eng::GameObject* number = eng::GameObject::Create("Number");
            number->transform.SetLocalPosition({-4.5f, 2.0f, 0.0f});
            text = number->AddComponent<eng::TextMesh>("8");
            text->color = eng::Color(1, 1, 0);
            text->fontSize = 64;
            text->characterSize = 0.03f;

            eng::GameObject* effect = eng::GameObject::Create("Effect");
            effect->transform.SetLocalPosition({1.5f, 2.5f, 0.0f});
            particles = effect->AddComponent<eng::ParticleSystem>();
            // Without speed the burst stays where it was born, so its colour can be read at the
            // object's position.
            particles->startSpeed = 0.0f;
            particles->startSize = 1.0f;
            particles->startColor = eng::Color(0, 1, 1);
            particles->burstCount = 5;
            particles->rateOverTime = 0.0f;
            particles->startLifetime = 10.0f;
        },
        10.0f);
    // The burst comes with a frame, so there would be no particles to draw without this step.
    runner.Step();
    ASSERT_EQ(particles->particleCount(), 5);
    ASSERT_TRUE(runner.Capture(testing::TempDir() + "scene_small.png"));

    EXPECT_EQ(PixelAt({-4.5f, -1.5f, 0}), kRedPixel);
    EXPECT_EQ(PixelAt({-0.5f, -3.0f, 0}), kGreenPixel);         // outline: bottom
    EXPECT_EQ(PixelAt({1.0f, -1.5f, 0}), kGreenPixel);          // right
    EXPECT_EQ(PixelAt({-2.0f, -1.5f, 0}), kYellowPixel);        // left, own colour
    EXPECT_EQ(PixelAt({-0.5f, 0.0f, 0}), kBackgroundPixel);     // switched-off top
    EXPECT_EQ(PixelAt({-0.5f, -1.5f, 0}), kBackgroundPixel);    // inside
    // The badge is 2.4 wide around (4, -1.5), so the centres of its four quarters lie 0.6 from
    // there: 4 - 0.6 = 3.4 and -1.5 + 0.6 = -0.9.
    EXPECT_EQ(PixelAt({3.4f, -0.9f, 0}), kRedPixel);            // picture, top left
    EXPECT_EQ(PixelAt({4.6f, -0.9f, 0}), kGreenPixel);
    EXPECT_EQ(PixelAt({3.4f, -2.1f, 0}), kBluePixel);
    EXPECT_EQ(PixelAt({4.6f, -2.1f, 0}), kWhitePixel);
    EXPECT_EQ(PixelAt({1.5f, 2.5f, 0}), glm::u8vec3(0, 255, 255));  // particles
    EXPECT_EQ(PixelAt({6.0f, 3.5f, 0}), kBackgroundPixel);

    // The digit's ink lies within its laid-out box around the object's origin, and nowhere else.
    const glm::vec2 half = text->WorldSize() * 0.5f;
    // A text without a real size would shrink the box to almost nothing and make the counts below
    // meaningless.
    ASSERT_GT(half.y, 0.5f);
    const glm::vec2 low = ScreenAt({-4.5f - half.x, 2.0f - half.y, 0});
    const glm::vec2 high = ScreenAt({-4.5f + half.x, 2.0f + half.y, 0});
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!IsYellowish(runner.ReadPixel(x, y))) continue;
            // One pixel of slack on each side allows for rounding at the edges of the box.
            const bool inBox = x >= low.x - 1 && x <= high.x + 1 && y >= low.y - 1 && y <= high.y + 1;
            (inBox ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 40);
    // The outline's yellow left side is the only other yellow.
    const glm::vec2 sideLow = ScreenAt({-2.2f, -3.2f, 0});
    // The left side is 0.3 wide around x = -2, so it reaches from -2.15 to -1.85. The box from
    // -2.2 to -1.8 encloses it, and its area in pixels is the upper limit for yellow outside the
    // digit.
    const glm::vec2 sideHigh = ScreenAt({-1.8f, 0.2f, 0});
    const int sideArea = static_cast<int>((sideHigh.x - sideLow.x + 2) * (sideHigh.y - sideLow.y + 2));
    EXPECT_LE(outside, sideArea);
}

// First and second mean the order of creation, which is also the order of enabling. A smaller z is
// nearer to the camera.
struct PainterCase {
    const char* what;
    float firstZ;
    int firstOrder;
    float secondZ;
    int secondOrder;
    glm::u8vec3 expected;  // the first square is green, the second red
    // GoogleTest finds this by name and prints the description for a failed case instead of the
    // raw bytes of the struct.
    friend void PrintTo(const PainterCase& c, std::ostream* os) { *os << c.what; }
};

class PainterOrder : public SceneFrame, public testing::WithParamInterface<PainterCase> {};

// Both squares cover the same area around the centre, so the pixel there shows whichever was
// painted last.
TEST_P(PainterOrder, DecidesWhichSquareCoversTheScreenCentre) {
    const PainterCase& c = GetParam();
    Build([&] {
        AddSquare("First", {-1, -1}, {1, 1}, c.firstZ, eng::Color::Green(), c.firstOrder);
        AddSquare("Second", {-1, -1}, {1, 1}, c.secondZ, eng::Color::Red(), c.secondOrder);
    });
    runner.Step();
    ASSERT_TRUE(runner.CaptureFrame());
    EXPECT_EQ(runner.ReadPixel(kWidth / 2, kHeight / 2), c.expected) << c.what;
}

// The sorting order decides first, then the depth, then the enabling order. In the third case the
// square at z = 3 with order 1 covers the one at z = -3 with order 0.
INSTANTIATE_TEST_SUITE_P(
    SceneFrame, PainterOrder,
    testing::Values(PainterCase{"nearer made first", -2.0f, 0, 2.0f, 0, kGreenPixel},
                    PainterCase{"nearer made second", 2.0f, 0, -2.0f, 0, kRedPixel},
                    PainterCase{"farther with a higher sorting order", 3.0f, 1, -3.0f, 0, kGreenPixel},
                    PainterCase{"nearer with a lower sorting order", -3.0f, -1, 3.0f, 0, kRedPixel},
                    PainterCase{"same depth and order: enable order", 0.0f, 0, 0.0f, 0, kRedPixel}));

TEST_F(SceneFrame, MissingPictureShowsThePlaceholderWithOneLogLine) {
    eng::LogCapture log;
    Build([&] {
        for (float x : {-2.0f, 2.0f}) {
            eng::GameObject* go = eng::GameObject::Create("Missing");
            go->transform.SetLocalPosition({x, 0.0f, 0.0f});
            go->AddComponent<eng::SpriteRenderer>(eng::Picture{"no_such_picture"})->size = {3.0f, 3.0f};
        }
    });
    runner.Step();
    ASSERT_TRUE(runner.CaptureFrame());
    // A second frame shows that the error is logged once for the name, neither once per sprite nor
    // once per frame.
    runner.Step();
    ASSERT_TRUE(runner.CaptureFrame());
    EXPECT_EQ(log.Count("no_such_picture"), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    // The magenta-and-black checker, on both sprites.
    for (float x : {-2.0f, 2.0f}) {
        int magenta = 0, black = 0;
        // About 25 samples along one row inside the 3-unit sprite. Asking for more than three of
        // each colour leaves the exact size and phase of the checker open.
        for (float dx = -1.2f; dx <= 1.2f; dx += 0.1f) {
            const glm::u8vec3 p = PixelAt({x + dx, 0.3f, 0.0f});
            magenta += p == glm::u8vec3(255, 0, 255);
            black += p == glm::u8vec3(0, 0, 0);
        }
        EXPECT_GT(magenta, 3) << x;
        EXPECT_GT(black, 3) << x;
    }
}

// An assets folder of its own holding pictures/orange.png, for the length of one test.
class AssetsFolder {
public:
    AssetsFolder() : root_(fs::path(testing::TempDir()) / "scene_assets") {
        // Succeeds as well when the folder is left from an earlier run.
        fs::create_directories(root_ / "pictures");
        eng::OffscreenTarget picture(8, 8);
        // 128 / 255 is used instead of 0.5 so that the stored byte is exactly 128, which the test
        // later compares.
        picture.Clear({1.0f, 128.0f / 255.0f, 0.0f, 1.0f});
        picture.SavePng((root_ / "pictures" / "orange.png").string());
        const char* old = std::getenv("OSTRANE_ASSETS");
        // Copied before setenv below, which may invalidate the pointer that getenv returned.
        if (old) previous_ = old;
        hadPrevious_ = old != nullptr;
        setenv("OSTRANE_ASSETS", root_.c_str(), 1);
    }
    // Runs even when a failed ASSERT leaves the test early, so the changed environment, which the
    // whole process shares, does not reach later tests.
    ~AssetsFolder() {
        if (hadPrevious_)
            setenv("OSTRANE_ASSETS", previous_.c_str(), 1);
        else
            unsetenv("OSTRANE_ASSETS");
    }

private:
    fs::path root_;
    std::string previous_;
    // Kept apart from the text, because a variable that was set but empty must be restored as such
    // and not removed.
    bool hadPrevious_ = false;
};

TEST_F(SceneFrame, PictureByNameComesFromThePicturesFolderInColourOrGrey) {
    // Has to exist before the scene asks for the picture, and until the last capture.
    AssetsFolder assets;
    eng::LogCapture log;
    Build([&] {
        eng::GameObject* left = eng::GameObject::Create("Colour");
        left->transform.SetLocalPosition({-2.0f, 0.0f, 0.0f});
        left->AddComponent<eng::SpriteRenderer>(eng::Picture{"orange"})->size = {3.0f, 3.0f};
        eng::GameObject* right = eng::GameObject::Create("Grey");
        right->transform.SetLocalPosition({2.0f, 0.0f, 0.0f});
        auto* grey = right->AddComponent<eng::SpriteRenderer>(eng::Picture{"orange"});
        grey->size = {3.0f, 3.0f};
        grey->greyscale = true;
    });
    runner.Step();
    ASSERT_TRUE(runner.CaptureFrame());
    // No error means that the file was found and the placeholder was not used.
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(PixelAt({-2.0f, 0.0f, 0.0f}), glm::u8vec3(255, 128, 0));
    const glm::u8vec3 grey = PixelAt({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    // A plain average of 255, 128 and 0 is about 127, so this bound accepts various weightings but
    // not a nearly black result.
    EXPECT_GT(grey.r, 100);
}

TEST_F(SceneFrame, PatternScrollsWithGameTime) {
    // Left half red, right half blue, one tile every 2 units.
    std::vector<std::uint32_t> pixels(16);
    for (int i = 0; i < 16; ++i) pixels[static_cast<std::size_t>(i)] = (i % 4) < 2 ? 0xFF0000FF : 0x0000FFFF;
    eng::PictureLibrary::Define("test halves", 4, 4, std::move(pixels));
    Build([&] {
        // The green base colour would show up in the pixels if the pattern were not drawn over it.
        eng::GameObject* land = AddSquare("Land", {0, 0}, {2, 2}, 0.0f, eng::Color::Green());
        eng::Material& m = land->GetComponent<eng::MeshRenderer>()->materials.main();
        m.pattern = eng::Picture{"test halves"};
        m.patternScale = {0.5f, 0.5f};
        m.patternSpeed = {0.5f, 0.0f};
    });
    ASSERT_TRUE(runner.CaptureFrame());
    EXPECT_EQ(PixelAt({0.5f, 1.0f, 0.0f}), kRedPixel);
    EXPECT_EQ(PixelAt({1.5f, 1.0f, 0.0f}), kBluePixel);
    // At x = 0.5 the tile position is 0.5 * 0.5 = 0.25, in the red half. A second at speed 0.5
    // shifts it by half a tile into the blue half. Half a tile gives the same picture either way,
    // so the direction of scrolling is not tested.
    runner.Step(runner.hz());  // one second: half a tile further
    ASSERT_TRUE(runner.CaptureFrame());
    EXPECT_EQ(PixelAt({0.5f, 1.0f, 0.0f}), kBluePixel);
    EXPECT_EQ(PixelAt({1.5f, 1.0f, 0.0f}), kRedPixel);
}

TEST_F(SceneFrame, WorldTextIsLaidOutOnlyWhenItsTextChanges) {
    eng::TextMesh* text = nullptr;
    Build([&] { text = eng::GameObject::Create("Number")->AddComponent<eng::TextMesh>("12"); });
    for (int i = 0; i < 3; ++i) {
        runner.Step();
        ASSERT_TRUE(runner.CaptureFrame());
    }
    EXPECT_EQ(text->LayoutCount(), 1);
    // Colour is not part of the layout, so changing it must leave the count alone.
    text->color = eng::Color::Red();
    ASSERT_TRUE(runner.CaptureFrame());
    EXPECT_EQ(text->LayoutCount(), 1);
    text->SetText("13");
    ASSERT_TRUE(runner.CaptureFrame());
    // The second capture after the change must reuse the new layout, or the count would reach 3.
    ASSERT_TRUE(runner.CaptureFrame());
    EXPECT_EQ(text->LayoutCount(), 2);
}

TEST_F(SceneFrame, UiCanvasDrawsOverTheWorldUntilItIsHidden) {
    eng::GameObject* canvas = nullptr;
    Build([&] {
        AddSquare("Land", {-20, -20}, {20, 20}, 0.0f, eng::Color::Red());
        canvas = eng::GameObject::Create("Canvas");
        // A reference resolution equal to the screen size makes one canvas unit one pixel.
        canvas->AddComponent<eng::Canvas>()->SetReferenceResolution({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        auto* panel = eng::GameObject::Create("panel", &canvas->transform);
        auto* rt = panel->AddComponent<eng::RectTransform>();
        rt->SetSizeDelta({50, 50});
        // Positions count from the middle of the canvas, so the panel's centre lands on pixel (35,
        // 35). With a size of 50 it covers 10 to 60 both ways: (30, 30) is inside, (100, 100)
        // outside.
        rt->SetAnchoredPosition({35.0f - kWidth / 2.0f, 35.0f - kHeight / 2.0f});
        panel->AddComponent<eng::Image>()->color = eng::Color::Green();
    });
    ASSERT_TRUE(runner.CaptureFrame());
    EXPECT_EQ(runner.ReadPixel(30, 30), kGreenPixel);
    EXPECT_EQ(runner.ReadPixel(100, 100), kRedPixel);
    // Hiding the parent must hide the panel too, and already in the next capture, without a step
    // between.
    canvas->SetActive(false);
    ASSERT_TRUE(runner.CaptureFrame());
    EXPECT_EQ(runner.ReadPixel(30, 30), kRedPixel);
}

TEST_F(SceneFrame, WithoutACameraOnlyTheBackgroundAndUiAreDrawn) {
    // Calls the runner directly instead of the fixture's Build, so the scene holds no camera. The
    // square is large enough to cover the centre if the world were drawn after all.
    runner.BuildScene([] { AddSquare("Land", {-20, -20}, {20, 20}, 0.0f, eng::Color::Red()); });
    ASSERT_TRUE(runner.CaptureFrame());
    const eng::Color bg = eng::SceneDrawer::kNoCameraBackground;
    // Adding 0.5 before the cast rounds to the nearest byte: a channel of 0.5 gives 127.5 + 0.5 =
    // 128.
    EXPECT_EQ(runner.ReadPixel(kWidth / 2, kHeight / 2),
              glm::u8vec3(static_cast<int>(bg.r * 255 + 0.5f), static_cast<int>(bg.g * 255 + 0.5f),
                          static_cast<int>(bg.b * 255 + 0.5f)));
}

}  // namespace
