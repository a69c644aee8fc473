/*
 * Builds the meta-class of the joining profiles from one table of names and optional labels. The
 * position of a row in the table is the value of its element, so a new profile needs an enumerator
 * and a row at the same place.
 */
#include "PalvoSDK/Graphics/Geometry/SdfJoiner.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

SdfJoiner::SdfJoiner (juce::int64 initialValue) : Enumeration (SdfJoinerClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (SdfJoiner)

namespace
{
    /** The elements in value order, each with its "us-en" label or none (shown as its name). */
    const struct { const char* name; const char* label; } sdfJoinerElements[] =
    {
        { "fillet", nullptr },
        { "chamfer", nullptr },
        { "smoothPolynomial", "Smooth (polynomial)" },
        { "smoothExponential", "Smooth (exponential)" },
        { "columns", nullptr },
        { "stairs", nullptr },
    };

    // Compares the number of rows only: two swapped rows would still compile and exchange their
    // names.
    static_assert (std::size (sdfJoinerElements) == SdfJoiner::numJoiners);
}

SdfJoinerClass::SdfJoinerClass()
{
    reserveElements (SdfJoiner::numJoiners);

    // Row 2, for example, registers "smoothPolynomial" with the value 2.
    for (int value = 0; value < SdfJoiner::numJoiners; ++value)
    {
        const auto& element = sdfJoinerElements[value];

        if (element.label != nullptr)
            addElement (element.name, {}, value, { { "us-en", element.label } });
        else
            addElement (element.name, {}, value);
    }
}

} // namespace palvo
