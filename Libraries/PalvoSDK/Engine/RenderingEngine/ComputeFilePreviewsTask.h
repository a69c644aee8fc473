#pragma once

#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "PalvoSDK/Engine/LocalElementRenderingContext.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/Type/PalvoTask.h"

#include <functional>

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
    itself wakes it.

    A file taken from the queue gets the task as a user, so that the data tree loads it; once it is
    in use, the element made from it is rendered for fifty frames at 5 frames a second in the task's
    private space and the last texture, read back, becomes the file's preview (and the task's image).
    A file that cannot be rendered gets a black placeholder with its name in red; one that is not in
    use within loadTimeoutMs is dropped with an error and no preview. Rendering thread.
*/
class ComputeFilePreviewsTask : public PalvoTask
{
public:
    ComputeFilePreviewsTask();
    /** On the rendering thread, gives back the file being loaded. */
    ~ComputeFilePreviewsTask() override;

    /** How long a file taken from the queue may take to be in use. */
    static constexpr juce::uint32 loadTimeoutMs = 30000;
    /** The frames rendered for a preview, and their rate. */
    static constexpr int previewFrames = 50;
    static constexpr double previewFrameRate = 5.0;
    /** The size of a placeholder preview. */
    static constexpr int placeholderWidth = 320, placeholderHeight = 180;

    /** The rendering context of the task's private space. */
    LocalElementRenderingContext renderingContext;
    /** Whether the task paused itself (empty queue or on air). */
    zek::Boolean autoPaused;
    /** The files waiting for a preview, in request order. */
    zek::Selection<File> filesToPreview;

    /** The millisecond timer the load time-out reads (juce::Time::getMillisecondCounter). */
    std::function<juce::uint32()> millisecondCounter;

    /** True; no file is being loaded. */
    bool initialize (juce::String& errorText) override;
    /** Always true: the task goes on as long as its engine keeps it. Takes the next file, or makes
        the preview of the one taken once it is in use. */
    bool step (double& progression, juce::String& text) override;
    /** A 320 × 180 image of opaque black with name written in red in its middle (left black when
        the UI toolkit cannot be locked to draw). */
    static juce::Image makePlaceholderPreview (const juce::String& name);
    /** A change of filesToPreview on the rendering thread lifts the task's own pause (not one the
        user chose); then as PalvoTask. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    LocalElementObjectSpace space;
    zek::WeakPointer<File> currentFile;
    juce::uint32 loadStartTime = 0xffffffffu;

    bool makeFilePreview (zek::ExecutionContext& context, File& file);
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
