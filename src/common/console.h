#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace common {

// The diagnostic console: the third output channel beside standard output and standard error.
// By default the first message opens console.log (append) in the catalogue folder; each
// message becomes one line, flushed at once. Thread-safe.
class Console {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Writes one line; a single trailing line end of the message is dropped, so that a message
    // that already ends its line does not leave an empty one.
    void writeLine(std::string message);

    // Replaces where lines go (tests capture them); an empty sink restores the log file.
    // Returns the previous sink.
    Sink setSink(Sink sink);

private:
    void writeToLogFile(const std::string& line);

    std::mutex mutex_;
    Sink sink_;
    std::FILE* logFile_ = nullptr;
    bool openFailed_ = false;
};

Console& console();

}  // namespace common
