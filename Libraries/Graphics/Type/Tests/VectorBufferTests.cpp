// The memory buffers of single-precision vectors and matrices: element sizes, counts and layouts.

#include "VectorsTestSupport.h"

#include "Graphics/Type/Matrix3dBuffer.h"
#include "Graphics/Type/Matrix4dBuffer.h"
#include "Graphics/Type/Vector2Buffer.h"
#include "Graphics/Type/Vector3Buffer.h"
#include "Graphics/Type/Vector4Buffer.h"

namespace graphics::vectorstest
{
namespace
{

// Checks the buffers two ways: through the MemoryBuffer interface, on objects made by class name,
// and through the typed members of Matrix3dBuffer. In the first test each sizing step starts from
// the count the one before it left, so their order matters. The second test appends two matrices,
// reads them back both as matrices and as raw floats, then copies them.
class GraphicsTypeVectorBuffers : public GraphicsVectorsTest {};

TEST_F (GraphicsTypeVectorBuffers, ElementsAreTightlyPackedFloatsAndMatricesDescribeOneColumnPerEntry)
{
    // elementBytes covers a whole entry, layoutComponents a single column: a Matrix3dBuffer entry
    // is 3 columns of 3 floats, 3 * 3 * 4 = 36 bytes, with 3 components in its layout.
    struct Case { const char* name; juce::uint64 elementBytes; juce::uint64 layoutComponents; };
    const Case cases[] =
    {
        { "Vector2Buffer",   8, 2 },
        { "Vector3Buffer",  12, 3 },
        { "Vector4Buffer",  16, 4 },
        { "Matrix3dBuffer", 36, 3 },
        { "Matrix4dBuffer", 64, 4 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto made = createByName (c.name);
        auto* buffer = dynamic_cast<zek::MemoryBuffer*> (made.get());
        ASSERT_NE (buffer, nullptr);

        buffer->setNumElements (2, false);
        EXPECT_EQ (buffer->getSize(), 2 * c.elementBytes);
        EXPECT_EQ (buffer->getNumElements(), 2u);
        EXPECT_EQ (buffer->getLayout().numComponents.getValue(), c.layoutComponents);
        EXPECT_EQ (buffer->getLayout().componentType.getValue(), (juce::int64) zek::BufferComponentType::float32);
        EXPECT_EQ (buffer->getLayout().offset.getValue(), 0u);
        EXPECT_EQ (buffer->getLayout().stride.getValue(), 0u);

        // Reserving makes room without changing the count; growing fills with zeros.
        buffer->reserve (10);
        EXPECT_EQ (buffer->getNumElements(), 2u);
        EXPECT_GE (buffer->getCapacity(), 10 * c.elementBytes);
        // The zero check below spans all three elements, so the two from the first sizing must
        // read as zero too.
        buffer->setNumElements (3, true);
        auto* bytes = static_cast<const juce::uint8*> (buffer->beginRead());
        EXPECT_TRUE (std::all_of (bytes, bytes + buffer->getSize(), [] (juce::uint8 b) { return b == 0; }));
    }
}

TEST_F (GraphicsTypeVectorBuffers, TwoMatricesOfThreeByThreeTakeSeventyTwoBytes)
{
    Matrix3dBuffer buffer;
    EXPECT_EQ (buffer.getClass(), zek::findClass ("Matrix3dBuffer"));

    glm::mat3 second (2.0f);
    second[2][0] = 7.0f;
    buffer.append (glm::mat3 (1.0f));
    buffer.append (second);

    EXPECT_EQ (buffer.getSize(), 72u);
    EXPECT_EQ (buffer.getNumElements(), 2u);
    EXPECT_EQ (buffer.getLayout().numComponents.getValue(), 3u);
    EXPECT_EQ (buffer[1], second);
    // The first matrix fills floats 0 to 8. In the second, column 2, row 0 is at 2 * 3 + 0 = 6, so
    // the 7 is float 15; stored by rows it would be float 11.
    EXPECT_EQ (static_cast<const float*> (buffer.beginRead())[9 + 6], 7.0f);   // column-major

    // A copy keeps the matrices.
    Matrix3dBuffer copy;
    EXPECT_TRUE (buffer.copyTo (copy));
    EXPECT_EQ (copy.getNumElements(), 2u);
    EXPECT_EQ (copy[1], second);
}

} // namespace
} // namespace graphics::vectorstest
