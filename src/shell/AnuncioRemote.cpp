/*
 * Turns JSON text into a list of weighted entries and picks one by weight. ListFromJson bounds
 * each weight to 0 up to the 32-bit maximum, so the sums in TotalWeight and IndexForDraw never
 * fall. A caller draws r below the total and passes it to IndexForDraw.
 */
#include "shell/AnuncioRemote.h"

#include "engine/JsonRead.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace {
bool ReadText(const nlohmann::json& entry, const char* key, std::string& out) {
    const auto it = entry.find(key);
    // An absent key leaves the field empty and is accepted; a null under the key is not.
    if (it == entry.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadWeight(const nlohmann::json& entry, std::int64_t& out) {
    const auto it = entry.find("prob");
    if (it == entry.end() || it->is_null()) return true;   // missing: weight 0
    if (it->is_number_unsigned()) {
        const std::uint64_t v = it->get<std::uint64_t>();
        // Capped while still unsigned, since a value above the signed 64-bit range would not
        // survive the cast.
        out = static_cast<std::int64_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::int32_t>::max()));
        return true;
    }
    // A fraction such as 0.5 is refused, which rejects the whole list.
    if (!it->is_number_integer()) return false;
    const std::int64_t v = it->get<std::int64_t>();
    out = std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max());
    return true;
}
}  // namespace

std::vector<AnuncioRemote> AnuncioRemote::ListFromJson(const std::string& json) {
    const nlohmann::json root = eng::ParseJsonStrict(json).value;
    if (root.is_discarded() || !root.is_array()) {
        eng::LogWarning("json_android is not a JSON array of entries; no cross-promotion");
        return {};
    }
    std::vector<AnuncioRemote> entries;
    for (const nlohmann::json& item : root) {
        AnuncioRemote entry;
        if (!item.is_object() || !ReadText(item, "nombre", entry.nombre) || !ReadText(item, "link", entry.link) ||
            !ReadText(item, "img", entry.img) || !ReadWeight(item, entry.prob)) {
            eng::LogWarning("json_android holds a malformed entry; no cross-promotion");
            return {};
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::int64_t AnuncioRemote::TotalWeight(const std::vector<AnuncioRemote>& entries) {
    std::int64_t total = 0;
    for (const AnuncioRemote& e : entries) total += e.prob;
    return total;
}

// Weights 2, 0, 3 give running sums 2, 2, 5: r 0 and 1 pick index 0, r 2 to 4 pick index 2, r 5
// gives -1. For r from 0 up, an entry of weight 0 is not picked.
int AnuncioRemote::IndexForDraw(const std::vector<AnuncioRemote>& entries, std::int64_t r) {
    std::int64_t running = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        running += entries[i].prob;
        if (running > r) return static_cast<int>(i);
    }
    return -1;
}
