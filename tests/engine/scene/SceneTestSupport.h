#pragma once
// A headless runner with a main camera, and pixel look-ups at world points through that camera.
#include "engine/GameObject.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/PictureLibrary.h"
#include "engine/scene/SceneCamera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scenetest {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;
inline const glm::u8vec3 kBackgroundPixel{0, 0, 51};
inline const glm::u8vec3 kRedPixel{255, 0, 0};
inline const glm::u8vec3 kGreenPixel{0, 255, 0};
inline const glm::u8vec3 kBluePixel{0, 0, 255};
inline const glm::u8vec3 kWhitePixel{255, 255, 255};
inline const glm::u8vec3 kYellowPixel{255, 255, 0};

// Picture in four 2x2 blocks: red, green on the top row; blue, white below (SDL's software
// renderer never samples the last texel row and column, so one-texel blocks would not show).
inline void DefineFourColours(const std::string& name) {
    std::vector<std::uint32_t> pixels(16);
    const std::uint32_t blocks[2][2] = {{0xFF0000FF, 0x00FF00FF}, {0x0000FFFF, 0xFFFFFFFF}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels[static_cast<std::size_t>(y * 4 + x)] = blocks[y / 2][x / 2];
    eng::PictureLibrary::Define(name, 4, 4, std::move(pixels));
}

class SceneFrame : public testing::Test {
protected:
    SceneFrame() : runner(kWidth, kHeight) {}

    // Builds a scene whose first object is a main camera at `position` pitched by `pitch` degrees.
    void Build(const std::function<void()>& content, float pitch = 0.0f, glm::vec3 position = {0.0f, 0.0f, -10.0f}) {
        runner.BuildScene([&] {
            eng::GameObject* go = eng::GameObject::Create("Main Camera");
            go->transform.SetLocalPosition(position);
            go->transform.SetLocalEulerAngles({pitch, 0.0f, 0.0f});
            camera = go->AddComponent<eng::SceneCamera>();
            camera->backgroundColor = eng::Color::FromRGBA8(0, 0, 51);
            content();
        });
    }

    glm::vec2 ScreenAt(const glm::vec3& world) {
        const auto screen = camera->WorldToScreenPoint(world);
        EXPECT_TRUE(screen.has_value());
        return screen ? glm::vec2(*screen) : glm::vec2(-1.0f);
    }

    glm::u8vec3 PixelAt(const glm::vec3& world) {
        const glm::vec2 screen = ScreenAt(world);
        return runner.ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    eng::HeadlessRunner runner;
    eng::SceneCamera* camera = nullptr;
};

}  // namespace scenetest
