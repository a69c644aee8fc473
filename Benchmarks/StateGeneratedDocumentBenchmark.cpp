// The State syntaxes on three documents, irregular where the show document repeats one shape: eight
// levels of nodes with 3 to 12 entries drawn from about 110 names in varying order, 34 classes and
// templates, weak pointers and plain structs. GenerateStateDocument.py makes them at build time in every
// syntax (deterministic): the first of the seed STATE_DOCUMENT_SEED picks, the others of seeds of its
// own, so that nothing here shapes them and no figure holds for one document only.
// Each operation alternates with its peer on the same tree in the same run ("ratio" is State time /
// peer time): the binary syntax against MessagePack (msgpack-cxx), the text syntax against JSON
// (RapidJSON). The reads run in this long-lived process again and again, with the allocator as every
// program gets it (and report the page faults of each read), and once in fresh processes, each given
// the input in memory before its one timed read. The binary read also reports its peak memory per input
// byte. The text is read from memory (a juce::String) and from a stream of the same bytes, and written
// into a stream and by toText, the steps of each kind timed in turn with RapidJSON in one loop: their
// ratios are of median times, per document and per byte (the State text is longer than the JSON of
// the same tree: its layout is the format's). The ratios of the documents are printed side by side at
// the end.

#include "BenchmarkHeapCounting.h"
#include "BenchmarkPeerComparisons.h"
#include "BenchmarkStatistics.h"

#include "PalvoSDK/File/Document.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr int numDocuments = 3;
const char* const documentFolders[numDocuments] = { ZEK_GENERATED_DOCUMENT_DIR, ZEK_SECOND_GENERATED_DOCUMENT_DIR,
                                                    ZEK_THIRD_GENERATED_DOCUMENT_DIR };

/** The generated files, and the trees read from them once. */
struct GeneratedDocument
{
    juce::String seed;
    juce::MemoryBlock binary, messagePack;
    // The text as a juce::String, and its bytes as the file holds them (read through a stream).
    juce::String text;
    juce::MemoryBlock textBytes;
    std::string json;
    // Read from the text and from the binary form: the generator writes the text's reals with 12
    // decimals and the binary form's exactly, so the two trees differ in their last bits.
    zek::StatePtr tree, binaryTree;
    juce::String problem;
};

bool loadJson (const juce::File& file, std::string& json)
{
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return false;

    json.assign (static_cast<const char*> (bytes.getData()), bytes.getSize());
    return true;
}

/** The seed of the document in folder, from the generator's notes. */
juce::String readSeed (const juce::File& folder)
{
    return juce::JSON::parse (folder.getChildFile ("doc.meta.json")).getProperty ("seed", "?").toString();
}

