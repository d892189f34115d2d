/*
 * Checks what start-up leaves behind: a shown top window with its title and icon, and the
 * registered image handlers. The tests create no window themselves.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>

#include "app/my_frame.h"

// The test program starts through the application's own OnInit, as the program does.
TEST(Application, OpensTheFrameWithTheProgramIcon) {
    auto* frame = wxDynamicCast(wxTheApp->GetTopWindow(), app::MyFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Lumavista");
    const wxIconBundle& icons = frame->GetIcons();
    // Stops the test before index 0 is read from an empty bundle.
    ASSERT_FALSE(icons.IsEmpty());
    EXPECT_EQ(icons.GetIconByIndex(0).GetSize(), wxSize(128, 128));
}

TEST(Application, RegistersTheJpegGifAndPngHandlers) {
    for (wxBitmapType type : {wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_PNG}) {
        SCOPED_TRACE(type);
        EXPECT_NE(wxImage::FindHandler(type), nullptr);
    }
}
