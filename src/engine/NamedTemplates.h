#pragma once
// Templates registered under a resource name ("AdsManagerDebugger"), so code that only
// knows the name can load and instantiate one. The scenes register them at start-up.
#include "engine/GameObject.h"

#include <string>
#include <string_view>

namespace eng {

void RegisterTemplate(std::string name, Template prefab);
// The template under that name; nullptr (with one log line) when none is registered.
const Template* LoadTemplate(std::string_view name);
void ClearTemplatesForTests();

}  // namespace eng
