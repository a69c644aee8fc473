/*
 * Puts one rendering interface over the OpenGL function table of the native context current on the
 * calling thread, and owns the managers that create, reuse and release GPU objects. A successful
 * initialize comes before rendering, and beginFrame then advances the frame number and flushes the
 * managers. A draw turns a geometry into its GL buffer array, refreshes the GL copies of its
 * sources, and hands array and native context to OpenGL. State methods go through the table's
 * cache, several of them skipping calls that would change nothing. Methods that need OpenGL fetch
 * the table anew and answer null, false or a default when there is none.
 */
#include "Graphics/OpenGL/GLGraphicsContext.h"

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/GeometryShader.h"
#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/Context/NativeGraphicsContextManager.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLBufferManager.h"
#include "Graphics/OpenGL/GLColor2dBuffer.h"
#include "Graphics/OpenGL/GLFrameBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsTime.h"
#include "Graphics/OpenGL/GLGraphicsTimer.h"
#include "Graphics/OpenGL/GLMultiContextBufferArray.h"
#include "Graphics/OpenGL/GLResampledFrameBuffer.h"
#include "Graphics/OpenGL/GLSamplingParameters.h"
#include "Graphics/OpenGL/GLTransformFeedback.h"
#include "Graphics/OpenGL/GraphicsContextObjectUploadManager.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/PerContextObjectManagers.h"
#include "Graphics/OpenGL/ReusableGraphicsContextObjectManager.h"
#include "Graphics/OpenGL/ShaderEngine.h"
#include "Graphics/OpenGL/native/GlxWindowSurface.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/Output/GraphicsWindow.h"
#include "Graphics/Type/BlendingEquation.h"
#include "Graphics/Type/BlendingFactor.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/Type/CullingMode.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Graphics/Type/WindingOrder.h"
#include "Pedid/GraphicsEnvironmentFactory.h"
#include "Pedid/Vendor.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/BufferArray.h"
#include "Zek/Standard/MemoryBlockDescription.h"
#include "Zek/Standard/ResizableBuffer.h"

#include <atomic>

namespace graphics
{

namespace
{
// Fewer frames than this since a place last reported: it stays silent.
constexpr GraphicsFrameNumber glContextReportInterval = 501;
// The safety margin kept free on the card never exceeds this.
constexpr juce::uint64 glContextMaximumMargin = 134217728;  // 128 MiB
// The card watcher samples the card this often.
constexpr juce::int32 glContextWatcherPeriodMs = 200;

// OpenGL's strings may be null, which becomes an empty string here. The explicit UTF-8 pointer
// matters because juce::String's plain char constructor expects ASCII.
juce::String glContextString (const char* text)
{
    return text != nullptr ? juce::String (juce::CharPointer_UTF8 (text)) : juce::String();
}
} // namespace

//==============================================================================
GLGraphicsContext::GLGraphicsContext (LinuxGraphicsDevice& deviceToUse, GraphicsContextConfiguration& configurationToUse,
                                      GraphicsContextProperties& propertiesToFill,
                                      const ShaderInterfaceDescription& interfaceToUse,
                                      std::vector<std::unique_ptr<GraphicsContextObjectManager>> managersOfFrames)
    : properties (propertiesToFill), configuration (configurationToUse),
      uploadManager (std::make_unique<GraphicsContextObjectUploadManager> (*this)),
      frameBufferPool (std::make_unique<ReusableGraphicsContextObjectManager> (*this, "Frame Buffer")),
      frameManagers (std::move (managersOfFrames)),
      device (deviceToUse), shaderInterface (interfaceToUse), creatorThread (juce::Thread::getCurrentThreadId()),
      bufferManager (std::make_unique<GLBufferManager> (*this)),
      frameBufferRegistry (std::make_unique<GLFrameBufferRegistry> (*this)),
      bufferArrayRegistry (std::make_unique<GLBufferArrayRegistry> (*this)),
      bufferArrayManager (std::make_unique<GLMultiContextBufferArrayManager>()),
      samplingParametersManager (std::make_unique<SamplingParametersManager> (*this)),
      transformFeedbackManager (std::make_unique<TransformFeedbackManager> (*this)),
      shaderEngine (std::make_unique<ShaderEngine> (*this))
{
    // The upload manager and the frame buffer pool join the composite at once, while the managers
    // of the frames wait until initialize has a working context and a started shader engine. When
    // initialize fails before that point, the composite holds these two and no frame manager.
    objectManagers.addManager (*uploadManager);
    objectManagers.addManager (*frameBufferPool);
}

// Works in two passes. The first lets every manager release its GL objects while all the managers
// still exist, the second destroys the managers themselves. Merging the passes would let one
// manager's clean-up reach another that is already gone.
GLGraphicsContext::~GLGraphicsContext()
{
    {
        const zek::ScopedExecutionSection section (zek::getCurrentExecutionContext(), "Deinitialize OpenGL Graphics");
        // The watcher stops first, so its periodic sampling no longer runs while the display
        // environment and the managers are taken down.
        cardWatcher.stop();

        if (displayEnvironment.hasEnvironment())
            displayEnvironment.release();

        // The engine is not started when initialize failed early or was never called, so shutdown
        // depends on this check.
        if (shaderEngine->isStarted())
            shaderEngine->shutdown();

        objectManagers.releaseAllObjects();
        bufferArrayManager->clear();
        bufferManager->releaseAll();
        samplingParametersManager->clear();
        transformFeedbackManager->clear();
    }

    // The managers go in the reverse of the order in which the constructor lists them. Buffer
    // arrays, for example, are created with the array registry and hold buffers from the buffer
    // manager, so the array manager goes before both.
    shaderEngine.reset();
    transformFeedbackManager.reset();
    samplingParametersManager.reset();
    bufferArrayManager.reset();
    bufferArrayRegistry.reset();
    frameBufferRegistry.reset();
    bufferManager.reset();

    // The composite goes before the managers it drives (it releases them once more on its way).
}

// Null means that the calling thread has no usable context, and callers have to test for it. The
// pointer belongs to the context current at this moment, so fetch it again instead of keeping it
// across a context change or handing it to another thread.
GLFunctionTable* GLGraphicsContext::table()
{
    return currentFunctionTable (*this);
}

//==============================================================================
bool GLGraphicsContext::initialize (zek::ExecutionContext& executionContext, const juce::String& cardName,
                                    bool enforceOSEnvironment)
{
    // Needs a current context, either one the native manager already knows or one made current by
    // the host. The order matters: the table gives the vendor strings, the vendor flags choose how
    // the card watcher starts, and toString reports the filled properties at the end. A false
    // result leaves the properties set so far as they are.
    const zek::ScopedExecutionSection section (executionContext, "Initialize OpenGL Graphics");
    properties.cardName.setValue (cardName);

    auto* gl = table();

    if (gl == nullptr)
    {
        // The host made its own context current on this thread: work in it through a reference.
        if (auto* manager = getNativeContextManager())
        {
            if (auto* reference = manager->createReferenceContext())
            {
                if (reference->makeCurrent())
                {
                    // Registering the reference as the thread's context is what lets later calls
                    // of table() find it. Without this step only the local pointer would work, and
                    // the next method would see no context.
                    manager->setThreadCurrentContext (reference);
                    gl = &reference->getFunctionTable();
                }
            }
        }
    }

    // One test covers three failures: no context at all, entry points that did not load, and a
    // driver below OpenGL 3.3. The order protects the later calls, since isSupported needs a
    // loaded table.
    if (gl == nullptr || ! gl->isLoaded() || ! gl->isSupported (GLFunctionTable::version3_3))
    {
        executionContext.error ("graphic context doesn't support OpenGL 3.3, update your graphic driver.");
        return false;
    }

    const auto vendor = glContextString (gl->getVendor());
    properties.vendorName.setValue (vendor);
    properties.renderName.setValue (glContextString (gl->getRenderer()));
    properties.renderVersion.setValue (glContextString (gl->getVersion()));
    properties.shadingLanguageVersion.setValue (glContextString (gl->getShadingLanguageVersion()));
    properties.isVendorAMD.setValue (pedid::isVendorAMD (vendor));
    properties.isVendorNvidia.setValue (pedid::isVendorNvidia (vendor));
    properties.isVendorIntel.setValue (pedid::isVendorIntel (vendor));

    // The frame managers are added only after the engine has started, so a failed start returns
    // without them in the composite.
    if (! shaderEngine->start (executionContext))
        return false;

    for (auto& manager : frameManagers)
        objectManagers.addManager (*manager);

    juce::String environmentError;

    // A missing display environment is reported but does not end initialization: rendering can go
    // on without it, and the destructor asks hasEnvironment before releasing it.
    if (! pedid::createConcreteGraphicsEnvironment (displayEnvironment, environmentError, enforceOSEnvironment))
        executionContext.error (environmentError);

    // The last argument is true only for a vendor that is neither AMD nor Nvidia, so the vendor
    // flags have to be set before this call.
    cardWatcher.start (enforceOSEnvironment, cardName, glContextWatcherPeriodMs,
                       ! properties.isVendorAMD.getValue() && ! properties.isVendorNvidia.getValue());
    // Copies card and memory figures right away, so that requestVideoMemory has numbers to work
    // with before the first beginFrame.
    cardWatcher.copyResults (properties.graphicsCards, properties.videoRamUsage, properties.sharedRamUsage, true);

    executionContext.information (toString());
    return true;
}

//==============================================================================
void GLGraphicsContext::reportThrottled (const juce::String& sectionName, const juce::String& message,
                                         GraphicsFrameNumber& lastReportFrame, bool asWarning) const
{
    // Each place that reports keeps its own lastReportFrame, so a busy place does not silence
    // another. After a report at frame 100, frames up to 600 stay silent and frame 601 speaks
    // again (601 - 100 = 501). The neverReported test comes first because that marker is no frame
    // number to subtract.
    if (lastReportFrame != neverReported && currentFrame - lastReportFrame < glContextReportInterval)
        return;

    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, sectionName);

