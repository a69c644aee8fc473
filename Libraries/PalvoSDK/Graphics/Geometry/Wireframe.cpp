/*
 * Builds the enumeration of wireframe modes from one table: the class constructor walks it and
 * registers each name and label under its row number as the value.
 */
#include "PalvoSDK/Graphics/Geometry/Wireframe.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

Wireframe::Wireframe (juce::int64 initialValue) : Enumeration (WireframeClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (Wireframe)

namespace
{
    /** The elements in value order, each with its "us-en" label or none (shown as its name). */
    const struct { const char* name; const char* label; } wireframeElements[] =
    {
        { "all", "All" },
        { "onlyOnU", "Only on U" },
        { "onlyOnV", "Only on V" },
    };

    // Checks the number of rows only; their order must be kept equal to the enum's by hand,
    // because the row index becomes the stored value.
    static_assert (std::size (wireframeElements) == Wireframe::numModes);
}

WireframeClass::WireframeClass()
{
    reserveElements (Wireframe::numModes);

    for (int value = 0; value < Wireframe::numModes; ++value)
    {
        const auto& element = wireframeElements[value];

        if (element.label != nullptr)
            addElement (element.name, {}, value, { { "us-en", element.label } });
        else
            addElement (element.name, {}, value);
    }
}

} // namespace palvo
