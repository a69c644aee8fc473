// Uniform types and their setters: type names and value classes by token, the uploads a setter
// makes (none for an unchanged value), sampler units in enumeration order and the limit on them.

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLPixelBuffers.h"
#include "Graphics/OpenGL/GLSamplingParameters.h"
#include "Graphics/OpenGL/Tests/GLProgramTestSupport.h"
#include "Graphics/Type/IVector3d.h"
#include "Graphics/Type/Matrix4d.h"
#include "Graphics/Type/Vector4d.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/Buffer.h"
#include "Zek/Standard/VectorBuffer.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

// Links small GLSL programs in a real context, pushes values through the uniform setters and
// compares what arrives with what GL or the function table reports. The fixture owns the linked
// program, and its helpers find a uniform by name and call its setter, so a test has to link
// before it uses them. Two scoped classes swap entries of the GL function table, one to count
// uploads and one to fake limits. They keep the real functions in statics that their replacements
// call, and put the table back when they go out of scope.
TEST (GLUniformTypes, NamesValueClassesAndSetterKindsFollowTheToken)
{
    // The flags are separate answers: samplerBuffer is a buffer sampler but not a sampler, and
    // samplerCubeArrayShadow has a name yet is neither and has no setter.
    struct Case { GLenum type; const char* name; bool sampler, bufferSampler, setter; };
    const Case cases[] =
    {
        { 0x1404, "int", false, false, true },
        { 0x1405, "uint", false, false, true },
        { 0x140A, "double", false, false, false },
        { 0x8B52, "vec4", false, false, true },
        { 0x8B56, "bool", false, false, true },
        { 0x8B5A, "mat2", false, false, false },
        { 0x8B61, "sampler1DShadow", true, false, true },
        { 0x8B64, "sampler2DRectShadow", true, false, true },
        { 0x8B6A, "mat4x3", false, false, false },
        { 0x8DC2, "samplerBuffer", false, true, true },
        { 0x8DC6, "uvec2", false, false, false },
        { 0x8DD0, "isamplerBuffer", false, true, true },
        { 0x8DD6, "usampler1DArray", true, false, true },
        { 0x8DD8, "usamplerBuffer", false, true, true },
        { 0x8F4E, "dmat4x3", false, false, false },
        { 0x8FFE, "dvec4", false, false, false },
        { 0x900D, "samplerCubeArrayShadow", false, false, false },
        { 0x904C, "image1D", false, false, false },
        { 0x9054, "<unkown type>", false, false, false },
        { 0x9055, "image2DMS", false, false, false },
        { 0x905F, "<unkown type>", false, false, false },
        { 0x906A, "<unkown type>", false, false, false },
        { 0x906C, "uimage2DMSArray", false, false, false },
        { 0x9108, "sampler2DMS", true, false, true },
        { 0x910D, "usampler2DMSArray", true, false, true },
        { 0x92DB, "atomic_uint", false, false, false },
        { 0, "<unkown type>", false, false, false },
        { 0x906D, "<unkown type>", false, false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (getUniformTypeName (c.type), c.name);
        EXPECT_EQ (isSamplerType (c.type), c.sampler);
        EXPECT_EQ (isBufferSamplerType (c.type), c.bufferSampler);
        // Only the presence of a setter is compared here; what the setters do is tested with
        // linked programs below.
        EXPECT_EQ (getUniformSetter (c.type) != nullptr, c.setter);
    }
}

class GLProgramUniformTest : public test::GLProgramTest
{
protected:
    // Null until the first link(), and replaced by each later one; uniform() and set() dereference
    // it without a check.
    std::unique_ptr<GLProgram> program;

    void TearDown() override
    {
        // The program and the sampler name are released before the base class tears down, as gl()
        // is still needed here.
        program.reset();
        samplerObjectLookup.remove (makeSampler);
        samplerObjectLookup.remove (noSampler);
        if (sampler != 0)
            gl().DeleteSamplers (1, &sampler);
        GLProgramTest::TearDown();
    }

    /** Links a program of the plain vertex shader and a fragment shader of body. */
    GLProgram& link (const juce::String& fragmentSource, bool expectLinked = true)
    {
        GLProgramDescription description;
        description.usedAttributes = { "position", "texCoord" };
        description.usedOutputs = { "color" };
        // The description keeps addresses, so the shaders that compile() returns must live until
        // link() is done.
        description.shaders = { &compile (GL_VERTEX_SHADER, test::plainVertexSource),
                                &compile (GL_FRAGMENT_SHADER, fragmentSource) };
        // A new program on each call destroys the last one, and with it the uniforms that earlier
        // references point to.
        program = std::make_unique<GLProgram>();
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value, and a test of a failing link has to go on and look at the status.
        EXPECT_EQ (program->link (*context, description, {}), expectLinked) << program->getLinkStatus().getMessage();
        // glUniform calls write to the program in use, so it must be current before a setter runs.
        // A failed link has identifier 0 and leaves the current program alone.
        if (program->getIdentifier() != 0)
            table().useProgram (program->getIdentifier());
        return *program;
    }

    // Returns the program's own entry and not a copy, so what a setter stores there, such as the
    // cached flag, is seen by the next call.
    GLProgramUniform& uniform (const juce::String& name)
    {
        for (auto& u : program->getUniforms())
            if (u.name == name)
                return u;
        ADD_FAILURE() << "no uniform " << name;
        // Static, so that the reference stays valid after the return. The failure is already
        // recorded, and the test can run on to its end.
        static GLProgramUniform none;
        return none;
    }

    // False means either that the type has no setter or that the setter refused the value; a test
    // that must tell them apart has to look at u.setter.
    bool set (const juce::String& name, zek::Object& value)
    {
        auto& u = uniform (name);
        return u.setter != nullptr && u.setter (*program, table(), u, value);
    }

    // Static because makeSampler is a plain function without an object to read it from.
    static inline GLuint sampler = 0;
    static GLuint makeSampler (GLGraphicsContext&, SamplingParameters&, bool)    { return sampler; }
    // Name 0 stands for a lookup that has no sampler object to lend.
    static GLuint noSampler (GLGraphicsContext&, SamplingParameters&, bool)      { return 0; }
};

/** Counts the uniform uploads of a table while it lives. */
class ScopedUniformCallCounter
{
public:
    // Replaces six upload functions; uploads through others are not counted. Counters must not be
    // nested: a second one would save the counting lambdas as the originals, and these would then
    // call themselves without end.
    explicit ScopedUniformCallCounter (GladGLContext& glToCount) : gl (glToCount), saved (glToCount)
    {
        // Set before the swap, as the lambdas forward to it. They capture nothing, since a table
        // entry is a plain function pointer, so the originals and the count are static.
        original() = saved;
        count() = 0;
        gl.Uniform1i = [] (GLint l, GLint v) { ++count(); original().Uniform1i (l, v); };
        gl.Uniform1ui = [] (GLint l, GLuint v) { ++count(); original().Uniform1ui (l, v); };
        gl.Uniform1f = [] (GLint l, GLfloat v) { ++count(); original().Uniform1f (l, v); };
        gl.Uniform4f = [] (GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d) { ++count(); original().Uniform4f (l, a, b, c, d); };
        gl.Uniform3i = [] (GLint l, GLint a, GLint b, GLint c) { ++count(); original().Uniform3i (l, a, b, c); };
        gl.UniformMatrix4fv = [] (GLint l, GLsizei n, GLboolean t, const GLfloat* v) { ++count(); original().UniformMatrix4fv (l, n, t, v); };
    }

    // Puts back the whole table, so any other entry changed during the counter's life is undone
    // too.
    ~ScopedUniformCallCounter()     { gl = saved; }

    static int& count()             { static int calls = 0; return calls; }

private:
    GladGLContext& gl;
    GladGLContext saved;
    static GladGLContext& original()    { static GladGLContext table {}; return table; }
};

TEST_F (GLProgramUniformTest, AValueUploadsOnlyWhenItChangesInSinglePrecision)
{
    // Each uniform contributes to color, as a driver may drop an unused one and uniform() would
    // then not find it.
    link ("#version 330 core\nout vec4 color;\nuniform float gain;\nuniform vec4 tint;\nuniform ivec3 cells;\n"
          "uniform bool on;\nuniform uint count;\nuniform mat4 transform;\n"
          "void main() { color = transform * tint * gain * float (cells.x + int (count)) * (on ? 1.0 : 0.5); }\n");

    EXPECT_EQ (getUniformDescription (uniform ("tint")), "vec4(Vector4d) tint");
    EXPECT_EQ (uniform ("gain").valueClass, zek::RealClass::getInstance());
    EXPECT_EQ (uniform ("count").valueClass, zek::PositiveIntegerClass::getInstance());

    // Starts after the link, so that only uploads made by the setters are counted.
    ScopedUniformCallCounter counter (gl());
    zek::Real gain (0.5);
    EXPECT_TRUE (set ("gain", gain));
    EXPECT_TRUE (set ("gain", gain));
    // Floats just above 0.5 are about 6e-8 apart, so this double still becomes 0.5f. A comparison
    // in double precision would upload again.
    gain.setValue (0.5 + 1e-12);           // below single precision
    EXPECT_TRUE (set ("gain", gain));
    EXPECT_EQ (ScopedUniformCallCounter::count(), 1);

    Vector4d tint (1.0, 2.0, 3.0, 4.0);
    EXPECT_TRUE (set ("tint", tint));
    tint.w.setValue (4.0 + 1e-12);
    EXPECT_TRUE (set ("tint", tint));
    EXPECT_EQ (ScopedUniformCallCounter::count(), 2);
    // One changed component is enough: the vector goes up again with a single call, and the count
    // moves from 2 to 3.
    tint.z.setValue (3.5);
    EXPECT_TRUE (set ("tint", tint));
    EXPECT_EQ (ScopedUniformCallCounter::count(), 3);

    IVector3d cells (1, 2, 3);
    EXPECT_TRUE (set ("cells", cells));
    EXPECT_TRUE (set ("cells", cells));
    EXPECT_EQ (ScopedUniformCallCounter::count(), 4);

    // A value of another class is refused and uploads nothing.
    EXPECT_FALSE (set ("tint", gain));
    EXPECT_FALSE (set ("gain", tint));
    EXPECT_EQ (ScopedUniformCallCounter::count(), 4);

    // Room for a mat4, the largest type read back in these tests; a vec4 fills the first four and
    // a float only the first.
    GLfloat floats[16] {};
    gl().GetUniformfv (program->getIdentifier(), uniform ("tint").location, floats);
    EXPECT_EQ (std::vector<float> (floats, floats + 4), (std::vector<float> { 1.0f, 2.0f, 3.5f, 4.0f }));
    gl().GetUniformfv (program->getIdentifier(), uniform ("gain").location, floats);
    EXPECT_EQ (floats[0], 0.5f);
}

TEST_F (GLProgramUniformTest, BooleansUnsignedIntegersAndMatricesArriveAsTheShaderReadsThem)
{
    link ("#version 330 core\nout vec4 color;\nuniform bool on;\nuniform uint count;\nuniform mat4 transform;\n"
          "void main() { color = transform * vec4 (float (count)) * (on ? 1.0 : 0.5); }\n");

    // Starts at a value that neither check expects, so a query that writes nothing can't pass.
    GLint integer = -1;
    zek::Boolean on (true);
    EXPECT_TRUE (set ("on", on));
    gl().GetUniformiv (program->getIdentifier(), uniform ("on").location, &integer);
    EXPECT_EQ (integer, 1);
    on.setValue (false);
    EXPECT_TRUE (set ("on", on));
    gl().GetUniformiv (program->getIdentifier(), uniform ("on").location, &integer);
    EXPECT_EQ (integer, 0);

    zek::PositiveInteger count (41);
    EXPECT_TRUE (set ("count", count));
    EXPECT_TRUE (set ("count", count));
    GLuint unsignedValue = 0;
    gl().GetUniformuiv (program->getIdentifier(), uniform ("count").location, &unsignedValue);
    EXPECT_EQ (unsignedValue, 41u);
    // Catches a setter of the wrong kind: glUniform1i on a uint uniform raises
    // GL_INVALID_OPERATION.
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);

    // A translation goes up transposed, as shader code multiplies row vectors from the left
    // (v * M): its column 3 reaches the shader as row 3.
    Matrix4d transform (glm::mat4 (1.0f, 0, 0, 0,  0, 1.0f, 0, 0,  0, 0, 1.0f, 0,  5.0f, 6.0f, 7.0f, 1.0f));
    // Created after the other two uniforms were set, so the count of 1 belongs to the matrix
    // alone.
    ScopedUniformCallCounter counter (gl());
    EXPECT_TRUE (set ("transform", transform));
    EXPECT_TRUE (set ("transform", transform));
    EXPECT_EQ (ScopedUniformCallCounter::count(), 1);

    GLfloat floats[16] {};
    // GL returns the matrix by columns, so element (row r, column c) is floats[4 * c + r]. Row 3
    // is then at 3, 7, 11 and 15 and holds 5, 6, 7, 1. Without the transpose, floats[12] would be
    // 5 and not 0.
    gl().GetUniformfv (program->getIdentifier(), uniform ("transform").location, floats);
    EXPECT_EQ ((std::vector<float> { floats[3], floats[7], floats[11], floats[15] }), (std::vector<float> { 5.0f, 6.0f, 7.0f, 1.0f }));
    EXPECT_EQ (floats[12], 0.0f);
}