    if (asWarning)
        context.warning (message);
    else
        context.error (message);

    // Written only after a real report. Updating it on silent calls too would push the interval
    // forward for ever when the problem occurs on every frame.
    lastReportFrame = currentFrame;
}

// Answers whether the bytes fit on the card with a margin left free, dropping the oldest managed
// objects until they do. With 1024 MiB in total, 900 used and a fraction of 0.1, the margin is
// 102.4 and 124 are available. A request for 50 needs 152.4, so objects go until at least 28.4 MiB
// have been freed. Nothing is reserved: true only means that the caller may try its allocation.
bool GLGraphicsContext::requestVideoMemory (juce::uint64 bytes)
{
    const auto total = properties.videoRamUsage.getBound();
    const auto used = properties.videoRamUsage.getValue();
    // The counts are unsigned, so a used figure above the total would wrap to a huge free amount
    // without this test. It counts as nothing available.
    juce::uint64 available = total > used ? total - used : 0;

    // The configured fraction is held between 0 and one half, then the margin is capped. On a card
    // of 8192 MiB a fraction of 0.1 would give about 819 MiB, so the cap of 128 MiB applies.
    const auto fraction = juce::jlimit (0.0, 0.5, configuration.minimumAvailableVideoMemory.getValue());
    const auto margin = juce::jmin ((juce::uint64) ((double) total * fraction), glContextMaximumMargin);
    // A request beyond the largest count with its margin (the saturated size of an impossible
    // texture) can never be met: it fails without emptying the pools first.
    const bool impossible = bytes > std::numeric_limits<juce::uint64>::max() - margin;
    // The saturated value keeps the sum from wrapping. The largest 64-bit count plus a margin of
    // 134217728 would come out as 134217727, and an impossible request would look like a small
    // one.
    const auto need = impossible ? std::numeric_limits<juce::uint64>::max() : bytes + margin;

    // No card's memory known (a software renderer, a card the watcher cannot read): nothing to
    // budget against, so the driver's own allocation decides; refusing would refuse everything.
    if (total == 0)
        return true;

    while (impossible || available < need)
    {
        // The counter rises once before each attempt and once more after a successful one: two for
        // every object freed, one for the attempt that fails.
        properties.vramSwapCount.setValue (properties.vramSwapCount.getValue() + 1);
        const auto freed = impossible ? juce::uint64 {} : objectManagers.freeOldestObject();

        // Zero means that nothing is left to free, or that the request was impossible and no
        // object was touched. Leaving here is what ends the loop when the need cannot be met.
        if (freed == 0)
        {
            // The static frame number is shared by all contexts of the process. It throttles the
            // report to the execution context only; the debug output below is written on every
            // failure.
            static GraphicsFrameNumber lastPanicReport = neverReported;
            const auto panic = "Requested Video Ram panic: " + juce::String (need);
            reportThrottled ("GraphicsContext", panic, lastPanicReport, false);
            zek::writeToDebugOutput (panic);
            zek::writeToDebugOutput ("Total ram: " + juce::String (total));
            zek::writeToDebugOutput ("Used ram: " + juce::String (used));
            return false;
        }

        // The used figure was copied from the card watcher earlier and does not change during this
        // loop, so the freed bytes are added by hand. Without this the loop would empty the pools.
        available += freed;
        properties.vramSwapCount.setValue (properties.vramSwapCount.getValue() + 1);
    }

    return true;
}

