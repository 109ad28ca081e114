#include "scenes/AvatarFigures.h"

#include <array>
#include <map>
#include <string>

namespace scenes {
namespace {

using eng::BoneData;
using eng::BoneTimeline;
using eng::Color;
using Kind = BoneTimeline::Kind;

Color Rgb(int r, int g, int b) {
    return Color::FromRGBA8(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

// What makes one avatar look like itself.
struct Look {
    float torsoLength, torsoWidth, legLength;
    Color skin, tunic, belt, legs, boots, sleeves, hair;
};

// Builds the bones shared by every figure: an invisible hip root, legs, body, arms and head.
// Bones are drawn in index order, so the right arm (and what it holds) goes over the body.
struct FigureBuilder {
    eng::SkeletonData data;

    int Add(const std::string& name, int parent, glm::vec2 at, float rotation, float length, float width, Color c) {
        data.bones.push_back(BoneData{name, parent, at, rotation, length, width, c});
        return static_cast<int>(data.bones.size()) - 1;
    }
    int Bone(const std::string& name) const { return data.FindBone(name); }

    void Base(const Look& l) {
        const int hips = Add("hips", -1, {0, 0}, 90, 0, 0, Color::Clear());
        const int legL = Add("legL", hips, {4, 0.22f * l.torsoWidth}, 175, l.legLength, 0.3f * l.torsoWidth, l.legs);
        const int legR = Add("legR", hips, {4, -0.22f * l.torsoWidth}, 185, l.legLength, 0.3f * l.torsoWidth, l.legs);
        Add("footL", legL, {l.legLength - 6, 0}, -90, 24, 15, l.boots);
        Add("footR", legR, {l.legLength - 6, 0}, 90, 24, 15, l.boots);
        const int body = Add("body", hips, {-6, 0}, 0, l.torsoLength, l.torsoWidth, l.tunic);
        Add("belt", body, {10, 0}, 0, 10, l.torsoWidth + 4, l.belt);
        const float shoulder = l.torsoLength - 12;
        const int armL = Add("armL", body, {shoulder, 0.5f * l.torsoWidth + 3}, 160, 52, 17, l.sleeves);
        Add("handL", armL, {50, 0}, 0, 15, 17, l.skin);
        const int head = Add("head", body, {l.torsoLength + 2, 0}, 0, 50, 46, l.skin);
        Add("hairBack", head, {30, 0}, 0, 22, 50, l.hair);
        Add("eyeL", head, {26, 10}, 0, 8, 6, Rgb(30, 26, 40));
        Add("eyeR", head, {26, -10}, 0, 8, 6, Rgb(30, 26, 40));
        Add("mouth", head, {12, 6}, -90, 12, 4, Rgb(150, 60, 60));
        const int armR = Add("armR", body, {shoulder, -0.5f * l.torsoWidth - 3}, -160, 52, 17, l.sleeves);
        Add("handR", armR, {50, 0}, 0, 15, 17, l.skin);
    }
};

std::shared_ptr<eng::SkeletonData> BuildBrastok() {
    FigureBuilder f;
    f.Base({96, 70, 62, Rgb(222, 170, 130), Rgb(176, 52, 46), Rgb(92, 60, 34), Rgb(90, 70, 52), Rgb(60, 40, 28),
            Rgb(150, 44, 40), Rgb(120, 70, 30)});
    const int head = f.Bone("head");
    f.Add("helmet", head, {36, 0}, 0, 18, 54, Rgb(150, 156, 168));
    f.Add("hornL", head, {44, 24}, 50, 26, 9, Rgb(240, 230, 205));
    f.Add("hornR", head, {44, -24}, -50, 26, 9, Rgb(240, 230, 205));
    f.Add("beard", head, {2, 0}, 180, 14, 40, Rgb(130, 74, 32));
    const int hand = f.Bone("handR");
    const int haft = f.Add("axe", hand, {6, 0}, 130, 92, 8, Rgb(120, 82, 46));
    f.Add("axeHead", haft, {74, 0}, 90, 30, 28, Rgb(190, 196, 206));
    return std::make_shared<eng::SkeletonData>(std::move(f.data));
}

std::shared_ptr<eng::SkeletonData> BuildYsmerai() {
    FigureBuilder f;
    f.Base({104, 58, 56, Rgb(236, 200, 176), Rgb(112, 66, 168), Rgb(226, 184, 72), Rgb(80, 48, 122),
            Rgb(60, 36, 90), Rgb(98, 56, 150), Rgb(226, 226, 238)});
    const int body = f.Bone("body");
    f.Add("robe", body, {2, 0}, 180, 44, 74, Rgb(96, 54, 150));
    const int head = f.Bone("head");
    const int hat = f.Add("hat", head, {40, 0}, 0, 34, 60, Rgb(74, 40, 126));
    const int tip = f.Add("hatTip", hat, {30, 0}, 12, 40, 24, Rgb(74, 40, 126));
    f.Add("star", tip, {30, 0}, 0, 12, 12, Rgb(250, 214, 90));
    const int hand = f.Bone("handR");
    const int staff = f.Add("staff", hand, {4, 0}, 110, 120, 8, Rgb(140, 100, 60));
    f.Add("orb", staff, {112, 0}, 0, 22, 22, Rgb(120, 220, 250));
    return std::make_shared<eng::SkeletonData>(std::move(f.data));
}

std::shared_ptr<eng::SkeletonData> BuildDorwent() {
    FigureBuilder f;
    f.Base({80, 80, 44, Rgb(230, 180, 144), Rgb(64, 130, 76), Rgb(120, 86, 40), Rgb(92, 76, 60), Rgb(70, 48, 30),
            Rgb(56, 112, 66), Rgb(216, 112, 40)});
    const int head = f.Bone("head");
    f.Add("beard", head, {6, 0}, 180, 44, 50, Rgb(216, 112, 40));
    f.Add("cap", head, {40, 0}, 0, 16, 52, Rgb(160, 60, 44));
    f.Add("nose", head, {20, 0}, 0, 12, 14, Rgb(240, 150, 130));
    const int hand = f.Bone("handR");
    const int haft = f.Add("hammer", hand, {6, 0}, 120, 70, 10, Rgb(110, 76, 44));
    f.Add("hammerHead", haft, {62, 0}, 0, 26, 44, Rgb(150, 150, 160));
    return std::make_shared<eng::SkeletonData>(std::move(f.data));
}

std::shared_ptr<eng::SkeletonData> BuildHalvira() {
    FigureBuilder f;
    f.Base({96, 56, 64, Rgb(240, 206, 180), Rgb(46, 104, 176), Rgb(230, 190, 80), Rgb(40, 70, 120),
            Rgb(110, 70, 40), Rgb(40, 92, 160), Rgb(246, 206, 90)});
    const int body = f.Bone("body");
    f.Add("skirt", body, {4, 0}, 180, 38, 66, Rgb(40, 92, 160));
    const int head = f.Bone("head");
    f.Add("hairL", head, {40, 20}, 170, 56, 14, Rgb(246, 206, 90));
    f.Add("hairR", head, {40, -20}, -170, 56, 14, Rgb(246, 206, 90));
    const int crown = f.Add("crown", head, {46, 0}, 0, 12, 40, Rgb(250, 204, 60));
    f.Add("jewel", crown, {4, 0}, 0, 8, 8, Rgb(220, 50, 70));
    const int hand = f.Bone("handL");
    const int bow = f.Add("bow", hand, {6, 0}, 80, 0, 0, Color::Clear());
    f.Add("bowUp", bow, {0, 0}, 70, 56, 7, Rgb(130, 86, 44));
    f.Add("bowDown", bow, {0, 0}, -70, 56, 7, Rgb(130, 86, 44));
    return std::make_shared<eng::SkeletonData>(std::move(f.data));
}

BoneTimeline Line(const eng::SkeletonData& d, const char* bone, Kind kind, std::vector<eng::BoneKey> keys) {
    return BoneTimeline{d.FindBone(bone), kind, std::move(keys)};
}

eng::BoneKey K(float t, float x, float y = 0) { return {t, {x, y, 0}}; }

// The six animations, keyed on the bones every figure has.
void AddAnimations(eng::SkeletonData& d) {
    auto add = [&d](const char* name, float duration, std::vector<BoneTimeline> lines) {
        d.animations.push_back(eng::SkeletonAnimation{name, duration, std::move(lines)});
    };
    // Breathing, a slow look around and loose arms.
    add("idle", 1.6f,
        {Line(d, "body", Kind::Scale, {K(0, 1, 1), K(0.8f, 1, 1.035f), K(1.6f, 1, 1)}),
         Line(d, "head", Kind::Rotate, {K(0, 0), K(0.8f, 4), K(1.6f, 0)}),
         Line(d, "armL", Kind::Rotate, {K(0, 0), K(0.8f, -5), K(1.6f, 0)}),
         Line(d, "armR", Kind::Rotate, {K(0, 0), K(0.8f, 5), K(1.6f, 0)})});
    // Surprised: a hop, arms flung up, wide eyes.
    add("idleStart", 0.8f,
        {Line(d, "hips", Kind::Translate, {K(0, 0, 0), K(0.2f, 0, 34), K(0.45f, 0, 0), K(0.55f, 0, -4), K(0.8f, 0, 0)}),
         Line(d, "armL", Kind::Rotate, {K(0, 0), K(0.2f, -120), K(0.6f, -100), K(0.8f, 0)}),
         Line(d, "armR", Kind::Rotate, {K(0, 0), K(0.2f, 120), K(0.6f, 100), K(0.8f, 0)}),
         Line(d, "head", Kind::Rotate, {K(0, 0), K(0.2f, -8), K(0.5f, 8), K(0.8f, 0)}),
         Line(d, "eyeL", Kind::Scale, {K(0, 1, 1), K(0.2f, 1.6f, 1.6f), K(0.7f, 1.6f, 1.6f), K(0.8f, 1, 1)}),
         Line(d, "eyeR", Kind::Scale, {K(0, 1, 1), K(0.2f, 1.6f, 1.6f), K(0.7f, 1.6f, 1.6f), K(0.8f, 1, 1)})});
    // Victory: two jumps with the right arm raised high.
    add("victoryReaction", 1.5f,
        {Line(d, "hips", Kind::Translate,
              {K(0, 0, 0), K(0.25f, 0, 50), K(0.5f, 0, 0), K(0.75f, 0, 40), K(1.0f, 0, 0), K(1.5f, 0, 0)}),
         Line(d, "armR", Kind::Rotate, {K(0, 0), K(0.25f, 150), K(1.5f, 140)}),
         Line(d, "armL", Kind::Rotate, {K(0, 0), K(0.25f, -60), K(1.5f, -40)}),
         Line(d, "legL", Kind::Rotate, {K(0, 0), K(0.25f, -15), K(0.5f, 0), K(0.75f, -15), K(1.0f, 0)}),
         Line(d, "legR", Kind::Rotate, {K(0, 0), K(0.25f, 15), K(0.5f, 0), K(0.75f, 15), K(1.0f, 0)})});
    add("victory", 1.0f,
        {Line(d, "armR", Kind::Rotate, {K(0, 140), K(0.5f, 155), K(1.0f, 140)}),
         Line(d, "armL", Kind::Rotate, {K(0, -40), K(0.5f, -55), K(1.0f, -40)}),
         Line(d, "hips", Kind::Translate, {K(0, 0, 0), K(0.5f, 0, 10), K(1.0f, 0, 0)}),
         Line(d, "head", Kind::Rotate, {K(0, -4), K(0.5f, 4), K(1.0f, -4)})});
    // Defeat: the figure sags, head down, arms hanging.
    add("defeatReaction", 1.5f,
        {Line(d, "body", Kind::Rotate, {K(0, 0), K(0.4f, -14), K(1.5f, -12)}),
         Line(d, "head", Kind::Rotate, {K(0, 0), K(0.4f, -30), K(1.5f, -26)}),
         Line(d, "hips", Kind::Translate, {K(0, 0, 0), K(0.4f, 0, -12), K(1.5f, 0, -10)}),
         Line(d, "armL", Kind::Rotate, {K(0, 0), K(0.4f, 18), K(1.5f, 16)}),
         Line(d, "armR", Kind::Rotate, {K(0, 0), K(0.4f, -18), K(1.5f, -16)})});
    add("defeat", 2.0f,
        {Line(d, "body", Kind::Rotate, {K(0, -12), K(1.0f, -9), K(2.0f, -12)}),
         Line(d, "head", Kind::Rotate, {K(0, -26), K(1.0f, -20), K(2.0f, -26)}),
         Line(d, "hips", Kind::Translate, {K(0, 0, -10), K(2.0f, 0, -10)}),
         Line(d, "armL", Kind::Rotate, {K(0, 16), K(2.0f, 16)}),
         Line(d, "armR", Kind::Rotate, {K(0, -16), K(2.0f, -16)})});
}

}  // namespace

std::shared_ptr<const eng::SkeletonData> AvatarFigureData(Avatar::eAvatar id) {
    static std::map<Avatar::eAvatar, std::shared_ptr<const eng::SkeletonData>> figures;
    if (auto found = figures.find(id); found != figures.end()) return found->second;
    std::shared_ptr<eng::SkeletonData> data;
    switch (id) {
        case Avatar::eAvatar::brastok: data = BuildBrastok(); break;
        case Avatar::eAvatar::ysmerai: data = BuildYsmerai(); break;
        case Avatar::eAvatar::dorwent: data = BuildDorwent(); break;
        case Avatar::eAvatar::halvira: data = BuildHalvira(); break;
    }
    if (!data) data = BuildBrastok();
    AddAnimations(*data);
    figures[id] = data;
    return data;
}

eng::Color AvatarColor(Avatar::eAvatar id) {
    switch (id) {
        case Avatar::eAvatar::brastok: return Rgb(176, 52, 46);
        case Avatar::eAvatar::ysmerai: return Rgb(112, 66, 168);
        case Avatar::eAvatar::dorwent: return Rgb(64, 130, 76);
        case Avatar::eAvatar::halvira: return Rgb(46, 104, 176);
    }
    return Rgb(96, 106, 122);
}

}  // namespace scenes
