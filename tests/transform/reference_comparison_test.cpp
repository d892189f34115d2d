// The fast filters against the straightforward reference, byte for byte, on small pictures of
// every shape (down to 1 x 1, narrower and shorter than the kernels and borders), with the
// vector loops and with the portable ones.
#include <gtest/gtest.h>

#include <functional>

#include "test_pictures.h"
#include "transform/filters.h"
#include "transform/gaussian_blur.h"
#include "transform/susan.h"
#include "transform/vector_kernels.h"

namespace {

using reference::Picture;
using test_pictures::Pattern;

// Slider positions 0...200 become values as the filter panel makes them.
std::vector<float> valuesFor(const std::vector<int>& sliders) {
    // The product is taken in double and rounded to float once: 100 gives 0.5, 200 gives 1.0, 37
    // gives 0.185.
    std::vector<float> values;
    for (int slider : sliders) values.push_back(float(slider * 0.005));
    return values;
}

// Rounds a derived setting after its whole expression was computed in double. Rounding at another
// step could change the last bit of the setting, and with it a truncated byte.
float asFloat(double value) { return float(value); }

using ReferenceFilter = std::function<Picture(const Picture&, const std::vector<float>&)>;

// Ties a filter to its reference. The label must be one that findFilter knows, as its result is
// used unchecked, and each slider set needs as many entries as the reference function indexes.
struct FilterCase {
    const char* label;
    std::vector<std::vector<int>> sliderSets;
    ReferenceFilter expected;
};

const std::vector<FilterCase>& filterCases() {
    // Built on the first call and then shared, so both parameter runs go through the same cases.
    static const std::vector<FilterCase> cases = {
        {"Brightness / Contrast",
         {{100, 100, 100}, {0, 0, 0}, {200, 200, 200}, {30, 170, 60}, {150, 40, 190}, {120, 99, 0}},
         [](const Picture& p, const std::vector<float>& v) {
             // Slider 100 means brightness 0.5, contrast 0.5 and saturation 1.0. Saturation is
             // doubled so that the slider's middle leaves the factor at 1.
             return reference::brightnessContrast(p, v[0], v[1], asFloat(2.0 * v[2]));
         }},
        {"AutoCorrect",
         {{200, 160}, {0, 160}, {100, 100}, {200, 0}, {200, 200}, {37, 91}},
         [](const Picture& p, const std::vector<float>& v) { return reference::autoCorrect(p, v[0], v[1]); }},
        {"Exposition",
         {{50, 0, 50}, {0, 0, 50}, {200, 200, 200}, {120, 80, 10}, {30, 150, 0}},
         [](const Picture& p, const std::vector<float>& v) {
             // One slider sets both exponents: 0 gives 1, 50 gives 2 and 200 gives 5. The blur
             // below stays at sigma 30 for every slider set, and the first slider counts down from
             // 1 to give the highlight threshold.
             float exponent = asFloat(4.0 * v[2] + 1.0);
             return reference::exposition(p, reference::blur(p, 30.0f), v[1], asFloat(1.0 - v[0]), exponent, exponent);
         }},
        {"Enhance Details",
         {{50, 50}, {0, 50}, {13, 200}, {200, 0}, {5, 117}},
         [](const Picture& p, const std::vector<float>& v) {
             // The first slider is the blur's sigma and the second the strength: {50, 50} means
             // sigma 10 and epsilon 0.25.
             return reference::unsharp(p, reference::blur(p, asFloat(40.0 * v[0])), v[1]);
         }},
        {"Remove Noise",
         {{50, 60, 100}, {0, 0, 0}, {200, 200, 200}, {13, 25, 170}, {100, 5, 5}},
         [](const Picture& p, const std::vector<float>& v) {
             // The added 1 keeps radius and thresholds above zero, which the reference divides by:
             // {0, 0, 0} gives 1, 1, 1 and {200, 200, 200} gives 13, 41, 51.
             return reference::susan(p, asFloat(12.0 * v[0] + 1.0), asFloat(40.0 * v[1] + 1.0),
                                     asFloat(50.0 * v[2] + 1.0));
         }},
        {"Blur",
         {{50}, {0}, {1}, {2}, {3}, {7}, {13}, {200}},
         [](const Picture& p, const std::vector<float>& v) { return reference::blur(p, asFloat(40.0 * v[0])); }},
    };
    return cases;
}

struct Shape {
    int width;
    int height;
    Pattern pattern;
};

// At slider 200 the blur's kernel has 201 weights and the noise window is 41 wide, so even the
// largest of these pictures is smaller than the kernel.
const Shape kShapes[] = {
    {1, 1, Pattern::Noise},  {1, 9, Pattern::Ramp},    {9, 1, Pattern::Noise},  {2, 3, Pattern::Ramp},
    {5, 4, Pattern::Scene},  {16, 16, Pattern::Noise}, {17, 13, Pattern::Ramp}, {33, 21, Pattern::Scene},
    {47, 31, Pattern::Noise}, {40, 36, Pattern::Scene},
};

// The parameter chooses between vector and portable loops. The switch outlives the test object, so
// TearDown turns the vector loops back on; without it, later tests in the same process would run
// with the portable ones.
class VectorKernels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { transform::detail::setVectorKernelsEnabled(GetParam()); }
    void TearDown() override { transform::detail::setVectorKernelsEnabled(true); }
};