//==============================================================================
void GLGraphicsContext::releaseNativeContextObjects()
{
    // OpenGL does not share vertex array and frame buffer objects between contexts, so they have
    // to be released while their own native context is current. Call this on the thread of the
    // context that is about to go; without a current context nothing happens.
    if (auto* native = device.getNativeContextManager().getThreadCurrentContext())
    {
        bufferArrayRegistry->releaseContext (*native);
        frameBufferRegistry->releaseContext (*native);
    }
}

// Gentler than releaseNativeContextObjects: it drops unused objects and collects what was already
// released for the current native context, leaving the objects in use alone. The managers and the
// shader engine are served even when no native context is current.
void GLGraphicsContext::releaseContextObjects()
{
    objectManagers.releaseUnusedObjects();

    if (auto* native = device.getNativeContextManager().getThreadCurrentContext())
    {
        bufferArrayRegistry->collectReleased (*native);
        frameBufferRegistry->collectReleased (*native);
    }

    shaderEngine->releaseInstances();
}

// Call once per frame before other work. The number stored here is the clock of reportThrottled,
// so reports that are held back stay silent as long as it does not advance. The memory figures
// used by requestVideoMemory are refreshed here as well.
void GLGraphicsContext::beginFrame (GraphicsFrameNumber frameNumber)
{
    currentFrame = frameNumber;
    objectManagers.beginFrame (frameNumber);
    bufferManager->flush();
    samplingParametersManager->flush();
    bufferArrayManager->flush();
    cardWatcher.copyResults (properties.graphicsCards, properties.videoRamUsage, properties.sharedRamUsage, false);
}

//==============================================================================
namespace
{
    // A template, so that one helper serves the 1D, 2D, 3D and cube map buffers; all it asks of
    // the type is a getTextureId method.
    template <class Texture>
    juce::uint32 glContextTextureName (Texture& texture)
    {
        return texture.getTextureId();
    }
}

// As in the other pixel buffer factories, the flags shrink to one bool: any bit that is set counts
// the same, so 1, 2 and 3 give the same buffer. The caller shares ownership through the returned
// pointer.
std::shared_ptr<Float32GLPixel1dBuffer> GLGraphicsContext::createPixel1dBuffer (const Float32BufferSources& sources, int flags)
{
    return std::make_shared<Float32GLPixel1dBuffer> (*this, sources, flags != 0);
}

void GLGraphicsContext::updatePixel1dBuffer (Float32GLPixel1dBuffer& buffer, const Float32BufferSources& sources)
{
    buffer.setSources (sources);
}

juce::uint32 GLGraphicsContext::getPixel1dBufferHandle (Pixel1dBuffer& buffer)    { return glContextTextureName (buffer); }

std::shared_ptr<ColorGLPixel2dBuffer> GLGraphicsContext::createPixel2dBuffer (const Color2dBufferSources& sources, int flags)
{
    return std::make_shared<ColorGLPixel2dBuffer> (*this, sources, flags != 0);
}

void GLGraphicsContext::updatePixel2dBuffer (ColorGLPixel2dBuffer& buffer, const Color2dBufferSources& sources)
{
    buffer.setSources (sources);
}

juce::uint32 GLGraphicsContext::getPixel2dBufferHandle (Pixel2dBuffer& buffer)    { return glContextTextureName (buffer); }

std::shared_ptr<ColorGLPixel3dBuffer> GLGraphicsContext::createPixel3dBuffer (const Color3dBufferSources& sources, int flags)
{
    return std::make_shared<ColorGLPixel3dBuffer> (*this, sources, flags != 0);
}

void GLGraphicsContext::updatePixel3dBuffer (ColorGLPixel3dBuffer& buffer, const Color3dBufferSources& sources)
{
    buffer.setSources (sources);
}

juce::uint32 GLGraphicsContext::getPixel3dBufferHandle (Pixel3dBuffer& buffer)    { return glContextTextureName (buffer); }

std::shared_ptr<ColorGLPixelCubeMapBuffer> GLGraphicsContext::createPixelCubeMapBuffer (const CubeMapSources& sources, int flags)
{
    return std::make_shared<ColorGLPixelCubeMapBuffer> (*this, sources, flags != 0);
}

juce::uint32 GLGraphicsContext::getPixelCubeMapBufferHandle (PixelCubeMapBuffer& buffer)  { return glContextTextureName (buffer); }

// Negative sizes become 0 before the cast, because -1 turned into an unsigned 64-bit number would
// be 18446744073709551615. This method keeps no copy of the raw pointer it returns, so the caller
// has to see to its deletion.
OwnedGLPixel2dBuffer* GLGraphicsContext::createOwnedPixel2dBuffer (const juce::String& name, const PixelFormat& format,
                                                                  int width, int height, int flags)
{
    return new OwnedGLPixel2dBuffer (*this, name, format, (juce::uint64) juce::jmax (0, width),
                                     (juce::uint64) juce::jmax (0, height), flags != 0);
}

// Wraps a texture name that the caller already has, so size and format come from the caller and
// are passed on without being compared with the texture. Negative sizes become 0 here too.
ReferenceGLPixel2dBuffer* GLGraphicsContext::createReferencePixel2dBuffer (juce::uint32 textureName, const juce::String& name,
                                                                          const PixelFormat& format, int width, int height,
                                                                          int flags)
{
    return new ReferenceGLPixel2dBuffer (*this, textureName, name, format, (juce::uint64) juce::jmax (0, width),
                                         (juce::uint64) juce::jmax (0, height), flags != 0);
}

ReferenceGLPixelRectangleBuffer* GLGraphicsContext::createReferencePixelRectangleBuffer (juce::uint32 textureName,
                                                                                        const juce::String& name,
                                                                                        const PixelFormat& format,
                                                                                        int width, int height)
{
    return new ReferenceGLPixelRectangleBuffer (*this, textureName, name, format, (juce::uint64) juce::jmax (0, width),
                                                (juce::uint64) juce::jmax (0, height));
}

OwnedGLPixel3dBuffer* GLGraphicsContext::createOwnedPixel3dBuffer (const juce::String& name, const PixelFormat& format,
                                                                  int width, int height, int depth, int flags)
{
    return new OwnedGLPixel3dBuffer (*this, name, format, (juce::uint64) juce::jmax (0, width),
                                     (juce::uint64) juce::jmax (0, height), (juce::uint64) juce::jmax (0, depth), flags != 0);
}

