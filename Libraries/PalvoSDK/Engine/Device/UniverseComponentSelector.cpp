#include "PalvoSDK/Engine/Device/UniverseComponentSelector.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

UniverseComponentSelector::UniverseComponentSelector (juce::int32 channelIndex, juce::uint16 universeIndex)
    : channel (channelIndex), universe ((juce::int32) universeIndex)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &channel, &universe })
        variable->setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (UniverseComponentSelector)

UniverseComponentSelectorClass::UniverseComponentSelectorClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (UniverseComponentSelector, channel, "PositiveInteger9Bits", false, { { "oneBased", "true" } }),
                      ZEK_VARIABLE (UniverseComponentSelector, universe, "UniverseSelector", false) } })
{
}

} // namespace palvo
