// The seeded mutation run of every loader: a few thousand deterministic mutants of the shipped
// files and small hand-made inputs each. A crash or sanitizer report ends the suite; a mutant
// that hangs its loader aborts it (after saving the mutant); a loader that takes a broken input
// silently or accepts nonsense fails the test with the mutant saved for replay.
#include "fuzz/FuzzTargets.h"
#include "fuzz/Mutator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Applies to a single input, not to the whole run, because Begin restarts the clock for each
// mutant.
constexpr auto kHangLimit = std::chrono::seconds(20);

// A file that can't be opened gives empty bytes rather than an error, so the test checks each seed
// file for emptiness.
fuzz::Bytes ReadSeed(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path SaveMutant(const std::string& target, int index, const fuzz::Bytes& mutant) {
    // The name holds only the target and the index, so a later run that saves the same pair
    // overwrites the earlier file.
    const fs::path file = fs::temp_directory_path() / ("ostrane-mutant-" + target + "-" + std::to_string(index));
    // The temporary stream closes at the end of this statement, so the file is flushed before
    // Watch goes on to abort.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(mutant.data()),
                                                static_cast<std::streamsize>(mutant.size()));
    return file;
}

// Aborts the process when one input runs longer than the limit, after saving it.
class HangWatch {
public:
    explicit HangWatch(std::string target) : target_(std::move(target)), thread_([this] { Watch(); }) {}
    ~HangWatch() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Keeps only a pointer: the caller's bytes must stay alive and unchanged until End, since the
    // watching thread may read them to save them.
    void Begin(int index, const fuzz::Bytes* mutant) {
        std::lock_guard lock(mutex_);
        index_ = index;
        mutant_ = mutant;
        started_ = Clock::now();
    }
    void End() {
        std::lock_guard lock(mutex_);
        mutant_ = nullptr;
    }

private:
    // Holds the mutex except while waiting, so Begin and End get in only during the waits. It
    // looks about every 200 ms, so a hang is noticed shortly after the 20 seconds are up.
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!done_) {
            wake_.wait_for(lock, std::chrono::milliseconds(200));
            if (mutant_ && Clock::now() - started_ > kHangLimit) {
                const fs::path saved = SaveMutant(target_, index_, *mutant_);
                std::fprintf(stderr, "HANG: %s mutant %d runs for over %lld s; saved as %s\n", target_.c_str(), index_,
                             static_cast<long long>(kHangLimit.count()), saved.c_str());
                // The loader is stuck on the test's own thread and can't be interrupted from here,
                // so the whole process has to end.
                std::abort();
            }
        }
    }

    std::string target_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    int index_ = 0;
    // Null between inputs, which keeps Watch from timing the gaps.
    const fuzz::Bytes* mutant_ = nullptr;
    Clock::time_point started_;
    // Must stay the last member: members are initialised in declaration order, and the thread uses
    // all the others as soon as it starts.
    std::thread thread_;
};

int MutantsPerTarget() {
    // Text that isn't a number reads as 0 and is raised to 1, so "abc" runs one mutant and "500"
    // runs 500.
    if (const char* env = std::getenv("OSTRANE_FUZZ_MUTANTS")) return std::max(1, std::atoi(env));
    return 2000;
}

class MutationRun : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { fuzz::PrepareProcess(); }
};

TEST_P(MutationRun, LoaderSurvivesAndReportsEveryMutant) {
    const fuzz::Target* target = fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    std::vector<fuzz::Bytes> seeds;
    for (const fs::path& file : target->seeds) {
        seeds.push_back(ReadSeed(file));
        ASSERT_FALSE(seeds.back().empty()) << "missing seed " << file;
    }
    for (const std::string& text : target->extraSeeds) seeds.emplace_back(text.begin(), text.end());

    // OSTRANE_FUZZ_REPLAY=<file>: run that one input (a saved mutant) instead.
    if (const char* replay = std::getenv("OSTRANE_FUZZ_REPLAY")) {
        // An empty string from run means no fault; any other text describes one.
        EXPECT_EQ(target->run(ReadSeed(replay)), "") << replay;
        return;
    }
    // The seeds themselves load cleanly.
    for (const fuzz::Bytes& seed : seeds) EXPECT_EQ(target->run(seed), "") << "a seed of " << target->name;

    HangWatch watch(target->name);
    // Mixing in the target's name gives each loader its own sequence of mutants.
    fuzz::Mutator mutator(0x0575A4Eull + std::hash<std::string>{}(target->name), seeds, target->tokens);
    int faults = 0;
    const int count = MutantsPerTarget();
    // Failures added below don't stop the test, so the loop itself ends at the third fault.
    for (int i = 0; i < count && faults < 3; ++i) {
        const fuzz::Bytes mutant = mutator.Next();
        watch.Begin(i, &mutant);
        const std::string fault = target->run(mutant);
        watch.End();
        if (fault.empty()) continue;
        ++faults;
        ADD_FAILURE() << target->name << " mutant " << i << ": " << fault << " (saved as "
                      << SaveMutant(target->name, i, mutant).string() << ")";
    }
}

// Each name must be one FindTarget knows, and it also becomes the test's suffix, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loaders, MutationRun,
                         ::testing::Values("texts", "preferences", "encrypted_values", "remote_config", "game_config",
                                           "map", "pictures", "sounds", "relay_packets"),
                         [](const auto& info) { return info.param; });

TEST(Mutator, SameSeedGivesTheSameMutants) {
    const std::vector<fuzz::Bytes> seeds = {{'a', 'b', 'c'}, {'{', '}'}};
    fuzz::Mutator a(7, seeds, {"x"});
    fuzz::Mutator b(7, seeds, {"x"});
    fuzz::Mutator c(8, seeds, {"x"});
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const fuzz::Bytes next = a.Next();
        EXPECT_EQ(next, b.Next());
        // Different seeds may still agree on single mutants, so one difference in 50 is enough.
        differs = differs || next != c.Next();
    }
    EXPECT_TRUE(differs);
}

}  // namespace
