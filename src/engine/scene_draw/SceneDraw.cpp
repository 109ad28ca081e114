#include "engine/scene_draw/SceneDraw.h"

#include "engine/Engine.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Shapes.h"
#include "engine/render/Text.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <unordered_map>

namespace eng {
namespace {

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

bool OutsideClip(const Graphic& g) {
    Rect clip;
    if (!RectMask::ClipRect(g.gameObject(), clip)) return false;
    const Rect r = g.rectTransform()->worldRect();
    return r.xMax() < clip.xMin() || r.xMin() > clip.xMax() || r.yMax() < clip.yMin() || r.yMin() > clip.yMax();
}

void DrawImage(DrawList& list, const DrawOrder& order, const Image& image, const DrawResources& res) {
    const Rect r = image.rectTransform()->rect();
    SpriteLook look;
    if (res.textures && !image.sprite.empty())
        look.texture = image.greyscale ? res.textures->Greyscale(image.sprite.name) : res.textures->Get(image.sprite.name);
    look.tint = ToVec(image.DrawColor());
    look.greyscale = false;   // the greyscale picture itself was fetched above
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    look.uvRect = {0, 0, fill, 1};
    AddSprite(list, order, look, r.min(), {r.xMin() + r.width * fill, r.yMax()}, image.transform().localToWorldMatrix());
}

HorizontalAlign HAlign(TextAnchor a) { return static_cast<HorizontalAlign>(static_cast<int>(a) % 3); }
VerticalAlign VAlign(TextAnchor a) { return static_cast<VerticalAlign>(static_cast<int>(a) / 3); }

TextLayoutOptions OptionsFor(const Text& label, glm::vec2 box) {
    TextLayoutOptions o;
    o.fontSize = label.fontSize;
    o.box = box;
    o.horizontal = HAlign(label.alignment);
    o.vertical = VAlign(label.alignment);
    o.richText = label.richText;
    o.color = ToVec(label.DrawColor());
    o.lineSpacing = label.lineSpacing;
    return o;
}

// Laid-out labels, kept while their text and options stay the same.
std::unordered_map<const Text*, TextBlock>& LabelCache() {
    static std::unordered_map<const Text*, TextBlock> cache;
    return cache;
}

void DrawLabel(DrawList& list, const DrawOrder& order, Text& label, const DrawResources& res) {
    if (!res.fonts || label.text.empty()) return;
    const Rect r = label.rectTransform()->rect();
    auto& cache = LabelCache();
    if (cache.size() > 4096) cache.clear();
    TextBlock& block = cache[&label];
    block.SetText(label.text);
    block.SetOptions(OptionsFor(label, {label.wrap ? r.width : 0.0f, r.height}));
    std::vector<GlyphQuad> quads = block.Layout(*res.fonts).quads;
    label.ModifyGlyphs(quads);
    const glm::mat4 m = glm::translate(label.transform().localToWorldMatrix(), glm::vec3(r.center(), 0.0f));
    AddText(list, order, quads, m);
}

void DrawFigure(DrawList& list, const DrawOrder& order, const SkeletonFigure& figure) {
    if (!figure.data) return;
    const glm::mat4 m = figure.transform().localToWorldMatrix();
    const auto& pose = figure.pose();
    for (std::size_t i = 0; i < pose.size() && i < figure.data->bones.size(); ++i) {
        const BoneData& bone = figure.data->bones[i];
        const BonePose& p = pose[i];
        const float rad = glm::radians(p.rotation);
        const glm::vec2 along(std::cos(rad), std::sin(rad)), side(-along.y, along.x);
        const glm::vec2 a = p.origin, b = p.Tip(bone.length);
        const glm::vec2 half = side * (bone.width * 0.5f * p.scale.y);
        const Color c = bone.color;
        const glm::vec4 color(c.r * figure.color.r, c.g * figure.color.g, c.b * figure.color.b, c.a * figure.color.a);
        list.BeginItem(order, nullptr);
        const glm::vec2 corners[4] = {a - half, b - half, b + half, a + half};
        std::uint32_t idx[4];
        for (int k = 0; k < 4; ++k)
            idx[k] = list.AddVertex(Vertex{glm::vec3(m * glm::vec4(corners[k], 0.0f, 1.0f)), color, {0, 0}});
        list.AddQuad(idx[0], idx[1], idx[2], idx[3]);
    }
}

}  // namespace

void SceneDraw::CollectUi(DrawList& list, const DrawResources& res) {
    Canvas::ForceUpdateCanvases();
    for (Canvas* canvas : Canvas::SortedCanvases()) {
        const DrawOrder order = DrawOrder::Screen(canvas->sortingOrder);
        for (Graphic* g : EventSystem::GraphicsInDrawOrder(*canvas)) {
            if (!g->isActiveAndEnabled() || !g->rectTransform() || OutsideClip(*g)) continue;
            if (auto* image = dynamic_cast<Image*>(g)) DrawImage(list, order, *image, res);
            else if (auto* label = dynamic_cast<Text*>(g)) DrawLabel(list, order, *label, res);
        }
        // UI figures are drawn over their canvas's graphics.
        for (SkeletonFigure* f : canvas->gameObject()->GetComponentsInChildren<SkeletonFigure>())
            if (f->isActiveAndEnabled()) DrawFigure(list, order, *f);
    }
}

void SceneDraw::Collect(DrawList& list, const DrawResources& res) {
    for (const auto& go : Engine::Get().world().objects()) {
        if (!go->IsAlive() || !go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* d = dynamic_cast<Drawable*>(c.get())) d->CollectDraw(list, res);
            else if (auto* f = dynamic_cast<SkeletonFigure*>(c.get()); f && !go->GetComponentInParent<Canvas>())
                DrawFigure(list, DrawOrder::World(), *f);
        }
    }
    CollectUi(list, res);
}

void SceneDraw::UseFontsForMeasuring(FontLibrary* fonts) {
    if (!fonts) {
        Text::Measurer() = nullptr;
        return;
    }
    Text::Measurer() = [fonts](const Text& label, float maxWidth) {
        return LayoutText(*fonts, label.text, OptionsFor(label, {maxWidth, 0.0f})).size;
    };
}

void SceneDraw::InstallOffscreen(OffscreenTarget* target, const Camera* camera, DrawResources resources,
                                 glm::vec4 background) {
    auto list = std::make_shared<DrawList>();
    Engine::Get().drawHook = [=] {
        if (!target || !target->Valid()) return;
        DrawResources res = resources;
        res.time = Time::time();
        list->Clear();
        Collect(*list, res);
        target->Clear(background);
        Camera fallback;
        target->Draw(*list, camera ? *camera : fallback);
        target->Flush();
    };
}

}  // namespace eng