GeneratedDocument loadDocument (const juce::File& folder)
{
    GeneratedDocument d;
    d.seed = readSeed (folder);

    if (! folder.getChildFile ("doc.statebin").loadFileAsData (d.binary)
         || ! folder.getChildFile ("doc.msgpack").loadFileAsData (d.messagePack)
         || ! loadJson (folder.getChildFile ("doc.json"), d.json))
    {
        d.problem = "the generated document is missing from " + folder.getFullPathName();
        return d;
    }

    d.text = folder.getChildFile ("doc.state").loadFileAsString();
    folder.getChildFile ("doc.state").loadFileAsData (d.textBytes);
    zek::ToStringExecutionContext context;
    d.tree = zek::State::readFromText (context, d.text, "Generated document");

    if (d.tree == nullptr)
    {
        d.problem = "the generated text does not read: " + context.getText().substring (0, 400);
        return d;
    }

    // Both doors of the text reader read the same tree.
    juce::MemoryInputStream textStream (d.textBytes, false);
    const auto streamTree = zek::State::readFromTextStream (context, textStream, "Generated document");

    if (streamTree == nullptr || ! streamTree->equals (*d.tree))
    {
        d.problem = "the generated text does not read from a stream as from memory: " + context.getText().substring (0, 400);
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
}

const GeneratedDocument& getGeneratedDocument (int index)
{
    static const std::vector<GeneratedDocument> documents = []
    {
        std::vector<GeneratedDocument> loaded;

        for (auto* folder : documentFolders)
            loaded.push_back (loadDocument (juce::File (folder)));

        return loaded;
    }();

    return documents[(size_t) index];
}

juce::String checkDocuments()
{
    for (int i = 0; i < numDocuments; ++i)
        if (getGeneratedDocument (i).problem.isNotEmpty())
            return getGeneratedDocument (i).problem;

    return {};
}

const GeneratedDocument* getDocumentOrSkip (benchmark::State& state, int index)
{
    const auto& document = getGeneratedDocument (index);

    if (document.problem.isEmpty())
        return &document;

    state.SkipWithError (document.problem.toRawUTF8());
    return nullptr;
}

//==============================================================================
/** What the summary at the end shows for one document (a negative figure: not measured). */
struct Figures
{
    double binaryRatio = -1.0, firstBinaryRatio = -1.0, firstTextRatio = -1.0;
    // The text steps against RapidJSON, per document and per byte, and against each other.
    double memoryReadRatio = -1.0, streamReadRatio = -1.0, writeRatio = -1.0, toTextRatio = -1.0;
    double memoryReadRatioPerByte = -1.0, streamReadRatioPerByte = -1.0, writeRatioPerByte = -1.0, toTextRatioPerByte = -1.0;
    double memoryOverStream = -1.0, toTextOverWrite = -1.0;
    double binaryFaults = -1.0, messagePackFaults = -1.0, textFaults = -1.0, jsonFaults = -1.0;
    double firstBinaryFaults = -1.0, firstMessagePackFaults = -1.0, firstTextFaults = -1.0, firstJsonFaults = -1.0;
    double peakMemoryPerInputByte = -1.0;
};

Figures figures[numDocuments];

//==============================================================================
// A read in a fresh process: this program started again with the read to make, which loads its input,
// starts the object model (as every program does, whichever the read), and then times that one read.

const char* const firstReadOption = "--first-read";

enum class Read { binary, messagePack, text, json };

const char* const readNames[] = { "binary", "msgpack", "text", "json" };

/** The child's side: prints "first read <seconds> <page faults>"; 0 when it could read, else 1. */
int runFirstRead (const juce::String& readName, const juce::File& folder)
{
    const auto* found = std::find_if (std::begin (readNames), std::end (readNames), [&] (const char* n) { return readName == n; });

    if (found == std::end (readNames))
        return 1;

    const auto read = (Read) (found - std::begin (readNames));
    juce::MemoryBlock bytes;
    juce::String text;
    std::string json;
    bool loaded = true;

    switch (read)
    {
        case Read::binary:      loaded = folder.getChildFile ("doc.statebin").loadFileAsData (bytes); break;
        case Read::messagePack: loaded = folder.getChildFile ("doc.msgpack").loadFileAsData (bytes); break;
        case Read::text:        text = folder.getChildFile ("doc.state").loadFileAsString(); loaded = text.isNotEmpty(); break;
        case Read::json:        loaded = loadJson (folder.getChildFile ("doc.json"), json); break;
    }

    if (! loaded)
        return 1;

    zek::initializeObjectModel();
    zek::benchmarks::Comparison timer;
    bool succeeded = false;
    // What the read makes goes with the process (std::_Exit below): its release is no part of the read.
    zek::StatePtr tree;
    msgpack::object_handle peerTree;
    rapidjson::Document jsonTree;

    const auto seconds = timer.time ([&]
    {
        switch (read)
        {
            case Read::binary:
            {
                juce::MemoryInputStream in (bytes, false);
                juce::String error;
                tree = zek::State::readBinary (in, error);
                succeeded = tree != nullptr;
                break;
            }

            case Read::messagePack:
                peerTree = msgpack::unpack (static_cast<const char*> (bytes.getData()), bytes.getSize());
                succeeded = peerTree.get().type == msgpack::type::MAP;
                break;

            case Read::text:
            {
                zek::ToStringExecutionContext context;
                tree = zek::State::readFromText (context, text, "Generated document");
                succeeded = tree != nullptr;
                break;
            }

            case Read::json:
                jsonTree.Parse (json.data(), json.size());
                succeeded = ! jsonTree.HasParseError();
                break;
        }
    });

    std::printf ("first read %.9f %ld\n", seconds, timer.getLastFaults());
    std::fflush (stdout);
    std::_Exit (succeeded ? 0 : 1);
}

/** The time in seconds and the page faults of a read made in a fresh process. */
struct FirstRead
{
    double seconds = -1.0, faults = 0.0;
};

/** Runs one read in a fresh process of this program (a negative time when the process failed). */
FirstRead timeFirstRead (Read read, const char* folder)
{
    juce::ChildProcess child;
    const juce::StringArray command { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                      firstReadOption, readNames[(int) read], folder };

    if (! child.start (command, juce::ChildProcess::wantStdOut))
        return {};

    const auto output = child.readAllProcessOutput();

    if (! child.waitForProcessToFinish (60000) || child.getExitCode() != 0)
        return {};

    const auto line = output.fromFirstOccurrenceOf ("first read ", false, false).upToFirstOccurrenceOf ("\n", false, false);
    const auto tokens = juce::StringArray::fromTokens (line, " ", {});

    if (tokens.size() != 2)
        return {};

    return { tokens[0].getDoubleValue(), tokens[1].getDoubleValue() };
}

/** Times the State read and its peer's, each in fresh processes, alternately and in turn first: the
    ratio is of their medians. Sets ratio and the median page faults of each read (when they ran). */
void firstReadAgainstPeer (benchmark::State& state, int index, Read stateRead, Read peerRead, const char* peerName,
                           double& ratio, double& stateFaultCount, double& peerFaultCount)
{
    std::vector<double> stateSeconds, peerSeconds, stateFaults, peerFaults;
    bool stateFirst = true;

    for (auto _ : state)
    {
        FirstRead stateSide, peerSide;

        if (stateFirst)
            stateSide = timeFirstRead (stateRead, documentFolders[index]);

        peerSide = timeFirstRead (peerRead, documentFolders[index]);

        if (! stateFirst)
            stateSide = timeFirstRead (stateRead, documentFolders[index]);

        if (stateSide.seconds < 0.0 || peerSide.seconds < 0.0)
        {
            state.SkipWithError ("a fresh process could not make its read");
            return;
        }

        stateSeconds.push_back (stateSide.seconds);
        peerSeconds.push_back (peerSide.seconds);
        stateFaults.push_back (stateSide.faults);
        peerFaults.push_back (peerSide.faults);
        state.SetIterationTime (stateSide.seconds);
        stateFirst = ! stateFirst;
    }

    zek::benchmarks::reportMedianRatio (state, "state", stateSeconds, peerName, peerSeconds, zek::benchmarks::milliseconds);
    ratio = state.counters["ratio"];
    stateFaultCount = state.counters["state_faults"] = zek::benchmarks::median (stateFaults);
    peerFaultCount = state.counters[std::string (peerName) + "_faults"] = zek::benchmarks::median (peerFaults);
}

//==============================================================================
/** Reads the binary form, against unpacking the MessagePack form; both trees are released outside the
    timed part. */
void readBinaryGenerated (benchmark::State& state, int index)
{
    const auto* document = getDocumentOrSkip (state, index);

    if (document == nullptr)
        return;

    // Measured once, so that the timed reads find the arenas' memory as a long-lived process keeps it.
    auto& peak = figures[index].peakMemoryPerInputByte;

    if (peak < 0.0)
        peak = (double) zek::benchmarks::heap::measureStateReadPeak ([&] { zek::benchmarks::readBinaryOnce (document->binary); })
                 / (double) document->binary.getSize();

    const auto comparison = zek::benchmarks::readBinaryAgainstMessagePack (state, document->binary,
                                                                           static_cast<const char*> (document->messagePack.getData()),
                                                                           document->messagePack.getSize());
    state.SetBytesProcessed (state.iterations() * (juce::int64) document->binary.getSize());
    state.counters["peakMemoryPerInputByte"] = peak;
    figures[index].binaryRatio = comparison.getRatio();
    figures[index].binaryFaults = comparison.getStateFaults();
    figures[index].messagePackFaults = comparison.getPeerFaults();
}

/** Writes the tree into memory that is already large enough, against packing the unpacked MessagePack
    tree into a buffer that keeps its memory. */
void writeBinaryGenerated (benchmark::State& state, int index)
{
    const auto* document = getDocumentOrSkip (state, index);

    if (document == nullptr)
        return;

    const auto peerTree = msgpack::unpack (static_cast<const char*> (document->messagePack.getData()),
                                           document->messagePack.getSize());
    zek::benchmarks::writeBinaryAgainstMessagePack (state, *document->binaryTree, document->binary.getSize(),
                                                    peerTree.get(), document->messagePack.getSize());
    state.SetBytesProcessed (state.iterations() * (juce::int64) document->binary.getSize());
}

//==============================================================================
/** Steps timed in turn, each once per iteration of a benchmark, beginning one step further at each
    iteration so that no step always runs first (with the caches as the previous iteration left them);
    keeps every time. */
template <size_t numSteps>
class StepsInTurn
{
public:
    using Step = std::function<double()>;

    /** Runs every step once. Each returns its time in seconds, or a negative one when it failed: the
        turn then stops and false is returned. */
    bool run (const std::array<Step, numSteps>& steps)
    {
        for (size_t k = 0; k < numSteps; ++k)
        {
            const auto i = (first + k) % numSteps;
            const auto seconds = steps[i]();

            if (seconds < 0.0)
                return false;

            samples[i].push_back (seconds);
        }

        first = (first + 1) % numSteps;
        return true;
    }

    double last (size_t step) const           { return samples[step].back(); }
    double median (size_t step) const         { return zek::benchmarks::median (samples[step]); }

    /** The median time of a step over the median time of another. */
    double ratio (size_t step, size_t reference) const
    {
        const auto referenceMedian = median (reference);
        return referenceMedian > 0.0 ? median (step) / referenceMedian : 0.0;
    }

private:
    std::array<std::vector<double>, numSteps> samples;
    size_t first = 0;
};

/** Reads the text from memory (State::readFromText on a juce::String) and from a stream of the same
    bytes (State::readFromTextStream on a juce::MemoryInputStream), in turn with RapidJSON parsing the
    JSON form; every tree is released outside the timed parts. The iteration time is the read from
    memory; "ratio" is its median over RapidJSON's, "stream_ratio" the stream's, "memory_over_stream"
    the one read over the other, and the "per_byte" ratios count the time per byte of each input. */
void readTextGenerated (benchmark::State& state, int index)
{
    const auto* document = getDocumentOrSkip (state, index);

    if (document == nullptr)
        return;

    enum { fromMemory, fromStream, rapidJson, numSteps };
    StepsInTurn<numSteps> steps;
    zek::benchmarks::Comparison timer;
    std::vector<double> memoryFaults, jsonFaults;
    juce::String problem;

    for (auto _ : state)
    {
        zek::ToStringExecutionContext context;
        zek::StatePtr memoryTree;
        std::unique_ptr<zek::State> streamTree;
        rapidjson::Document peerTree;

        const bool ran = steps.run ({
            [&]
            {
                const auto seconds = timer.time ([&] { memoryTree = zek::State::readFromText (context, document->text, "Generated document"); });
                memoryFaults.push_back ((double) timer.getLastFaults());
                return memoryTree != nullptr ? seconds : -1.0;
            },
            [&]
            {
                const auto seconds = timer.time ([&]
                {
                    juce::MemoryInputStream in (document->textBytes, false);
                    streamTree = zek::State::readFromTextStream (context, in, "Generated document");
                });

                return streamTree != nullptr ? seconds : -1.0;
            },
            [&]
            {
                const auto seconds = timer.time ([&] { peerTree.Parse (document->json.data(), document->json.size()); });
                jsonFaults.push_back ((double) timer.getLastFaults());
                return peerTree.HasParseError() ? -1.0 : seconds;
            } });

        if (! ran)
        {
            problem = "a text read failed: " + context.getText().substring (0, 400);
            state.SkipWithError (problem.toRawUTF8());
            break;
        }

        state.SetIterationTime (steps.last (fromMemory));
    }

    if (problem.isNotEmpty())
        return;

    const auto bytesRatio = (double) document->json.size() / (double) document->textBytes.getSize();
    auto& f = figures[index];
    f.memoryReadRatio = state.counters["ratio"] = steps.ratio (fromMemory, rapidJson);
    f.streamReadRatio = state.counters["stream_ratio"] = steps.ratio (fromStream, rapidJson);
    f.memoryOverStream = state.counters["memory_over_stream"] = steps.ratio (fromMemory, fromStream);
    f.memoryReadRatioPerByte = state.counters["per_byte_ratio"] = f.memoryReadRatio * bytesRatio;
    f.streamReadRatioPerByte = state.counters["stream_per_byte_ratio"] = f.streamReadRatio * bytesRatio;
    state.counters["memory_ms"] = 1000.0 * steps.median (fromMemory);
    state.counters["stream_ms"] = 1000.0 * steps.median (fromStream);
    state.counters["rapidjson_ms"] = 1000.0 * steps.median (rapidJson);
    f.textFaults = state.counters["state_faults"] = zek::benchmarks::median (memoryFaults);
    f.jsonFaults = state.counters["rapidjson_faults"] = zek::benchmarks::median (jsonFaults);
    state.SetBytesProcessed (state.iterations() * (juce::int64) document->textBytes.getSize());
}

/** Writes the pretty text into a stream whose memory is already large enough (writeToTextStreams) and
    makes it by toText, in turn with RapidJSON writing the parsed JSON tree into a buffer that keeps its
    memory; each text made is released outside the timed parts. The iteration time is the write into the
    stream; "ratio" is its median over RapidJSON's, "toText_ratio" toText's, "toText_over_write" the one
    over the other, and the "per_byte" ratios count the time per byte of each text written. */
void writeTextGenerated (benchmark::State& state, int index)
{
    const auto* document = getDocumentOrSkip (state, index);

    if (document == nullptr)
        return;

    const auto& tree = *document->tree;
    juce::MemoryOutputStream text, side;
    tree.writeToTextStreams (text, side);
    const auto numBytes = text.getDataSize();
    text.preallocate (numBytes + 4096);

    rapidjson::Document peerTree;
    peerTree.Parse (document->json.data(), document->json.size());
    rapidjson::StringBuffer peerOut (nullptr, document->json.size() + 4096);

    enum { intoStream, toText, rapidJson, numSteps };
    StepsInTurn<numSteps> steps;
    zek::benchmarks::Comparison timer;
    juce::String problem;

    for (auto _ : state)
    {
        juce::String made;

        const bool ran = steps.run ({
            [&]
            {
                bool written = false;
                const auto seconds = timer.time ([&]
                {
                    text.reset();
                    side.reset();
                    written = tree.writeToTextStreams (text, side);
                    benchmark::DoNotOptimize (text.getData());
                });

                return written && text.getDataSize() == numBytes ? seconds : -1.0;
            },
            [&]
            {
                const auto seconds = timer.time ([&]
                {
                    made = tree.toText();
                    benchmark::DoNotOptimize (made.toRawUTF8());
                });

                return made.getNumBytesAsUTF8() == numBytes ? seconds : -1.0;
            },
            [&]
            {
                return timer.time ([&]
                {
                    peerOut.Clear();
                    rapidjson::Writer<rapidjson::StringBuffer> writer (peerOut);
                    peerTree.Accept (writer);
                    benchmark::DoNotOptimize (peerOut.GetString());
                });
            } });

        if (! ran)
        {
            problem = "a text write failed or wrote another text than the first";
            state.SkipWithError (problem.toRawUTF8());
            break;
        }

        state.SetIterationTime (steps.last (intoStream));
    }

    if (problem.isNotEmpty())
        return;

    const auto bytesRatio = (double) peerOut.GetSize() / (double) numBytes;
    auto& f = figures[index];
    f.writeRatio = state.counters["ratio"] = steps.ratio (intoStream, rapidJson);
    f.toTextRatio = state.counters["toText_ratio"] = steps.ratio (toText, rapidJson);
    f.toTextOverWrite = state.counters["toText_over_write"] = steps.ratio (toText, intoStream);
    f.writeRatioPerByte = state.counters["per_byte_ratio"] = f.writeRatio * bytesRatio;
    f.toTextRatioPerByte = state.counters["toText_per_byte_ratio"] = f.toTextRatio * bytesRatio;
    state.counters["stream_ms"] = 1000.0 * steps.median (intoStream);
    state.counters["toText_ms"] = 1000.0 * steps.median (toText);
    state.counters["rapidjson_ms"] = 1000.0 * steps.median (rapidJson);
    state.SetBytesProcessed (state.iterations() * (juce::int64) numBytes);
}

/** The binary read as the first of a fresh process, against MessagePack's in another. */
void firstReadBinaryGenerated (benchmark::State& state, int index)
{
    auto& f = figures[index];

    if (getDocumentOrSkip (state, index) != nullptr)
        firstReadAgainstPeer (state, index, Read::binary, Read::messagePack, "msgpack", f.firstBinaryRatio, f.firstBinaryFaults,
                              f.firstMessagePackFaults);
}

/** The text read as the first of a fresh process, against RapidJSON's in another. */
void firstReadTextGenerated (benchmark::State& state, int index)
{
    auto& f = figures[index];

    if (getDocumentOrSkip (state, index) != nullptr)
        firstReadAgainstPeer (state, index, Read::text, Read::json, "rapidjson", f.firstTextRatio, f.firstTextFaults, f.firstJsonFaults);
}

//==============================================================================
/** The benchmarks of every document, one after the other for each operation. */
void registerBenchmarks()
{
    using Function = void (*) (benchmark::State&, int);
    const std::pair<const char*, Function> repeated[] = {
        { "readBinaryGenerated", readBinaryGenerated },
        { "writeBinaryGenerated", writeBinaryGenerated },
        { "readTextGenerated", readTextGenerated },
        { "writeTextGenerated", writeTextGenerated },
    };
    const std::pair<const char*, Function> fresh[] = {
        { "firstReadBinaryGenerated", firstReadBinaryGenerated },
        { "firstReadTextGenerated", firstReadTextGenerated },
    };

    juce::String seeds[numDocuments];

    for (int i = 0; i < numDocuments; ++i)
        seeds[i] = readSeed (juce::File (documentFolders[i]));

    const auto name = [&] (const char* operation, int index)
    {
        return std::string (operation) + "/seed:" + seeds[index].toStdString();
    };

    for (auto& [operation, function] : repeated)
        for (int i = 0; i < numDocuments; ++i)
            benchmark::RegisterBenchmark (name (operation, i).c_str(), function, i)
                ->Unit (benchmark::kMillisecond)->UseManualTime()->MinTime (zek::benchmarks::minTime (2.0));

    for (auto& [operation, function] : fresh)
        for (int i = 0; i < numDocuments; ++i)
            benchmark::RegisterBenchmark (name (operation, i).c_str(), function, i)
                ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (9));
}

