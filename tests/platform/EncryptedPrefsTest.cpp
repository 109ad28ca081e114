/*
 * Checks the encrypted store from two sides: through its own getters, and through the plain prefs
 * beneath it, where its entries lie as sealed text under derived key names. The fixture opens a
 * store with one password and salt in a fresh folder; the tests then reopen it, switch to another
 * pair, or write changed text straight into a slot found with StoredKeyName. A value that cannot
 * be opened reads as the caller's default, so those tests pass a default that differs from what
 * was stored. The last two tests work from the configuration file instead of the fixture's pair.
 */
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "platform/EncryptedPrefs.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The split pairs tried further down are built from these two words, so a change here has to be
// carried over there.
constexpr const char* kPassword = "testwords";
constexpr const char* kSalt = "grain";

// A fresh data folder and an encrypted store initialised with a test pair.
class EncryptedPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ostrane-secure-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        eng::SetDataDirOverride(dir_);
        // Must follow the folder override, so that the plain prefs are opened in the new folder
        // and not left over from an earlier test.
        eng::ReopenPrefsForTests();
        ASSERT_TRUE(store_.Init(kPassword, kSalt));
    }
    void TearDown() override {
        eng::ReopenPrefsForTests();
        eng::SetDataDirOverride({});
        fs::remove_all(dir_);
    }
    // Gives an empty string when the file does not exist, because the failed stream is at its end
    // from the start.
    std::string PrefsFileText() const {
        std::ifstream in(dir_ / eng::PlainPrefs::kFileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    platform::EncryptedPrefs store_;
};

// Reopening the prefs and using a second store object shows that the file and the pair are enough
// to read the values back. The stored empty string must come back as empty and not as the default
// "x", so an empty value is not the same as a missing one.
TEST_F(EncryptedPrefsTest, ValuesSurviveSaveAndReopen) {
    EXPECT_EQ(store_.GetInt("abrir_app", 0), 0);
    EXPECT_EQ(store_.GetString("nombre", "Player1234"), "Player1234");
    store_.SetInt("abrir_app", 3);
    store_.SetInt("lastDiff", -4);
    store_.SetString("nombre", "Ana María");
    store_.SetString("empty", "");
    ASSERT_TRUE(store_.Save());

    eng::ReopenPrefsForTests();
    platform::EncryptedPrefs again;
    ASSERT_TRUE(again.Init(kPassword, kSalt));
    EXPECT_EQ(again.GetInt("abrir_app", 0), 3);
    EXPECT_EQ(again.GetInt("lastDiff", 0), -4);
    EXPECT_EQ(again.GetString("nombre", ""), "Ana María");
    EXPECT_EQ(again.GetString("empty", "x"), "");
    EXPECT_EQ(again.GetString("abrir_app", ""), "3");   // integers are their decimal text
}

TEST_F(EncryptedPrefsTest, NeitherKeyNamesNorValuesAppearInTheFile) {
    store_.SetString("nombre", "Zebediah");
    store_.SetInt("abrir_app", 987654);
    // A plain entry beside the sealed ones. Finding its name in the file below proves that the
    // file was written and read, without which the searches for absent words would prove nothing.
    eng::Prefs().SetInt("musica", 0);
    ASSERT_TRUE(store_.Save());
    const std::string text = PrefsFileText();
    for (const char* clear : {"nombre", "Zebediah", "abrir_app", "987654", kPassword, kSalt})
        EXPECT_EQ(text.find(clear), std::string::npos) << clear;
    EXPECT_NE(text.find("musica"), std::string::npos);
    EXPECT_NE(text.find(std::string(platform::EncryptedPrefs::kKeyPrefix)), std::string::npos);
}

// A different pair is no error: Init succeeds, and the mismatch shows only in the defaults that
// come back. The salt "grair" is one letter away from the right one.
TEST_F(EncryptedPrefsTest, AnotherPairReadsDefaults) {
    store_.SetInt("rate", 1);
    store_.SetString("nombre", "Zebediah");
    const struct { const char* password; const char* salt; } others[] = {
        {"wrongword", kSalt}, {kPassword, "grair"}, {"", ""}};
    for (const auto& other : others) {
        platform::EncryptedPrefs reader;
        ASSERT_TRUE(reader.Init(other.password, other.salt));
        EXPECT_EQ(reader.GetInt("rate", 0), 0);
        EXPECT_EQ(reader.GetString("nombre", "Player"), "Player");
    }
}

// The slot name depends on the pair as well as the key: it stays the same after a second Init with
// the same pair and changes with any of the others tried here.
TEST_F(EncryptedPrefsTest, InitAgainWithTheSamePairKeepsReadingAndAnotherPairDoesNot) {
    store_.SetString("nombre", "Zebediah");
    const std::string slot = store_.StoredKeyName("nombre");
    ASSERT_TRUE(store_.Init(kPassword, kSalt));
    EXPECT_EQ(store_.GetString("nombre", "Player"), "Zebediah");
    EXPECT_EQ(store_.StoredKeyName("nombre"), slot);
    // Pairs that share a joined text with the first must still count as other pairs.
    const struct { const char* password; const char* salt; } others[] = {
        {"testword", "sgrain"}, {"testwordsg", "rain"}, {kPassword, "grair"}};
    // "testword" with "sgrain" joins to "testwordsgrain", just as the first pair does. A store
    // that compared the joined text would take them for equal and go on reading "Zebediah".
    for (const auto& other : others) {
        ASSERT_TRUE(store_.Init(other.password, other.salt));
        EXPECT_EQ(store_.GetString("nombre", "Player"), "Player") << other.password << "/" << other.salt;
        EXPECT_NE(store_.StoredKeyName("nombre"), slot);
        // Going back to the first pair shows that the stored value was left alone, and makes the
        // next round start from that pair again.
        ASSERT_TRUE(store_.Init(kPassword, kSalt));
        EXPECT_EQ(store_.GetString("nombre", "Player"), "Zebediah");
    }
}

TEST_F(EncryptedPrefsTest, MovedOrAlteredValuesReadAsDefault) {
    store_.SetInt("tuto_hecho", 1);
    store_.SetInt("winOrLose", 1);
    auto& plain = eng::Prefs();
    const std::string tutoSlot = store_.StoredKeyName("tuto_hecho");
    const std::string winSlot = store_.StoredKeyName("winOrLose");
    ASSERT_NE(tutoSlot, winSlot);

    // A value copied into another key's slot.
    plain.SetString(winSlot, plain.GetString(tutoSlot, ""));
    // Both keys held 1, so a copy that was accepted would read as 1; the 0 shows that sealed text
    // opens only under the key it was written for.
    EXPECT_EQ(store_.GetInt("winOrLose", 0), 0);
    EXPECT_EQ(store_.GetInt("tuto_hecho", 0), 1);

    // Every single flipped character of the sealed text.
    const std::string sealed = plain.GetString(tutoSlot, "");
    // Each position gets 'A', or 'B' where 'A' already stands, so the text really changes every
    // time. The sealed value is 1, which makes the default 7 a clear sign of refusal.
    for (size_t i = 0; i < sealed.size(); ++i) {
        std::string altered = sealed;
        altered[i] = altered[i] == 'A' ? 'B' : 'A';
        plain.SetString(tutoSlot, altered);
        EXPECT_EQ(store_.GetInt("tuto_hecho", 7), 7) << "position " << i;
    }
    // Bytes outside the alphabet in place of a letter: the decoder would take some of them for
    // letters; only the canonical text is read.
    for (size_t i = 0; i < sealed.size(); i += 7) {
        // Newline and space are in the list because lenient Base64 decoders skip them, which could
        // let an altered text through.
        for (const unsigned char stranger : {0x80, 0x90, 0xC1, 0xFF, 0x00, 0x0A, 0x20}) {
            std::string altered = sealed;
            altered[i] = static_cast<char>(stranger);
            plain.SetString(tutoSlot, altered);
            EXPECT_EQ(store_.GetInt("tuto_hecho", 7), 7) << "position " << i << " byte " << int(stranger);
        }
    }
    // "AAAA" is valid Base64 for three zero bytes, so it passes the decoding and has to be refused
    // after it.
    for (const char* broken : {"", "not base64!", "AAAA"}) {
        plain.SetString(tutoSlot, broken);
        EXPECT_EQ(store_.GetInt("tuto_hecho", 7), 7) << broken;
    }
    // An unsealed integer in the slot must not be taken for the value, even though it equals the
    // one stored at first.
    plain.SetInt(tutoSlot, 1);
    EXPECT_EQ(store_.GetInt("tuto_hecho", 7), 7);
}

// Integers are kept as text, so SetString can seal any text under a key that GetInt reads. The
// whole text must be a number that fits: " 5" and "12abc" are refused, where strtol would accept a
// part, and 99999999999 is beyond a 32-bit int.
TEST_F(EncryptedPrefsTest, IntegerTextThatDoesNotParseReadsAsDefault) {
    for (const char* text : {"abc", "", "12abc", " 5", "99999999999", "1.5"}) {
        store_.SetString("avatar", text);
        EXPECT_EQ(store_.GetInt("avatar", 1), 1) << text;
    }
    store_.SetString("avatar", "-3");
    EXPECT_EQ(store_.GetInt("avatar", 1), -3);
}

// Two dropped writes, a refused Save and a read together log one line, and nothing reaches the
// prefs file.
TEST_F(EncryptedPrefsTest, UninitialisedStoreReadsDefaultsAndDropsWrites) {
    platform::EncryptedPrefs off;
    eng::LogCapture log;
    off.SetInt("abrir_app", 5);
    off.SetString("nombre", "x");
    EXPECT_FALSE(off.Save());
    EXPECT_EQ(off.GetInt("abrir_app", 0), 0);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(PrefsFileText(), "");
}

TEST_F(EncryptedPrefsTest, ConfigurationFileInitialisesTheGameStore) {
    auto config = platform::LoadSecureStoreConfig();
    ASSERT_TRUE(config.has_value());
    // Only the lengths are compared, so neither word appears in the test or in its failure output.
    EXPECT_EQ(config->password.size(), 9u);
    EXPECT_EQ(config->salt.size(), 5u);
    // Started before the initialisation, so that whatever it logs is searched for the password and
    // the salt.
    eng::LogCapture log;
    ASSERT_TRUE(platform::InitSecurePrefsFromConfig());
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find(config->password), std::string::npos);
        EXPECT_EQ(line.find(config->salt), std::string::npos);
    }
    // This is the store shared by the whole process, but the fixture's folder override still
    // applies to the prefs.
    platform::SecurePrefs().SetInt("abrir_app", 1);
    EXPECT_EQ(platform::SecurePrefs().GetInt("abrir_app", 0), 1);
}