OwnedGLPixel2dBufferArray* GLGraphicsContext::createOwnedPixel2dBufferArray (const juce::String& name, const PixelFormat& format,
                                                                            int width, int height, int layers, int flags)
{
    return new OwnedGLPixel2dBufferArray (*this, name, format, (juce::uint64) juce::jmax (0, width),
                                          (juce::uint64) juce::jmax (0, height), (juce::uint64) juce::jmax (0, layers),
                                          flags != 0);
}

GLColor2dBuffer* GLGraphicsContext::createColor2dBuffer (const PixelFormat& format, int width, int height, int rowBytes,
                                                          bool orphanOnWrite, int usage)
{
    return new GLColor2dBuffer (*this, format, width, height, rowBytes, orphanOnWrite, usage);
}

// A negative timeout becomes 0 before the cast to unsigned, since it would otherwise turn into a
// wait of centuries.
GLColor2dBufferWithFences* GLGraphicsContext::createColor2dBufferWithFences (const PixelFormat& format, int width, int height,
                                                                            int rowBytes, bool orphanOnWrite, int usage,
                                                                            juce::int64 timeoutNs)
{
    return new GLColor2dBufferWithFences (*this, format, width, height, rowBytes, orphanOnWrite, usage,
                                          (juce::uint64) juce::jmax ((juce::int64) 0, timeoutNs));
}

FrameBuffer* GLGraphicsContext::createFrameBuffer (const FrameBufferParameters& parameters, zek::Object* user,
                                                  const juce::String& name)
{
    // The unique pointer deletes the half-made frame buffer when allocate fails, and the caller
    // then gets null. Only a successful allocation hands ownership to the caller.
    auto frameBuffer = std::make_unique<GLResampledFrameBuffer> (*this, name);
    return frameBuffer->allocate (parameters, user) ? frameBuffer.release() : nullptr;
}

// Takes a frame buffer from the pool instead of creating one for each use. The local handle ends
// with the call, so the returned pointer lasts only as long as the pool keeps the object. Give it
// back with releaseManagedFrameBuffer and do not delete it.
GLFrameBuffer* GLGraphicsContext::createManagedFrameBuffer (const FrameBufferParameters& parameters, zek::Object* user,
                                                            const juce::String& name)
{
    juce::String error;
    auto frameBuffer = frameBufferPool->acquire (parameters, error);

    // An error text does not always mean failure. With no frame buffer it is an error and the call
    // gives null; with one it is a warning and the frame buffer is used. The two cases keep
    // separate report frames, so a recent warning cannot silence an error.
    if (error.isNotEmpty())
    {
        if (frameBuffer == nullptr)
        {
            reportThrottled ("GLGraphicsContext::createManagedFrameBuffer", "FrameBuffer creation failed: " + error,
                             lastPoolErrorFrame, false);
            return nullptr;
        }

        reportThrottled ("GLGraphicsContext::createManagedFrameBuffer", "FrameBuffer creation: " + error,
                         lastPoolWarningFrame, true);
    }

    if (frameBuffer == nullptr)
        return nullptr;

    // User and name are set on every acquisition, because a pooled frame buffer may still carry
    // those of its previous use.
    frameBuffer->setUser (user);
    frameBuffer->name.setValue (name);
    return frameBuffer.get();
}

void GLGraphicsContext::releaseManagedFrameBuffer (GLFrameBuffer& frameBuffer)
{
    frameBufferPool->giveBack (&frameBuffer);
}

// Builds a frame buffer around textures that the caller supplies; the depth texture may be null.
// On any failure the unique pointer deletes the object and the result is null, but only a failed
// allocation is reported.
GLReferenceFrameBuffer* GLGraphicsContext::createReferenceFrameBuffer (Pixel2dBuffer& colorTexture, Pixel2dBuffer* depthTexture,
                                                                      zek::Object* user, const juce::String& name)
{
    auto frameBuffer = std::make_unique<GLReferenceFrameBuffer> (*this, user, name);

    if (! frameBuffer->setTextures (colorTexture, depthTexture))
        return nullptr;

    juce::String error;

    // The parameters passed in are the frame buffer's own, so the textures have to be attached
    // before this call.
    if (! frameBuffer->allocate (frameBuffer->getParameters(), error))
    {
        auto& context = zek::getCurrentExecutionContext();
        const zek::ScopedExecutionSection section (context, "GLGraphicsContext::createReferenceFrameBuffer");
        context.warning ("FrameBuffer creation: " + error);
        return nullptr;
    }

    return frameBuffer.release();
}

std::shared_ptr<GLMultiContextFrameBuffer> GLGraphicsContext::createMultiContextFrameBuffer (const juce::String& name)
{
    return std::make_shared<GLMultiContextFrameBuffer> (*frameBufferRegistry, name);
}

// Takes the pointer by reference and sets it to null, so the caller's variable cannot be used or
// deleted twice. A null pointer is accepted: the cast gives null and the delete does nothing.
// Frame buffers from the managed pool go through releaseManagedFrameBuffer instead.
void GLGraphicsContext::releaseFrameBuffer (FrameBuffer*& frameBuffer)
{
    if (auto* resampled = dynamic_cast<GLResampledFrameBuffer*> (frameBuffer))
        resampled->releaseFrameBuffers();

    delete frameBuffer;
    frameBuffer = nullptr;
}

GLBufferAdapter* GLGraphicsContext::createBuffer (const juce::String& name, juce::uint64 sizeInBytes, const void* data,
                                                  int type, int usage, zek::Buffer* source)
{
    // The new buffer's elements are laid out as the source's.
    std::unique_ptr<zek::BufferLayout> copy;

    // A null source, or one that is not resizable, fails the cast and leaves the layout empty,
    // which equals the overload without a source. The layout is copied, so the adapter owns its
    // own and does not depend on the lifetime of the source.
    if (auto* resizable = dynamic_cast<zek::ResizableBuffer*> (source))
    {
        copy = std::make_unique<zek::BufferLayout>();
        resizable->getLayout().copyTo (*copy);
    }

    auto adapter = std::make_unique<GLBufferAdapter> (*this, *bufferManager, name, std::move (copy));
    return adapter->allocate (sizeInBytes, data, type, usage) ? adapter.release() : nullptr;
}

GLBufferAdapter* GLGraphicsContext::createBuffer (const juce::String& name, juce::uint64 sizeInBytes, const void* data,
                                                  int type, int usage)
{
    auto adapter = std::make_unique<GLBufferAdapter> (*this, *bufferManager, name, nullptr);
    return adapter->allocate (sizeInBytes, data, type, usage) ? adapter.release() : nullptr;
}

void GLGraphicsContext::releaseBuffer (const zek::Buffer& source)
{
    bufferManager->objectDeletedOnOwnerThread (const_cast<zek::Buffer*> (&source));
}

