// Buffer arrays drawn from several native contexts, filled from buffer-array objects by the context
// and dropped with them; sampler objects with their filters, wrap modes and anisotropy clamp, kept per
// sampling-parameters object and deleted with it.

#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLBufferManager.h"
#include "Graphics/OpenGL/GLMultiContextBufferArray.h"
#include "Graphics/OpenGL/GLSamplingParameters.h"
#include "Graphics/OpenGL/PerContextObjectManagers.h"
#include "Graphics/OpenGL/Tests/EglTestContext.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/Type/IndexBufferType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Graphics/Type/SamplingParameters.h"
#include "Zek/Standard/BufferArray.h"
#include "Zek/Standard/VectorBuffer.h"

#include <gtest/gtest.h>

#include <thread>

namespace graphics
{
namespace
{

using test::ReportCollector;
using test::ScopedGLCallRecorder;

// Draws and binds through the graphics context, then compares the recorded GL calls, the GL state
// and the counts of live objects with what was expected. The first fixture feeds the context
// interleaved geometries whose attribute names resolve through the shader interface; the manager
// maps a geometry to its buffer array, and the registry holds the vertex arrays made for it per
// native context. The second fixture reads sampler state back from GL. Lifetimes run through both:
// a deletion on another thread takes effect at beginFrame, and a vertex array goes at
// releaseContextObjects, called with its own native context current.
class GLBufferArrayTest : public test::GLBufferLayerTest
{
protected:
    void SetUp() override
    {
        // Filled in before the base SetUp, which constructs the graphics context with this
        // description. Location 3 for the second attribute shows that arrays are indexed by shader
        // location and not by position in the geometry; -1 marks a name without a location.
        shaderInterface.vertexAttributes = { { "position", 0 }, { "colour", 3 }, { "unbound", -1 } };
        GLBufferLayerTest::SetUp();
    }

    // 256 bytes without initial data are enough for the direct draws here: three vertices of three
    // floats read 36 bytes.
    std::shared_ptr<GLBuffer> makeBuffer (juce::int64 type = BufferType::array)
    {
        return context->getBufferManager().createBuffer ("Vertices", 256, nullptr, type, BufferUsage::staticDraw);
    }

