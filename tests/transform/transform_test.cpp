// The filter classes as the filter panel sees them: parameter lists, names, what apply accepts
// and the progress it reports.
#include <gtest/gtest.h>

#include "test_pictures.h"
#include "transform/auto_correct.h"
#include "transform/brightness_contrast.h"
#include "transform/exposition.h"
#include "transform/filters.h"
#include "transform/gaussian_blur.h"
#include "transform/susan.h"
#include "transform/unsharp_mask.h"

namespace {

using common::PixelBuffer;
using test_pictures::Pattern;
using test_pictures::RecordingGauge;

// The values stand in the order of the parameter list, because apply matches them to parameters by
// position and not by name.
std::vector<float> defaultsOf(const transform::Transform& filter) {
    std::vector<float> values;
    for (const transform::ParameterDescriptor& parameter : filter.parameters()) values.push_back(parameter.defaultValue);
    return values;
}

// Each parameter with its default and the input it sets, from slider value 0 to value 1.
TEST(TransformParameters, EachClassHasItsListInPanelOrder) {
    // atZero may be larger than atOne: Highlights runs from 1 down to 0, so a higher slider lowers
    // the threshold.
    struct Parameter {
        std::string name;
        float defaultValue;
        std::string input;
        float atZero, atOne;
    };
    struct Expected {
        const char* label;
        std::vector<Parameter> parameters;
    };
    // The rows follow the order of transform::kFilters, since the loop below pairs the two by
    // index. Other tests in this file index their expectations the same way, so reordering the
    // filters means reordering those lists too.
    const Expected expected[] = {
        {"Brightness / Contrast",
         {{"Brightness", 0.5f, "brightness", 0, 1},
          {"Contrast", 0.5f, "contrast", 0, 1},
          {"Saturation", 0.5f, "saturation factor", 0, 2}}},
        {"AutoCorrect", {{"Brightness", 1.0f, "strength", 0, 1}, {"Color", 0.8f, "colour weight", 0, 1}}},
        {"Exposition",
         {{"Highlights", 0.25f, "highlight threshold", 1, 0},
          {"Shadows", 0.0f, "shadow threshold", 0, 1},
          {"Correction", 0.25f, "exponents", 1, 5}}},
        {"Enhance Details", {{"Size", 0.25f, "sigma", 0, 40}, {"Epsilon", 0.25f, "epsilon", 0, 1}}},
        {"Remove Noise",
         {{"Radius", 0.25f, "radius", 1, 13},
          {"Luminance", 0.3f, "luminance threshold", 1, 41},
          {"Chroma", 0.5f, "chroma threshold", 1, 51}}},
        {"Blur", {{"Size", 0.25f, "sigma", 0, 40}}},
    };
    // The sizes are asserted before the inner loop because it indexes both lists with p. The
    // floats are compared without tolerance: each default is the same literal on both sides, and
    // the range ends are whole numbers that a float holds exactly.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_STREQ(transform::kFilters[i].label, expected[i].label);
        auto filter = transform::kFilters[i].make();
        const transform::ParameterList& list = filter->parameters();
        ASSERT_EQ(list.size(), expected[i].parameters.size()) << expected[i].label;
        for (size_t p = 0; p < list.size(); ++p) {
            const Parameter& want = expected[i].parameters[p];
            EXPECT_EQ(list[p].name, want.name) << expected[i].label;
            EXPECT_EQ(list[p].defaultValue, want.defaultValue) << want.name;
            EXPECT_EQ(list[p].input, want.input) << want.name;
            EXPECT_EQ(list[p].inputFor(0.0f), want.atZero) << want.name;
            EXPECT_EQ(list[p].inputFor(1.0f), want.atOne) << want.name;
        }
    }
}

// Addresses are compared, not contents: two objects of one class must return the very same list,
// and different classes must return different ones even where a parameter name such as Size or
// Brightness occurs in both.
TEST(TransformParameters, ListsBelongToTheClassNotTheObject) {
    transform::GaussianBlur first, second;
    transform::UnsharpMask unsharp;
    EXPECT_EQ(&first.parameters(), &first.parameters());
    EXPECT_EQ(&first.parameters(), &second.parameters());
    // Same parameter name, still a list of its own.
    EXPECT_NE(&first.parameters(), &unsharp.parameters());
    transform::BrightnessContrast brightness;
    transform::AutoCorrect autoCorrect;
    EXPECT_NE(&brightness.parameters(), &autoCorrect.parameters());
}

