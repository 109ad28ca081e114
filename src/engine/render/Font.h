#pragma once
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace eng {

// Where a glyph's picture sits in its atlas page and how it stands on the baseline (pixels, y up).
struct GlyphInfo {
    const Texture* page = nullptr;  // none for glyphs without ink (space)
    glm::vec2 uvMin{0.0f};          // top-left corner in the page
    glm::vec2 uvMax{0.0f};
    glm::vec2 offset{0.0f};  // bottom-left of the picture relative to the pen on the baseline
    glm::vec2 size{0.0f};
    float advance = 0.0f;
};

// One face at one pixel size, with its glyph atlas: white glyphs on transparent pages, added the
// first time each character is drawn and tinted by vertex colours. Measuring a text needs only
// the advances, which never touch the atlas, so sizes that are only tried (a label shrinking to
// fit) cost no atlas. The pages live in textures only: each glyph is uploaded once, no copy kept.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return pixelSize_; }
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative: below the baseline
    float LineSkip() const { return lineSkip_; }
    const GlyphInfo& Glyph(char32_t codepoint);
    // How far the pen moves after the character, without drawing it into the atlas.
    float Advance(char32_t codepoint);
    float Kerning(char32_t previous, char32_t codepoint) const;
    std::size_t PageCount() const { return pages_.size(); }

private:
    friend class FontLibrary;
    struct Impl;
    struct Page;
    Font(SDL_Renderer* renderer, std::unique_ptr<Impl> impl, int pixelSize);
    GlyphInfo RenderGlyph(char32_t codepoint);
    Page* PageWithRoom(int width, int height, int& x, int& y);

    SDL_Renderer* renderer_;
    std::unique_ptr<Impl> impl_;
    int pixelSize_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineSkip_ = 0.0f;
    std::vector<std::unique_ptr<Page>> pages_;
    std::map<char32_t, GlyphInfo> glyphs_;
    std::map<char32_t, float> advances_;
};

// The game's font file opened at the sizes asked for. The file is the configured path, or else
// DejaVu Sans found through fontconfig (Latin and Cyrillic). Without a usable font: one log
// line, and every size comes back as none, so text is simply not drawn.
class FontLibrary {
public:
    explicit FontLibrary(SDL_Renderer* renderer, std::string fontPath = "");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool Available() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    Font* AtSize(int pixelSize);

    // The file fontconfig picks for a family; empty when there is none.
    static std::string FindSystemFont(const std::string& family);

private:
    SDL_Renderer* renderer_;
    std::string path_;
    bool ttfStarted_ = false;
    std::map<int, std::unique_ptr<Font>> sizes_;
};

}  // namespace eng
