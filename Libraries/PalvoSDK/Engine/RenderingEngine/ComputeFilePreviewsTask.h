#pragma once

#include "PalvoSDK/Engine/LocalElementRenderingContext.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/Type/PalvoTask.h"

namespace palvo
{

//==============================================================================
/**
    The task "Compute File Previews" that a rendering engine keeps among its tasks while automatic
    previews are enabled: the data tree queues the files that need a preview in filesToPreview. It is
    persistent (its class says persistentTask, so no remaining time is shown) and never ends; this
    build computes no preview yet, so its steps leave the queue as it is. Rendering thread.
*/
class ComputeFilePreviewsTask : public PalvoTask
{
public:
    ComputeFilePreviewsTask();

    /** The rendering context of the task's private space. */
    LocalElementRenderingContext renderingContext;
    /** Whether the task paused itself (empty queue or on air). */
    zek::Boolean autoPaused;
    /** The files waiting for a preview, in request order. */
    zek::Selection<File> filesToPreview;

    /** Always true: the task goes on as long as its engine keeps it. */
    bool step (double& progression, juce::String& text) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ComputeFilePreviewsTask": base "PalvoTask", class attribute persistentTask = true,
    variables renderingContext (LocalElementRenderingContext), autoPaused (Boolean) and
    filesToPreview (Selection(File)). */
class ComputeFilePreviewsTaskClass : public zek::CppClassOf<ComputeFilePreviewsTask, ComputeFilePreviewsTaskClass>
{
public:
    ComputeFilePreviewsTaskClass();
};

} // namespace palvo
