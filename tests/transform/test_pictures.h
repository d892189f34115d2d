#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/gauge_controler.h"
#include "common/pixel_buffer.h"
#include "reference_filters.h"

namespace test_pictures {

enum class Pattern {
    Ramp,   // wrapping ramps: smooth runs with sharp steps, different in each byte position
    Noise,  // every byte from a fixed-seed generator
    Scene,  // flat regions and soft gradients with a little fixed-seed noise, like a photo
};

reference::Picture make(Pattern pattern, int width, int height, uint32_t seed = 1);
reference::Picture flat(int width, int height, uint8_t b0, uint8_t b1, uint8_t b2);

std::unique_ptr<common::PixelBuffer> toBuffer(const reference::Picture& picture);
// A buffer of the same size whose bytes are all filled with garbage (the filters must overwrite
// every one of them).
std::unique_ptr<common::PixelBuffer> destinationFor(const common::PixelBuffer& source);
reference::Picture fromBuffer(const common::PixelBuffer& buffer);

// Describes where two pictures first differ, or is empty when they are equal.
std::string firstDifference(const reference::Picture& expected, const reference::Picture& actual);

// Records the reported percentages; the filters must never start or finish the gauge.
class RecordingGauge : public common::GaugeControler {
public:
    std::vector<int> reports;
    int starts = 0;
    int finishes = 0;
    std::function<void()> onReport;  // runs after each report is recorded
    void start(const std::string&) override { ++starts; }
    void progress(int percent) override {
        reports.push_back(percent);
        if (onReport) onReport();
    }
    void done() override { ++finishes; }
};

}  // namespace test_pictures
