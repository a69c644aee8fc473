#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/** The kinds of the nodes of a pipeline: "mapping" 0, "channel" 1, "contentMap" 2, "stageProcessor"
    3 (a processor compo of the stage), "pipelineProcessor" 4 (one of the pipeline's `processors`),
    "output" 5. */
class PipelineNodeType : public zek::Enumeration
{
public:
    enum : int { mapping = 0, channel, contentMap, stageProcessor, pipelineProcessor, output };

    explicit PipelineNodeType (juce::int64 initialValue = mapping);
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PipelineNodeType": its six elements, no labels. */
class PipelineNodeTypeClass : public zek::EnumerationClassOf<PipelineNodeType, PipelineNodeTypeClass>
{ public: PipelineNodeTypeClass(); };

} // namespace palvo
