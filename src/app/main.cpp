/*
 * Defines the program's entry point, which creates and runs LumavistaApp.
 */
#include "app/lumavista_app.h"

wxIMPLEMENT_APP(app::LumavistaApp);
