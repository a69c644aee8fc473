/*
 * Checks the byte format that carries several messages and two service names in one block, in both
 * directions. A fixed hex text is the reference: writing must reproduce it exactly, and reading
 * must give back the same names and messages. The other tests alter that block or build their own
 * State, then check that the reader either returns everything or refuses with one logged error and
 * empty outputs. Errors are counted in the fixture's programLog.
 */
#include "Zek/Network/MessageEnvelope.h"

#include "Zek/Core/StateBinaryLimits.h"
#include "Zek/Network/Tests/ServiceTestSupport.h"

namespace zek
{
namespace
{

using namespace servicetest;

// The envelope of threeMessages() from "console" to "launcher": a variables State of five entries
// "sourceService", "targetService", "message", "m1", "m2".
const char* const threeMessageEnvelope =
    "c1010005000000736f75726365536572766963650001010100636f6e736f6c6500746172676574536572766963650001"
    "0101006c61756e63686572006d6573736167650001c10101015461676765644d6573736167650000000100000074616700"
    "0181000001000000000000006d31000101010074776f006d3200018100000300000000000000";

class NetworkMessageEnvelope : public ServiceModelTest
{
protected:
    static MessageStates threeMessages()
    {
        // Three different kinds of content: an exported object, a string and an integer. Their
        // order matters, since the reader is checked index by index against this list.
        return { Object::exportState (TaggedMessage (1), false, true), makeState ("two"), makeState (3) };
    }

    static juce::MemoryBlock goldenBlock()
    {
        juce::MemoryBlock block;
        block.loadFromHexString (threeMessageEnvelope);
        return block;
    }

    /** Reads block and expects a refusal with exactly one error and empty outputs. */
    void expectRefused (const juce::MemoryBlock& block, const juce::String& what)
    {
        // The log keeps growing over a test that refuses many blocks, so the count before the call
        // is subtracted to get the errors of this call alone.
        const int errorsBefore = programLog.count ("error ");
        // The outputs start with content on purpose: if the reader left them alone on failure, the
        // check for empty outputs would catch it.
        juce::String source = "x", target = "y";
        MessageStates states { makeState (1) };

        EXPECT_FALSE (readMessageEnvelope (block, source, target, states)) << what;
        EXPECT_EQ (programLog.count ("error ") - errorsBefore, 1) << what;
        EXPECT_TRUE (source.isEmpty() && target.isEmpty() && states.empty()) << what;
    }
};

TEST_F (NetworkMessageEnvelope, ThreeMessagesMatchTheirBytesAndReadBack)
{
    const auto messages = threeMessages();
    juce::MemoryBlock block;
    ASSERT_TRUE (writeMessageEnvelope (messages, "console", "launcher", block));
    EXPECT_EQ (juce::String::toHexString (block.getData(), (int) block.getSize(), 0), juce::String (threeMessageEnvelope));

    // The entries, in order, as any State reader sees them.
    juce::MemoryInputStream stream (block, false);
    juce::String error;
    // Reads the block without the envelope reader, to show that the envelope is an ordinary State
    // whose service names and messages are plain variables in this order.
    const auto tree = State::readBinary (stream, error);
    ASSERT_NE (tree, nullptr) << error;
    juce::StringArray names;

    for (int i = 0; i < tree->getNumVariables(); ++i)
        names.add (tree->getVariableName (i));

    EXPECT_EQ (names, juce::StringArray ({ "sourceService", "targetService", "message", "m1", "m2" }));

    juce::String source, target;
    MessageStates read;
    ASSERT_TRUE (readMessageEnvelope (block, source, target, read));
    EXPECT_EQ (source, "console");
    EXPECT_EQ (target, "launcher");
    ASSERT_EQ (read.size(), 3u);

    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE (read[i]->equals (*messages[i])) << i;

    EXPECT_EQ (programLog.count ("error "), 0);
}

TEST_F (NetworkMessageEnvelope, WritingAppendsToWhatTheBlockHolds)
{
    // The four bytes already in the block must survive, and the envelope must follow them
    // directly, identical to one written into an empty block.
    juce::MemoryBlock block ("head", 4);
    ASSERT_TRUE (writeMessageEnvelope (threeMessages(), "console", "launcher", block));

    const auto golden = goldenBlock();
    ASSERT_EQ (block.getSize(), 4 + golden.getSize());
    EXPECT_EQ (juce::MemoryBlock (block.getData(), 4), juce::MemoryBlock ("head", 4));
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (block.getData()) + 4, golden.getSize()), golden);
}