//==============================================================================
std::shared_ptr<GLMultiContextBufferArray> GLGraphicsContext::getOrCreateBufferArray (zek::BufferArray& geometry,
                                                                                      juce::int64 type, juce::int64 usage)
{
    // Brings a geometry's buffer array up to date, creating it on first use. Without a current
    // context it stops before touching the array manager, so no empty array is stored for the
    // geometry.
    if (table() == nullptr)
        return nullptr;

    auto array = bufferArrayManager->get (geometry);

    if (array == nullptr)
    {
        array = std::make_shared<GLMultiContextBufferArray> ("<BufferArray>", *bufferArrayRegistry);
        bufferArrayManager->set (geometry, array);
    }

    // The geometry's change counter acts as a version. If the array was filled at 6 and the
    // geometry now counts 7, the attributes are cleared, set again and stamped with 7; with equal
    // numbers the attribute set stays as it is.
    const bool refill = array->getSourceVersion() != geometry.getNumChanges();

    if (refill)
        array->clearBuffers();

    // An unchanged geometry still brings the GL copies of its sources up to date.
    for (int i = 0; i < geometry.getNumElements(); ++i)
    {
        auto* element = geometry.getTypedElement (i);
        auto* source = element != nullptr ? element->buffer.get() : nullptr;

        if (source == nullptr)
            continue;

        const auto attributeName = element->layout.name.getValue();
        const auto& attributes = shaderInterface.vertexAttributes;
        const auto attribute = std::find_if (attributes.begin(), attributes.end(),
                                             [&] (const auto& entry) { return entry.name == attributeName; });

        // Elements whose name the shader interface does not know, or whose index is negative, are
        // left out. The negative test also protects the cast to unsigned further down.
        if (attribute == attributes.end() || attribute->index < 0)
            continue;

        // Called for every usable source even when no refill is needed, since this call is what
        // refreshes the GL copy. Moving it under the refill test would leave changed data undrawn
        // as long as the geometry's own counter stands still.
        auto glBuffer = bufferManager->getBuffer (*source, array->name.getValue() + ":" + attributeName, type, usage);

        if (refill)
            array->setBuffer ((juce::uint64) attribute->index, std::move (glBuffer), element->layout);
    }

    // Stamped only after the loop, so the version stands for a completed fill.
    if (refill)
        array->setSourceVersion (geometry.getNumChanges());

    return array;
}

// Shared first step of the draw calls. The native context is written even when the result is null,
// and a non-null result guarantees that it is not null, so callers test only the array. A geometry
// that is not a BufferArray gives null.
std::shared_ptr<GLMultiContextBufferArray> GLGraphicsContext::getDrawArray (zek::Object& geometry, NativeGraphicsContext*& native)
{
    auto* bufferArray = dynamic_cast<zek::BufferArray*> (&geometry);
    native = device.getNativeContextManager().getThreadCurrentContext();

    if (bufferArray == nullptr || native == nullptr)
        return nullptr;

    return getOrCreateBufferArray (*bufferArray, BufferType::array, BufferUsage::dynamicDraw);
}

namespace
{
    /** The GL copy of a draw's index source, as every indexed draw names it. */
    std::shared_ptr<GLBuffer> glContextIndexBuffer (GLBufferManager& manager, zek::Buffer& indexSource)
    {
        return manager.getBuffer (indexSource, "BufferArray index", BufferType::index, BufferUsage::dynamicDraw);
    }
}

bool GLGraphicsContext::drawElements (zek::Object& geometry, int primitiveType, zek::Buffer& indexSource, int count,
                                      int indexType, int baseVertex)
{
    NativeGraphicsContext* native = nullptr;
    auto array = getDrawArray (geometry, native);
    // The index source is looked up only when there is an array to draw. A non-null index buffer
    // therefore implies a non-null array, which is why the next line tests the indices alone.
    // drawElementsInstanced relies on the same rule.
    auto indices = array != nullptr ? glContextIndexBuffer (*bufferManager, indexSource) : nullptr;
    return indices != nullptr && array->drawElements (*native, primitiveType, *indices, count, indexType, baseVertex);
}

bool GLGraphicsContext::drawArrays (zek::Object& geometry, int primitiveType, int first, int count)
{
    NativeGraphicsContext* native = nullptr;
    auto array = getDrawArray (geometry, native);
    return array != nullptr && array->drawArrays (*native, primitiveType, first, count);
}

bool GLGraphicsContext::drawElementsInstanced (zek::Object& geometry, int primitiveType, zek::Buffer& indexSource, int count,
                                               int indexType, int instanceCount, int baseVertex)
{
    NativeGraphicsContext* native = nullptr;
    auto array = getDrawArray (geometry, native);
    auto indices = array != nullptr ? glContextIndexBuffer (*bufferManager, indexSource) : nullptr;
    return indices != nullptr
        && array->drawElementsInstanced (*native, primitiveType, *indices, count, indexType, instanceCount, baseVertex);
}

bool GLGraphicsContext::drawArraysInstanced (zek::Object& geometry, int primitiveType, int first, int count, int instanceCount)
{
    NativeGraphicsContext* native = nullptr;
    auto array = getDrawArray (geometry, native);
    return array != nullptr && array->drawArraysInstanced (*native, primitiveType, first, count, instanceCount);
}

void GLGraphicsContext::releaseBufferArray (zek::Object& geometry)
{
    bufferArrayManager->release (geometry);
}

GLSamplingParameters* GLGraphicsContext::getSamplingParameters (SamplingParameters& samplingParameters, bool useMipmaps)
{
    return samplingParametersManager->get (samplingParameters, useMipmaps);
}

//==============================================================================
bool GLGraphicsContext::beginTransformFeedback (zek::Object& target, int geometryType, bool rasterize)
{
    // Begin obtains the feedback object with get and the current table, whereas the other capture
    // methods only look it up with find and answer false or 0 when it gives null.
    auto* gl = table();
    auto* feedback = gl != nullptr ? transformFeedbackManager->get (*gl, target) : nullptr;
    return feedback != nullptr && feedback->begin (*gl, geometryType, rasterize);
}

bool GLGraphicsContext::endTransformFeedback (zek::Object& target)
{
    auto* gl = table();
    auto* feedback = transformFeedbackManager->find (target);
    return gl != nullptr && feedback != nullptr && feedback->end (*gl);
}

// The only capture method that needs no current context, as it reads just the stored state. Zero
// is also the answer for a target that has no feedback object.
juce::uint32 GLGraphicsContext::getTransformFeedbackState (zek::Object& target)
{
    auto* feedback = transformFeedbackManager->find (target);
    return feedback != nullptr ? (juce::uint32) feedback->getState() : 0;
}