// A class name is accepted with or without its namespace, and letter case counts: "Blur" is found
// and "blur" is not. An empty name and a bare "transform::" must find nothing, so a lookup that
// strips the prefix may not match on the empty rest.
TEST(TransformFilters, AreFoundByLabelOrClassName) {
    const struct {
        const char* name;
        const char* label;  // null: no filter
    } cases[] = {
        {"Blur", "Blur"},
        {"transform::Susan", "Remove Noise"},
        {"UnsharpMask", "Enhance Details"},
        {"Brightness / Contrast", "Brightness / Contrast"},
        {"blur", nullptr},
        {"", nullptr},
        {"transform::", nullptr},
    };
    for (const auto& c : cases) {
        const transform::FilterEntry* entry = transform::findFilter(c.name);
        if (!c.label) {
            EXPECT_EQ(entry, nullptr) << c.name;
        } else {
            // Has to be an assertion that ends the test, because the next line reads through the
            // pointer.
            ASSERT_NE(entry, nullptr) << c.name;
            EXPECT_STREQ(entry->label, c.label);
        }
    }
}

// The percentages each filter reports on a picture of 5 x 80 pixels.
TEST(TransformProgress, EachFilterReportsItsPercentages) {
    // These are the odd twelfths of 100, rounded: 1/12 is 8.3, 3/12 is 25, 5/12 is 41.7, up to
    // 11/12 at 91.7.
    const std::vector<int> blur = {8, 25, 42, 58, 75, 92};
    std::vector<int> susan;
    // One report per row and channel, 240 in all, with row starting at the border width of 7. The
    // division is done in integers, so percentages repeat from row to row. Channel 0 ends at 2 +
    // 32 x 86 / 80 = 36 and channel 1 starts at 2 + 32 + 2 = 36, so the gauge never runs
    // backwards.
    for (int channel = 0; channel < 3; ++channel) {
        for (int row = 7; row < 80 + 7; ++row) susan.push_back(2 + 32 * channel + 32 * row / 80);
    }
    // Exposition and Enhance Details blur first and report that blur's percentages; their own
    // second step adds none. The two empty lists belong to Brightness / Contrast and AutoCorrect.
    const std::vector<std::vector<int>> expected = {{}, {}, blur, blur, susan, blur};
    for (size_t i = 0; i < 6; ++i) {
        auto filter = transform::kFilters[i].make();
        auto source = test_pictures::toBuffer(test_pictures::make(Pattern::Noise, 5, 80));
        auto destination = test_pictures::destinationFor(*source);
        RecordingGauge gauge;
        ASSERT_TRUE(filter->apply(&gauge, *source, *destination, defaultsOf(*filter)));
        EXPECT_EQ(gauge.reports, expected[i]) << transform::kFilters[i].label;
        EXPECT_EQ(gauge.starts + gauge.finishes, 0) << transform::kFilters[i].label;
    }
    EXPECT_EQ(susan.front(), 4);  // 2 + 32 x 7 / 80: rows are counted from the top of the border
    EXPECT_EQ(susan.back(), 100);
}

// On a picture shorter than the border the row formula would pass 100; the gauge ends there.
TEST(TransformProgress, NoiseRemovalStaysWithinTheGaugeOnShortPictures) {
    // The default radius input is 4 and its border 7, so the two rows count as 7 and 8. The
    // formula gives 2 + 32 x 7 / 2 = 114 for the first, which is held at 100. Two rows in three
    // channels make six reports.
    transform::Susan susan;
    auto source = test_pictures::toBuffer(test_pictures::make(Pattern::Noise, 4, 2));
    auto destination = test_pictures::destinationFor(*source);
    RecordingGauge gauge;
    ASSERT_TRUE(susan.apply(&gauge, *source, *destination, defaultsOf(susan)));
    EXPECT_EQ(gauge.reports, (std::vector<int>{100, 100, 100, 100, 100, 100}));
}

TEST(TransformApply, AcceptsNullProgressAndEmptyPictures) {
    for (const transform::FilterEntry& entry : transform::kFilters) {
        auto filter = entry.make();
        auto source = test_pictures::toBuffer(test_pictures::make(Pattern::Scene, 20, 10));
        auto destination = test_pictures::destinationFor(*source);
        EXPECT_TRUE(filter->apply(nullptr, *source, *destination, defaultsOf(*filter))) << entry.label;

        // An empty picture counts as success with nothing to report, also when only one side is
        // zero. The filter object has already completed a run here, so this covers its reuse as
        // well.
        for (auto [width, height] : {std::pair{0, 0}, std::pair{0, 6}, std::pair{6, 0}}) {
            PixelBuffer empty(width, height), emptyDestination(width, height);
            RecordingGauge gauge;
            EXPECT_TRUE(filter->apply(&gauge, empty, emptyDestination, defaultsOf(*filter))) << entry.label;
            EXPECT_TRUE(gauge.reports.empty()) << entry.label;
        }
    }
}

