#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "Zek/Core/Class.h"

#include <array>
#include <memory>

namespace graphics
{

//==============================================================================
/**
    The device every renderer receives: textures, shared colour buffers, frame buffers, GPU buffers,
    draws, transform feedback, shader programs, render state and fences all go through it, and no
    caller touches a GPU name except through the operations that hand one out.

    Every operation acts on the native context that is current on the calling thread (found through
    getNativeContextManager()); calling one on a thread with no current native context is a caller
    error. The rendering thread owns the context; other threads use it only with a pooled or affinity
    native context current, and two threads never share one native context at once.

    Creation results: a shared pointer (the object is a GraphicsContextObject, which the context's
    upload manager also holds until it is the last holder) or a plain pointer that the caller owns and
    destroys (frame buffers through releaseFrameBuffer). Both are null on failure, with nothing left
    behind. Enumeration arguments are element values of the graphics enumerations (PrimitiveType,
    GeometryType, IndexBufferType, BufferType, BufferUsage, BlendingEquation, BlendingFactor,
    CullingMode, WindingOrder).

    The object part adds nothing to Object; every operation below is pure, and their order is the
    order of the interface's virtual table.
*/
class GraphicsContext : public zek::Object
{
public:
    GraphicsContext() = default;
    ~GraphicsContext() override = default;

    //==============================================================================
    // Object managers and frame cycle

    /** Deletes, for the current native context, the per-context objects (vertex arrays, frame-buffer
        objects) of every multi-context object, used or not; empty entries are dropped. */
    virtual void releaseNativeContextObjects() = 0;
    /** Releases what nobody uses any more: unused objects of every manager, per-context objects of
        multi-context objects only the context holds, and the shader programs no renderer uses. */
    virtual void releaseContextObjects() = 0;
    /** Starts a frame (rendering thread): records frameNumber, ages the reusable pool, runs the
        deletions other threads postponed and refreshes the graphics-card figures. */
    virtual void beginFrame (GraphicsFrameNumber frameNumber) = 0;
    /** The frame number last given to beginFrame; 0 before the first frame. */
    virtual GraphicsFrameNumber getCurrentFrame() const = 0;

    //==============================================================================
    // Pixel buffers (textures); flags are handed unchanged to the texture

    /** A 1-D float texture uploaded from sources (held weakly; uploaded again when they change). */
    virtual std::shared_ptr<Float32GLPixel1dBuffer> createPixel1dBuffer (const Float32BufferSources& sources, int flags) = 0;
    /** Replaces the sources of a texture made by createPixel1dBuffer. */
    virtual void updatePixel1dBuffer (Float32GLPixel1dBuffer& buffer, const Float32BufferSources& sources) = 0;
    /** The texture name of a 1-D texture (read through its GraphicsContextObject part, never created here). */
    virtual juce::uint32 getPixel1dBufferHandle (Pixel1dBuffer& buffer) = 0;
    /** A 2-D texture uploaded from colour buffers (held weakly). */
    virtual std::shared_ptr<ColorGLPixel2dBuffer> createPixel2dBuffer (const Color2dBufferSources& sources, int flags) = 0;
    /** Replaces the sources of a texture made by createPixel2dBuffer. */
    virtual void updatePixel2dBuffer (ColorGLPixel2dBuffer& buffer, const Color2dBufferSources& sources) = 0;
    /** A 2-D texture whose storage the context allocates, with no source; owned by the caller. */
    virtual OwnedGLPixel2dBuffer* createOwnedPixel2dBuffer (const juce::String& name, const PixelFormat& pixelFormat,
                                                            int width, int height, int flags) = 0;
    /** The texture name of a 2-D texture. */
    virtual juce::uint32 getPixel2dBufferHandle (Pixel2dBuffer& buffer) = 0;
    /** Wraps an existing 2-D texture (not deleted with the wrapper); owned by the caller. */
    virtual ReferenceGLPixel2dBuffer* createReferencePixel2dBuffer (juce::uint32 textureName, const juce::String& name,
                                                                    const PixelFormat& pixelFormat, int width, int height,
                                                                    int flags) = 0;
    /** Wraps an existing rectangle texture; owned by the caller. */
    virtual ReferenceGLPixelRectangleBuffer* createReferencePixelRectangleBuffer (juce::uint32 textureName, const juce::String& name,
                                                                                  const PixelFormat& pixelFormat,
                                                                                  int width, int height) = 0;
    /** A 3-D texture uploaded from 3-D colour buffers (held weakly). */
    virtual std::shared_ptr<ColorGLPixel3dBuffer> createPixel3dBuffer (const Color3dBufferSources& sources, int flags) = 0;
    /** Replaces the sources of a texture made by createPixel3dBuffer. */
    virtual void updatePixel3dBuffer (ColorGLPixel3dBuffer& buffer, const Color3dBufferSources& sources) = 0;
    /** A 3-D texture whose storage the context allocates; owned by the caller. */
    virtual OwnedGLPixel3dBuffer* createOwnedPixel3dBuffer (const juce::String& name, const PixelFormat& pixelFormat,
                                                            int width, int height, int depth, int flags) = 0;
    /** The texture name of a 3-D texture. */
    virtual juce::uint32 getPixel3dBufferHandle (Pixel3dBuffer& buffer) = 0;
    /** An array of 2-D textures whose storage the context allocates; owned by the caller. */
    virtual OwnedGLPixel2dBufferArray* createOwnedPixel2dBufferArray (const juce::String& name, const PixelFormat& pixelFormat,
                                                                      int width, int height, int layers, int flags) = 0;
    /** Keeps a slot free for a later texture operation; does nothing. */
    virtual void reservedPixelBufferOperation() = 0;
    /** A cube-map texture uploaded from six colour buffers in face order. */
    virtual std::shared_ptr<ColorGLPixelCubeMapBuffer> createPixelCubeMapBuffer (const CubeMapSources& sources, int flags) = 0;
    /** The texture name of a cube map. */
    virtual juce::uint32 getPixelCubeMapBufferHandle (PixelCubeMapBuffer& buffer) = 0;