bool GLGraphicsContext::queryTransformFeedback (zek::Object& target, juce::uint64& generated, juce::uint64& written)
{
    auto* gl = table();
    auto* feedback = transformFeedbackManager->find (target);
    return gl != nullptr && feedback != nullptr && feedback->getResult (*gl, generated, written);
}

bool GLGraphicsContext::pauseTransformFeedback (zek::Object& target)
{
    auto* gl = table();
    auto* feedback = transformFeedbackManager->find (target);
    return gl != nullptr && feedback != nullptr && feedback->pause (*gl);
}

bool GLGraphicsContext::resumeTransformFeedback (zek::Object& target)
{
    auto* gl = table();
    auto* feedback = transformFeedbackManager->find (target);
    return gl != nullptr && feedback != nullptr && feedback->resume (*gl);
}

// Draws what a feedback captured. A negative instance count selects the plain draw, and 0 or more
// selects the instanced one. It first lets OpenGL take the count from the feedback object itself,
// then falls back to a query and an ordinary array draw.
bool GLGraphicsContext::drawCapture (zek::Object& source, int primitiveType, int instances)
{
    auto* gl = table();
    auto* feedback = transformFeedbackManager->find (source);
    auto* captured = feedback != nullptr ? feedback->getTarget() : nullptr;
    NativeGraphicsContext* native = nullptr;
    auto array = captured != nullptr ? getDrawArray (*captured, native) : nullptr;

    // The array is non-null only if the feedback and its target were found, so this test covers
    // them as well as the native context.
    if (gl == nullptr || array == nullptr)
        return false;

    // A draw from a feedback object reads its attributes from the bound vertex array, so the array
    // has to be bound before the draw. The ordinary draws of the fallback receive the native
    // context themselves.
    array->bind (*native);

    if (instances < 0 ? feedback->draw (*gl, primitiveType) : feedback->drawInstanced (*gl, primitiveType, instances))
        return true;

    juce::uint64 generated = 0, written = 0;

    if (! feedback->getResult (*gl, generated, written))
        return false;

    // The draw takes a signed int, so the 64-bit count is capped at 2147483647. A plain cast of
    // 3000000000 would come out negative.
    const auto count = (int) juce::jmin (written, (juce::uint64) std::numeric_limits<int>::max());
    return instances < 0 ? array->drawArrays (*native, primitiveType, 0, count)
                         : array->drawArraysInstanced (*native, primitiveType, 0, count, instances);
}

bool GLGraphicsContext::drawTransformFeedback (zek::Object& source, int primitiveType)
{
    return drawCapture (source, primitiveType, -1);
}

bool GLGraphicsContext::drawTransformFeedbackInstanced (zek::Object& source, int primitiveType, int instanceCount)
{
    // Clamping keeps a negative count from being read as the marker for a plain draw: -3 becomes
    // 0, an instanced draw of nothing.
    return drawCapture (source, primitiveType, juce::jmax (0, instanceCount));
}

bool GLGraphicsContext::useProgram (VertexShader* vertexShader, GeometryShader* geometryShader, FragmentShader* fragmentShader,
                                    zek::Object* captureTarget, zek::Object* globals)
{
    // A capture target that is null or not a BufferArray reaches the engine as null, so an object
    // of the wrong type is treated like no target at all.
    return shaderEngine->bindShaderChain (vertexShader, geometryShader, fragmentShader,
                                          dynamic_cast<zek::BufferArray*> (captureTarget), globals);
}

void GLGraphicsContext::updateShaderSourceCode (zek::Class& shaderClass, const juce::String& sourceText)
{
    shaderEngine->updateSourceCode (shaderClass, sourceText);
}

//==============================================================================
GraphicsWindow* GLGraphicsContext::getWindow()
{
    return dynamic_cast<GraphicsWindow*> (device.getMainWindow());
}

NativeGraphicsContextManager* GLGraphicsContext::getNativeContextManager()
{
    return &device.getNativeContextManager();
}

void GLGraphicsContext::collectMemoryUsage (zek::MemoryBlockDescription& report)
{
    if (auto* shaders = report.getOrAddChild ("Shader and Program"))
        shaderEngine->describeMemory (*shaders);

    if (auto* buffers = report.getOrAddChild ("Buffer"))
        bufferManager->describeMemory (*buffers);

    objectManagers.collectMemoryUsage (report);
    // Comes last, because the total is worked out from the children that the calls above have
    // filled in.
    report.updateSizeFromChildren();
}

GLGraphicsTimer* GLGraphicsContext::createTimer()
{
    // The timer is built on the table of the context current now, and the caller receives it as a
    // raw pointer, or null without a context.
    auto* gl = table();
    return gl != nullptr ? new GLGraphicsTimer (*gl) : nullptr;
}

GLGraphicsTime* GLGraphicsContext::createTime()
{
    auto* gl = table();
    return gl != nullptr ? new GLGraphicsTime (*gl) : nullptr;
}

//==============================================================================
void GLGraphicsContext::setColorMask (bool red, bool green, bool blue, bool alpha)
{
    if (auto* gl = table())
        gl->setColorMask (red, green, blue, alpha);
}

std::array<bool, 4> GLGraphicsContext::getColorMask()
{
    if (auto* gl = table())
        return gl->getColorMask();

    // Without a context the answer is OpenGL's initial state, in which all four channels are
    // written.
    return { true, true, true, true };
}

void GLGraphicsContext::clearColor (const GraphicsColor& color)
{
    if (auto* gl = table())
    {
        // The colour is premultiplied by its alpha, so a red of 1 with an alpha of 0.5 clears to
        // (0.5, 0, 0, 0.5). Callers pass the plain colour; one that is already premultiplied would
        // be darkened twice.
        const GLColor premultiplied { color.red * color.alpha, color.green * color.alpha, color.blue * color.alpha, color.alpha };

        // The comparison sits here because the table's setters always call OpenGL. As glClear
        // obeys the colour mask and the scissor test, a mask or box left set also limits this
        // clear.
        if (gl->getClearColor() != premultiplied)
            gl->setClearColor (premultiplied);

        gl->gl().Clear (GL_COLOR_BUFFER_BIT);
    }
}

namespace
{
// Clears with depth writes on for the clear when they are off.
void glContextClearWithDepth (GLFunctionTable& gl, GLbitfield mask)
{
    // glClear leaves the depth buffer alone while depth writes are off, so they are switched on
    // for the clear and put back after it. Drawing code that had turned them off keeps its
    // setting.
    const bool writes = gl.getDepthMask();

    if (! writes)
        gl.setDepthMask (true);

    gl.gl().Clear (mask | GL_DEPTH_BUFFER_BIT);

    if (! writes)
        gl.setDepthMask (false);
}
} // namespace

