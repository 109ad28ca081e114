#pragma once
// The encrypted preference layer over the plain store (eng::Prefs()). Key names are stored
// as a keyed hash, values sealed with XChaCha20-Poly1305 bound to their key name, so a wrong
// password/salt pair, an altered value or a value moved to another key reads as the default.
// Integers are kept as their decimal text.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class EncryptedPrefs {
public:
    // Prefix of every stored key name; no plain key of the game starts with it.
    static constexpr std::string_view kKeyPrefix = "enc.";

    EncryptedPrefs() = default;
    ~EncryptedPrefs();
    EncryptedPrefs(const EncryptedPrefs&) = delete;
    EncryptedPrefs& operator=(const EncryptedPrefs&) = delete;

    // Derives the keys from the password and salt. False (with a log line) when it cannot;
    // the store then stays uninitialised: reads give defaults and writes are dropped.
    bool Init(std::string_view password, std::string_view salt);
    bool IsInitialised() const { return ready_; }

    int GetInt(std::string_view key, int def) const;
    std::string GetString(std::string_view key, std::string_view def) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool Save();

    // The name the key is stored under in the plain store (empty before Init).
    std::string StoredKeyName(std::string_view key) const;

private:
    std::optional<std::string> Open(std::string_view key) const;
    bool WritesAllowed() const;
    void ForgetKeys();

    static constexpr size_t kKeyBytes = 32;
    std::array<unsigned char, kKeyBytes> valueKey_{};
    std::array<unsigned char, kKeyBytes> nameKey_{};
    // A keyed hash of the password and salt the keys were derived from.
    std::array<unsigned char, kKeyBytes> derivedFrom_{};
    std::array<unsigned char, kKeyBytes> Fingerprint(std::string_view password, std::string_view salt) const;
    bool ready_ = false;
    mutable bool warnedUnreadable_ = false;
    mutable bool warnedDropped_ = false;
};

// The game's encrypted store.
EncryptedPrefs& SecurePrefs();

// Password and salt of the encrypted store, read from assets/config/secure_store.json.
struct SecureStoreConfig {
    std::string password;
    std::string salt;
};

// The configured pair; nullopt (with one log line) when the file is missing or broken.
std::optional<SecureStoreConfig> LoadSecureStoreConfig();

// Initialises SecurePrefs() from the configuration; false when it stays uninitialised.
bool InitSecurePrefsFromConfig();

}  // namespace platform
