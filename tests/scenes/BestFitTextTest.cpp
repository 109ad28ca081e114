// A best-fit label shrinks to fit its rect and grows back, following changes of its text, of its
// font size, of its rect and of the label itself (a label removed and another added on the same object).
#include "engine/GameObject.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/BestFitText.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

eng::Text* AddLabel(eng::GameObject* go, const std::string& text) {
    auto* label = go->AddComponent<eng::Text>();
    label->SetText(text);
    label->SetFontSize(30);
    label->wrap = false;
    return label;
}

using Step = std::function<void()>;   // runs one frame

struct FitCase {
    const char* what;
    // Changes the screen after quiet frames; returns the label to check.
    std::function<eng::Text*(eng::GameObject*, eng::Text*, const Step&)> apply;
    bool shrunk;   // whether the label ends below its largest size
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.what; }

class BestFitTextTest : public ::testing::TestWithParam<FitCase> {
protected:
    eng::HeadlessRunner runner{1280, 720, 60};
};

TEST_P(BestFitTextTest, TheLabelFitsAfterAChange) {
    const FitCase& c = GetParam();
    auto* canvasObject = eng::GameObject::Create("Canvas");
    canvasObject->AddComponent<eng::Canvas>();
    auto* go = eng::GameObject::Create("Caption", &canvasObject->transform);
    go->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 40});
    eng::Text* label = AddLabel(go, "Short");
    go->AddComponent<scenes::BestFitText>(30, 8);
    runner.Step(5);
    ASSERT_EQ(label->fontSize, 30);
    eng::Text* checked = c.apply(go, label, [this] { runner.Step(); });
    runner.Step(2);
    EXPECT_TRUE(scenes::BestFitText::Fits(*checked)) << c.what << ": " << checked->fontSize;
    EXPECT_EQ(checked->fontSize < 30, c.shrunk) << c.what << ": " << checked->fontSize;
    // A label made now with the same text, settings and rect is fitted to the same size.
    auto* freshObject = eng::GameObject::Create("Fresh", &canvasObject->transform);
    freshObject->AddComponent<eng::RectTransform>()->SetSizeDelta(checked->rectTransform()->size());
    eng::Text* fresh = AddLabel(freshObject, checked->text);
    fresh->wrap = checked->wrap;
    fresh->lineSpacing = checked->lineSpacing;
    freshObject->AddComponent<scenes::BestFitText>(30, 8);
    runner.Step(2);
    EXPECT_EQ(checked->fontSize, fresh->fontSize) << c.what;
    if (checked->fontSize < 30) {
        checked->SetFontSize(checked->fontSize + 1);   // the largest size that fits: one point more does not
        EXPECT_FALSE(scenes::BestFitText::Fits(*checked)) << c.what;
    }
}

TEST(BestFitTextScreenTest, ALabelAheadOfItsCanvasRefitsInTheFrameOfANewScreenSize) {
    // The label is made before its canvas, so its late call comes first in the frame: it must see
    // the new screen size itself (its rect spans the canvas's width less 1080 units).
    eng::HeadlessRunner runner{1280, 720, 60};
    auto* go = eng::GameObject::Create("Caption");
    auto* rect = go->AddComponent<eng::RectTransform>();
    eng::Text* label = AddLabel(go, "Short");
    go->AddComponent<scenes::BestFitText>(30, 8);
    auto* canvasObject = eng::GameObject::Create("Canvas");
    canvasObject->AddComponent<eng::Canvas>();
    go->transform.SetParent(&canvasObject->transform);
    rect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    rect->SetSizeDelta({-1080.0f, 40.0f});
    runner.Step(5);
    ASSERT_EQ(label->fontSize, 30);
    for (const int width : {960, 1280, 1100, 1280}) {
        SCOPED_TRACE(width);
        runner.engine().screenWidth = width;
        runner.Step();
        EXPECT_TRUE(scenes::BestFitText::Fits(*label)) << label->fontSize;
        if (label->fontSize < 30) {
            label->SetFontSize(label->fontSize + 1);   // the largest size that fits: one point more does not
            EXPECT_FALSE(scenes::BestFitText::Fits(*label));
            label->SetFontSize(label->fontSize - 1);
        }
        runner.Step(2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BestFitTextTest,
    ::testing::Values(
        FitCase{"a longer text",
                [](eng::GameObject*, eng::Text* label, const Step&) {
                    label->SetText("A much longer caption here");
                    return label;
                },
                true},
        FitCase{"a text of the same length on two lines",
                [](eng::GameObject*, eng::Text* label, const Step&) {
                    label->SetText("Sh\nrt");
                    return label;
                },
                true},
        FitCase{"a longer text, a frame later a shorter one",
                [](eng::GameObject*, eng::Text* label, const Step& step) {
                    label->SetText("A much longer caption here");
                    step();
                    label->SetText("A longer caption");
                    return label;
                },
                true},
        FitCase{"a font size written by hand",
                [](eng::GameObject*, eng::Text* label, const Step&) {
                    label->SetFontSize(9);
                    return label;
                },
                false},
        FitCase{"a narrower rect",
                [](eng::GameObject* go, eng::Text* label, const Step&) {
                    go->GetComponent<eng::RectTransform>()->SetSizeDelta({40, 40});
                    return label;
                },
                true},
        FitCase{"a narrower parent",
                [](eng::GameObject* go, eng::Text* label, const Step& step) {
                    auto* parent = eng::GameObject::Create("Holder", go->transform.parent());
                    parent->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 40});
                    go->transform.SetParent(&parent->transform);
                    go->GetComponent<eng::RectTransform>()->SetAnchors({0, 0}, {1, 1});
                    go->GetComponent<eng::RectTransform>()->SetSizeDelta({0, 0});
                    step();
                    step();
                    parent->GetComponent<eng::RectTransform>()->SetSizeDelta({40, 40});
                    return label;
                },
                true},
        FitCase{"a rect narrowed by its column's padding",
                [](eng::GameObject* go, eng::Text* label, const Step& step) {
                    auto* column = eng::GameObject::Create("Column", go->transform.parent());
                    column->AddComponent<eng::RectTransform>()->SetSizeDelta({200, 40});
                    // Each child as wide as the column inside its padding.
                    auto* group = column->AddComponent<eng::VerticalLayoutGroup>();
                    group->childControlWidth = group->childForceExpandWidth = true;
                    go->transform.SetParent(&column->transform);
                    step();
                    step();
                    // Read by the canvas's pass only: the pass resizes the label's rect.
                    group->padding.left = 160;
                    return label;
                },
                true},
        FitCase{"another label on the object",
                [](eng::GameObject* go, eng::Text* label, const Step&) {
                    eng::Destroy(label);
                    return AddLabel(go, "Another much longer caption");
                },
                true},
        FitCase{"a short text again after a long one",
                [](eng::GameObject*, eng::Text* label, const Step&) {
                    label->SetText("A much longer caption here");
                    label->SetFontSize(9);
                    label->SetText("Tiny");
                    return label;
                },
                false}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
