#pragma once

#include "Graphics/OpenGL/GLWindowSystem.h"
#include "Graphics/OpenGL/TextureBindingCache.h"

#include <glad/gl.h>
#include <juce_core/juce_core.h>

#include <array>
#include <memory>

namespace graphics
{

//==============================================================================
/** An item of the state cache: a value and whether it is known. */
template <typename ValueType>
struct GLCachedValue
{
    ValueType value {};
    bool known = false;

    void set (const ValueType& newValue)    { value = newValue; known = true; }
};

/** Four integers of the viewport or the scissor box. */
struct GLRectangle
{
    GLint x = 0, y = 0, width = 0, height = 0;
    bool operator== (const GLRectangle& o) const    { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!= (const GLRectangle& o) const    { return ! operator== (o); }
};

/** Four floats of a colour (clear colour, blend colour). */
struct GLColor
{
    GLfloat red = 0, green = 0, blue = 0, alpha = 0;
    bool operator== (const GLColor& o) const    { return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha; }
    bool operator!= (const GLColor& o) const    { return ! operator== (o); }
};

//==============================================================================
/**
    The OpenGL entry points of one native context and the cache of that context's state.

    Every native context owns one table, loaded when the context is first current, and the thread on
    which the context is current is the only one that uses it (no locks). Entry points are glad's
    per-context structure (gl()): every OpenGL call of the system goes through a table, never through
    a global entry point.

    The state cache: every item is a value and a known flag. A getter answers from the cache and asks
    OpenGL only when the item is not known; a setter always makes the OpenGL call, then records the
    value (write-through). Setters never compare with the cache: callers that want to skip a redundant
    call compare with the getter first. resetCache forgets everything but the window system's
    extension string and the draw frame buffer's label.
*/
class GLFunctionTable
{
public:
    GLFunctionTable();
    ~GLFunctionTable();

    /** Fills the entry points and extension flags from the context current on the calling thread,
        with the platform's look-up (eglGetProcAddress, glXGetProcAddressARB). False when OpenGL
        cannot be loaded. The cache is reset. */
    bool load (GLADloadfunc loadFunction);
    bool isLoaded() const noexcept                          { return loaded; }

    /** The entry points and glad's extension flags of this context. */
    GladGLContext& gl() noexcept                            { return context; }
    const GladGLContext& gl() const noexcept                { return context; }

    /** The window system that answers the swap interval and its extension string (none: an empty
        string, an interval of 1 that cannot be changed). */
    void setWindowSystem (std::shared_ptr<GLWindowSystem> windowSystem);

    /** Makes every item of the cache unknown. */
    void resetCache();

    //==============================================================================
    // Strings and limits (read only, asked once)
    const char* getVendor();
    const char* getRenderer();
    const char* getVersion();
    const char* getShadingLanguageVersion();
    /** True for a driver that rasterizes on the processor (Mesa's llvmpipe and softpipe, SwiftShader):
        its pixel transfers are copies in memory, done by the calling thread. */
    bool rendersOnProcessor();
    /** Whether a driver of that GL_RENDERER name rasterizes on the processor (false for null). */
    static bool isProcessorRenderer (const char* rendererName);

    /** GL_MAX_TEXTURE_IMAGE_UNITS for an AMD vendor string, else GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS. */
    GLint getMaxTextureUnits();
    /** GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1 without anisotropic filtering (no query). */
    GLint getMaxAnisotropy();
    GLint getMaxTextureSize();
    GLint getMaxCubeMapTextureSize();
    GLint getMaxVertexAttribs();
    GLint getMaxRenderbufferSize();
    GLint getMaxSamples();
    GLint getMaxColorAttachments();
    GLint getMaxTransformFeedbackInterleavedComponents();
    GLint getMaxTransformFeedbackSeparateComponents();
    GLint getMaxTransformFeedbackSeparateAttribs();
    GLint getMaxTextureBufferSize();
    GLint getMaxDrawBuffers();