// The refusal must come before any write: the destination is one row short, and all of its bytes
// must still be 9 afterwards.
TEST(TransformApply, RefusesADestinationOfAnotherSize) {
    for (const transform::FilterEntry& entry : transform::kFilters) {
        auto filter = entry.make();
        auto source = test_pictures::toBuffer(test_pictures::make(Pattern::Scene, 8, 8));
        PixelBuffer smaller(8, 7);
        std::fill_n(smaller.pixels, smaller.byteCount(), uint8_t(9));
        EXPECT_FALSE(filter->apply(nullptr, *source, smaller, defaultsOf(*filter))) << entry.label;
        EXPECT_EQ(std::count(smaller.pixels, smaller.pixels + smaller.byteCount(), 9), smaller.byteCount());
    }
}

// A stop asked for before the run leaves the destination as it was; one asked for at the first
// progress report ends the run there. Either way apply says the result is unfinished.
TEST(TransformApply, AStopEndsTheRunBeforeItsNextRow) {
    // The tone filters report nothing, so they are stopped before the run only.
    const std::vector<std::vector<int>> reportsUntilStopped = {{}, {}, {8}, {8}, {4}, {8}};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(transform::kFilters[i].label);
        auto filter = transform::kFilters[i].make();
        auto source = test_pictures::toBuffer(test_pictures::make(Pattern::Scene, 40, 80));
        PixelBuffer destination(40, 80);
        std::fill_n(destination.pixels, destination.byteCount(), uint8_t(7));
        // The request is made before apply is called, so apply must honour it and not clear it on
        // entry.
        filter->requestStop();
        EXPECT_FALSE(filter->apply(nullptr, *source, destination, defaultsOf(*filter)));
        EXPECT_EQ(std::count(destination.pixels, destination.pixels + destination.byteCount(), 7), destination.byteCount());
        if (reportsUntilStopped[i].empty()) continue;  // a filter that reports nothing has no moment to stop in

        // A new object is needed, because the first one has already been asked to stop.
        auto running = transform::kFilters[i].make();
        RecordingGauge gauge;
        // Runs inside progress, after the percentage is recorded, so the list holds the report at
        // which the stop was asked and nothing later. The height is 80 as in the progress test, so
        // the first percentages are the same 8 and 4.
        gauge.onReport = [&] { running->requestStop(); };
        EXPECT_FALSE(running->apply(&gauge, *source, destination, defaultsOf(*running)));
        EXPECT_EQ(gauge.reports, reportsUntilStopped[i]);
    }
}

// Missing values take the parameter defaults instead of reading past the list.
TEST(TransformApply, MissingValuesTakeTheDefaults) {
    for (const transform::FilterEntry& entry : transform::kFilters) {
        auto filter = entry.make();
        reference::Picture picture = test_pictures::make(Pattern::Scene, 12, 9);
        auto source = test_pictures::toBuffer(picture);
        auto withDefaults = test_pictures::destinationFor(*source);
        ASSERT_TRUE(filter->apply(nullptr, *source, *withDefaults, defaultsOf(*filter)));
        // The second run gets a fresh source, so a filter that changes its source cannot affect
        // the comparison.
        auto sourceAgain = test_pictures::toBuffer(picture);
        auto withNone = test_pictures::destinationFor(*source);
        ASSERT_TRUE(filter->apply(nullptr, *sourceAgain, *withNone, {}));
        EXPECT_EQ(test_pictures::firstDifference(test_pictures::fromBuffer(*withDefaults), test_pictures::fromBuffer(*withNone)), "")
            << entry.label;
    }
}

