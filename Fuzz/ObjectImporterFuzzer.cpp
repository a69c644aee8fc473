// Reads arbitrary text as a State document and creates the objects it describes, with every class of
// the zek libraries known (old class names are brought up to date on the way), then writes them back.
// Documents come from disk and peers: any content must give objects or reports, never a crash, a
// leak or an allocation sized by the input alone. The document and the State the objects write must
// both survive the binary and text round trips, and what was written must load again.
//
// The dictionary ObjectImporterFuzzer.dict holds the tokens of the text syntax and the names of the
// registered classes and class generators. To regenerate it after classes were added or renamed:
//
//     ZEK_FUZZ_WRITE_DICTIONARY=Fuzz/ObjectImporterFuzzer.dict build/fuzz/Fuzz/ObjectImporterFuzzer
//
// (the fuzzer writes the file and exits without fuzzing).

#include "FuzzInput.h"
#include "FuzzRoundTrip.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/ClassGenerator.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/Object.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"
#include "Zek/Core/ExecutionContext.h"

#include <cstdlib>
#include <memory>
#include <set>

namespace
{
    void collectNames (const zek::Library& library, std::set<juce::String>& names)
    {
        for (int i = 0; i < library.getNumClasses(); ++i)
            if (auto* cls = library.getClassAt (i))
                names.insert (cls->getClassExpressionText());

        for (int i = 0; i < library.getNumGenerators(); ++i)
            if (auto* generator = library.getGeneratorAt (i))
                names.insert (generator->getName() + "(");

        for (int i = 0; i < library.getNumSubLibraries(); ++i)
            if (auto* sub = library.getSubLibrary (i))
                collectNames (*sub, names);
    }

    /** A dictionary entry: the text in double quotes, with quotes and backslashes escaped. */
    juce::String quoted (const juce::String& text)
    {
        return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
    }

    void writeDictionary (const char* path)
    {
        juce::String text;
        text << "# Tokens of the State text syntax and the names of the registered zek classes and class\n"
             << "# generators, for ObjectImporterFuzzer. Generated; to regenerate, see ObjectImporterFuzzer.cpp.\n";

        for (auto* token : { "@", "->", "=>", "'", "{", "}", "(", ")", ":", "=", "#", ",", "\"", "nil", "void",
                             "true", "false", "0x", "{key=", "value=" })
            text << quoted (token) << "\n";

        std::set<juce::String> names;

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            collectNames (*topLevel, names);

        for (const auto& name : names)
            if (name.isNotEmpty())
                text << quoted (name) << "\n";

        if (! juce::File::getCurrentWorkingDirectory().getChildFile (path).replaceWithText (text))
        {
            std::fprintf (stderr, "could not write %s\n", path);
            std::exit (1);
        }

        std::exit (0);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zek::fuzz::initialiseObjectModelOnce();

    if (const char* path = std::getenv ("ZEK_FUZZ_WRITE_DICTIONARY"))
        writeDictionary (path);

    return 0;
}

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

    zek::fuzz::checkRoundTrips (*state);

    std::unique_ptr<zek::Object> object (zek::createObjectFromState (context, state, false, nullptr));

    if (object != nullptr)
    {
        // What was loaded can always be written again, in both syntaxes, and read back into a fresh object.
        auto written = zek::StateObjectExporter::objectToState (*object, 0, true);

        if (written == nullptr)
            std::abort();

        zek::fuzz::checkRoundTrips (*written);

        std::unique_ptr<zek::Object> again (zek::createObjectFromState (context, written, false, nullptr));
        juce::ignoreUnused (again);
    }

    return 0;
}
