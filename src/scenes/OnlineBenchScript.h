#pragma once
// A scripted run of the online test bench in a headless game, for the end-to-end test of
// the real service: the real scenes from the splash on, driven by taps on their buttons,
// with real time passing between frames so the network can answer.
//
//   host:   sign in, create a lobby, wait for a member, start, relay as host, change the
//           number and send a message, wait for the member's number and message, then for
//           the member to leave.
//   client: sign in, quick-join until a lobby is found, follow the start key to the relay,
//           wait for the host's number and message, change the number and send a message,
//           see it come back, leave.
// Each step has a time-out; the whole run is bounded by `maxFrames`.
#include <string>

namespace eng {
class HeadlessRunner;
}

namespace scenes {

enum class OnlineScriptRole { Host, Client };

// 0 when every step passed; 2 with one line naming the failed step otherwise.
int RunOnlineScript(eng::HeadlessRunner& runner, OnlineScriptRole role, int maxFrames);

}  // namespace scenes
