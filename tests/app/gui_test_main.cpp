// Starts the toolkit the way the program does (the application object and its OnInit).

#include <gtest/gtest.h>

#include "app/lumavista_app.h"
#include "support/gui_test_main.h"

int main(int argc, char** argv) {
    // Every test starts on a catalogue of its own, as a first start has it: the frame shows what
    // the catalogue holds, and what one test indexed must not be where the next one starts, also
    // when one program runs them all.
    testing::UnitTest::GetInstance()->listeners().Append(gui_test::freshFolderPerTest("XDG_DATA_HOME"));
    return gui_test::runTests(argc, argv, new app::LumavistaApp);
}
