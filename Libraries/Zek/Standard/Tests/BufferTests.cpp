/*
 * Tests buffers, buffer layouts and arrays that pair the two, from creation through resizing,
 * copying and sharing to saving and loading. fill and elementsOf write and read typed elements by
 * index, while load and expectBufferRoundTrips take objects through States. Sizes and capacities
 * are in bytes, whereas setNumElements and reserve take element counts, so many expected numbers
 * are a count times an element size. The sharing tests compare addresses from beginRead to tell a
 * shared block from a copy, which makes their order of sharing, exporting and writing essential.
 */
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Standard/BufferArray.h"
#include "Zek/Standard/BufferLayout.h"
#include "Zek/Standard/BufferWithLayout.h"
#include "Zek/Standard/VectorBuffer.h"

#include <cstring>
#include <limits>

namespace zek::standardtest
{
namespace
{

//==============================================================================
// Helpers.

using test::throughTextWithSideStream;

/** The round trip of expectRoundTrips, with the text form's buffer bytes carried in the side stream. */
void expectBufferRoundTrips (const Object& source, const std::function<std::unique_ptr<Object>()>& makeTarget)
{
    expectRoundTrips (source, makeTarget, 0, { throughTextWithSideStream, throughBinary });
}

// The element type is taken from the index operator of a non-const buffer, with the reference
// removed, since a const element type could not be stored in a vector. The reading itself goes
// through the const buffer.
template <class BufferType>
std::vector<typename std::remove_reference_t<decltype (std::declval<BufferType&>()[0])>> elementsOf (const BufferType& buffer)
{
    std::vector<typename std::remove_reference_t<decltype (std::declval<BufferType&>()[0])>> result;

    for (juce::uint64 i = 0; i < buffer.getNumElements(); ++i)
        result.push_back (buffer[i]);

    return result;
}

// T is deduced from the braces, so the values of one list must share one type; that is why byte
// lists cast each number to juce::uint8. The size is set first, without a notification, and
// elements beyond the new count are dropped.
template <class BufferType, typename T>
void fill (BufferType& buffer, std::initializer_list<T> values)
{
    buffer.setNumElements (values.size(), false);
    juce::uint64 i = 0;

    for (auto v : values)
        buffer[i++] = v;
}

/** Loads a State into object and returns what the load reported ("" when nothing). */
juce::String load (Object& object, const StatePtr& state, bool& result)
{
    // Each call has its own report string and context, so messages of an earlier load cannot
    // satisfy a later check. Success comes back separately, because tests check the text and the
    // outcome on their own.
    juce::String reports;
    ToStringExecutionContext context (reports);
    result = loadObjectFromState (object, context, state, false);
    return reports;
}

/** A buffer of three-component elements, as the graphics layer makes them (no registered class). */
struct TestVector3 { float x, y, z; };
// Three floats per element make it the partner with a different component count in the copy test.
class TestVector3Buffer : public VectorBuffer<TestVector3, 3, BufferComponentType::float32> {};

using StandardBufferTest = StandardModelTest;

//==============================================================================
TEST_F (StandardBufferTest, ComponentTypeSizesAndPackedTypes)
{
    // Indexed by the BufferComponentType value: entry 12 (float64) is 8 bytes and entry 13 (int24)
    // is 3. The packed types 6 to 9 have 4 bytes each.
    const int expectedSizes[] = { 1, 1, 2, 2, 4, 4, 4, 4, 4, 4, 2, 4, 8, 3 };

    for (int type = 0; type < 14; ++type)
    {
        EXPECT_EQ (getComponentTypeSize (type), expectedSizes[type]) << "type " << type;
        EXPECT_EQ (isPackedComponentType (type), type >= 6 && type <= 9) << "type " << type;
    }

    // Types can come from plain integers, so numbers just below, just above and far beyond the
    // known range 0 to 13 must give size 0 and not index past a table.
    for (juce::int64 outside : { (juce::int64) -1, (juce::int64) 14, std::numeric_limits<juce::int64>::max() })
    {
        EXPECT_EQ (getComponentTypeSize (outside), 0);
        EXPECT_FALSE (isPackedComponentType (outside));
    }
}

TEST_F (StandardBufferTest, NewBuffersAndLayoutsHaveTheirLayouts)
{
    // The buffers are held as ResizableBuffer, so layout, element size and count are checked
    // through the common base.
    struct Case { std::unique_ptr<ResizableBuffer> buffer; Class* cls; juce::int64 componentType; juce::uint64 elementSize; };
    Case cases[] =
    {
        { std::make_unique<UInt8Buffer>(),   UInt8BufferClass::getInstance(),   BufferComponentType::uint8,   1 },
        { std::make_unique<Int32Buffer>(),   Int32BufferClass::getInstance(),   BufferComponentType::int32,   4 },
        { std::make_unique<UInt32Buffer>(),  UInt32BufferClass::getInstance(),  BufferComponentType::uint32,  4 },
        { std::make_unique<Float32Buffer>(), Float32BufferClass::getInstance(), BufferComponentType::float32, 4 },
        { std::make_unique<Float64Buffer>(), Float64BufferClass::getInstance(), BufferComponentType::float64, 8 },
    };

    for (auto& c : cases)
    {
        auto& layout = c.buffer->getLayout();
        EXPECT_EQ (c.buffer->getClass(), c.cls);
        EXPECT_EQ (layout.numComponents.getValue(), 1u);
        EXPECT_EQ (layout.componentType.getValue(), c.componentType);
        EXPECT_EQ (layout.offset.getValue(), 0u);
        EXPECT_EQ (layout.stride.getValue(), 0u);
        EXPECT_TRUE (layout.name.getValue().isEmpty());
        EXPECT_EQ (c.buffer->getElementSize(), c.elementSize);
        EXPECT_EQ (c.buffer->getNumElements(), 0u);
        EXPECT_EQ (c.buffer->getSize(), 0u);
    }

    BufferLayout layout;
    EXPECT_EQ (layout.numComponents.getValue(), 4u);
    EXPECT_EQ (layout.componentType.getValue(), BufferComponentType::float32);
    // Four float32 components of 4 bytes each.
    EXPECT_EQ (layout.getElementSize(), 16u);

    // The registry's instance takes the declared defaults: the same 4 × float32.
    std::unique_ptr<Object> created (findClass ("BufferLayout")->createObject());
    auto* createdLayout = dynamic_cast<BufferLayout*> (created.get());
    ASSERT_NE (createdLayout, nullptr);
    // The defaults of the constructor and those declared to the registry are set in separate
    // places; this fails when they drift apart.
    EXPECT_TRUE (createdLayout->equals (layout));
    EXPECT_EQ (createdLayout->componentType.toString(), "float32");
}

TEST_F (StandardBufferTest, RegistryCreatesTypedBuffersOnlyForConcreteClasses)
{
    for (auto* abstractName : { "Buffer", "ResizableBuffer", "MemoryBuffer" })
    {
        ASSERT_NE (findClass (abstractName), nullptr) << abstractName;
        // An abstract class is registered and can be found, but creating from it gives null.
        EXPECT_EQ (findClass (abstractName)->createObject(), nullptr) << abstractName;
    }

    std::unique_ptr<Object> created (findClass ("Int32Buffer")->createObject());
    auto* buffer = dynamic_cast<Int32Buffer*> (created.get());
    ASSERT_NE (buffer, nullptr);
    EXPECT_EQ (buffer->getClass(), Int32BufferClass::getInstance());
    EXPECT_EQ (buffer->getClassName(), "Int32Buffer");
    EXPECT_EQ (buffer->getNumElements(), 0u);
    EXPECT_EQ (buffer->getLayout().numComponents.getValue(), 1u);
    EXPECT_EQ (buffer->getLayout().componentType.getValue(), BufferComponentType::int32);

    buffer->reserve (10);
    // Room for 10 elements of 4 bytes is 40 bytes; the element count stays 0 because reserving
    // adds no elements.
    EXPECT_GE (buffer->getCapacity(), 40u);
    EXPECT_EQ (buffer->getNumElements(), 0u);

    // Bases as registered, and the one class attribute of the family.
    EXPECT_TRUE (Int32BufferClass::getInstance()->inheritsFrom (MemoryBufferClass::getInstance()));
    EXPECT_TRUE (MemoryBufferClass::getInstance()->inheritsFrom (ResizableBufferClass::getInstance()));
    EXPECT_TRUE (ResizableBufferClass::getInstance()->inheritsFrom (BufferClass::getInstance()));
    EXPECT_EQ (Float32BufferClass::getInstance()->getIntegerAttribute ("heightWhenUsedInParameterRow", 0), 50);
    // The second argument is the value returned when the attribute is absent, so 0 shows that the
    // double buffer does not carry the attribute.
    EXPECT_EQ (Float64BufferClass::getInstance()->getIntegerAttribute ("heightWhenUsedInParameterRow", 0), 0);
}

//==============================================================================
TEST_F (StandardBufferTest, GrowingAgainZeroesTheBytesBetweenOldAndNewSize)
{
    Float32Buffer buffer;
    fill (buffer, { 1.5f });

    buffer.setNumElements (3, true);
    EXPECT_EQ (elementsOf (buffer), (std::vector<float> { 1.5f, 0.0f, 0.0f }));

    // These values are left behind in the storage when the count drops to 1. Growing back to 3
    // stays within the 12 bytes of capacity, so without explicit zeroing 7 and 8 would reappear.
    buffer[1] = 7.0f;
    buffer[2] = 8.0f;
    buffer.setNumElements (1, true);
    EXPECT_EQ (buffer.getCapacity(), 12u);                  // shrinking keeps the storage
    buffer.setNumElements (3, true);
    EXPECT_EQ (elementsOf (buffer), (std::vector<float> { 1.5f, 0.0f, 0.0f }));

    // Growing past the capacity reallocates; the stale bytes below the old capacity are zeroed too.
    buffer[1] = 7.0f;
    buffer[2] = 8.0f;
    buffer.setNumElements (1, true);
    buffer.setNumElements (5, true);
    EXPECT_EQ (elementsOf (buffer), (std::vector<float> { 1.5f, 0.0f, 0.0f, 0.0f, 0.0f }));
    // Setting a count allocates exactly what is needed, 5 × 4 bytes, unlike appending, which takes
    // extra room.
    EXPECT_EQ (buffer.getCapacity(), 20u);
}

TEST_F (StandardBufferTest, SizeChangesSignalOneChangeWhenAsked)
{
    UInt8Buffer buffer;
    ChangeCounter counter;
    counter.attach (buffer);

    EXPECT_TRUE (buffer.setSizeInBytes (4, true));
    EXPECT_TRUE (buffer.setSizeInBytes (4, true));          // same size: nothing
    EXPECT_EQ (counter.of (buffer), 1);

    // The shrink succeeds but was asked for without a notification, so the count stays at 1.
    EXPECT_TRUE (buffer.setSizeInBytes (2, false));
    EXPECT_EQ (counter.of (buffer), 1);

    buffer.clear (true);
    EXPECT_EQ (buffer.getNumElements(), 0u);
    EXPECT_EQ (buffer.getCapacity(), 4u);                   // clearing keeps the storage
    buffer.clear (true);                                    // nothing to clear: no change
    EXPECT_EQ (counter.of (buffer), 2);

    // Sizes beyond the limit are refused and change nothing.
    EXPECT_FALSE (buffer.setSizeInBytes (MemoryBuffer::maxSizeInBytes + 1, true));
    Float64Buffer doubles;
    // A quarter of the juce::uint64 range times 8 bytes is about twice what 64 bits can hold. The
    // size check must not rely on the wrapped product; count and capacity stay 0.
    doubles.setNumElements (std::numeric_limits<juce::uint64>::max() / 4, true);
    doubles.reserve (std::numeric_limits<juce::uint64>::max() / 4);
    EXPECT_EQ (doubles.getNumElements(), 0u);
    EXPECT_EQ (doubles.getCapacity(), 0u);
    EXPECT_EQ (counter.of (buffer), 2);
}

TEST_F (StandardBufferTest, AppendingGrowsByHalfTheNeededSize)
{
    UInt8Buffer buffer;
    ChangeCounter counter;
    counter.attach (buffer);

    // The new bytes hold nothing defined until the caller writes them, hence the memset after each
    // append. The pointer is good until the next reallocation: growing from 16 to 45 bytes of
    // capacity leaves first unusable.
    auto* first = static_cast<juce::uint8*> (buffer.appendUninitialised (10));
    ASSERT_NE (first, nullptr);
    std::memset (first, 1, 10);
    // Half as much again would be 15, but the expected capacity is 16, so a small request gets a
    // little more. The next one follows the rule exactly: 30 + 15 = 45.
    EXPECT_EQ (buffer.getCapacity(), 16u);
    EXPECT_EQ (buffer.getSize(), 10u);

    auto* next = static_cast<juce::uint8*> (buffer.appendUninitialised (20));
    ASSERT_NE (next, nullptr);
    std::memset (next, 2, 20);
    EXPECT_EQ (buffer.getCapacity(), 45u);
    EXPECT_EQ (buffer.getSize(), 30u);
    EXPECT_EQ (buffer[9], 1);                               // kept through the reallocation
    EXPECT_EQ (buffer[10], 2);

    // A count that would wrap the size around, or pass the limit, is refused.
    EXPECT_EQ (buffer.appendUninitialised (std::numeric_limits<juce::uint64>::max()), nullptr);
    // 30 + (maxSizeInBytes - 29) is one byte over the limit.
    EXPECT_EQ (buffer.appendUninitialised (MemoryBuffer::maxSizeInBytes - 29), nullptr);
    EXPECT_EQ (buffer.getSize(), 30u);
    EXPECT_EQ (buffer.getCapacity(), 45u);
    // Raw appends signal no change, so a caller that needs one has to send it after filling in the
    // bytes.
    EXPECT_EQ (counter.of (buffer), 0);

    Float32Buffer floats;
    // A hundred single appends pass through several reallocations; the values must survive them.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE (floats.append ((float) i));

    EXPECT_EQ (floats.getNumElements(), 100u);
    EXPECT_EQ (floats[99], 99.0f);
}

//==============================================================================
TEST_F (StandardBufferTest, EqualityNeedsTheSameClassContentEqualityOnlyTheBytes)
{
    UInt8Buffer bytes;
    Int32Buffer integers;
    // In little-endian order this integer is stored as the bytes 1, 2, 3, 4, the same content as
    // the byte buffer filled next.
    fill (integers, { 0x04030201 });
    fill (bytes, { (juce::uint8) 1, (juce::uint8) 2, (juce::uint8) 3, (juce::uint8) 4 });

    EXPECT_FALSE (bytes.equals (integers));
    EXPECT_TRUE (bytes.contentEquals (integers));

    Int32Buffer same, other, empty, alsoEmpty;
    // The same number in another Int32Buffer satisfies both conditions of equals, class and bytes;
    // against the byte buffer only the bytes matched.
    fill (same, { 0x04030201 });
    fill (other, { 5 });
    EXPECT_TRUE (integers.equals (same));
    EXPECT_FALSE (integers.equals (other));
    EXPECT_FALSE (integers.contentEquals (empty));
    EXPECT_TRUE (empty.equals (alsoEmpty));

    // Only the used bytes count, not what lies beyond them in the storage.
    other.setNumElements (0, false);
    EXPECT_TRUE (other.equals (empty));
}

TEST_F (StandardBufferTest, CopyBytesRefusesRangesOutsideEitherBuffer)
{
    UInt8Buffer source, target;
    fill (source, { (juce::uint8) 1, (juce::uint8) 2, (juce::uint8) 3, (juce::uint8) 4 });
    fill (target, { (juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 0 });
    ChangeCounter counter;
    counter.attach (target);

    const auto huge = std::numeric_limits<juce::uint64>::max();
    struct Case { juce::uint64 sourceOffset, targetOffset, length; };
    // The source has 4 bytes and the target 3. { 2, 0, 3 } would read up to 5 and { 0, 1, 3 }
    // would write up to 4. In { huge, 0, 2 } offset plus length wraps around to 1, so a check of
    // the plain sum would let it through.
    const Case refused[] = { { 0, 0, 4 }, { 2, 0, 3 }, { 0, 1, 3 }, { 5, 0, 1 }, { 0, 4, 1 },
                             { huge, 0, 2 }, { 1, huge, 2 }, { 0, 0, huge } };

    for (auto& c : refused)
    {
        EXPECT_FALSE (source.copyBytesTo (target, c.sourceOffset, c.targetOffset, c.length, true))
            << c.sourceOffset << " " << c.targetOffset << " " << c.length;
        EXPECT_EQ (elementsOf (target), (std::vector<juce::uint8> { 0, 0, 0 }));
    }

    // A refused copy signals nothing, although each call asked for a notification.
    EXPECT_EQ (counter.of (target), 0);

    EXPECT_TRUE (source.copyBytesTo (target, 1, 1, 2, true));
    // Two bytes from source position 1, the values 2 and 3, land at target position 1; the first
    // byte stays 0.
    EXPECT_EQ (elementsOf (target), (std::vector<juce::uint8> { 0, 2, 3 }));
    EXPECT_EQ (counter.of (target), 1);

    // A length of 0 succeeds even with offsets outside both buffers, and signals no change.
    EXPECT_TRUE (source.copyBytesTo (target, 9, 9, 0, true));  // nothing to copy, nothing to check
    EXPECT_EQ (counter.of (target), 1);

    // Within one buffer the ranges may overlap.
    EXPECT_TRUE (source.copyBytesTo (source, 0, 1, 3, false));
    // The ranges overlap by two bytes. A simple forward copy would reread what it had just written
    // and give 1, 1, 1, 1.
    EXPECT_EQ (elementsOf (source), (std::vector<juce::uint8> { 1, 1, 2, 3 }));

    // copyAllTo a smaller buffer is refused as a whole.
    EXPECT_FALSE (source.copyAllTo (target, true));
    // Three of the four bytes would have fitted, but the target is not filled in part.
    EXPECT_EQ (elementsOf (target), (std::vector<juce::uint8> { 0, 2, 3 }));
    EXPECT_TRUE (source.copyAllTo (source, true));
}

TEST_F (StandardBufferTest, CopyResizesTheTargetAndConvertsOtherElementTypes)
{
    Float32Buffer floats;
    // The values cover truncation towards zero, where -2.7 becomes -2, and both ends of the int32
    // range, which 1.0e10 and -1.0e10 exceed.
    fill (floats, { 1.5f, -2.7f, 1.0e10f, -1.0e10f });

    Float32Buffer sameType;
    fill (sameType, { 9.0f });
    ASSERT_TRUE (floats.copyTo (sameType));
    // The target held one element and was given four before the bytes were copied.
    EXPECT_TRUE (sameType.equals (floats));

    // Integers take the values truncated and clamped, never the float bits.
    Int32Buffer integers;
    ASSERT_TRUE (floats.copyTo (integers));
    // Conversion changes the elements and the count; the target remains an Int32Buffer.
    EXPECT_EQ (integers.getClass(), Int32BufferClass::getInstance());
    EXPECT_EQ (elementsOf (integers), (std::vector<juce::int32> { 1, -2, std::numeric_limits<juce::int32>::max(),
                                                                  std::numeric_limits<juce::int32>::min() }));

    // Larger elements into smaller ones: converted, without writing past the target.
    Float64Buffer doubles;
    fill (doubles, { 0.25, 1.0e300, -3.0 });
    UInt8Buffer bytes;
    ASSERT_TRUE (doubles.copyTo (bytes));
    // 0.25 truncates to 0, 1.0e300 is clamped to 255 and -3.0 to 0. Copying the 24 source bytes
    // unconverted would overrun the 3-byte target.
    EXPECT_EQ (elementsOf (bytes), (std::vector<juce::uint8> { 0, 255, 0 }));

    ASSERT_TRUE (bytes.copyTo (doubles));
    // Converting back widens the stored bytes; what truncation and clamping lost does not return.
    EXPECT_EQ (elementsOf (doubles), (std::vector<double> { 0.0, 255.0, 0.0 }));

    // Elements of another component count are refused and the target stays as it was.
    TestVector3Buffer vectors;
    ASSERT_TRUE (vectors.append ({ 1.0f, 2.0f, 3.0f }));
    // Four one-component elements against one three-component element. Both directions fail, and
    // the counts checked below show that the refusal comes before the target is resized.
    EXPECT_FALSE (floats.copyTo (vectors));
    EXPECT_FALSE (vectors.copyTo (floats));
    EXPECT_EQ (vectors.getNumElements(), 1u);
    EXPECT_EQ (floats.getNumElements(), 4u);

    // A buffer copies into no other kind of object.
    BufferLayout layout;
    EXPECT_FALSE (floats.copyTo (layout));
}

TEST_F (StandardBufferTest, CloneCopiesClassAndBytes)
{
    Float64Buffer doubles;
    fill (doubles, { 1.0, 2.0 });
    // The caller owns the clone, so the unique_ptr deletes it.
    std::unique_ptr<Object> copy (doubles.clone (nullptr));
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->getClass(), Float64BufferClass::getInstance());
    EXPECT_TRUE (copy->equals (doubles));
}

//==============================================================================
TEST_F (StandardBufferTest, BuffersRoundTripThroughTextAndBinary)
{
    UInt8Buffer bytes;
    fill (bytes, { (juce::uint8) 0, (juce::uint8) 255, (juce::uint8) 10 });
    Int32Buffer integers;
    fill (integers, { -1, 0, std::numeric_limits<juce::int32>::min() });
    UInt32Buffer unsignedIntegers;
    fill (unsignedIntegers, { 0xffffffffu, 7u });
    Float32Buffer floats;
    // -0.0f equals 0.0f as a number but differs from it in the sign bit, so it shows whether the
    // exact bytes survive.
    fill (floats, { 1.5f, -0.0f, 3.25f });
    Float64Buffer doubles;
    fill (doubles, { 1.0e300, -2.5 });

    expectBufferRoundTrips (bytes, [] { return std::make_unique<UInt8Buffer>(); });
    expectBufferRoundTrips (integers, [] { return std::make_unique<Int32Buffer>(); });
    expectBufferRoundTrips (unsignedIntegers, [] { return std::make_unique<UInt32Buffer>(); });
    expectBufferRoundTrips (floats, [] { return std::make_unique<Float32Buffer>(); });
    expectBufferRoundTrips (doubles, [] { return std::make_unique<Float64Buffer>(); });

    // The State holds the used bytes only, as one buffer value.
    floats.reserve (100);
    const auto state = StateObjectExporter::objectToState (floats, 0, true);
    auto buffer = state->findVariableValue ("buffer");
    ASSERT_NE (buffer, nullptr);
    ASSERT_EQ (buffer->getType(), State::Type::buffer);
    // Three floats of 4 bytes; the room reserved for 100 is not saved.
    EXPECT_EQ (buffer->getBuffer()->getSize(), 12u);
}

TEST_F (StandardBufferTest, SharedBytesGoToStatesUncopiedAndTheNextChangeCopiesThem)
{
    UInt8Buffer bytes;
    fill (bytes, { (juce::uint8) 1, (juce::uint8) 2, (juce::uint8) 3 });
    ASSERT_TRUE (bytes.shareBytes());
    // Read after shareBytes(), so this is the address of the shared block even if sharing had to
    // move the bytes.
    const auto* shared = bytes.beginRead();

    // Exports (and copies of their States) refer to the buffer's own bytes.
    auto state = StateObjectExporter::objectToState (bytes, 0, true);
    auto value = state->findVariableValue ("buffer");
    ASSERT_NE (value, nullptr);
    ASSERT_NE (value->getBuffer(), nullptr);
    EXPECT_EQ (value->getBuffer()->getData(), shared);
    EXPECT_EQ (value->getBuffer()->getSize(), 3u);
    State copy;
    value->copyTo (copy);
    // Copying a State that refers to shared bytes passes the reference on, so three holders now
    // use one block.
    EXPECT_EQ (copy.getBuffer()->getData(), shared);

    // A shared value equals the same bytes read back (owned), and loads as any buffer value.
    juce::MemoryOutputStream binary;
    ASSERT_TRUE (value->writeBinary (binary));
    juce::MemoryInputStream in (binary.getData(), binary.getDataSize(), false);
    juce::String error;
    const auto readBack = State::readBinary (in, error);
    ASSERT_NE (readBack, nullptr) << error;
    EXPECT_TRUE (readBack->equals (*value));
    expectBufferRoundTrips (bytes, [] { return std::make_unique<UInt8Buffer>(); });

    // A change while States hold the bytes copies them first: the States keep what they had.
    bytes.getElements()[0] = 9;
    // Asking a non-const buffer for its elements counts as a change: the copy is made before the
    // pointer is handed out, so the 9 goes into a new block.
    EXPECT_NE (bytes.beginRead(), shared);
    EXPECT_FALSE (bytes.areBytesShared());
    EXPECT_EQ (static_cast<const juce::uint8*> (value->getBuffer()->getData())[0], 1);
    EXPECT_EQ (static_cast<const juce::uint8*> (copy.getBuffer()->getData())[0], 1);
    EXPECT_EQ (elementsOf (bytes), (std::vector<juce::uint8> { 9, 2, 3 }));

    // Whichever change comes first copies them: an earlier State keeps its bytes.
    using Change = std::function<void (UInt8Buffer&)>;
    // Each change leaves three elements with 7 in the middle, so one set of checks fits them.
    // Shrinking to one element first makes append and grow reuse positions that the earlier State
    // still reads; writing or zeroing them in place would alter that State.
    const std::pair<const char*, Change> changes[] =
    {
        { "write",  [] (UInt8Buffer& b) { static_cast<juce::uint8*> (b.beginWrite())[1] = 7; } },
        { "append", [] (UInt8Buffer& b) { b.setNumElements (1, false); b.append (7); b.append (3); } },
        { "grow",   [] (UInt8Buffer& b) { b.setNumElements (1, false); b.setNumElements (3, false); b[1] = 7; } },
    };

    for (auto& [name, change] : changes)
    {
        SCOPED_TRACE (name);
        fill (bytes, { (juce::uint8) 1, (juce::uint8) 2, (juce::uint8) 3 });
        ASSERT_TRUE (bytes.shareBytes());
        const auto earlier = StateObjectExporter::objectToState (bytes, 0, true);
        // This pointer stays valid after the change because earlier is alive until the end of the
        // pass and holds the bytes.
        const auto* earlierBytes = static_cast<const juce::uint8*> (earlier->findVariableValue ("buffer")->getBuffer()->getData());
        ASSERT_EQ (earlierBytes, bytes.beginRead());
        change (bytes);
        EXPECT_NE (bytes.beginRead(), (const void*) earlierBytes);
        EXPECT_FALSE (bytes.areBytesShared());
        EXPECT_EQ (bytes.getNumElements(), 3u);
        EXPECT_EQ (bytes[1], 7);
        EXPECT_EQ (earlierBytes[1], 2);
        EXPECT_EQ (earlierBytes[2], 3);
    }
}

TEST_F (StandardBufferTest, LargeValuesReadFromBinaryAreSharedWithTheBuffersLoadedFromThem)
{
    // A received call of a large buffer (an install file) is read from a binary State: the buffer
    // loaded from it takes a share of the State's bytes instead of a copy; small values are copied.
    const juce::uint64 sizes[] = { StateBuffer::minSharedSize - 1, StateBuffer::minSharedSize, 300000 };

    for (auto size : sizes)
    {
        SCOPED_TRACE (juce::String (size));
        const bool large = size >= StateBuffer::minSharedSize;
        UInt8Buffer source;
        source.setNumElements (size, false);

        for (juce::uint64 i = 0; i < size; ++i)
            source[i] = (juce::uint8) (i * 7);

        juce::MemoryOutputStream binary;
        ASSERT_TRUE (StateObjectExporter::objectToState (source, 0, true)->writeBinary (binary));
        juce::MemoryInputStream in (binary.getData(), binary.getDataSize(), false);
        juce::String error;
        const auto readBack = State::readBinary (in, error);
        ASSERT_NE (readBack, nullptr) << error;
        const auto* value = readBack->findVariableValue ("buffer")->getBuffer();
        ASSERT_NE (value, nullptr);
        EXPECT_EQ (value->isShared(), large);

        UInt8Buffer loaded;
        bool result = false;
        EXPECT_EQ (load (loaded, readBack, result), "");
        EXPECT_TRUE (result);
        EXPECT_TRUE (loaded.equals (source));
        EXPECT_EQ (loaded.areBytesShared(), large);
        // One comparison serves both cases: a large buffer must have the State's own address, a
        // small one must not.
        EXPECT_EQ (loaded.beginRead() == value->getData(), large);

        // The loaded buffer's first change copies the shared bytes: the State keeps its own.
        loaded[1] = 99;
        // Byte 1 of the pattern, 1 × 7; the 99 written to the loaded buffer must not show up here.
        EXPECT_EQ (static_cast<const juce::uint8*> (value->getData())[1], 7);
        EXPECT_FALSE (loaded.areBytesShared());
    }
}

TEST_F (StandardBufferTest, SharedUsedBytesOutliveTheirBuffer)
{
    auto buffer = std::make_unique<UInt8Buffer>();
    // Sharing an empty buffer gives an empty result and no failure.
    EXPECT_EQ (buffer->shareUsedBytes().getSize(), 0u);

    buffer->reserve (1000);
    fill (*buffer, { (juce::uint8) 4, (juce::uint8) 5, (juce::uint8) 6 });
    const auto kept = buffer->shareUsedBytes();

    // The used bytes only, where the buffer holds them, which stay shared until its next change.
    EXPECT_EQ (kept.getSize(), 3u);
    EXPECT_EQ (kept.getData(), buffer->beginRead());
    EXPECT_TRUE (buffer->areBytesShared());
    // This write separates the two: the buffer moves to its own copy holding 1, while kept still
    // reads 4.
    buffer->getElements()[0] = 1;
    EXPECT_EQ (static_cast<const juce::uint8*> (kept.getData())[0], 4);

    // Whatever becomes of the buffer.
    const auto again = buffer->shareUsedBytes();
    // Destroying the buffer leaves again as an owner of the block, which still holds the values
    // from the moment it was shared: 1, 5, 6.
    buffer.reset();
    EXPECT_EQ (static_cast<const juce::uint8*> (again.getData())[0], 1);
    EXPECT_EQ (static_cast<const juce::uint8*> (again.getData())[2], 6);
}

TEST_F (StandardBufferTest, TakenBytesBecomeTheUsedBytesUncopiedAndShared)
{
    UInt8Buffer buffer;
    fill (buffer, { (juce::uint8) 9 });
    ChangeCounter counter;
    counter.attach (buffer);

    StateBuffer bytes;
    auto* block = static_cast<juce::uint8*> (bytes.allocate (3));
    // The block must be filled before takeBytes, because ownership passes to the buffer there.
    ASSERT_NE (block, nullptr);
    block[0] = 1; block[1] = 2; block[2] = 3;

    ASSERT_TRUE (buffer.takeBytes (bytes, true));
    EXPECT_EQ (counter.of (buffer), 1);
    // The source is emptied, which shows that the bytes were moved and not shared between the two.
    EXPECT_EQ (bytes.getSize(), 0u);
    EXPECT_EQ (buffer.beginRead(), block) << "the block itself, not a copy";
    EXPECT_TRUE (buffer.areBytesShared());
    EXPECT_EQ (elementsOf (buffer), (std::vector<juce::uint8> { 1, 2, 3 }));

    // Kept elsewhere, the bytes stay as they were when the buffer changes next.
    const auto kept = buffer.shareUsedBytes();
    // The buffer regards taken bytes as shared, so this write goes to a copy and kept still reads
    // 1.
    buffer.getElements()[0] = 7;
    EXPECT_EQ (static_cast<const juce::uint8*> (kept.getData())[0], 1);

    // Nothing taken: an empty buffer, silently.
    StateBuffer none;
    ASSERT_TRUE (buffer.takeBytes (none, false));
    EXPECT_EQ (buffer.getNumElements(), 0u);
    // Three elements were dropped, but notify was false, so the count remains at the one change
    // from the first call.
    EXPECT_EQ (counter.of (buffer), 1);
}

TEST_F (StandardBufferTest, EmptyBufferIsSavedWithoutBufferEntryAndLoadsAsNoChange)
{
    Int32Buffer empty;
    const auto state = StateObjectExporter::objectToState (empty, 0, true);
    // With no "buffer" entry, a load has no way to tell that the source was empty.
    EXPECT_EQ (state->findVariableValue ("buffer"), nullptr);
    expectBufferRoundTrips (empty, [] { return std::make_unique<Int32Buffer>(); });

    // Loading it into a buffer with elements leaves them: there is nothing to take.
    Int32Buffer target;
    fill (target, { 4, 5 });
    bool ok = false;
    EXPECT_EQ (load (target, state, ok), "");
    EXPECT_TRUE (ok);
    EXPECT_EQ (elementsOf (target), (std::vector<juce::int32> { 4, 5 }));
}

TEST_F (StandardBufferTest, LoadingTakesDifferentBytesOnceAndRefusesOtherTypes)
{
    Int32Buffer source, target;
    fill (source, { 1, 2, 3 });
    const auto state = StateObjectExporter::objectToState (source, 0, true);

    ChangeCounter counter;
    counter.attach (target);
    bool ok = false;
    EXPECT_EQ (load (target, state, ok), "");
    EXPECT_TRUE (ok);
    EXPECT_EQ (elementsOf (target), (std::vector<juce::int32> { 1, 2, 3 }));
    // Loading allocates just the 3 × 4 bytes needed, even into a buffer that had no storage.
    EXPECT_EQ (target.getCapacity(), 12u);
    EXPECT_EQ (counter.of (target), 1);

    EXPECT_EQ (load (target, state, ok), "");               // identical bytes: untouched
    EXPECT_EQ (counter.of (target), 1);

    // A "buffer" entry that is not a buffer value fails with the importer's type error; "name" is
    // accepted and ignored.
    auto wrong = makeState();
    wrong->addVariable ("name", makeState ("ignored"));
    wrong->addVariable ("buffer", makeState (12));
    const auto reports = load (target, wrong, ok);
    EXPECT_FALSE (ok);
    EXPECT_TRUE (reports.contains ("Wrong type: expected buffer, found integer")) << reports;
    // The failed load leaves the elements of the earlier one in place.
    EXPECT_EQ (elementsOf (target), (std::vector<juce::int32> { 1, 2, 3 }));
}

TEST_F (StandardBufferTest, BufferValueLargerThanMemoryAllowsIsRefused)
{
    // A buffer value that claims far more bytes than any memory holds (only its size is looked at:
    // the State refers to a small block without owning it).
    char small[8] = {};
    auto state = makeState();
    auto huge = makeState();
    // The State claims four times the size limit but points at 8 bytes, so the loader must judge
    // the size before it touches the data. The false means that the State does not own small,
    // which therefore has to outlive it.
    huge->setBuffer (MemoryBuffer::maxSizeInBytes * 4, small, false);
    state->addVariable ("buffer", huge);

    UInt8Buffer target;
    fill (target, { (juce::uint8) 7 });
    // Starts as true, so the check below proves that the load itself reported failure.
    bool ok = true;
    const auto reports = load (target, state, ok);
    EXPECT_FALSE (ok);
    EXPECT_TRUE (reports.contains ("Not enough memory for a buffer of")) << reports;
    EXPECT_EQ (elementsOf (target), (std::vector<juce::uint8> { 7 }));
}

TEST_F (StandardBufferTest, Float32BufferLoadsAPlainListOfReals)
{
    Float32Buffer buffer;
    fill (buffer, { 9.0f, 9.0f, 9.0f, 9.0f, 9.0f });

    auto list = makeState();
    for (double x : { 1.0, 2.5, -3.0 })
        list->addUnnamedVariable (makeState (x));

    bool ok = false;
    EXPECT_EQ (load (buffer, list, ok), "");
    EXPECT_TRUE (ok);
    // Three listed values replace the first three of five elements; a shorter list does not shrink
    // the buffer.
    EXPECT_EQ (elementsOf (buffer), (std::vector<float> { 1.0f, 2.5f, -3.0f, 9.0f, 9.0f }));

    // An integer entry is not a real: its element becomes 0, the rest is read and the load fails.
    auto withInteger = makeState();
    withInteger->addUnnamedVariable (makeState (4.0));
    withInteger->addUnnamedVariable (makeState (1));
    withInteger->addUnnamedVariable (makeState (6.0));
    const auto reports = load (buffer, withInteger, ok);
    EXPECT_FALSE (ok);
    EXPECT_TRUE (reports.contains ("Wrong type: expected real, found integer")) << reports;
    // The second element was 2.5 after the previous load, so the 0 is written for the bad entry
    // and not left over. Reading goes on, and 6.0 lands at its own position.
    EXPECT_EQ (elementsOf (buffer), (std::vector<float> { 4.0f, 0.0f, 6.0f, 9.0f, 9.0f }));

    // A longer list grows a shorter buffer.
    Float32Buffer shortBuffer;
    EXPECT_EQ (load (shortBuffer, list, ok), "");
    EXPECT_TRUE (ok);
    EXPECT_EQ (elementsOf (shortBuffer), (std::vector<float> { 1.0f, 2.5f, -3.0f }));

    // Other typed buffers take no plain list.
    Float64Buffer doubles;
    // A Float64Buffer refuses the same list of reals that the Float32Buffer accepted.
    EXPECT_NE (load (doubles, list, ok), "");
    EXPECT_FALSE (ok);
}

//==============================================================================
TEST_F (StandardBufferTest, LayoutEqualityAndRoundTrip)
{
    BufferLayout layout (3, BufferComponentType::int16, 4, 10);
    layout.name.setValue ("normals");

    BufferLayout same (3, BufferComponentType::int16, 4, 10);
    same.name.setValue ("normals");
    EXPECT_TRUE (layout.equals (same));

    BufferLayout renamed (3, BufferComponentType::int16, 4, 10);
    // The four numbers match; the name alone makes the layouts unequal.
    EXPECT_FALSE (layout.equals (renamed));

    BufferLayout moved (3, BufferComponentType::int16, 8, 10);
    moved.name.setValue ("normals");
    EXPECT_FALSE (layout.equals (moved));

    expectRoundTrips (layout, [] { return std::make_unique<BufferLayout>(); });
    // The target starts with other numbers than the default layout, so a default value that was
    // not carried over would show.
    expectRoundTrips (BufferLayout(), [] { return std::make_unique<BufferLayout> (1, BufferComponentType::uint8, 3, 3); });
}

TEST_F (StandardBufferTest, BufferWithLayoutSharesTheBufferAndCopiesTheLayout)
{
    // Never deleted here: the pair takes the one reference counted below, and releasing the pair
    // releases the buffer.
    auto* shared = new Float32Buffer();
    fill (*shared, { 1.0f, 2.0f });
    BufferLayout layout (2, BufferComponentType::float32, 0, 8);

    BufferWithLayout pair (shared, layout);
    EXPECT_EQ (pair.buffer.get(), shared);
    EXPECT_EQ (shared->getReferenceCount(), 1);
    EXPECT_TRUE (pair.layout.equals (layout));
    EXPECT_EQ (pair.layout.getClass(), BufferLayoutClass::getInstance());

    // Shared pointers compare by identity: the loaded pair holds a new buffer with the same bytes.
    const auto state = StateObjectExporter::objectToState (pair, 0, true);

    for (auto& carried : { throughTextWithSideStream (state), throughBinary (state) })
    {
        ASSERT_NE (carried, nullptr);
        BufferWithLayout loaded;
        bool ok = false;
        EXPECT_EQ (load (loaded, carried, ok), "");
        EXPECT_TRUE (ok);
        EXPECT_TRUE (loaded.layout.equals (layout));
        ASSERT_NE (loaded.buffer.get(), nullptr);
        EXPECT_NE (loaded.buffer.get(), shared);
        // A different object of the same class with the same bytes, which is what equals asks for.
        EXPECT_TRUE (loaded.buffer->equals (*shared));
    }

    BufferWithLayout empty;
    EXPECT_FALSE (empty.buffer.isSet());
    EXPECT_TRUE (empty.layout.equals (BufferLayout()));
}

TEST_F (StandardBufferTest, AddBufferLayoutInterleavesWithOneStride)
{
    BufferArray array;
    EXPECT_EQ (array.getClass(), BufferArrayClass::getInstance());
    EXPECT_EQ (array.getClassName(), "BufferArray");
    EXPECT_EQ (array.getElementSize(), 0u);
    EXPECT_FALSE (array.hasSingleComponentType());
    // An empty array has no single component type, yet asking for the common one still gives
    // float32.
    EXPECT_EQ (array.getCommonComponentType(), BufferComponentType::float32);

    // Three floats take 12 bytes, so the second layout starts at offset 12. Its two floats add 8,
    // which makes the shared stride 20.
    array.addBufferLayout (BufferLayout (3, BufferComponentType::float32), true);
    array.addBufferLayout (BufferLayout (2, BufferComponentType::float32), true);

    ASSERT_EQ (array.getNumElements(), 2);
    EXPECT_EQ (array.getTypedElement (0)->layout.offset.getValue(), 0u);
    EXPECT_EQ (array.getTypedElement (1)->layout.offset.getValue(), 12u);
    EXPECT_EQ (array.getTypedElement (0)->layout.stride.getValue(), 20u);
    EXPECT_EQ (array.getTypedElement (1)->layout.stride.getValue(), 20u);
    EXPECT_TRUE (array.hasSingleComponentType());

    // Four single bytes follow at offset 20 and bring the stride to 24. The two earlier layouts
    // must be given the new stride as well, or their elements would be read at the wrong distance.
    array.addBufferLayout (BufferLayout (4, BufferComponentType::uint8), true);
    EXPECT_EQ (array.getTypedElement (2)->layout.offset.getValue(), 20u);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (array.getTypedElement (i)->layout.stride.getValue(), 24u);

    EXPECT_EQ (array.getElementSize(), 24u);
    EXPECT_FALSE (array.hasSingleComponentType());
    EXPECT_EQ (array.getCommonComponentType(), BufferComponentType::float32);
    // Adding a layout describes the data but attaches no buffer.
    EXPECT_FALSE (array.getTypedElement (0)->buffer.isSet());

    expectRoundTrips (array, [] { return std::make_unique<BufferArray>(); });

    std::unique_ptr<Object> created (findClass ("BufferArray")->createObject());
    ASSERT_NE (dynamic_cast<BufferArray*> (created.get()), nullptr);
    EXPECT_EQ (created->getClass(), BufferArrayClass::getInstance());
}

TEST_F (StandardBufferTest, SharesOneBufferWalksTheElementsInOrder)
{
    BufferArray array;
    EXPECT_TRUE (array.sharesOneBuffer());

    for (int i = 0; i < 3; ++i)
        array.addBufferLayout (BufferLayout (1, BufferComponentType::float32), false);

    EXPECT_TRUE (array.sharesOneBuffer());                  // no buffer at all

    auto* first = new UInt8Buffer();
    auto* second = new UInt8Buffer();
    array.getTypedElement (1)->buffer.set (first, false);
    // The walk passes element 0, which has no buffer, takes first from element 1 and then finds
    // nothing at element 2.
    EXPECT_FALSE (array.sharesOneBuffer());                 // element 2 has none after element 1's

    array.getTypedElement (2)->buffer.set (first, false);
    EXPECT_TRUE (array.sharesOneBuffer());                  // element 0 came before any buffer

    array.getTypedElement (0)->buffer.set (second, false);
    // Element 0 now brings second into the walk, and element 1 holds first.
    EXPECT_FALSE (array.sharesOneBuffer());

    ChangeCounter counter;
    for (int i = 0; i < 3; ++i)
        counter.attach (array.getTypedElement (i)->buffer);

    // Puts first into all three elements. second was held by element 0 alone, so its pointer must
    // not be used after this call.
    array.setBuffer (first);
    EXPECT_TRUE (array.sharesOneBuffer());
    // One reference for each of the three elements; giving an element a buffer it already holds
    // adds none.
    EXPECT_EQ (first->getReferenceCount(), 3);
    // Element 0 went from second to first, which counts as exactly one change.
    EXPECT_EQ (counter.of (array.getTypedElement (0)->buffer), 1);
}

} // namespace
} // namespace zek::standardtest
