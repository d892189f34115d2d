#pragma once

#include <string>
#include <vector>

namespace browser {

// While one lives, the EXIF reader's warning lines go to the list of the picture that the
// thread is working on (CollectWarnings), and the lines of any other parse go where they went
// before. Made and destroyed while no parse runs.
class WarningCapture {
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    // Hands a collected line to where lines went before the capture. While one lives.
    static void forward(const std::string& line);
};

// Collects this thread's warning lines into a picture's list for its lifetime.
class CollectWarnings {
public:
    explicit CollectWarnings(std::vector<std::string>& lines);
    ~CollectWarnings();
    CollectWarnings(const CollectWarnings&) = delete;
    CollectWarnings& operator=(const CollectWarnings&) = delete;

private:
    std::vector<std::string>* outer_;
};

}  // namespace browser
