// The main of the views' GUI tests: the toolkit with the picture handlers the program
// registers; each test makes the windows it needs.

#include <wx/image.h>

#include "support/gui_test_main.h"

namespace {

class ViewTestApp : public wxApp {
public:
    bool OnInit() override {
        wxImage::AddHandler(new wxJPEGHandler);
        wxImage::AddHandler(new wxGIFHandler);
        wxImage::AddHandler(new wxPNGHandler);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) { return gui_test::runTests(argc, argv, new ViewTestApp); }
