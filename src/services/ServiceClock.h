#pragma once
// The clock the online services read for every expiry: steady real time in the service
// program, a hand-moved clock in tests (virtual time). Microseconds, thread-safe.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace services {

using Micros = std::int64_t;
constexpr Micros kSecond = 1'000'000;

class ServiceClock {
public:
    virtual ~ServiceClock() = default;
    virtual Micros Now() const = 0;
    // A reading of this clock as UTC milliseconds (records show times that way).
    std::int64_t UtcMillis(Micros t) const { return utcAtZeroMs_ + t / 1000; }

private:
    std::int64_t utcAtZeroMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
};

// Real time since the clock was made.
class SteadyServiceClock final : public ServiceClock {
public:
    Micros Now() const override {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Virtual time moved by the test.
class ManualServiceClock final : public ServiceClock {
public:
    Micros Now() const override { return now_.load(); }
    void Advance(Micros by) { now_ += by; }
    void AdvanceSeconds(double seconds) { Advance(static_cast<Micros>(seconds * kSecond)); }

private:
    std::atomic<Micros> now_{0};
};

}  // namespace services
