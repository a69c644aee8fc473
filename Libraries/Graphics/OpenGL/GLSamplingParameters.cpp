/*
 * Translates filter, wrap, anisotropy and comparison settings into the state of one GL sampler
 * object. create obtains the sampler name and passes on to apply, which can be called again later
 * to restate everything on the same name; destroy ends its life. These three first look up the
 * function table of the current native context and stop when there is none. A samplerName of 0
 * marks the absence of a sampler, and apply and destroy both test for it.
 */
#include "Graphics/OpenGL/GLSamplingParameters.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/Type/SamplingParameters.h"
#include "Zek/Core/ExecutionContext.h"

#include <atomic>

namespace graphics
{

namespace
{
// Set by the first clamp of the process: the warning is given once, whichever sampler clamps.
std::atomic<bool> anisotropyWarningGiven { false };
} // namespace

GLSamplingParameters::GLSamplingParameters (GLGraphicsContext& contextToUse) : context (contextToUse) {}

GLSamplingParameters::~GLSamplingParameters()
{
    // Deletion goes through the current native context, so one has to be current on this thread
    // when the object goes away.
    if (samplerName != 0)
        destroy();
}

GLint GLSamplingParameters::toGLWrapMode (juce::int64 wrapMode) noexcept
{
    switch (wrapMode)
    {
        case TextureWrapMode::mirroredRepeat:   return GL_MIRRORED_REPEAT;
        case TextureWrapMode::clampToBorder:    return GL_CLAMP_TO_BORDER;
        case TextureWrapMode::clampToEdge:      return GL_CLAMP_TO_EDGE;
        default:                                return GL_REPEAT;
    }
}

void GLSamplingParameters::resetAnisotropyWarning() noexcept
{
    anisotropyWarningGiven = false;
}

bool GLSamplingParameters::create (const SamplingParameters& parameters, bool withMipmaps)
{
    auto* gl = currentFunctionTable (context);

    if (gl == nullptr)
        return false;

    // No sampler may be held yet at this point, because the new name replaces samplerName.
    gl->gl().GenSamplers (1, &samplerName);

    if (samplerName == 0)
        return false;

    apply (parameters, withMipmaps);
    return true;
}

// appliedVersion is left as it was: the caller records the version itself with setAppliedVersion.
void GLSamplingParameters::apply (const SamplingParameters& parameters, bool withMipmaps)
{
    mipmapped = withMipmaps;
    auto* gl = currentFunctionTable (context);

    if (gl == nullptr || samplerName == 0)
        return;

    auto& api = gl->gl();
    const bool linearMinification = parameters.minificationFilter.getValue();
    // Mipmap filters are chosen only for textures that have mipmaps, since a texture lacking the
    // levels such a filter needs counts as incomplete and does not sample properly.
    const GLint minification = mipmapped ? (linearMinification ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                         : (linearMinification ? GL_LINEAR : GL_NEAREST);
    api.SamplerParameteri (samplerName, GL_TEXTURE_MIN_FILTER, minification);
    // Magnification has no mipmap variants in GL, so mipmapped plays no part here.
    api.SamplerParameteri (samplerName, GL_TEXTURE_MAG_FILTER, parameters.magnificationFilter.getValue() ? GL_LINEAR : GL_NEAREST);
    api.SamplerParameteri (samplerName, GL_TEXTURE_WRAP_S, toGLWrapMode (parameters.horizontalWrapMode.getValue()));
    api.SamplerParameteri (samplerName, GL_TEXTURE_WRAP_T, toGLWrapMode (parameters.verticalWrapMode.getValue()));
    api.SamplerParameteri (samplerName, GL_TEXTURE_WRAP_R, toGLWrapMode (parameters.depthWrapMode.getValue()));

    if (gl->isSupported (GLFunctionTable::extTextureFilterAnisotropic))
    {
        const auto maximum = (juce::int64) gl->getMaxAnisotropy();
        auto anisotropy = (juce::int64) parameters.anisotropy.getValue();

        // With a hardware maximum of 16, a request for 32 becomes 16, a request for 8 stays 8, and
        // 0 or less becomes 1.
        if (anisotropy > 0 && maximum < anisotropy)
        {
            anisotropy = maximum;

            // exchange returns the earlier value, so of several threads clamping at once just one
            // sees false and warns.
            if (! anisotropyWarningGiven.exchange (true))
            {
                auto& executionContext = zek::getCurrentExecutionContext();
                const zek::ScopedExecutionSection section (executionContext, "SamplingParameters");
                executionContext.warning ("Your hardware maximum texture anisotropy is " + juce::String (maximum));
            }
        }
        else if (anisotropy <= 0)
        {
            // GL rejects values below 1; 1 means plain isotropic filtering.
            anisotropy = 1;
        }

        api.SamplerParameteri (samplerName, GL_TEXTURE_MAX_ANISOTROPY_EXT, (GLint) anisotropy);
    }

    api.SamplerParameteri (samplerName, GL_TEXTURE_COMPARE_MODE,
                           parameters.compareWithDepth.getValue() ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
}

void GLSamplingParameters::destroy()
{
    auto* gl = currentFunctionTable (context);

    if (gl == nullptr || samplerName == 0)
        return;

    // Units whose binding the cache does not know are asked once; the active unit comes back.
    const auto units = gl->getMaxTextureUnits();

    // Unbinding through the table, before the delete, keeps its record of bindings from naming a
    // sampler that is gone.
    for (GLint unit = 0; unit < units; ++unit)
        if (gl->getBoundSampler ((GLenum) (GL_TEXTURE0 + unit)) == samplerName)
            gl->bindSampler ((GLenum) (GL_TEXTURE0 + unit), 0);

    gl->gl().DeleteSamplers (1, &samplerName);
    // Zero turns a second destroy, such as the destructor's, into no work.
    samplerName = 0;
}

} // namespace graphics
