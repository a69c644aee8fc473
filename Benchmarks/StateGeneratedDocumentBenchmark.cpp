// The State syntaxes on a second document, irregular where the show document repeats one shape: eight
// levels of nodes with 3 to 12 entries drawn from about 110 names in varying order, 34 classes and
// templates, weak pointers and plain structs. GenerateStateDocument.py makes it at build time in every
// syntax (deterministic; STATE_DOCUMENT_SEED picks another document), so that nothing here shapes it.
// Each operation alternates with its peer on the same tree in the same run ("ratio" is State time /
// peer time): the binary syntax against MessagePack (msgpack-cxx), the text syntax against JSON
// (RapidJSON). The binary read also reports its peak memory per input byte.

#include "BenchmarkHeapCounting.h"
#include "BenchmarkPeerComparisons.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <benchmark/benchmark.h>

namespace
{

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

    const auto peak = zek::benchmarks::heap::measurePeak ([&] { zek::benchmarks::readBinaryOnce (document->binary); });
    zek::benchmarks::readBinaryAgainstMessagePack (state, document->binary, static_cast<const char*> (document->messagePack.getData()),
                                                   document->messagePack.getSize());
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

    const auto peerTree = msgpack::unpack (static_cast<const char*> (document->messagePack.getData()),
                                           document->messagePack.getSize());
    zek::benchmarks::writeBinaryAgainstMessagePack (state, *document->binaryTree, document->binary.getSize(),
                                                    peerTree.get(), document->messagePack.getSize());
    state.SetBytesProcessed (state.iterations() * (juce::int64) document->binary.getSize());
}

/** Reads the text form, against RapidJSON parsing the JSON form; both trees are released outside the
    timed part. */
void readTextGenerated (benchmark::State& state)
{
    const auto* document = getDocumentOrSkip (state);

    if (document == nullptr)
        return;

    zek::benchmarks::readTextAgainstJson (state, document->text, "Generated document", document->json);
    state.SetBytesProcessed (state.iterations() * (juce::int64) document->text.getNumBytesAsUTF8());
}

/** Writes the pretty text into memory that is already large enough, against RapidJSON writing the
    parsed JSON tree into a buffer that keeps its memory. */
void writeTextGenerated (benchmark::State& state)
{
    const auto* document = getDocumentOrSkip (state);

    if (document == nullptr)
        return;

    const auto numBytes = zek::benchmarks::writeTextAgainstJson (state, *document->tree, document->json);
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
