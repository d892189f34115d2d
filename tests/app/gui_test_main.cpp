// Starts the toolkit the way the program does (the application object and its OnInit).

#include "app/lumavista_app.h"
#include "support/gui_test_main.h"

int main(int argc, char** argv) { return gui_test::runTests(argc, argv, new LumavistaApp); }
