// Throughput of the State text reader on a large document shaped like a saved show: nested variables,
// strings with escapes, integers, reals, uids, versions, class prefixes and class-expression values.

#include "Zek/Core/State.h"
#include "Zek/Core/ZekCoreLibrary.h"
#include "Zek/Network/ExecutionContext.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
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

void appendHex (std::string& out, juce::uint64 value)
{
    out += juce::String::toHexString ((juce::int64) value).toStdString();
}

void appendReal (std::string& out, Sequence& sequence)
{
    // Fixed decimals: the text must not depend on the locale of the machine that builds it.
    auto whole = sequence.below (20000) - 10000;
    auto fraction = sequence.below (1000);
    if (whole == 0 && sequence.below (2) == 0)
        out += "-";
    out += std::to_string (whole) + "." + std::to_string (fraction);
}

void appendClip (std::string& out, Sequence& sequence, int index)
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

void appendLayer (std::string& out, Sequence& sequence, int index)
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
const juce::String& getDocument()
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

/** Reads the document; the tree is released outside the timed part. */
void readFromText (benchmark::State& state)
{
    const auto& document = getDocument();
    const auto numBytes = (juce::int64) document.getNumBytesAsUTF8();

    for (auto _ : state)
    {
        zek::ToStringExecutionContext context;
        auto tree = zek::State::readFromText (context, document, "Benchmark document");

        if (tree == nullptr)
        {
            state.SkipWithError (context.getText().substring (0, 400).toRawUTF8());
            break;
        }

        benchmark::DoNotOptimize (tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }

    state.SetBytesProcessed (state.iterations() * numBytes);
    state.counters["documentBytes"] = (double) numBytes;
}

/** Reads the document and releases the tree, as a loader that only inspects it would. */
void readAndReleaseFromText (benchmark::State& state)
{
    const auto& document = getDocument();
    const auto numBytes = (juce::int64) document.getNumBytesAsUTF8();

    for (auto _ : state)
    {
        zek::ToStringExecutionContext context;
        auto tree = zek::State::readFromText (context, document, "Benchmark document");

        if (tree == nullptr)
        {
            state.SkipWithError ("the document did not parse");
            break;
        }

        benchmark::DoNotOptimize (tree.get());
    }

    state.SetBytesProcessed (state.iterations() * numBytes);
}

BENCHMARK (readFromText)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (readAndReleaseFromText)->Unit (benchmark::kMillisecond)->MinTime (2.0);

} // namespace

int main (int argc, char** argv)
{
    zek::initializeObjectModel();
    getDocument();

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    zek::shutdownObjectModel();
    return 0;
}
