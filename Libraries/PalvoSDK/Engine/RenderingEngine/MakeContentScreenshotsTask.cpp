/*
 * Renders the composition and scene documents found under an input, saves the pictures as image
 * files and can compare them with reference images. initialize flattens the input into a list of
 * records, and step works on one record at a time, calling processDocument until that record is
 * finished. processDocument gets the document loaded; makeDocumentScreenshots renders a private
 * copy, gathers the captures in memory, then saves and compares them. Errors add up in counters
 * and failedDocuments, and finishScreenshots reports them while it gives back the document users
 * still held.
 */
#include "PalvoSDK/Engine/RenderingEngine/MakeContentScreenshotsTask.h"

#include "Flox/Utilities/SkinImageCache.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/SaveImageToFile.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/ProjectServices.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/FrameDownloader.h"
#include "Zek/Core/Accessor.h"

#include <cmath>

namespace palvo
{

namespace
{
/** Folders below the input that a run goes down at most (a linked folder may loop). */
constexpr int maxInputDepth = Directory::maxLoadDepth;

/** Content that cannot be captured offline: documents below these folders are skipped. */
const char* const skippedContentFolders[] = { "3D/3D cache animation(with PC2 File)", "Divers/Substance PBR",
                                              "Doc/3D Generators/Meshs/FBX", "Divers/PC2Cache" };
} // namespace

// With these defaults a document is captured once, after a single update at 50 updates a second.
// The interval plays a part only from the second capture on.
MakeContentScreenshotsTask::MakeContentScreenshotsTask()
    : outputFileExtension (".png"), numFrames (1), intervalBetweenFrames (1.0), updatesPerSecond (50, 1)
{

    for (auto* variable : std::initializer_list<zek::Object*> { &inputFile, &outputFile, &referenceFile, &outputFailureFile,
                                                                 &outputFileExtension, &numFrames, &intervalBetweenFrames,
                                                                 &updatesPerSecond, &renderingContext })
        variable->setParent (this);

    space.setParent (this);
    failedDocuments.setParent (this);
}

MakeContentScreenshotsTask::~MakeContentScreenshotsTask()
{
    // A task destroyed in the middle of a run still holds users on its current project and on the
    // document being loaded; finishScreenshots gives them back. After a run that ended normally
    // the list is empty and the project is null, so no user is given back twice.
    if (isRunningInRenderingService())
        finishScreenshots();

    space.clearLocalSpace();
}

//==============================================================================
bool MakeContentScreenshotsTask::initialize (juce::String& errorText)
{
    auto* root = getDataRootDirectory (this);

    if (root == nullptr)
    {
        errorText = "Could not find data root directory";
        return false;
    }

    // The input is looked up in the data tree and then checked on disk, so a path the tree does
    // not know and a file that has gone give the same error.
    auto* inputInTree = root->findFile (inputFile.getPath(), nullptr, true, false);
    const auto input = inputInTree != nullptr ? inputInTree->nativeFile.getFile() : juce::File();

    if (input == juce::File() || ! input.exists())
    {
        errorText = "File " + inputFile.getPath() + " does not exists";
        return false;
    }

    const auto output = outputFile.getFile();

    if (output == juce::File())
    {
        errorText = "Output file is not specified";
        return false;
    }

    // A rate of nothing would put every frame at time 0 with an infinite step.
    if (updatesPerSecond.p.getValue() <= 0)
    {
        errorText = "Updates per second must be more than 0";
        return false;
    }

    {
        // A scene yields one image for each active rasterizer, with the rasterizer's name in the
        // file name, so no single file stands for the result and the folder is shown instead.
        const zek::VolatileTransactionScope scope (relatedFile);
        relatedFile.setFile (input.getFileName().endsWith (".scene") ? output.getParentDirectory() : output);
    }

    // The list is rebuilt from the start, so records of an earlier run do not mix with this one.
    // The reference path goes down the folders side by side with the output path; an empty one
    // means that nothing is compared.
    documents.clear();
    collectContentDocuments (input, output, referenceFile.getFile(), 0);
    currentIndex = 0;

    if (documents.empty())
    {
        errorText = "Could not find any content document";
        return false;
    }

    // This comes after the check for an empty list, so a run that finds no document leaves the
    // failure folder as it was. Both paths must be set, as the folder is used only by comparisons.
    if (referenceFile.getFile() != juce::File() && outputFailureFile.getFile() != juce::File())
        clearComparisonFailureFolder (zek::getCurrentExecutionContext(), outputFailureFile.getFile());

    counters = {};
    return true;
}

// Goes down the input and builds matching output and reference paths, adding one record for each
// document. With the output "/out/Run" and the extension ".png", a document "A.compo" directly in
// the input folder gets "/out/Run/A.png", and "Sub/B.compo" gets "/out/Run/Sub/B.png". If the
// input is itself a document, the extension of the output path is replaced: "/out/Shot.jpg"
// becomes "/out/Shot.png".
void MakeContentScreenshotsTask::collectContentDocuments (const juce::File& input, const juce::File& output,
                                                          const juce::File& reference, int depth)
{
    const auto name = input.getFileName();
    const auto stem = output.getFileNameWithoutExtension();

    if (name.endsWith (".compo") || name.endsWith (".scene"))
    {
        // The folder is made while collecting, so that it is there before the first image is
        // saved. Folders of the input that hold no document get none by this line.
        output.getParentDirectory().createDirectory();
        auto record = std::make_unique<Record>();
        record->documentFile = input;
        record->screenshotFile = output.getParentDirectory().getChildFile (stem + outputFileExtension.get());

        if (reference != juce::File())
            record->referenceImageFile = reference.getParentDirectory().getChildFile (stem + outputFileExtension.get());

        documents.push_back (std::move (record));
    }

    // The depth is tested after the document test: a document at the last depth is still recorded,
    // while a folder there is not opened. This is what ends the recursion when a linked folder
    // leads back to one of its parents.
    if (! input.isDirectory() || depth >= maxInputDepth)
        return;

    juce::Array<juce::File> children;

    for (const auto& entry : juce::RangedDirectoryIterator (input, false, "*", juce::File::findFilesAndDirectories))
    {
        if (children.size() >= CompositeFile::maxChildren)
            break;

        children.add (entry.getFile());
    }

    // A directory iterator promises no order. Sorting makes the records, and so the order of
    // processing and of the log, follow the file names.
    children.sort();

    for (const auto& child : children)
    {
        const auto childName = child.getFileNameWithoutExtension();
        collectContentDocuments (child, output.getParentDirectory().getChildFile (stem + "/" + childName),
                                 reference == juce::File() ? juce::File()
                                                           : reference.getParentDirectory().getChildFile (reference.getFileNameWithoutExtension() + "/" + childName),
                                 depth + 1);
    }
}

//==============================================================================
bool MakeContentScreenshotsTask::step (double& progression, juce::String& text)
{
    // finishScreenshots empties the list and sets the index to -1, so a further call after the end
    // stops here.
    if (documents.empty() || currentIndex < 0)
        return false;

    // True from processDocument means "call again": the index stays and the next step returns to
    // the same record. False means the record is finished, whether it was captured, skipped or
    // failed. With 8 records and 3 finished, the task shows 0.375 and "3/8 Documents".
    if (currentIndex < (int) documents.size() && ! processDocument (*documents[(size_t) currentIndex]))
        ++currentIndex;

    const auto count = (int) documents.size();

    if (currentIndex < count)
    {
        progression = (double) currentIndex / (double) count;
        text = juce::String (currentIndex) + "/" + juce::String (count) + " Documents";
        return true;
    }

    progression = 1.0;
    text = "Done: " + juce::String (count) + " screenshot" + (count >= 2 ? "s" : "") + " made";
    finishScreenshots();

    // The score of a regression run is what its operator looks for: the task ends showing it.
    if (counters.numComparisons > 0)
        text = progressionString.getValue();

    return false;
}

// Moves one record forward without blocking. A record starts with no document and inUse false;
// once the file is found it holds the document and a user on it, and inUse stays true until that
// user is given back. An unset document while inUse is true therefore means that the document was
// deleted during loading.
bool MakeContentScreenshotsTask::processDocument (Record& record)
{
    if (! record.document.isSet())
    {
        if (record.inUse)
        {
            // The document left the data tree while it loaded.
            ++counters.numErrors;
            zek::getCurrentExecutionContext().error ("Lost document " + record.documentFile.getFullPathName());
            record.inUse = false;
            return false;
        }

        auto* root = getDataRootDirectory (this);

        if (root == nullptr)
        {
            status.setError ("Could not find data root directory");
            return false;
        }

        auto* file = root->getFile (record.documentFile, false);

        // The tree has no object for this file yet, so the record is kept and the next step asks
        // again.
        if (file == nullptr)
            return true;

        // Backslashes become slashes so that the folder names in skippedContentFolders match on
        // Windows too. A skipped document counts neither as an error nor as failed.
        const auto nativePath = file->nativeFile.getFile().getFullPathName().replaceCharacter ('\\', '/');

        for (auto* folder : skippedContentFolders)
            if (nativePath.contains (folder))
                return false;

        auto* document = dynamic_cast<Document*> (file);

        if (document == nullptr)
        {
            const auto text = record.documentFile.getFullPathName() + " is not a document";
            status.setWarning (text);
            zek::getCurrentExecutionContext().warning (text);
            return false;
        }

        // A scene is rendered through its project's pipeline, so the nearest project document
        // above it becomes the current one before the scene is loaded. Other kinds of document
        // leave the current project unchanged.
        if (dynamic_cast<SceneDocument*> (document) != nullptr)
        {
            auto* projectClass = ProjectDocument::getStaticClass();
            setCurrentProject (projectClass != nullptr ? dynamic_cast<Document*> (document->findAncestorOfClass (projectClass)) : nullptr);
        }

        record.document.set (document, false);
        record.inUse = true;
        // The added user is what gets the document loaded. It must be matched by exactly one
        // removeUser, either after the screenshots below or in finishScreenshots, and inUse
        // records that it is still owed. The code then goes on, so a document that already has its
        // content is captured in this same step.
        document->addUser (nullptr);
    }

    auto* document = dynamic_cast<Document*> (record.document.get());

    if (document == nullptr)
        return processDocument (record);

    // Still loading: the user is kept and the next step looks again.
    if (! document->hasContent())
        return true;

    makeDocumentScreenshots (*document, record.screenshotFile, record.referenceImageFile);
    document->removeUser (nullptr);
    // Cleared together with the removal of the user; otherwise finishScreenshots could remove it a
    // second time.
    record.inUse = false;
    return false;
}

void MakeContentScreenshotsTask::setCurrentProject (Document* project)
{
    // Scenes of the same project that follow one another keep the same user, so the project is not
    // released and loaded again between them. Passing null only gives back the user held.
    if (project == currentProject.get())
        return;

    if (auto* previous = dynamic_cast<Document*> (currentProject.get()))
        previous->removeUser (nullptr);

    currentProject.set (project, false);

    if (project != nullptr)
        project->addUser (nullptr);
}

//==============================================================================
void MakeContentScreenshotsTask::makeDocumentScreenshots (Document& document, const juce::File& screenshotFile,
                                                          const juce::File& referenceImageFile)
{
    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Processing " + getDataTreePath (document));

    auto* root = dynamic_cast<Element*> (document.getContent());
    auto* project = dynamic_cast<Document*> (currentProject.get());
    renderingContext.project.set (project != nullptr ? project->getContent() : nullptr, false);
    renderingContext.document.set (&document, false);

    const auto p = updatesPerSecond.p.getValue(), q = updatesPerSecond.q.getValue();
    const auto rate = q != 0 ? (float) p / (float) q : 0.0f;
    auto& frame = renderingContext.frameInformation;
    frame.setFixedFrame (0, rate);

    std::vector<Capture> captures;

    // The captures are made from a duplicate in the task's private space, so the updates below
    // advance the copy and not the element that the document holds.
    if (auto* element = root != nullptr ? Element::duplicateElement (*root, nullptr) : nullptr)
    {
        space.setRootElement (element, nullptr);

        if (auto* graphicsContext = root->getGraphicsContext())
            graphicsContext->resetRenderState();

        const auto isGenerator = dynamic_cast<const TextureGenerator*> (element) != nullptr;
        const auto isCompo = dynamic_cast<const Compo*> (element) != nullptr;

        // The texture is not kept: this call comes before the first update, and the capture asks
        // for the texture again after it.
        if (isGenerator)
            layerservices::generateTexture.callOr (nullptr, *element);

        const auto captureCount = juce::jmax ((juce::int64) 1, (juce::int64) numFrames.getValue());

        for (juce::int64 t = 0; t < captureCount; ++t)
        {
            // The first capture needs one update, the later ones as many as fit in the interval,
            // rounded to the nearest. At 50 updates a second and an interval of 1 second, 50 × 1 +
            // 0.5 is cut to 50, so the captures are taken at frames 1, 51, 101 and so on.
            const auto updates = t == 0 ? (juce::uint32) 1
                                        : (juce::uint32) (rate * intervalBetweenFrames.getValue() + 0.5);

            for (juce::uint32 i = 0; i < updates; ++i)
            {
                frame.setFixedFrame ((int) frame.number.getValue() + 1, rate);
                element->update (frame);

                // A compo is also rendered at the frames between two captures. The last update of
                // each round is left out because captureTextureGenerator renders that frame
                // itself.
                if (i + 1 < updates && isCompo)
                    layerservices::generateTexture.callOr (nullptr, *element);
            }

            // A single capture keeps the plain file name; several are numbered from 1.
            const auto suffix = captureCount == 1 ? juce::String() : juce::String (t + 1);
            bool captured = true;

            if (isGenerator)
                captured = captureTextureGenerator (*element, suffix, captures);
            else if (dynamic_cast<const Layer*> (element) != nullptr)
                captured = captureProjectOutputs (*element, suffix, captures);

            if (! captured)
                addFailedDocument (document);
        }
    }

    // From here on only the images in captures are needed, so the copy is released before the
    // slower work on files.
    space.clearLocalSpace();

    for (auto& capture : captures)
    {
        const auto file = insertFileSuffix (screenshotFile, capture.name);
        juce::String saveError;

        if (! saveImageToFile (capture.image, file, saveError, 0.75f))
        {
            addFailedDocument (document);
            ++counters.numErrors;
            context.error (saveError);
            continue;
        }

        if (referenceImageFile == juce::File())
            continue;

        const auto reference = insertFileSuffix (referenceImageFile, capture.name);
        juce::MemoryBlock bytes;
        // The picture is read back from the saved file, not taken from memory, so the comparison
        // sees what was really stored, including any loss from the image format.
        const auto written = file.loadFileAsData (bytes) ? flox::SkinImageCache::decode (bytes.getData(), bytes.getSize())
                                                         : juce::Image();

        if (! written.isValid())
        {
            addFailedDocument (document);
            ++counters.numErrors;
            context.error ("Could not load image file " + file.getFullPathName());
        }
        else if (reference.existsAsFile())
        {
            const zek::ScopedExecutionSection comparing (context, "Comparing " + file.getFullPathName() + " against "
                                                                     + reference.getFullPathName());

            if (! compareWithReference (context, written, reference, outputFailureFile.getFile(), counters))
            {
                ++counters.numErrors;
                addFailedDocument (document);
            }
        }
        else
        {
            // The first run against an empty reference folder fills it: the new image becomes the
            // reference, with a warning but no error. Only a copy that fails marks the document as
            // failed.
            context.warning ("Missing reference image " + reference.getFullPathName()
                             + " use current image as reference for further regression tests");

            if (! reference.getParentDirectory().createDirectory().wasOk() || ! file.copyFileTo (reference))
            {
                addFailedDocument (document);
                ++counters.numErrors;
                context.error ("Could not copy " + file.getFullPathName() + " to " + reference.getFullPathName());
            }
        }
    }
}

bool MakeContentScreenshotsTask::captureTextureGenerator (Element& generator, const juce::String& suffix,
                                                          std::vector<Capture>& captures)
{
    auto* texture = layerservices::generateTexture.callOr (nullptr, generator);

    if (texture == nullptr)
    {
        ++counters.numErrors;
        zek::getCurrentExecutionContext().error ("Could not compute texture of " + generator.getName());
        return false;
    }

    double width = 0.0, height = 0.0;
    layerservices::getCanvasSize.callOr (false, generator, width, height);

    downloadScreenshot (generator.getGraphicsContext(), {}, texture, layerservices::getRenderingGamma.callOr (2.2, generator),
                        width, height, layerservices::isOpaqueOutput.callOr (true, generator), suffix, captures);
    return true;
}

// Renders the current project's pipeline once for this frame, then takes one picture from each
// active video rasterizer. It returns false only when there is no project; a rasterizer without a
// texture is counted as an error and the others are still captured.
bool MakeContentScreenshotsTask::captureProjectOutputs (Element& layer, const juce::String& suffix,
                                                        std::vector<Capture>& captures)
{
    auto* projectDocument = dynamic_cast<Document*> (currentProject.get());
    auto* project = projectDocument != nullptr ? projectDocument->getContent() : nullptr;

    if (project == nullptr)
    {
        ++counters.numErrors;
        zek::getCurrentExecutionContext().error ("Could not find project for document " + layer.getName());
        return false;
    }

    juce::Array<zek::Object*> rasterizers;

    if (auto* withPipeline = dynamic_cast<Project*> (project))
        projectservices::collectVideoRasterizers.callOr (false, withPipeline->pipeline, rasterizers);

    auto* graphicsContext = layer.getGraphicsContext();
    std::unique_ptr<projectservices::PipelineRendering> renderer;

    if (graphicsContext != nullptr)
        if (auto function = projectservices::createPipelineRenderer.get())
            renderer = function (*graphicsContext, *this, *project);

    if (renderer != nullptr)
    {
        auto* engine = findEngine (*project);
        auto* configuration = engine != nullptr ? &engine->configuration : nullptr;
        // The frame must be processed before the textures are asked for below. The on-air state
        // comes from the project's engine and is false when no engine is found.
        renderer->processFrame (layer.getFrameNumber(), configuration != nullptr && configuration->general.onAir.getValue());
    }

    for (auto* rasterizer : rasterizers)
    {
        auto* activation = rasterizer != nullptr ? dynamic_cast<zek::ActivationState*> (rasterizer->findVariable ("activation"))
                                                 : nullptr;

        // A rasterizer that is switched off, or has no activation state, is passed over without an
        // error.
        if (activation == nullptr || activation->getValue() != zek::ActivationState::active)
            continue;

        auto* texture = renderer != nullptr ? renderer->getRasterizerTexture (*rasterizer) : nullptr;

        if (texture == nullptr)
        {
            ++counters.numErrors;
            zek::getCurrentExecutionContext().error ("Could not compute texture of " + rasterizer->getName() + " on scene "
                                                     + layer.getName());
            continue;
        }

        double width = 0.0, height = 0.0;
        layerservices::getCanvasSize.callOr (false, *rasterizer, width, height);
        downloadScreenshot (graphicsContext, rasterizer->getName(), texture,
                            layerservices::getRenderingGamma.callOr (2.2, *rasterizer), width, height,
                            layerservices::isOpaqueOutput.callOr (true, *rasterizer), suffix, captures);
    }

    return true;
}

bool MakeContentScreenshotsTask::downloadScreenshot (graphics::GraphicsContext* context, const juce::String& name,
                                                     zek::Object* texture, double gamma, double width, double height,
                                                     bool opaque, const juce::String& suffix, std::vector<Capture>& captures)
{
    auto* pixels = dynamic_cast<graphics::Pixel2dBuffer*> (texture);
    // Keeps the size usable for an image: an infinite or NaN value and a negative one give 0, and
    // 40000 is cut to 32768.
    const auto sane = [] (double v) { return std::isfinite (v) ? (float) juce::jlimit (0.0, 32768.0, v) : 0.0f; };
    juce::Image image;

    if (context != nullptr && pixels != nullptr)
    {
        setImageFromTexture (*context, *pixels, gamma, sane (width), sane (height));
        image = renderTextureToImage (*context, *pixels, gamma, sane (width), sane (height), ! opaque);
    }

    if (image.isValid())
    {
        // The number comes before the name: the second capture of a rasterizer "Main" is called
        // "2_Main", and the only capture of a texture generator has an empty name.
        // insertFileSuffix later puts this into the file name.
        captures.push_back ({ suffix.isEmpty() ? name : suffix + "_" + name, image });
        return true;
    }

    ++counters.numErrors;
    zek::getCurrentExecutionContext().error ("cannot download valid color buffer");
    return false;
}

// Puts the name before the extension: "/out/Doc.png" with "2_Main" gives "/out/Doc_2_Main.png". A
// file without an extension gets the name at its end, and an empty name changes nothing.
juce::File MakeContentScreenshotsTask::insertFileSuffix (const juce::File& file, const juce::String& name)
{
    if (name.isEmpty())
        return file;

    const auto path = file.getFullPathName();
    const auto dot = path.lastIndexOfChar ('.');

    // Only a "." of the file's own name marks an extension: one in a folder's name ("/a.b/Doc")
    // would cut the path in two.
    if (dot < 0 || dot < path.lastIndexOfChar (juce::File::getSeparatorChar()))
        return juce::File (path + "_" + name);

    return juce::File (path.substring (0, dot) + "_" + name + path.substring (dot));
}

void MakeContentScreenshotsTask::addFailedDocument (Document& document)
{
    // One document can fail in several captures or files, but is listed once. The number of errors
    // may therefore be higher than the number of documents reported.
    if (! failedDocuments.contains (&document))
        failedDocuments.add (&document, true);
}

void MakeContentScreenshotsTask::finishScreenshots()
{
    // The users are given back first, while the records still tell which documents hold one.
    // Clearing the list before the loop would leave those users behind.
    setCurrentProject (nullptr);

    // A document still loading for the run is no longer needed.
    for (auto& record : documents)
        if (record->inUse)
            if (auto* document = dynamic_cast<Document*> (record->document.get()))
                document->removeUser (nullptr);

    documents.clear();
    currentIndex = -1;

    auto& context = zek::getCurrentExecutionContext();

    if (counters.numErrors > 0)
    {
        const auto text = juce::String ((juce::int64) counters.numErrors) + " errors";
        status.setError (text);
        context.error (text);

        for (int i = 0; i < failedDocuments.getNumSelected(); ++i)
            if (auto* document = failedDocuments.get (i))
                context.error ("Failed on " + getDataTreePath (*document));
    }
    else
    {
        status.setSuccess ({});
    }

    // The score is shown whether or not there were errors, but only if something was compared; a
    // run that merely created its references has none.
    if (counters.numComparisons > 0)
    {
        const auto score = "Num successfull comparisons: " + juce::String ((juce::int64) counters.numSuccessfulComparisons)
                           + " / " + juce::String ((juce::int64) counters.numComparisons);
        progressionString.setValue (score, zek::Notify::yes);
        context.information (score);
    }
}

// The variables registered below are the same nine members that the constructor gives this task as
// parent in its loop. The private space and failedDocuments also get the parent but are not
// registered.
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
