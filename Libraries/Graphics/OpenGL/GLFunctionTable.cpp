/*
 * Sends OpenGL calls through a glad context and keeps a copy of the state they set, so that
 * reading state back seldom needs a round trip to the driver. Setters call OpenGL first and then
 * record the new value, without skipping calls that change nothing; getters ask the driver only
 * while an item is marked unknown, then keep the answer. The copy is right only while state
 * changes go through this table, so code that changes the context directly must be followed by
 * resetCache(). load() has to succeed before methods that call into the context are used, and that
 * context must be current on the calling thread.
 */
#include "Graphics/OpenGL/GLFunctionTable.h"

#include "Graphics/OpenGL/GLDebugOutput.h"
#include "Graphics/Type/BufferType.h"
#include "Pedid/Vendor.h"

#include <atomic>

namespace graphics
{

namespace
{
    // The texture targets the cache follows, with their binding queries, in the cache's order.
    constexpr GLenum textureTargetsAndQueries[][2] = {
        { GL_TEXTURE_1D, GL_TEXTURE_BINDING_1D },
        { GL_TEXTURE_1D_ARRAY, GL_TEXTURE_BINDING_1D_ARRAY },
        { GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D },
        { GL_TEXTURE_RECTANGLE, GL_TEXTURE_BINDING_RECTANGLE },
        { GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BINDING_2D_ARRAY },
        { GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_BINDING_2D_MULTISAMPLE },
        { GL_TEXTURE_2D_MULTISAMPLE_ARRAY, GL_TEXTURE_BINDING_2D_MULTISAMPLE_ARRAY },
        { GL_TEXTURE_3D, GL_TEXTURE_BINDING_3D },
        { GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BINDING_CUBE_MAP },
        { GL_TEXTURE_CUBE_MAP_ARRAY, GL_TEXTURE_BINDING_CUBE_MAP_ARRAY },
        { GL_TEXTURE_BUFFER, GL_TEXTURE_BINDING_BUFFER },
    };

    // The buffer targets the cache follows, with their binding queries. The copy and texture-buffer
    // targets are asked by their own names.
    constexpr GLenum bufferTargetsAndQueries[][2] = {
        { GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING },
        { GL_ELEMENT_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER_BINDING },
        { GL_PIXEL_PACK_BUFFER, GL_PIXEL_PACK_BUFFER_BINDING },
        { GL_PIXEL_UNPACK_BUFFER, GL_PIXEL_UNPACK_BUFFER_BINDING },
        { GL_TRANSFORM_FEEDBACK_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER_BINDING },
        { GL_UNIFORM_BUFFER, GL_UNIFORM_BUFFER_BINDING },
        { GL_COPY_READ_BUFFER, GL_COPY_READ_BUFFER },
        { GL_COPY_WRITE_BUFFER, GL_COPY_WRITE_BUFFER },
        { GL_TEXTURE_BUFFER, GL_TEXTURE_BUFFER },
    };
    // These are row numbers in bufferTargetsAndQueries and must move with its rows.
    // getBoundBuffer() uses them to pick out the bindings that depend on the context's version.
    constexpr int copyReadSlot = 6, copyWriteSlot = 7, textureBufferSlot = 8;

    // A hint's position here is its index in the hints member, as returned by getHintIndex(). A
    // target that is not listed still works, but is asked from the driver on each read.
    constexpr GLenum cachedHints[] = { GL_TEXTURE_COMPRESSION_HINT, GL_LINE_SMOOTH_HINT,
                                       GL_POLYGON_SMOOTH_HINT, GL_FRAGMENT_SHADER_DERIVATIVE_HINT };

    // Row 0 holds the unpack names and row 1 the pack names. The columns are indexed directly by
    // PixelStoreItem, so their order must match that enumeration: [1][6], for example, is
    // GL_PACK_ALIGNMENT.
    constexpr GLenum pixelStoreNames[2][GLFunctionTable::numPixelStoreItems] = {
        { GL_UNPACK_SWAP_BYTES, GL_UNPACK_ROW_LENGTH, GL_UNPACK_IMAGE_HEIGHT, GL_UNPACK_SKIP_ROWS,
          GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_IMAGES, GL_UNPACK_ALIGNMENT },
        { GL_PACK_SWAP_BYTES, GL_PACK_ROW_LENGTH, GL_PACK_IMAGE_HEIGHT, GL_PACK_SKIP_ROWS,
          GL_PACK_SKIP_PIXELS, GL_PACK_SKIP_IMAGES, GL_PACK_ALIGNMENT },
    };

    // Shared by all tables in the process, unlike the cached state, which belongs to one table.
    // Each flag holds the outcome of the latest attempt to set that mask on whichever table made
    // it, and is false before the first attempt. Being atomic, they can be read from a thread
    // other than the one that draws.
    std::atomic<bool> renderGpuMaskFound { false }, uploadGpuMaskFound { false };