    //==============================================================================
    // Colour buffers shared between contexts

    /** An image one context fills and others read (lineStride in bytes, usage a BufferUsage value):
        read usages get a pixel-pack buffer, others a pixel-unpack buffer unless directUpload is set.
        Owned by the caller. */
    virtual GLColor2dBuffer* createColor2dBuffer (const PixelFormat& pixelFormat, int width, int height, int lineStride,
                                                  bool directUpload, int usage) = 0;
    /** The same, with producer and consumer synchronised by fences; fenceParameter is stored as it is. */
    virtual GLColor2dBufferWithFences* createColor2dBufferWithFences (const PixelFormat& pixelFormat, int width, int height,
                                                                      int lineStride, bool directUpload, int usage,
                                                                      juce::int64 fenceParameter) = 0;

    //==============================================================================
    // Frame buffers

    /** A frame buffer rendering into pooled frame buffers (resolved into a second one when
        multisampled); owner is the object they point back to. Owned by the caller; null when it
        cannot be initialised. */
    virtual FrameBuffer* createFrameBuffer (const FrameBufferParameters& parameters, zek::Object* owner,
                                            const juce::String& name) = 0;
    /** A frame buffer over existing textures (depthBuffer may be null). Null when the depth buffer
        differs from the colour buffer in size or multisampling, or when it is not complete. */
    virtual GLReferenceFrameBuffer* createReferenceFrameBuffer (Pixel2dBuffer& colorBuffer, Pixel2dBuffer* depthBuffer,
                                                                zek::Object* owner, const juce::String& name) = 0;
    /** Gives a pooled frame buffer's parts back, destroys frameBuffer and sets it to null; null is ignored. */
    virtual void releaseFrameBuffer (FrameBuffer*& frameBuffer) = 0;
    /** Keeps a slot free for a later frame-buffer operation; does nothing. */
    virtual void reservedFrameBufferOperation() = 0;

    //==============================================================================
    // Buffers and drawing