TEST_F (GLProgramUniformTest, SamplersTakeUnitsInEnumerationOrder)
{
    link ("#version 330 core\nout vec4 color;\nuniform float gain;\nuniform sampler2D first;\nuniform vec4 bias;\n"
          "uniform samplerBuffer second;\nuniform sampler3D third[2];\n"
          "void main() { color = texture (first, vec2 (0.0)) + texelFetch (second, 0) + texture (third[0], vec3 (0.0))"
          " + texture (third[1], vec3 (0.0)) * gain + bias; }\n");

    // Units are counted among samplers only: the test means something when other uniforms come
    // between them in the driver's order.
    ASSERT_FALSE (isSamplerType (program->getUniforms()[0].type)) << program->getUniforms()[0].name;

    // Moves on only at a sampler, so a gain or bias between two samplers leaves no gap in the
    // units.
    juce::uint64 expectedUnit = 0;
    int samplers = 0;
    for (auto& u : program->getUniforms())
    {
        SCOPED_TRACE (u.name);
        if (isSamplerType (u.type) || isBufferSamplerType (u.type))
        {
            EXPECT_EQ (program->getUnitForLocation (u.location), (juce::int64) expectedUnit++);
            ++samplers;
        }
        else
        {
            // -1 marks a location without a unit, which keeps it apart from the valid unit 0.
            EXPECT_EQ (program->getUnitForLocation (u.location), -1);
        }
    }

    EXPECT_EQ (samplers, 3);    // the array takes one unit
    EXPECT_EQ (program->getSamplerUnits().size(), 3u);
    // The value class follows the element type: samplerBuffer takes the plain buffer class here,
    // while isamplerBuffer takes the Int32 one in a later test.
    EXPECT_EQ (uniform ("second").valueClass, zek::BufferClass::getInstance());
    EXPECT_EQ (getUniformDescription (uniform ("first")), "sampler2D(Sampler2d) first");
}

