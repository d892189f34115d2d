#pragma once

// What the benches that index and refresh share: the clock and a report that says nothing.

#include <chrono>
#include <cstdint>

#include "browser/browser_callback.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The browser's reports, dropped: the bench times the work alone.
class SilentReport : public browser::BrowserCallback {
public:
    FileEntry* currentEntry() const override { return nullptr; }
    void albumStarted(Album*) override {}
    void albumProgress(Album*, uint32_t) override {}
    void albumFinished(Album*) override {}
};

}  // namespace bench