    //==============================================================================
    // Extension answers (asked once per table)
    enum Extension
    {
        version3_3 = 0,
        version4_2,
        version4_4,
        arbDebugOutput,
        arbTextureBufferObjectRgb32,
        arbTransformFeedback2,
        arbTransformFeedbackInstanced,
        extTextureCompressionS3tc,
        extTextureFilterAnisotropic,
        /** Only with at least one program binary format. */
        arbGetProgramBinary,
        /** glRenderGpuMaskNV has an entry point. */
        renderGpuMaskNV,
        /** glUploadGpuMaskNVX has an entry point. */
        uploadGpuMaskNVX,
        numExtensions
    };
    bool isSupported (Extension extension);
    /** Whether colour buffers may skip their pixel-unpack buffer: never. */
    bool supportsDirectUpload() const noexcept              { return false; }

    /** Window-system extensions (GLX on Linux): whether the window system's extension string holds
        the name; false without a window system. */
    bool isWindowSystemExtensionSupported (const juce::String& name);
    /** The window system's extension string, asked once and kept over resetCache; empty without one. */
    juce::String getWindowSystemExtensionsString();

    //==============================================================================
    // Viewport, scissor, hints
    GLRectangle getViewport();
    void setViewport (const GLRectangle& rectangle);
    GLRectangle getScissorBox();
    void setScissorBox (const GLRectangle& rectangle);

    /** The capabilities the cache follows through glIsEnabled, glEnable and glDisable. */
    enum Capability
    {
        scissorTest = 0,
        primitiveRestart,
        blending,
        lineSmoothing,
        depthTest,
        faceCulling,
        seamlessCubeMaps,
        debugOutputSynchronous,
        numCapabilities
    };
    bool isEnabled (Capability capability);
    void setEnabled (Capability capability, bool enabled);

    /** The hints the cache follows: GL_TEXTURE_COMPRESSION_HINT, GL_LINE_SMOOTH_HINT,
        GL_POLYGON_SMOOTH_HINT and GL_FRAGMENT_SHADER_DERIVATIVE_HINT. Another target is asked or set
        without being recorded. */
    GLint getHint (GLenum target);
    void setHint (GLenum target, GLenum mode);

    //==============================================================================
    // Texture units, textures and samplers
    /** GL_TEXTURE0 plus the active unit's index. */
    GLenum getActiveTexture();
    /** Always calls glActiveTexture; records the unit when it is below the maximum texture units,
        else forgets the active unit (the next read asks OpenGL). */
    void setActiveTexture (GLenum unit);
    /** The index of the active unit (unit enum minus GL_TEXTURE0). */
    juce::int64 getActiveTextureIndex();

    /** The texture bindings of one of the 11 targets; null for another target. */
    TextureBindingCache* getTextureBindings (GLenum target) noexcept;
    int getNumTextureBindingCaches() const noexcept         { return (int) textureBindings.size(); }
    TextureBindingCache& getTextureBindingCache (int index) noexcept    { return *textureBindings[(size_t) index]; }

    void bindSampler (GLenum unit, GLuint sampler);
    GLuint getBoundSampler (GLenum unit);
    GLuint getBoundSamplerOfActiveUnit();

    //==============================================================================
    // Buffers, frame buffers, vertex arrays, programs
    /** glBindBuffer, recorded for the nine cached targets. */
    void bindBuffer (GLenum target, GLuint name);
    /** The buffer bound for a binding query of the nine slots; 0 for another query. The texture
        buffer's binding reads 0 without OpenGL 4.4, the copy bindings without 4.2, with no call. */
    GLuint getBoundBuffer (GLenum bindingQuery);
    /** Binds 0 to every buffer type's target that has this buffer bound. */
    void unbindBuffer (GLuint name);

