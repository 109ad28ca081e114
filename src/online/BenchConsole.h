#pragma once
// The lobby test scene's on-screen log: every line the scene writes to the developer log
// also shows here, newest last, so a tester sees a sign-in failure or a refused start
// without a terminal. Lines from outside are escaped before they show.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

#include <deque>
#include <string>

class BenchConsole : public eng::Component {
public:
    static inline eng::Ref<BenchConsole> Instance;
    static constexpr std::size_t kMaxLines = 12;

    eng::Ref<eng::Text> txtLines;

    // Writes one line to the developer log (a warning when `problem`) and to the console.
    static void Line(const std::string& line, bool problem = false);

    void Awake() override { Instance = eng::Ref<BenchConsole>(this); }
    const std::deque<std::string>& lines() const { return lines_; }

private:
    void Show(const std::string& line);
    std::deque<std::string> lines_;
};
