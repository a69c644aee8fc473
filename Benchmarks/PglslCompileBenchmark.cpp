// The shader compiler's whole road against glslang's, per program of the shared corpus
// (Benchmarks/PglslCorpus): "cold" is a new source library with the program's sources added and
// every stage emitted (compilation, instantiation and emission); "warm" emits every stage again
// from the caches of a library that emitted them before. In the same iteration glslang parses the
// emitted texts (TShader::parse, 330 core) and links them (TProgram::link). The iteration time is
// ours; "ratio" is our time over glslang's. Before timing, the texts are written to
// PglslCompileOutput/<program>.vert|geom|frag in the build's Benchmarks folder. A program that does
// not emit, or that glslang refuses, is an error (exit code 1): no figure is of a failed compile.

#include "BenchmarkStatistics.h"
#include "Pglsl/Compiler/Emission.h"
#include "Zek/Core/ExecutionContext.h"

#include "PglslCorpus/PglslCorpusPrograms.h"

#include <benchmark/benchmark.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Stages = std::vector<std::pair<std::string, std::string>>;

bool failed = false;
double ourTotal[2] = {}, glslangTotal[2] = {};

double seconds (std::chrono::steady_clock::duration duration) { return std::chrono::duration<double> (duration).count(); }

EShLanguage stageOf (const std::string& extension)
{
    return extension == "vert" ? EShLangVertex : (extension == "geom" ? EShLangGeometry : EShLangFragment);
}

/** glslang's parse and link of the stage texts; false with its log. */
bool glslangCompile (const Stages& stages, std::string& log)
{
    std::vector<std::unique_ptr<glslang::TShader>> shaders;
    glslang::TProgram program;
    for (const auto& [extension, text] : stages)
    {
        auto shader = std::make_unique<glslang::TShader> (stageOf (extension));
        const char* source = text.c_str();
        shader->setStrings (&source, 1);
        if (! shader->parse (GetDefaultResources(), 330, ECoreProfile, false, false, EShMsgDefault))
        {
            log = shader->getInfoLog();
            return false;
        }
        program.addShader (shader.get());
        shaders.push_back (std::move (shader));
    }
    if (! program.link (EShMsgDefault))
    {
        log = program.getInfoLog();
        return false;
    }
    return true;
}

struct Emitting
{
    juce::String messages;
    zek::ToStringExecutionContext context { messages };
    pglsl::SourceLibrary library { context };
};

void compileProgram (benchmark::State& state, const pglsl::corpus::Program* program, bool warm)
{
    double ours = 0.0, theirs = 0.0;
    Emitting cached;
    Stages stages;
    if (warm)
    {
        pglsl::corpus::addSources (cached.library, *program);
        pglsl::corpus::emitProgram (cached.library, *program, stages);
    }

    for (auto _ : state)
    {
        std::unique_ptr<Emitting> fresh;
        auto start = std::chrono::steady_clock::now();
        bool emitted = false;
        if (warm)
            emitted = pglsl::corpus::emitProgram (cached.library, *program, stages);
        else
        {
            fresh = std::make_unique<Emitting>();
            start = std::chrono::steady_clock::now();
            pglsl::corpus::addSources (fresh->library, *program);
            emitted = pglsl::corpus::emitProgram (fresh->library, *program, stages);
        }
        const double ourSeconds = seconds (std::chrono::steady_clock::now() - start);
        const auto& messages = warm ? cached.messages : fresh->messages;
        if (! emitted || messages.isNotEmpty())
        {
            state.SkipWithError ((program->name + " did not emit: " + messages.toStdString()).c_str());
            failed = true;
            return;
        }

        std::string log;
        const auto glslangStart = std::chrono::steady_clock::now();
        const bool compiled = glslangCompile (stages, log);
        const double theirSeconds = seconds (std::chrono::steady_clock::now() - glslangStart);
        if (! compiled)
        {
            state.SkipWithError ((program->name + " refused by glslang: " + log).c_str());
            failed = true;
            return;
        }
        ours += ourSeconds;
        theirs += theirSeconds;
        state.SetIterationTime (ourSeconds);
    }
    if (theirs > 0.0)
    {
        state.counters["ratio"] = ours / theirs;
        state.counters["ours_ms"] = 1000.0 * ours / (double) state.iterations();
        state.counters["glslang_ms"] = 1000.0 * theirs / (double) state.iterations();
    }
    ourTotal[warm ? 1 : 0] += ours;
    glslangTotal[warm ? 1 : 0] += theirs;
}

/** The emitted texts of every program, written before any timing; false when one does not emit. */
bool writeOutput (const std::vector<pglsl::corpus::Program>& programs)
{
    const std::filesystem::path folder = std::filesystem::path (PGLSL_BENCHMARK_BINARY_DIR) / "PglslCompileOutput";
    std::error_code error;
    std::filesystem::create_directories (folder, error);
    for (const auto& program : programs)
    {
        Emitting emitting;
        Stages stages;
        pglsl::corpus::addSources (emitting.library, program);
        if (! pglsl::corpus::emitProgram (emitting.library, program, stages))
        {
            std::fprintf (stderr, "PglslCompileBenchmark: %s does not emit: %s\n", program.name.c_str(), emitting.messages.toRawUTF8());
            return false;
        }
        for (const auto& [extension, text] : stages)
            std::ofstream (folder / (program.name + "." + extension), std::ios::binary) << text;
    }
    return true;
}

} // namespace

int main (int argc, char** argv)
{
    static const auto programs = pglsl::corpus::programs();
    if (! writeOutput (programs))
        return 1;

    glslang::InitializeProcess();
    for (const auto& program : programs)
    {
        benchmark::RegisterBenchmark (("PglslCompile/cold/" + program.name).c_str(), compileProgram, &program, false)
            ->UseManualTime()->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("PglslCompile/warm/" + program.name).c_str(), compileProgram, &program, true)
            ->UseManualTime()->Unit (benchmark::kMicrosecond);
    }

    if (! zek::benchmarks::runRegisteredBenchmarks (argc, argv))
        return 1;
    glslang::FinalizeProcess();

    if (glslangTotal[0] > 0.0)
        std::printf ("PglslCompile: our time over glslang's, cold: %.3f (target at most 0.7), warm: %.3f (target at most 0.1)\n",
                     ourTotal[0] / glslangTotal[0], ourTotal[1] / glslangTotal[1]);
    return failed ? 1 : 0;
}
