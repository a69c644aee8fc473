// Reads arbitrary text as a State document and creates the objects it describes, with every class of
// the zek libraries known (old class names are brought up to date on the way), then writes them back.
// Documents come from disk and peers: any content must give objects or reports, never a crash, a
// leak or an allocation sized by the input alone.

#include "FuzzInput.h"

#include "Zek/Core/Object.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"
#include "Zek/Core/ExecutionContext.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    zek::fuzz::initialiseObjectModelOnce();

    const auto input = zek::fuzz::inputAsText (data, size, 1u << 16);

    if (! input)
        return 0;

    const auto& text = *input;

    zek::ToStringExecutionContext context;
    auto state = zek::State::readFromText (context, text, "Fuzz");

    if (state == nullptr)
        return 0;

    std::unique_ptr<zek::Object> object (zek::createObjectFromState (context, state, false, nullptr));

    if (object != nullptr)
    {
        // What was loaded can always be written again and read back into a fresh object.
        auto written = zek::StateObjectExporter::objectToState (*object, 0, true);

        if (written == nullptr)
            __builtin_trap();

        std::unique_ptr<zek::Object> again (zek::createObjectFromState (context, written, false, nullptr));
        juce::ignoreUnused (again);
    }

    return 0;
}
