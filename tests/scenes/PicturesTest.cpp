// The shipped pictures: the list matches the files, every picture loads, keeps the transparent
// margin the software renderer needs, and the game finds every picture it names.
#include "engine/render/Offscreen.h"
#include "engine/render/PngWriter.h"
#include "engine/render/TextureCache.h"
#include "scenes/MatchPictures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kPictures = std::filesystem::path(OSTRANE_SOURCE_ASSETS) / "pictures";
constexpr int kMargin = 2;

nlohmann::json ReadList() {
    std::ifstream file(kPictures / "pictures.json");
    std::stringstream text;
    text << file.rdbuf();
    // The last argument turns exceptions off. A missing file gives an empty text, and that or
    // broken JSON becomes a discarded value for SetUp to report.
    return nlohmann::json::parse(text.str(), nullptr, false);
}

class Pictures : public testing::Test {
protected:
    void SetUp() override {
        list = ReadList();
        // A fatal failure in SetUp keeps the test body from running, so the tests may index the
        // list without checking its shape. is_object comes first because the later conditions need
        // an object.
        ASSERT_TRUE(list.is_object() && list.contains("pictures") && list["pictures"].is_array())
            << "assets/pictures/pictures.json is missing or broken";
        // An empty list would let every loop below pass without checking a single picture.
        ASSERT_FALSE(list["pictures"].empty());
    }
    nlohmann::json list;
};

TEST_F(Pictures, ListMatchesTheFilesAndStaysSmall) {
    std::set<std::string> listed;
    std::uintmax_t totalBytes = 0;
    // Lower-case words joined by single underscores: "icon_arrow_left" and "avatar_1" match, while
    // "Icon", "a__b" and "a_" do not.
    const std::regex snakeCase("[a-z][a-z0-9]*(_[a-z0-9]+)*");
    for (const auto& entry : list["pictures"]) {
        const std::string name = entry.at("name").get<std::string>();
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::regex_match(name, snakeCase));
        // insert reports false when the file name is already in the set, which is how a repeated
        // entry is caught.
        EXPECT_TRUE(listed.insert(entry.at("file").get<std::string>()).second) << "listed twice";
        EXPECT_EQ(entry.at("file").get<std::string>(), name + ".png");
        EXPECT_FALSE(entry.at("use").get<std::string>().empty());
        // Must stop the test here, since file_size throws on a missing file.
        ASSERT_TRUE(std::filesystem::is_regular_file(kPictures / (name + ".png")));
        totalBytes += std::filesystem::file_size(kPictures / (name + ".png"));
    }
    // The opposite direction: a picture in the folder that no entry mentions. Other files, such as
    // the list itself, are passed over.
    for (const auto& file : std::filesystem::directory_iterator(kPictures)) {
        if (file.path().extension() == ".png") {
            EXPECT_TRUE(listed.count(file.path().filename().string())) << "not listed: " << file.path();
        }
    }
    // 3 MiB, or 3145728 bytes, for all listed pictures together.
    EXPECT_LT(totalBytes, 3u * 1024u * 1024u);
}

TEST_F(Pictures, EveryPictureHasItsSizeAContentAndAClearMargin) {
    for (const auto& entry : list["pictures"]) {
        const std::string name = entry.at("name").get<std::string>();
        SCOPED_TRACE(name);
        const auto picture = eng::ReadPictureRGBA((kPictures / (name + ".png")).string());
        ASSERT_TRUE(picture.has_value());
        const int width = entry.at("size").at(0).get<int>(), height = entry.at("size").at(1).get<int>();
        // The loops below run over the listed size, so a mismatch has to end the test before At is
        // asked for pixels outside the picture.
        ASSERT_EQ(picture->width, width);
        ASSERT_EQ(picture->height, height);
        EXPECT_LE(std::max(width, height), 1024);
        int clearInMargin = 0, marginPixels = 0, covered = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t alpha = eng::RgbaPicture::Alpha(picture->At(x, y));
                // With a width of 64 and a margin of 2, columns 0, 1, 62 and 63 belong to the
                // margin, and rows work the same way.
                if (x < kMargin || y < kMargin || x >= width - kMargin || y >= height - kMargin) {
                    ++marginPixels;
                    clearInMargin += alpha == 0 ? 1 : 0;
                } else {
                    covered += alpha > 0 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(clearInMargin, marginPixels) << "the outer " << kMargin << " pixels must be transparent";
        // More than one percent of the inner area must show something. A 64 by 64 picture has 60
        // by 60 = 3600 inner pixels, so at least 37 need some alpha.
        EXPECT_GT(covered, (width - 2 * kMargin) * (height - 2 * kMargin) / 100) << "nearly empty";
    }
}

TEST_F(Pictures, TintablePicturesAreGreyAndSlicesFit) {
    for (const auto& entry : list["pictures"]) {
        const std::string name = entry.at("name").get<std::string>();
        SCOPED_TRACE(name);
        const int width = entry.at("size").at(0).get<int>(), height = entry.at("size").at(1).get<int>();
        const int slice = entry.value("slice", 0);
        EXPECT_GE(slice, 0);
        // A slice is cut from both sides, so twice its size must stay below the shorter side. At
        // 40 pixels a slice of 19 leaves 2 in the middle, while 20 leaves none and fails.
        EXPECT_LT(2 * slice, std::min(width, height)) << "the stretchable middle would vanish";
        // Entries without the flag count as not tintable and may have any colours.
        if (!entry.value("tintable", false)) continue;
        const auto picture = eng::ReadPictureRGBA((kPictures / (name + ".png")).string());
        ASSERT_TRUE(picture.has_value());
        int coloured = 0;
        for (std::uint32_t pixel : picture->pixels) {
            // The colour stored in a fully transparent pixel is never seen, so it may be anything.
            if (eng::RgbaPicture::Alpha(pixel) == 0) continue;
            const int r = static_cast<int>(pixel >> 24), g = static_cast<int>((pixel >> 16) & 0xFF), b = static_cast<int>((pixel >> 8) & 0xFF);
            // Red sits in the top byte, then green, then blue. The largest gap between two
            // channels may be 2, to allow for rounding: 128, 129, 130 passes as grey, while 128,
            // 128, 131 counts as coloured.
            coloured += std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}) > 2 ? 1 : 0;
        }
        EXPECT_EQ(coloured, 0) << "a tinted picture must be grey, or the seat colour shifts";
    }
}

