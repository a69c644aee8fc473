#pragma once

#include "PalvoSDK/Engine/LocalElementRenderingContext.h"
#include "PalvoSDK/File/FileReference.h"
#include "PalvoSDK/Type/PalvoTask.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/Rational.h"

namespace palvo
{

//==============================================================================
/**
    The task that renders content documents (a ".compo" or ".scene" file, or a folder tree of them)
    offline and writes their pictures as image files, comparing them with reference images when a
    reference folder is given. This build cannot capture yet: the task refuses to start, saying so.
    Rendering thread.
*/
class MakeContentScreenshotsTask : public PalvoTask
{
public:
    /** Output ".png", one frame a document, one second apart, updated at 50 frames a second. */
    MakeContentScreenshotsTask();

    FileReference inputFile;            ///< the content document or folder to capture
    zek::NativeFile outputFile;         ///< where the screenshots go
    zek::NativeFile referenceFile;      ///< where the reference images are; none: no comparison
    zek::NativeFile outputFailureFile;  ///< folder for the image pairs of failed comparisons
    zek::StringObject outputFileExtension;
    zek::StrictlyPositiveInteger numFrames;     ///< captures per document
    zek::Seconds intervalBetweenFrames;         ///< content time between two captures
    zek::Rational updatesPerSecond;             ///< fixed frame rate of the offline updates
    LocalElementRenderingContext renderingContext;

    /** False, with the reason this build cannot capture. */
    bool initialize (juce::String& errorText) override;
    /** Ends the task at once. */
    bool step (double& progression, juce::String& text) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MakeContentScreenshotsTask": base "PalvoTask", variables inputFile
    (FileReference), outputFile, referenceFile, outputFailureFile (NativeFile), outputFileExtension
    (String), numFrames (StrictlyPositiveInteger), intervalBetweenFrames (Seconds), updatesPerSecond
    (Rational) and renderingContext (LocalElementRenderingContext). */
class MakeContentScreenshotsTaskClass : public zek::CppClassOf<MakeContentScreenshotsTask, MakeContentScreenshotsTaskClass>
{
public:
    MakeContentScreenshotsTaskClass();
};

} // namespace palvo
