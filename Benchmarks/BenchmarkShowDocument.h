#pragma once

// The benchmark document: about 10 MB of State text shaped like a saved show (nested variables,
// strings with escapes, integers, reals, uids, versions, class prefixes and class-expression values),
// the same on every run and machine. Shared by the benchmarks of the text reader, the text writer and
// the binary syntax, so that their throughputs are measured on one tree.

#include "BenchmarkStatistics.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zek::benchmarks
{

/** A small linear congruential generator: the document is the same on every run and machine. */
class Sequence
{
public:
    juce::uint64 next() noexcept
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 17;
    }

    int below (int limit) noexcept     { return (int) (next() % (juce::uint64) limit); }

private:
    juce::uint64 state = 0x5eed;
};

inline void appendHex (std::string& out, juce::uint64 value)
{
    out += juce::String::toHexString ((juce::int64) value).toStdString();
}

inline void appendReal (std::string& out, Sequence& sequence)
{
    // Fixed decimals: the text must not depend on the locale of the machine that builds it.
    auto whole = sequence.below (20000) - 10000;
    auto fraction = sequence.below (1000);
    if (whole == 0 && sequence.below (2) == 0)
        out += "-";
    out += std::to_string (whole) + "." + std::to_string (fraction);
}

inline void appendClip (std::string& out, Sequence& sequence, int index)
{
    out += "        => 'Clip @";
    appendHex (out, sequence.next());
    out += " {start = ";
    appendReal (out, sequence);
    out += ", length = " + std::to_string (sequence.below (100000));
    out += ", file = \"media/clip " + std::to_string (index) + " \\\"take\\\" \\\\ final.mov\"";
    out += ", loop = " + std::string (sequence.below (2) == 0 ? "true" : "false");
    out += ", source = -> @";
    appendHex (out, sequence.next());
    out += "}";
}

inline void appendLayer (std::string& out, Sequence& sequence, int index)
{
    out += "    => 'Layer @";
    appendHex (out, sequence.next());
    out += " #2 {\n";
    out += "      name = \"Layer " + std::to_string (index) + "\",\n";
    out += "      index = " + std::to_string (index) + ",\n";
    out += "      opacity = ";
    appendReal (out, sequence);
    out += ",\n      enabled = " + std::string (sequence.below (2) == 0 ? "true" : "false") + ",\n";
    out += "      position = {x = ";
    appendReal (out, sequence);
    out += ", y = ";
    appendReal (out, sequence);
    out += ", z = 0.},\n";
    out += "      blendMode = 'Enumeration(BlendMode) \"multiply\",\n";
    out += "      kind = OwnedVector(Layer),\n";
    out += "      properties = 'Map({key=String,value=State}) {},\n";
    out += "      clips = 'OwnedVector(Clip) {\n";

    const int numClips = 1 + sequence.below (6);

    for (int i = 0; i < numClips; ++i)
    {
        appendClip (out, sequence, i);
        out += i + 1 < numClips ? ",\n" : "\n";
    }

    out += "      }\n    }";
}

/** About 10 MB of State text, built once. */
inline const juce::String& getDocument()
{
    static const juce::String document = []
    {
        constexpr size_t targetSize = 10 * 1024 * 1024;
        Sequence sequence;
        std::string out;
        out.reserve (targetSize + 4096);
        out += "'Show @1 #3 {\n  name = \"Benchmark show\",\n  layers = 'OwnedVector(Layer) {\n";

        for (int index = 0; out.size() < targetSize; ++index)
        {
            if (index > 0)
                out += ",\n";

            appendLayer (out, sequence, index);
        }

        out += "\n  }\n}\n";
        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }();

    return document;
}

/** The document read into a tree, once (the object model must be initialised first). Null when the
    document does not parse; the reader's errors are then in error. */
inline const zek::State* getDocumentTree (juce::String& error)
{
    static juce::String parseErrors;
    static const zek::StatePtr tree = []
    {
        zek::ToStringExecutionContext context (parseErrors);
        return zek::State::readFromText (context, getDocument(), "Benchmark document");
    }();

    error = parseErrors;
    return tree.get();
}

/** The document's tree, or null after marking the benchmark skipped with the reader's errors. */
inline const zek::State* getDocumentTreeOrSkip (benchmark::State& state)
{
    juce::String error;
    auto* tree = getDocumentTree (error);

    if (tree == nullptr)
        state.SkipWithError (error.substring (0, 400).toRawUTF8());

    return tree;
}

/** Checks, before anything is timed, that what is measured is the real work: the tree written in
    each syntax reads back equal to itself (a reader or writer that got faster by dropping part of the
    document would fail here). Returns an empty text, or what differs. */
inline juce::String checkRoundTrips (const zek::State& tree)
{
    {
        zek::ToStringExecutionContext context;
        auto back = zek::State::readFromText (context, tree.toText(), "Written document");

        if (back == nullptr || ! back->equals (tree))
            return "the tree written as text does not read back equal: " + context.getText().substring (0, 400);
    }

    juce::MemoryOutputStream out;

    if (! tree.writeBinary (out))
        return "the tree could not be written in the binary syntax";

    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::String error;
    auto back = zek::State::readBinary (in, error);

    if (back == nullptr || ! back->equals (tree))
        return "the tree written in the binary syntax does not read back equal: " + error;

    return {};
}

/** The main of the document benchmarks: the object model is started and the document made (and read
    into its tree, when asked, and checked through both syntaxes) before any timing, then the
    benchmarks run and the model stops. prepare, when given, makes and checks what else the
    benchmarks read, after the model has started: an empty text, or what is wrong. */
inline int runDocumentBenchmarks (int argc, char** argv, bool readTree, juce::String (*prepare)() = nullptr)
{
    zek::initializeObjectModel();
    getDocument();

    if (readTree)
    {
        juce::String error;

        if (auto* tree = getDocumentTree (error))
            error = checkRoundTrips (*tree);

        if (error.isNotEmpty())
        {
            std::fprintf (stderr, "The benchmark document fails its check: %s\n", error.toRawUTF8());
            zek::shutdownObjectModel();
            return 1;
        }
    }

    if (prepare != nullptr)
    {
        const auto error = prepare();

        if (error.isNotEmpty())
        {
            std::fprintf (stderr, "A benchmark document fails its check: %s\n", error.toRawUTF8());
            zek::shutdownObjectModel();
            return 1;
        }
    }

    if (! zek::benchmarks::runRegisteredBenchmarks (argc, argv))
        return 1;

    zek::shutdownObjectModel();
    return 0;
}

} // namespace zek::benchmarks
