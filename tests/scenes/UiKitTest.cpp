// The shell's small builders: a node stands exactly where its box puts it, as if each of the
// box's values had been given to its rect one after the other.
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/RectTransform.h"
#include "scenes/UiKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using scenes::ui::Box;

// The rect of a box given value by value, as a builder would without the one-step setter.
eng::RectTransform* StepByStep(eng::Transform* parent, const Box& box) {
    auto* rt = eng::GameObject::Create("Reference", parent)->AddComponent<eng::RectTransform>();
    rt->SetAnchors(box.anchorMin, box.anchorMax);
    rt->SetPivot(box.pivot);
    rt->SetSizeDelta(box.size);
    rt->SetAnchoredPosition(box.position);
    return rt;
}

bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(UiKitTest, ANodeStandsWhereItsBoxPutsIt) {
    eng::HeadlessRunner runner(1280, 720, 60);
    runner.BuildScene([] {
        const std::vector<Box> boxes = {
            Box::Center({0, 0}, {100, 40}),
            Box::At({0, 1}, {12.5f, -7.25f}, {300, 62}),
            Box::At({1, 0.5f}, {-14, 0}, {96, 46}),
            Box::Fill(5),
            {{0, 0.45f}, {1, 1}, {0, 0.5f}, {74, -1}, {-150, 0}},
            {{0.42f, 0}, {0.96f, 0}, {0.5f, 0}, {0, 136}, {0, 80}},
            {{0.27f, 0.5f}, {0.27f, 0.5f}, {0.32f, 0.97f}, {0.1f, 40}, {560, 560}},
        };
        // Under a plain rect, and under a node that sits off its parent's centre.
        eng::GameObject* top = scenes::ui::Node(nullptr, "Top", Box::Center({3, -2}, {1000, 640}));
        eng::GameObject* inner = scenes::ui::Node(&top->transform, "Inner", {{0.1f, 0.2f}, {0.9f, 0.7f}, {0.25f, 0.75f}, {7, 9}, {-20, 10}});
        for (eng::GameObject* parent : {top, inner})
            for (const Box& box : boxes) {
                const auto* node = scenes::ui::Node(&parent->transform, "Node", box)->GetComponent<eng::RectTransform>();
                const auto* reference = StepByStep(&parent->transform, box);
                ASSERT_NE(node, nullptr);
                EXPECT_EQ(node->anchorMin(), reference->anchorMin());
                EXPECT_EQ(node->anchorMax(), reference->anchorMax());
                EXPECT_EQ(node->pivot(), reference->pivot());
                EXPECT_EQ(node->sizeDelta(), reference->sizeDelta());
                // Read back through the parent's reference point, which may round the last bit.
                EXPECT_NEAR(node->anchoredPosition().x, box.position.x, 1e-4f);
                EXPECT_NEAR(node->anchoredPosition().y, box.position.y, 1e-4f);
                EXPECT_EQ(node->anchoredPosition(), reference->anchoredPosition());
                EXPECT_TRUE(SameBits(node->transform().localPosition(), reference->transform().localPosition()))
                    << box.anchorMin.x << "," << box.anchorMin.y << " under " << parent->name;
                EXPECT_EQ(node->rect().size(), reference->rect().size());
            }
    });
}

// A picture is found by its name in the pictures folder, also in a folder given beforehand, and
// any name whose file is not there gives the plain (empty) picture.
TEST(UiKitTest, APictureIsItsFileWhenTheFileIsThere) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "uikit_pictures";
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    fs::create_directories(folder / "notafile.png");
    for (const char* file : {"flag.png", "sub/seal.png", "plain"}) std::ofstream(folder / file) << "x";
    struct Case {
        const char* name;
        bool found;
    };
    for (const Case& c : {Case{"flag", true}, Case{"sub/seal", true}, Case{"seal", false}, Case{"plain", false},
                          Case{"notafile", false}, Case{"flag.png", false}, Case{"", false}})
        for (const fs::path& at : {folder, fs::path(folder.string() + "/")}) {
            const eng::Picture expected = c.found ? eng::Picture{c.name} : eng::Picture{};
            EXPECT_EQ(scenes::ui::PictureIn(at, c.name), expected) << c.name << " in " << at;
        }
    // The shipped folder, through the plain look-up.
    EXPECT_EQ(scenes::ui::PictureNamed("panel"), eng::Picture{"panel"});
    EXPECT_EQ(scenes::ui::PictureNamed("no_such_picture"), eng::Picture{});
    EXPECT_EQ(scenes::ui::PicturesFolder(), eng::AssetsDir() / "pictures");
    fs::remove_all(folder);
}

}  // namespace
