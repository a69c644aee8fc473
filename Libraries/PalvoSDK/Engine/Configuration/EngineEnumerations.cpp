/*
 * Registers the element names of the two enumerations with their numbers, which have to agree with
 * the enum constants of the header.
 */
#include "PalvoSDK/Engine/Configuration/EngineEnumerations.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

FlushStrategy::FlushStrategy (juce::int64 initialValue) : Enumeration (FlushStrategyClass::getInstance(), initialValue) {}
EngineOutputStatus::EngineOutputStatus (juce::int64 initialValue) : Enumeration (EngineOutputStatusClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (FlushStrategy)
PALVO_DEFINE_STATIC_CLASS (EngineOutputStatus)

FlushStrategyClass::FlushStrategyClass()
{
    int value = 0;

    // Numbers follow the position in this list, so "beforeGraphicsOutput", the fourth name, gets
    // 3. Inserting or moving a name shifts the later ones away from their constants.
    for (auto* name : { "none", "beforeSwap", "afterSwap", "beforeGraphicsOutput", "afterGraphicsOutput",
                        "beforePipelineRender", "afterPipelineRender", "beforeFrameBufferRender", "afterFrameBufferRender" })
        addElement (name, {}, value++);
}

EngineOutputStatusClass::EngineOutputStatusClass()
{
    addElement ("disabled", {}, EngineOutputStatus::disabled);
    addElement ("standby", {}, EngineOutputStatus::standby);
    addElement ("active", {}, EngineOutputStatus::active);
}

} // namespace palvo
