#pragma once

#include "Zek/Core/Hook.h"

#include <glad/gl.h>
#include <juce_core/juce_core.h>

#include <array>

namespace zek
{
class Class;
class Object;
}

namespace graphics
{

class GLFunctionTable;
class GLGraphicsContext;
class GLProgram;
class SamplingParameters;
struct GLProgramUniform;

/** Uploads value into uniform of program (whose context is current): true when the uniform holds
    the value afterwards; false, with nothing uploaded, when the value cannot be bound. */
using GLUniformSetter = bool (*) (GLProgram& program, GLFunctionTable& table, GLProgramUniform& uniform,
                                  zek::Object& value);

//==============================================================================
/**
    One active uniform of a linked program, filled once per link: what the driver reports of it, the
    setter and value class its type calls for, and the last value uploaded through the setter (so
    that an unchanged value makes no GL call).
*/
struct GLProgramUniform
{
    juce::String name;
    GLenum type = 0;
    GLint size = 0;
    GLint location = -1;
    GLUniformSetter setter = nullptr;
    /** The class a bound value must inherit from; null when the type takes none. */
    zek::Class* valueClass = nullptr;

    /** A value was uploaded through the setter; cachedValue holds it as uploaded (a boolean, up to
        four 32-bit integers or floats, a 3x3 or 4x4 float matrix, or a sampler's texture unit). */
    bool cached = false;
    std::array<unsigned char, 64> cachedValue {};
};

//==============================================================================
// What a uniform's OpenGL type token calls for. Any thread.

/** The GLSL name of the type ("usampler1DArray"); "<unkown type>" outside the table. */
juce::String getUniformTypeName (GLenum type);
/** The class that a value bound to a uniform of the type must have; null when none is expected. */
zek::Class* getUniformValueClass (GLenum type);
/** The setter of the type; null when the type has none. */
GLUniformSetter getUniformSetter (GLenum type);
/** True for the texture samplers (buffer samplers and unsigned vectors excluded). */
bool isSamplerType (GLenum type) noexcept;
/** True for the three buffer samplers. */
bool isBufferSamplerType (GLenum type) noexcept;
/** The type name, "(" + the value class's name + ") " when there is one, then the uniform's name:
    "vec4(Vector4d) color"; without value class the type name directly followed by the name. */
juce::String getUniformDescription (const GLProgramUniform& uniform);

/** Replaces, while installed, the context's sampling-parameters manager as the lender of the GL
    sampler objects that sampler uniforms bind (with or without mipmaps); 0 makes the setter answer
    false. Called on the rendering thread. */
inline zek::Hook<GLuint (GLGraphicsContext& context, SamplingParameters& parameters, bool useMipmaps)> samplerObjectLookup;

} // namespace graphics
