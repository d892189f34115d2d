#include "common/console.h"

#include <cstdio>

#include "common/paths.h"

namespace common {

constexpr const char* kConsoleLogName = "/console.log";

void Console::writeLine(std::string message) {
    if (!message.empty() && message.back() == '\n') message.pop_back();
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!sink_) {
            writeToLogFile(message);
            return;
        }
        sink = sink_;
    }
    // Outside the lock, so that a sink may write to the console itself.
    sink(message);
}

Console::Sink Console::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(sink_, sink);
    return sink;
}

void Console::writeToLogFile(const std::string& line) {
    if (!logFile_ && !openFailed_) {
        std::string folder = catalogFolder();
        if (makeFolders(folder)) logFile_ = std::fopen((folder + kConsoleLogName).c_str(), "a");
        openFailed_ = logFile_ == nullptr;
    }
    // Without a log file the line still reaches the user, on standard error.
    std::FILE* out = logFile_ ? logFile_ : stderr;
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
}

Console& console() {
    static Console instance;
    return instance;
}

}  // namespace common
