/*
 * Pins down the numbers, stored names and labels of the enumeration classes, which decide how text
 * is read and written. One test looks each class up by name in the object model and compares
 * sampled elements and total counts with tables. The other passes State text through the fixture's
 * loadText and exportText and reads the messages collected in reports. Both depend on the
 * libraries that the MediaTypeTest constructor adds before the test body runs.
 */
#include "MediaTypeTestSupport.h"

#include "Zek/Atomic/EnumerationClass.h"

namespace palvo::mediatest
{
namespace
{

using MediaEnumerationTest = MediaTypeTest;

TEST_F (MediaEnumerationTest, ElementsKeepTheirStoredNamesValuesAndLabels)
{
    struct Case { const char* enumeration; int value; const char* name; const char* label; };
    const Case cases[] =
    {
        { "CanvasUnit", 0, "percents", "%" },   { "CanvasUnit", 1, "pixels", "px" },   { "CanvasUnit", 2, "meters", "m" },
        { "UniverseUnit", 1, "sAcn", "sACN" },  { "UniverseUnit", 2, "none", "None" },
        { "EulerAnglesOrder", 5, "zyx", "Zyx" },
        { "FitMode", 0, "fitInside", "Fit Inside" }, { "FitMode", 2, "pixelPerfect", "Pixel Perfect" },
        { "LogicalOperator", 1, "OR", "OR" },
        { "DownSamplingFactor", 5, "oneOverThiryTwo", "1 / 32" }, { "DownSamplingFactor", 6, "oneOverSixtyFour", "1 / 64" },
        { "ImageResolutionPreset", 22, "hd1080", "Hd 1080" }, { "ImageResolutionPreset", 33, "uhdOne", "UHD-1" },
        { "ImageResolutionPreset", 37, "heightKVideo360", "8K video 360" },
        { "ImageResolutionPreset", 38, "heightKSquare", "8K Square" },
        { "ImageResolutionPreset", 39, "custom", "Custom" },
        { "ImageResolutionPreset", 40, "inheritedResolution", "Inherited Resolution" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.enumeration) + " " + c.name);
        auto* cls = dynamic_cast<zek::EnumerationClass*> (zek::findClass (c.enumeration));
        ASSERT_NE (cls, nullptr);
        const auto index = cls->findElementByName (c.name);
        // Index and value must agree, so "custom" sits at position 39 and also has the value 39.
        // The check stops the test because the next two calls use the index.
        ASSERT_EQ (index, c.value);
        EXPECT_EQ (cls->getElementValue (index), c.value);
        EXPECT_EQ (cls->getElementLabel (index, "us-en"), juce::String (c.label));
    }

    struct Count { const char* enumeration; int count; };
    // The table above only samples elements; the counts also catch one added or dropped elsewhere.
    // With 41 presets the last value is 40, which is "inheritedResolution".
    const Count counts[] = { { "ImageResolutionPreset", 41 }, { "UniverseUnit", 3 }, { "CanvasUnit", 3 },
                             { "EulerAnglesOrder", 6 }, { "DownSamplingFactor", 7 }, { "FitMode", 4 },
                             { "LogicalOperator", 2 } };

    for (auto& c : counts)
        EXPECT_EQ (dynamic_cast<zek::EnumerationClass*> (zek::findClass (c.enumeration))->getNumElements(), c.count)
            << c.enumeration;
}

TEST_F (MediaEnumerationTest, StoredSpellingLoadsAndTheCorrectedOneIsRefused)
{
    // Starts at 3, so that the 5 below can come only from the loaded text.
    DownSamplingFactor factor (3);
    EXPECT_TRUE (loadText (factor, "\"oneOverThiryTwo\""));
    EXPECT_EQ (factor.getValue(), 5);
    EXPECT_EQ (exportText (factor), "\"oneOverThiryTwo\"");

    // A name that is not found does not leave the earlier 5 in place: the value falls to 0, the
    // first element, and the report names both the text and the class.
    loadText (factor, "\"oneOverThirtyTwo\"");
    EXPECT_EQ (factor.getValue(), 0);
    EXPECT_TRUE (reports.contains ("Could not find enumeration element \"oneOverThirtyTwo\"")) << reports;
    EXPECT_TRUE (reports.contains ("DownSamplingFactor::load")) << reports;

    // An integer is the element value.
    ImageResolutionPreset preset;
    EXPECT_TRUE (loadText (preset, "40"));
    EXPECT_EQ (preset.toString(), "inheritedResolution");
}

} // namespace
} // namespace palvo::mediatest
