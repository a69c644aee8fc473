/*
 * Makes preview pictures for queued files, one file at a time, spread over repeated calls of step.
 * One call takes a file from filesToPreview, adds a user to it and remembers it in currentFile;
 * later calls wait until it counts as loaded, render it or give it a placeholder, and release it.
 * makeFilePreview renders a copy of the document's content in the task's own space and clears that
 * space afterwards. With nothing to do, or while previews are not allowed, the task pauses itself,
 * and variableChanged wakes it when the queue changes.
 */
#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"

#include "Graphics/Buffer/JuceImageColor2dBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/FrameDownloader.h"
#include "Zek/Core/Accessor.h"

#include <cmath>

namespace palvo
{

ComputeFilePreviewsTask::ComputeFilePreviewsTask()
    : PalvoTask ("Compute File Previews"),
      millisecondCounter ([] { return juce::Time::getMillisecondCounter(); })
{
    for (auto* variable : std::initializer_list<zek::Object*> { &renderingContext, &autoPaused, &filesToPreview })
        variable->setParent (this);

    space.setParent (this);
    currentFile.setParent (this);
}

// A set currentFile means that step has added a user it has not yet removed, so a task destroyed
// in the middle of a file gives that user back here.
ComputeFilePreviewsTask::~ComputeFilePreviewsTask()
{
    if (isRunningInRenderingService())
    {
        if (auto* file = currentFile.get())
            file->removeUser (nullptr);

        currentFile.set (nullptr, false);
    }

    space.clearLocalSpace();
}

bool ComputeFilePreviewsTask::initialize (juce::String&)
{
    // Only a starting value: step stamps the real time in the same call that sets currentFile,
    // before the time-out is ever computed.
    loadStartTime = 0xffffffffu;
    return true;
}

bool ComputeFilePreviewsTask::step (double& progression, juce::String& text)
{
    // autoPaused records that the task paused by its own decision. variableChanged lifts the pause
    // only when this flag is set, so the two values must be set together.
    const auto pauseItself = [this]
    {
        paused.setValue (true);
        autoPaused.setValue (true);
    };

    if (auto* configuration = getEngineConfiguration (*this))
    {
        // Checked before currentFile is looked at, so a file already taken keeps its user through
        // the pause and is continued afterwards. Files queued while on air wake the task, and its
        // next step pauses it again here.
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

    status.setSuccess ({});
    auto& context = zek::getCurrentExecutionContext();

    if (auto* file = currentFile.get())
    {
        // Fewer than one user means the file is not ready yet, although step has already added its
        // own. Each call then returns at once until the time-out.
        if (file->getNumUsers() < 1)
        {
            // Unsigned subtraction stays correct when the counter wraps: a start of 0xfffffff0 and
            // a present value of 0x10 give 32 ms.
            if ((juce::uint32) (millisecondCounter() - loadStartTime) < loadTimeoutMs)
                return true;

            // After a time-out the file gets neither a rendering nor a placeholder; control falls
            // to the release below and the queue moves on.
            context.error ("Time-out while trying to load file " + getDataTreePath (*file));
        }
        else if (! makeFilePreview (context, *file))
        {
            graphics::OwnedColor2dBuffer buffer;
            graphics::JuceImageColor2dBuffer (makePlaceholderPreview (file->getName())).convertTo (buffer);

            const zek::VolatileTransactionScope scope (file->preview);
            file->setPreview (&buffer);
        }

        // Reached after a preview, a placeholder and a time-out alike; it balances the addUser
        // made when the file was taken.
        file->removeUser (nullptr);
        currentFile.set (nullptr, false);
        return true;
    }

    if (filesToPreview.size() > 0)
    {
        auto* file = filesToPreview.get (0);
        // Removed before the null test, so an empty entry costs one step and cannot block the
        // queue.
        filesToPreview.removeAt (0, true);
        const auto left = (int) filesToPreview.size();

        if (file == nullptr)
            return true;

        text = getDataTreePath (*file);

        if (left == 1)
            text << " (one file left)";
        else if (left > 1)
            text << " (" << left << " files left)";

        // Grows as the queue empties: 4 files left give 0.25, 2 give 0.5, and both 1 and 0 give
        // 1.0. The test avoids dividing by zero for the last file.
        progression = left > 0 ? 1.0 / left : 1.0;

        file->addUser (nullptr);
        currentFile.set (file, false);
        loadStartTime = millisecondCounter();
        status.setSuccess ({});
        return true;
    }

    text = "Not any file to preview";
    progression = 1.0;
    pauseItself();
    status.setSuccess ({});
    return true;
}

// True only when a rendered picture was set on the file; on false the caller draws the
// placeholder. The early returns all come before the space is filled, and after that each path
// runs to clearLocalSpace.
bool ComputeFilePreviewsTask::makeFilePreview (zek::ExecutionContext& context, File& file)
{
    const auto path = getDataTreePath (file);
    const zek::ScopedExecutionSection section (context, "Making screenshot of file " + path);

    File* folder = nullptr;

    // Finds the nearest File above this one, starting at the parent. The path comparison below is
    // exact, so files in a subfolder of the visualizers' folder are still rendered.
    for (auto* o = file.getParent(); o != nullptr && folder == nullptr; o = o->getParent())
        folder = dynamic_cast<File*> (o);

    // The visualizers' own folder holds presets of the audio input, which render nothing by themselves.
    if (folder == nullptr || getDataTreePath (*folder) == "Standard Pack/Visualizer")
        return false;

    if (getDataRootDirectory (&file) == nullptr)
        return false;

    // What the data tree makes of a loaded document: a copy of its content.
    auto* document = dynamic_cast<Document*> (&file);
    auto* content = document != nullptr ? dynamic_cast<Element*> (document->getContent()) : nullptr;
    auto* element = content != nullptr ? Element::duplicateElement (*content, nullptr) : nullptr;

    if (element == nullptr)
        return false;

    renderingContext.document.set (nullptr, false);
    auto& frame = renderingContext.frameInformation;
    frame.setFixedFrame (0, previewFrameRate);
    space.setRootElement (element, nullptr);

    auto* graphicsContext = element->getGraphicsContext();

    // A missing graphics context does not end the method here; the test after the frames turns it
    // into a reported failure, so the space is still cleared.
    if (graphicsContext != nullptr)
        graphicsContext->resetRenderState();

    zek::Object* texture = nullptr;

    // Steps the copy through consecutive frames at a fixed rate, independent of the real clock.
    // Only the texture of the last frame is kept for the picture.
    for (int i = 0; i < previewFrames; ++i)
    {
        frame.setFixedFrame (i, previewFrameRate);
        element->update (frame);
        texture = layerservices::generateTexture.callOr (nullptr, *element);
    }

    bool made = false;

    if (auto* pixels = dynamic_cast<graphics::Pixel2dBuffer*> (texture); pixels != nullptr && graphicsContext != nullptr)
    {
        double width = 0.0, height = 0.0;
        layerservices::getCanvasSize.callOr (false, *element, width, height);
        // Converting NaN or infinity to int is undefined in C++, so those become 0. Other values
        // are limited first: -5 gives 0, 1919.9 gives 1919 and 50000 gives 32768.
        const auto size = [] (double v) { return std::isfinite (v) ? (int) juce::jlimit (0.0, 32768.0, v) : 0; };

        const graphics::PixelFormat format (graphics::PixelColorSpace::rgba,
                                            graphics::PixelFormat::premultipliedAlpha | graphics::PixelFormat::bottomUp);
        const auto encoder = FrameDownloader::makeEncoder (graphicsContext, *graphicsContext, format, size (width), size (height),
                                                           2.2, FrameDownloader::Mipmaps::no);
        // Without an encoder the list is simply empty, so that case and a failed download share
        // the error below.
        const auto buffers = encoder != nullptr ? encoder->encodeAndDownload (pixels, layerservices::getRenderingGamma.callOr (2.2, *element))
                                                : std::vector<graphics::Color2dBuffer*>();

        if (buffers.empty() || buffers.front() == nullptr)
        {
            context.error ("Could not encode texture");
        }
        else
        {
            setImage (buffers.front());
            const zek::VolatileTransactionScope scope (file);
            file.setPreview (&image);
            made = true;
        }
    }
    else
    {
        context.error ("Failed to render the preview of " + path);
    }

    // Takes the copied element out of the space after success and failure alike, so that the next
    // file starts with an empty one.
    space.clearLocalSpace();
    return made;
}

// Draws the file's name in red, centred on black, for a file that could not be rendered.
juce::Image ComputeFilePreviewsTask::makePlaceholderPreview (const juce::String& name)
{
    juce::Image image (juce::Image::ARGB, placeholderWidth, placeholderHeight, false);

    // Cleared first: a placeholder that cannot be drawn on is black, not whatever the memory held.
    for (int y = 0; y < placeholderHeight; ++y)
        for (int x = 0; x < placeholderWidth; ++x)
            image.setPixelAt (x, y, juce::Colour (0xff000000));

    // Text is drawn under the UI toolkit's lock, when the toolkit runs; the lock is given up on
    // rather than waited for when this thread is asked to stop.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    std::unique_ptr<juce::MessageManagerLock> lock;

    if (messageManager != nullptr && ! messageManager->isThisTheMessageThread())
        lock = std::make_unique<juce::MessageManagerLock> (juce::Thread::getCurrentThread());

    // No lock object means that the toolkit is not running or that this is its own thread, and
    // drawing needs no lock in either case. A lock that was not gained leaves the picture plain
    // black.
    if (lock == nullptr || lock->lockWasGained())
    {
        juce::Graphics g (image);
        g.setColour (juce::Colour (0xffff0000));
        g.setFont (juce::Font (12.0f));
        g.drawText (name, juce::Rectangle<int> (0, 0, placeholderWidth, placeholderHeight), juce::Justification::centred, false);
    }

    return image;
}

// A change of the queue resumes the task only if it had paused itself; a pause made with
// autoPaused false stays in force. The base class is told of the change in every case.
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
