/*
 * Builds the meta-class of a three-value enumeration from a table whose row number is the
 * element's value.
 */
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

SurfaceSide::SurfaceSide (juce::int64 initialValue) : Enumeration (SurfaceSideClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (SurfaceSide)

namespace
{
    /** The elements in value order, each with its "us-en" label or none (shown as its name). */
    const struct { const char* name; const char* label; } surfaceSideElements[] =
    {
        { "front", nullptr },
        { "back", nullptr },
        { "both", nullptr },
    };

    // A new enumerator without a row would make the constructor's loop read past the table; this
    // stops the build instead.
    static_assert (std::size (surfaceSideElements) == SurfaceSide::numSides);
}

SurfaceSideClass::SurfaceSideClass()
{
    reserveElements (SurfaceSide::numSides);

    for (int value = 0; value < SurfaceSide::numSides; ++value)
    {
        const auto& element = surfaceSideElements[value];

        // A null label takes the overload without translations, as all three rows do now.
        if (element.label != nullptr)
            addElement (element.name, {}, value, { { "us-en", element.label } });
        else
            addElement (element.name, {}, value);
    }
}

} // namespace palvo
