// A comma-separated file of 100,000 rows of ten fields read by CsvFileImporter into a receiver,
// against std::getline on a std::ifstream with the same quote-aware split into the same texts. The
// files come in four shapes: plain short words and numbers, quoted fields holding commas, long
// fields (rows of about 600 bytes) and one-character fields. Each iteration reads the file once each
// way, in turn first; "ratio" is the median of the importer's times over the median of the
// reference's. The program fails when either way sees other fields than the file holds.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/File/CsvFileImporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int csvRows = 100000, csvFields = 10;

bool csvFieldsLost = false;

enum class CsvShape { plain, quoted, longFields, shortFields };

/** Field f of row r in the given shape. */
std::string makeCsvField (CsvShape shape, int r, int f)
{
    switch (shape)
    {
        case CsvShape::plain:       return f % 2 == 0 ? "item" + std::to_string (r * 7 + f) : std::to_string ((r * 31 + f * 17) % 100000);
        case CsvShape::quoted:      return "\"" + std::to_string (r) + ", part " + std::to_string (f) + "\"";
        case CsvShape::longFields:  return std::string (50 + (r + f) % 20, (char) ('a' + f));
        case CsvShape::shortFields: return std::string (1, (char) ('0' + (r + f) % 10));
    }

    return {};
}

/** Writes the file of a shape (with a header line) and answers the sum of its field lengths. */
size_t writeCsvFile (const juce::File& path, CsvShape shape)
{
    std::ofstream out (path.getFullPathName().toStdString(), std::ios::binary);
    size_t total = 0;

    for (int f = 0; f < csvFields; ++f)
        out << (f > 0 ? "," : "") << "column" << f;

    out << "\n";

    for (int r = 0; r < csvRows; ++r)
    {
        for (int f = 0; f < csvFields; ++f)
        {
            const auto field = makeCsvField (shape, r, f);
            total += field.size();
            out << (f > 0 ? "," : "") << field;
        }

        out << "\n";
    }

    return total;
}

/** Adds up what it receives: rows and the UTF-8 bytes of their fields. */
class CsvBenchmarkReceiver : public palvo::RowReceiver
{
public:
    bool readHeader (const std::vector<juce::String>&) override     { return true; }

    bool readRow (const std::vector<juce::String>& values) override
    {
        ++rows;

        for (const auto& value : values)
            bytes += value.getNumBytesAsUTF8();

        fields += values.size();
        return true;
    }

    size_t rows = 0, fields = 0, bytes = 0;
};

/** The reference split: at commas outside double quotes, quotes kept, into juce::String fields. */
void splitCsvReferenceLine (const std::string& line, std::vector<juce::String>& fields)
{
    fields.clear();

    if (line.empty())
        return;

    bool quoted = false;
    size_t start = 0;

    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] == '"')
            quoted = ! quoted;
        else if (line[i] == ',' && ! quoted)
        {
            fields.push_back (juce::String::fromUTF8 (line.data() + start, (int) (i - start)));
            start = i + 1;
        }
    }

    fields.push_back (juce::String::fromUTF8 (line.data() + start, (int) (line.size() - start)));
}

bool readCsvReference (const juce::File& path, CsvBenchmarkReceiver& receiver)
{
    std::ifstream in (path.getFullPathName().toStdString(), std::ios::binary);
    std::string line;
    std::vector<juce::String> fields;

    if (! std::getline (in, line))
        return false;

    splitCsvReferenceLine (line, fields);
    receiver.readHeader (fields);

    while (std::getline (in, line))
    {
        splitCsvReferenceLine (line, fields);
        receiver.readRow (fields);
    }

    return true;
}

void importAgainstGetline (benchmark::State& state, CsvShape shape)
{
    BenchmarkSdkObjectModel model;
    const auto path = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("CsvImportBenchmark", ".csv");
    const auto expectedBytes = writeCsvFile (path, shape);
    palvo::CsvFileImporter importer;
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    const auto seconds = [] (auto&& run) { return zek::benchmarks::secondsOrFailure (run); };

    const auto complete = [expectedBytes] (const CsvBenchmarkReceiver& r)
    {
        return r.rows == (size_t) csvRows && r.fields == (size_t) csvRows * csvFields && r.bytes == expectedBytes;
    };

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;
        const auto runOurs = [&]
        {
            ours = seconds ([&] { CsvBenchmarkReceiver r; return importer.importRows (path, r) && complete (r); });
        };
        const auto runReference = [&]
        {
            reference = seconds ([&] { CsvBenchmarkReceiver r; return readCsvReference (path, r) && complete (r); });
        };

        turns.run (runOurs, runReference);

        if (ours < 0.0 || reference < 0.0)
        {
            csvFieldsLost = true;
            state.SkipWithError (ours < 0.0 ? "the importer lost fields" : "the reference lost fields");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    state.counters["file_bytes"] = (double) path.getSize();
    zek::benchmarks::reportMedianRatio (state, "CsvFileImporter", oursSeconds, "getline_split", referenceSeconds,
                                        zek::benchmarks::milliseconds);
    path.deleteFile();
}

} // namespace

int main (int argc, char** argv)
{
    const std::pair<const char*, CsvShape> shapes[] =
    {
        { "importRows/plain",   CsvShape::plain },
        { "importRows/quoted",  CsvShape::quoted },
        { "importRows/long",    CsvShape::longFields },
        { "importRows/short",   CsvShape::shortFields },
    };

    for (const auto& [name, shape] : shapes)
        benchmark::RegisterBenchmark (name, [shape = shape] (benchmark::State& state) { importAgainstGetline (state, shape); })
            ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (20));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (csvFieldsLost)
        std::fprintf (stderr, "a comma-separated file did not come back whole\n");

    return ran && ! csvFieldsLost ? 0 : 1;
}
