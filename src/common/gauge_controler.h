#pragma once

#include <string>

// The progress interface of the status bar (spelled so). GUI thread only: progress may run
// the event loop, so callers must expect GUI events inside the call.
class GaugeControler {
public:
    virtual void start(const std::string& text) = 0;
    virtual void progress(int percent) = 0;
    virtual void done() = 0;

protected:
    ~GaugeControler() = default;
};
