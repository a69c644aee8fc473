// The per-context vertex arrays: attributes touched only when their binding changed, the integer and
// float pointers, bindings without GL buffer, and the indexed draws' checks.

#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLBufferManager.h"
#include "Graphics/OpenGL/GLContextVertexArray.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/Type/IndexBufferType.h"
#include "Graphics/Type/PrimitiveType.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

using test::ScopedGLCallRecorder;
using Component = zek::BufferComponentType;

class GLContextVertexArrayTest : public test::GLBufferLayerTest
{
protected:
    // None of these tests reads a pixel back, so the buffer is created with null data. The 256
    // bytes cover the largest fetch by a plain draw here, three vertices of three floats, which is
    // 36 bytes.
    std::shared_ptr<GLBuffer> makeBuffer (juce::int64 type = BufferType::array)
    {
        return context->getBufferManager().createBuffer ("Vertices", 256, nullptr, type, BufferUsage::staticDraw);
    }

    // The layout is built from the component count and type, so two bindings of one buffer still
    // differ when either of these changes. A null buffer is accepted here, which one test below
    // relies on.
    static VertexAttributeBinding binding (std::shared_ptr<GLBuffer> buffer, juce::int64 componentType = Component::float32,
                                           juce::uint64 components = 3)
    {
        return VertexAttributeBinding (std::move (buffer), zek::BufferLayout (components, componentType));
    }
};

TEST_F (GLContextVertexArrayTest, OnlyChangedAttributesAreTouched)
{
    // The new vertex array has no attributes recorded yet, so the first draw has to enable and
    // point all three.
    GLContextVertexArray vertexArray (*context);
    auto positions = makeBuffer(), normals = makeBuffer(), colours = makeBuffer(), other = makeBuffer();
    VertexAttributeBindings wanted { { 0, binding (positions) }, { 1, binding (normals) }, { 2, binding (colours) } };

    // The recorder starts after the buffers are made, so their own GL calls stay out of the
    // expected text.
    ScopedGLCallRecorder calls (table());
    ASSERT_TRUE (vertexArray.drawArrays (wanted, PrimitiveType::triangles, 0, 3));
    EXPECT_EQ (calls.toString(), "Enable 0, Pointer 0, Enable 1, Pointer 1, Enable 2, Pointer 2, DrawArrays");
    EXPECT_EQ (table().getBoundVertexArray(), vertexArray.getGLName());

    calls.clear();
    ASSERT_TRUE (vertexArray.drawArrays (wanted, PrimitiveType::triangles, 0, 3));
    EXPECT_EQ (calls.toString(), "DrawArrays") << "the same bindings: no attribute call";

    calls.clear();
    // Index 2 keeps its layout and gets another buffer. That alone counts as a change: the
    // attribute is disabled, enabled and pointed again, while 0 and 1 are left alone.
    wanted[2] = binding (other);
    ASSERT_TRUE (vertexArray.drawArrays (wanted, PrimitiveType::points, 0, 1));
    EXPECT_EQ (calls.toString(), "Disable 2, Enable 2, Pointer 2, DrawArrays") << "a new buffer at index 2";

    calls.clear();
    // Index 1 keeps its buffer but goes from three to four components, and index 0 disappears.
    // Both are disabled first, then only index 1 is set again; index 2 is unchanged and gets no
    // call.
    wanted[1] = binding (normals, Component::float32, 4);
    wanted.erase (0);
    vertexArray.bindBindings (wanted);
    EXPECT_EQ (calls.toString(), "Disable 0, Disable 1, Enable 1, Pointer 1") << "a removed index and a new layout";

    // The first release gives up the GL name and leaves no vertex array bound. The second finds
    // nothing to release and says so with false.
    EXPECT_TRUE (vertexArray.release());
    EXPECT_EQ (vertexArray.getGLName(), 0u);
    EXPECT_EQ (table().getBoundVertexArray(), 0u);
    EXPECT_FALSE (vertexArray.release());
}

