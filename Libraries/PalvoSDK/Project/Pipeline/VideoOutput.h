#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDeviceSelector.h"
#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"

namespace palvo
{

//==============================================================================
/** An output of a project's pipeline: the pipeline node whose picture it shows (`source`) and the
    video output device it feeds (`outputDevice`), selected by machine and device name, which a
    session fills in for the outputs of the other machines and nobody edits afterwards. It does no
    per-frame work: the pipeline finds it through its device and the engine's output callback draws
    its source. Named after the device it feeds. */
class VideoOutput : public Element
{
public:
    VideoOutput();
    ~VideoOutput() override;

    PipelineSourceWeakPointer source;
    VideoOutputDeviceSelector outputDevice;

    /** The video output device `outputDevice` designates, or null. */
    VideoOutputDevice* getOutputDevice();

    /** `outputDevice` is never editable (whoever creates the output binds it); the rest as any element. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `outputDevice`, then what any element's name depends on. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** The device selector's check (a selection required), then the element's; the selector's
        message stays in status when it fails. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** The selected device's name; the element's default name when none is selected. */
    juce::String getDefaultName() const override;

    /** The selector of older documents, "device", is `outputDevice`. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VideoOutput": base "Element", main value `source`, no presets; source (the
    pipeline node shown, PipelineSourceWeakPointer), outputDevice (VideoOutputDeviceSelector). */
class VideoOutputClass : public zek::CppClassOf<VideoOutput, VideoOutputClass>
{ public: VideoOutputClass(); };

} // namespace palvo