TEST_F (GLProgramUniformTest, ASamplerBindsItsUnitOnlyWithASamplerObject)
{
    link ("#version 330 core\nout vec4 color;\nuniform sampler2D first;\nuniform sampler2D image;\n"
          "void main() { color = texture (first, vec2 (0.0)) + texture (image, vec2 (0.5)); }\n");

    Sampler2d value;                        // its pixel buffer is gone (never set)
    samplerObjectLookup.install (noSampler);
    EXPECT_FALSE (set ("image", value));    // no sampler object lent
    // A refused value must not count as the last one uploaded, or a later valid set could be
    // skipped as unchanged.
    EXPECT_FALSE (uniform ("image").cached);

    // The name has to exist before the lookup is used again, as makeSampler only returns what is
    // stored in sampler.
    gl().GenSamplers (1, &sampler);
    samplerObjectLookup.install (makeSampler);

    const auto unit = program->getUnitForLocation (uniform ("image").location);
    // Unit 1 matters: a fresh sampler uniform reads 0, so only a real upload can give the 1
    // checked below.
    ASSERT_EQ (unit, 1);
    EXPECT_TRUE (set ("image", value));
    EXPECT_EQ (table().getBoundSampler ((GLenum) (GL_TEXTURE0 + unit)), sampler);
    // Without a pixel buffer the set still succeeds: the sampler object is bound and the unit's
    // texture is 0.
    EXPECT_EQ (table().getTextureBindings (GL_TEXTURE_2D)->getBoundTexture ((GLenum) (GL_TEXTURE0 + unit)), 0u);
    GLint uploaded = -1;
    gl().GetUniformiv (program->getIdentifier(), uniform ("image").location, &uploaded);
    EXPECT_EQ (uploaded, 1);

    // With a texture, the texture is bound on the unit, and a second set changes nothing.
    std::unique_ptr<OwnedGLPixel2dBuffer> texture (context->createOwnedPixel2dBuffer ("image", test::rgbaBytes(), 4, 4, 0));
    ASSERT_NE (texture, nullptr);
    value.pixelBuffer.set (texture.get(), false);
    // Makes another unit active, so the setter has to reach unit 1 by itself.
    table().setActiveTexture (GL_TEXTURE0);
    EXPECT_TRUE (set ("image", value));
    const auto textureName = texture->getTextureId (table());
    EXPECT_NE (textureName, 0u);
    EXPECT_EQ (table().getTextureBindings (GL_TEXTURE_2D)->getBoundTexture ((GLenum) (GL_TEXTURE0 + unit)), textureName);
    GLint bound = 0;
    // The check above reads the table's record; this one asks the driver. GL_TEXTURE_BINDING_2D
    // reports on the active unit, so unit 1 must be active first.
    gl().ActiveTexture ((GLenum) (GL_TEXTURE0 + unit));
    gl().GetIntegerv (GL_TEXTURE_BINDING_2D, &bound);
    table().setActiveTexture (GL_TEXTURE0);
    EXPECT_EQ ((GLuint) bound, textureName);
    // The texture is declared after value and destroyed before it, so value lets go of it here.
    value.pixelBuffer.set (nullptr, false);

    // A value that is no sampler is refused.
    zek::Real other (1.0);
    EXPECT_FALSE (set ("first", other));
    EXPECT_FALSE (uniform ("first").cached);
}

