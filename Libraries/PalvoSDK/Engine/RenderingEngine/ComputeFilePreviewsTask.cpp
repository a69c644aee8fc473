#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"

#include "PalvoSDK/Engine/EngineConfiguration.h"
#include "PalvoSDK/Engine/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ComputeFilePreviewsTask::ComputeFilePreviewsTask() : PalvoTask ("Compute File Previews")
{
    for (auto* variable : std::initializer_list<zek::Object*> { &renderingContext, &autoPaused, &filesToPreview })
        variable->setParent (this);
}

bool ComputeFilePreviewsTask::step (double& progression, juce::String& text)
{
    const auto pauseItself = [this]
    {
        paused.setValue (true);
        autoPaused.setValue (true);
    };

    if (auto* configuration = getEngineConfiguration (*this))
    {
        if (configuration->general.onAir.getValue() && ! configuration->general.automaticPreviewsWhenOnAir.getValue())
        {
            text = "Automatic previews disabled (On-air)";
            status.setSuccess ({});
            pauseItself();
            return true;
        }
    }

    // Without a data tree no file can be queued: the task waits, paused, for one that comes with a tree.
    if (getDataRootDirectory (this) == nullptr)
    {
        status.setError ("Could not find data root directory");
        pauseItself();
        return true;
    }

    if (filesToPreview.size() == 0)
    {
        text = "Not any file to preview";
        progression = 1.0;
        status.setSuccess ({});
        pauseItself();
        return true;
    }

    status.setSuccess ({});
    return true;
}

void ComputeFilePreviewsTask::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &filesToPreview && autoPaused.getValue() && isRunningInRenderingService())
    {
        paused.setValue (false);
        autoPaused.setValue (false);
    }

    PalvoTask::variableChanged (variable, changedObject);
}

PALVO_DEFINE_STATIC_CLASS (ComputeFilePreviewsTask)

ComputeFilePreviewsTaskClass::ComputeFilePreviewsTaskClass()
    : CppClassOf ({ "PalvoTask", false, { { "persistentTask", "true" } },
                    { ZEK_VARIABLE (ComputeFilePreviewsTask, renderingContext, "LocalElementRenderingContext", false),
                      ZEK_VARIABLE (ComputeFilePreviewsTask, autoPaused, "Boolean", false),
                      ZEK_VARIABLE (ComputeFilePreviewsTask, filesToPreview, "Selection(File)", false) } })
{
}

} // namespace palvo