/** Prints the figures of the documents side by side, with their spread. */
void printSummary()
{
    const auto cell = [] (double value, const char* format)
    {
        char text[32];
        std::snprintf (text, sizeof (text), format, value);
        return std::string (value < 0.0 ? "-" : text);
    };

    std::printf ("\nState syntaxes on the generated documents, State time / peer time (binary: msgpack-cxx, text: RapidJSON;\n"
                 "the text steps: medians of runs in turn, per document and per byte of each one's text)\n");
    std::printf ("%-48s", "");

    for (int i = 0; i < numDocuments; ++i)
        std::printf ("%16s", ("seed " + getGeneratedDocument (i).seed.toStdString()).c_str());

    std::printf ("%10s\n", "spread");

    const auto row = [&] (const char* title, double Figures::* figure, const char* format, bool withSpread)
    {
        std::printf ("%-48s", title);
        double low = 0.0, high = 0.0;
        bool all = true;

        for (int i = 0; i < numDocuments; ++i)
        {
            const auto value = figures[i].*figure;
            std::printf ("%16s", cell (value, format).c_str());
            all = all && value >= 0.0;
            low = i == 0 ? value : std::min (low, value);
            high = i == 0 ? value : std::max (high, value);
        }

        std::printf ("%10s\n", withSpread && all ? cell (high - low, format).c_str() : "");
    };

    struct Row
    {
        const char* title;
        double Figures::* figure;
        const char* format;
        bool withSpread;
    };

    const Row rows[] = {
        { "repeated binary read", &Figures::binaryRatio, "%.3f", true },
        { "text read from memory (readFromText)", &Figures::memoryReadRatio, "%.3f", true },
        { "  per byte", &Figures::memoryReadRatioPerByte, "%.3f", true },
        { "text read from a stream (readFromTextStream)", &Figures::streamReadRatio, "%.3f", true },
        { "  per byte", &Figures::streamReadRatioPerByte, "%.3f", true },
        { "text write into a stream (writeToTextStreams)", &Figures::writeRatio, "%.3f", true },
        { "  per byte", &Figures::writeRatioPerByte, "%.3f", true },
        { "toText", &Figures::toTextRatio, "%.3f", true },
        { "  per byte", &Figures::toTextRatioPerByte, "%.3f", true },
        { "read from memory / read from a stream", &Figures::memoryOverStream, "%.3f", true },
        { "toText / write into a stream", &Figures::toTextOverWrite, "%.3f", true },
        { "first binary read of a fresh process", &Figures::firstBinaryRatio, "%.3f", true },
        { "first text read of a fresh process", &Figures::firstTextRatio, "%.3f", true },
        { "page faults per repeated binary read", &Figures::binaryFaults, "%.0f", false },
        { "  msgpack-cxx's", &Figures::messagePackFaults, "%.0f", false },
        { "page faults per repeated text read", &Figures::textFaults, "%.0f", false },
        { "  RapidJSON's", &Figures::jsonFaults, "%.0f", false },
        { "page faults of a first binary read", &Figures::firstBinaryFaults, "%.0f", false },
        { "  msgpack-cxx's", &Figures::firstMessagePackFaults, "%.0f", false },
        { "page faults of a first text read", &Figures::firstTextFaults, "%.0f", false },
        { "  RapidJSON's", &Figures::firstJsonFaults, "%.0f", false },
        { "peak memory of a binary read per input byte", &Figures::peakMemoryPerInputByte, "%.2f", false },
    };

    for (auto& r : rows)
        row (r.title, r.figure, r.format, r.withSpread);

    std::fflush (stdout);
}

} // namespace

int main (int argc, char** argv)
{
    if (argc == 4 && std::strcmp (argv[1], firstReadOption) == 0)
        return runFirstRead (argv[2], juce::File (argv[3]));

    registerBenchmarks();
    const auto result = zek::benchmarks::runDocumentBenchmarks (argc, argv, false, checkDocuments);

    if (result == 0)
        printSummary();

    return result;
}