void GLGraphicsContext::clearDepth()
{
    if (auto* gl = table())
        glContextClearWithDepth (*gl, 0);
}

void GLGraphicsContext::clearColorAndDepth (const GraphicsColor& color)
{
    if (auto* gl = table())
    {
        const GLColor premultiplied { color.red * color.alpha, color.green * color.alpha, color.blue * color.alpha, color.alpha };

        if (gl->getClearColor() != premultiplied)
            gl->setClearColor (premultiplied);

        glContextClearWithDepth (*gl, GL_COLOR_BUFFER_BIT);
    }
}

void GLGraphicsContext::setDepthState (bool test, bool write)
{
    if (auto* gl = table())
    {
        if (gl->getDepthMask() != write)
            gl->setDepthMask (write);

        // The depth test stays enabled even when the caller wants none, because OpenGL writes no
        // depth at all while it is disabled. GL_ALWAYS lets every fragment pass instead, so test
        // false with write true still fills the depth buffer.
        const GLint function = test ? GL_LEQUAL : GL_ALWAYS;

        if (gl->getDepthFunc() != function)
            gl->setDepthFunc ((GLenum) function);

        if (! gl->isEnabled (GLFunctionTable::depthTest))
            gl->setEnabled (GLFunctionTable::depthTest, true);
    }
}

// Reads the old state in the encoding of setDepthState, where GL_LEQUAL stands for testing; any
// other function reads as false. Without a current context both outputs stay untouched, so callers
// should initialize them.
void GLGraphicsContext::exchangeDepthState (bool& previousTest, bool& previousWrite, bool test, bool write)
{
    if (auto* gl = table())
    {
        previousTest = gl->getDepthFunc() == GL_LEQUAL;
        previousWrite = gl->getDepthMask();
    }

    setDepthState (test, write);
}

void GLGraphicsContext::setCullingMode (int mode)
{
    if (auto* gl = table())
    {
        // Switching culling off leaves the chosen face as it is. The early return also means that
        // a mode without culling is never translated to an OpenGL face.
        if (! CullingMode::enablesCulling (mode))
        {
            if (gl->isEnabled (GLFunctionTable::faceCulling))
                gl->setEnabled (GLFunctionTable::faceCulling, false);

            return;
        }

        if (! gl->isEnabled (GLFunctionTable::faceCulling))
            gl->setEnabled (GLFunctionTable::faceCulling, true);

        const auto face = (GLint) CullingMode::toOpenGL (mode);

        if (gl->getCullFaceMode() != face)
            gl->setCullFace ((GLenum) face);
    }
}

void GLGraphicsContext::setWindingOrder (int order)
{
    if (auto* gl = table())
        gl->setFrontFace ((GLenum) WindingOrder::toOpenGL (order));
}

bool GLGraphicsContext::isWindingOrderClockwise()
{
    auto* gl = table();
    return gl != nullptr && gl->getFrontFace() == GL_CW;
}

// The hint is set even when smoothing is being switched off, so it is already in place the next
// time smoothing is enabled. Both calls reach OpenGL every time, with no comparison first.
void GLGraphicsContext::setLineSmoothing (bool enabled, bool nicest)
{
    if (auto* gl = table())
    {
        gl->setEnabled (GLFunctionTable::lineSmoothing, enabled);
        gl->setHint (GL_LINE_SMOOTH_HINT, nicest ? GL_NICEST : GL_FASTEST);
    }
}

void GLGraphicsContext::setPointSize (double size)
{
    if (auto* gl = table())
    {
        // The size is limited to what the driver reports: with a range of 1 to 64, a request for
        // 100 draws points of 64. The atomic flag allows one warning per process, even when
        // several threads meet the limit together.
        const auto range = gl->getPointSizeRange();

        if (size < range[0] || size > range[1])
        {
            static std::atomic<bool> reported { false };

            if (! reported.exchange (true))
                zek::getCurrentExecutionContext().warning ("Point size " + juce::String (size, 2) + " exceed plateform limit ["
                                                           + juce::String (range[0], 2) + ":" + juce::String (range[1], 2) + "]");
        }

        gl->setPointSize ((GLfloat) juce::jlimit ((double) range[0], (double) range[1], size));
    }
}

GraphicsRectangle GLGraphicsContext::getViewport()
{
    // Without a context the caller gets a default-constructed rectangle, with nothing to tell it
    // from a real answer.
    GraphicsRectangle result;

    if (auto* gl = table())
    {
        const auto r = gl->getViewport();
        result = { r.x, r.y, r.width, r.height };
    }

    return result;
}

void GLGraphicsContext::setViewport (const GraphicsRectangle& r)
{
    if (auto* gl = table())
        gl->setViewport ({ r.x, r.y, r.width, r.height });
}

GraphicsRectangle GLGraphicsContext::getScissorBox()
{
    GraphicsRectangle result;

    if (auto* gl = table())
    {
        const auto r = gl->getScissorBox();
        result = { r.x, r.y, r.width, r.height };
    }

    return result;
}

void GLGraphicsContext::setScissorBox (const GraphicsRectangle& r)
{
    if (auto* gl = table())
        gl->setScissorBox ({ r.x, r.y, r.width, r.height });
}

void GLGraphicsContext::setScissorTest (bool enabled)
{
    if (auto* gl = table())
        gl->setEnabled (GLFunctionTable::scissorTest, enabled);
}

void GLGraphicsContext::setBlending (int rgbEquation, int alphaEquation, int sourceRgb, int destinationRgb,
                                     int sourceAlpha, int destinationAlpha)
{
    if (auto* gl = table())
    {
        if (! gl->isEnabled (GLFunctionTable::blending))
            gl->setEnabled (GLFunctionTable::blending, true);

        // Equations and factors are translated first and then compared as whole arrays, so a
        // change in one member sends the complete set. Equal sets cost no OpenGL call once the
        // table knows the current values.
        const std::array<GLint, 2> equations { (GLint) BlendingEquation::toOpenGL (rgbEquation),
                                               (GLint) BlendingEquation::toOpenGL (alphaEquation) };

        if (gl->getBlendEquations() != equations)
            gl->setBlendEquationSeparate ((GLenum) equations[0], (GLenum) equations[1]);

        const std::array<GLint, 4> factors { (GLint) BlendingFactor::toOpenGL (sourceRgb),
                                             (GLint) BlendingFactor::toOpenGL (destinationRgb),
                                             (GLint) BlendingFactor::toOpenGL (sourceAlpha),
                                             (GLint) BlendingFactor::toOpenGL (destinationAlpha) };

        if (gl->getBlendFactors() != factors)
            gl->setBlendFuncSeparate ((GLenum) factors[0], (GLenum) factors[1], (GLenum) factors[2], (GLenum) factors[3]);
    }
}

