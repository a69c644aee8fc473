/*
 * Maps the OpenGL type token of a uniform to its GLSL name, to the class its values must have and
 * to the setter that uploads them. A setter checks the value's class, converts the value to the
 * form GL takes and compares that with the uniform's cachedValue; it calls GL and refills the
 * cache only when they differ. Sampler setters first put the texture on the unit that the program
 * assigned to the uniform's location, then send the unit's number through the same cache. The
 * glUniform calls act on the program in use, so the uniform's own program must be in use when a
 * setter runs.
 */
#include "Graphics/OpenGL/GLProgramUniform.h"

#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLBufferManager.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/GLPixelBuffers.h"
#include "Graphics/OpenGL/GLProgram.h"
#include "Graphics/OpenGL/GLSamplingParameters.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/Type/IVector2d.h"
#include "Graphics/Type/IVector3d.h"
#include "Graphics/Type/IVector4d.h"
#include "Graphics/Type/Matrix3d.h"
#include "Graphics/Type/Matrix4d.h"
#include "Graphics/Type/Vector2d.h"
#include "Graphics/Type/Vector3d.h"
#include "Graphics/Type/Vector4d.h"
#include "Graphics/Type/VectorComponents.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/ResizableBuffer.h"
#include "Zek/Standard/VectorBuffer.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace graphics
{

namespace
{
    //==============================================================================
    // The GLSL names of the type tokens, by ranges of consecutive tokens.
    struct TypeNameRange
    {
        // The token of names[0]; the token of names[i] is first + i, so the position of a name in
        // its list decides which type it stands for.
        GLenum first;
        std::initializer_list<const char*> names;
    };

    // Tokens must stay consecutive within a range: a name inserted or left out shifts all those
    // after it. A token without a name inside a range needs a null entry to hold its place.
    const TypeNameRange typeNameRanges[] =
    {
        { 0x1404, { "int", "uint", "float" } },
        { 0x140A, { "double" } },
        { 0x8B50, { "vec2", "vec3", "vec4", "ivec2", "ivec3", "ivec4", "bool", "bvec2", "bvec3", "bvec4",
                    "mat2", "mat3", "mat4", "sampler1D", "sampler2D", "sampler3D", "samplerCube",
                    "sampler1DShadow", "sampler2DShadow", "sampler2DRect", "sampler2DRectShadow",
                    "mat2x3", "mat2x4", "mat3x2", "mat3x4", "mat4x2", "mat4x3" } },
        { 0x8DC0, { "sampler1DArray", "sampler2DArray", "samplerBuffer", "sampler1DArrayShadow",
                    "sampler2DArrayShadow", "samplerCubeShadow", "uvec2", "uvec3", "uvec4",
                    "isampler1D", "isampler2D", "isampler3D", "isamplerCube", "isampler2DRect",
                    "isampler1DArray", "isampler2DArray", "isamplerBuffer", "usampler1D", "usampler2D",
                    "usampler3D", "usamplerCube", "usampler2DRect", "usampler1DArray", "usampler2DArray",
                    "usamplerBuffer" } },
        { 0x8F46, { "dmat2", "dmat3", "dmat4", "dmat2x3", "dmat2x4", "dmat3x2", "dmat3x4", "dmat4x2", "dmat4x3" } },
        { 0x8FFC, { "dvec2", "dvec3", "dvec4" } },
        { 0x900C, { "samplerCubeArray", "samplerCubeArrayShadow" } },
        // The image types; the three cube-map-array images (0x9054, 0x905F, 0x906A) have no name here.
        { 0x904C, { "image1D", "image2D", "image3D", "image2DRect", "imageCube", "imageBuffer", "image1DArray",
                    "image2DArray", nullptr, "image2DMS", "image2DMSArray", "iimage1D", "iimage2D", "iimage3D",
                    "iimage2DRect", "iimageCube", "iimageBuffer", "iimage1DArray", "iimage2DArray", nullptr,
                    "iimage2DMS", "iimage2DMSArray", "uimage1D", "uimage2D", "uimage3D", "uimage2DRect",
                    "uimageCube", "uimageBuffer", "uimage1DArray", "uimage2DArray", nullptr, "uimage2DMS",
                    "uimage2DMSArray" } },
        { 0x9108, { "sampler2DMS", "isampler2DMS", "usampler2DMS", "sampler2DMSArray", "isampler2DMSArray",
                    "usampler2DMSArray" } },
        { 0x92DB, { "atomic_uint" } },
    };

    //==============================================================================
    // The cached value of an entry, read and written as the type it was uploaded as.
    template <typename Value, size_t count>
    bool cacheHolds (const GLProgramUniform& uniform, const std::array<Value, count>& values)
    {
        // The largest value is a 4x4 float matrix, 16 * 4 = 64 bytes, which fills cachedValue
        // exactly; a bigger type must not compile.
        static_assert (sizeof (Value) * count <= sizeof (uniform.cachedValue));
        // The cached flag comes first: cachedValue starts as zeros, so without the flag a first
        // value of 0 would pass as already uploaded.
        return uniform.cached && std::memcmp (uniform.cachedValue.data(), values.data(), sizeof (Value) * count) == 0;
    }

    // To be called only after the GL call with the same values, since from then on an equal value
    // is skipped. Linking resets a program's uniforms to zero, so an entry filled here must not be
    // carried over to a new link.
    template <typename Value, size_t count>
    void storeInCache (GLProgramUniform& uniform, const std::array<Value, count>& values)
    {
        // Only the first sizeof (Value) * count bytes are written and the rest keep what they had.
        // That does no harm because a uniform has one type, so its setter compares the same number
        // of bytes each time.
        std::memcpy (uniform.cachedValue.data(), values.data(), sizeof (Value) * count);
        uniform.cached = true;
    }

    // Floats compare as numbers (a byte comparison would tell 0 and -0 apart); a NaN never matches.
    template <size_t count>
    bool cacheHoldsFloats (const GLProgramUniform& uniform, const std::array<GLfloat, count>& values)
    {
        // Nothing uploaded yet, so no value counts as held, not even zero.
        if (! uniform.cached)
            return false;

        // The bytes are copied into real floats before the comparison, because cachedValue is an
        // array of unsigned char with no alignment or type of its own for floats.
        GLfloat cachedFloats[count];
        std::memcpy (cachedFloats, uniform.cachedValue.data(), sizeof (cachedFloats));

        // Written as "not equal" through == so that a NaN on either side ends in false and the
        // value is uploaded again on each call. With 0 cached, a new -0 compares equal and the
        // uniform keeps 0.
        for (size_t i = 0; i < count; ++i)
            if (! (cachedFloats[i] == values[i]))
                return false;

        return true;
    }

    //==============================================================================
    bool setBoolean (GLProgram&, GLFunctionTable& table, GLProgramUniform& uniform, zek::Object& value)
    {
        // A null from the cast means a value of another class: the setter answers false before it
        // touches GL or the cache, as the other setters here do.
        auto* boolean = dynamic_cast<zek::Boolean*> (&value);
        if (boolean == nullptr)
            return false;

        // GL has no entry point for booleans; a bool uniform takes an integer, where 0 is false
        // and anything else true. Sending just 0 or 1 also gives each state a single cached form.
        const std::array<GLint, 1> values { boolean->getValue() ? 1 : 0 };
        if (! cacheHolds (uniform, values))
        {
            table.gl().Uniform1i (uniform.location, values[0]);
            storeInCache (uniform, values);
        }
        return true;
    }

    // Serves both int and uint uniforms. The value is cached as a signed integer in either case,
    // which is enough to detect a change because the type of a uniform stays the same.
    bool setInteger (GLProgram&, GLFunctionTable& table, GLProgramUniform& uniform, zek::Object& value)
    {
        auto* integer = dynamic_cast<zek::Integer*> (&value);
        if (integer == nullptr)
            return false;

        // For a uint uniform the bits are reinterpreted at the upload: -1 would arrive in the
        // shader as 4294967295.
        const std::array<GLint, 1> values { integer->getValue() };
        if (! cacheHolds (uniform, values))
        {
            // An unsigned uniform takes only the unsigned entry point: glUniform1i would be refused
            // with GL_INVALID_OPERATION and leave the old value.
            if (uniform.type == GL_UNSIGNED_INT)
                table.gl().Uniform1ui (uniform.location, (GLuint) values[0]);
            else
                table.gl().Uniform1i (uniform.location, values[0]);

            storeInCache (uniform, values);
        }
        return true;
    }

    bool setFloat (GLProgram&, GLFunctionTable& table, GLProgramUniform& uniform, zek::Object& value)
    {
        auto* real = dynamic_cast<zek::Real*> (&value);
        if (real == nullptr)
            return false;

        // The conversion to single precision comes before the comparison, so two values that round
        // to the same float count as unchanged and cause one upload.
        const std::array<GLfloat, 1> values { (GLfloat) real->getValue() };
        if (! cacheHoldsFloats (uniform, values))
        {
            table.gl().Uniform1f (uniform.location, values[0]);
            storeInCache (uniform, values);
        }
        return true;
    }

    /** The components of a vector value of VectorClass, as floats (single precision) or integers;
        false for a value of another class. The 3D vector makes missing components as it is read. */
    template <class VectorClass, typename Value, size_t count>
    bool readComponents (zek::Object& value, std::array<Value, count>& values)
    {
        auto* vector = dynamic_cast<VectorClass*> (&value);
        if (vector == nullptr)
            return false;

        // Components are read by index from 0, so count must not exceed what getComponent of
        // VectorClass can answer; getUniformSetter pairs each class with its count.
        for (size_t i = 0; i < count; ++i)
            values[i] = (Value) getVectorComponentValue (vector->getComponent ((int) i));

        return true;
    }

    // The vector uploads of two to four components, floats or integers.
    template <size_t count>
    bool cacheMatches (const GLProgramUniform& uniform, const std::array<GLfloat, count>& values)  { return cacheHoldsFloats (uniform, values); }
    // Equal integers have equal bytes, so the byte comparison is exact here. The overload is
    // chosen by the array's element type, which lets setVector have one body for floats and
    // integers.
    template <size_t count>
    bool cacheMatches (const GLProgramUniform& uniform, const std::array<GLint, count>& values)    { return cacheHolds (uniform, values); }

    // The count is known at compile time, so only the call that fits is compiled; v[3] in the last
    // branch would be out of range for a shorter array.
    template <size_t count>
    void uploadVector (GladGLContext& gl, GLint location, const std::array<GLfloat, count>& v)
    {
        if constexpr (count == 2)       gl.Uniform2f (location, v[0], v[1]);
        else if constexpr (count == 3)  gl.Uniform3f (location, v[0], v[1], v[2]);
        else                            gl.Uniform4f (location, v[0], v[1], v[2], v[3]);
    }

    template <size_t count>
    void uploadVector (GladGLContext& gl, GLint location, const std::array<GLint, count>& v)
    {
        // Integer vectors need the entry points ending in i: GL refuses glUniform2f and its kin on
        // an ivec uniform with GL_INVALID_OPERATION.
        if constexpr (count == 2)       gl.Uniform2i (location, v[0], v[1]);
        else if constexpr (count == 3)  gl.Uniform3i (location, v[0], v[1], v[2]);
        else                            gl.Uniform4i (location, v[0], v[1], v[2], v[3]);
    }

    // One setter for the six vector types, with the class, element type and length fixed by
    // getUniformSetter. For a vec3, setVector<Vector3d, GLfloat, 3> reads three floats, compares
    // them as numbers and calls glUniform3f.
    template <class VectorClass, typename Value, size_t count>
    bool setVector (GLProgram&, GLFunctionTable& table, GLProgramUniform& uniform, zek::Object& value)
    {
        std::array<Value, count> values {};
        // values may be passed on only after this succeeds; on false it still holds the zeros of
        // its initialization.
        if (! readComponents<VectorClass> (value, values))
            return false;

        if (! cacheMatches (uniform, values))
        {
            uploadVector (table.gl(), uniform.location, values);
            storeInCache (uniform, values);
        }
        return true;
    }

    // The matrices hold their columns (glm's column-major order) and go up transposed: shader code
    // multiplies vectors from the left (v * M), which then applies the matrix as M · v does here.
    template <class MatrixClass, size_t count>
    bool setMatrix (GLProgram&, GLFunctionTable& table, GLProgramUniform& uniform, zek::Object& value)
    {
        auto* matrix = dynamic_cast<MatrixClass*> (&value);
        if (matrix == nullptr)
            return false;

        std::array<GLfloat, count> values {};
        // Copies the elements as floats in storage order, so count has to be the number of
        // elements of the class's matrix: 9 for 3x3, 16 for 4x4.
        std::memcpy (values.data(), glm::value_ptr (matrix->getMatrix()), sizeof (GLfloat) * count);

        if (! cacheHoldsFloats (uniform, values))
        {
            // GL_TRUE makes GL read the array row by row, which is the transposition. The cache
            // keeps the untransposed elements; that is consistent because values is compared in
            // the same order.
            if constexpr (count == 9)
                table.gl().UniformMatrix3fv (uniform.location, 1, GL_TRUE, values.data());
            else
                table.gl().UniformMatrix4fv (uniform.location, 1, GL_TRUE, values.data());
            storeInCache (uniform, values);
        }
        return true;
    }

    // A sampler uniform holds the number of a texture unit, not a texture. The unit belongs to the
    // location, so usually this calls GL once and later changes of texture only touch the binding.
    void uploadUnit (GLFunctionTable& table, GLProgramUniform& uniform, juce::int64 unit)
    {
        // The plain index, such as 3, and not the token GL_TEXTURE3: GL accepts only the index as
        // the value of a sampler uniform.
        const std::array<GLint, 1> values { (GLint) unit };
        if (! cacheHolds (uniform, values))
        {
            table.gl().Uniform1i (uniform.location, values[0]);
            storeInCache (uniform, values);
        }
    }

    // Binds texture to target on the unit, unless the table already knows it there. The unit it
    // activates stays active afterwards, so callers must not count on the earlier one.
    void bindTextureOnUnit (GLFunctionTable& table, GLenum target, GLenum unitToken, GLuint texture)
    {
        // No bindings are tracked for a target the table does not know; nothing is bound then, and
        // the caller gets no sign of it.
        auto* bindings = table.getTextureBindings (target);
        if (bindings == nullptr || bindings->getBoundTexture (unitToken) == texture)
            return;

        // glBindTexture works on the active unit, so the switch has to come before the bind. It is
        // skipped when the unit is already active.
        if (table.getActiveTexture() != unitToken)
            table.setActiveTexture (unitToken);

        bindings->bindTexture (texture);
    }

    // The target follows from the class of the value, not from the uniform's type, so a sampler2D
    // and a sampler2DShadow uniform both get GL_TEXTURE_2D from a Sampler2d. 0 stands for a class
    // not listed, and makes setTexture answer false.
    GLenum getSamplerTarget (zek::Object& value)
    {
        if (dynamic_cast<Sampler1d*> (&value) != nullptr)          return GL_TEXTURE_1D;
        if (dynamic_cast<Sampler2d*> (&value) != nullptr)          return GL_TEXTURE_2D;
        if (dynamic_cast<Sampler3d*> (&value) != nullptr)          return GL_TEXTURE_3D;
        if (dynamic_cast<SamplerCube*> (&value) != nullptr)        return GL_TEXTURE_CUBE_MAP;
        if (dynamic_cast<Sampler2dArray*> (&value) != nullptr)     return GL_TEXTURE_2D_ARRAY;
        if (dynamic_cast<SamplerRectangle*> (&value) != nullptr)   return GL_TEXTURE_RECTANGLE;
        return 0;
    }

    // Collects texture, unit, sampler object and target first and changes bindings only when all
    // the required ones are there, so a false leaves the units and the uniform as they were.
    bool setTexture (GLProgram& program, GLFunctionTable& table, GLProgramUniform& uniform, zek::Object& value)
    {
        auto* sampler = dynamic_cast<SamplerPixelBuffer*> (&value);
        auto* context = program.getContext();
        if (sampler == nullptr || context == nullptr)
            return false;

        auto* pixelBuffer = dynamic_cast<PixelBuffer*> (sampler->getPixelBufferPointer().get());
        // Stays 0 when the sampler has no pixel buffer or the buffer has no GL side. The setter
        // still goes on: binding 0 removes the earlier texture from the unit, so that the shader
        // does not keep reading it.
        GLuint texture = 0;
        if (pixelBuffer != nullptr)
            if (auto* glSide = pixelBuffer->getGLPixelBuffer())
                texture = glSide->getTextureId (table);

        const auto unit = program.getUnitForLocation (uniform.location);
        // A negative unit means the program has none for this location; GL_TEXTURE0 + unit would
        // name no valid unit.
        if (unit < 0)
            return false;

        // The sampler object depends on this as well as on the parameters: a mipmap filter on a
        // texture without its mipmap levels makes the texture incomplete. Without a pixel buffer
        // the answer is false.
        const auto useMipmaps = pixelBuffer != nullptr && pixelBuffer->hasMipmaps();
        GLuint samplerObject = 0;

        // An installed hook replaces the manager completely: when it gives 0 there is no second
        // try with the context's own sampling parameters.
        if (samplerObjectLookup.get() != nullptr)
            samplerObject = samplerObjectLookup.callOr (0, *context, sampler->samplingParameters, useMipmaps);
        else if (auto* managed = context->getSamplingParameters (sampler->samplingParameters, useMipmaps))
            samplerObject = managed->getGLName();

        // Sampler object 0 would mean "use the texture's own parameters" to GL, so it is treated
        // as a failure and not bound.
        if (samplerObject == 0)
            return false;

        const auto target = getSamplerTarget (value);
        if (target == 0)
            return false;

        const auto unitToken = (GLenum) (GL_TEXTURE0 + unit);
        // A sampler object is bound to a unit by its token without making that unit active, so
        // this can precede the switch in bindTextureOnUnit.
        if (table.getBoundSampler (unitToken) != samplerObject)
            table.bindSampler (unitToken, samplerObject);

        bindTextureOnUnit (table, target, unitToken, texture);
        uploadUnit (table, uniform, unit);
        return true;
    }

    // Setter of samplerBuffer, isamplerBuffer and usamplerBuffer. It binds a buffer texture to the
    // unit and no sampler object, since texel fetches from a buffer use no filtering or wrapping.
    bool setBufferTexture (GLProgram& program, GLFunctionTable& table, GLProgramUniform& uniform, zek::Object& value)
    {
        auto* buffer = dynamic_cast<zek::Buffer*> (&value);
        auto* context = program.getContext();
        if (buffer == nullptr || context == nullptr)
            return false;

        std::shared_ptr<GLBuffer> glBuffer;
        const zek::BufferLayout* layout = nullptr;

        // An adapter already stands for a GL buffer and brings its layout along, so nothing goes
        // through the buffer manager. Any other buffer is fetched from the manager.
        if (auto* adapter = dynamic_cast<GLBufferAdapter*> (buffer))
        {
            glBuffer = adapter->getGLBuffer();
            layout = adapter->getLayout();
        }
        else
        {
            glBuffer = context->getBufferManager().getUpToDateBuffer (*buffer, uniform.name, BufferType::samplerBuffer,
                                                                      BufferUsage::staticDraw);
            // Of the buffers that are not adapters, only a resizable one supplies a layout here;
            // for another kind layout stays null and the setter answers false below.
            if (auto* resizable = dynamic_cast<zek::ResizableBuffer*> (buffer))
                layout = &resizable->getLayout();
        }

        if (glBuffer == nullptr || layout == nullptr)
            return false;

        // The layout is needed because a buffer texture has an element format of its own, which
        // the buffer's bytes alone do not tell.
        const auto texture = glBuffer->getTextureBuffer (*layout);
        if (texture == 0)
            return false;

        const auto unit = program.getUnitForLocation (uniform.location);
        if (unit < 0)
            return false;

        bindTextureOnUnit (table, GL_TEXTURE_BUFFER, (GLenum) (GL_TEXTURE0 + unit), texture);
        uploadUnit (table, uniform, unit);
        return true;
    }

    // Both ends belong to the range.
    bool isIn (GLenum type, GLenum first, GLenum last) noexcept     { return type >= first && type <= last; }
}

//==============================================================================
juce::String getUniformTypeName (GLenum type)
{
    // The ranges do not overlap, so the first that contains the type is the right one. For 0x8B52
    // that is the range from 0x8B50, and entry 2 gives "vec4".
    for (auto& range : typeNameRanges)
    {
        if (type >= range.first && type < range.first + (GLenum) range.names.size())
        {
            // A null entry ends the search as well, so 0x9054, entry 8 of the range from 0x904C,
            // gets the same text as a token outside the table.
            if (auto* name = range.names.begin()[type - range.first])
                return name;

            break;
        }
    }

    return "<unkown type>";
}

bool isSamplerType (GLenum type) noexcept
{
    // The gaps are deliberate exclusions: 0x8DC2, 0x8DD0 and 0x8DD8 are the buffer samplers,
    // 0x8DC6 to 0x8DC8 the unsigned vectors. The cube map arrays 0x900C and 0x900D are not listed,
    // so they have a name but no setter.
    return isIn (type, 0x8B5D, 0x8B64) || type == 0x8DC0 || type == 0x8DC1 || isIn (type, 0x8DC3, 0x8DC5)
        || isIn (type, 0x8DC9, 0x8DCF) || isIn (type, 0x8DD1, 0x8DD7) || isIn (type, 0x9108, 0x910D);
}

bool isBufferSamplerType (GLenum type) noexcept
{
    return type == GL_SAMPLER_BUFFER || type == GL_INT_SAMPLER_BUFFER || type == GL_UNSIGNED_INT_SAMPLER_BUFFER;
}

// Null does not imply that there is no setter: isampler2D has no value class here, yet
// getUniformSetter gives it setTexture. A shadow sampler shares the class of its plain form, as
// the comparison is a matter of the sampling parameters.
zek::Class* getUniformValueClass (GLenum type)
{
    switch (type)
    {
        case GL_BOOL:                       return zek::BooleanClass::getInstance();
        case GL_INT:                        return zek::IntegerClass::getInstance();
        case GL_UNSIGNED_INT:               return zek::PositiveIntegerClass::getInstance();
        case GL_FLOAT:                      return zek::RealClass::getInstance();
        case GL_FLOAT_VEC2:                 return Vector2dClass::getInstance();
        case GL_FLOAT_VEC3:                 return Vector3dClass::getInstance();
        case GL_FLOAT_VEC4:                 return Vector4dClass::getInstance();
        case GL_INT_VEC2:                   return IVector2dClass::getInstance();
        case GL_INT_VEC3:                   return IVector3dClass::getInstance();
        case GL_INT_VEC4:                   return IVector4dClass::getInstance();
        case GL_FLOAT_MAT3:                 return Matrix3dClass::getInstance();
        case GL_FLOAT_MAT4:                 return Matrix4dClass::getInstance();
        case GL_SAMPLER_1D:                 return Sampler1dClass::getInstance();
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW:          return Sampler2dClass::getInstance();
        case GL_SAMPLER_3D:                 return Sampler3dClass::getInstance();
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_CUBE_SHADOW:        return SamplerCubeClass::getInstance();
        case GL_SAMPLER_2D_RECT:
        case GL_SAMPLER_2D_RECT_SHADOW:     return SamplerRectangleClass::getInstance();
        case GL_SAMPLER_2D_ARRAY:
        case GL_SAMPLER_2D_ARRAY_SHADOW:    return Sampler2dArrayClass::getInstance();
        case GL_SAMPLER_BUFFER:             return zek::BufferClass::getInstance();
        case GL_INT_SAMPLER_BUFFER:         return zek::Int32BufferClass::getInstance();
        case GL_UNSIGNED_INT_SAMPLER_BUFFER: return zek::UInt32BufferClass::getInstance();
        default:                            return nullptr;
    }
}

// A type added to getUniformValueClass needs its setter here too, and the setter must cast to a
// class that the value class produces.
GLUniformSetter getUniformSetter (GLenum type)
{
    switch (type)
    {
        case GL_BOOL:           return setBoolean;
        case GL_INT:
        case GL_UNSIGNED_INT:   return setInteger;
        case GL_FLOAT:          return setFloat;
        case GL_FLOAT_VEC2:     return setVector<Vector2d, GLfloat, 2>;
        case GL_FLOAT_VEC3:     return setVector<Vector3d, GLfloat, 3>;
        case GL_FLOAT_VEC4:     return setVector<Vector4d, GLfloat, 4>;
        case GL_INT_VEC2:       return setVector<IVector2d, GLint, 2>;
        case GL_INT_VEC3:       return setVector<IVector3d, GLint, 3>;
        case GL_INT_VEC4:       return setVector<IVector4d, GLint, 4>;
        case GL_FLOAT_MAT3:     return setMatrix<Matrix3d, 9>;
        case GL_FLOAT_MAT4:     return setMatrix<Matrix4d, 16>;
        default:                break;
    }

    // The two sampler tests have no type in common, so their order is free. What passes neither,
    // such as bvec2, mat2 or an image type, has no setter.
    if (isBufferSamplerType (type))
        return setBufferTexture;

    if (isSamplerType (type))
        return setTexture;

    return nullptr;
}

juce::String getUniformDescription (const GLProgramUniform& uniform)
{
    auto text = getUniformTypeName (uniform.type);

    if (uniform.valueClass != nullptr)
        text << "(" << uniform.valueClass->getClassExpressionText() << ") ";

    return text + uniform.name;
}

} // namespace graphics
