/*
 * Keeps one map from names to templates, filled by registration and searched by name.
 */
#include "engine/NamedTemplates.h"

#include "engine/Log.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, Template, std::less<>>& Registry() {
    static std::map<std::string, Template, std::less<>> templates;
    return templates;
}
}  // namespace

void RegisterTemplate(std::string name, Template prefab) { Registry()[std::move(name)] = std::move(prefab); }

const Template* LoadTemplate(std::string_view name) {
    const auto it = Registry().find(name);
    if (it == Registry().end() || !it->second) {
        LogError("no template named '" + std::string(name) + "' is registered");
        return nullptr;
    }
    // Points into the map's own node, so later registrations of other names leave it valid, but
    // clearing the registry ends it.
    return &it->second;
}

void ClearTemplatesForTests() { Registry().clear(); }

}  // namespace eng
