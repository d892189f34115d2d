#pragma once

#include <atomic>

namespace transform {

// A request, from any thread, that a filter running on another one stops. The filters look at it
// once per row or line and then leave their destination unfinished.
class StopFlag {
public:
    void request() { requested_.store(true, std::memory_order_relaxed); }
    bool requested() const { return requested_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> requested_{false};
};

// Whether a stop was asked for; never without a flag.
inline bool shouldStop(const StopFlag* stop) { return stop && stop->requested(); }

}  // namespace transform
