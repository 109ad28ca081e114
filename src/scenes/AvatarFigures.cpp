/*
 * Builds four jointed avatar figures from coloured bones and gives each the same set of
 * animations. FigureBuilder::Base lays down a common skeleton sized by a Look, and each Build
 * function then adds clothing, headgear and a "held" object on top. AddAnimations finds bones by
 * name, so it has to run after the skeleton is complete, and renaming a shared bone affects every
 * figure. AvatarFigureData ties these steps together and caches the result per avatar, while
 * AvatarColor is independent of the figures.
 */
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

// Components are expected in 0 to 255; the casts wrap, so 256 would become 0.
Color Rgb(int r, int g, int b) {
    return Color::FromRGBA8(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

// What makes one avatar look like itself.
struct Look {
    // The Build functions fill this struct by position, so reordering the fields would recolour or
    // resize the figures without a compile error.
    float torsoLength, torsoWidth, legLength;
    Color skin, tunic, belt, legs, boots, sleeves, hair;
};

// Builds the bones shared by every figure: an invisible hip root, legs, body, arms and head.
// Bones are drawn in index order, so the right arm (and what it holds) goes over the body.
struct FigureBuilder {
    eng::SkeletonData data;

    // Appends a bone and returns its index for use as a parent. Position and rotation are relative
    // to the parent: x runs along the parent bone, y across it, and angles are in degrees. A
    // parent has to be added before its children, and -1 marks the root. Later bones are painted
    // over earlier ones, so the order of calls is also the layering.
    int Add(const std::string& name, int parent, glm::vec2 at, float rotation, float length, float width, Color c) {
        data.bones.push_back(BoneData{name, parent, at, rotation, length, width, c});
        return static_cast<int>(data.bones.size()) - 1;
    }
    int Bone(const std::string& name) const { return data.FindBone(name); }

    void Base(const Look& l) {
        // The root is turned 90 degrees so that a child with rotation 0 points up. It has no
        // length or width and serves as the pivot that moves the whole figure.
        const int hips = Add("hips", -1, {0, 0}, 90, 0, 0, Color::Clear());
        // Added to the root's 90, the legs point at 265 and 275 degrees, 5 either side of straight
        // down, which gives a slight stance. For a torso width of 70 they sit 15.4 off centre and
        // are 21 wide.
        const int legL = Add("legL", hips, {4, 0.22f * l.torsoWidth}, 175, l.legLength, 0.3f * l.torsoWidth, l.legs);
        const int legR = Add("legR", hips, {4, -0.22f * l.torsoWidth}, 185, l.legLength, 0.3f * l.torsoWidth, l.legs);
        // The feet start 6 units before the leg ends so that no gap shows at the ankle, and turn
        // 90 degrees to point outwards.
        Add("footL", legL, {l.legLength - 6, 0}, -90, 24, 15, l.boots);
        Add("footR", legR, {l.legLength - 6, 0}, 90, 24, 15, l.boots);
        // The body starts 6 units below the hips and is drawn after the legs, so it covers the
        // tops of the legs.
        const int body = Add("body", hips, {-6, 0}, 0, l.torsoLength, l.torsoWidth, l.tunic);
        Add("belt", body, {10, 0}, 0, 10, l.torsoWidth + 4, l.belt);
        // Shoulders sit 12 below the top of the torso: a length of 96 puts them at 84. Shoulder
        // pieces added by the Build functions use literal positions and do not follow a changed
        // torso length.
        const float shoulder = l.torsoLength - 12;
        const int armL = Add("armL", body, {shoulder, 0.5f * l.torsoWidth + 3}, 160, 52, 17, l.sleeves);
        Add("handL", armL, {50, 0}, 0, 15, 17, l.skin);
        const int head = Add("head", body, {l.torsoLength + 2, 0}, 0, 50, 46, l.skin);
        // Reaches from 30 to 52 on a head 50 long and is a little wider than it, so hair shows
        // around the crown. It comes before the eyes, which would otherwise be hidden.
        Add("hairBack", head, {30, 0}, 0, 22, 50, l.hair);
        Add("eyeL", head, {26, 10}, 0, 8, 6, Rgb(30, 26, 40));
        Add("eyeR", head, {26, -10}, 0, 8, 6, Rgb(30, 26, 40));
        Add("mouth", head, {12, 6}, -90, 12, 4, Rgb(150, 60, 60));
        // At rest the right arm points at 90 - 160 = -70 degrees, down and to the right; the left
        // one mirrors it.
        const int armR = Add("armR", body, {shoulder, -0.5f * l.torsoWidth - 3}, -160, 52, 17, l.sleeves);
        Add("handR", armR, {50, 0}, 0, 15, 17, l.skin);
    }
};

// Every figure holds its object in the right hand on a bone named "held", drawn over the body:
// the animations turn it against the arm, so a raised arm never swings it across the face.
// Each figure is the character of its portrait: the knight, the queen, the wizard, the pirate.

std::shared_ptr<eng::SkeletonData> BuildBrastok() {
    FigureBuilder f;
    const Color steel = Rgb(196, 204, 216), steelDark = Rgb(120, 132, 150), navy = Rgb(45, 79, 134),
                gold = Rgb(232, 182, 62);
    f.Base({96, 70, 62, Rgb(240, 196, 160), Rgb(168, 178, 192), Rgb(92, 60, 34), steelDark, Rgb(64, 70, 86),
            Rgb(150, 160, 176), Rgb(107, 66, 38)});
    const int body = f.Bone("body");
    const int tabard = f.Add("tabard", body, {2, 0}, 0, 78, 44, navy);
    // Both stripes start at the same point and run back at 135 degrees to either side, forming a
    // chevron with its tip up.
    f.Add("chevronL", tabard, {52, 0}, 135, 24, 7, gold);
    f.Add("chevronR", tabard, {52, 0}, -135, 24, 7, gold);
    f.Add("pauldronL", body, {84, 40}, 0, 18, 26, steel);
    f.Add("pauldronR", body, {84, -40}, 0, 18, 26, steel);
    const int head = f.Bone("head");
    // Pieces turned by -90 lie across their parent, so they start at half their length to be
    // centred: this one is 20 long and runs from y 10 to -10.
    f.Add("moustache", head, {17, 10}, -90, 20, 6, Rgb(122, 74, 42));
    // An open helmet: dome, cheek guards, nose guard and a red plume curling to the right.
    const int dome = f.Add("helmet", head, {33, 0}, 0, 26, 56, steel);
    f.Add("cheekL", head, {6, 25}, 0, 30, 8, steel);
    f.Add("cheekR", head, {6, -25}, 0, 30, 8, steel);
    f.Add("noseGuard", head, {14, 0}, 0, 22, 5, steelDark);
    // Rotations add up along the chain: the plume leans 55 degrees to the right and its tip
    // another 50, so the tip ends at 90 - 105 = -15, just below horizontal.
    const int plume = f.Add("plume", dome, {20, -4}, -55, 30, 13, Rgb(220, 72, 72));
    f.Add("plumeTip", plume, {28, 0}, -50, 24, 10, Rgb(184, 40, 48));
    // A sword held up and out.
    const int held = f.Add("held", f.Bone("handR"), {6, 0}, 130, 16, 7, Rgb(110, 72, 40));
    f.Add("pommel", held, {-4, 0}, 0, 6, 11, gold);
    f.Add("guard", held, {16, 14}, -90, 28, 6, gold);
    // Starts at 18, inside the guard that spans 13 to 19, so hilt and blade join without a gap.
    f.Add("blade", held, {18, 0}, 0, 72, 10, Rgb(222, 228, 236));
    return std::make_shared<eng::SkeletonData>(std::move(f.data));
}

std::shared_ptr<eng::SkeletonData> BuildYsmerai() {
    FigureBuilder f;
    const Color hair = Rgb(140, 59, 36), gold = Rgb(240, 196, 70);
    f.Base({100, 58, 56, Rgb(240, 206, 184), Rgb(138, 92, 196), gold, Rgb(96, 56, 150), Rgb(60, 36, 90),
            Rgb(122, 80, 182), hair});
    const int body = f.Bone("body");
    // Turned by 180 to hang down from the waist. It is added after the legs and so covers them.
    f.Add("gown", body, {4, 0}, 180, 52, 84, Rgb(102, 62, 160));
    const int collar = f.Add("collar", body, {86, 0}, 0, 14, 76, Rgb(246, 246, 250));
    // These bones share one name, which is fine as long as nothing looks them up by it; a name
    // used by an animation has to be unique.
    for (float y : {-22.0f, 0.0f, 22.0f}) f.Add("ermine", collar, {5, y}, 0, 5, 4, Rgb(34, 34, 51));
    f.Add("ruby", body, {72, 0}, 0, 10, 10, Rgb(214, 52, 72));
    const int head = f.Bone("head");
    // Long auburn hair down both sides of the face, a fringe and a gold crown with a blue stone.
    f.Add("hairL", head, {44, 22}, 180, 62, 15, hair);
    // Each lock hangs from 44 for 62 units, ending 18 below the base of the head.
    f.Add("hairR", head, {44, -22}, 180, 62, 15, hair);
    f.Add("fringe", head, {38, 6}, 0, 12, 40, hair);
    const int crown = f.Add("crown", head, {48, 0}, 0, 14, 42, gold);
    for (float y : {-16.0f, 0.0f, 16.0f}) f.Add("crownPoint", crown, {12, y}, 0, 12, 7, gold);
    f.Add("jewel", crown, {3, 0}, 0, 8, 8, Rgb(70, 140, 220));
    // A short sceptre with an orb.
    const int held = f.Add("held", f.Bone("handR"), {6, 0}, 130, 58, 6, gold);
    f.Add("orb", held, {56, 0}, 0, 16, 16, Rgb(96, 170, 240));
    f.Add("orbCross", held, {70, 0}, 0, 9, 4, gold);
    return std::make_shared<eng::SkeletonData>(std::move(f.data));
}

std::shared_ptr<eng::SkeletonData> BuildDorwent() {
    FigureBuilder f;
    const Color robe = Rgb(60, 93, 184), robeDark = Rgb(31, 47, 115), hat = Rgb(78, 111, 208), gold = Rgb(240, 196, 70),
                white = Rgb(240, 242, 246);
    f.Base({92, 72, 42, Rgb(240, 196, 160), robe, gold, robeDark, Rgb(50, 40, 60), Rgb(70, 102, 194), white});
    const int body = f.Bone("body");
    f.Add("robe", body, {2, 0}, 180, 44, 84, robeDark);
    // The robe ends at 2 - 44 = -42, so a hem at -40 lies just inside its lower edge. Move both if
    // the robe's length changes.
    f.Add("hem", body, {-40, 0}, 0, 5, 84, gold);
    const int head = f.Bone("head");
    // Gold spectacles over the eyes, white brows and a long white beard.
    for (float y : {10.0f, -10.0f}) {
        // Frame, lens and pupil are stacked in drawing order, each inset by 2 along the head: 19
        // to 34, 21 to 32, then from 23. They cover the basic eyes, so the eye widening in
        // "idleStart" does not scale these pupils.
        f.Add("spectacle", head, {19, y}, 0, 15, 15, gold);
        f.Add("lens", head, {21, y}, 0, 11, 11, Rgb(226, 240, 250));
        f.Add("pupil", head, {23, y}, 0, 6, 5, Rgb(30, 26, 40));
        f.Add("brow", head, {36, y}, 0, 5, 14, white);
    }
    // Hangs from 16 down past the chin and covers the basic mouth, which starts at 12.
    f.Add("beard", head, {16, 0}, 180, 60, 46, white);
    f.Add("moustache", head, {15, 11}, -90, 22, 7, Rgb(220, 224, 232));
    // The tall hat with a bent tip, a gold band and a star.
    f.Add("brim", head, {40, 0}, 0, 9, 80, hat);
    const int cone = f.Add("hat", head, {48, 0}, 0, 40, 54, hat);
    f.Add("band", cone, {2, 0}, 0, 7, 54, gold);
    // Starts at 36 on a cone 40 long, so the two overlap at the bend.
    const int tip = f.Add("hatTip", cone, {36, 0}, -30, 30, 28, hat);
    f.Add("hatStar", cone, {18, 8}, 45, 9, 9, gold);
    f.Add("tipStar", tip, {26, 0}, 45, 10, 10, gold);
    // A wizard's staff with a star on top.
    const int held = f.Add("held", f.Bone("handR"), {6, 0}, 130, 104, 7, Rgb(120, 82, 46));
    f.Add("staffStar", held, {100, 0}, 45, 14, 14, gold);
    // A second square from the same point, turned 45 degrees against the first, gives the star its
    // extra corners.
    f.Add("staffStar", held, {100, 0}, 0, 14, 14, gold);
    return std::make_shared<eng::SkeletonData>(std::move(f.data));
}

std::shared_ptr<eng::SkeletonData> BuildHalvira() {
    FigureBuilder f;
    const Color hair = Rgb(59, 36, 24), coat = Rgb(216, 67, 75), gold = Rgb(240, 196, 70), black = Rgb(28, 28, 38);
    f.Base({96, 60, 62, Rgb(240, 206, 180), coat, Rgb(40, 30, 30), Rgb(52, 44, 56), Rgb(44, 28, 20), Rgb(190, 52, 64),
            hair});
    const int body = f.Bone("body");
    f.Add("shirt", body, {44, 0}, 0, 48, 20, Rgb(246, 246, 250));
    // Two rows of two buttons. At 16 either side they sit on the coat, clear of the shirt, which
    // reaches only 10 from the centre.
    for (float x : {50.0f, 70.0f})
        for (float y : {16.0f, -16.0f}) f.Add("button", body, {x, y}, 0, 6, 6, gold);
    f.Add("buckle", body, {10, 0}, 0, 10, 12, gold);
    f.Add("epauletteL", body, {84, 32}, 0, 8, 22, gold);
    f.Add("epauletteR", body, {84, -32}, 0, 8, 22, gold);
    const int head = f.Bone("head");
    // Dark hair, a patch over the left eye on its strap, a gold earring and a tricorn hat.
    f.Add("hairL", head, {42, 22}, 180, 60, 14, hair);
    f.Add("hairR", head, {42, -22}, 180, 60, 14, hair);
    // Covers the left eye, which spans 26 to 34 along the head and 7 to 13 across it.
    f.Add("eyePatch", head, {24, 10}, 0, 13, 14, black);
    // Runs from the upper left of the head down to the right, ending near (16, -21), and crosses
    // the patch on the way.
    f.Add("strap", head, {38, 26}, -115, 52, 3, black);
    f.Add("earring", head, {12, -25}, 0, 7, 7, gold);
    f.Add("brim", head, {40, 0}, 0, 12, 88, black);
    f.Add("brimEdge", head, {50, 0}, 0, 3, 88, gold);
    const int crown = f.Add("tricorn", head, {52, 0}, 0, 20, 56, Rgb(46, 46, 64));
    f.Add("medallion", crown, {6, 0}, 0, 10, 10, gold);
    // A cutlass with a curved blade.
    const int held = f.Add("held", f.Bone("handR"), {6, 0}, 130, 15, 7, Rgb(110, 72, 40));
    f.Add("guard", held, {15, 12}, -90, 24, 6, gold);
    const int blade = f.Add("blade", held, {17, 0}, 0, 42, 10, Rgb(222, 228, 236));
    // Bent 18 degrees against the blade and starting 2 units before its end, so two straight
    // pieces read as a curve.
    f.Add("bladeTip", blade, {40, 0}, 18, 26, 8, Rgb(222, 228, 236));
    return std::make_shared<eng::SkeletonData>(std::move(f.data));
}

// Stores the bone's index, not its name, so the timeline fits only the skeleton it was made for.
BoneTimeline Line(const eng::SkeletonData& d, const char* bone, Kind kind, std::vector<eng::BoneKey> keys) {
    return BoneTimeline{d.FindBone(bone), kind, std::move(keys)};
}

// Rotate keys use x alone, as degrees added to the bone's rest angle. Scale keys need y spelled
// out, because its default of 0 would flatten the bone.
eng::BoneKey K(float t, float x, float y = 0) { return {t, {x, y, 0}}; }

// The six animations, keyed on the bones every figure has.
void AddAnimations(eng::SkeletonData& d) {
    // Timelines in one clip work in pairs: in "idleStart" the arm turns by 120 while "held" turns
    // by -120, so the object keeps its resting angle as the arm flies up. Each reaction clip ends
    // near the pose its follow-up clip starts from, so change the end keys of one with the start
    // keys of the other.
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
         Line(d, "held", Kind::Rotate, {K(0, 0), K(0.2f, -120), K(0.6f, -100), K(0.8f, 0)}),
         Line(d, "head", Kind::Rotate, {K(0, 0), K(0.2f, -8), K(0.5f, 8), K(0.8f, 0)}),
         Line(d, "eyeL", Kind::Scale, {K(0, 1, 1), K(0.2f, 1.6f, 1.6f), K(0.7f, 1.6f, 1.6f), K(0.8f, 1, 1)}),
         Line(d, "eyeR", Kind::Scale, {K(0, 1, 1), K(0.2f, 1.6f, 1.6f), K(0.7f, 1.6f, 1.6f), K(0.8f, 1, 1)})});
    // Victory: two jumps with the right arm raised high.
    add("victoryReaction", 1.5f,
        {Line(d, "hips", Kind::Translate,
              {K(0, 0, 0), K(0.25f, 0, 50), K(0.5f, 0, 0), K(0.75f, 0, 40), K(1.0f, 0, 0), K(1.5f, 0, 0)}),
         Line(d, "armR", Kind::Rotate, {K(0, 0), K(0.25f, 150), K(1.5f, 140)}),
         Line(d, "held", Kind::Rotate, {K(0, 0), K(0.25f, -120), K(1.5f, -110)}),
         Line(d, "armL", Kind::Rotate, {K(0, 0), K(0.25f, -60), K(1.5f, -40)}),
         Line(d, "legL", Kind::Rotate, {K(0, 0), K(0.25f, -15), K(0.5f, 0), K(0.75f, -15), K(1.0f, 0)}),
         Line(d, "legR", Kind::Rotate, {K(0, 0), K(0.25f, 15), K(0.5f, 0), K(0.75f, 15), K(1.0f, 0)})});
    // Starts with the arm and "held" angles that "victoryReaction" ends on, and its first and last
    // keys are equal so that it can repeat without a jump. The object stays upright throughout:
    // -70 + 140 + 130 - 110 = 90 at the start, and -70 + 155 + 130 - 125 = 90 at the middle.
    add("victory", 1.0f,
        {Line(d, "armR", Kind::Rotate, {K(0, 140), K(0.5f, 155), K(1.0f, 140)}),
         Line(d, "held", Kind::Rotate, {K(0, -110), K(0.5f, -125), K(1.0f, -110)}),
         Line(d, "armL", Kind::Rotate, {K(0, -40), K(0.5f, -55), K(1.0f, -40)}),
         Line(d, "hips", Kind::Translate, {K(0, 0, 0), K(0.5f, 0, 10), K(1.0f, 0, 0)}),
         Line(d, "head", Kind::Rotate, {K(0, -4), K(0.5f, 4), K(1.0f, -4)})});
    // Defeat: the figure sags, head down, arms hanging.
    add("defeatReaction", 1.5f,
        {Line(d, "body", Kind::Rotate, {K(0, 0), K(0.4f, -14), K(1.5f, -12)}),
         Line(d, "head", Kind::Rotate, {K(0, 0), K(0.4f, -30), K(1.5f, -26)}),
         Line(d, "hips", Kind::Translate, {K(0, 0, 0), K(0.4f, 0, -12), K(1.5f, 0, -10)}),
         Line(d, "armL", Kind::Rotate, {K(0, 0), K(0.4f, 18), K(1.5f, 16)}),
         Line(d, "armR", Kind::Rotate, {K(0, 0), K(0.4f, -18), K(1.5f, -16)}),
         Line(d, "held", Kind::Rotate, {K(0, 0), K(0.4f, -95), K(1.5f, -90)})});
    // Continues from the last keys of "defeatReaction" on all six bones. The lines with two equal
    // keys hold hips, arms and object in the slumped pose while body and head sway slightly.
    add("defeat", 2.0f,
        {Line(d, "body", Kind::Rotate, {K(0, -12), K(1.0f, -9), K(2.0f, -12)}),
         Line(d, "head", Kind::Rotate, {K(0, -26), K(1.0f, -20), K(2.0f, -26)}),
         Line(d, "hips", Kind::Translate, {K(0, 0, -10), K(2.0f, 0, -10)}),
         Line(d, "armL", Kind::Rotate, {K(0, 16), K(2.0f, 16)}),
         Line(d, "armR", Kind::Rotate, {K(0, -16), K(2.0f, -16)}),
         Line(d, "held", Kind::Rotate, {K(0, -90), K(2.0f, -90)})});
}

}  // namespace

