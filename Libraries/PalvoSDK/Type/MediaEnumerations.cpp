/*
 * Builds the element lists of the media enumerations and defines the constructors of their value
 * and class types. Each enumeration has a static table of rows, and a row's position in its table
 * is the element's numeric value. The macro near the end ties a table to a pair of types: the
 * class constructor feeds the table to addElements, and the value constructor attaches itself to
 * the class instance. Inserting, removing or reordering a row therefore changes the values of the
 * rows after it.
 */
#include "PalvoSDK/Type/MediaEnumerations.h"

namespace palvo
{

namespace
{
    /** An element name and its "us-en" label (null: none, the friendly form of the name shows). */
    struct ElementRow
    {
        const char* name;
        const char* label;
    };

    /** Appends rows in order, element i holding value i. */
    template <size_t N>
    void addElements (zek::EnumerationClass& cls, const ElementRow (&rows)[N])
    {
        // N is deduced from the array passed by reference, so the loop cannot disagree with the
        // table's length.
        cls.reserveElements ((int) N);

        for (size_t i = 0; i < N; ++i)
        {
            std::map<juce::String, juce::String> labels;

            if (rows[i].label != nullptr)
                labels["us-en"] = rows[i].label;

            // The index becomes the stored value: in the fit mode table "stretch" is the fourth
            // row and gets 3, as fitModes::stretch expects.
            cls.addElement (rows[i].name, {}, (juce::int32) i, labels);
        }
    }

    // Positions here must agree with the constants in imageResolutionPresets, for example "hd720"
    // at 15 and "custom" at 39.
    const ElementRow imageResolutionPresetRows[] =
    {
        { "cga", nullptr }, { "qvga", nullptr }, { "cif", nullptr }, { "sif", nullptr }, { "hvga", nullptr },
        { "vga", nullptr }, { "wvga", nullptr }, { "pal", nullptr }, { "svga", nullptr }, { "palPlus", nullptr },
        { "wsvga", nullptr }, { "xga", nullptr }, { "oneKSquare", "1K Square" }, { "unnamed1", nullptr },
        { "xgaPlus", nullptr }, { "hd720", nullptr }, { "wxga", nullptr }, { "wxga2", nullptr },
        { "unnamed2", nullptr }, { "sxga", nullptr }, { "sxgaPlus", nullptr }, { "uxga", nullptr },
        { "hd1080", nullptr }, { "wuxga", nullptr }, { "twoK", "2K" }, { "qxga", nullptr },
        { "twoKSquare", "2K Square" }, { "uwhd", nullptr }, { "wqhd", nullptr }, { "wqxga", nullptr },
        { "qsxga", nullptr }, { "quxga", nullptr }, { "uwqhd", nullptr }, { "uhdOne", "UHD-1" },
        { "fourK", "4K" }, { "fourKSquare", "4K Square" }, { "video360", nullptr },
        { "heightKVideo360", "8K video 360" }, { "heightKSquare", "8K Square" }, { "custom", nullptr },
        { "inheritedResolution", nullptr },
    };
    // Stops the build when a row is added or removed without updating numPresets; the order within
    // the table still has to be kept by hand.
    static_assert (std::size (imageResolutionPresetRows) == imageResolutionPresets::numPresets);

    const ElementRow universeUnitRows[] = { { "artNet", "Art-Net" }, { "sAcn", "sACN" }, { "none", nullptr } };
    // Same order as the constants in canvasUnits: 0, 1, 2.
    const ElementRow canvasUnitRows[] = { { "percents", "%" }, { "pixels", "px" }, { "meters", "m" } };
    const ElementRow eulerAnglesOrderRows[] = { { "xyz", nullptr }, { "xzy", nullptr }, { "yxz", nullptr },
                                                { "yzx", nullptr }, { "zxy", nullptr }, { "zyx", nullptr } };
    // Row i stands for a factor of 1 / 2^i: "oneOverEight" is row 3, and 2^3 = 8.
    const ElementRow downSamplingFactorRows[] =
    {
        { "one", "1" }, { "oneOverTwo", "1 / 2" }, { "oneOverFour", "1 / 4" }, { "oneOverEight", "1 / 8" },
        { "oneOverSixteen", "1 / 16" }, { "oneOverThiryTwo", "1 / 32" }, { "oneOverSixtyFour", "1 / 64" },
    };
    const ElementRow fitModeRows[] = { { "fitInside", nullptr }, { "fitOutside", nullptr },
                                       { "pixelPerfect", nullptr }, { "stretch", nullptr } };
    const ElementRow logicalOperatorRows[] = { { "AND", nullptr }, { "OR", nullptr } };
}

// Name##Class::getInstance() is null outside the type library's lifetime, so a value built then
// has no class.
#define PALVO_MEDIA_ENUMERATION_BODY(Name, rows) \
    Name::Name (juce::int64 initialValue) : Enumeration (Name##Class::getInstance(), initialValue) {} \
    Name##Class::Name##Class() { addElements (*this, rows); }

PALVO_MEDIA_ENUMERATION_BODY (ImageResolutionPreset, imageResolutionPresetRows)
PALVO_MEDIA_ENUMERATION_BODY (UniverseUnit, universeUnitRows)
PALVO_MEDIA_ENUMERATION_BODY (CanvasUnit, canvasUnitRows)
PALVO_MEDIA_ENUMERATION_BODY (EulerAnglesOrder, eulerAnglesOrderRows)
PALVO_MEDIA_ENUMERATION_BODY (DownSamplingFactor, downSamplingFactorRows)
PALVO_MEDIA_ENUMERATION_BODY (FitMode, fitModeRows)
PALVO_MEDIA_ENUMERATION_BODY (LogicalOperator, logicalOperatorRows)

#undef PALVO_MEDIA_ENUMERATION_BODY

} // namespace palvo
