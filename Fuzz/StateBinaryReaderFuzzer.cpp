// Feeds arbitrary bytes to the State binary reader, as a network message or a ".bin" file would.
// Any input must give a tree or an error: no crash, no leak, no unbounded recursion or allocation.
// A tree that was read must write back, and what it writes must read back to the same bytes; it
// must also write as text and read back from it to an equal tree.

#include "FuzzInput.h"
#include "FuzzRoundTrip.h"

#include "Zek/Core/State.h"

#include <cstdlib>

namespace
{
    juce::MemoryBlock writeOrTrap (const zek::State& state)
    {
        juce::MemoryOutputStream out;

        // Whatever the reader accepts (depth, counts, class expressions) the writer can write.
        if (! state.writeBinary (out))
            std::abort();

        return out.getMemoryBlock();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();

    juce::MemoryInputStream in (data, size, false);
    juce::String error;
    auto state = zek::State::readBinary (in, error);

    if (state == nullptr)
    {
        // A failure always says why.
        if (error.isEmpty())
            std::abort();

        return 0;
    }

    // Walk the tree the other ways a reader's result is used.
    juce::ignoreUnused (state->toString(), state->hash());
    auto clone = zek::State::cloneWithUidKey (*state, 0x9e3779b97f4a7c15ull);
    clone->removeVoidVariables();

    const auto first = writeOrTrap (*state);
    juce::MemoryInputStream again (first, false);
    juce::String secondError;
    auto reread = zek::State::readBinary (again, secondError);

    if (reread == nullptr || ! reread->equals (*state) || writeOrTrap (*reread) != first)
        std::abort();

    zek::fuzz::checkTextRoundTrip (*state);

    return 0;
}