std::shared_ptr<const eng::SkeletonData> AvatarFigureData(Avatar::eAvatar id) {
    // Keeps a reference to each finished figure until exit, so later calls return the same
    // skeleton.
    static std::map<Avatar::eAvatar, std::shared_ptr<const eng::SkeletonData>> figures;
    if (auto found = figures.find(id); found != figures.end()) return found->second;
    std::shared_ptr<eng::SkeletonData> data;
    switch (id) {
        case Avatar::eAvatar::brastok: data = BuildBrastok(); break;
        case Avatar::eAvatar::ysmerai: data = BuildYsmerai(); break;
        case Avatar::eAvatar::dorwent: data = BuildDorwent(); break;
        case Avatar::eAvatar::halvira: data = BuildHalvira(); break;
    }
    // An id outside the four gets its own copy of the brastok figure, cached under that id, so
    // callers do not receive null.
    if (!data) data = BuildBrastok();
    // Done while the data is still mutable and before it is cached, so a cached figure has its
    // animations.
    AddAnimations(*data);
    figures[id] = data;
    return data;
}

// Kept apart from the clothing colours: dorwent wears a blue robe but gets green here, so changing
// one does not change the other.
eng::Color AvatarColor(Avatar::eAvatar id) {
    switch (id) {
        case Avatar::eAvatar::brastok: return Rgb(176, 52, 46);
        case Avatar::eAvatar::ysmerai: return Rgb(112, 66, 168);
        case Avatar::eAvatar::dorwent: return Rgb(64, 130, 76);
        case Avatar::eAvatar::halvira: return Rgb(46, 104, 176);
    }
    // An unknown id gets a neutral grey-blue, unlike the figure, which falls back to brastok.
    return Rgb(96, 106, 122);
}

}  // namespace scenes
