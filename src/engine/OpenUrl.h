#pragma once
// Opens web and store links in the system's handler, refusing anything that is not a plain
// http://, https:// or market:// link. Never goes through a shell.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// True when the link may be handed to the system: an accepted scheme followed by something,
// and only printable ASCII (no spaces, control characters or other bytes).
bool IsSafeUrl(std::string_view url);

// Opens the link; false (with a log line) when it is refused or the system cannot open it.
bool OpenURL(std::string_view url);

// Routes accepted links to the given function instead of the system; an empty function
// goes back to the system.
void SetUrlOpenerForTests(std::function<void(const std::string&)> opener);

}  // namespace eng