    /** A geometry of float positions (named "position") and one more attribute layout named name. */
    static void fill (zek::BufferArray& geometry, const juce::String& otherName)
    {
        // Three floats take 12 bytes and four take 16, so in the shared buffer the second
        // attribute starts at offset 12 and a vertex is 28 bytes long.
        zek::BufferLayout position (3), other (4);
        position.name.setValue (juce::String ("position"));
        other.name.setValue (otherName);
        geometry.addBufferLayout (position, false);
        geometry.addBufferLayout (other, false);
        auto* bytes = new zek::UInt8Buffer();
        // Room for exactly three vertices, so draws of these geometries must not go beyond a count
        // of 3. The new buffer is handed to the geometry; nothing here deletes it.
        bytes->setSizeInBytes (28 * 3, false);
        geometry.setBuffer (bytes);
    }

};

//==============================================================================
TEST_F (GLBufferArrayTest, AttributesStopAtTheHardwareLimitAndUnsetOnesHaveTheDefaultLayout)
{
    // A local object will do because this test never draws; a draw needs an array held by a shared
    // pointer.
    GLMultiContextBufferArray array ("<BufferArray>", context->getBufferArrayRegistry());
    // Valid locations run from 0 to the limit less one: with a limit of 16, index 15 is accepted
    // and 16 is refused.
    const auto maximum = (juce::uint64) getInteger (GL_MAX_VERTEX_ATTRIBS);
    auto buffer = makeBuffer();

    EXPECT_TRUE (array.setBuffer (maximum - 1, buffer, zek::BufferLayout (2, zek::BufferComponentType::int16, 4, 12)));
    EXPECT_FALSE (array.setBuffer (maximum, buffer, zek::BufferLayout()));
    EXPECT_EQ (array.getAttributes().size(), 1u) << "the refused index stores nothing";
    EXPECT_EQ (array.getBuffer (maximum - 1), buffer);
    EXPECT_EQ (array.getBuffer (0), nullptr);

    // Starts with values that differ from both expected results, so a getLayout that wrote nothing
    // would be noticed.
    zek::BufferLayout layout (1, zek::BufferComponentType::uint8, 9, 9);
    array.getLayout (maximum - 1, layout);
    EXPECT_EQ (layout.numComponents.getValue(), 2u);
    EXPECT_EQ (layout.offset.getValue(), 4u);
    // Location 0 was never set. The variable still holds the layout read just before, so the
    // defaults have to be written over it and not merely left alone.
    array.getLayout (0, layout);
    EXPECT_EQ (layout.numComponents.getValue(), 4u);
    EXPECT_EQ (layout.componentType.getValue(), zek::BufferComponentType::float32);
    EXPECT_EQ (layout.offset.getValue(), 0u);
    EXPECT_EQ (layout.stride.getValue(), 0u);

    // The first removal finds the entry and the second finds nothing, which is reported as false
    // and not as an error.
    EXPECT_TRUE (array.removeBuffer (maximum - 1));
    EXPECT_FALSE (array.removeBuffer (maximum - 1));
}

TEST_F (GLBufferArrayTest, EachNativeContextDrawsThroughAVertexArrayOfItsOwn)
{
    auto array = std::make_shared<GLMultiContextBufferArray> ("<BufferArray>", context->getBufferArrayRegistry());
    auto& registry = context->getBufferArrayRegistry();
    ASSERT_TRUE (array->setBuffer (0, makeBuffer(), zek::BufferLayout (3)));

    ScopedGLCallRecorder calls (table());
    ASSERT_TRUE (array->drawArrays (*native, PrimitiveType::triangles, 0, 3));
    // The first draw has to describe the attribute to a new vertex array. Creating and binding
    // that vertex array leaves no text, because the recorder does not replace those entry points.
    EXPECT_EQ (calls.toString(), "Enable 0, Pointer 0, DrawArrays");
    const auto here = table().getBoundVertexArray();

    GLuint there = 0;
    onOtherContext ([&]
    {
        EXPECT_TRUE (array->drawArraysInstanced (*other, PrimitiveType::points, 0, 3, 2));
        there = other->getFunctionTable().getBoundVertexArray();
    });

    // The two names are compared with zero and not with each other: vertex arrays are not shared
    // between GL contexts, so both contexts may hand out the same number.
    EXPECT_NE (here, 0u);
    EXPECT_NE (there, 0u);
    EXPECT_EQ (registry.getNumContextObjects (*array), 2);

    calls.clear();
    ASSERT_TRUE (array->drawArrays (*native, PrimitiveType::triangles, 0, 3));
    EXPECT_EQ (calls.toString(), "DrawArrays") << "the first context's vertex array is reused as it is";
    EXPECT_EQ (table().getBoundVertexArray(), here);

    // Once the registry is the array's only holder, each native context's collection deletes its own.
    array.reset();
    context->releaseContextObjects();
    // IsVertexArray asks the current context, so this tells about the first name only; the
    // registry's count has to answer for the other one.
    EXPECT_FALSE (gl().IsVertexArray (here));
    ASSERT_EQ (registry.getNumEntries(), 1) << "the second context's vertex array waits for its own collection";
    onOtherContext ([&] { context->releaseContextObjects(); });
    EXPECT_EQ (registry.getNumEntries(), 0);
}

TEST_F (GLBufferArrayTest, AnArrayNoSharedPointerHoldsCannotDraw)
{
    GLMultiContextBufferArray array ("<BufferArray>", context->getBufferArrayRegistry());
    // std::bad_weak_ptr is what shared_from_this throws for an object that no shared pointer owns,
    // so an array meant for drawing has to be created with std::make_shared or the like.
    EXPECT_THROW (array.drawArrays (*native, PrimitiveType::points, 0, 1), std::bad_weak_ptr);
}

TEST_F (GLBufferArrayTest, TheContextFillsArraysFromGeometriesByAttributeName)
{
    zek::BufferArray geometry;
    fill (geometry, "colour");

    // The names are looked up in the shader interface: "position" gives location 0 and "colour"
    // gives 3, so the geometry's elements 0 and 1 end up under array indices 0 and 3.
    auto array = context->getOrCreateBufferArray (geometry, BufferType::array, BufferUsage::dynamicDraw);
    ASSERT_NE (array, nullptr);
    EXPECT_EQ (array->name.getValue(), "<BufferArray>");
    ASSERT_EQ (array->getAttributes().size(), 2u);
    ASSERT_NE (array->getBuffer (0), nullptr);
    // The buffer's name joins the array's name and the name of the first attribute, although the
    // second attribute reads the same buffer.
    EXPECT_EQ (array->getBuffer (0)->name.getValue(), "<BufferArray>:position");
    EXPECT_EQ (array->getBuffer (3), array->getBuffer (0)) << "both attributes read the one shared buffer";
    zek::BufferLayout colour;
    array->getLayout (3, colour);
    // Offset 12 is the size of the three position floats, and stride 28 is 12 plus 16.
    EXPECT_EQ (colour.offset.getValue(), 12u);
    EXPECT_EQ (colour.stride.getValue(), 28u);

    EXPECT_EQ (context->getOrCreateBufferArray (geometry, BufferType::array, BufferUsage::dynamicDraw), array)
        << "an unchanged geometry keeps its array";
    EXPECT_TRUE (context->drawArrays (geometry, PrimitiveType::points, 0, 3));

    // The colour goes and an attribute the shader interface leaves unbound comes: the geometry's
    // change count moved, and the refill keeps the position alone.
    geometry.removeAt (1, true);
    zek::BufferLayout unbound (2);
    unbound.name.setValue (juce::String ("unbound"));
    geometry.addBufferLayout (unbound, true);
    // The new element gets the buffer of element 0, so it is left out for its unbound name and not
    // for want of data.
    geometry.getTypedElement (1)->buffer.set (geometry.getTypedElement (0)->buffer.get(), false);
    EXPECT_EQ (context->getOrCreateBufferArray (geometry, BufferType::array, BufferUsage::dynamicDraw), array);
    EXPECT_EQ (array->getAttributes().size(), 1u);
    // Location 3 was filled the first time. The array object is the same one, so a refill must
    // also clear the locations that no attribute uses any more.
    EXPECT_EQ (array->getBuffer (3), nullptr);
    EXPECT_NE (array->getBuffer (0), nullptr);
}

TEST_F (GLBufferArrayTest, DrawsNeedABufferArrayAndAnIndexSourceOfTypeIndex)
{
    zek::BufferArray geometry;
    fill (geometry, "colour");
    zek::UInt8Buffer indices;
    // Three 16-bit indices make 6 bytes.
    indices.setSizeInBytes (6, false);

    ScopedGLCallRecorder calls (table());
    EXPECT_TRUE (context->drawElements (geometry, PrimitiveType::triangles, indices, 3, IndexBufferType::uint16, 0));
    EXPECT_TRUE (context->drawElementsInstanced (geometry, PrimitiveType::triangles, indices, 3, IndexBufferType::uint16, 2, 1));
    // The prefix would match "DrawElementsBaseVertex" too. Only one of the two draws is counted,
    // because the instanced one goes through an entry point that the recorder does not replace.
    EXPECT_EQ (calls.count ("DrawElements"), 1) << calls.toString();
    // The draw itself made the GL buffer for the indices and named it; findBuffer looks it up by
    // the memory buffer it stands for.
    EXPECT_EQ (context->getBufferManager().findBuffer (indices)->name.getValue(), "BufferArray index");

    calls.clear();
    // As large as the index buffer that was accepted above, so the type is what gets it refused.
    // createBuffer returns a plain pointer that the caller has to own.
    std::unique_ptr<GLBufferAdapter> arrayBuffer (context->createBuffer ("Not indices", 6, nullptr, BufferType::array,
                                                                         BufferUsage::staticDraw));
    ASSERT_NE (arrayBuffer, nullptr);
    EXPECT_FALSE (context->drawElements (geometry, PrimitiveType::triangles, *arrayBuffer, 3, IndexBufferType::uint16, 0));

    zek::UInt8Buffer notAGeometry;
    EXPECT_FALSE (context->drawArrays (notAGeometry, PrimitiveType::points, 0, 1));
    // "Draw" covers array and element draws alike, so zero shows that both refusals came before
    // any recorded draw call.
    EXPECT_EQ (calls.count ("Draw"), 0) << calls.toString();
}

TEST_F (GLBufferArrayTest, AnIndexedDrawBindsItsIndicesInTheVertexArrayItDrawsWith)
{
    // The index buffer is made (and bound) before the draw makes its vertex array: the new array
    // starts with no element buffer of its own, whatever was bound outside it.
    zek::BufferArray geometry;
    fill (geometry, "colour");
    zek::UInt32Buffer indices;
    for (juce::uint32 i : { 0u, 1u, 2u })
        indices.append (i);

    ASSERT_TRUE (context->drawElements (geometry, PrimitiveType::triangles, indices, 3, IndexBufferType::uint32, 0));
    auto glIndices = context->getBufferManager().findBuffer (indices);
    ASSERT_NE (glIndices, nullptr);
    GLint bound = 0;
    // The element buffer binding is part of the vertex array's state, so this query reads it from
    // the vertex array now bound. The check for a name other than 0 rules out the default one.
    table().gl().GetIntegerv (GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_NE (table().getBoundVertexArray(), 0u);
    EXPECT_EQ ((GLuint) bound, glIndices->getGLName()) << "the vertex array drawn with holds the indices";

    // A second geometry's array, then the first again: each keeps its own binding.
    zek::BufferArray other;
    fill (other, "colour");
    // The index buffer exists by now and was bound for the first geometry, but this geometry draws
    // with a new vertex array, which needs the binding made again.
    ASSERT_TRUE (context->drawElements (other, PrimitiveType::triangles, indices, 3, IndexBufferType::uint32, 0));
    table().gl().GetIntegerv (GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ ((GLuint) bound, glIndices->getGLName());
}

TEST_F (GLBufferArrayTest, AReleasedOrDeletedGeometryLosesItsArray)
{
    auto& manager = context->getBufferArrayManager();
    auto& registry = context->getBufferArrayRegistry();
    // Held by unique pointers so that each can be deleted at a chosen moment and on a chosen
    // thread.
    auto kept = std::make_unique<zek::BufferArray>();
    auto dying = std::make_unique<zek::BufferArray>();
    fill (*kept, "colour");
    fill (*dying, "colour");

    ASSERT_TRUE (context->drawArrays (*kept, PrimitiveType::points, 0, 3));
    ASSERT_TRUE (context->drawArrays (*dying, PrimitiveType::points, 0, 3));
    EXPECT_EQ (registry.getNumEntries(), 2);

    context->releaseBufferArray (*kept);
    // The manager forgets the geometry at once, while the vertex array stays in the registry until
    // the next collection. The two counts therefore fall at different times.
    EXPECT_EQ (manager.get (*kept), nullptr);
    context->releaseContextObjects();
    EXPECT_EQ (registry.getNumEntries(), 1) << "the released array's vertex array goes at the collection";

    // Joining at once makes the deletion complete before the counts are read, yet it still
    // happened on a thread other than the rendering one.
    std::thread ([&] { dying.reset(); }).join();
    EXPECT_EQ (manager.getNumEntries(), 1) << "a deletion on another thread waits for the frame start";
    // The frame start has to come before the collection: until the manager drops its entry the
    // registry is not the array's only holder, and the vertex array would stay.
    context->beginFrame (1);
    EXPECT_EQ (manager.getNumEntries(), 0);
    context->releaseContextObjects();
    EXPECT_EQ (registry.getNumEntries(), 0);

    // A geometry drawn again after its release gets a new array.
    EXPECT_TRUE (context->drawArrays (*kept, PrimitiveType::points, 0, 3));
    EXPECT_NE (manager.get (*kept), nullptr);
}

//==============================================================================
class GLSamplingParametersTest : public test::GLBufferLayerTest
{
protected:
    // Asks GL and not the sampler object, so the tests see what really arrived. The result stays 0
    // if GL rejects the query.
    GLint parameter (GLuint sampler, GLenum name)
    {
        GLint value = 0;
        gl().GetSamplerParameteriv (sampler, name, &value);
        return value;
    }
};

TEST_F (GLSamplingParametersTest, FiltersAndWrapModesFollowTheParameters)
{
    // Only the minification filter depends on the mipmapped flag. Linear filters with the flag set
    // give GL_LINEAR_MIPMAP_LINEAR for minification but plain GL_LINEAR for magnification.
    struct Case { bool mipmapped, linearMinification, linearMagnification; GLint minification, magnification; };
    const Case cases[] = {
        { true,  false, false, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST },
        { true,  true,  true,  GL_LINEAR_MIPMAP_LINEAR,   GL_LINEAR },
        { false, false, true,  GL_NEAREST,                GL_LINEAR },
        { false, true,  false, GL_LINEAR,                 GL_NEAREST },
    };

    SamplingParameters parameters;
    parameters.bindWrapModes.setValue (false);
    // The axes get three different modes, so a mode written to the wrong axis shows up below.
    parameters.horizontalWrapMode.setValue (TextureWrapMode::mirroredRepeat);
    parameters.verticalWrapMode.setValue (TextureWrapMode::clampToBorder);
    parameters.depthWrapMode.setValue (TextureWrapMode::repeat);
    parameters.compareWithDepth.setValue (true);
    GLSamplingParameters sampler (*context);
    ASSERT_TRUE (sampler.create (parameters, false));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mipmapped ? "mipmapped" : "plain") + (c.linearMinification ? " linear" : " nearest"));
        parameters.setFilters (c.linearMinification, c.linearMagnification);
        // The flag is an argument and not a field of the parameters, so one parameters object can
        // yield either kind of minification filter. The GL name does not change between the cases.
        sampler.apply (parameters, c.mipmapped);
        EXPECT_EQ (parameter (sampler.getGLName(), GL_TEXTURE_MIN_FILTER), c.minification);
        EXPECT_EQ (parameter (sampler.getGLName(), GL_TEXTURE_MAG_FILTER), c.magnification);
    }

