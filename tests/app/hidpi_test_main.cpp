// The frame on a high-density screen: the toolkit started with two device pixels per logical
// pixel, as GDK_SCALE=2 makes it on most laptops with such a screen.

#include <cstdlib>

#include "app/lumavista_app.h"
#include "support/gui_test_main.h"

int main(int argc, char** argv) {
    setenv("GDK_SCALE", "2", 1);
    return gui_test::runTests(argc, argv, new app::LumavistaApp);
}
