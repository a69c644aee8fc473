#pragma once

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/ShaderInterfaceDescription.h"
#include "Graphics/OpenGL/GraphicsCardWatcher.h"
#include "Graphics/OpenGL/GraphicsContextObjectManager.h"
#include "Pedid/GraphicsEnvironment.h"

#include <limits>
#include <memory>
#include <vector>

namespace zek
{
class BufferArray;
class ExecutionContext;
}

namespace graphics
{

class GLBufferArrayRegistry;
class GLBufferManager;
class GLFrameBuffer;
class GLFrameBufferRegistry;
class GLMultiContextBufferArray;
class GLMultiContextBufferArrayManager;
class GLMultiContextFrameBuffer;
class GLSamplingParameters;
class GLTransformFeedback;
class GraphicsContextObjectUploadManager;
class GLFunctionTable;
class GraphicsContextConfiguration;
class GraphicsContextProperties;
class LinuxGraphicsDevice;
class NativeGraphicsContext;
class ReusableGraphicsContextObjectManager;
class SamplingParameters;
class SamplingParametersManager;
class ShaderEngine;
class TransformFeedbackManager;

//==============================================================================
/**
    The OpenGL graphics context: one per graphics device, serving every native context of it (window,
    pooled off-screen and GPU-bound contexts share their objects). It fills the context properties when
    it starts, keeps the card watcher and the display environment, drives the frame cycle of its
    object managers, frees pooled objects under video-memory pressure and reports failures at most
    once per reporting place every 501 frames.

    Every operation acts on the native context current on the calling thread, through that context's
    function table and state cache: an unchanged render state makes no OpenGL call.

    Textures, GL buffers, frame buffers, colour buffers, buffer arrays, samplers and transform
    feedback are made here; programs come from the context's shader engine, which loads the classes'
    pglsl sources when the context initialises (the common source named by the shader interface) and
    shuts down with the context. The upload manager and the frame-buffer pool ("Frame Buffer") are the
    first managers of the frame cycle; other frame managers handed in by the creator join the cycle at
    initialisation. The buffer-array, sampler and transform-feedback managers follow the reflected
    objects they mirror: an object deleted on another thread loses its GL object at the next frame
    start (transform feedback: at the context's end).

    The object is used from every thread that has one of the device's native contexts current; the
    rate-limit frames are plain values shared by all contexts (a lost update repeats or skips one
    report).
*/
class GLGraphicsContext : public GraphicsContext
{
public:
    /** Stores the arguments (device, configuration and properties are not owned and must outlive the
        context); frameManagers join the frame cycle in their order at initialisation. */
    GLGraphicsContext (LinuxGraphicsDevice& device, GraphicsContextConfiguration& configuration,
                       GraphicsContextProperties& properties, const ShaderInterfaceDescription& shaderInterface,
                       std::vector<std::unique_ptr<GraphicsContextObjectManager>> frameManagers = {});
    /** Stops the watcher, releases the display environment and every managed object, inside the
        section "Deinitialize OpenGL Graphics" of the calling thread's execution context. */
    ~GLGraphicsContext() override;

    /** Requires OpenGL 3.3 on the calling thread's native context (or the host's context current on
        it), fills the properties, starts the display environment (a failure is reported and
        initialisation goes on) and the card watcher. False, with nothing registered, below 3.3. */
    bool initialize (zek::ExecutionContext& executionContext, const juce::String& cardName, bool enforceOSEnvironment);

    /** Called before a texture or frame buffer is allocated: frees pooled objects, oldest first, until
        bytes plus the safety margin (the configured fraction of the card's memory, at most 128 MiB)
        are free. False, reported, when not enough can be freed. With no card's memory known (a
        bound of 0), every request is granted without freeing. */
    bool requestVideoMemory (juce::uint64 bytes);

    /** A frame that never reported: the next report is made whatever the current frame. */
    static constexpr GraphicsFrameNumber neverReported = std::numeric_limits<GraphicsFrameNumber>::min();
    /** Reports message (as a warning or an error) in the section sectionName of the calling thread's
        execution context, unless this place (lastReportFrame) reported fewer than 501 frames ago. */
    void reportThrottled (const juce::String& sectionName, const juce::String& message,
                          GraphicsFrameNumber& lastReportFrame, bool asWarning) const;

