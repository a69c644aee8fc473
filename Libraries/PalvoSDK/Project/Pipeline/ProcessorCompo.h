#pragma once

#include "PalvoSDK/Engine/Device/Video/VideoSignalMonitor.h"
#include "PalvoSDK/Layer/Compo.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/**
    A composition placed in the pipeline between the content and a consumer (a video output, a stage
    display): the pipeline renders its rasterizer, whose picture passes its `opacity` and its video
    `signalMonitor` (content, a test pattern, black, white or a frozen frame) on its way out. With
    `prepassRendering` the pipeline renders it every frame instead of on demand; `isRequiredLocally`
    (read-only) says whether this machine must render it. It scopes the elements inside it. As far as
    it is built here it holds these and adds nothing to a composition's drawing.
*/
class ProcessorCompo : public Compo
{
public:
    ProcessorCompo();
    ~ProcessorCompo() override;

    zek::Percentage opacity;
    VideoSignalMonitor signalMonitor;
    zek::Boolean prepassRendering;
    zek::Boolean isRequiredLocally;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ProcessorCompo": base "Compo", mainValue "opacity", secondValue "signalMonitor";
    opacity (Percentage, 1.0), signalMonitor (VideoSignalMonitor), prepassRendering (Boolean),
    isRequiredLocally (Boolean, read-only). */
class ProcessorCompoClass : public zek::CppClassOf<ProcessorCompo, ProcessorCompoClass>
{ public: ProcessorCompoClass(); };

} // namespace palvo
