/*
 * Builds the meta-class of the merge operations from one table of names and optional labels. Each
 * row's position is its element's value, so the table must follow the order of the enumerators in
 * the header.
 */
#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

SdfMerger::SdfMerger (juce::int64 initialValue) : Enumeration (SdfMergerClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (SdfMerger)

namespace
{
    /** The elements in value order, each with its "us-en" label or none (shown as its name). */
    const struct { const char* name; const char* label; } sdfMergerElements[] =
    {
        { "passThrough", nullptr },
        { "replace", nullptr },
        { "add", nullptr },
        { "subtract", nullptr },
        { "intersect", nullptr },
        { "exclude", nullptr },
    };

    // Catches a missing or extra row, but not rows in the wrong order.
    static_assert (std::size (sdfMergerElements) == SdfMerger::numMergers);
}

SdfMergerClass::SdfMergerClass()
{
    reserveElements (SdfMerger::numMergers);

    for (int value = 0; value < SdfMerger::numMergers; ++value)
    {
        const auto& element = sdfMergerElements[value];

        // No row has a label at present; the first branch serves any row that is given one.
        if (element.label != nullptr)
            addElement (element.name, {}, value, { { "us-en", element.label } });
        else
            addElement (element.name, {}, value);
    }
}

} // namespace palvo
