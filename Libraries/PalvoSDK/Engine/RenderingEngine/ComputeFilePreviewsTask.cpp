#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ComputeFilePreviewsTask::ComputeFilePreviewsTask() : PalvoTask ("Compute File Previews")
{
    for (auto* variable : std::initializer_list<zek::Object*> { &renderingContext, &autoPaused, &filesToPreview })
        variable->setParent (this);
}

bool ComputeFilePreviewsTask::step (double&, juce::String&)
{
    return true;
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
