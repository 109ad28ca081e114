/*
 * Feeds raw bytes to the game's parsers and decoders and reports the first broken rule as a
 * sentence; an empty string means the input was handled properly, whether accepted or refused.
 * Many checks hold an eng::LogCapture while parsing, because a refusal counts as proper only if it
 * was also logged. Targets() ties each check to a name, starting inputs and a dictionary of
 * tokens, and FindTarget() looks one up by name. PrepareProcess() has to come before either:
 * building the table already writes sealed preferences, and the file-based checks work under
 * eng::DataDir(), which it points to a temporary folder.
 */
#include "fuzz/FuzzTargets.h"

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/audio/ClipFiles.h"
#include "engine/render/PictureFile.h"
#include "match/rules/MapData.h"
#include "platform/EncryptedPrefs.h"
#include "platform/RemoteConfig.h"
#include "platform/online/RelayProtocol.h"
#include "shell/AnuncioRemote.h"
#include "shell/GameConfig.h"
#include "shell/Texts.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Built from pointer and length, so zero bytes inside the input are kept.
std::string Text(std::span<const std::uint8_t> input) {
    return std::string(reinterpret_cast<const char*>(input.data()), input.size());
}

void WriteFile(const fs::path& file, std::span<const std::uint8_t> input) {
    // The stream is a temporary, closed at the end of the statement, so the whole file is on disk
    // before the code under test opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

std::string ReadFile(const fs::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for each target that writes files, emptied before every input.
fs::path FreshFolder(const char* name) {
    const fs::path folder = eng::DataDir() / name;
    std::error_code ec;
    // Leftovers would change the next result: RunPreferences expects the first copy put aside to
    // end in ".broken-1". The error code overloads keep a file system failure from throwing here.
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    return folder;
}

// NaN and infinities fail; exactly 100000 in either direction still passes.
bool SaneCoordinate(float v) { return std::isfinite(v) && std::abs(v) <= 1e5f; }

// ---- the targets ----------------------------------------------------------------------------

std::string RunTexts(std::span<const std::uint8_t> input) {
    const std::string csv = Text(input);
    eng::LogCapture log;
    const Texts texts(csv);
    if (!texts.problems().empty() && log.ErrorCount() == 0) return "a broken text table was taken without a log line";
    // A table without reported problems must hold one text table per entry of kAllLanguageCodes;
    // fewer means a missing column went unnoticed.
    if (texts.problems().empty() && texts.texts().size() != kAllLanguageCodes.size())
        return "a text table without every language column was taken as sound";
    // Reads every stored text back through the public lookup. The results are dropped, since the
    // point is that no lookup crashes.
    for (const auto& [language, table] : texts.texts())
        for (const auto& [code, text] : table) (void)texts.GetText(language, code);
    // Takes the same text through the second loading path, on an object that started empty.
    // Nothing is compared; it only has to survive.
    Texts plain;
    plain.Texts2(csv);
    (void)plain.GetText(LanguageCode::EN, "play");
    return {};
}

std::string RunPreferences(std::span<const std::uint8_t> input) {
    const fs::path folder = FreshFolder("prefs");
    const fs::path file = folder / eng::PlainPrefs::kFileName;
    WriteFile(file, input);
    eng::LogCapture log;
    {
        // The inner scope destroys this store before `again` opens the same folder, so the final
        // check does not run beside a live first store.
        eng::PlainPrefs store(folder);
        (void)store.GetInt("musica", 1);
        (void)store.GetString("idioma", "EN");
        // If the file is gone after loading, the store judged it broken. Then an error must have
        // been logged and the copy must match the input byte for byte, so that the player's data
        // is not lost.
        const bool movedAside = !fs::exists(file);
        if (movedAside) {
            if (log.ErrorCount() == 0) return "a broken preferences file was put aside without a log line";
            if (ReadFile(fs::path(file.string() + ".broken-1")) != Text(input))
                return "the broken preferences file was not kept aside as it was";
        }
        // Whatever the input was, the store must remain usable: it has to take a new value and
        // save it.
        store.SetInt("fuzz_marker", 7);
        if (!store.Save()) return "preferences could not be saved after loading";
    }
    // A second store knows only what reached the disk, so finding 7 here proves the save and the
    // reload together.
    eng::PlainPrefs again(folder);
    if (again.GetInt("fuzz_marker", 0) != 7) return "a saved value was lost";
    return {};
}

// Valid sealed texts of "abrir_app" = 41, made once with the fuzzing password.
const std::set<std::string>& SealedSeeds() {
    static const std::set<std::string> seeds = [] {
        std::set<std::string> made;
        platform::EncryptedPrefs& store = platform::SecurePrefs();
        if (!store.IsInitialised()) store.Init("fuzzpassw", "fuzzs");
        eng::ReopenPrefsForTests();
        // Seals the same value three times. The set drops repeats, so it ends up with one to three
        // texts, depending on whether sealing again gives a different text.
        for (int i = 0; i < 3; ++i) {
            store.SetInt("abrir_app", 41);
            made.insert(eng::Prefs().GetString(store.StoredKeyName("abrir_app"), ""));
        }
        return made;
    }();
    return seeds;
}

std::string RunEncryptedValues(std::span<const std::uint8_t> input) {
    const std::set<std::string>& seeds = SealedSeeds();
    platform::EncryptedPrefs& store = platform::SecurePrefs();
    const std::string sealed = Text(input);
    // Puts the same bytes under the stored names of two keys, so one input tests both tampering
    // and moving a value from one key to another.
    eng::Prefs().SetString(store.StoredKeyName("abrir_app"), sealed);
    eng::Prefs().SetString(store.StoredKeyName("nombre"), sealed);
    const int value = store.GetInt("abrir_app", -77);
    const std::string name = store.GetString("nombre", "fallback");
    // -77 is the fallback, so any other number means the text was opened. That is right only for
    // an untouched seed, which gives 41; a text outside the seeds that yields 41 is still
    // reported.
    if (value != -77 && !(value == 41 && seeds.count(sealed)))
        return "an altered encrypted value was read as a number (" + std::to_string(value) + ")";
    // The seeds were sealed for "abrir_app", so even a genuine one must give the fallback under
    // "nombre".
    if (name != "fallback") return "a value sealed under another key was read";
    return {};
}

std::string RunRemoteConfig(std::span<const std::uint8_t> input) {
    eng::LogCapture log;
    const auto values = platform::ParseRemoteValues(Text(input), "fuzz input");
    // Refusing the input is a proper outcome, provided an error was logged.
    if (!values) return log.ErrorCount() == 0 ? "broken remote values were refused without a log line" : std::string();
    for (const auto& [key, value] : *values) {
        // Every value is tried as a cross-promotion list, whatever its key, so the list parser
        // also meets text that was never meant for it. The draw at total weight minus one then
        // probes the upper edge of the choice; its index is dropped.
        const std::vector<AnuncioRemote> entries = AnuncioRemote::ListFromJson(value);
        for (const AnuncioRemote& e : entries)
            if (e.prob < 0) return "a cross-promotion entry kept a negative weight";
        (void)AnuncioRemote::IndexForDraw(entries, AnuncioRemote::TotalWeight(entries) - 1);
    }
    return {};
}

std::string RunGameConfig(std::span<const std::uint8_t> input) {
    eng::LogCapture log;
    // There is no refusal path here: whatever the text, a configuration comes back, and it must be
    // complete enough for the game to run on.
    const GameConfig config = GameConfig::FromJson(Text(input));
    if (config.languages.empty()) return "the game configuration left no language";
    // The folder must be relative and must not climb. A leading slash is caught by has_root_path,
    // and "cache/../../x" by the loop over its parts; a name such as "a..b" is one ordinary part
    // and passes.
    const fs::path folder(config.imageCacheFolder);
    if (config.imageCacheFolder.empty() || folder.has_root_path()) return "the image cache folder leaves the data folder";
    for (const auto& part : folder)
        if (part == "..") return "the image cache folder leaves the data folder";
    if (config.appIdentifier.empty()) return "the game configuration left no application identifier";
    return {};
}

std::string RunMap(std::span<const std::uint8_t> input) {
    eng::LogCapture log;
    std::string error;
    const std::optional<MapData> map = LoadMap(Text(input), &error);
    // A refusal has to be reported twice: in the error text for the caller and in the log.
    if (!map) return error.empty() || log.ErrorCount() == 0 ? "a broken map was refused without a message" : std::string();
    // Runs the validator again on the finished map, so a loader that accepted something the
    // validator rejects is found out.
    if (!ValidateMap(*map).empty()) return "an accepted map fails its own validation";
    if (!SaneCoordinate(map->bounds.min.x) || !SaneCoordinate(map->bounds.min.y) || !SaneCoordinate(map->bounds.max.x) ||
        !SaneCoordinate(map->bounds.max.y))
        return "an accepted map reaches absurd coordinates";
    for (std::size_t land = 0; land < map->lands.size(); ++land) {
        if (map->lands[land].views.empty()) return "an accepted map has a land without a view";
        // Borders must work in both directions: if land 2 lists land 5, land 5 must list land 2,
        // or a move could be possible one way only.
        for (int n : map->NeighbourLands(static_cast<int>(land))) {
            const std::vector<int> back = map->NeighbourLands(n);
            if (std::find(back.begin(), back.end(), static_cast<int>(land)) == back.end())
                return "an accepted map has a one-way neighbour";
        }
    }
    return {};
}

std::string RunPictures(std::span<const std::uint8_t> input) {
    std::string problem;
    SDL_Surface* surface = eng::DecodePictureSurface(input, problem);
    if (!surface) return problem.empty() ? "a picture was refused without a reason" : std::string();
    // The size is read before the surface is freed, which is this function's duty. A side of
    // exactly kMaxPictureSide is allowed.
    const bool sane = surface->w > 0 && surface->h > 0 && surface->w <= eng::kMaxPictureSide && surface->h <= eng::kMaxPictureSide;
    SDL_FreeSurface(surface);
    return sane ? std::string() : "a picture above the size limit was decoded";
}

std::string RunSounds(std::span<const std::uint8_t> input) {
    const fs::path folder = FreshFolder("sounds");
    WriteFile(folder / "clip.wav", input);
    eng::LogCapture log;
    const eng::AudioClip clip = eng::LoadClipInfo(folder, "clip");
    // An inaudible clip counts as a refusal and needs a log line. An audible one must last more
    // than zero seconds and at most a day, 86400 seconds.
    if (!clip.IsAudible()) return log.ErrorCount() == 0 ? "an unreadable sound was taken silently" : std::string();
    const double seconds = clip.DurationSeconds();
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > 24 * 3600.0) return "a sound of absurd length was taken";
    return {};
}

// Any bytes a relay peer may send, through every decoder of the relay's wire format and through
// the opening of sealed packets: nothing may be accepted beyond the payload cap, and no packet
// opens on a connection whose sending key nobody holds.
std::string RunRelayPackets(std::span<const std::uint8_t> input) {
    namespace relay = platform::relay;
    struct Ciphers {
        relay::ConnectionCipher relaySide;
        relay::ConnectionCipher clear;
        Ciphers() {
            // Both key pairs are gone when the constructor returns, so nothing can seal a packet
            // for relaySide afterwards and any packet that opens is a failure.
            const relay::KeyPair a = relay::KeyPair::Generate(), b = relay::KeyPair::Generate();
            relaySide = *relay::ConnectionCipher::ForRelay(b, a.publicKey, relay::Key{}, relay::AllocationId{});
        }
    };
    // Made once per process, which spares generating keys for every input.
    static Ciphers ciphers;
    (void)relay::DecodeChallenge(input);
    if (const auto hello = relay::DecodeHello(input)) (void)relay::HelloTagValid(*hello, {}, relay::Key{});
    if (const auto message = relay::DecodeMessage(input); message && message->payload.size() > relay::kMaxPayload)
        return "a relay message above the payload cap was decoded";
    // The first byte also picks the channel, from 0 to 3: 0x06 gives 2. Empty input uses channel
    // 0, since there is no byte to read.
    const std::uint8_t channel = input.empty() ? 0 : static_cast<std::uint8_t>(input[0] % 4);
    if (ciphers.relaySide.Open(channel, input)) return "a forged sealed packet opened";
    // Whatever the default-constructed cipher lets through goes on to the message decoder, as a
    // packet taken from a connection would.
    if (const auto opened = ciphers.clear.Open(channel, input)) (void)relay::DecodeMessage(*opened);
    return {};
}

// Shared by the targets that read JSON. Besides punctuation it holds awkward numbers: 1e999
// overflows a double, 1.8e19 is too large for a signed 64-bit integer, and NaN is not valid JSON.
const std::vector<std::string> kJsonTokens = {"[", "]", "{", "}", "\"", ",", ":", "null", "true", "1e999", "-0", "1.8e19",
                                              "1e24", "NaN", "\\u0000", "\\n", "\"json_android\"", "\"prob\"", "\xEF\xBB\xBF"};

fs::path Asset(const char* name) { return eng::AssetsDir() / name; }

// A small JPEG made from a shipped picture (none is shipped as JPEG).
std::string MadeJpeg() {
    std::string problem;
    const std::string png = ReadFile(Asset("pictures/pattern_land.png"));
    SDL_Surface* surface = eng::DecodePictureSurface(
        std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()), problem);
    // Without the picture the result is an empty string, which then simply becomes an empty
    // starting input.
    if (!surface) return {};
    std::string jpeg;
    // SDL's memory stream cannot grow, so the JPEG has to fit in this 1 MiB; if writing fails, the
    // result stays empty.
    std::vector<char> buffer(1 << 20);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 tells SDL_image not to close the stream, because SDL_RWtell still has to report how
    // many bytes were written. It is closed just below.
    if (out && IMG_SaveJPG_RW(surface, out, 0, 60) == 0) jpeg.assign(buffer.data(), static_cast<std::size_t>(SDL_RWtell(out)));
    if (out) SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return jpeg;
}

}  // namespace

