#pragma once
// A headless engine with the event system and one 1280x720 canvas, plus builders for
// rect elements, as the UI and input tests use them.
#include "engine/headless/HeadlessRunner.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EventSystem::Install();
        eng::EventSystem::Get().screenPointToRay = nullptr;
        canvasObject = eng::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<eng::Canvas>();
        canvas->SetReferenceResolution({1280, 720});
    }
    // An element of size w x h whose centre sits at (x, y) screen pixels (canvas centred anchors).
    eng::GameObject* Element(const std::string& name, float x, float y, float w, float h,
                             eng::GameObject* parent = nullptr) {
        auto* go = eng::GameObject::Create(name, parent ? &parent->transform : &canvasObject->transform);
        auto* rt = go->AddComponent<eng::RectTransform>();
        rt->SetSizeDelta({w, h});
        glm::vec2 origin = parent ? glm::vec2(0.0f) : glm::vec2(640, 360);
        rt->SetAnchoredPosition(glm::vec2(x, y) - origin);
        return go;
    }
    eng::GameObject* ImageElement(const std::string& name, float x, float y, float w, float h,
                                  eng::GameObject* parent = nullptr) {
        auto* go = Element(name, x, y, w, h, parent);
        go->AddComponent<eng::Image>();
        return go;
    }

    eng::HeadlessRunner runner{1280, 720, 60};
    eng::GameObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;
};

}  // namespace uitest
