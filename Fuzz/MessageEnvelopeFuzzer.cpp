// Feeds arbitrary bytes to the message-envelope reader, as a network frame would. Any input must
// give the names and messages or exactly one error: no crash, no leak, no unbounded recursion or
// allocation. What was read must write back into an envelope that reads back to the same names and
// message States.

#include "FuzzInput.h"

#include "Zek/Application/Program.h"
#include "Zek/Network/MessageEnvelope.h"

#include <cstdlib>

namespace
{
    /** Counts the errors that reach the program's context. */
    class ErrorCounter : public zek::ExecutionContextView
    {
    public:
        void error (const juce::String&) override   { ++errors; }
        int errors = 0;
    };

    ErrorCounter& getErrorCounter()
    {
        // The program makes the envelope reader report into its context (and not to the debug output).
        static auto* counter = []
        {
            auto* program = new zek::Program ("envelope fuzzer");
            auto view = std::make_unique<ErrorCounter>();
            auto* c = view.get();
            program->getExecutionContext().addView (std::move (view));
            return c;
        }();

        return *counter;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();
    auto& counter = getErrorCounter();
    const int errorsBefore = counter.errors;

    juce::String source, target;
    zek::MessageStates messages;
    const bool ok = zek::readMessageEnvelope (data, size, source, target, messages);

    // A failure says why, once; a success says nothing.
    if (counter.errors - errorsBefore != (ok ? 0 : 1))
        std::abort();

    if (! ok)
    {
        if (source.isNotEmpty() || target.isNotEmpty() || ! messages.empty())
            std::abort();

        return 0;
    }

    juce::MemoryBlock again;

    if (! zek::writeMessageEnvelope (messages, source, target, again))
        std::abort();

    juce::String source2, target2;
    zek::MessageStates messages2;

    if (! zek::readMessageEnvelope (again, source2, target2, messages2)
         || source2 != source || target2 != target || messages2.size() != messages.size())
        std::abort();

    for (size_t i = 0; i < messages.size(); ++i)
    {
        const bool bothVoid = (messages[i] == nullptr || messages[i]->isVoid()) && (messages2[i] == nullptr || messages2[i]->isVoid());

        if (! bothVoid && (messages[i] == nullptr || messages2[i] == nullptr || ! messages2[i]->equals (*messages[i])))
            std::abort();
    }

    return 0;
}
