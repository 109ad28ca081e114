/*
 * Routes the match's preference reads and writes to one store, the installed one or else the
 * platform's encrypted one. The choice is made on each Get call, so a reference kept from before
 * an Install still points at the earlier store. The in-memory store holds text only: integers
 * become text when set and are parsed again when read.
 */
#include "match/rules/MatchPrefs.h"

#include "platform/EncryptedPrefs.h"

#include <charconv>

namespace {

class SecureMatchPrefs final : public MatchPrefs {
public:
    int GetInt(std::string_view key, int def) override { return platform::SecurePrefs().GetInt(key, def); }
    void SetInt(std::string_view key, int value) override { platform::SecurePrefs().SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view def) override {
        return platform::SecurePrefs().GetString(key, def);
    }
    void Save() override { platform::SecurePrefs().Save(); }
};

MatchPrefs* g_installed = nullptr;

}  // namespace

MatchPrefs& MatchPrefs::Get() {
    static SecureMatchPrefs secure;
    return g_installed ? *g_installed : secure;
}

void MatchPrefs::Install(MatchPrefs* prefs) { g_installed = prefs; }

std::string* MemoryMatchPrefs::Find(std::string_view key) {
    for (auto& e : entries_)
        if (e.key == key) return &e.value;
    return nullptr;
}

int MemoryMatchPrefs::GetInt(std::string_view key, int def) {
    const std::string* v = Find(key);
    if (!v) return def;
    int out = def;
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // The whole text must be a number: "12" gives 12, while "12a", an empty value or one too large
    // for int gives def.
    return (ec == std::errc() && ptr == v->data() + v->size()) ? out : def;
}

void MemoryMatchPrefs::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

std::string MemoryMatchPrefs::GetString(std::string_view key, std::string_view def) {
    const std::string* v = Find(key);
    return v ? *v : std::string(def);
}

void MemoryMatchPrefs::SetString(std::string_view key, std::string_view value) {
    // Overwriting in place keeps one entry per key, which Find relies on when it stops at the
    // first match.
    if (std::string* v = Find(key)) {
        *v = std::string(value);
        return;
    }
    entries_.push_back({std::string(key), std::string(value)});
}
