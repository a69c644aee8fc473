/*
 * Renders a callback's content off screen, reads it back and shares it with other threads as JUCE
 * images. RasterizedPipeGraphicsOutput::render draws into the frame buffer, downloads the first
 * colour target and passes the buffers to publishFrame. LocalPipeGraphicsOutput turns them into an
 * image, puts it into one of two shared slots and then makes that slot the front one. Readers go
 * from the output's registry key to its entry, and from there to the front image. A successful
 * create must come before render; destroy ends both the sharing and the rendering.
 */
#include "PalvoSDK/Graphics/PipeGraphicsOutput.h"

#include "Graphics/Buffer/Color2dBuffer.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Type/RenderTargetType.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

#include <map>

namespace palvo
{

namespace
{
    /** The double buffer of one local pipe output. */
    struct PipeImageEntry
    {
        // Guards the choice of the front image only; the pixels and the frame number are guarded
        // by the lock inside each SharedImage.
        std::mutex lock;
        juce::int64 frontIndex = 0;                                         // guarded by lock
        // Both pointers are set in create before the entry is registered and stay the same
        // afterwards; publishing changes what they point to.
        std::shared_ptr<LocalPipeGraphicsOutput::SharedImage> images[2];    // guarded by lock
    };

    /** The process-wide registry of the local pipe outputs' images, by output key. Its lock is never
        held while an entry's or an image's is: entries are handed out as shared pointers, so that a
        reader keeps the entry it found even when the output removes it meanwhile. */
    struct PipeImageRegistry
    {
        std::mutex lock;
        std::map<juce::uint64, std::shared_ptr<PipeImageEntry>> entries;   // guarded by lock

        static PipeImageRegistry& get()
        {
            // A function-local static is built on first use, and the language makes that safe when
            // several threads arrive at once.
            static PipeImageRegistry registry;
            return registry;
        }

        std::shared_ptr<PipeImageEntry> find (juce::uint64 key)
        {
            // 0 is what registryKey holds while an output has no registration, so the lookup ends
            // here without taking the lock.
            if (key == 0)
                return {};

            const std::lock_guard<std::mutex> guard (lock);
            const auto it = entries.find (key);
            return it != entries.end() ? it->second : nullptr;
        }
    };