    void bindRenderbuffer (GLuint name);
    GLuint getBoundRenderbuffer();
    void bindVertexArray (GLuint name);
    GLuint getBoundVertexArray();
    void bindDrawFramebuffer (GLuint name, const juce::String& label);
    GLuint getBoundDrawFramebuffer();
    juce::String getDrawFramebufferLabel() const            { return drawFramebufferLabel; }
    void bindReadFramebuffer (GLuint name);
    GLuint getBoundReadFramebuffer();
    /** Bindings of the deleted names go back to 0 first, then glDeleteFramebuffers. */
    void deleteFramebuffers (GLsizei count, const GLuint* names);
    /** Completeness is not asked: always true. */
    bool checkFramebuffer (GLenum /*target*/) const noexcept    { return true; }

    void useProgram (GLuint program);
    GLuint getCurrentProgram();
    void bindTransformFeedback (GLuint name);
    GLuint getBoundTransformFeedback();

    /** Make sure the vertex-array binding is known, then forward. */
    void enableVertexAttribArray (GLuint index);
    void disableVertexAttribArray (GLuint index);

    //==============================================================================
    // Render state
    GLuint getPrimitiveRestartIndex();
    void setPrimitiveRestartIndex (GLuint index);
    /** The inverse of GL_RASTERIZER_DISCARD. */
    bool isRasterizationEnabled();
    void setRasterizationEnabled (bool enabled);

    /** Source RGB, destination RGB, source alpha, destination alpha. */
    std::array<GLint, 4> getBlendFactors();
    void setBlendFuncSeparate (GLenum sourceRgb, GLenum destinationRgb, GLenum sourceAlpha, GLenum destinationAlpha);
    void setBlendFunc (GLenum source, GLenum destination);
    GLColor getBlendColor();
    void setBlendColor (const GLColor& color);
    /** RGB then alpha. */
    std::array<GLint, 2> getBlendEquations();
    void setBlendEquationSeparate (GLenum rgb, GLenum alpha);
    void setBlendEquation (GLenum equation);

    /** The seven pixel-store items, in the order of GL_PACK_SWAP_BYTES ... GL_PACK_ALIGNMENT. */
    enum PixelStoreItem
    {
        swapBytes = 0, rowLength, imageHeight, skipRows, skipPixels, skipImages, alignment, numPixelStoreItems
    };
    GLint getPixelStore (bool pack, PixelStoreItem item);
    void setPixelStore (bool pack, PixelStoreItem item, GLint value);
    static GLenum getPixelStoreName (bool pack, PixelStoreItem item) noexcept;

    GLfloat getPointSize();
    void setPointSize (GLfloat size);
    /** Minimum and maximum. */
    std::array<GLfloat, 2> getPointSizeRange();

    GLColor getClearColor();
    void setClearColor (const GLColor& color);
    std::array<bool, 4> getColorMask();
    void setColorMask (bool red, bool green, bool blue, bool alpha);
    GLint getDepthFunc();
    void setDepthFunc (GLenum function);
    bool getDepthMask();
    void setDepthMask (bool enabled);
    GLint getCullFaceMode();
    void setCullFace (GLenum mode);
    GLint getFrontFace();
    void setFrontFace (GLenum mode);

    //==============================================================================
    // Swap control, GPU masks
    /** The drawable's swap interval; 1 without the swap-control extension. */
    int getSwapInterval();
    /** False without the swap-control extension; recorded on success, made unknown on failure. */
    bool setSwapInterval (int interval);

    GLuint getRenderGpuMask();
    /** False (nothing called) without glRenderGpuMaskNV. */
    bool setRenderGpuMask (GLuint mask);
    GLuint getUploadGpuMask();
    bool setUploadGpuMask (GLuint mask);
    /** Whether a GPU-mask setter found its entry point (process-wide, set by the setters). */
    static bool renderGpuMaskEntryPointFound() noexcept;
    static bool uploadGpuMaskEntryPointFound() noexcept;