    /** The managers of the frame cycle. */
    CompositeGraphicsContextObjectManager& getObjectManagers() noexcept     { return objectManagers; }
    GraphicsContextProperties& getProperties() noexcept                    { return properties; }
    LinuxGraphicsDevice& getDevice() noexcept                              { return device; }
    /** The GL buffers of the context: the mirrors of memory buffers and every live GL buffer. */
    GLBufferManager& getBufferManager() noexcept                           { return *bufferManager; }
    /** The uploads of textures that follow images; the first manager of the frame cycle. */
    GraphicsContextObjectUploadManager& getUploadManager() noexcept        { return *uploadManager; }
    /** The pool of the frame buffers that createFrameBuffer and createManagedFrameBuffer hand out. */
    ReusableGraphicsContextObjectManager& getFrameBufferPool() noexcept    { return *frameBufferPool; }
    GraphicsContextConfiguration& getConfiguration() noexcept              { return configuration; }

    /** A frame buffer of the pool for parameters, given user and name: the pool's dummy (which draws
        nothing) when none can be made, with the warning "FrameBuffer creation: " and why. */
    GLFrameBuffer* createManagedFrameBuffer (const FrameBufferParameters& parameters, zek::Object* user,
                                             const juce::String& name);
    /** Gives a frame buffer of createManagedFrameBuffer back to the pool. */
    void releaseManagedFrameBuffer (GLFrameBuffer& frameBuffer);
    /** The per-native-context objects of the multi-context frame buffers. */
    GLFrameBufferRegistry& getFrameBufferRegistry() noexcept               { return *frameBufferRegistry; }
    /** A new multi-context frame buffer without attachments, on this context's registry. */
    std::shared_ptr<GLMultiContextFrameBuffer> createMultiContextFrameBuffer (const juce::String& name);

    /** The vertex-array objects of the buffer arrays, per native context. */
    GLBufferArrayRegistry& getBufferArrayRegistry() noexcept               { return *bufferArrayRegistry; }
    GLMultiContextBufferArrayManager& getBufferArrayManager() noexcept     { return *bufferArrayManager; }
    SamplingParametersManager& getSamplingParametersManager() noexcept     { return *samplingParametersManager; }
    TransformFeedbackManager& getTransformFeedbackManager() noexcept       { return *transformFeedbackManager; }
    /** The programs of the context's draws. */
    ShaderEngine& getShaderEngine() noexcept                               { return *shaderEngine; }

    /** The GL buffer array of geometry, made on first request ("<BufferArray>") and filled again when
        geometry's change count moved: each element whose layout names a vertex attribute of the
        shader interface (index not -1) binds the GL buffer of its source (type and usage BufferType
        and BufferUsage values) there. Rendering thread. Null without a current native context. */
    std::shared_ptr<GLMultiContextBufferArray> getOrCreateBufferArray (zek::BufferArray& geometry, juce::int64 type,
                                                                       juce::int64 usage);
    /** The sampler of samplingParameters for a texture with or without mipmaps (made on first request,
        applied again when they changed); null when none can be made. Rendering thread. */
    GLSamplingParameters* getSamplingParameters (SamplingParameters& samplingParameters, bool useMipmaps);

    //==============================================================================
    void releaseNativeContextObjects() override;
    void releaseContextObjects() override;
    void beginFrame (GraphicsFrameNumber frameNumber) override;
    GraphicsFrameNumber getCurrentFrame() const override                   { return currentFrame; }