TEST_F (NetworkMessageEnvelope, EntriesThatAreNoStringNamesAreMessages)
{
    State tree;
    tree.setType (State::Type::variables);
    // The name fits but the value is an integer, so this entry is returned as a message and the
    // source stays empty. The result is 7, "first", "second", in the order of the entries,
    // whatever their names.
    tree.addVariable ("sourceService", makeState (7));
    tree.addVariable ("targetService", makeState ("b"));
    tree.addVariable ("anything", makeState ("first"));
    tree.addVariable ("message", makeState ("second"));

    juce::MemoryOutputStream out;
    ASSERT_TRUE (tree.writeBinary (out));

    juce::String source, target;
    MessageStates read;
    ASSERT_TRUE (readMessageEnvelope (out.getData(), out.getDataSize(), source, target, read));
    EXPECT_EQ (source, "");
    EXPECT_EQ (target, "b");
    ASSERT_EQ (read.size(), 3u);
    EXPECT_EQ (read[0]->getInteger(), 7);
    EXPECT_EQ (read[1]->getString(), "first");
    EXPECT_EQ (read[2]->getString(), "second");
}

TEST_F (NetworkMessageEnvelope, GarbageIsRefusedWithOneError)
{
    const auto golden = goldenBlock();

    expectRefused ({}, "empty");
    expectRefused (juce::MemoryBlock ("hello", 5), "text");

    // Cuts the block at each length from 1 to one byte short of the end. Length 0 is covered
    // above, and the full length would be valid.
    for (size_t size = 1; size < golden.getSize(); ++size)
        expectRefused (juce::MemoryBlock (golden.getData(), size), "cut at " + juce::String ((int) size));

    // A complete envelope followed by one more byte is refused too: the reader must use up the
    // whole block.
    auto trailing = golden;
    trailing.append ("\0", 1);
    expectRefused (trailing, "a byte after the end");

    // A count of entries far beyond the bytes that follow.
    auto huge = golden;
    static_cast<char*> (huge.getData())[4] = (char) 0x7f;
    expectRefused (huge, "huge count");
}

TEST_F (NetworkMessageEnvelope, OneMessageMakesABoundedNumberOfValues)
{
    // A frame of a few MB may announce millions of entries: the envelope's State is refused past
    // StateBinaryLimits::maxValuesPerMessage values, before they are made.
    auto many = makeState();
    many->reserveVariables ((int) StateBinaryLimits::maxValuesPerMessage);

    // Adds null entries up to the limit itself. Together with the other values of the envelope
    // they go past it.
    for (juce::uint64 i = 0; i < StateBinaryLimits::maxValuesPerMessage; ++i)
        many->addUnnamedVariable (StatePtr());

    juce::MemoryBlock block;
    // Writing such an envelope succeeds; the limit takes effect when the block is read.
    ASSERT_TRUE (writeMessageEnvelope ({ makeState (1), many }, "console", "launcher", block));
    expectRefused (block, "too many values");
}

TEST_F (NetworkMessageEnvelope, RandomBytesNeverCrashTheReader)
{
    // The fixed seed gives the same blocks on each run, so the index printed with a failure leads
    // back to the block that caused it.
    juce::Random random (1993);
    auto golden = goldenBlock();

    for (int i = 0; i < 500; ++i)
    {
        auto block = golden;
        // Between 1 and 4 bytes are overwritten. Positions may repeat and a byte may get the value
        // it had, so some blocks can remain readable.
        const int flips = 1 + random.nextInt (4);

        for (int f = 0; f < flips; ++f)
            static_cast<juce::uint8*> (block.getData())[random.nextInt ((int) block.getSize())] = (juce::uint8) random.nextInt (256);

        const int errorsBefore = programLog.count ("error ");
        juce::String source, target;
        MessageStates read;
        const bool ok = readMessageEnvelope (block, source, target, read);
        // Either outcome is accepted, but it must agree with the log: no error when the read
        // succeeds, exactly one when it is refused.
        EXPECT_EQ (programLog.count ("error ") - errorsBefore, ok ? 0 : 1) << i;
    }
}

} // namespace
} // namespace zek
