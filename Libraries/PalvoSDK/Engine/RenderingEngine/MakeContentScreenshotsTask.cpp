#include "PalvoSDK/Engine/RenderingEngine/MakeContentScreenshotsTask.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

MakeContentScreenshotsTask::MakeContentScreenshotsTask()
    : outputFileExtension (".png"), numFrames (1), intervalBetweenFrames (1.0), updatesPerSecond (50, 1)
{

    for (auto* variable : std::initializer_list<zek::Object*> { &inputFile, &outputFile, &referenceFile, &outputFailureFile,
                                                                 &outputFileExtension, &numFrames, &intervalBetweenFrames,
                                                                 &updatesPerSecond, &renderingContext })
        variable->setParent (this);
}

bool MakeContentScreenshotsTask::initialize (juce::String& errorText)
{
    // Never let a capture that wrote nothing end as a success.
    errorText = "Content screenshots are not available in this build";
    return false;
}

bool MakeContentScreenshotsTask::step (double&, juce::String&)
{
    return false;
}

PALVO_DEFINE_STATIC_CLASS (MakeContentScreenshotsTask)

MakeContentScreenshotsTaskClass::MakeContentScreenshotsTaskClass()
    : CppClassOf ({ "PalvoTask", false, {},
                    { ZEK_VARIABLE (MakeContentScreenshotsTask, inputFile, "FileReference", false),
                      ZEK_VARIABLE (MakeContentScreenshotsTask, outputFile, "NativeFile", false),
                      ZEK_VARIABLE (MakeContentScreenshotsTask, referenceFile, "NativeFile", false),
                      ZEK_VARIABLE (MakeContentScreenshotsTask, outputFailureFile, "NativeFile", false),
                      ZEK_VARIABLE (MakeContentScreenshotsTask, outputFileExtension, "String", false),
                      ZEK_VARIABLE (MakeContentScreenshotsTask, numFrames, "StrictlyPositiveInteger", false),
                      ZEK_VARIABLE (MakeContentScreenshotsTask, intervalBetweenFrames, "Seconds", false),
                      ZEK_VARIABLE (MakeContentScreenshotsTask, updatesPerSecond, "Rational", false),
                      ZEK_VARIABLE (MakeContentScreenshotsTask, renderingContext, "LocalElementRenderingContext", false) } })
{
}

} // namespace palvo
