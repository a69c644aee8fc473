/*
 * Registers the pipeline node kinds as named elements of an enumeration class.
 */
#include "PalvoSDK/Project/Pipeline/PipelineNodeType.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PipelineNodeType::PipelineNodeType (juce::int64 initialValue) : Enumeration (PipelineNodeTypeClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (PipelineNodeType)

PipelineNodeTypeClass::PipelineNodeTypeClass()
{
    int value = 0;

    // The names must stay in the order of the header's enum, because value counts up from 0:
    // "contentMap" gets 2.
    for (auto* name : { "mapping", "channel", "contentMap", "stageProcessor", "pipelineProcessor", "output" })
        addElement (name, {}, value++);
}

} // namespace palvo
