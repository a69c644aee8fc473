#pragma once

#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "PalvoSDK/Engine/LocalElementRenderingContext.h"
#include "PalvoSDK/Engine/RenderingEngine/RegressionImageComparison.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/Type/PalvoTask.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/Rational.h"

namespace palvo
{

class Element;

//==============================================================================
/**
    The task that renders content documents (a ".compo" or ".scene" file, or a folder tree of them)
    offline and writes their pictures as image files, comparing them with reference images when a
    reference folder is given.

    Each document found is loaded through the data tree (the task becomes a user of it), its content
    copied into the task's private space and updated there at updatesPerSecond, numFrames times
    intervalBetweenFrames apart; a texture generator's texture, or a scene's project outputs, are
    read back and written next to outputFile, in the tree the input has ("Run/Sub/B.png"), with
    "_<capture>_<output>" before the extension when there are several. A missing reference is made
    from the current image; an existing one is compared with it. At the end the errors and the
    comparison score are reported. Rendering thread.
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

    /** On the rendering thread, reports the summary first (as the end of a run does). */
    ~MakeContentScreenshotsTask() override;

    /** Finds the documents; false, with the reason, when there is nothing to capture. With a
        reference folder, empties the failure folder of the pairs earlier comparisons left. */
    bool initialize (juce::String& errorText) override;
    /** One document at a time (waiting for it to load); false once all are done. */
    bool step (double& progression, juce::String& text) override;

    /** file with "_" + name inserted before the extension of its name ("Doc.png", "2_Main":
        "Doc_2_Main.png"); file itself for an empty name; "_" + name appended to a name without one. */
    static juce::File insertFileSuffix (const juce::File& file, const juce::String& name);

    /** The comparisons and errors of the run so far. */
    const RegressionComparisonCounters& getCounters() const noexcept   { return counters; }
    /** The documents whose capture, write, reload, copy or comparison set-up failed, in order. */
    zek::Selection<Document> failedDocuments;

    static zek::Class* getStaticClass() noexcept;

private:
    struct Record
    {
        juce::File documentFile, screenshotFile, referenceImageFile;
        zek::ObjectWeakPointer document;
        bool inUse = false;     // the task is a user of the document
    };

    /** One captured image and the name of what it shows (empty for a texture generator's one). */
    struct Capture
    {
        juce::String name;
        juce::Image image;
    };

    LocalElementObjectSpace space;
    std::vector<std::unique_ptr<Record>> documents;
    int currentIndex = -1;
    zek::ObjectWeakPointer currentProject;
    RegressionComparisonCounters counters;

    void collectContentDocuments (const juce::File& input, const juce::File& output, const juce::File& reference, int depth);
    bool processDocument (Record& record);
    void setCurrentProject (Document* project);
    void makeDocumentScreenshots (Document& document, const juce::File& screenshotFile, const juce::File& referenceImageFile);
    bool captureTextureGenerator (Element& generator, const juce::String& suffix, std::vector<Capture>& captures);
    bool captureProjectOutputs (Element& layer, const juce::String& suffix, std::vector<Capture>& captures);
    bool downloadScreenshot (graphics::GraphicsContext* context, const juce::String& name, zek::Object* texture,
                             double gamma, double width, double height, bool opaque, const juce::String& suffix,
                             std::vector<Capture>& captures);
    void addFailedDocument (Document& document);
    void finishScreenshots();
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
