// The shader compiler's front end against glslang's: each iteration has the compilation driver
// preprocess and parse one GLSL 3.30 source of the corpus (Benchmarks/GlslCorpus, or the folder
// GLSL_CORPUS_DIR names) to a syntax tree, without its "#version" line and in a fresh source
// library, then has glslang's TShader::parse (330 core, the stage by the file's extension) parse
// the same text. The iteration time is ours (the library's construction is not counted); "ratio"
// is our time over glslang's, per file and, in "GlslParse/corpus", over the whole corpus. A file
// either side refuses is an error (the program then exits with 1), so that the figures are never of
// a parse that failed.

#include "BenchmarkStatistics.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Core/ExecutionContext.h"

#include <benchmark/benchmark.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct Source
{
    std::string name;
    std::string text;  ///< without its "#version" line
    EShLanguage stage;
};

std::vector<Source> corpus;
bool refused = false;
double ourCorpusSeconds = 0.0, glslangCorpusSeconds = 0.0;

bool readCorpus (const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator (folder, error))
    {
        const auto extension = entry.path().extension().string();
        const EShLanguage stage = extension == ".vert" ? EShLangVertex
                                : extension == ".geom" ? EShLangGeometry
                                : extension == ".frag" ? EShLangFragment
                                                       : EShLangCount;
        if (stage == EShLangCount)
            continue;
        std::ifstream file (entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        std::string source = text.str();
        if (source.rfind ("#version", 0) == 0)
        {
            const auto lineEnd = source.find ('\n');
            source = lineEnd == std::string::npos ? std::string() : source.substr (lineEnd + 1);
        }
        corpus.push_back ({ entry.path().filename().string(), source, stage });
    }
    std::sort (corpus.begin(), corpus.end(), [] (const Source& a, const Source& b) { return a.text.size() < b.text.size(); });
    return ! error && ! corpus.empty();
}

double seconds (std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double> (duration).count();
}

/** The driver's preprocessing and parse of the text in a fresh library; false with the messages
    when it is refused. spent receives the time of the two stages. */
bool parseOurs (const Source& source, std::string& log, double& spent)
{
    juce::String messages;
    zek::ToStringExecutionContext context (messages);
    pglsl::SourceLibrary library (context);
    pglsl::Compiler compiler (source.name, source.text);

    const auto start = std::chrono::steady_clock::now();
    const auto preprocessed = compiler.preprocess (library, false);
    auto translation = compiler.parse (library, preprocessed);
    spent = seconds (std::chrono::steady_clock::now() - start);

    benchmark::DoNotOptimize (translation.get());
    if (translation == nullptr || messages.isNotEmpty())
        log = messages.toStdString();
    return translation != nullptr && messages.isEmpty();
}

bool parseGlslang (const Source& source, std::string& log, double& spent)
{
    const auto start = std::chrono::steady_clock::now();
    glslang::TShader shader (source.stage);
    const char* text = source.text.c_str();
    const int length = static_cast<int> (source.text.size());
    shader.setStringsWithLengths (&text, &length, 1);
    const bool parsed = shader.parse (GetDefaultResources(), 330, ECoreProfile, false, false, EShMsgDefault);
    spent = seconds (std::chrono::steady_clock::now() - start);
    if (! parsed)
        log = shader.getInfoLog();
    return parsed;
}

void reportRatio (benchmark::State& state, double ours, double theirs, int runs)
{
    if (runs == 0 || theirs <= 0.0)
        return;
    state.counters["ratio"] = ours / theirs;
    state.counters["ours_ms"] = 1000.0 * ours / runs;
    state.counters["glslang_ms"] = 1000.0 * theirs / runs;
}

bool compareOne (benchmark::State& state, const Source& source, double& ours, double& theirs)
{
    // Times one parser on the source; a refusal ends the benchmark with its log as the error.
    auto timed = [&state, &source] (bool (*parser) (const Source&, std::string&, double&), const char* who, double& spent)
    {
        std::string log;
        const bool parsed = parser (source, log, spent);
        if (! parsed)
        {
            state.SkipWithError ((source.name + " refused by " + who + ": " + log).c_str());
            refused = true;
        }
        return parsed;
    };

    double ourSeconds = 0.0, theirSeconds = 0.0;
    if (! timed (parseOurs, "our compiler", ourSeconds) || ! timed (parseGlslang, "glslang", theirSeconds))
        return false;

    ours += ourSeconds;
    theirs += theirSeconds;
    state.SetIterationTime (ourSeconds);
    return true;
}

void parseFile (benchmark::State& state, const Source* source)
{
    double ours = 0.0, theirs = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        if (! compareOne (state, *source, ours, theirs))
            return;
        ++runs;
    }
    reportRatio (state, ours, theirs, runs);
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (source->text.size()));
}

void parseCorpus (benchmark::State& state)
{
    double ours = 0.0, theirs = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        double oursNow = 0.0, theirsNow = 0.0;
        for (const auto& source : corpus)
            if (! compareOne (state, source, oursNow, theirsNow))
                return;
        ours += oursNow;
        theirs += theirsNow;
        state.SetIterationTime (oursNow);
        ++runs;
    }
    reportRatio (state, ours, theirs, runs);
    ourCorpusSeconds = ours;
    glslangCorpusSeconds = theirs;
}

} // namespace

int main (int argc, char** argv)
{
    const char* folder = std::getenv ("GLSL_CORPUS_DIR");
    const std::filesystem::path corpusFolder = folder != nullptr ? folder : GLSL_CORPUS_DEFAULT_DIR;
    if (! readCorpus (corpusFolder))
    {
        std::fprintf (stderr, "GlslParseBenchmark: no .vert, .geom or .frag file in %s\n", corpusFolder.string().c_str());
        return 1;
    }

    glslang::InitializeProcess();
    for (const auto& source : corpus)
        benchmark::RegisterBenchmark (("GlslParse/" + source.name).c_str(), parseFile, &source)->UseManualTime()->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("GlslParse/corpus", parseCorpus)->UseManualTime()->Unit (benchmark::kMicrosecond);

    if (! zek::benchmarks::runRegisteredBenchmarks (argc, argv))
        return 1;
    glslang::FinalizeProcess();

    if (glslangCorpusSeconds > 0.0)
        std::printf ("GlslParse: our time over glslang's, whole corpus: %.3f\n", ourCorpusSeconds / glslangCorpusSeconds);
    if (refused)
    {
        std::fprintf (stderr, "GlslParseBenchmark: a corpus file was refused\n");
        return 1;
    }
    return 0;
}