void GLGraphicsContext::disableBlending()
{
    // Only the switch is turned off. Equations and factors stay set, so a later setBlending with
    // the same values needs just the enable call.
    if (auto* gl = table())
        if (gl->isEnabled (GLFunctionTable::blending))
            gl->setEnabled (GLFunctionTable::blending, false);
}

bool GLGraphicsContext::getSwapBytes (bool pack)
{
    auto* gl = table();
    return gl != nullptr && gl->getPixelStore (pack, GLFunctionTable::swapBytes) != 0;
}

void GLGraphicsContext::setSwapBytes (bool pack, bool value)
{
    // Both sides are compared as booleans, so any stored non-zero value counts as already on and
    // is not rewritten.
    if (auto* gl = table())
        if ((gl->getPixelStore (pack, GLFunctionTable::swapBytes) != 0) != value)
            gl->setPixelStore (pack, GLFunctionTable::swapBytes, value ? 1 : 0);
}

void GLGraphicsContext::resetRenderState()
{
    auto* gl = table();

    if (gl == nullptr)
        return;

    // These setters run without comparison on purpose of effect: each call reaches OpenGL, so the
    // baseline holds even where the cache disagreed with the driver.
    gl->setHint (GL_TEXTURE_COMPRESSION_HINT, GL_NICEST);
    gl->setDepthFunc (GL_LEQUAL);
    gl->setEnabled (GLFunctionTable::depthTest, false);
    gl->setEnabled (GLFunctionTable::blending, false);
    gl->setEnabled (GLFunctionTable::primitiveRestart, true);
    // An index of 4294967295, the largest 32-bit value, now ends the current primitive and starts
    // the next. Index data must not use it for a real vertex.
    gl->setPrimitiveRestartIndex (0xFFFFFFFFu);

    if (! vertexDefaultsApplied)
    {
        // Sets the value a shader reads for an attribute that has no enabled array. With 16
        // attributes and 10 described, slots 0 to 9 get their defaults and slots 10 to 15 get
        // ones. The list is read by position here, while getOrCreateBufferArray uses each entry's
        // index field, so defaults and arrays match where the two agree.
        const auto maximum = gl->getMaxVertexAttribs();

        for (GLint index = 0; index < maximum; ++index)
        {
            if ((size_t) index < shaderInterface.vertexAttributes.size())
            {
                const auto& value = shaderInterface.vertexAttributes[(size_t) index].defaultValue;
                gl->gl().VertexAttrib4f ((GLuint) index, value[0], value[1], value[2], value[3]);
            }
            else
            {
                gl->gl().VertexAttrib4f ((GLuint) index, 1.0f, 1.0f, 1.0f, 1.0f);
            }
        }

        vertexDefaultsApplied = true;
    }
}

void GLGraphicsContext::resetCache()
{
    // The warning does not stop the reset. It is there because every forgotten item costs a query
    // to OpenGL on its next read, which can stall a rendering thread. A reset is needed after
    // foreign code has changed the context's state without going through the table.
    if (juce::Thread::getCurrentThreadId() == creatorThread)
        zek::writeToDebugOutput ("Performance warning: do not GLGraphicsContext::resetCache on Rendering thread");

    if (auto* gl = table())
        gl->resetCache();
}

void GLGraphicsContext::disableRenderStates()
{
    if (auto* gl = table())
    {
        gl->setEnabled (GLFunctionTable::blending, false);
        gl->setEnabled (GLFunctionTable::faceCulling, false);
        gl->setEnabled (GLFunctionTable::depthTest, false);
        gl->setEnabled (GLFunctionTable::lineSmoothing, false);

        const auto maximum = gl->getMaxVertexAttribs();

        // Attribute switches belong to the bound vertex array object, so this loop affects only
        // the one bound at the time of the call.
        for (GLint index = 0; index < maximum; ++index)
            gl->disableVertexAttribArray ((GLuint) index);
    }
}

void GLGraphicsContext::flush()
{
    if (auto* gl = table())
        gl->gl().Flush();
}

void GLGraphicsContext::finish()
{
    if (auto* gl = table())
        gl->gl().Finish();
}

// The argument is ignored, and the result is true even without a context, so it says nothing about
// whether errors were pending.
bool GLGraphicsContext::clearErrors (bool)
{
    if (auto* gl = table())
        gl->clearErrors();

    return true;
}

//==============================================================================
GraphicsFence GLGraphicsContext::createFence()
{
    auto* gl = table();
    // Null stands for no fence, and the wait and delete methods accept it. Each fence created
    // needs one deleteFence, as OpenGL keeps the sync object until then.
    return gl != nullptr ? (GraphicsFence) gl->fenceSync() : nullptr;
}

// The wait takes place in the OpenGL server: later commands of this context are held back while
// the calling thread goes on. Use clientWaitFence when the processor itself has to wait.
void GLGraphicsContext::waitFence (GraphicsFence fence)
{
    if (auto* gl = table(); gl != nullptr && fence != nullptr)
        gl->waitSync ((GLsync) fence);
}

// Blocks the calling thread until the fence is signalled or the time is up. A timeout also returns
// true, so a caller that needs the work finished has to read timedOut. With a timeout of 0 on a
// pending fence the result is true and timedOut is true. False means a null fence, no context or a
// failed wait.
bool GLGraphicsContext::clientWaitFence (GraphicsFence fence, juce::uint64 timeoutNs, bool* timedOut)
{
    if (timedOut != nullptr)
        *timedOut = false;

    auto* gl = table();

    if (gl == nullptr || fence == nullptr)
        return false;

    // The flush bit sends the pending commands first. Without it a fence still waiting in the
    // command queue might never be reached, and the wait would run to its limit.
    switch (gl->gl().ClientWaitSync ((GLsync) fence, GL_SYNC_FLUSH_COMMANDS_BIT, (GLuint64) timeoutNs))
    {
        case GL_ALREADY_SIGNALED:
        case GL_CONDITION_SATISFIED:
            return true;

        case GL_TIMEOUT_EXPIRED:
            if (timedOut != nullptr)
                *timedOut = true;

            return true;

        default:
            return false;
    }
}

void GLGraphicsContext::deleteFence (GraphicsFence fence)
{
    if (auto* gl = table(); gl != nullptr && fence != nullptr)
        gl->gl().DeleteSync ((GLsync) fence);
}

} // namespace graphics
