/*
 * Checks how a NativeHandle, which carries a raw pointer value, is written as hexadecimal text and
 * read back. The tests fill handles with made-up numbers, export them to States, and load those
 * States into other handles. Loading depends on state shared across the process: a number is
 * accepted while some live handle holds it and gives null otherwise. The tests that load therefore
 * depend on which handles are still alive, and on the value they hold, at the moment of the load.
 */
#include "Zek/Pointer/Tests/PointerTestSupport.h"

namespace zek::pointertest
{
namespace
{

class PointerNativeHandle : public PointerModelTest {};

// The detour through a pointer-sized integer makes the cast fit the platform's pointer width. The
// resulting addresses are compared and printed here, not dereferenced.
void* asHandle (juce::uint64 value)     { return (void*) (juce::pointer_sized_uint) value; }

StatePtr stringState (const char* text)  { return makeState (juce::String (text)); }

//==============================================================================
TEST_F (PointerNativeHandle, TextAndExportOfAHandle)
{
    struct Case { juce::uint64 value; const char* exported; const char* text; };
    // Null differs between the two forms: toString() says "null" for a reader, while the exported
    // string is "0", which hexToValue would read back as 0.
    const Case cases[] =
    {
        { 0,      "0",    "null" },
        { 0x1A2B, "1a2b", "Native Handle (1a2b)" },
        { 0xF,    "f",    "Native Handle (f)" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.exported);
        NativeHandle handle;
        handle.setHandle (asHandle (c.value), false);

        EXPECT_EQ (handle.toString(), c.text);
        const auto state = StateObjectExporter::objectToState (handle, 0, false);
        ASSERT_EQ (state->getType(), State::Type::string);
        EXPECT_EQ (state->getString(), c.exported);
    }
}

TEST_F (PointerNativeHandle, HexadecimalTextIsReadDigitByDigit)
{
    struct Case { const char* text; juce::uint64 value; };
    // Digits are accumulated and anything else is passed over, so " 1a-2b " gives 1, a, 2, b and
    // thus 0x1a2b. Text without a single digit gives 0, the same result as empty text.
    const Case cases[] =
    {
        { "1A2B",    0x1a2b },
        { "1a2b",    0x1a2b },
        { "0x1a2b",  0x1a2b },   // "x" is not a digit and is skipped
        { " 1a-2b ", 0x1a2b },
        { "",        0 },
        { "zz",      0 },
    };

    for (auto& c : cases)
        EXPECT_EQ (NativeHandle::hexToValue (c.text), c.value) << c.text;
}

TEST_F (PointerNativeHandle, LoadingTakesOnlyAHandleThisProcessHolds)
{
    // Held by a live handle of this process: the text names it.
    NativeHandle live;
    // This handle has to keep its value until the load below has run, because it is what makes
    // "1A2B" a known number.
    live.setHandle (asHandle (0x1A2B), false);

    NativeHandle loaded;
    juce::String reports;
    ToStringExecutionContext context (reports);
    EXPECT_TRUE (loadObjectFromState (loaded, context, stringState ("1A2B"), false)) << reports;
    EXPECT_EQ (loaded.getHandle(), live.getHandle());
    EXPECT_TRUE (loaded.equals (live));
    EXPECT_EQ (loaded.getNumChanges(), 1);

    // A number nothing here holds (from a file, another process, a past run) never becomes an address.
    NativeHandle foreign;
    // Starting from 0x77 shows that an unknown number clears the handle: were the load to leave it
    // untouched, 0x77 would still be there. The load itself still counts as a success.
    foreign.setHandle (asHandle (0x77), false);
    EXPECT_TRUE (loadObjectFromState (foreign, context, stringState ("dead10cc"), false)) << reports;
    EXPECT_EQ (foreign.getHandle(), nullptr);

    // Once the last holder lets go, the value is unknown again.
    live.setHandle (nullptr, false);
    // The successful load made this handle a second holder of 0x1A2B, so both must let go before
    // the value counts as unknown.
    loaded.setHandle (nullptr, false);
    NativeHandle late;
    EXPECT_TRUE (loadObjectFromState (late, context, stringState ("1a2b"), false)) << reports;
    EXPECT_EQ (late.getHandle(), nullptr);

    // Not a string: refused with the importer's report.
    EXPECT_FALSE (loadObjectFromState (late, context, makeState (5), false));
    EXPECT_TRUE (reports.contains ("Wrong type")) << reports;
}

TEST_F (PointerNativeHandle, CopyEqualsAndNotification)
{
    NativeHandle source, target;
    source.setHandle (asHandle (0x40), true);
    source.setHandle (asHandle (0x40), true);
    // Two calls with notification give one change, since the second sets the value already held.
    EXPECT_EQ (source.getNumChanges(), 1);

    EXPECT_FALSE (source.equals (target));
    EXPECT_TRUE (source.copyTo (target));
    EXPECT_TRUE (source.equals (target));
    EXPECT_EQ (target.getHandle(), asHandle (0x40));
    EXPECT_EQ (target.getClass(), findClass ("NativeHandle"));
}

TEST_F (PointerNativeHandle, AHeldHandleRoundTripsInsideItsHolder)
{
    auto source = makeHolder();
    // The source stays alive through the loop below, which keeps 0xBEEF held in this process.
    // Without it the loads would give null.
    source->handle.setHandle (asHandle (0xBEEF), false);
    const auto state = StateObjectExporter::objectToState (*source, 0, true);

    for (auto& carried : { throughText (state), throughBinary (state) })
    {
        ASSERT_NE (carried, nullptr);
        auto target = makeHolder();
        juce::String reports;
        ToStringExecutionContext context (reports);
        ASSERT_TRUE (loadObjectFromState (*target, context, carried, false)) << reports;
        EXPECT_EQ (target->handle.getHandle(), asHandle (0xBEEF));
    }
}

} // namespace
} // namespace zek::pointertest