    /** A buffer view over a new GPU buffer of sizeInBytes bytes filled from data (null: allocated only),
        bound to the target of type (a BufferType value; the binding is restored) with usage (a
        BufferUsage value), mirroring source. Owned by the caller; null when it cannot be made. */
    virtual GLBufferAdapter* createBuffer (const juce::String& name, juce::uint64 sizeInBytes, const void* data,
                                           int type, int usage, zek::Buffer* source) = 0;
    /** The same without a source object. */
    virtual GLBufferAdapter* createBuffer (const juce::String& name, juce::uint64 sizeInBytes, const void* data,
                                           int type, int usage) = 0;
    /** Forgets the GPU buffer kept for source (nothing when there is none). */
    virtual void releaseBuffer (const zek::Buffer& source) = 0;
    /** Draws count indices of indexType from indexSource over the vertex buffers of geometry (its
        components), adding baseVertex when it is not 0. False when the geometry cannot be bound in
        this context or the index buffer is not of type index. */
    virtual bool drawElements (zek::Object& geometry, int primitiveType, zek::Buffer& indexSource, int count,
                               int indexType, int baseVertex) = 0;
    /** Draws count vertices from first; false when the geometry cannot be bound. */
    virtual bool drawArrays (zek::Object& geometry, int primitiveType, int first, int count) = 0;
    /** drawElements, instanceCount times. */
    virtual bool drawElementsInstanced (zek::Object& geometry, int primitiveType, zek::Buffer& indexSource, int count,
                                        int indexType, int instanceCount, int baseVertex) = 0;
    /** drawArrays, instanceCount times. */
    virtual bool drawArraysInstanced (zek::Object& geometry, int primitiveType, int first, int count,
                                      int instanceCount) = 0;
    /** Drops the buffer array kept for geometry (its per-context parts go with the next release). */
    virtual void releaseBufferArray (zek::Object& geometry) = 0;

    //==============================================================================
    // Transform feedback; a target names, by a weak pointer, the buffer array that receives vertices

    /** Starts capturing points, lines or triangles (a GeometryType value) into target; rasterisation
        is off until the end when rasterize is false. False when the target has no buffer array, for
        another geometry type, or when its buffers cannot be bound. */
    virtual bool beginTransformFeedback (zek::Object& target, int geometryType, bool rasterize) = 0;
    /** Ends the capture and its queries, unbinds, restores rasterisation. */
    virtual bool endTransformFeedback (zek::Object& target) = 0;
    /** 0 stopped, 1 capturing, 2 paused; 0 for an unknown target. */
    virtual juce::uint32 getTransformFeedbackState (zek::Object& target) = 0;
    /** The vertices generated and written by the last capture (0 and 0 before any); false while a
        capture runs or for an unknown target. */
    virtual bool queryTransformFeedback (zek::Object& target, juce::uint64& generated, juce::uint64& written) = 0;
    /** Pauses the capture; false without pausable transform feedback. */
    virtual bool pauseTransformFeedback (zek::Object& target) = 0;
    /** Resumes a paused capture. */
    virtual bool resumeTransformFeedback (zek::Object& target) = 0;
    /** Draws what a capture wrote; false when source has no target. */
    virtual bool drawTransformFeedback (zek::Object& source, int primitiveType) = 0;
    /** The same, instanced when the driver can. */
    virtual bool drawTransformFeedbackInstanced (zek::Object& source, int primitiveType, int instanceCount) = 0;

    //==============================================================================
    // Shaders

    /** The shader interface the context was created with: vertex attributes, fragment outputs and the
        name of the common shader source. */
    virtual const ShaderInterfaceDescription& getShaderInterface() const = 0;
    /** Finds or compiles the program of the given stages (geometry null when there is none, fragment
        null while capturing), sets up the captured varyings for captureTarget, makes it current and
        sets its uniforms from the stages and globals. False when no program can be built. */
    virtual bool useProgram (VertexShader* vertexShader, GeometryShader* geometryShader, FragmentShader* fragmentShader,
                             zek::Object* captureTarget, zek::Object* globals) = 0;
    /** Replaces the "shaderSourceCode" attribute of shaderClass and restarts the shader engine; a class
        without that attribute is reported as an error. */
    virtual void updateShaderSourceCode (zek::Class& shaderClass, const juce::String& sourceText) = 0;

    //==============================================================================
    // Platform