    // Compares whole space-separated names rather than searching for a substring. With only
    // "GLX_EXT_swap_control_tear" listed, asking for "GLX_EXT_swap_control" gives false, where a
    // substring search would give true.
    bool windowSystemExtensionListed (const juce::String& extensions, const juce::String& name)
    {
        // An empty name is refused first, since splitting on spaces can produce empty tokens that
        // it would otherwise match.
        return name.isNotEmpty() && juce::StringArray::fromTokens (extensions, " ", {}).contains (name);
    }
} // namespace

// Creates one binding cache for each row of the target table, in the table's order, and hands each
// of them this table. No OpenGL call is made here, so a table can be constructed before a context
// exists.
GLFunctionTable::GLFunctionTable()
{
    for (auto& entry : textureTargetsAndQueries)
        textureBindings.push_back (std::make_unique<TextureBindingCache> (*this, entry[0], entry[1]));
    resetCache();
}

GLFunctionTable::~GLFunctionTable() = default;

// Can be called again for another context. The cache is reset whether or not loading succeeds,
// because limits, extension answers and bindings kept from the previous context say nothing about
// the new one.
bool GLFunctionTable::load (GLADloadfunc loadFunction)
{
    // Empties the function pointers and version flags first, so that nothing from an earlier load
    // stays behind when the new one fails or offers fewer functions.
    context = {};
    // A null loader short-circuits to false without calling glad. Otherwise glad returns the
    // version it loaded, or 0 on failure.
    loaded = loadFunction != nullptr && gladLoadGLContext (&context, loadFunction) != 0;
    resetCache();
    return loaded;
}

// Drops the extension string and swap interval, which were answered by the previous window system.
// This is the only place that forgets the extension string, as resetCache() keeps it. Passing null
// is allowed: the string then reads as empty and the interval as 1.
void GLFunctionTable::setWindowSystem (std::shared_ptr<GLWindowSystem> newWindowSystem)
{
    windowSystem = std::move (newWindowSystem);
    windowSystemExtensions = {};
    swapInterval = {};
}

// Marks the copied state as unknown without changing anything in OpenGL, so the next getter of
// each item asks the driver. A newly added cached item needs a line here too, or it would keep its
// value across a change of context.
void GLFunctionTable::resetCache()
{
    // The window system's extension string and the draw frame buffer's label survive.
    vendor = {};
    renderer = {};
    version = {};
    shadingLanguageVersion = {};
    processorRenderer = {};
    limits = {};
    extensions = {};
    viewport = {};
    scissorBox = {};
    capabilities = {};
    hints = {};
    activeTexture = {};
    // The binding caches are reset in place rather than recreated, so pointers handed out by
    // getTextureBindings() stay valid.
    for (auto& bindings : textureBindings)
        bindings->reset();
    // Both vectors are emptied together and grow again on the next use of a sampler, when the
    // number of units can be asked.
    samplerNames.clear();
    samplerKnown.clear();
    bufferBindings = {};
    renderbuffer = {};
    vertexArray = {};
    drawFramebuffer = {};
    readFramebuffer = {};
    program = {};
    transformFeedback = {};
    primitiveRestartIndex = {};
    rasterization = {};
    blendFactors = {};
    blendColor = {};
    blendEquations = {};
    pixelStore = {};
    pointSize = {};
    pointSizeRange = {};
    clearColor = {};
    colorMask = {};
    depthFunc = {};
    cullFaceMode = {};
    frontFace = {};
    depthMask = {};
    swapInterval = {};
    renderGpuMask = {};
    uploadGpuMask = {};
}

//==============================================================================
GLint GLFunctionTable::getInteger (GLenum name)
{
    // Starts at 0 because OpenGL leaves the variable untouched when it refuses a query. A name the
    // context does not know therefore reads as 0 and leaves an error in OpenGL's queue.
    GLint value = 0;
    context.GetIntegerv (name, &value);
    return value;
}

// Keeps the driver's own pointer, not a copy of the text; the string belongs to OpenGL. Whether it
// was asked is tracked by the known flag and not by the pointer, so a null answer is also kept and
// not asked again.
const char* GLFunctionTable::getString (GLCachedValue<const char*>& item, GLenum name)
{
    if (! item.known)
        item.set (reinterpret_cast<const char*> (context.GetString (name)));
    return item.value;
}

const char* GLFunctionTable::getVendor()                    { return getString (vendor, GL_VENDOR); }
const char* GLFunctionTable::getRenderer()                  { return getString (renderer, GL_RENDERER); }
const char* GLFunctionTable::getVersion()                   { return getString (version, GL_VERSION); }
const char* GLFunctionTable::getShadingLanguageVersion()    { return getString (shadingLanguageVersion, GL_SHADING_LANGUAGE_VERSION); }

// Works from the cached renderer name and keeps the verdict, so the text is searched once per
// reset.
bool GLFunctionTable::rendersOnProcessor()
{
    if (! processorRenderer.known)
        processorRenderer.set (isProcessorRenderer (getRenderer()));

    return processorRenderer.value;
}

// Looks for the names of well-known software rasterizers anywhere in the text, ignoring case.
// "llvmpipe (LLVM, 256 bits)" matches through its first word.
bool GLFunctionTable::isProcessorRenderer (const char* rendererName)
{
    const juce::String name (rendererName);
    return name.containsIgnoreCase ("llvmpipe") || name.containsIgnoreCase ("softpipe") || name.containsIgnoreCase ("SwiftShader");
}

// The cache is keyed by limit alone and name is used only for the first query. Each Limit must
// therefore always be passed with the same OpenGL name, or the second name would get the first
// one's answer.
GLint GLFunctionTable::getLimit (Limit limit, GLenum name)
{
    auto& item = limits[(size_t) limit];
    if (! item.known)
        item.set (getInteger (name));
    return item.value;
}

// This count decides which units the cache follows: setActiveTexture(), bindSampler() and
// getBoundSampler() record only units below it. For AMD it is the number of units of the fragment
// stage, otherwise the combined number over all shader stages. The first call may also ask for the
// vendor string.
GLint GLFunctionTable::getMaxTextureUnits()
{
    auto& item = limits[(size_t) maxTextureUnits];
    if (! item.known)
        item.set (getInteger (pedid::isVendorAMD (juce::String::fromUTF8 (getVendor()))
                                  ? GL_MAX_TEXTURE_IMAGE_UNITS : GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS));
    return item.value;
}

// Without the extension the query would raise GL_INVALID_ENUM, so it is not made and 1 is kept,
// which means no anisotropic filtering.
GLint GLFunctionTable::getMaxAnisotropy()
{
    auto& item = limits[(size_t) maxAnisotropy];
    if (! item.known)
        item.set (isSupported (extTextureFilterAnisotropic) ? getInteger (GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) : 1);
    return item.value;
}

GLint GLFunctionTable::getMaxTextureSize()          { return getLimit (maxTextureSize, GL_MAX_TEXTURE_SIZE); }
GLint GLFunctionTable::getMaxCubeMapTextureSize()   { return getLimit (maxCubeMapTextureSize, GL_MAX_CUBE_MAP_TEXTURE_SIZE); }
GLint GLFunctionTable::getMaxVertexAttribs()        { return getLimit (maxVertexAttribs, GL_MAX_VERTEX_ATTRIBS); }
GLint GLFunctionTable::getMaxRenderbufferSize()     { return getLimit (maxRenderbufferSize, GL_MAX_RENDERBUFFER_SIZE); }
GLint GLFunctionTable::getMaxSamples()              { return getLimit (maxSamples, GL_MAX_SAMPLES); }
GLint GLFunctionTable::getMaxColorAttachments()     { return getLimit (maxColorAttachments, GL_MAX_COLOR_ATTACHMENTS); }
GLint GLFunctionTable::getMaxTransformFeedbackInterleavedComponents()
{
    return getLimit (maxTransformFeedbackInterleavedComponents, GL_MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS);
}
GLint GLFunctionTable::getMaxTransformFeedbackSeparateComponents()
{
    return getLimit (maxTransformFeedbackSeparateComponents, GL_MAX_TRANSFORM_FEEDBACK_SEPARATE_COMPONENTS);
}
GLint GLFunctionTable::getMaxTransformFeedbackSeparateAttribs()
{
    return getLimit (maxTransformFeedbackSeparateAttribs, GL_MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS);
}
GLint GLFunctionTable::getMaxTextureBufferSize()    { return getLimit (maxTextureBufferSize, GL_MAX_TEXTURE_BUFFER_SIZE); }
GLint GLFunctionTable::getMaxDrawBuffers()          { return getLimit (maxDrawBuffers, GL_MAX_DRAW_BUFFERS); }

//==============================================================================
bool GLFunctionTable::isSupported (Extension extension)
{
    if (extension < 0 || extension >= numExtensions)
        return false;

    auto& item = extensions[(size_t) extension];
    if (item.known)
        return item.value;

    bool supported = false;
    switch (extension)
    {
        case version3_3:                    supported = context.VERSION_3_3 != 0; break;
        case version4_2:                    supported = context.VERSION_4_2 != 0; break;
        case version4_4:                    supported = context.VERSION_4_4 != 0; break;
        case arbDebugOutput:                supported = context.ARB_debug_output != 0; break;
        case arbTextureBufferObjectRgb32:   supported = context.ARB_texture_buffer_object_rgb32 != 0; break;
        case arbTransformFeedback2:         supported = context.ARB_transform_feedback2 != 0; break;
        case arbTransformFeedbackInstanced: supported = context.ARB_transform_feedback_instanced != 0; break;
        case extTextureCompressionS3tc:     supported = context.EXT_texture_compression_s3tc != 0; break;
        case extTextureFilterAnisotropic:   supported = context.EXT_texture_filter_anisotropic != 0; break;
        case arbGetProgramBinary:
            // A driver may list the extension and offer no format (Mesa with its shader cache off).
            supported = context.ARB_get_program_binary != 0 && getInteger (GL_NUM_PROGRAM_BINARY_FORMATS) > 0;
            break;
        // For the two GPU mask extensions the test is whether the function itself was found, since
        // that pointer is what setRenderGpuMask() and setUploadGpuMask() call.
        case renderGpuMaskNV:               supported = context.RenderGpuMaskNV != nullptr; break;
        case uploadGpuMaskNVX:              supported = context.UploadGpuMaskNVX != nullptr; break;
        case numExtensions:                 break;
    }
    item.set (supported);
    return supported;
}

// With no window system an empty string is kept as the answer, until setWindowSystem() clears it.
juce::String GLFunctionTable::getWindowSystemExtensionsString()
{
    if (! windowSystemExtensions.known)
        windowSystemExtensions.set (windowSystem != nullptr ? windowSystem->getExtensionsString() : juce::String());
    return windowSystemExtensions.value;
}

bool GLFunctionTable::isWindowSystemExtensionSupported (const juce::String& name)
{
    return windowSystemExtensionListed (getWindowSystemExtensionsString(), name);
}

//==============================================================================
GLRectangle GLFunctionTable::getViewport()
{
    if (! viewport.known)
    {
        GLint values[4] = {};
        context.GetIntegerv (GL_VIEWPORT, values);
        viewport.set ({ values[0], values[1], values[2], values[3] });
    }
    return viewport.value;
}

void GLFunctionTable::setViewport (const GLRectangle& r)
{
    context.Viewport (r.x, r.y, r.width, r.height);
    viewport.set (r);
}

GLRectangle GLFunctionTable::getScissorBox()
{
    if (! scissorBox.known)
    {
        GLint values[4] = {};
        context.GetIntegerv (GL_SCISSOR_BOX, values);
        scissorBox.set ({ values[0], values[1], values[2], values[3] });
    }
    return scissorBox.value;
}

void GLFunctionTable::setScissorBox (const GLRectangle& r)
{
    context.Scissor (r.x, r.y, r.width, r.height);
    scissorBox.set (r);
}

// Translates the table's own index to OpenGL's name. The callers check the range first, so the 0
// at the end is not passed to OpenGL by them.
GLenum GLFunctionTable::getCapabilityName (Capability capability) noexcept
{
    switch (capability)
    {
        case scissorTest:               return GL_SCISSOR_TEST;
        case primitiveRestart:          return GL_PRIMITIVE_RESTART;
        case blending:                  return GL_BLEND;
        case lineSmoothing:             return GL_LINE_SMOOTH;
        case depthTest:                 return GL_DEPTH_TEST;
        case faceCulling:               return GL_CULL_FACE;
        case seamlessCubeMaps:          return GL_TEXTURE_CUBE_MAP_SEAMLESS;
        case debugOutputSynchronous:    return GL_DEBUG_OUTPUT_SYNCHRONOUS;
        case numCapabilities:           break;
    }
    return 0;
}

// An out-of-range capability reads as disabled, and setEnabled() ignores it, so neither reaches
// past the end of the array.
bool GLFunctionTable::isEnabled (Capability capability)
{
    if (capability < 0 || capability >= numCapabilities)
        return false;

    auto& item = capabilities[(size_t) capability];
    if (! item.known)
        item.set (context.IsEnabled (getCapabilityName (capability)) != GL_FALSE);
    return item.value;
}

void GLFunctionTable::setEnabled (Capability capability, bool enabled)
{
    if (capability < 0 || capability >= numCapabilities)
        return;

    if (enabled)
        context.Enable (getCapabilityName (capability));
    else
        context.Disable (getCapabilityName (capability));
    capabilities[(size_t) capability].set (enabled);
}

int GLFunctionTable::getHintIndex (GLenum target) noexcept
{
    for (int i = 0; i < (int) std::size (cachedHints); ++i)
        if (cachedHints[i] == target)
            return i;
    return -1;
}

// Works for hints outside cachedHints too: their index is -1, and they go straight to the driver
// without being kept.
GLint GLFunctionTable::getHint (GLenum target)
{
    const auto index = getHintIndex (target);
    if (index < 0)
        return getInteger (target);

    auto& item = hints[(size_t) index];
    if (! item.known)
        item.set (getInteger (target));
    return item.value;
}

void GLFunctionTable::setHint (GLenum target, GLenum mode)
{
    context.Hint (target, mode);
    const auto index = getHintIndex (target);
    if (index >= 0)
        hints[(size_t) index].set ((GLint) mode);
}

//==============================================================================
juce::int64 GLFunctionTable::getActiveTextureIndex()
{
    if (! activeTexture.known)
        activeTexture.set ((juce::int64) getInteger (GL_ACTIVE_TEXTURE) - (juce::int64) GL_TEXTURE0);
    return activeTexture.value;
}

GLenum GLFunctionTable::getActiveTexture()
{
    return (GLenum) ((juce::int64) GL_TEXTURE0 + getActiveTextureIndex());
}

void GLFunctionTable::setActiveTexture (GLenum unit)
{
    context.ActiveTexture (unit);

    // A unit at or beyond the maximum makes the active unit unknown: keeping the previous one would
    // have the next bind recorded for a unit that is no longer active, and OpenGL may have refused
    // the unit. The next read asks, and binds on such a unit are not recorded.
    const auto index = (juce::int64) unit - (juce::int64) GL_TEXTURE0;
    if (index >= 0 && index < getMaxTextureUnits())
        activeTexture.set (index);
    else
        activeTexture = {};
}

// Returns a pointer that the table still owns, or null for a target that the cache does not
// follow, so callers must check it.
TextureBindingCache* GLFunctionTable::getTextureBindings (GLenum target) noexcept
{
    for (auto& bindings : textureBindings)
        if (bindings->getTarget() == target)
            return bindings.get();
    return nullptr;
}

// Takes the unit as GL_TEXTURE0 + n, while glBindSampler wants plain n: GL_TEXTURE2 becomes 2. The
// active unit is neither used nor changed.
void GLFunctionTable::bindSampler (GLenum unit, GLuint sampler)
{
    const auto index = (juce::int64) unit - (juce::int64) GL_TEXTURE0;
    context.BindSampler ((GLuint) index, sampler);

    const auto maxUnits = getMaxTextureUnits();
    if (index >= 0 && index < maxUnits)
    {
        // The vectors are sized at first use because the number of units is known only once a
        // context is loaded. New entries start as not known; the separate flag is needed because 0
        // is a real answer, meaning that no sampler is bound.
        if (samplerNames.size() < (size_t) maxUnits)
        {
            samplerNames.resize ((size_t) maxUnits, 0);
            samplerKnown.resize ((size_t) maxUnits, false);
        }
        samplerNames[(size_t) index] = sampler;
        samplerKnown[(size_t) index] = true;
    }
}

// OpenGL answers GL_SAMPLER_BINDING for the active unit only, so an unknown unit has to be made
// active for the query and the former one restored. With GL_TEXTURE0 active and GL_TEXTURE2 asked,
// the calls are: activate GL_TEXTURE2, query, activate GL_TEXTURE0. A later read of GL_TEXTURE2
// comes from the cache and switches nothing.
GLuint GLFunctionTable::getBoundSampler (GLenum unit)
{
    const auto maxUnits = getMaxTextureUnits();
    const auto index = (juce::int64) unit - (juce::int64) GL_TEXTURE0;
    const bool cached = index >= 0 && index < maxUnits;

    if (cached)
    {
        // Needed here as well as in bindSampler(), since a unit may be read before anything was
        // bound, and the flag below is indexed straight away.
        if (samplerNames.size() < (size_t) maxUnits)
        {
            samplerNames.resize ((size_t) maxUnits, 0);
            samplerKnown.resize ((size_t) maxUnits, false);
        }
        if (samplerKnown[(size_t) index])
            return samplerNames[(size_t) index];
    }

    const auto previous = getActiveTexture();
    if (previous != unit)
        setActiveTexture (unit);
    const auto name = (GLuint) getInteger (GL_SAMPLER_BINDING);
    if (previous != unit)
        setActiveTexture (previous);

    // Units outside the followed range have no entry to write to, so their name is returned but
    // not kept, and each read asks again.
    if (cached)
    {
        samplerNames[(size_t) index] = name;
        samplerKnown[(size_t) index] = true;
    }
    return name;
}

GLuint GLFunctionTable::getBoundSamplerOfActiveUnit()
{
    return getBoundSampler (getActiveTexture());
}

//==============================================================================
int GLFunctionTable::getBufferSlot (GLenum targetOrQuery, bool byTarget) const noexcept
{
    for (int i = 0; i < (int) std::size (bufferTargetsAndQueries); ++i)
        if (bufferTargetsAndQueries[i][byTarget ? 0 : 1] == targetOrQuery)
            return i;
    return -1;
}

// A target outside the table is still bound in OpenGL, only without being recorded.
void GLFunctionTable::bindBuffer (GLenum target, GLuint name)
{
    context.BindBuffer (target, name);
    const auto slot = getBufferSlot (target, true);
    if (slot >= 0)
        bufferBindings[(size_t) slot].set (name);
}

// Takes the binding query, such as GL_ARRAY_BUFFER_BINDING, and not the target. A query outside
// the table gives 0 without asking the driver, which reads the same as nothing being bound.
GLuint GLFunctionTable::getBoundBuffer (GLenum bindingQuery)
{
    const auto slot = getBufferSlot (bindingQuery, false);
    if (slot < 0)
        return 0;

    auto& item = bufferBindings[(size_t) slot];
    if (! item.known)
    {
        // Older contexts do not know these bindings: asking would only raise GL_INVALID_ENUM.
        const bool unanswerable = (slot == textureBufferSlot && ! isSupported (version4_4))
                               || ((slot == copyReadSlot || slot == copyWriteSlot) && ! isSupported (version4_2));
        // The 0 is kept like a real answer, so the version is not checked again. A later
        // bindBuffer() on such a target replaces it with the bound name.
        item.set (unanswerable ? 0u : (GLuint) getInteger (bindingQuery));
    }
    return item.value;
}

// Goes through the buffer types up to samplerBuffer and binds 0 wherever this name is bound. Going
// through bindBuffer() keeps the cache in step. Types without a binding query are skipped.
// Bindings that are still unknown are asked first, so a call after a reset can cost several
// queries.
void GLFunctionTable::unbindBuffer (GLuint name)
{
    for (int type = 0; type <= BufferType::samplerBuffer; ++type)
    {
        const auto query = BufferType::toOpenGLBindingQuery (type);
        if (query != 0 && getBoundBuffer (query) == name)
            bindBuffer (BufferType::toOpenGL (type), 0);
    }
}

void GLFunctionTable::bindRenderbuffer (GLuint name)
{
    context.BindRenderbuffer (GL_RENDERBUFFER, name);
    renderbuffer.set (name);
}

GLuint GLFunctionTable::getBoundRenderbuffer()
{
    if (! renderbuffer.known)
        renderbuffer.set ((GLuint) getInteger (GL_RENDERBUFFER_BINDING));
    return renderbuffer.value;
}

void GLFunctionTable::bindVertexArray (GLuint name)
{
    context.BindVertexArray (name);
    vertexArray.set (name);

    // The element-array binding is part of a vertex array's state: each array has its own, so the
    // one recorded for the previous array says nothing about this one.
    bufferBindings[(size_t) getBufferSlot (GL_ELEMENT_ARRAY_BUFFER, true)].known = false;
}

GLuint GLFunctionTable::getBoundVertexArray()
{
    if (! vertexArray.known)
        vertexArray.set ((GLuint) getInteger (GL_VERTEX_ARRAY_BINDING));
    return vertexArray.value;
}

// The label is kept beside the name and is replaced on each bind. It is not something OpenGL
// knows, so it cannot be asked for again after a reset.
void GLFunctionTable::bindDrawFramebuffer (GLuint name, const juce::String& label)
{
    context.BindFramebuffer (GL_DRAW_FRAMEBUFFER, name);
    drawFramebuffer.set (name);
    drawFramebufferLabel = label;
}

GLuint GLFunctionTable::getBoundDrawFramebuffer()
{
    if (! drawFramebuffer.known)
        drawFramebuffer.set ((GLuint) getInteger (GL_DRAW_FRAMEBUFFER_BINDING));
    return drawFramebuffer.value;
}

void GLFunctionTable::bindReadFramebuffer (GLuint name)
{
    context.BindFramebuffer (GL_READ_FRAMEBUFFER, name);
    readFramebuffer.set (name);
}

GLuint GLFunctionTable::getBoundReadFramebuffer()
{
    if (! readFramebuffer.known)
        readFramebuffer.set ((GLuint) getInteger (GL_READ_FRAMEBUFFER_BINDING));
    return readFramebuffer.value;
}

// OpenGL turns the binding of a deleted frame buffer back to 0 by itself, which the cache would
// not notice. Binding 0 through the table before deleting keeps both in agreement and clears the
// draw frame buffer's label. Draw and read are checked separately, because one name can be bound
// to both.
void GLFunctionTable::deleteFramebuffers (GLsizei count, const GLuint* names)
{
    for (GLsizei i = 0; i < count; ++i)
    {
        if (getBoundDrawFramebuffer() == names[i])
            bindDrawFramebuffer (0, {});
        if (getBoundReadFramebuffer() == names[i])
            bindReadFramebuffer (0);
    }
    context.DeleteFramebuffers (count, names);
}

void GLFunctionTable::useProgram (GLuint name)
{
    context.UseProgram (name);
    program.set (name);
}

GLuint GLFunctionTable::getCurrentProgram()
{
    if (! program.known)
        program.set ((GLuint) getInteger (GL_CURRENT_PROGRAM));
    return program.value;
}

void GLFunctionTable::bindTransformFeedback (GLuint name)
{
    context.BindTransformFeedback (GL_TRANSFORM_FEEDBACK, name);
    transformFeedback.set (name);
}

GLuint GLFunctionTable::getBoundTransformFeedback()
{
    if (! transformFeedback.known)
        transformFeedback.set ((GLuint) getInteger (GL_TRANSFORM_FEEDBACK_BINDING));
    return transformFeedback.value;
}

// Enabled attributes are part of the bound vertex array's state. The result of the first call is
// dropped; its effect is that the bound array's name is in the cache afterwards, which costs a
// query only when it was unknown. The enabled flags themselves are not cached.
void GLFunctionTable::enableVertexAttribArray (GLuint index)
{
    getBoundVertexArray();
    context.EnableVertexAttribArray (index);
}

void GLFunctionTable::disableVertexAttribArray (GLuint index)
{
    getBoundVertexArray();
    context.DisableVertexAttribArray (index);
}

//==============================================================================
GLuint GLFunctionTable::getPrimitiveRestartIndex()
{
    if (! primitiveRestartIndex.known)
        primitiveRestartIndex.set ((GLuint) getInteger (GL_PRIMITIVE_RESTART_INDEX));
    return primitiveRestartIndex.value;
}

void GLFunctionTable::setPrimitiveRestartIndex (GLuint index)
{
    context.PrimitiveRestartIndex (index);
    primitiveRestartIndex.set (index);
}

// The cached value is the opposite of OpenGL's flag: GL_RASTERIZER_DISCARD being off means that
// rasterization is on. setRasterizationEnabled() turns the sense round in the same way, so true
// calls Disable.
bool GLFunctionTable::isRasterizationEnabled()
{
    if (! rasterization.known)
        rasterization.set (context.IsEnabled (GL_RASTERIZER_DISCARD) == GL_FALSE);
    return rasterization.value;
}

void GLFunctionTable::setRasterizationEnabled (bool enabled)
{
    if (enabled)
        context.Disable (GL_RASTERIZER_DISCARD);
    else
        context.Enable (GL_RASTERIZER_DISCARD);
    rasterization.set (enabled);
}

// The order is source RGB, destination RGB, source alpha, destination alpha. Both setters must
// record in this order, because a getter returns whichever was written last.
std::array<GLint, 4> GLFunctionTable::getBlendFactors()
{
    if (! blendFactors.known)
        blendFactors.set ({ getInteger (GL_BLEND_SRC_RGB), getInteger (GL_BLEND_DST_RGB),
                            getInteger (GL_BLEND_SRC_ALPHA), getInteger (GL_BLEND_DST_ALPHA) });
    return blendFactors.value;
}

void GLFunctionTable::setBlendFuncSeparate (GLenum sourceRgb, GLenum destinationRgb, GLenum sourceAlpha, GLenum destinationAlpha)
{
    context.BlendFuncSeparate (sourceRgb, destinationRgb, sourceAlpha, destinationAlpha);
    blendFactors.set ({ (GLint) sourceRgb, (GLint) destinationRgb, (GLint) sourceAlpha, (GLint) destinationAlpha });
}

void GLFunctionTable::setBlendFunc (GLenum source, GLenum destination)
{
    context.BlendFunc (source, destination);
    // The single-pair call applies to colour and alpha alike, so the pair is recorded twice:
    // GL_ONE, GL_ZERO becomes GL_ONE, GL_ZERO, GL_ONE, GL_ZERO, the same as four queries would
    // return.
    blendFactors.set ({ (GLint) source, (GLint) destination, (GLint) source, (GLint) destination });
}

GLColor GLFunctionTable::getBlendColor()
{
    if (! blendColor.known)
    {
        GLfloat values[4] = {};
        context.GetFloatv (GL_BLEND_COLOR, values);
        blendColor.set ({ values[0], values[1], values[2], values[3] });
    }
    return blendColor.value;
}

void GLFunctionTable::setBlendColor (const GLColor& c)
{
    context.BlendColor (c.red, c.green, c.blue, c.alpha);
    blendColor.set (c);
}

std::array<GLint, 2> GLFunctionTable::getBlendEquations()
{
    if (! blendEquations.known)
        blendEquations.set ({ getInteger (GL_BLEND_EQUATION_RGB), getInteger (GL_BLEND_EQUATION_ALPHA) });
    return blendEquations.value;
}

void GLFunctionTable::setBlendEquationSeparate (GLenum rgb, GLenum alpha)
{
    context.BlendEquationSeparate (rgb, alpha);
    blendEquations.set ({ (GLint) rgb, (GLint) alpha });
}

void GLFunctionTable::setBlendEquation (GLenum equation)
{
    context.BlendEquation (equation);
    blendEquations.set ({ (GLint) equation, (GLint) equation });
}

// Gives 0 for an item outside the enumeration, which is not a pixel store name. getPixelStore()
// and setPixelStore() check the range themselves before calling it.
GLenum GLFunctionTable::getPixelStoreName (bool pack, PixelStoreItem item) noexcept
{
    if (item < 0 || item >= numPixelStoreItems)
        return 0;
    return pixelStoreNames[pack ? 1 : 0][item];
}

GLint GLFunctionTable::getPixelStore (bool pack, PixelStoreItem item)
{
    if (item < 0 || item >= numPixelStoreItems)
        return 0;

    // The cache keeps pack values in row 0 and unpack values in row 1, the reverse of
    // pixelStoreNames. That works because getter and setter use the same rule; changing one of
    // them alone would return pack values for unpack and the other way round.
    auto& cached = pixelStore[pack ? 0 : 1][(size_t) item];
    if (! cached.known)
        cached.set (getInteger (getPixelStoreName (pack, item)));
    return cached.value;
}

void GLFunctionTable::setPixelStore (bool pack, PixelStoreItem item, GLint value)
{
    if (item < 0 || item >= numPixelStoreItems)
        return;

    context.PixelStorei (getPixelStoreName (pack, item), value);
    pixelStore[pack ? 0 : 1][(size_t) item].set (value);
}

GLfloat GLFunctionTable::getPointSize()
{
    if (! pointSize.known)
    {
        GLfloat value = 0;
        context.GetFloatv (GL_POINT_SIZE, &value);
        pointSize.set (value);
    }
    return pointSize.value;
}

void GLFunctionTable::setPointSize (GLfloat size)
{
    context.PointSize (size);
    pointSize.set (size);
}

// A property of the driver that has no setter, so once read it stays until the cache is reset.
std::array<GLfloat, 2> GLFunctionTable::getPointSizeRange()
{
    if (! pointSizeRange.known)
    {
        GLfloat values[2] = {};
        context.GetFloatv (GL_POINT_SIZE_RANGE, values);
        pointSizeRange.set ({ values[0], values[1] });
    }
    return pointSizeRange.value;
}

GLColor GLFunctionTable::getClearColor()
{
    if (! clearColor.known)
    {
        GLfloat values[4] = {};
        context.GetFloatv (GL_COLOR_CLEAR_VALUE, values);
        clearColor.set ({ values[0], values[1], values[2], values[3] });
    }
    return clearColor.value;
}

void GLFunctionTable::setClearColor (const GLColor& c)
{
    context.ClearColor (c.red, c.green, c.blue, c.alpha);
    clearColor.set (c);
}

// OpenGL returns the write mask as four GLboolean values in the order red, green, blue, alpha.
// Each is compared with GL_FALSE to get a plain bool in the same order.
std::array<bool, 4> GLFunctionTable::getColorMask()
{
    if (! colorMask.known)
    {
        GLboolean values[4] = {};
        context.GetBooleanv (GL_COLOR_WRITEMASK, values);
        colorMask.set ({ values[0] != GL_FALSE, values[1] != GL_FALSE, values[2] != GL_FALSE, values[3] != GL_FALSE });
    }
    return colorMask.value;
}

void GLFunctionTable::setColorMask (bool red, bool green, bool blue, bool alpha)
{
    context.ColorMask (red ? GL_TRUE : GL_FALSE, green ? GL_TRUE : GL_FALSE, blue ? GL_TRUE : GL_FALSE, alpha ? GL_TRUE : GL_FALSE);
    colorMask.set ({ red, green, blue, alpha });
}

GLint GLFunctionTable::getDepthFunc()
{
    if (! depthFunc.known)
        depthFunc.set (getInteger (GL_DEPTH_FUNC));
    return depthFunc.value;
}

void GLFunctionTable::setDepthFunc (GLenum function)
{
    context.DepthFunc (function);
    depthFunc.set ((GLint) function);
}

bool GLFunctionTable::getDepthMask()
{
    if (! depthMask.known)
    {
        GLboolean value = GL_FALSE;
        context.GetBooleanv (GL_DEPTH_WRITEMASK, &value);
        depthMask.set (value != GL_FALSE);
    }
    return depthMask.value;
}

void GLFunctionTable::setDepthMask (bool enabled)
{
    context.DepthMask (enabled ? GL_TRUE : GL_FALSE);
    depthMask.set (enabled);
}

GLint GLFunctionTable::getCullFaceMode()
{
    if (! cullFaceMode.known)
        cullFaceMode.set (getInteger (GL_CULL_FACE_MODE));
    return cullFaceMode.value;
}

void GLFunctionTable::setCullFace (GLenum mode)
{
    context.CullFace (mode);
    cullFaceMode.set ((GLint) mode);
}

GLint GLFunctionTable::getFrontFace()
{
    if (! frontFace.known)
        frontFace.set (getInteger (GL_FRONT_FACE));
    return frontFace.value;
}

void GLFunctionTable::setFrontFace (GLenum mode)
{
    context.FrontFace (mode);
    frontFace.set ((GLint) mode);
}

//==============================================================================
int GLFunctionTable::getSwapInterval()
{
    if (! swapInterval.known)
        swapInterval.set (windowSystem != nullptr && isWindowSystemExtensionSupported ("GLX_EXT_swap_control")
                              ? windowSystem->getSwapInterval() : 1);
    return swapInterval.value;
}

// Returns false without touching the cache when there is no window system or no swap control
// extension.
bool GLFunctionTable::setSwapInterval (int interval)
{
    if (windowSystem == nullptr || ! isWindowSystemExtensionSupported ("GLX_EXT_swap_control"))
        return false;

    if (windowSystem->setSwapInterval (interval))
    {
        swapInterval.set (interval);
        return true;
    }
    // After a refused change the interval actually in force is uncertain, so it is marked unknown
    // and the next getSwapInterval() asks the window system.
    swapInterval = {};
    return false;
}

// Does not check for the extension. Where the driver refuses the query, getInteger() gives 0, and
// that 0 is kept as the mask.
GLuint GLFunctionTable::getRenderGpuMask()
{
    if (! renderGpuMask.known)
        renderGpuMask.set ((GLuint) getInteger (GL_RENDER_GPU_MASK_NV));
    return renderGpuMask.value;
}

// Notes whether the entry point exists before anything else, so renderGpuMaskEntryPointFound() has
// an answer even when this returns false. The cached mask changes only when the call was really
// made. setUploadGpuMask() follows the same steps.
bool GLFunctionTable::setRenderGpuMask (GLuint mask)
{
    renderGpuMaskFound = context.RenderGpuMaskNV != nullptr;
    if (context.RenderGpuMaskNV == nullptr)
        return false;
    context.RenderGpuMaskNV (mask);
    renderGpuMask.set (mask);
    return true;
}

GLuint GLFunctionTable::getUploadGpuMask()
{
    if (! uploadGpuMask.known)
        uploadGpuMask.set ((GLuint) getInteger (GL_UPLOAD_GPU_MASK_NVX));
    return uploadGpuMask.value;
}

bool GLFunctionTable::setUploadGpuMask (GLuint mask)
{
    uploadGpuMaskFound = context.UploadGpuMaskNVX != nullptr;
    if (context.UploadGpuMaskNVX == nullptr)
        return false;
    context.UploadGpuMaskNVX (mask);
    uploadGpuMask.set (mask);
    return true;
}

bool GLFunctionTable::renderGpuMaskEntryPointFound() noexcept   { return renderGpuMaskFound; }
bool GLFunctionTable::uploadGpuMaskEntryPointFound() noexcept   { return uploadGpuMaskFound; }

//==============================================================================
void GLFunctionTable::drawElementsWithBaseVertex (GLenum mode, GLsizei count, GLenum type, GLintptr offset, GLint baseVertex)
{
    const auto* indices = reinterpret_cast<const void*> (offset);
    if (baseVertex != 0)
        context.DrawElementsBaseVertex (mode, count, type, indices, baseVertex);
    else
        context.DrawElements (mode, count, type, indices);
}

void GLFunctionTable::drawElementsInstancedWithBaseVertex (GLenum mode, GLsizei count, GLenum type, GLintptr offset,
                                                           GLsizei instances, GLint baseVertex)
{
    const auto* indices = reinterpret_cast<const void*> (offset);
    if (baseVertex == 0)
        context.DrawElementsInstanced (mode, count, type, indices, instances);
    else
        context.DrawElementsInstancedBaseVertex (mode, count, type, indices, instances, baseVertex);
}

// Takes errors off OpenGL's queue until it meets the wanted one or the queue is empty. Errors
// before the match are lost and those after it stay queued. With GL_INVALID_ENUM and then
// GL_OUT_OF_MEMORY waiting, asking for the latter discards the first and returns true.
bool GLFunctionTable::hasError (GLenum code)
{
    for (;;)
    {
        const auto error = context.GetError();
        if (error == code)
            return true;
        if (error == GL_NO_ERROR)
            return false;
    }
}

bool GLFunctionTable::clearErrors()
{
    // Asking for GL_NO_ERROR matches only once the queue is empty, so this discards everything
    // that was waiting.
    hasError (GL_NO_ERROR);
    return true;
}

// Returns false only when the driver ran out of memory. Other errors, such as one for an
// unsupported format, are taken off the queue by the check and still give true. The storage goes
// to the render buffer bound at the time, so bindRenderbuffer() has to come first.
bool GLFunctionTable::renderbufferStorage (GLenum target, GLenum internalFormat, GLsizei width, GLsizei height)
{
    // Without this, an out-of-memory error left by an earlier call would be blamed on this
    // allocation.
    clearErrors();
    context.RenderbufferStorage (target, internalFormat, width, height);
    return ! hasError (GL_OUT_OF_MEMORY);
}

bool GLFunctionTable::renderbufferStorageMultisample (GLenum target, GLsizei samples, GLenum internalFormat,
                                                      GLsizei width, GLsizei height)
{
    clearErrors();
    context.RenderbufferStorageMultisample (target, samples, internalFormat, width, height);
    return ! hasError (GL_OUT_OF_MEMORY);
}

// The caller owns the returned sync object and has to delete it. The condition and the zero flags
// are the only values OpenGL accepts here.
GLsync GLFunctionTable::fenceSync()
{
    return context.FenceSync (GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Makes the GPU, not the calling thread, wait for the fence before it runs later commands of this
// context. OpenGL requires flags of 0 and GL_TIMEOUT_IGNORED for this call.
void GLFunctionTable::waitSync (GLsync sync)
{
    context.WaitSync (sync, 0, GL_TIMEOUT_IGNORED);
}

//==============================================================================
void GLFunctionTable::enableDebugOutput (bool synchronous)
{
    if (! isSupported (arbDebugOutput))
        return;

    // Synchronous output makes the driver call back inside the OpenGL call that caused the
    // message, on the same thread, so a breakpoint in the callback shows the culprit on the stack.
    if (synchronous)
        setEnabled (debugOutputSynchronous, true);
    // GL_DONT_CARE for source, type and severity, with an empty list of ids, selects all messages
    // and enables them, including those of low severity that are off by default.
    context.DebugMessageControlARB (GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    context.DebugMessageCallbackARB (debugMessageCallback, nullptr);
}

void GLFunctionTable::disableDebugOutput()
{
    if (! isSupported (arbDebugOutput))
        return;

    if (isEnabled (debugOutputSynchronous))
        setEnabled (debugOutputSynchronous, false);
    // Removing the callback ends delivery to it, but the message filter set by enableDebugOutput()
    // stays as it was.
    context.DebugMessageCallbackARB (nullptr, nullptr);
}

} // namespace graphics