TEST_F (GLProgramUniformTest, TheContextsSamplingParametersLendTheSamplerObjectByDefault)
{
    link ("#version 330 core\nout vec4 color;\nuniform sampler2D image;\n"
          "void main() { color = texture (image, vec2 (0.5)); }\n");

    Sampler2d value;
    const auto unit = program->getUnitForLocation (uniform ("image").location);
    ASSERT_GE (unit, 0);
    // No lookup function is installed in this test, so the sampler object has to come from the
    // context.
    EXPECT_TRUE (set ("image", value));

    auto* managed = context->getSamplingParameters (value.samplingParameters, false);
    ASSERT_NE (managed, nullptr);
    EXPECT_NE (managed->getGLName(), 0u);
    EXPECT_EQ (table().getBoundSampler ((GLenum) (GL_TEXTURE0 + unit)), managed->getGLName());
}

TEST_F (GLProgramUniformTest, ABufferSamplerViewsTheBuffersGLCopyOnItsUnit)
{
    // A plain uniform and a sampler are declared ahead of cells, so that its unit is expected to
    // be 1 and differs from the active unit 0.
    link ("#version 330 core\nout vec4 color;\nuniform float gain;\nuniform sampler2D first;\nuniform isamplerBuffer cells;\n"
          "void main() { color = vec4 (texelFetch (cells, 1)) * gain + texture (first, vec2 (0.0)); }\n");
    EXPECT_EQ (uniform ("cells").valueClass, zek::Int32BufferClass::getInstance());

    zek::Int32Buffer cells;
    cells.setNumElements (4, false);
    // The elements become 10, 11, 12 and 13, so the read at the end expects 11 at index 1.
    for (juce::uint64 i = 0; i < 4; ++i)
        cells[i] = (juce::int32) (10 + i);

    table().setActiveTexture (GL_TEXTURE0);
    ScopedUniformCallCounter counter (gl());
    EXPECT_TRUE (set ("cells", cells));
    EXPECT_TRUE (set ("cells", cells));
    // The one upload is the unit number; setting the same buffer again sends none.
    EXPECT_EQ (ScopedUniformCallCounter::count(), 1);

    // Unit 1, while unit 0 is the active one: the view must be bound where the shader reads it.
    const auto unit = program->getUnitForLocation (uniform ("cells").location);
    ASSERT_EQ (unit, 1);
    const auto texture = table().getTextureBindings (GL_TEXTURE_BUFFER)->getBoundTexture ((GLenum) (GL_TEXTURE0 + unit));
    ASSERT_NE (texture, 0u);

    // The texture views a GL buffer that holds the memory buffer's values.
    GLint buffer = 0;
    // The data store query reports on the buffer texture of the active unit, so unit 1 is made
    // active for it and the former unit put back.
    const auto previous = table().getActiveTexture();
    table().setActiveTexture ((GLenum) (GL_TEXTURE0 + unit));
    gl().GetIntegerv (GL_TEXTURE_BUFFER_DATA_STORE_BINDING, &buffer);
    table().setActiveTexture (previous);
    ASSERT_NE (buffer, 0);
    juce::int32 values[4] {};
    // The copy-read target serves for the read, so the buffer bindings used for drawing stay as
    // they are.
    gl().BindBuffer (GL_COPY_READ_BUFFER, (GLuint) buffer);
    gl().GetBufferSubData (GL_COPY_READ_BUFFER, 0, sizeof (values), values);
    gl().BindBuffer (GL_COPY_READ_BUFFER, 0);
    EXPECT_EQ (values[1], 11);

    // Not a buffer: refused.
    zek::Real other (1.0);
    EXPECT_FALSE (set ("cells", other));
}

