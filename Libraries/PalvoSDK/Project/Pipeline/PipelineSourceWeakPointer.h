#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <set>

namespace palvo
{

class Channel;
class ContentMap;
class ProcessorCompo;

//==============================================================================
/** A weak pointer to the pipeline node a consumer (a video output, a stage display) takes its
    picture from: a video rasterizer (a content map's or a processor composition's) or a content
    area. It may hold any element; an empty one is shown "< Not connected >". */
class PipelineSourceWeakPointer : public zek::WeakPointer<Element>
{
public:
    PipelineSourceWeakPointer() = default;

    zek::Class* computeClass() override;

    /** The pipeline node behind the target: a content area's content map, a video rasterizer's
        owning element; null for anything else or no target. */
    Element* getSourceNode();
    /** Adds what feeds the target to the three sets: a content map's rasterizer or an area its map,
        a processor compo's rasterizer the compo and what feeds it. */
    void enumerateIncomingConnections (std::set<ContentMap*>& maps, std::set<ProcessorCompo*>& compos, std::set<Channel*>& channels);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PipelineSourceWeakPointer": base "WeakPointer(Element)", textWhenEmpty
    "< Not connected >". */
class PipelineSourceWeakPointerClass : public zek::CppClassOf<PipelineSourceWeakPointer, PipelineSourceWeakPointerClass>
{ public: PipelineSourceWeakPointerClass(); };

} // namespace palvo
