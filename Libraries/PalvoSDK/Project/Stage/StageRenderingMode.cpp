/*
 * Registers the drawing modes as an enumeration, taking each name from a table indexed by value.
 */
#include "PalvoSDK/Project/Stage/StageRenderingMode.h"

#include "PalvoSDK/StaticClass.h"

#include <iterator>

namespace palvo
{

StageRenderingMode::StageRenderingMode (juce::int64 initialValue)
    : Enumeration (StageRenderingModeClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (StageRenderingMode)

namespace
{
    /** The element names in value order. */
    const char* const stageRenderingModeNames[] = { "preview", "simulation", "illumination" };

    // A mode added without a name stops the build here; otherwise the loop below would read past
    // the table.
    static_assert (std::size (stageRenderingModeNames) == StageRenderingMode::numModes);
}

StageRenderingModeClass::StageRenderingModeClass()
{
    reserveElements (StageRenderingMode::numModes);

    for (int value = 0; value < StageRenderingMode::numModes; ++value)
        addElement (stageRenderingModeNames[value], {}, value);
}

} // namespace palvo
