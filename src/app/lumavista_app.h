#pragma once

#include <wx/app.h>

namespace app {

// The application: registers the picture formats the toolkit decodes and opens the frame.
class LumavistaApp : public wxApp {
public:
    bool OnInit() override;
};

}  // namespace app
