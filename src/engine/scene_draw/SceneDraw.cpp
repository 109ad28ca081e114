/*
 * Collects UI graphics, text and skeletal figures into the frame's draw list, and supplies the
 * function that labels are measured with. Canvas content gets a screen order taken from its
 * canvas, while figures outside any canvas get a world order. Drawing and measuring a label share
 * OptionsFor, so both use the same font size, spacing and rich text setting.
 */
#include "engine/scene_draw/SceneDraw.h"

#include "engine/Engine.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/Text.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutInputs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace eng {
namespace {

// True only when the graphic lies wholly beyond one side of its mask. One that overlaps or just
// touches the edge is kept, and a graphic without a mask is never outside.
bool OutsideClip(const Graphic& g) {
    Rect clip;
    if (!RectMask::ClipRect(g.gameObject(), clip)) return false;
    const Rect r = g.rectTransform()->worldRect();
    return r.xMax() < clip.xMin() || r.xMin() > clip.xMax() || r.yMax() < clip.yMin() || r.yMin() > clip.yMax();
}

void DrawImage(DrawContext& context, const DrawOrder& order, const Image& image) {
    const Rect r = image.rectTransform()->rect();
    SpriteLook look;
    if (!image.sprite.empty()) look.texture = context.PictureTexture(image.sprite, image.greyscale);
    look.tint = ToVec4(image.DrawColor());
    look.greyscale = false;   // the greyscale picture itself was fetched above
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // Quad and texture are cut by the same share, so the picture is cropped from the right and not
    // squeezed: a fill of 0.25 on a 200 wide image draws 50 units showing the left quarter.
    look.uvRect = {0, 0, fill, 1};
    AddSprite(context.list, order, look, r.min(), {r.xMin() + r.width * fill, r.yMax()}, image.transform().localToWorldMatrix());
}

// Both casts rely on anchors being numbered row by row, three to a row, in the order of the align
// enums. Anchor 5 gives 5 % 3 = 2, the third horizontal value, and 5 / 3 = 1, the second vertical
// one.
HorizontalAlign HAlign(TextAnchor a) { return static_cast<HorizontalAlign>(static_cast<int>(a) % 3); }
VerticalAlign VAlign(TextAnchor a) { return static_cast<VerticalAlign>(static_cast<int>(a) / 3); }

TextLayoutOptions OptionsFor(const Text& label, glm::vec2 box) {
    TextLayoutOptions o;
    o.fontSize = label.fontSize;
    o.box = box;
    o.horizontal = HAlign(label.alignment);
    o.vertical = VAlign(label.alignment);
    o.richText = label.richText;
    o.color = ToVec4(label.DrawColor());
    o.lineSpacing = label.lineSpacing;
    return o;
}

void DrawLabel(DrawContext& context, const DrawOrder& order, Text& label) {
    if (!context.fonts.Available() || label.text.empty()) return;
    const Rect r = label.rectTransform()->rect();
    TextBlock& block = label.layoutCache();
    block.SetText(label.text);
    // A label that does not wrap passes a width of 0 in place of its rect's width.
    block.SetOptions(OptionsFor(label, {label.wrap ? r.width : 0.0f, r.height}));
    // A copy, so that what ModifyGlyphs changes for this frame does not build up in the cached
    // layout.
    std::vector<GlyphQuad> quads = block.Layout(context.fonts).quads;
    label.ModifyGlyphs(quads);
    // Glyphs are placed around the middle of the box, while the object's origin may lie elsewhere
    // in the rect.
    const glm::mat4 m = glm::translate(label.transform().localToWorldMatrix(), glm::vec3(r.center(), 0.0f));
    AddText(context.list, order, quads, m);
}

void DrawFigure(DrawList& list, const DrawOrder& order, const SkeletonFigure& figure) {
    if (!figure.data) return;
    const glm::mat4 m = figure.transform().localToWorldMatrix();
    const auto& pose = figure.pose();
    // Pose and bones are matched by index; the shorter of the two ends the loop.
    for (std::size_t i = 0; i < pose.size() && i < figure.data->bones.size(); ++i) {
        const BoneData& bone = figure.data->bones[i];
        const BonePose& p = pose[i];
        const float rad = glm::radians(p.rotation);
        // side is along turned a quarter left: at 0 degrees they are (0, 1) and (1, 0).
        const glm::vec2 along(std::cos(rad), std::sin(rad)), side(-along.y, along.x);
        const glm::vec2 a = p.origin, b = p.Tip(bone.length);
        // Half the thickness to each side of the bone's line: width 4 at scale 1 gives 2.
        const glm::vec2 half = side * (bone.width * 0.5f * p.scale.y);
        const Color c = bone.color;
        const glm::vec4 color(c.r * figure.color.r, c.g * figure.color.g, c.b * figure.color.b, c.a * figure.color.a);
        list.BeginItem(order, nullptr);
        // The corners go round the outline; another order would make the quad cross itself.
        const glm::vec2 corners[4] = {a - half, b - half, b + half, a + half};
        std::uint32_t idx[4];
        for (int k = 0; k < 4; ++k)
            idx[k] = list.AddVertex(Vertex{glm::vec3(m * glm::vec4(corners[k], 0.0f, 1.0f)), color, {0, 0}});
        list.AddQuad(idx[0], idx[1], idx[2], idx[3]);
    }
}

}  // namespace

void SceneDraw::CollectUi(DrawContext& context) {
    // Must come before any rect is read below, so that clipping and drawing see the current
    // layout.
    Canvas::ForceUpdateCanvases();
    for (Canvas* canvas : Canvas::SortedCanvases()) {
        const DrawOrder order = DrawOrder::Screen(canvas->sortingOrder);
        for (Graphic* g : EventSystem::GraphicsInDrawOrder(*canvas)) {
            if (!g->isActiveAndEnabled() || !g->rectTransform() || OutsideClip(*g)) continue;
            // Graphics that are neither an image nor a text add nothing here.
            if (auto* image = dynamic_cast<Image*>(g)) DrawImage(context, order, *image);
            else if (auto* label = dynamic_cast<Text*>(g)) DrawLabel(context, order, *label);
        }
        // UI figures are drawn over their canvas's graphics.
        for (SkeletonFigure* f : canvas->gameObject()->GetComponentsInChildren<SkeletonFigure>())
            if (f->isActiveAndEnabled()) DrawFigure(context.list, order, *f);
    }
}

void SceneDraw::CollectWorldFigures(DrawContext& context) {
    for (const auto& go : Engine::Get().world().objects()) {
        if (!go->IsAlive() || !go->activeInHierarchy()) continue;
        // Figures under a canvas are left to CollectUi, which would otherwise draw them a second
        // time.
        for (SkeletonFigure* f : go->GetComponents<SkeletonFigure>())
            if (f->isActiveAndEnabled() && !go->GetComponentInParent<Canvas>()) DrawFigure(context.list, DrawOrder::World(), *f);
    }
}

void SceneDraw::UseFontsForMeasuring(FontLibrary* fonts) {
    // Labels measure differently from now on.
    ++Text::MeasurerVersion();
    // Sizes already worked out with the previous measurer no longer hold, whichever way the switch
    // goes.
    LayoutInputs::Changed();
    if (!fonts) {
        Text::Measurer() = nullptr;
        return;
    }
    // The function keeps the bare pointer, so whoever owns the fonts must call this with nullptr
    // before destroying them.
    Text::Measurer() = [fonts](const Text& label, float maxWidth) {
        return MeasureText(*fonts, label.text, OptionsFor(label, {maxWidth, 0.0f})).size;
    };
}

}  // namespace eng