TEST_P(VectorKernels, FiltersMatchTheReferenceByteForByte) {
    for (const FilterCase& filterCase : filterCases()) {
        // One filter object serves all slider sets and shapes of its case, so anything it keeps
        // from an earlier size or setting must not affect the next result.
        auto filter = transform::findFilter(filterCase.label)->make();
        for (const std::vector<int>& sliders : filterCase.sliderSets) {
            std::vector<float> values = valuesFor(sliders);
            for (const Shape& shape : kShapes) {
                Picture picture = test_pictures::make(shape.pattern, shape.width, shape.height, shape.width);
                // The buffers are made anew for each run because noise removal leaves its source
                // in Y, Cb, Cr. The reference works from the picture, which stays unchanged.
                auto source = test_pictures::toBuffer(picture);
                auto destination = test_pictures::destinationFor(*source);
                test_pictures::RecordingGauge gauge;
                ASSERT_TRUE(filter->apply(&gauge, *source, *destination, values));
                // An empty string means that the two pictures are equal.
                std::string difference =
                    test_pictures::firstDifference(filterCase.expected(picture, values), test_pictures::fromBuffer(*destination));
                EXPECT_EQ(difference, "") << filterCase.label << " sliders " << ::testing::PrintToString(sliders)
                                          << " on " << shape.width << "x" << shape.height;
            }
        }
    }
}

// Kernels whose weights overflow 16-bit sums, and rows longer than one chunk of the row loop.
TEST_P(VectorKernels, BlurMatchesTheReferenceForLargeWeightsAndLongRows) {
    struct Case {
        float sigma;
        int width;
        int height;
    };
    // The sigmas go straight to the blur, not through the slider scale. Sigma 0.25 gives three
    // weights with 2980 in the middle; times 255 that is 759900, far past 65535. The 1500 pixel
    // rows hold 4500 bytes each.
    const Case cases[] = {{0.25f, 23, 17}, {0.3f, 19, 5}, {0.61f, 18, 18}, {2.5f, 700, 4}, {10.0f, 1500, 3}};
    // One object blurs with five sigmas in turn, so its kernel has to follow the sigma of each
    // call.
    transform::GaussianBlur blur;
    for (const Case& c : cases) {
        Picture picture = test_pictures::make(Pattern::Noise, c.width, c.height, 7);
        auto source = test_pictures::toBuffer(picture);
        auto destination = test_pictures::destinationFor(*source);
        blur.blur(nullptr, *source, *destination, c.sigma);
        EXPECT_EQ(test_pictures::firstDifference(reference::blur(picture, c.sigma), test_pictures::fromBuffer(*destination)), "")
            << "sigma " << c.sigma << " on " << c.width << "x" << c.height;
    }
}

// Beyond the sliders' range: thresholds too wide for the vector loop's byte lanes, and a radius
// whose window sums pass 32 bits where one speck differs from all its surroundings by the
// difference of largest weighted weight.
TEST_P(VectorKernels, NoiseRemovalMatchesTheReferenceBeyondTheSliders) {
    struct Case {
        transform::Susan::Settings settings;
        Picture picture;
    };
    // A difference d adds d x exp(-(d / threshold)^2), which is largest at threshold / 1.414. For
    // threshold 50 that is 35.4, hence a speck of 85 on a ground of 120.
    Picture speck = test_pictures::flat(40, 5, 120, 120, 120);
    for (int k = 0; k < 3; ++k) speck.at(20, 2, k) = 85;
    const Case cases[] = {
        {{4.0f, 80.0f, 120.0f}, test_pictures::make(Pattern::Noise, 40, 12, 5)},
        {{30.0f, 50.0f, 50.0f}, speck},
    };
    for (const Case& c : cases) {
        auto source = test_pictures::toBuffer(c.picture);
        auto destination = test_pictures::destinationFor(*source);
        // Settings are given directly here, because the slider scale ends at radius 13 and
        // thresholds 41 and 51.
        transform::Susan::smooth(nullptr, *source, *destination, c.settings);
        Picture expected = reference::susan(c.picture, c.settings.radius, c.settings.luminanceThreshold,
                                            c.settings.chromaThreshold);
        EXPECT_EQ(test_pictures::firstDifference(expected, test_pictures::fromBuffer(*destination)), "")
            << "radius " << c.settings.radius << ", thresholds " << c.settings.luminanceThreshold;
    }
}

// Runs each test of the fixture twice, and the lambda puts the kind of loop into the test's name
// in place of an index.
INSTANTIATE_TEST_SUITE_P(Transform, VectorKernels, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Vector" : "Portable"; });

}  // namespace
