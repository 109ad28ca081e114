/*
 * Keeps preferences in the plain eng::Prefs store under hashed names, with values sealed by
 * XChaCha20-Poly1305. Init derives one key for values and one for names from a password and salt;
 * until it succeeds, reads give their defaults and writes are dropped. Both setters end in
 * SetString, both getters go through Open, and Save passes on to the plain store.
 * InitSecurePrefsFromConfig ties this together for the shared SecurePrefs store, taking the
 * password and salt from a resource file.
 */
#include "platform/EncryptedPrefs.h"

#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <charconv>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// Both limits feed the key derivation. Changing either yields other keys, so entries already
// stored would no longer be found under their hashed names.
constexpr unsigned long long kPwhashOpsLimit = 2;
constexpr size_t kPwhashMemLimit = 1024 * 1024;   // 1 MiB
constexpr size_t kSaltBytes = crypto_pwhash_SALTBYTES;   // 16
constexpr size_t kNameHashBytes = 32;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr const char* kConfigName = "config/secure_store.json";

static_assert(kSaltBytes == 16);

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

std::string ToBase64(const std::vector<unsigned char>& bin) {
    std::string out(sodium_base64_encoded_len(bin.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bin.data(), bin.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);   // drop the terminating NUL
    return out;
}

// Decoding never yields more bytes than the text has characters, so a buffer of the text's size is
// enough. The `end` check matters because the decoder can stop early at a foreign character and
// still report success.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<unsigned char> bin(text.size());
    size_t binLen = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bin.data(), bin.size(), text.data(), text.size(), nullptr, &binLen, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bin.resize(binLen);
    // Only the one canonical spelling is taken: the decoder also lets bytes outside the
    // alphabet stand for letters.
    if (ToBase64(bin) != text) return std::nullopt;
    return bin;
}

// The whole text must be one int: "-5" is read, while "12x", " 5", "+5" and 99999999999 give
// nullopt.
std::optional<int> ParseDecimal(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Zeroed before clear(), which only resets the length and would leave the characters in memory.
// sodium_memzero is used because an ordinary memset can be optimised away.
void Wipe(std::string& text) {
    sodium_memzero(text.data(), text.size());
    text.clear();
}

}  // namespace

EncryptedPrefs::~EncryptedPrefs() { ForgetKeys(); }

// `ready_` drops together with the keys, so no later call seals or looks up anything with zeroed
// ones.
void EncryptedPrefs::ForgetKeys() {
    sodium_memzero(valueKey_.data(), valueKey_.size());
    sodium_memzero(nameKey_.data(), nameKey_.size());
    sodium_memzero(derivedFrom_.data(), derivedFrom_.size());
    ready_ = false;
}

std::array<unsigned char, EncryptedPrefs::kKeyBytes> EncryptedPrefs::Fingerprint(std::string_view password,
                                                                               std::string_view salt) const {
    // Keyed with the derived name key, so what is kept tells nothing about the password by itself.
    std::array<unsigned char, kKeyBytes> out{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, nameKey_.data(), nameKey_.size(), out.size());
    // The password's length goes in first to mark where it ends. Without it, "ab" with "c" and "a"
    // with "bc" would feed the same bytes and count as the same pair.
    const std::uint64_t passwordBytes = password.size();
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&passwordBytes), sizeof passwordBytes);
    crypto_generichash_update(&state, Bytes(password), password.size());
    crypto_generichash_update(&state, Bytes(salt), salt.size());
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
}

bool EncryptedPrefs::Init(std::string_view password, std::string_view salt) {
    // Each Init call re-arms both warnings, so a problem can be logged once more after it.
    warnedUnreadable_ = warnedDropped_ = false;
    // The same pair again (the game manager of each new scene asks): the keys in hand are
    // the ones a new derivation would give, so the costly derivation is not repeated.
    if (ready_) {
        // The fingerprint is keyed with the name key still in hand, so this comparison has to come
        // before ForgetKeys.
        auto again = Fingerprint(password, salt);
        const bool same = sodium_memcmp(again.data(), derivedFrom_.data(), again.size()) == 0;
        sodium_memzero(again.data(), again.size());
        if (same) return true;
    }
    // The old keys go before the new derivation starts, so a failed Init leaves the store off
    // instead of running on the previous password.
    ForgetKeys();
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) {
        eng::LogError("Encrypted preferences off: libsodium could not start");
        return false;
    }
    // The configured salt is short; widen it to the 16 bytes Argon2id wants.
    std::array<unsigned char, kSaltBytes> wideSalt{};
    crypto_generichash(wideSalt.data(), wideSalt.size(), Bytes(salt), salt.size(), nullptr, 0);

    // One costly derivation yields both keys: the first half seals values, the second half hashes
    // names. The split must stay as it is for stored entries to remain readable.
    std::array<unsigned char, 2 * kKeyBytes> derived{};
    const int rc = crypto_pwhash(derived.data(), derived.size(), password.data(), password.size(),
                                 wideSalt.data(), kPwhashOpsLimit, kPwhashMemLimit,
                                 crypto_pwhash_ALG_ARGON2ID13);
    if (rc != 0) {
        sodium_memzero(derived.data(), derived.size());
        eng::LogError("Encrypted preferences off: the key could not be derived");
        return false;
    }
    std::copy_n(derived.begin(), kKeyBytes, valueKey_.begin());
    std::copy_n(derived.begin() + kKeyBytes, kKeyBytes, nameKey_.begin());
    sodium_memzero(derived.data(), derived.size());
    // Has to follow the copy into `nameKey_`, which keys the fingerprint.
    derivedFrom_ = Fingerprint(password, salt);
    ready_ = true;
    return true;
}

