#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The engine library's sub-library "RenderingEngine", added right after the class Engine: the
    classes that belong to rendering engines, in this order: RenderCompoGraphicsOutputCallback,
    RenderProjectGraphicsOutputCallback, RenderingEngineGraphicsOutputCallback, ImageExportTask,
    MakeContentScreenshotsTask, ComputeFilePreviewsTask. Its destructor removes them in the reverse
    order, each class's getStaticClass() answering null once its class is gone.
*/
class PalvoSDKEngineRenderingEngineLibrary : public zek::Library
{
public:
    PalvoSDKEngineRenderingEngineLibrary();
    ~PalvoSDKEngineRenderingEngineLibrary() override;

    juce::String getLibraryName() const override    { return "RenderingEngine"; }
};

} // namespace palvo