    // Read after four more calls of apply, so the changes of filter must have left the wrap and
    // compare settings as they were.
    EXPECT_EQ (parameter (sampler.getGLName(), GL_TEXTURE_WRAP_S), GL_MIRRORED_REPEAT);
    EXPECT_EQ (parameter (sampler.getGLName(), GL_TEXTURE_WRAP_T), GL_CLAMP_TO_BORDER);
    EXPECT_EQ (parameter (sampler.getGLName(), GL_TEXTURE_WRAP_R), GL_REPEAT);
    EXPECT_EQ (parameter (sampler.getGLName(), GL_TEXTURE_COMPARE_MODE), GL_COMPARE_REF_TO_TEXTURE);
    EXPECT_EQ (GLSamplingParameters::toGLWrapMode (TextureWrapMode::clampToEdge), GL_CLAMP_TO_EDGE);
    // A value that names no wrap mode falls back to GL_REPEAT.
    EXPECT_EQ (GLSamplingParameters::toGLWrapMode (99), GL_REPEAT);
}

TEST_F (GLSamplingParametersTest, AnisotropyAboveTheHardwareIsClampedWithOneWarning)
{
    ASSERT_TRUE (table().isSupported (GLFunctionTable::extTextureFilterAnisotropic));
    const auto maximum = getInteger (GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);
    // The warning is given once and remembered outside the sampler objects, so it has to be armed
    // again here in case an earlier test in the same process used it up.
    GLSamplingParameters::resetAnisotropyWarning();
    ReportCollector reports;

    SamplingParameters above, below;
    // Twice the limit is too much on any hardware: with a maximum of 16 the request is 32 and 16
    // is applied. The value 2 below passes unchanged, as the extension demands a maximum of at
    // least 2.
    above.anisotropy.setValue (maximum * 2);
    below.anisotropy.setValue (2);
    GLSamplingParameters first (*context), second (*context), modest (*context);
    ASSERT_TRUE (first.create (above, true));
    ASSERT_TRUE (second.create (above, true));
    ASSERT_TRUE (modest.create (below, true));

    GLfloat applied = 0;
    gl().GetSamplerParameterfv (first.getGLName(), GL_TEXTURE_MAX_ANISOTROPY_EXT, &applied);
    EXPECT_EQ ((GLint) applied, maximum);
    gl().GetSamplerParameterfv (second.getGLName(), GL_TEXTURE_MAX_ANISOTROPY_EXT, &applied);
    EXPECT_EQ ((GLint) applied, maximum);
    gl().GetSamplerParameterfv (modest.getGLName(), GL_TEXTURE_MAX_ANISOTROPY_EXT, &applied);
    EXPECT_EQ ((GLint) applied, 2);

    // Two samplers were clamped, but the list must hold exactly one text.
    EXPECT_EQ (reports.warnings, juce::StringArray ("Your hardware maximum texture anisotropy is " + juce::String (maximum)));
    EXPECT_TRUE (reports.sections.contains ("SamplingParameters"));
}

TEST_F (GLSamplingParametersTest, DestroyingASamplerUnbindsItFromEveryUnit)
{
    SamplingParameters parameters;
    GLSamplingParameters sampler (*context);
    ASSERT_TRUE (sampler.create (parameters, false));
    const auto name = sampler.getGLName();
    // Units 3 and 5 hold the sampler while unit 1 is active, so clearing the active unit alone
    // would not be enough.
    table().bindSampler (GL_TEXTURE0 + 3, name);
    table().bindSampler (GL_TEXTURE0 + 5, name);
    table().setActiveTexture (GL_TEXTURE0 + 1);

    sampler.destroy();
    EXPECT_EQ (sampler.getGLName(), 0u);
    EXPECT_FALSE (gl().IsSampler (name));
    EXPECT_EQ (table().getActiveTexture(), (GLenum) (GL_TEXTURE0 + 1));

    for (GLenum unit : { 3u, 5u })
    {
        // GL_SAMPLER_BINDING is answered for the active unit. The switch is made directly in GL,
        // so the same unit as before is put back after the loop.
        gl().ActiveTexture (GL_TEXTURE0 + unit);
        EXPECT_EQ (getInteger (GL_SAMPLER_BINDING), 0) << "unit " << unit;
    }

    gl().ActiveTexture (GL_TEXTURE0 + 1);
}

TEST_F (GLSamplingParametersTest, TheManagerKeepsOneSamplerAndAppliesItOnlyWhenAskedDifferently)
{
    auto& manager = context->getSamplingParametersManager();
    SamplingParameters parameters;
    parameters.setFilters (false, false);

    auto* mipmapped = context->getSamplingParameters (parameters, true);
    ASSERT_NE (mipmapped, nullptr);
    const auto name = mipmapped->getGLName();
    EXPECT_EQ (mipmapped->getAppliedVersion(), parameters.getNumChanges());
    // The parameters have not changed since the last request, but the flag has, so the sampler is
    // applied again. The filter read below is GL_NEAREST and no longer its mipmapped form;
    // comparing versions alone would miss this.
    EXPECT_EQ (context->getSamplingParameters (parameters, false), mipmapped) << "one sampler for both flags";
    EXPECT_EQ (mipmapped->getGLName(), name);
    GLint filter = 0;
    gl().GetSamplerParameteriv (name, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ (filter, GL_NEAREST);

    parameters.setFilters (true, true);
    ASSERT_EQ (context->getSamplingParameters (parameters, false), mipmapped);
    gl().GetSamplerParameteriv (name, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ (filter, GL_LINEAR) << "a change of the parameters is applied at the next request";
    EXPECT_EQ (mipmapped->getAppliedVersion(), parameters.getNumChanges());

    // Unchanged and asked the same way: no GL call at all.
    ScopedGLCallRecorder calls (table());
    test::ScopedGLQueryCounter queries (table());
    EXPECT_EQ (context->getSamplingParameters (parameters, false), mipmapped);
    EXPECT_EQ (queries.getQueries(), 0);
    EXPECT_EQ (manager.getNumEntries(), 1);
}

TEST_F (GLSamplingParametersTest, ParametersDeletedOnAWorkerLoseTheirSamplerAtTheNextFrameStart)
{
    auto& manager = context->getSamplingParametersManager();
    auto parameters = std::make_unique<SamplingParameters>();
    auto onOwner = std::make_unique<SamplingParameters>();
    // The names are noted now, because the sampler objects go with their parameters and could not
    // be asked later.
    const auto name = context->getSamplingParameters (*parameters, false)->getGLName();
    const auto ownerName = context->getSamplingParameters (*onOwner, false)->getGLName();

    std::thread ([&] { parameters.reset(); }).join();
    EXPECT_TRUE (gl().IsSampler (name)) << "deleted on the rendering thread only";
    EXPECT_EQ (manager.getNumPending(), 1);

    context->beginFrame (1);
    EXPECT_FALSE (gl().IsSampler (name));
    // The entry left belongs to the parameters that are still alive.
    EXPECT_EQ (manager.getNumEntries(), 1);

    onOwner.reset();
    EXPECT_FALSE (gl().IsSampler (ownerName)) << "a deletion on the rendering thread takes the sampler at once";
    EXPECT_EQ (manager.getNumEntries(), 0);
}

} // namespace
} // namespace graphics