    std::shared_ptr<Float32GLPixel1dBuffer> createPixel1dBuffer (const Float32BufferSources&, int) override;
    void updatePixel1dBuffer (Float32GLPixel1dBuffer& buffer, const Float32BufferSources& sources) override;
    juce::uint32 getPixel1dBufferHandle (Pixel1dBuffer& buffer) override;
    std::shared_ptr<ColorGLPixel2dBuffer> createPixel2dBuffer (const Color2dBufferSources&, int) override;
    void updatePixel2dBuffer (ColorGLPixel2dBuffer& buffer, const Color2dBufferSources& sources) override;
    OwnedGLPixel2dBuffer* createOwnedPixel2dBuffer (const juce::String&, const PixelFormat&, int, int, int) override;
    juce::uint32 getPixel2dBufferHandle (Pixel2dBuffer& buffer) override;
    ReferenceGLPixel2dBuffer* createReferencePixel2dBuffer (juce::uint32, const juce::String&, const PixelFormat&,
                                                            int, int, int) override;
    ReferenceGLPixelRectangleBuffer* createReferencePixelRectangleBuffer (juce::uint32, const juce::String&,
                                                                          const PixelFormat&, int, int) override;
    std::shared_ptr<ColorGLPixel3dBuffer> createPixel3dBuffer (const Color3dBufferSources&, int) override;
    void updatePixel3dBuffer (ColorGLPixel3dBuffer& buffer, const Color3dBufferSources& sources) override;
    OwnedGLPixel3dBuffer* createOwnedPixel3dBuffer (const juce::String&, const PixelFormat&, int, int, int, int) override;
    juce::uint32 getPixel3dBufferHandle (Pixel3dBuffer& buffer) override;
    OwnedGLPixel2dBufferArray* createOwnedPixel2dBufferArray (const juce::String&, const PixelFormat&,
                                                              int, int, int, int) override;
    void reservedPixelBufferOperation() override {}
    std::shared_ptr<ColorGLPixelCubeMapBuffer> createPixelCubeMapBuffer (const CubeMapSources&, int) override;
    juce::uint32 getPixelCubeMapBufferHandle (PixelCubeMapBuffer& buffer) override;

    GLColor2dBuffer* createColor2dBuffer (const PixelFormat&, int, int, int, bool, int) override;
    GLColor2dBufferWithFences* createColor2dBufferWithFences (const PixelFormat&, int, int, int, bool, int,
                                                              juce::int64) override;

    FrameBuffer* createFrameBuffer (const FrameBufferParameters&, zek::Object*, const juce::String&) override;
    GLReferenceFrameBuffer* createReferenceFrameBuffer (Pixel2dBuffer&, Pixel2dBuffer*, zek::Object*,
                                                        const juce::String&) override;
    void releaseFrameBuffer (FrameBuffer*& frameBuffer) override;
    void reservedFrameBufferOperation() override {}

    GLBufferAdapter* createBuffer (const juce::String&, juce::uint64, const void*, int, int, zek::Buffer*) override;
    GLBufferAdapter* createBuffer (const juce::String&, juce::uint64, const void*, int, int) override;
    void releaseBuffer (const zek::Buffer& source) override;
    /** The geometry of the draws is a zek::BufferArray; another object draws nothing (false). */
    bool drawElements (zek::Object&, int, zek::Buffer&, int, int, int) override;
    bool drawArrays (zek::Object&, int, int, int) override;
    bool drawElementsInstanced (zek::Object&, int, zek::Buffer&, int, int, int, int) override;
    bool drawArraysInstanced (zek::Object&, int, int, int, int) override;
    void releaseBufferArray (zek::Object&) override;

    bool beginTransformFeedback (zek::Object&, int, bool) override;
    bool endTransformFeedback (zek::Object&) override;
    juce::uint32 getTransformFeedbackState (zek::Object&) override;
    bool queryTransformFeedback (zek::Object&, juce::uint64&, juce::uint64&) override;
    bool pauseTransformFeedback (zek::Object&) override;
    bool resumeTransformFeedback (zek::Object&) override;
    bool drawTransformFeedback (zek::Object&, int) override;
    bool drawTransformFeedbackInstanced (zek::Object&, int, int) override;

    const ShaderInterfaceDescription& getShaderInterface() const override   { return shaderInterface; }
    /** Binds the shader chains through the shader engine; captureTarget, when it is a buffer array,
        names the transform-feedback outputs. */
    bool useProgram (VertexShader* vertexShader, GeometryShader* geometryShader, FragmentShader* fragmentShader,
                     zek::Object* captureTarget, zek::Object* globals) override;
    void updateShaderSourceCode (zek::Class& shaderClass, const juce::String& sourceText) override;