    //==============================================================================
    // Drawing and errors
    void drawElementsWithBaseVertex (GLenum mode, GLsizei count, GLenum type, GLintptr offset, GLint baseVertex);
    void drawElementsInstancedWithBaseVertex (GLenum mode, GLsizei count, GLenum type, GLintptr offset,
                                              GLsizei instances, GLint baseVertex);
    /** Reads glGetError until it gives code (true) or no error (false), dropping the others. */
    bool hasError (GLenum code);
    /** Reads every pending error; always true. */
    bool clearErrors();
    /** False only when the allocation raised GL_OUT_OF_MEMORY. */
    bool renderbufferStorage (GLenum target, GLenum internalFormat, GLsizei width, GLsizei height);
    bool renderbufferStorageMultisample (GLenum target, GLsizei samples, GLenum internalFormat, GLsizei width, GLsizei height);

    /** Forwarders with fixed arguments. */
    GLsync fenceSync();
    void waitSync (GLsync sync);

    //==============================================================================
    /** With GL_ARB_debug_output: optionally synchronous, every message enabled, debugMessageCallback
        registered. Nothing without it. */
    void enableDebugOutput (bool synchronous);
    /** With GL_ARB_debug_output: synchronous mode off when it is on, no callback. */
    void disableDebugOutput();

private:
    GladGLContext context {};
    bool loaded = false;
    std::shared_ptr<GLWindowSystem> windowSystem;

    GLCachedValue<const char*> vendor, renderer, version, shadingLanguageVersion;
    GLCachedValue<bool> processorRenderer;
    enum Limit
    {
        maxTextureUnits = 0, maxAnisotropy, maxTextureSize, maxCubeMapTextureSize, maxVertexAttribs,
        maxRenderbufferSize, maxSamples, maxColorAttachments, maxTransformFeedbackInterleavedComponents,
        maxTransformFeedbackSeparateComponents, maxTransformFeedbackSeparateAttribs, maxTextureBufferSize,
        maxDrawBuffers, numLimits
    };
    std::array<GLCachedValue<GLint>, numLimits> limits;
    std::array<GLCachedValue<bool>, numExtensions> extensions;
    GLCachedValue<juce::String> windowSystemExtensions;

    GLCachedValue<GLRectangle> viewport, scissorBox;
    std::array<GLCachedValue<bool>, numCapabilities> capabilities;
    std::array<GLCachedValue<GLint>, 4> hints;
    GLCachedValue<juce::int64> activeTexture;
    std::vector<std::unique_ptr<TextureBindingCache>> textureBindings;
    std::vector<GLuint> samplerNames;
    std::vector<bool> samplerKnown;
    std::array<GLCachedValue<GLuint>, 9> bufferBindings;
    GLCachedValue<GLuint> renderbuffer, vertexArray, drawFramebuffer, readFramebuffer, program, transformFeedback;
    juce::String drawFramebufferLabel;
    GLCachedValue<GLuint> primitiveRestartIndex;
    GLCachedValue<bool> rasterization;
    GLCachedValue<std::array<GLint, 4>> blendFactors;
    GLCachedValue<GLColor> blendColor;
    GLCachedValue<std::array<GLint, 2>> blendEquations;
    std::array<std::array<GLCachedValue<GLint>, numPixelStoreItems>, 2> pixelStore;
    GLCachedValue<GLfloat> pointSize;
    GLCachedValue<std::array<GLfloat, 2>> pointSizeRange;
    GLCachedValue<GLColor> clearColor;
    GLCachedValue<std::array<bool, 4>> colorMask;
    GLCachedValue<GLint> depthFunc, cullFaceMode, frontFace;
    GLCachedValue<bool> depthMask;
    GLCachedValue<int> swapInterval;
    GLCachedValue<GLuint> renderGpuMask, uploadGpuMask;

    GLint getLimit (Limit limit, GLenum name);
    GLint getInteger (GLenum name);
    int getBufferSlot (GLenum targetOrQuery, bool byTarget) const noexcept;
    static GLenum getCapabilityName (Capability capability) noexcept;
    static int getHintIndex (GLenum target) noexcept;
    const char* getString (GLCachedValue<const char*>& item, GLenum name);

    JUCE_DECLARE_NON_COPYABLE (GLFunctionTable)
};

} // namespace graphics