    /** The device's main window (null when it has none). */
    virtual GraphicsWindow* getWindow() = 0;
    /** The device's native-context manager (created on first use; never null for a live context). */
    virtual NativeGraphicsContextManager* getNativeContextManager() = 0;
    /** Adds the "Shader and Program" and "Buffer" blocks and those of every object manager to report,
        whose size becomes the sum of its children. */
    virtual void collectMemoryUsage (zek::MemoryBlockDescription& report) = 0;
    /** A GPU timer on the current native context; owned by the caller. */
    virtual GLGraphicsTimer* createTimer() = 0;
    /** A GPU time stamp on the current native context; owned by the caller. */
    virtual GLGraphicsTime* createTime() = 0;

    //==============================================================================
    // Render state (cached per native context: an unchanged value makes no GPU call)

    virtual void setColorMask (bool red, bool green, bool blue, bool alpha) = 0;
    /** The colour channels that draws write (red, green, blue, alpha), as last set: a drawing that
        switches them off for a while gives back what it found. */
    virtual std::array<bool, 4> getColorMask() = 0;
    /** Clears the colour buffer to color with red, green and blue multiplied by alpha. */
    virtual void clearColor (const GraphicsColor& color) = 0;
    /** Clears the depth buffer, switching depth writes on for the clear when they are off. */
    virtual void clearDepth() = 0;
    /** clearColor and clearDepth at once. */
    virtual void clearColorAndDepth (const GraphicsColor& color) = 0;
    /** Depth writes follow write; the depth test is on, less-or-equal when test, always-pass otherwise. */
    virtual void setDepthState (bool test, bool write) = 0;
    /** Reports the present depth test and write settings, then applies setDepthState (test, write). */
    virtual void exchangeDepthState (bool& previousTest, bool& previousWrite, bool test, bool write) = 0;
    /** A CullingMode value: none, back or front. */
    virtual void setCullingMode (int mode) = 0;
    /** A WindingOrder value: the front faces' winding. */
    virtual void setWindingOrder (int order) = 0;
    virtual bool isWindingOrderClockwise() = 0;
    virtual void setLineSmoothing (bool enabled, bool nicest) = 0;
    /** Clamped to the context's range; a size outside it is reported once per process. */
    virtual void setPointSize (double size) = 0;
    virtual GraphicsRectangle getViewport() = 0;
    virtual void setViewport (const GraphicsRectangle& viewport) = 0;
    virtual GraphicsRectangle getScissorBox() = 0;
    virtual void setScissorBox (const GraphicsRectangle& box) = 0;
    virtual void setScissorTest (bool enabled) = 0;
    /** Blending on with separate equations (BlendingEquation values) and factors (BlendingFactor values). */
    virtual void setBlending (int rgbEquation, int alphaEquation, int sourceRgb, int destinationRgb,
                              int sourceAlpha, int destinationAlpha) = 0;
    virtual void disableBlending() = 0;
    /** The pack (true) or unpack (false) byte-swapping flag. */
    virtual bool getSwapBytes (bool pack) = 0;
    virtual void setSwapBytes (bool pack, bool value) = 0;
    /** The default state of a frame (and, once per context object, the default vertex attributes). */
    virtual void resetRenderState() = 0;
    /** Forgets what the state cache of the current native context knows; warned about on the
        rendering thread, where it costs a query of every value. */
    virtual void resetCache() = 0;
    /** Blending, culling, depth test, line smoothing and every vertex attribute array off. */
    virtual void disableRenderStates() = 0;
    virtual void flush() = 0;
    virtual void finish() = 0;
    /** Reads pending GPU errors until none is left; true. The flag is not used. */
    virtual bool clearErrors (bool flag) = 0;

    //==============================================================================
    // Fences

    /** A fence after every command issued so far. */
    virtual GraphicsFence createFence() = 0;
    /** Makes the GPU wait for fence. */
    virtual void waitFence (GraphicsFence fence) = 0;
    /** Waits on the calling thread: true when the fence is or becomes signalled, true with *timedOut
        set when timeoutNs expired, false when the wait failed. timedOut may be null. */
    virtual bool clientWaitFence (GraphicsFence fence, juce::uint64 timeoutNs, bool* timedOut) = 0;
    virtual void deleteFence (GraphicsFence fence) = 0;
};

//==============================================================================
/** The meta-class "GraphicsContext": abstract, base "Object", nothing declared. */
class GraphicsContextClass : public zek::CppClassOf<GraphicsContext, GraphicsContextClass>
{
public:
    GraphicsContextClass();
};

} // namespace graphics
