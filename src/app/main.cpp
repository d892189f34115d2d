#include "app/lumavista_app.h"

wxIMPLEMENT_APP(LumavistaApp);