TEST_F (GLContextVertexArrayTest, IntegersTakeTheIntegerPointerAndOthersTheFloatOne)
{
    struct Case { juce::int64 type; const char* call; };
    const Case cases[] = {
        { Component::uint16, "IPointer 0" }, { Component::int8, "IPointer 0" }, { Component::uint32, "IPointer 0" },
        { Component::float16, "Pointer 0" }, { Component::float64, "Pointer 0" },
        { Component::int2_10_10_10, "Pointer 0" }, { Component::uint2_10_10_10, "Pointer 0" },
    };

    auto buffer = makeBuffer();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (zek::BufferComponentType (c.type).toString());
        // A new vertex array for each type, so that attribute 0 has no earlier binding and its
        // pointer call must be made.
        GLContextVertexArray vertexArray (*context);
        ScopedGLCallRecorder calls (table());
        EXPECT_TRUE (vertexArray.synchronize ({ { 0, binding (buffer, c.type, 4) } }));
        EXPECT_EQ (calls.count (c.call), 1) << calls.toString();
        EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
    }

    // These types have no GL attribute type: the lookup gives 0 and synchronize fails. The absence
    // of a GL error shows that the 0 was not handed to the driver.
    for (auto type : { Component::int24, Component::int10_10_10_2, Component::uint10_10_10_2 })
    {
        GLContextVertexArray vertexArray (*context);
        EXPECT_EQ (GLContextVertexArray::getAttributeType (type), 0u);
        EXPECT_FALSE (vertexArray.synchronize ({ { 0, binding (buffer, type, 4) } })) << "no attribute type";
        EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
    }
}

TEST_F (GLContextVertexArrayTest, ABindingWithoutBufferFailsTheDrawAndTheOthersAreSet)
{
    GLContextVertexArray vertexArray (*context);
    auto buffer = makeBuffer();
    ScopedGLCallRecorder calls (table());

    // Index 1 has no buffer, so the draw is refused, yet 0 and 3 are still set. Only those two are
    // recorded as bindings, which is why the size is 2.
    EXPECT_FALSE (vertexArray.drawArrays ({ { 0, binding (buffer) }, { 1, binding (nullptr) }, { 3, binding (buffer) } },
                                          PrimitiveType::triangles, 0, 3));
    EXPECT_EQ (calls.toString(), "Enable 0, Pointer 0, Enable 3, Pointer 3") << "nothing drawn";
    EXPECT_EQ (vertexArray.getBindings().count (1), 0u);
    EXPECT_EQ (vertexArray.getBindings().size(), 2u);

    calls.clear();
    // The buffer at index 0 is the same as before but its type is now int24, so the binding counts
    // as changed and then fails before a pointer or draw call.
    EXPECT_FALSE (vertexArray.drawArrays ({ { 0, binding (buffer, Component::int24) } }, PrimitiveType::points, 0, 1));
    EXPECT_EQ (calls.count ("Draw"), 0) << "int24 has no attribute type";
    EXPECT_EQ (calls.count ("Pointer"), 0);
}

TEST_F (GLContextVertexArrayTest, IndexedDrawsNeedAnIndexBufferAndChooseTheirVariant)
{
    GLContextVertexArray vertexArray (*context);
    auto vertices = makeBuffer();
    auto indices = makeBuffer (BufferType::index);
    auto notIndices = makeBuffer (BufferType::array);
    const VertexAttributeBindings wanted { { 0, binding (vertices) } };
    ScopedGLCallRecorder calls (table());

    // A buffer created with the array type is refused as a source of indices, and nothing is
    // drawn.
    EXPECT_FALSE (vertexArray.drawElements (wanted, PrimitiveType::triangles, *notIndices, 3, IndexBufferType::uint16, 0));
    EXPECT_EQ (calls.count ("Draw"), 0);

    EXPECT_TRUE (vertexArray.drawElements (wanted, PrimitiveType::triangles, *indices, 3, IndexBufferType::uint16, 0));
    // The last argument chooses the variant: 0 gives the plain indexed draw, 5 the one with a base
    // vertex.
    EXPECT_TRUE (vertexArray.drawElements (wanted, PrimitiveType::triangles, *indices, 3, IndexBufferType::uint32, 5));
    // The count also takes in longer call names that begin with the text, so the base vertex draw
    // is one of these two.
    EXPECT_EQ (calls.count ("DrawElements"), 2);
    EXPECT_EQ (calls.count ("DrawElementsBaseVertex"), 1);
    EXPECT_TRUE (vertexArray.drawElementsInstanced (wanted, PrimitiveType::lines, *indices, 2, IndexBufferType::uint8, 4, 0));
    EXPECT_TRUE (vertexArray.drawArraysInstanced (wanted, PrimitiveType::points, 0, 1, 2));
    // In GL the element array binding belongs to the vertex array's state, so it is still there
    // after the draws.
    EXPECT_EQ (table().getBoundBuffer (GL_ELEMENT_ARRAY_BUFFER_BINDING), indices->getGLName()) << "kept in the vertex array";
}

} // namespace
} // namespace graphics
