// The avatar figures: each holds its object on a "held" bone, and in no frame of any of its six
// animations does that object cross the face.
#include "engine/GameObject.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/headless/HeadlessRunner.h"
#include "scenes/AvatarFigures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

using Quad = std::array<glm::vec2, 4>;

// A bone as it is drawn: a rectangle from its origin to its tip, `width` across.
Quad BoneQuad(const eng::BoneData& bone, const eng::BonePose& pose) {
    const float rad = glm::radians(pose.rotation);
    const glm::vec2 along(std::cos(rad), std::sin(rad)), side(-along.y, along.x);
    const glm::vec2 a = pose.origin, b = pose.Tip(bone.length);
    const glm::vec2 half = side * (bone.width * 0.5f * pose.scale.y);
    return {a - half, b - half, b + half, a + half};
}

// Separating axes of two convex quads: true when they overlap by more than a sliver.
bool Overlap(const Quad& p, const Quad& q) {
    for (const Quad* shape : {&p, &q}) {
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 edge = (*shape)[(i + 1) % 4] - (*shape)[i];
            if (glm::length(edge) < 1e-4f) continue;
            const glm::vec2 axis = glm::normalize(glm::vec2(-edge.y, edge.x));
            float pMin = 1e9f, pMax = -1e9f, qMin = 1e9f, qMax = -1e9f;
            for (const glm::vec2& v : p) pMin = std::min(pMin, glm::dot(v, axis)), pMax = std::max(pMax, glm::dot(v, axis));
            for (const glm::vec2& v : q) qMin = std::min(qMin, glm::dot(v, axis)), qMax = std::max(qMax, glm::dot(v, axis));
            if (pMax <= qMin + 1.0f || qMax <= pMin + 1.0f) return false;
        }
    }
    return true;
}

bool DescendsFrom(const eng::SkeletonData& data, int bone, int ancestor) {
    for (int b = bone; b >= 0; b = data.bones[static_cast<std::size_t>(b)].parent)
        if (b == ancestor) return true;
    return false;
}

// Checks every frame of every animation of one avatar's figure.
void ExpectHeldObjectClearOfTheFace(Avatar::eAvatar id) {
    SCOPED_TRACE(static_cast<int>(id));
    const auto data = scenes::AvatarFigureData(id);
    ASSERT_NE(data, nullptr);
    const int held = data->FindBone("held");
    const int head = data->FindBone("head");
    ASSERT_GE(held, 0) << "every figure holds its object on a bone named held";
    ASSERT_GE(head, 0);
    auto* figure = eng::GameObject::Create("figure")->AddComponent<eng::SkeletonFigure>(data);
    for (const char* name : {"idle", "idleStart", "victoryReaction", "victory", "defeatReaction", "defeat"}) {
        ASSERT_NE(figure->SetAnimation(0, name, false), nullptr) << name;
        const float duration = data->FindAnimation(name)->duration;
        for (float t = 0.0f; t <= duration; t += 0.05f) {
            const auto& pose = figure->pose();
            const Quad face = BoneQuad(data->bones[static_cast<std::size_t>(head)], pose[static_cast<std::size_t>(head)]);
            for (std::size_t b = 0; b < data->bones.size(); ++b) {
                if (!DescendsFrom(*data, static_cast<int>(b), held) || data->bones[b].width <= 0) continue;
                EXPECT_FALSE(Overlap(BoneQuad(data->bones[b], pose[b]), face))
                    << name << " at " << t << " s: '" << data->bones[b].name << "' crosses the face";
            }
            figure->Advance(0.05f);
        }
    }
}

TEST(AvatarFiguresTest, TheHeldObjectNeverCrossesTheFace) {
    eng::HeadlessRunner runner;
    for (Avatar::eAvatar id : {Avatar::eAvatar::brastok, Avatar::eAvatar::ysmerai, Avatar::eAvatar::dorwent,
                               Avatar::eAvatar::halvira})
        ExpectHeldObjectClearOfTheFace(id);
}

}  // namespace