TEST_F(Pictures, EveryPictureLoadsThroughTheTextureCache) {
    // Its size does not matter, as nothing is drawn; it only provides the renderer. It is declared
    // before the cache so that it is destroyed after it.
    eng::OffscreenTarget target(8, 8);
    ASSERT_TRUE(target.Valid());
    eng::TextureCache textures(target.Renderer());
    for (const auto& entry : list["pictures"]) {
        const std::string name = entry.at("name").get<std::string>();
        SCOPED_TRACE(name);
        const eng::Texture* texture = textures.Get((kPictures / (name + ".png")).string());
        ASSERT_NE(texture, nullptr);
        // A texture that is not null is no proof of success, because the cache can answer with a
        // placeholder.
        EXPECT_FALSE(textures.IsPlaceholder(texture));
        EXPECT_EQ(texture->Width(), entry.at("size").at(0).get<int>());
    }
}

TEST_F(Pictures, TheGameFindsEveryPictureItNames) {
    std::set<std::string> names;
    for (const auto& entry : list["pictures"]) names.insert(entry.at("name").get<std::string>());
    const char* const needed[] = {
        // avatars (ids 1 to 4) and their seat-coloured frame
        "avatar_1", "avatar_2", "avatar_3", "avatar_4", "avatar_ring", "avatar_disc",
        // interface
        "button", "button_round", "panel", "banner_title", "banner_info", "strip", "curtain", "toggle_on", "toggle_off",
        "input_field", "slider_track", "slider_handle", "card_avatar", "card_avatar_selected", "podium", "hand_pointer",
        "marker_you", "icon_close", "icon_back", "icon_arrow_left", "icon_arrow_right", "icon_check", "icon_star",
        "icon_medal", "icon_crown",
        // menu, settings and match icons
        "icon_play", "icon_tutorial", "icon_settings", "icon_profile", "icon_rate", "icon_lobby", "icon_music_on",
        "icon_music_off", "icon_sound_on", "icon_sound_off", "icon_language", "icon_web", "icon_share", "icon_mail",
        "icon_more_games", "icon_trophy", "icon_defeat", "icon_eliminated", "icon_pause", "icon_undo", "icon_end_turn",
        "icon_info", "icon_random", "icon_zoom_in", "icon_zoom_out", "icon_battle", "icon_exit",
        // map
        "badge", "target_marker", "capital_marker", "arrow_head", "neighbour_arrow", "unit_soldier", "unit_horse",
        "unit_cannon", "fight_spark", "fight_puff", "sparkle", "pattern_sea", "pattern_land", "card_recruit",
        "card_troops", "card_all",
        // splash
        "logo",
    };
    // Only missing names fail here, so extra pictures may ship. The names come from the list, and
    // the first test ties that list to the files.
    for (const char* name : needed) EXPECT_TRUE(names.count(name)) << "missing picture: " << name;
}

// Every match role takes a shipped picture (no code-drawn stand-in while the picture ships),
// tinted exactly when the list says the picture is grey.
TEST_F(Pictures, EveryMatchRoleUsesItsShippedPictureAndTint) {
    std::map<std::string, bool> tintable;
    for (const auto& entry : list["pictures"])
        tintable[entry.at("name").get<std::string>()] = entry.value("tintable", false);
    // Walks the roles by number from 0 to SeatRing, so it relies on SeatRing being the last one. A
    // role added after it would go unchecked until this bound moves.
    for (int i = 0; i <= static_cast<int>(matchpics::Role::SeatRing); ++i) {
        const auto role = static_cast<matchpics::Role>(i);
        const std::string name = matchpics::For(role).name;
        SCOPED_TRACE(name);
        // Checked before the lookups below, because operator[] would add an unknown name as not
        // tintable and hide the gap.
        ASSERT_TRUE(tintable.count(name)) << "role " << i << " takes a picture that does not ship";
        EXPECT_EQ(matchpics::Tintable(role), tintable[name]);
        // Blue 0.2 and alpha 0.5 both differ from 1, so a colour that was ignored can be told from
        // one that was applied.
        const eng::Color gold(1.0f, 0.8f, 0.2f, 0.5f);
        const eng::Color tint = matchpics::TintFor(role, gold);
        // A grey picture takes the seat colour, so blue is 0.2; a coloured one is drawn with 1.0
        // to keep its own. The alpha passes through in both cases, so fading works for every role.
        EXPECT_EQ(tint.b, tintable[name] ? gold.b : 1.0f);
        EXPECT_EQ(tint.a, gold.a);
    }
}

TEST_F(Pictures, PatternTilesAreLargeEnoughToTile) {
    for (const auto& entry : list["pictures"]) {
        const std::string name = entry.at("name").get<std::string>();
        // rfind with position 0 can match only at the very start, so this keeps the names that
        // begin with the prefix.
        if (name.rfind("pattern_", 0) != 0) continue;
        SCOPED_TRACE(name);
        EXPECT_GE(entry.at("size").at(0).get<int>(), 32);
        EXPECT_GE(entry.at("size").at(1).get<int>(), 32);
    }
}

}  // namespace
