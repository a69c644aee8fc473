#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDeviceSelector.h"
#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"

namespace palvo
{

//==============================================================================
/** An output of a project's pipeline: the pipeline node whose picture it shows (`source`) and the
    video output device it feeds (`outputDevice`), selected by machine and device name, which a
    session fills in for the outputs of the other machines and nobody edits afterwards. Made with its
    default constructor; as far as it is built here it sends nothing. */
class VideoOutput : public Element
{
public:
    VideoOutput();
    ~VideoOutput() override;

    PipelineSourceWeakPointer source;
    VideoOutputDeviceSelector outputDevice;

    /** The selector of older documents, "device", is `outputDevice`. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VideoOutput": base "Element", main value `source`, no presets; source (the
    pipeline node shown, PipelineSourceWeakPointer), outputDevice (VideoOutputDeviceSelector). */
class VideoOutputClass : public zek::CppClassOf<VideoOutput, VideoOutputClass>
{ public: VideoOutputClass(); };

} // namespace palvo
