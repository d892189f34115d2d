#pragma once

#include <wx/app.h>

namespace gui_test {

// Runs the tests on the GUI thread of a started toolkit whose application object is app, with
// the catalogue in a temporary folder. Returns the tests' exit status.
int runTests(int argc, char** argv, wxApp* app);

}  // namespace gui_test