// The same key name and keys always give the same slot, which is how Open finds what SetString
// wrote. The 32 hash bytes become 64 hex digits; the buffer has room for 65 because sodium_bin2hex
// adds a NUL, which is then cut off.
std::string EncryptedPrefs::StoredKeyName(std::string_view key) const {
    if (!ready_) return {};
    std::array<unsigned char, kNameHashBytes> hash{};
    crypto_generichash(hash.data(), hash.size(), Bytes(key), key.size(), nameKey_.data(), nameKey_.size());
    std::string hex(2 * hash.size() + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    hex.resize(2 * hash.size());
    return std::string(kKeyPrefix) + hex;
}

// The clear text stored under key, or nullopt when absent or not readable with these keys.
std::optional<std::string> EncryptedPrefs::Open(std::string_view key) const {
    if (!ready_) return std::nullopt;
    const std::string slot = StoredKeyName(key);
    auto& plain = eng::Prefs();
    if (!plain.HasKey(slot)) return std::nullopt;
    const auto sealed = FromBase64(plain.GetString(slot, ""));
    std::string clear;
    bool opened = false;
    // The sealed form is nonce, cipher text, tag. The size is checked first so that the
    // subtractions below cannot wrap; exactly nonce plus tag is valid and means an empty text.
    // "120" takes 24 + 3 + 16 = 43 bytes.
    if (sealed && sealed->size() >= kNonceBytes + kTagBytes) {
        const unsigned char* nonce = sealed->data();
        const unsigned char* cipher = sealed->data() + kNonceBytes;
        const size_t cipherLen = sealed->size() - kNonceBytes;
        clear.resize(cipherLen - kTagBytes);
        unsigned long long clearLen = 0;
        // The key name is authenticated along with the value, so a sealed value copied into
        // another key's slot does not open.
        opened = crypto_aead_xchacha20poly1305_ietf_decrypt(
                     reinterpret_cast<unsigned char*>(clear.data()), &clearLen, nullptr, cipher, cipherLen,
                     Bytes(key), key.size(), nonce, valueKey_.data()) == 0;
        clear.resize(opened ? clearLen : 0);
    }
    // Bad Base64, a short value and a failed authentication all end here with one warning until
    // the next Init. An absent key returned earlier without one.
    if (!opened) {
        if (!warnedUnreadable_)
            eng::LogWarning("An encrypted preference could not be opened (other password or altered file); "
                            "using the default");
        warnedUnreadable_ = true;
        return std::nullopt;
    }
    return clear;
}

bool EncryptedPrefs::WritesAllowed() const {
    if (ready_) return true;
    if (!warnedDropped_) eng::LogWarning("Encrypted preferences not initialised; writes are dropped");
    warnedDropped_ = true;
    return false;
}

// A value that opens but is not a whole int also gives `def`, without a log line.
int EncryptedPrefs::GetInt(std::string_view key, int def) const {
    const auto text = Open(key);
    if (!text) return def;
    return ParseDecimal(*text).value_or(def);
}

std::string EncryptedPrefs::GetString(std::string_view key, std::string_view def) const {
    auto text = Open(key);
    return text ? std::move(*text) : std::string(def);
}

// Integers are stored as decimal text, so GetString can read them too.
void EncryptedPrefs::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

void EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
    if (!WritesAllowed()) return;
    std::vector<unsigned char> sealed(kNonceBytes + value.size() + kTagBytes);
    // Each write draws a fresh nonce, since using one twice with the same key would break the
    // cipher's protection. Saving the same value again therefore gives a different stored text.
    randombytes_buf(sealed.data(), kNonceBytes);
    unsigned long long cipherLen = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + kNonceBytes, &cipherLen, Bytes(value),
                                               value.size(), Bytes(key), key.size(), nullptr,
                                               sealed.data(), valueKey_.data());
    sealed.resize(kNonceBytes + cipherLen);
    eng::Prefs().SetString(StoredKeyName(key), ToBase64(sealed));
}

// SetString has already put the sealed values into the plain store, so nothing is left to encrypt
// here. False can also mean that Init has not succeeded.
bool EncryptedPrefs::Save() {
    if (!WritesAllowed()) return false;
    return eng::Prefs().Save();
}

EncryptedPrefs& SecurePrefs() {
    static EncryptedPrefs store;
    return store;
}

std::optional<SecureStoreConfig> LoadSecureStoreConfig() {
    auto text = eng::ReadTextResource(kConfigName);   // a missing file is logged there
    if (!text) return std::nullopt;
    const auto json = eng::ParseJsonStrict(*text).value;
    // Wiped before the checks, so the early return for a broken file is covered as well.
    Wipe(*text);
    // The order counts: indexing a const JSON object with a missing key is undefined, so
    // contains() must come first.
    const auto isFilledText = [&](const char* field) {
        return json.contains(field) && json[field].is_string() && !json[field].get_ref<const std::string&>().empty();
    };
    // The message names the file only: its contents are secret.
    if (json.is_discarded() || !json.is_object() || !isFilledText("password") || !isFilledText("salt")) {
        eng::LogError(std::string("Broken ") + kConfigName +
                      " (needs text fields \"password\" and \"salt\"); encrypted preferences stay off");
        return std::nullopt;
    }
    return SecureStoreConfig{json["password"].get<std::string>(), json["salt"].get<std::string>()};
}

bool InitSecurePrefsFromConfig() {
    auto config = LoadSecureStoreConfig();
    if (!config) return false;
    // Init takes views of these strings, so they are wiped only after it returns, whether or not
    // it succeeded.
    const bool ok = SecurePrefs().Init(config->password, config->salt);
    Wipe(config->password);
    Wipe(config->salt);
    return ok;
}

}  // namespace platform
