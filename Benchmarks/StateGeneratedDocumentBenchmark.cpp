// The State syntaxes on a second document, irregular where the show document repeats one shape: eight
// levels of nodes with 3 to 12 entries drawn from about 110 names in varying order, 34 classes and
// templates, weak pointers and plain structs. GenerateStateDocument.py makes it at build time in every
// syntax (deterministic; STATE_DOCUMENT_SEED picks another document), so that nothing here shapes it.
// Each operation alternates with its peer on the same tree in the same run ("ratio" is State time /
// peer time): the binary syntax against MessagePack (msgpack-cxx), the text syntax against JSON
// (RapidJSON). The binary read also reports its peak memory per input byte.

#include "BenchmarkHeapCounting.h"
#include "BenchmarkPeers.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <benchmark/benchmark.h>

namespace
{

using zek::benchmarks::Comparison;

/** The generated files, and the tree read from the text once. */
struct GeneratedDocument
{
    juce::MemoryBlock binary, messagePack;
    juce::String text;
    std::string json;
    // Read from the text and from the binary form: the generator writes the text's reals with 12
    // decimals and the binary form's exactly, so the two trees differ in their last bits.
    zek::StatePtr tree, binaryTree;
    juce::String problem;
};

const GeneratedDocument& getGeneratedDocument()
{
    static const GeneratedDocument document = []
    {
        GeneratedDocument d;
        const juce::File folder (ZEK_GENERATED_DOCUMENT_DIR);
        juce::MemoryBlock json;

        if (! folder.getChildFile ("doc.statebin").loadFileAsData (d.binary)
             || ! folder.getChildFile ("doc.msgpack").loadFileAsData (d.messagePack)
             || ! folder.getChildFile ("doc.json").loadFileAsData (json))
        {
            d.problem = "the generated document is missing from " + folder.getFullPathName();
            return d;
        }

        d.json.assign (static_cast<const char*> (json.getData()), json.getSize());
        d.text = folder.getChildFile ("doc.state").loadFileAsString();
        zek::ToStringExecutionContext context;
        d.tree = zek::State::readFromText (context, d.text, "Generated document");

        if (d.tree == nullptr)
        {
            d.problem = "the generated text does not read: " + context.getText().substring (0, 400);
            return d;
        }

        // Both forms read, and both syntaxes read back what they write.
        juce::MemoryInputStream in (d.binary, false);
        juce::String error;
        d.binaryTree = zek::State::readBinary (in, error);

        if (d.binaryTree == nullptr)
            d.problem = "the generated binary form does not read: " + error;
        else if (zek::benchmarks::countObjects (*d.binaryTree) != zek::benchmarks::countObjects (*d.tree))
            d.problem = "the generated binary form does not hold the tree of the text";
        else
            d.problem = zek::benchmarks::checkRoundTrips (*d.tree);

        return d;
    }();

    return document;
}

const GeneratedDocument* getDocumentOrSkip (benchmark::State& state)
{
    const auto& document = getGeneratedDocument();

    if (document.problem.isEmpty())
        return &document;

    state.SkipWithError (document.problem.toRawUTF8());
    return nullptr;
}

/** Reads the binary form, against unpacking the MessagePack form; both trees are released outside the
    timed part. */
void readBinaryGenerated (benchmark::State& state)
{
    const auto* document = getDocumentOrSkip (state);

    if (document == nullptr)
        return;

    const auto peak = zek::benchmarks::heap::measurePeak ([&]
    {
        juce::String error;
        juce::MemoryInputStream in (document->binary, false);
        zek::State::readBinary (in, error);
    });
    zek::benchmarks::tidyHeap();
    Comparison comparison;

    for (auto _ : state)
    {
        zek::StatePtr back;
        juce::String error;
        const auto stateSeconds = comparison.time ([&]
        {
            juce::MemoryInputStream in (document->binary, false);
            back = zek::State::readBinary (in, error);
        });

        if (back == nullptr)
        {
            state.SkipWithError (error.toRawUTF8());
            break;
        }

        msgpack::object_handle peerTree;
        const auto peerSeconds = comparison.time ([&]
        {
            peerTree = msgpack::unpack (static_cast<const char*> (document->messagePack.getData()),
                                        document->messagePack.getSize());
            benchmark::DoNotOptimize (peerTree.get());
        });

        comparison.add (stateSeconds, peerSeconds);
        state.SetIterationTime (stateSeconds);
        back.reset();
        peerTree = {};
        zek::benchmarks::tidyHeap();
    }

    comparison.report (state, "msgpack");
    state.SetBytesProcessed (state.iterations() * (juce::int64) document->binary.getSize());
    state.counters["peakMemoryPerInputByte"] = (double) peak / (double) document->binary.getSize();
}

/** Writes the tree into memory that is already large enough, against packing the unpacked MessagePack
    tree into a buffer that keeps its memory. */
void writeBinaryGenerated (benchmark::State& state)
{
    const auto* document = getDocumentOrSkip (state);

    if (document == nullptr)
        return;

    juce::MemoryOutputStream out;
    out.preallocate (document->binary.getSize() + 4096);
    const auto peerTree = msgpack::unpack (static_cast<const char*> (document->messagePack.getData()),
                                           document->messagePack.getSize());
    msgpack::sbuffer peerOut (document->messagePack.getSize() + 4096);
    Comparison comparison;

    for (auto _ : state)
    {
        bool written = false;
        const auto stateSeconds = comparison.time ([&]
        {
            out.reset();
            written = document->binaryTree->writeBinary (out);
            benchmark::DoNotOptimize (out.getData());
        });

        if (! written)
        {
            state.SkipWithError ("the tree could not be written");
            break;
        }

        const auto peerSeconds = comparison.time ([&]
        {
            peerOut.clear();
            msgpack::pack (peerOut, peerTree.get());
            benchmark::DoNotOptimize (peerOut.data());
        });

        comparison.add (stateSeconds, peerSeconds);
        state.SetIterationTime (stateSeconds);
    }

    comparison.report (state, "msgpack");
    state.SetBytesProcessed (state.iterations() * (juce::int64) document->binary.getSize());
}

/** Reads the text form, against RapidJSON parsing the JSON form; both trees are released outside the
    timed part. */
void readTextGenerated (benchmark::State& state)
{
    const auto* document = getDocumentOrSkip (state);

    if (document == nullptr)
        return;

    Comparison comparison;

    for (auto _ : state)
    {
        zek::ToStringExecutionContext context;
        zek::StatePtr back;
        const auto stateSeconds = comparison.time ([&] { back = zek::State::readFromText (context, document->text, "Generated document"); });

        if (back == nullptr)
        {
            state.SkipWithError (context.getText().substring (0, 400).toRawUTF8());
            break;
        }

        rapidjson::Document peerTree;
        const auto peerSeconds = comparison.time ([&] { peerTree.Parse (document->json.data(), document->json.size()); });

        if (peerTree.HasParseError())
        {
            state.SkipWithError ("the JSON document did not parse");
            break;
        }

        comparison.add (stateSeconds, peerSeconds);
        state.SetIterationTime (stateSeconds);
        back.reset();
        peerTree.SetNull();
        peerTree.GetAllocator().Clear();
        zek::benchmarks::tidyHeap();
    }

    comparison.report (state, "rapidjson");
    state.SetBytesProcessed (state.iterations() * (juce::int64) document->text.getNumBytesAsUTF8());
}

/** Writes the pretty text into memory that is already large enough, against RapidJSON writing the
    parsed JSON tree into a buffer that keeps its memory. */
void writeTextGenerated (benchmark::State& state)
{
    const auto* document = getDocumentOrSkip (state);

    if (document == nullptr)
        return;

    juce::MemoryOutputStream text, side;
    document->tree->writeToTextStreams (text, side);
    const auto numBytes = (juce::int64) text.getDataSize();
    text.preallocate ((size_t) numBytes + 4096);
    rapidjson::Document peerTree;
    peerTree.Parse (document->json.data(), document->json.size());
    rapidjson::StringBuffer peerOut (nullptr, document->json.size() + 4096);
    Comparison comparison;

    for (auto _ : state)
    {
        bool written = false;
        const auto stateSeconds = comparison.time ([&]
        {
            text.reset();
            side.reset();
            written = document->tree->writeToTextStreams (text, side);
            benchmark::DoNotOptimize (text.getData());
        });

        if (! written)
        {
            state.SkipWithError ("the text could not be written");
            break;
        }

        const auto peerSeconds = comparison.time ([&]
        {
            peerOut.Clear();
            rapidjson::Writer<rapidjson::StringBuffer> writer (peerOut);
            peerTree.Accept (writer);
            benchmark::DoNotOptimize (peerOut.GetString());
        });

        comparison.add (stateSeconds, peerSeconds);
        state.SetIterationTime (stateSeconds);
    }

    comparison.report (state, "rapidjson");
    state.SetBytesProcessed (state.iterations() * numBytes);
}

BENCHMARK (readBinaryGenerated)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (2.0);
BENCHMARK (writeBinaryGenerated)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (2.0);
BENCHMARK (readTextGenerated)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (2.0);
BENCHMARK (writeTextGenerated)->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (2.0);

} // namespace

int main (int argc, char** argv)
{
    return zek::benchmarks::runDocumentBenchmarks (argc, argv, false, [] { return getGeneratedDocument().problem; });
}
