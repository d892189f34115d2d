#pragma once

#include <wx/app.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

#include <chrono>
#include <functional>
#include <string>

class wxUIActionSimulator;

namespace gui_test {

// Destroys a top-level window now rather than at the next idle time.
inline void destroyNow(wxTopLevelWindow* window) {
    window->Destroy();
    wxTheApp->ProcessIdle();
}

// Lets the toolkit handle its events and timers until the condition holds or the time is up;
// whether it holds in the end. The X server answers in its own time, later when other tests
// share it.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Lets the toolkit handle its events and timers for the whole of the given time.
void runFor(std::chrono::milliseconds time);

// Lets the toolkit handle what it has queued, until nothing is left (a second at most).
void settle();

// Collects what the toolkit logs while it lives, instead of showing it; in a program with
// windows a logged error would otherwise come up as a dialog.
class LogCapture : public wxLog {
public:
    LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
    wxString text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { text += message + "\n"; }

private:
    wxLog* previous_;
};

// Moves the X server's pointer to a point of the screen and waits until the toolkit sees it
// there; whether it got there. Only tests of a suite named ...PointerTest may move it: those
// run alone.
bool movePointer(wxUIActionSimulator& simulator, const wxPoint& screenPoint);

// One pixel of what paint draws into a memory picture of the given size.
wxColour paintedPixel(const wxSize& size, const std::function<void(wxDC&)>& paint, const wxPoint& point);

// Answers the modal dialogs shown while it lives, without showing them: answer gets each
// dialog and returns its result.
class DialogAnswers : public wxModalDialogHook {
public:
    explicit DialogAnswers(std::function<int(wxDialog&)> answer) : answer_(std::move(answer)) { Register(); }
    ~DialogAnswers() override { Unregister(); }
    int shown() const { return shown_; }

protected:
    int Enter(wxDialog* dialog) override {
        ++shown_;
        return answer_(*dialog);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog&)> answer_;
    int shown_ = 0;
};

// Answers the folder chooser with a folder, as the user would pick it; other dialogs show.
class FolderChoice : public wxModalDialogHook {
public:
    explicit FolderChoice(std::string folder) : folder_(std::move(folder)) { Register(); }
    bool answered() const { return answered_; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::string folder_;
    bool answered_ = false;
};

}  // namespace gui_test
