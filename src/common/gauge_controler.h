#pragma once

#include <string>

namespace common {

// The progress interface of the status bar (spelled so). GUI thread only: progress may run
// the event loop, so callers must expect GUI events inside the call.
class GaugeControler {
public:
    virtual void start(const std::string& text) = 0;
    virtual void progress(int percent) = 0;
    virtual void done() = 0;
    // Moves the gauge without letting events run: for reports that reach the GUI thread as
    // events themselves, from work on another thread.
    virtual void showProgress(int percent) { progress(percent); }

protected:
    ~GaugeControler() = default;
};

}  // namespace common