/** Answers every GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS and GL_MAX_TEXTURE_IMAGE_UNITS query with 16,
    and the uniform-name length of a program with 0 when asked to. */
class ScopedFakeProgramLimits
{
public:
    // Like the counter, it must not be nested with its own kind, as its lambdas forward to a
    // shared static table.
    ScopedFakeProgramLimits (GLFunctionTable& tableToFake, bool emptyNames)
        : table (tableToFake), saved (tableToFake.gl())
    {
        original() = saved;
        names() = emptyNames;
        table.gl().GetIntegerv = [] (GLenum name, GLint* data)
        {
            // The real query runs first and only the chosen answers are overwritten, so other
            // names keep their true values.
            original().GetIntegerv (name, data);
            if (name == GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS || name == GL_MAX_TEXTURE_IMAGE_UNITS)
                *data = 16;
        };
        table.gl().GetProgramiv = [] (GLuint program, GLenum name, GLint* data)
        {
            original().GetProgramiv (program, name, data);
            if (name == GL_ACTIVE_UNIFORM_MAX_LENGTH && names())
                *data = 0;
        };
        // Limits that the table read earlier would hide the fake ones, so they are dropped once
        // the swap is done.
        table.resetCache();
    }

    ~ScopedFakeProgramLimits()
    {
        table.gl() = saved;
        // Comes after the real functions are back, so that the faked 16 doesn't last into later
        // queries.
        table.resetCache();
    }

private:
    GLFunctionTable& table;
    GladGLContext saved;
    static GladGLContext& original()    { static GladGLContext gl {}; return gl; }
    // True makes the name length read as 0; static, as the lambda that tests it has no captures.
    static bool& names()                { static bool value = false; return value; }
};

