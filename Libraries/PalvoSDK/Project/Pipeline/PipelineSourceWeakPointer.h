#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** A weak pointer to the pipeline node a consumer (a video output, a stage display) takes its
    picture from: a video rasterizer (a content map's or a processor composition's) or a content
    area. It may hold any element; an empty one is shown "< Not connected >". */
class PipelineSourceWeakPointer : public zek::WeakPointer<Element>
{
public:
    PipelineSourceWeakPointer() = default;

    zek::Class* computeClass() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PipelineSourceWeakPointer": base "WeakPointer(Element)", textWhenEmpty
    "< Not connected >". */
class PipelineSourceWeakPointerClass : public zek::CppClassOf<PipelineSourceWeakPointer, PipelineSourceWeakPointerClass>
{ public: PipelineSourceWeakPointerClass(); };

} // namespace palvo