// At the slider defaults apply runs each algorithm with these inputs.
TEST(TransformApply, DerivesTheAlgorithmInputsFromTheDefaults) {
    using Direct = std::function<void(PixelBuffer&, PixelBuffer&)>;
    transform::GaussianBlur blur;
    // Each input is the slider default mapped onto its range. Saturation 0.5 becomes 2 x 0.5 = 1,
    // Size 0.25 becomes 40 x 0.25 = 10, and Remove Noise gets 1 + 12 x 0.25 = 4, 1 + 40 x 0.3 = 13
    // and 1 + 50 x 0.5 = 26. The lambdas hold blur by reference, so it has to outlive this list.
    const std::vector<std::pair<const char*, Direct>> cases = {
        {"Brightness / Contrast",
         [](PixelBuffer& s, PixelBuffer& d) { transform::BrightnessContrast::adjust(s, d, 0.5f, 0.5f, 1.0f); }},
        {"AutoCorrect", [](PixelBuffer& s, PixelBuffer& d) { transform::AutoCorrect::correct(s, d, 1.0f, 0.8f); }},
        {"Exposition",
         [&](PixelBuffer& s, PixelBuffer& d) {
             // Sigma 30 is fixed, as no slider sets it. The thresholds come shadow first: Shadows
             // 0 stays 0 and Highlights 0.25 becomes 1 - 0.25 = 0.75. Correction 0.25 gives 1 + 4
             // x 0.25 = 2 for both exponents. The blurred picture must be in d before expose
             // combines it with the source.
             blur.blur(nullptr, s, d, 30.0f);
             transform::Exposition::expose(s, d, {0.0f, 0.75f, 2.0f, 2.0f});
         }},
        {"Enhance Details",
         [&](PixelBuffer& s, PixelBuffer& d) {
             blur.blur(nullptr, s, d, 10.0f);
             transform::UnsharpMask::sharpen(s, d, 0.25f);
         }},
        {"Remove Noise", [](PixelBuffer& s, PixelBuffer& d) { transform::Susan::smooth(nullptr, s, d, {4.0f, 13.0f, 26.0f}); }},
        {"Blur", [&](PixelBuffer& s, PixelBuffer& d) { blur.blur(nullptr, s, d, 10.0f); }},
    };
    for (const auto& [label, direct] : cases) {
        auto filter = transform::findFilter(label)->make();
        reference::Picture picture = test_pictures::make(Pattern::Scene, 37, 29, 3);
        auto source = test_pictures::toBuffer(picture);
        auto applied = test_pictures::destinationFor(*source);
        ASSERT_TRUE(filter->apply(nullptr, *source, *applied, defaultsOf(*filter)));
        auto sourceAgain = test_pictures::toBuffer(picture);
        auto expected = test_pictures::destinationFor(*sourceAgain);
        direct(*sourceAgain, *expected);
        EXPECT_EQ(test_pictures::firstDifference(test_pictures::fromBuffer(*expected), test_pictures::fromBuffer(*applied)), "")
            << label;
    }
    // Ties the default radius to the 7 border rows that the progress tests count from.
    EXPECT_EQ(transform::Susan::borderFor(4.0f), 7);
}

// The panel, the companion and the bench must agree on where a slider starts, what it sends
// and what the filter makes of it: inputs are computed in double precision, rounded once.
TEST(TransformSliders, DefaultPositionsValuesAndInputsFollowTheSliderRule) {
    // Positions run from 0 to 200 in steps of 0.005. The last case shows why precision matters:
    // 0.0875 as a float lies just below that number, so 200 times it in double precision stays
    // under 17.5 and gives 17, while a float product would round up to exactly 17.5.
    struct Case {
        float defaultValue;
        int position;
    } cases[] = {{0.5f, 100}, {0.25f, 50}, {0.3f, 60}, {0.8f, 160}, {1.0f, 200}, {0.0f, 0}, {0.0875f, 17}};
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    for (const Case& c : cases)
        EXPECT_EQ((transform::ParameterDescriptor{"p", c.defaultValue, "p", 0.0, 1.0}.defaultPosition()), c.position) << c.defaultValue;
    using transform::ParameterDescriptor;
    EXPECT_EQ(ParameterDescriptor::valueAt(0), 0.0f);
    EXPECT_EQ(ParameterDescriptor::valueAt(100), 0.5f);
    EXPECT_EQ(ParameterDescriptor::valueAt(transform::kSliderMaximum), 1.0f);
    EXPECT_EQ(ParameterDescriptor::valueAt(17), float(17 * 0.005));
    const ParameterDescriptor radius{"Radius", 0.25f, "radius", 1.0, 13.0};
    // Position 17 is 0.085, which has no exact float, so an extra rounding on the way could show.
    // Radius comes to about 2.02 and Highlights, whose range runs downwards, to about 0.915.
    const float value = ParameterDescriptor::valueAt(17);
    EXPECT_EQ(radius.inputFor(value), float(12.0 * value + 1.0));
    const ParameterDescriptor highlights{"Highlights", 0.25f, "highlight threshold", 1.0, 0.0};
    EXPECT_EQ(highlights.inputFor(value), float(1.0 - value));
}

}  // namespace