void PrepareProcess() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // Being static inside the function, the folder is created on the first call and not at program
    // start.
    static eng::ScopedDataDir dataDir;   // removed when the process ends
    eng::QuietConsole();
    // Has to follow the change of data folder, so that the preferences are opened again from the
    // new place.
    eng::ReopenPrefsForTests();
}

const std::vector<Target>& Targets() {
    // Built on first use and unchanged afterwards, so the references and pointers handed out
    // remain valid.
    static const std::vector<Target> targets = [] {
        std::vector<Target> list;
        // The entries all have the same order: name, check, starting files, starting texts,
        // dictionary tokens.
        list.push_back({"texts", RunTexts, {Asset("Texts.csv")},
                        {"Code,EN\na,\"x,y\"\n", "\xEF\xBB\xBF" "Code,EN,ES\r\nplay,Play,Jugar\r\n"},
                        {",", "\"", "\"\"", "\r\n", "\n\r", "\\", "Code", "EN", "XX", "12", "1e3", "\xEF\xBB\xBF"}});
        list.push_back({"preferences", RunPreferences, {},
                        {"{\"musica\": 0, \"idioma\": \"ES\", \"enc.ab\": \"AAAA\"}", "{}", "[]"}, kJsonTokens});
        // Genuine sealed texts as starting inputs, so that small changes to them reach deeper than
        // the first format check.
        std::vector<std::string> sealed(SealedSeeds().begin(), SealedSeeds().end());
        sealed.push_back("not base64 at all");
        list.push_back({"encrypted_values", RunEncryptedValues, {}, sealed, {"=", "A", "/", "+", "\n", "AAAAAAAAAAAAAAAA"}});
        list.push_back({"remote_config", RunRemoteConfig, {Asset("config/remote_config.json")},
                        {R"({"json_android": "[{\"nombre\":\"a\",\"link\":\"https://a.example/\",\"img\":\"https://a.example/a.png\",\"prob\":3}]", "chat_multi": 1})"},
                        kJsonTokens});
        list.push_back({"game_config", RunGameConfig, {Asset("config/game.json")}, {}, kJsonTokens});
        list.push_back({"map", RunMap, {Asset("maps/world.json")}, {}, kJsonTokens});
        // The GIF is given with its length of 43 because it contains zero bytes; without it the
        // string would end at the first of them.
        list.push_back({"pictures", RunPictures, {Asset("pictures/pattern_land.png"), Asset("pictures/icon_check.png")},
                        {MadeJpeg(), std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                                     "\x21\xF9\x04\x01\x00\x00\x00\x00\x2C\x00\x00\x00\x00\x01\x00\x01\x00"
                                     "\x00\x02\x02\x44\x01\x00\x3B", 43)}, {"IHDR", "IDAT", "IEND", "\xFF\xFF\xFF\xFF", "\x00\x00\x75\x30", "\xFF\xC0", "\xFF\xDA", "\xFF\xFF"}});
        list.push_back({"sounds", RunSounds, {Asset("sounds/selector_tick.wav")},
                        {std::string("OggS\0", 5) + std::string(22, '\x01') + "\x01vorbis"},
                        {"RIFF", "WAVE", "fmt ", "data", "OggS", "\xFF\xFF\xFF\x7F", std::string("\0\0\0\0", 4)}});
        // A well-formed data message carrying "hi", so that mutation starts from something the
        // decoder accepts.
        const platform::relay::Bytes data = platform::relay::EncodeData(1, std::vector<std::uint8_t>{'h', 'i'});
        list.push_back({"relay_packets", RunRelayPackets, {}, {std::string(data.begin(), data.end()), "\x01"},
                        {std::string("\0\0\0\0", 4), "\xFF\xFF\xFF\xFF", "\x01", "\x02", "\x03"}});
        return list;
    }();
    return targets;
}

// Returns a pointer into the static table, owned by it, or null for an unknown name. The first
// call builds the table if nothing has yet.
const Target* FindTarget(const std::string& name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace fuzz
