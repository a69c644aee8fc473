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
    persistent (its class says persistentTask, so no remaining time is shown) and never ends. It
    pauses itself while its queue is empty, and while on air unless automatic previews are wanted
    then: a task group advances only its first unfinished, unpaused task in a step, so a task that
    kept stepping would hold back every engine task queued after it. A file queued while it paused
    itself wakes it. This build computes no preview yet, so the queued files stay as they are.
    Rendering thread.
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
    /** A change of filesToPreview on the rendering thread lifts the task's own pause (not one the
        user chose); then as PalvoTask. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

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