    // Walks up from the object's parent, so the object itself does not count, and an object
    // without a parent gives false.
    bool hasEngineAncestor (const zek::Object& object)
    {
        for (auto* parent = object.getParent(); parent != nullptr; parent = parent->getParent())
            if (dynamic_cast<const Engine*> (parent) != nullptr)
                return true;

        return false;
    }
}

//==============================================================================
PipeGraphicsOutput::PipeGraphicsOutput()
{
    bounds.setParent (this);
    visible.setParent (this);
}

PipeGraphicsOutput::~PipeGraphicsOutput() = default;

std::pair<juce::int32, juce::int32> PipeGraphicsOutput::getSize() const
{
    return { bounds.size.width.getValue(), bounds.size.height.getValue() };
}

//==============================================================================
RasterizedPipeGraphicsOutput::RasterizedPipeGraphicsOutput()
{
    // LocalPipeGraphicsOutput makes its read-back format with the same call and argument, so the
    // target and the downloaded frames agree; change both together.
    const auto format = graphics::PixelFormat::makeBytePixelFormat (true);
    frameBufferRenderer.getFrameBufferParameters().addRenderTarget (graphics::RenderTargetType::pixel2dBuffer, *format, 0);
}

RasterizedPipeGraphicsOutput::~RasterizedPipeGraphicsOutput() = default;

bool RasterizedPipeGraphicsOutput::create (zek::ExecutionContext& context)
{
    if (! hasEngineAncestor (*this))
    {
        context.error ("Could not initialize the pipe output: it does not belong to the engine");
        return false;
    }

    auto* graphicsContext = getCurrentGraphicsContext();

    if (graphicsContext == nullptr)
    {
        context.error ("Could not initialize the pipe output: no rendering service with a graphics context runs this thread");
        return false;
    }

    frameBufferRenderer.initialize (graphicsContext, this, frameBufferName, false);
    frameDownloader.setSources (this, graphicsContext);
    // Set only after both checks have passed, so that render stays without effect after a failed
    // first create.
    initialised = true;
    return true;
}

void RasterizedPipeGraphicsOutput::destroy (zek::ExecutionContext&)
{
    frameBufferRenderer.releaseFrameBuffer();
    // A virtual call, so a subclass that overrides releaseDownloads also has its own read-back
    // state dropped here.
    releaseDownloads();
    initialised = false;
}

void RasterizedPipeGraphicsOutput::setNumOutputs (int) {}

void RasterizedPipeGraphicsOutput::releaseDownloads()
{
    frameDownloader.release();
}

void RasterizedPipeGraphicsOutput::render (graphics::GraphicsContext& graphicsContext)
{
    if (! initialised)
        return;

    auto* renderCallback = callback.get();

    // An inactive callback skips the whole frame, and consumers keep the last published image.
    // Without a callback the frame goes on, and plain opaque black is published.
    if (renderCallback != nullptr && ! renderCallback->isActive())
        return;

    const auto [width, height] = getSize();

    // The limit itself is allowed: 16384 × 1 is rendered, while 16385 × 1 and 1920 × 0 are not.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return;

    frameBufferRenderer.setResolution (width, height);
    graphicsContext.resetRenderState();

    bool recreated = false;

    if (frameBufferRenderer.beginRendering (&recreated))
    {
        frameBufferRenderer.bindAndClear ({ 0.0f, 0.0f, 0.0f, 1.0f }, true);

        if (renderCallback != nullptr)
            renderCallback->render (graphicsContext, *this);

        frameBufferRenderer.endRendering (frameBufferRenderer.getLastRenderedFrame() + 1);
    }

    // Must come before the download below: read-back state left from the former frame buffer would
    // otherwise be carried into the new one.
    if (recreated)
        releaseDownloads();

    const auto& textures = frameBufferRenderer.getOutputTextures();

    if (textures.empty())
        return;

    // Subclasses learn the number of targets here, though only the first texture is downloaded.
    setNumOutputs ((int) textures.size());
    frameDownloader.configure (getPixelFormat(), width, height, 2.2, FrameDownloader::Mipmaps::no);

    // A new frame buffer has no earlier frame to hand on: its first frame is read back at once.
    const auto buffers = frameDownloader.encodeAndDownload (textures.front().get(), frameBufferRenderer.getRenderingGamma(),
                                                            recreated ? FrameDownloader::Delivery::synchronous
                                                                      : FrameDownloader::Delivery::asynchronous);
    publishFrame (buffers, frameBufferRenderer.getLastRenderedFrame());
}

//==============================================================================
LocalPipeGraphicsOutput::LocalPipeGraphicsOutput()
    : pixelFormat (graphics::PixelFormat::makeBytePixelFormat (true))
{
}

LocalPipeGraphicsOutput::~LocalPipeGraphicsOutput()
{
    unregister();
}

bool LocalPipeGraphicsOutput::create (zek::ExecutionContext& context)
{
    if (! RasterizedPipeGraphicsOutput::create (context))
        return false;

    const auto key = getUid();

    // The rasterized create has already succeeded at this point, so its frame buffer and read-back
    // state are given back before reporting failure.
    if (key == 0)
    {
        // Every output outside an object space would share the key 0, and so one another's images.
        context.error ("Could not initialize the pipe output: it has no identifier");
        RasterizedPipeGraphicsOutput::destroy (context);
        return false;
    }

    // The entry is completed with both images before it enters the registry, so a reader that
    // finds it never meets a null image pointer.
    auto entry = std::make_shared<PipeImageEntry>();
    entry->images[0] = std::make_shared<SharedImage>();
    entry->images[1] = std::make_shared<SharedImage>();

    // Declared outside the locked block, so that a replaced entry is let go only after the
    // registry's lock is released.
    std::shared_ptr<PipeImageEntry> previous;
    auto& registry = PipeImageRegistry::get();

    {
        const std::lock_guard<std::mutex> guard (registry.lock);
        auto& slot = registry.entries[key];
        previous = std::move (slot);
        slot = std::move (entry);
    }

    // A key held before (the uid changed since) is dropped so that the registry keeps one per output.
    if (const auto oldKey = registryKey.exchange (key); oldKey != 0 && oldKey != key)
    {
        const std::lock_guard<std::mutex> guard (registry.lock);
        registry.entries.erase (oldKey);
    }

    return true;
}

void LocalPipeGraphicsOutput::destroy (zek::ExecutionContext& context)
{
    unregister();
    RasterizedPipeGraphicsOutput::destroy (context);
}

void LocalPipeGraphicsOutput::unregister()
{
    // Taking the key and clearing it in one step makes a second call harmless: after destroy, the
    // destructor finds 0 and returns.
    const auto key = registryKey.exchange (0);

    if (key == 0)
        return;

    std::shared_ptr<PipeImageEntry> removed;   // released after the lock: readers may still hold it
    auto& registry = PipeImageRegistry::get();
    const std::lock_guard<std::mutex> guard (registry.lock);

    if (auto it = registry.entries.find (key); it != registry.entries.end())
    {
        removed = std::move (it->second);
        registry.entries.erase (it);
    }
}

const graphics::PixelFormat& LocalPipeGraphicsOutput::getPixelFormat() const
{
    return *pixelFormat;
}

bool LocalPipeGraphicsOutput::publishFrame (const std::vector<graphics::Color2dBuffer*>& buffers, juce::int64)
{
    if (buffers.empty() || buffers.front() == nullptr)
        return false;

    // Looked up before the conversion below, so an unregistered output does not spend time on
    // making an image. The shared pointer keeps the entry alive until the end of the call.
    auto entry = PipeImageRegistry::get().find (registryKey.load());

    if (entry == nullptr)
        return false;

    // Converted before any lock is taken, so readers wait only for the swap and not for the
    // pixels.
    auto image = colourBufferToImage (*buffers.front());

    if (image.isNull())
        return false;

    // The image of the slot just read back becomes the front one; readers of the other image are
    // not held up, and a reader of this one finishes with the image it had before it is replaced.
    const int index = getFrameDownloader().getCurrentSlot() & 1;
    std::shared_ptr<SharedImage> target;

    {
        const std::lock_guard<std::mutex> guard (entry->lock);
        target = entry->images[index];
    }

    {
        const std::lock_guard<std::mutex> guard (target->lock);
        // After the swap the local variable holds the old image, which is therefore released after
        // the image's lock.
        std::swap (target->image, image);
        // Incremented before use, so the first published frame is number 1 and 0 is left to mean
        // that there is none.
        target->frameNumber = ++publishedFrames;
    }

    const std::lock_guard<std::mutex> guard (entry->lock);
    // Switched only once the image is filled; done earlier, it would send readers to a slot still
    // holding an older frame.
    entry->frontIndex = index;
    return true;
}

std::shared_ptr<LocalPipeGraphicsOutput::SharedImage> LocalPipeGraphicsOutput::takeFrontImage() const
{
    auto entry = PipeImageRegistry::get().find (registryKey.load());

    if (entry == nullptr)
        return {};

    const std::lock_guard<std::mutex> guard (entry->lock);
    // The pointer is copied while the entry's lock is held; the caller then takes the image's own
    // lock, so the two are not held together.
    return entry->images[entry->frontIndex & 1];
}

juce::int32 LocalPipeGraphicsOutput::getFrameNumber() const
{
    auto image = takeFrontImage();

    if (image == nullptr)
        return 0;

    const std::lock_guard<std::mutex> guard (image->lock);
    return image->frameNumber;
}

juce::int32 LocalPipeGraphicsOutput::drawFrame (juce::Graphics& g, int x, int y, int& width, int& height) const
{
    width = 0;
    height = 0;
    auto image = takeFrontImage();

    if (image == nullptr)
        return 0;

    // Held while drawing, so the image and the number returned belong to the same frame. Being
    // declared after the shared pointer, the guard unlocks before the pointer can free the mutex.
    const std::lock_guard<std::mutex> guard (image->lock);
    g.drawImageAt (image->image, x, y, false);
    // Before the first publish the image is null, and JUCE reports a null image as 0 × 0; the
    // frame number is then 0 as well.
    width = image->image.getWidth();
    height = image->image.getHeight();
    return image->frameNumber;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (PipeGraphicsOutput)
PALVO_DEFINE_STATIC_CLASS (RasterizedPipeGraphicsOutput)
PALVO_DEFINE_STATIC_CLASS (LocalPipeGraphicsOutput)

PipeGraphicsOutputClass::PipeGraphicsOutputClass()
    : CppClassOf ({ "GraphicsOutput", true, {},
                    { ZEK_VARIABLE (PipeGraphicsOutput, bounds, "PixelRectangle", false),
                      ZEK_VARIABLE (PipeGraphicsOutput, visible, "Boolean", false) } })
{
}

// Adds no variables of its own; true marks the class abstract, as the false of the local output's
// meta-class makes that one creatable.
RasterizedPipeGraphicsOutputClass::RasterizedPipeGraphicsOutputClass()
    : CppClassOf ({ "PipeGraphicsOutput", true })
{
}

LocalPipeGraphicsOutputClass::LocalPipeGraphicsOutputClass()
    : CppClassOf ({ "RasterizedPipeGraphicsOutput", false })
{
}

} // namespace palvo
