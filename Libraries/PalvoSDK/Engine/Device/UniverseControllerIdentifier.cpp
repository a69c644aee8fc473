#include "PalvoSDK/Engine/Device/UniverseControllerIdentifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

UniverseControllerIdentifier::UniverseControllerIdentifier()
{
    universe.setParent (this);
}

UniverseComponentControllerIdentifier::UniverseComponentControllerIdentifier (juce::int32 channelIndex, juce::uint16 universeIndex)
    : universeComponent (channelIndex, universeIndex)
{
    universeComponent.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (UniverseControllerIdentifier)
PALVO_DEFINE_STATIC_CLASS (UniverseComponentControllerIdentifier)

UniverseControllerIdentifierClass::UniverseControllerIdentifierClass()
    : CppClassOf ({ "ControllerIdentifier", false, {},
                    { ZEK_VARIABLE (UniverseControllerIdentifier, universe, "UniverseSelector", false) } })
{
}

UniverseComponentControllerIdentifierClass::UniverseComponentControllerIdentifierClass()
    : CppClassOf ({ "ControllerIdentifier", false, {},
                    { ZEK_VARIABLE (UniverseComponentControllerIdentifier, universeComponent, "UniverseComponentSelector", false) } })
{
}

} // namespace palvo