TEST_F(EncryptedPrefsTest, MissingOrBrokenConfigurationLeavesStoreOff) {
    std::string templ = (fs::temp_directory_path() / "ostrane-cfg-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    const fs::path assets = templ;
    fs::create_directories(assets / "config");
    // The variable belongs to the whole process, so it is removed at the end. The ASSERT stands
    // before this line and the loop uses only EXPECT, so a failed check cannot skip the removal.
    setenv("OSTRANE_ASSETS", assets.c_str(), 1);
    const char* contents[] = {nullptr, "{\"password\": \"abcdefghi\"", "{\"password\": 5, \"salt\": \"abcde\"}",
                              "{\"password\": \"abcdefghi\", \"salt\": \"\"}"};
    // The null entry has to come first, while no file exists yet; each later text overwrites the
    // one before. They are cut-off JSON, a password that is a number, and an empty salt.
    for (const char* text : contents) {
        if (text) std::ofstream(assets / "config" / "secure_store.json") << text;
        eng::LogCapture log;
        EXPECT_FALSE(platform::LoadSecureStoreConfig().has_value()) << (text ? text : "missing");
        EXPECT_EQ(log.ErrorCount(), 1);
        // Even the complaint about a broken file must not quote the password found in it.
        EXPECT_EQ(log.Count("abcdefghi"), 0);
    }
    unsetenv("OSTRANE_ASSETS");
    fs::remove_all(assets);
}

}  // namespace
