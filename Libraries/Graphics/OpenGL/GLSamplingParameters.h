#pragma once

#include <glad/gl.h>
#include <juce_core/juce_core.h>

namespace graphics
{

class GLGraphicsContext;
class SamplingParameters;

//==============================================================================
/**
    The GL sampler object of one SamplingParameters value in one graphics context: filters, wrap
    modes, anisotropy (clamped to the hardware's maximum) and depth comparison. Samplers are shared
    between the native contexts of a graphics context; every call works on the native context current
    on the calling thread, and does nothing without one.

    Made and kept by the context's SamplingParametersManager, on its rendering thread.
*/
class GLSamplingParameters
{
public:
    explicit GLSamplingParameters (GLGraphicsContext& context);
    /** destroy() when a sampler exists. */
    virtual ~GLSamplingParameters();

    /** Makes the sampler and applies parameters; false when no sampler name could be had. */
    bool create (const SamplingParameters& parameters, bool mipmapped);
    /** Sets the sampler's state from parameters for a texture with (mipmapped) or without mipmaps.
        An anisotropy above the hardware's maximum is clamped to it, and the first such clamp of the
        process is reported as the warning "Your hardware maximum texture anisotropy is " and the
        maximum, in the section "SamplingParameters". */
    void apply (const SamplingParameters& parameters, bool mipmapped);
    /** Unbinds the sampler from every texture unit that has it, then deletes it. */
    void destroy();

    GLuint getGLName() const noexcept                       { return samplerName; }
    bool isMipmapped() const noexcept                       { return mipmapped; }
    /** The numChanges of the parameters at the last application; -1 before. */
    juce::int64 getAppliedVersion() const noexcept          { return appliedVersion; }
    void setAppliedVersion (juce::int64 version) noexcept   { appliedVersion = version; }

    /** GL's wrap mode of a TextureWrapMode value (GL_REPEAT for another value). */
    static GLint toGLWrapMode (juce::int64 wrapMode) noexcept;
    /** Lets the next clamp of the process report its warning again (for tests). */
    static void resetAnisotropyWarning() noexcept;

private:
    GLGraphicsContext& context;
    juce::int64 appliedVersion = -1;
    GLuint samplerName = 0;
    bool mipmapped = false;

    JUCE_DECLARE_NON_COPYABLE (GLSamplingParameters)
};

} // namespace graphics
