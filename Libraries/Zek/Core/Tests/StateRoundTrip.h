#pragma once

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Object.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"
#include "Zek/Core/ExecutionContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>

namespace zek::test
{

/** The class expression of a registered class name (the registry made first). */
inline const ClassExpression* expressionNamed (const juce::String& name)
{
    ClassRegistry::getInstance();
    return ClassExpression::fromName (name);
}

/** A variables State holding entries in order; with no entry, an empty variables State. */
inline StatePtr variablesState (std::initializer_list<std::pair<const char*, StatePtr>> entries)
{
    auto s = makeState();

    for (auto& e : entries)
        s->addVariable (e.first, e.second);

    if (entries.size() == 0)
        s->setType (State::Type::variables);

    return s;
}

/** state with a header: its class expression, uid, version and (unless -1) number of changes. */
inline StatePtr withHeader (StatePtr state, const ClassExpression* expression, juce::uint64 uid, juce::int64 version,
                            juce::int64 numChanges = -1)
{
    state->setClassExpression (expression);
    state->uid = uid;
    state->setVersion (version);
    state->setNumChanges (numChanges);
    return state;
}

/** A State that owns child. */
inline StatePtr ownedState (const StatePtr& child)
{
    auto s = makeState();
    s->setOwnedState (child);
    return s;
}

/** A buffer State holding a copy of size bytes. */
inline StatePtr bufferState (const void* bytes, size_t size)
{
    auto s = makeState();
    s->setBuffer ((juce::uint64) size, bytes, true);
    return s;
}

/** A buffer State holding a copy of the bytes of text, without its terminating zero. */
inline StatePtr bufferState (const char* text)
{
    return bufferState (text, std::strlen (text));
}

/** Records every error a context hands to its views, one entry per report. */
class ErrorRecorder : public ExecutionContextView
{
public:
    explicit ErrorRecorder (juce::StringArray& target) : errors (target) {}
    void error (const juce::String& text) override    { errors.add (text); }

private:
    juce::StringArray& errors;
};

/** The State read from a State text; a text that does not read fails the calling test. */
inline StatePtr parse (const juce::String& text)
{
    ToStringExecutionContext context;
    auto state = State::readFromText (context, text, "test");
    EXPECT_NE (state, nullptr) << context.getText();
    return state;
}

/** The State read back from the text form of state; a parse error fails the calling test. */
inline StatePtr throughText (const StatePtr& state)
{
    juce::String errors;
    ToStringExecutionContext context (errors);
    auto read = State::readFromText (context, state->toText(), "round trip");
    EXPECT_TRUE (errors.isEmpty()) << errors;
    return read;
}

/** The State read back from the binary form of state; a read error fails the calling test. */
inline StatePtr throughBinary (const StatePtr& state)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (state->writeBinary (out));
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::String error;
    auto read = State::readBinary (in, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return read;
}

/** The State read back from its text form with the buffer bytes in the side stream, as a State file
    and its ".bin" sibling carry it; a read error fails the calling test. */
inline StatePtr throughTextWithSideStream (const StatePtr& state)
{
    juce::MemoryOutputStream text, side;
    EXPECT_TRUE (state->writeToTextStreams (text, side));

    juce::MemoryInputStream textIn (text.getData(), text.getDataSize(), false);
    juce::MemoryInputStream sideIn (side.getData(), side.getDataSize(), false);
    juce::String errors;
    ToStringExecutionContext context (errors);
    auto read = State::readFromTextStreams (context, textIn, &sideIn, "buffer round trip");
    EXPECT_TRUE (errors.isEmpty()) << errors;
    return StatePtr (read.release());
}

/** One way out and back for a State: throughText, throughBinary, throughTextWithSideStream. */
using StateCarrier = StatePtr (*) (const StatePtr&);

/** Exports source (with its class and flags), carries the State by each carrier and expects it back
    unchanged, loads each into a fresh object made by makeTarget and expects no report; then hands the
    loaded object to checkLoaded. */
inline void expectLoadsAfterRoundTrips (const Object& source, const std::function<std::unique_ptr<Object>()>& makeTarget,
                                        juce::uint32 flags, std::initializer_list<StateCarrier> carriers,
                                        const std::function<void (const Object& loaded)>& checkLoaded)
{
    const auto state = StateObjectExporter::objectToState (source, flags, true);
    ASSERT_NE (state, nullptr);

    for (auto carry : carriers)
    {
        const auto carried = carry (state);
        ASSERT_NE (carried, nullptr);
        EXPECT_TRUE (carried->equals (*state)) << state->toString() << " became " << carried->toString();

        auto target = makeTarget();
        ASSERT_NE (target, nullptr);
        juce::String reports;
        ToStringExecutionContext context (reports);
        EXPECT_TRUE (loadObjectFromState (*target, context, carried, false)) << reports;
        EXPECT_TRUE (reports.isEmpty()) << reports;
        checkLoaded (*target);
    }
}

/** Exports source (with class), carries the State through text and through binary (or by the carriers
    given), loads each into a fresh object made by makeTarget, and expects it to equal the source
    without any report. */
inline void expectRoundTrips (const Object& source, const std::function<std::unique_ptr<Object>()>& makeTarget,
                              juce::uint32 flags = 0,
                              std::initializer_list<StateCarrier> carriers = { throughText, throughBinary })
{
    expectLoadsAfterRoundTrips (source, makeTarget, flags, carriers, [&source] (const Object& loaded)
    {
        EXPECT_TRUE (loaded.equals (source)) << source.toString() << " came back as " << loaded.toString();
    });
}

/** The round trip of expectRoundTrips through text and binary, judged by what comes back rather than
    by equals, for objects that hold parts which equal only themselves (owned pointers, State objects):
    every loaded object is exported again (uids left out, they are the objects' own) and must give the
    State its source gives. */
inline void expectRoundTripsByContent (const Object& source, const std::function<std::unique_ptr<Object>()>& makeTarget,
                                       juce::uint32 flags = 0)
{
    const auto contentOf = [flags] (const Object& o) { return StateObjectExporter::objectToState (o, flags | ObjectExporter::omitUids, true); };
    const auto expected = contentOf (source);

    expectLoadsAfterRoundTrips (source, makeTarget, flags, { throughText, throughBinary }, [&] (const Object& loaded)
    {
        const auto actual = contentOf (loaded);
        EXPECT_TRUE (actual->equals (*expected)) << expected->toText() << " came back as " << actual->toText();
    });
}

} // namespace zek::test
