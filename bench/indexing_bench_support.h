#pragma once

// What the benches that index and refresh share: the clock, and reports and catalogue messages
// that say nothing.

#include <chrono>
#include <cstdint>
#include <string>

#include "browser/browser_callback.h"
#include "catalog/catalogue_messages.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The browser's reports, dropped: the bench times the work alone.
class SilentReport : public browser::BrowserCallback {
public:
    catalog::FileEntry* currentEntry() const override { return nullptr; }
    void albumStarted(catalog::Album*) override {}
    void albumProgress(catalog::Album*, uint32_t) override {}
    void albumFinished(catalog::Album*) override {}
};

// The catalogue's messages, dropped: they would break into the bench's table.
class SilentMessages : public catalog::CatalogueMessages {
protected:
    void send(catalog::MessageChannel, const std::string&) override {}
};

}  // namespace bench
