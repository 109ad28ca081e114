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

// The glyph pictures of every size of a font library, packed shelf by shelf into shared pages:
// white glyphs on transparent textures, tinted by vertex colours when drawn. The pages live in
// textures only: each glyph is uploaded once, no copy kept.
class GlyphAtlas {
public:
    struct Page;
    explicit GlyphAtlas(SDL_Renderer* renderer);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // A free place of the size on some page (a new page when none has room); none on failure.
    const Texture* Reserve(int width, int height, int& x, int& y);
    std::size_t PageCount() const { return pages_.size(); }

private:
    SDL_Renderer* renderer_;
    std::vector<std::unique_ptr<Page>> pages_;
};

// One face at one pixel size. A character's picture goes into the library's atlas the first
// time it is drawn; measuring a text needs only the advances, which never touch the atlas, so
// sizes that are only tried (a label shrinking to fit) cost no atlas space. Every size shares the
// library's one opened face, set to its size when it asks the face something; what it learnt
// (advances, kerning, drawn glyphs) it keeps, so sizes seldom take turns on the face.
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
    float Kerning(char32_t previous, char32_t codepoint);
    // Characters of this size drawn into the atlas so far.
    std::size_t DrawnGlyphCount() const { return drawnGlyphs_; }

private:
    friend class FontLibrary;
    struct Face;
    Font(GlyphAtlas& atlas, std::shared_ptr<Face> face, int pixelSize);
    GlyphInfo RenderGlyph(char32_t codepoint);
    // Sets the shared face to this size (when another size used it last).
    void UseSize();

    GlyphAtlas& atlas_;
    std::shared_ptr<Face> face_;
    int pixelSize_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineSkip_ = 0.0f;
    std::size_t drawnGlyphs_ = 0;
    std::map<char32_t, GlyphInfo> glyphs_;
    std::map<char32_t, float> advances_;
    std::map<std::pair<char32_t, char32_t>, float> kernings_;
};

// The game's font file at the sizes asked for. The file is the configured path, or else DejaVu
// Sans found through fontconfig (Latin and Cyrillic). It is opened once: a face per size cost a
// couple of hundred kilobytes each (tables and caches). Without a usable font: one log line, and
// every size comes back as none, so text is simply not drawn.
class FontLibrary {
public:
    explicit FontLibrary(SDL_Renderer* renderer, std::string fontPath = "");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool Available() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    Font* AtSize(int pixelSize);
    const GlyphAtlas& Atlas() const { return atlas_; }

    // The file fontconfig picks for a family; empty when there is none.
    static std::string FindSystemFont(const std::string& family);
    // The file of the default family (what an empty font path stands for).
    static std::string FindDefaultFont();

private:
    SDL_Renderer* renderer_;
    std::string path_;
    bool ttfStarted_ = false;
    std::shared_ptr<Font::Face> face_;              // the opened file, shared by every size
    GlyphAtlas atlas_;                             // outlives the fonts that point into it
    std::map<int, std::unique_ptr<Font>> sizes_;
};

}  // namespace eng
