/*
 * Routes the EXIF reader's warning lines through one sink that checks a thread-local pointer: when
 * it is set, the line joins that thread's list, otherwise it goes to the sink installed before the
 * capture.
 */
#include "browser/picture_warnings.h"

#include "decode/exif/exif_reader.h"

namespace browser {
namespace {

thread_local std::vector<std::string>* collecting = nullptr;
exif::WarningSink uncaptured = nullptr;  // where lines went before the capture
int captures = 0;

void collectOrForward(const char* line) {
    if (collecting)
        collecting->emplace_back(line);
    else if (uncaptured)
        uncaptured(line);
}

}  // namespace

WarningCapture::WarningCapture() {
    // Nested captures share the outermost one's sink.
    if (captures++ == 0) uncaptured = exif::setWarningSink(collectOrForward);
}

WarningCapture::~WarningCapture() {
    if (--captures == 0) exif::setWarningSink(uncaptured);
}

void WarningCapture::forward(const std::string& line) {
    if (uncaptured) uncaptured(line.c_str());
}

// Keeping the previous list lets collectors nest on one thread, if destroyed in reverse order.
CollectWarnings::CollectWarnings(std::vector<std::string>& lines) : outer_(collecting) { collecting = &lines; }

CollectWarnings::~CollectWarnings() { collecting = outer_; }

}  // namespace browser