juce::String samplersSource (int count)
{
    juce::String source ("#version 330 core\nout vec4 color;\n");
    for (int i = 0; i < count; ++i)
        source << "uniform sampler2D s" << i << ";\n";
    // Adds up a sample from each sampler, so that all of them stay active and count at the link.
    // For a count of 2 the sum is vec4 (0.0) + texture (s0, ...) + texture (s1, ...).
    source << "void main() { color = vec4 (0.0)";
    for (int i = 0; i < count; ++i)
        source << " + texture (s" << i << ", vec2 (0.0))";
    return source + "; }\n";
}

TEST_F (GLProgramUniformTest, MoreSamplersThanUnitsFailTheLink)
{
    ScopedFakeProgramLimits limits (table(), false);
    // Proves that the fake is in effect; with a larger real limit, 17 samplers would not be too
    // many.
    ASSERT_EQ (table().getMaxTextureUnits(), 16);

    // Exactly as many samplers as units still links; the next call goes one over.
    link (samplersSource (16));
    EXPECT_EQ (program->getSamplerUnits().size(), 16u);

    auto& failed = link (samplersSource (17), false);
    EXPECT_TRUE (failed.getLinkStatus().isError());
    // The numbers are the samplers needed and the units there are.
    EXPECT_EQ (failed.getLinkStatus().getMessage(), "This shader require too many sampler uniforms 17/16");
    // A failed link leaves nothing half built: no GL program and no list of uniforms.
    EXPECT_EQ (failed.getIdentifier(), 0u);
    EXPECT_TRUE (failed.getUniforms().empty());
}

TEST_F (GLProgramUniformTest, UniformsWithoutNamesFailTheLinkAndNoUniformsIsFine)
{
    link ("#version 330 core\nout vec4 color;\nvoid main() { color = vec4 (1.0); }\n");
    EXPECT_TRUE (program->getUniforms().empty());
    EXPECT_TRUE (program->getLinkStatus().isSuccess());

    // Installed only now, so that the program without uniforms was linked with the driver's true
    // answers.
    ScopedFakeProgramLimits fake (table(), true);
    auto& failed = link (test::plainFragmentSource, false);
    EXPECT_EQ (failed.getLinkStatus().getMessage(), "Unexpected empty uniform name");
    EXPECT_EQ (failed.getIdentifier(), 0u);
}

} // namespace
} // namespace graphics
