#pragma once
// Helpers of the online suite: a fresh fake service on the virtual clock, and a way to run a
// call to the end and read its result.
#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"
#include "platform/online/FakeOnline.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace onlinetest {

// Starts an asynchronous call, steps frames until it completes, and returns its result.
template <class T, class Start>
platform::OnlineResult<T> Finish(eng::HeadlessRunner& runner, Start start) {
    std::optional<platform::OnlineResult<T>> result;
    start([&](platform::OnlineResult<T> r) { result.emplace(std::move(r)); });
    EXPECT_FALSE(result.has_value()) << "completed inside the call";
    for (int i = 0; i < 10 && !result; ++i) runner.Step();
    if (!result) return platform::OnlineError{platform::OnlineService::Lobby, platform::OnlineErrorCode::Internal, "never completed"};
    return std::move(*result);
}

// A signed-in device of the fake service.
inline std::unique_ptr<platform::FakeOnlineServices> SignedInDevice(eng::HeadlessRunner& runner,
                                                                    const std::shared_ptr<platform::FakeOnlineBackend>& backend) {
    auto device = std::make_unique<platform::FakeOnlineServices>(backend);
    auto r = Finish<platform::Unit>(runner, [&](auto done) { device->SignInAnonymously(std::move(done)); });
    EXPECT_TRUE(r.ok());
    return device;
}

inline platform::Player Named(const std::string& name) {
    platform::Player p;
    p.data["PlayerName"] = {platform::Visibility::Member, name, {}};
    return p;
}

}  // namespace onlinetest
