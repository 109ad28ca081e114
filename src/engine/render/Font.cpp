/*
 * Draws glyphs with SDL_ttf the first time they are asked for, packs their ink into shared
 * textures and answers later requests from caches. FontLibrary opens one font file and hands out a
 * Font per pixel size; these share the opened face and the atlas. Because the face holds a single
 * current size, a Font sets its own size before it measures or draws. Glyph then goes through
 * RenderGlyph, which trims the picture to its ink, reserves room in the atlas, uploads it and
 * records where it lies. Failures are logged or give empty results, so text layout can go on
 * without a picture.
 */
#include "engine/render/Font.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace eng {

namespace {

constexpr int kGlyphPadding = 1;
constexpr int kLargestPixelSize = 512;
constexpr const char* kDefaultFamily = "DejaVu Sans";

constexpr int kPageSize = 512;   // a glyph larger than this gets a page of its own size

// Doubles from the usual size until both sides fit: a 600 x 40 request gives 1024. Doubling stops
// at 4096, so a larger request gets a page that Reserve then refuses.
int PageSizeFor(int width, int height) {
    int size = kPageSize;
    while ((size < width || size < height) && size < 4096) size *= 2;
    return size;
}

// The part of a glyph picture that has ink: [x0, x1) x [y0, y1); empty when x0 >= x1.
SDL_Rect InkBounds(SDL_Surface* glyph) {
    // The bounds start inside out, so a picture without ink keeps them that way: a blank 10 x 20
    // one returns a width of -10, which RenderGlyph takes as nothing to draw.
    int x0 = glyph->w, y0 = glyph->h, x1 = 0, y1 = 0;
    const SDL_PixelFormat& format = *glyph->format;
    if (format.BytesPerPixel != 4 || format.Amask == 0) return SDL_Rect{0, 0, glyph->w, glyph->h};   // all of it
    SDL_LockSurface(glyph);
    for (int y = 0; y < glyph->h; ++y) {
        // The pitch counts bytes and may include padding at the end of a row, so the row is found
        // through a byte pointer before it is read as pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyph->pixels) + y * glyph->pitch);
        for (int x = 0; x < glyph->w; ++x) {
            if ((row[x] & format.Amask) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y + 1);
        }
    }
    SDL_UnlockSurface(glyph);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// The opened font file and the size it is set to now.
struct Font::Face {
    TTF_Font* font = nullptr;
    // Must follow each size change of the font, since UseSize trusts it to decide whether anything
    // has to be done.
    int size = 0;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

// One atlas texture, filled shelf by shelf.
struct GlyphAtlas::Page {
    // Held by pointer, so the address handed out in GlyphInfo stays valid while more pages are
    // added.
    std::unique_ptr<Texture> texture;
    int size = 0;
    int cursorX = 0;
    int cursorY = 0;
    int shelfHeight = 0;

    // Places a box at the cursor, or on a new shelf when the row is full. On a 512 page with the
    // cursor at 500 and a shelf 20 high, a box 30 wide goes to x 0, 20 lower. The outputs are
    // written only on success.
    bool Reserve(int width, int height, int& x, int& y) {
        if (cursorX + width > size) {
            cursorX = 0;
            cursorY += shelfHeight;
            shelfHeight = 0;
        }
        if (width > size || cursorY + height > size) return false;
        x = cursorX;
        y = cursorY;
        cursorX += width;
        // The open shelf may still grow, because nothing has been placed below it yet.
        shelfHeight = std::max(shelfHeight, height);
        return true;
    }
};

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}

GlyphAtlas::~GlyphAtlas() = default;

const Texture* GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
    for (auto& page : pages_)
        if (page->Reserve(width, height, x, y)) return page->texture.get();
    const int size = PageSizeFor(width, height);
    SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!handle) {
        LogError(std::string("Glyph atlas could not be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    // Left as it comes: each glyph goes up with its transparent padding, and nothing samples
    // outside a glyph's padded box (so the page's untouched memory is never written either).
    auto page = std::make_unique<Page>();
    page->size = size;
    page->texture = std::make_unique<Texture>(handle, size, size);
    // An empty page refuses only a box larger than itself; the page is then dropped before it
    // joins the list.
    if (!page->Reserve(width, height, x, y)) return nullptr;
    pages_.push_back(std::move(page));
    return pages_.back()->texture.get();
}

Font::Font(GlyphAtlas& atlas, std::shared_ptr<Face> face, int pixelSize)
    : atlas_(atlas), face_(std::move(face)), pixelSize_(pixelSize) {
    // The shared face may be set to another Font's size, so this comes before the metrics are
    // read; they are kept as copies for the same reason.
    UseSize();
    ascent_ = static_cast<float>(TTF_FontAscent(face_->font));
    descent_ = static_cast<float>(TTF_FontDescent(face_->font));
    lineSkip_ = static_cast<float>(TTF_FontLineSkip(face_->font));
}

Font::~Font() = default;

void Font::UseSize() {
    if (face_->size == pixelSize_) return;
    if (TTF_SetFontSize(face_->font, pixelSize_) != 0)
        LogError("Font could not be set to size " + std::to_string(pixelSize_) + ": " + TTF_GetError());
    face_->size = pixelSize_;   // tried: one line per change, not per call
}

const GlyphInfo& Font::Glyph(char32_t codepoint) {
    if (auto found = glyphs_.find(codepoint); found != glyphs_.end()) return found->second;
    return glyphs_.emplace(codepoint, RenderGlyph(codepoint)).first->second;
}

// Measures without drawing, so laying out text takes no atlas room. A glyph that cannot be
// measured counts as 0 wide, and that answer is cached too.
float Font::Advance(char32_t codepoint) {
    if (auto found = glyphs_.find(codepoint); found != glyphs_.end()) return found->second.advance;
    if (auto found = advances_.find(codepoint); found != advances_.end()) return found->second;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    UseSize();
    const float value = TTF_GlyphMetrics32(face_->font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0
                            ? static_cast<float>(advance)
                            : 0.0f;
    return advances_.emplace(codepoint, value).first->second;
}

float Font::Kerning(char32_t previous, char32_t codepoint) {
    // The order is part of the key: A before V and V before A are separate entries.
    const std::pair pair(previous, codepoint);
    if (auto found = kernings_.find(pair); found != kernings_.end()) return found->second;
    UseSize();
    const auto value = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face_->font, previous, codepoint));
    return kernings_.emplace(pair, value).first->second;
}

// Fills the result in stages, so each early return leaves something usable: a space has its
// advance but no page.
GlyphInfo Font::RenderGlyph(char32_t codepoint) {
    GlyphInfo info;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    UseSize();
    if (TTF_GlyphMetrics32(face_->font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        info.advance = static_cast<float>(advance);
    }
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face_->font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return info;
    const SDL_Rect ink = InkBounds(rendered);
    if (ink.w <= 0 || ink.h <= 0) {
        SDL_FreeSurface(rendered);
        return info;
    }
    // SDL_ttf draws the pen at column max(0, -minX) and the baseline at row `ascent`.
    const int penColumn = std::max(0, -minX);
    // The offset runs from the pen on the baseline to the lower left corner of the ink, y up. With
    // an ascent of 15, ink from row 7 and 12 high gives 15 - 19 = -4, a descender reaching four
    // pixels below the baseline.
    info.offset = glm::vec2(static_cast<float>(ink.x - penColumn), ascent_ - static_cast<float>(ink.y + ink.h));
    info.size = glm::vec2(static_cast<float>(ink.w), static_cast<float>(ink.h));

    int x = 0, y = 0;
    const Texture* page = atlas_.Reserve(ink.w + 2 * kGlyphPadding, ink.h + 2 * kGlyphPadding, x, y);
    // The ink in the middle of a transparent border (SDL clears a new surface), uploaded together.
    SDL_Surface* padded = page ? SDL_CreateRGBSurfaceWithFormat(0, ink.w + 2 * kGlyphPadding, ink.h + 2 * kGlyphPadding,
                                                                32, SDL_PIXELFORMAT_RGBA32)
                               : nullptr;
    if (padded) {
        SDL_Rect source = ink;
        SDL_Rect inside{kGlyphPadding, kGlyphPadding, ink.w, ink.h};
        // Copies colour and alpha unchanged. Blending onto the transparent surface would turn a
        // half-covered white edge pixel grey (about 128), and it would be darkened again when
        // drawn.
        SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(rendered, &source, padded, &inside);
        const SDL_Rect box{x, y, padded->w, padded->h};
        SDL_UpdateTexture(page->Handle(), &box, padded->pixels, padded->pitch);
        SDL_FreeSurface(padded);
        ++drawnGlyphs_;
        // Pages are square, so the width serves for both axes.
        const glm::vec2 pageSize(static_cast<float>(page->Width()));
        const glm::vec2 inkCorner(static_cast<float>(x + kGlyphPadding), static_cast<float>(y + kGlyphPadding));
        info.page = page;
        // The coordinates leave the padding out: ink 10 wide in a box at x 0 of a 512 page spans
        // 1/512 to 11/512.
        info.uvMin = inkCorner / pageSize;
        info.uvMax = (inkCorner + glm::vec2(static_cast<float>(ink.w), static_cast<float>(ink.h))) / pageSize;
    }
    SDL_FreeSurface(rendered);
    return info;
}

FontLibrary::FontLibrary(SDL_Renderer* renderer, std::string fontPath) : renderer_(renderer), atlas_(renderer) {
    if (fontPath.empty()) fontPath = FindSystemFont(kDefaultFamily);
    if (fontPath.empty()) {
        LogError(std::string("No font found for \"") + kDefaultFamily + "\"; text will not be drawn");
        return;
    }
    if (TTF_Init() != 0) {
        LogError(std::string("Font library could not start; text will not be drawn: ") + TTF_GetError());
        return;
    }
    // Set before the file is opened, so the destructor balances TTF_Init even when opening fails.
    ttfStarted_ = true;
    auto face = std::make_shared<Font::Face>();
    constexpr int kFirstSize = 16;
    face->font = TTF_OpenFont(fontPath.c_str(), kFirstSize);
    if (!face->font) {
        LogError("Font could not be opened, text will not be drawn: " + fontPath + " (" + TTF_GetError() + ")");
        return;
    }
    face->size = kFirstSize;
    face_ = std::move(face);
    path_ = std::move(fontPath);
}

FontLibrary::~FontLibrary() {
    // The fonts and the library's own reference must go before TTF_Quit, as the last one closes
    // the font file. Left to the members' own destruction, that would happen after it.
    sizes_.clear();
    face_.reset();
    if (ttfStarted_) TTF_Quit();
}

Font* FontLibrary::AtSize(int pixelSize) {
    if (!Available()) return nullptr;
    // Clamped before the lookup, so 0 and 1 share one Font, as do 512 and anything above.
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    if (auto found = sizes_.find(pixelSize); found != sizes_.end()) return found->second.get();
    auto font = std::unique_ptr<Font>(new Font(atlas_, face_, pixelSize));
    return (sizes_[pixelSize] = std::move(font)).get();
}

std::string FontLibrary::FindDefaultFont() { return FindSystemFont(kDefaultFamily); }

// Fontconfig returns its closest match, so the file may belong to another family when the
// requested one is not installed.
std::string FontLibrary::FindSystemFont(const std::string& family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        // Both substitutions have to run before the match, which expects a completed pattern.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to the match, so it is copied before the match is destroyed.
            path = reinterpret_cast<const char*>(file);
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

}  // namespace eng