    /** The device's main window; null while it has none. */
    GraphicsWindow* getWindow() override;
    NativeGraphicsContextManager* getNativeContextManager() override;
    void collectMemoryUsage (zek::MemoryBlockDescription& report) override;
    /** Null without a current native context. */
    GLGraphicsTimer* createTimer() override;
    /** Null without a current native context. */
    GLGraphicsTime* createTime() override;

    void setColorMask (bool red, bool green, bool blue, bool alpha) override;
    /** The cached mask of the current native context; all on without one. */
    std::array<bool, 4> getColorMask() override;
    void clearColor (const GraphicsColor& color) override;
    void clearDepth() override;
    void clearColorAndDepth (const GraphicsColor& color) override;
    void setDepthState (bool test, bool write) override;
    void exchangeDepthState (bool& previousTest, bool& previousWrite, bool test, bool write) override;
    void setCullingMode (int mode) override;
    void setWindingOrder (int order) override;
    bool isWindingOrderClockwise() override;
    void setLineSmoothing (bool enabled, bool nicest) override;
    void setPointSize (double size) override;
    GraphicsRectangle getViewport() override;
    void setViewport (const GraphicsRectangle& viewport) override;
    GraphicsRectangle getScissorBox() override;
    void setScissorBox (const GraphicsRectangle& box) override;
    void setScissorTest (bool enabled) override;
    void setBlending (int rgbEquation, int alphaEquation, int sourceRgb, int destinationRgb,
                      int sourceAlpha, int destinationAlpha) override;
    void disableBlending() override;
    bool getSwapBytes (bool pack) override;
    void setSwapBytes (bool pack, bool value) override;
    void resetRenderState() override;
    void resetCache() override;
    void disableRenderStates() override;
    void flush() override;
    void finish() override;
    bool clearErrors (bool flag) override;

    GraphicsFence createFence() override;
    void waitFence (GraphicsFence fence) override;
    bool clientWaitFence (GraphicsFence fence, juce::uint64 timeoutNs, bool* timedOut) override;
    void deleteFence (GraphicsFence fence) override;

private:
    GraphicsContextProperties& properties;
    GraphicsContextConfiguration& configuration;
    GraphicsFrameNumber currentFrame = 0;
    std::unique_ptr<GraphicsContextObjectUploadManager> uploadManager;
    std::unique_ptr<ReusableGraphicsContextObjectManager> frameBufferPool;
    GraphicsFrameNumber lastPoolWarningFrame = neverReported, lastPoolErrorFrame = neverReported;
    std::vector<std::unique_ptr<GraphicsContextObjectManager>> frameManagers;
    LinuxGraphicsDevice& device;
    CompositeGraphicsContextObjectManager objectManagers;
    GraphicsCardWatcher cardWatcher;
    const ShaderInterfaceDescription shaderInterface;
    bool vertexDefaultsApplied = false;
    pedid::GraphicsEnvironment displayEnvironment;
    const juce::Thread::ThreadID creatorThread;
    std::unique_ptr<GLBufferManager> bufferManager;
    std::unique_ptr<GLFrameBufferRegistry> frameBufferRegistry;
    std::unique_ptr<GLBufferArrayRegistry> bufferArrayRegistry;
    std::unique_ptr<GLMultiContextBufferArrayManager> bufferArrayManager;
    std::unique_ptr<SamplingParametersManager> samplingParametersManager;
    std::unique_ptr<TransformFeedbackManager> transformFeedbackManager;
    std::unique_ptr<ShaderEngine> shaderEngine;

    /** The GL buffer array of a draw's geometry (a buffer array), with the native context to draw
        on; null when there is none. */
    std::shared_ptr<GLMultiContextBufferArray> getDrawArray (zek::Object& geometry, NativeGraphicsContext*& native);
    /** The draw of what a capture wrote: GL's when the driver can, else drawArrays of the written
        vertices (instanced when instances is not negative). */
    bool drawCapture (zek::Object& source, int primitiveType, int instances);

    /** The table of the native context current on the calling thread; null when there is none. */
    GLFunctionTable* table();

    JUCE_DECLARE_NON_COPYABLE (GLGraphicsContext)
};

} // namespace graphics
