#pragma once

#include <wx/app.h>

namespace testing {
class TestEventListener;
}

namespace gui_test {

// A test event listener that sets the environment variable to a temporary folder of the
// test's own while each test runs.
testing::TestEventListener* freshFolderPerTest(const char* variable);

// Runs the tests on the GUI thread of a started toolkit whose application object is app, with
// the catalogue in a temporary folder. Returns the tests' exit status.
int runTests(int argc, char** argv, wxApp* app);

}  // namespace gui_test
