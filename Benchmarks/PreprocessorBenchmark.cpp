// The shader language's preprocessor against glslang's: each iteration preprocesses one generated
// source of about 1 MB with ours (PreprocessorVisitor::translate on a fresh symbol table), then has
// glslang's TShader::preprocess (no includes) do the same text. The iteration time is ours; "ratio" is
// our time over glslang's, both measured in the same iterations. Sources: (1) plain GLSL with comments
// and a few directives, (2) 400 object- and function-like macros used on every line, with #if blocks.
//
// Hostile sources, each ending with its error line: an include fan-out (25 files, each including the next
// one twice), a function-like macro that doubles its expansion at each of 30 levels and one that doubles
// the argument it passes on, and all of these with the other hostile sources of the preprocessor's tests
// together. glslang has no bound for these: it preprocesses the same text (the fan-out with its include
// extension and an includer reading the same files) in a child process stopped after one second of CPU
// time or 1 GiB, so its time there is a floor ("glslang_ended" 0) and "ratio" a ceiling. "ours_peak_MB"
// is the heap our preprocessor held at most, counted in a run of its own.
//
// Given "--translate FILE" first, it preprocesses that file once instead (includes beside it), prints
// the output and then the log, and fails when the source does not parse.

#include "BenchmarkHeapCounting.h"
#include "BenchmarkStatistics.h"
#include "Pglsl/Preprocessor/PreprocessorVisitor.h"

#include <benchmark/benchmark.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr std::size_t targetSize = 1 << 20;

std::string makePlainSource()
{
    std::string source = "#version 330 core\n#define LIGHTS 4\n";
    const char* block =
        "// Lighting of one fragment: diffuse and specular terms per light.\n"
        "uniform vec3 lightPosition%d[LIGHTS];\n"
        "/* The material's colours, as the renderer sets them;\n"
        "   the shininess is an exponent. */\n"
        "uniform vec4 diffuseColor%d;\n"
        "uniform float shininess%d;\n"
        "vec3 shade%d (vec3 normal, vec3 position, vec3 eye)\n"
        "{\n"
        "    vec3 sum = vec3 (0.0);\n"
        "    for (int i = 0; i < LIGHTS; ++i)\n"
        "    {\n"
        "        vec3 toLight = normalize (lightPosition%d[i] - position); // direction\n"
        "        float lambert = max (dot (normal, toLight), 0.0);\n"
        "        vec3 halfway = normalize (toLight + normalize (eye - position));\n"
        "        sum += diffuseColor%d.rgb * lambert + pow (max (dot (normal, halfway), 0.0), shininess%d);\n"
        "    }\n"
        "    return sum;\n"
        "}\n"
        "#ifdef LIGHTS\n"
        "float weight%d = 0.5;\n"
        "#else\n"
        "float weight%d = 1.0;\n"
        "#endif\n\n";
    char buffer[4096];
    for (int n = 0; source.size() < targetSize; ++n)
    {
        std::snprintf (buffer, sizeof (buffer), block, n, n, n, n, n, n, n, n, n);
        source += buffer;
    }
    return source;
}

std::string makeMacroSource()
{
    std::string source = "#version 330 core\n";
    for (int m = 0; m < 200; ++m)
    {
        source += "#define K" + std::to_string (m) + " " + std::to_string (m * 3 + 1) + "\n";
        source += "#define F" + std::to_string (m) + "(x, y) ((x) * K" + std::to_string (m) + " + (y))\n";
    }
    for (int n = 0; source.size() < targetSize; ++n)
    {
        const auto a = std::to_string (n % 200);
        const auto b = std::to_string ((n * 7 + 3) % 200);
        if (n % 16 == 0)
            source += "#if K" + a + " > 100 && defined(F" + b + ")\n";
        source += "float v" + std::to_string (n) + " = F" + a + "(K" + b + ", position.x) + F" + b + "(1.0, K" + a + ");\n";
        if (n % 16 == 15)
            source += "#else\nfloat w" + std::to_string (n) + " = K" + a + ";\n#endif\n";
    }
    if (source.rfind ("#if") > source.rfind ("#endif"))
        source += "#endif\n";
    return source;
}

//==============================================================================
/** A source that must end with its error line, the folder its includes are read from, and glslang's
    text of it (the same, with what glslang needs to follow includes at all). */
struct HostileSource
{
    std::string name;
    std::string text;
    std::string logPart;
    std::string glslangText;
};

std::string fanOutFolder()
{
    static const auto folder = (std::filesystem::temp_directory_path() / ("PreprocessorBenchmarkFanOut-" + std::to_string (::getpid()))).string();
    return folder;
}

/** 25 files, each including the next one twice: 2^25 includes without a cycle. */
void writeFanOutFiles()
{
    std::filesystem::create_directories (fanOutFolder());
    for (int i = 0; i < 25; ++i)
        std::ofstream (std::filesystem::path (fanOutFolder()) / ("fan" + std::to_string (i) + ".pglsl"))
            << "#include \"fan" << (i + 1) << ".pglsl\"\nfloat line" << i << ";\n#include \"fan" << (i + 1) << ".pglsl\"\n";
    std::ofstream (std::filesystem::path (fanOutFolder()) / "fan25.pglsl") << "float leaf;\n";
}

HostileSource includeFanOut()
{
    const std::string text = "#version 330 core\n#extension GL_GOOGLE_include_directive : enable\n#include \"fan0.pglsl\"\nvoid main() {}\n";
    return { "includeFanOut", text, "error: more than 1024 includes in one translation!", text };
}

HostileSource callDoubling()
{
    std::string text = "#version 330 core\n#define F0(x) x x\n";
    for (int i = 1; i < 30; ++i)
        text += "#define F" + std::to_string (i) + "(x) F" + std::to_string (i - 1) + "(x) F" + std::to_string (i - 1) + "(x)\n";
    text += "F29(ab)\nvoid main() {}\n";
    return { "callDoubling", text, "error: macro expansion too large!", text };
}

HostileSource argumentDoubling()
{
    std::string text = "#version 330 core\n#define G0(x) x\n";
    for (int i = 1; i < 30; ++i)
        text += "#define G" + std::to_string (i) + "(x) G" + std::to_string (i - 1) + "(x x)\n";
    text += "G29(ab)\nvoid main() {}\n";
    return { "argumentDoubling", text, "error: macro expansion too large!", text };
}

/** The hostile sources of the preprocessor's tests. */
std::vector<HostileSource> testedHostileSources()
{
    std::string doubling = "#define M0 ab\n";
    std::string conditionDoubling = "#define C0 1\n";
    std::string conditionArguments = "#define H0(x) x\n";
    for (int i = 1; i < 30; ++i)
    {
        const auto n = std::to_string (i), before = std::to_string (i - 1);
        doubling += "#define M" + n + " M" + before + " M" + before + "\n";
        conditionDoubling += "#define C" + n + " C" + before + " + C" + before + "\n";
        conditionArguments += "#define H" + n + "(x) H" + before + "((x) + (x))\n";
    }
    std::string nested;
    for (int i = 0; i < 1001; ++i)
        nested += "#ifndef A\n";
    nested += "x\n";
    for (int i = 0; i < 1001; ++i)
        nested += "#endif\n";

    std::vector<HostileSource> sources = {
        { "recursive", "#define A B\n#define B A\nA\n", "warning: recursive macro 'A'!", "" },
        { "parentheses", "#if " + std::string (100000, '(') + "1" + std::string (100000, ')') + "\nx\n#endif\n", "  Exception: expression nested too deeply!", "" },
        { "doubling", doubling + "M29\n", "error: macro expansion too large!", "" },
        { "doublingArgument", doubling + "#define F(x) x x\nF(M29)\n", "error: macro expansion too large!", "" },
        { "conditionDoubling", conditionDoubling + "#if C29\nx\n#endif\n", "  Exception: error: macro expansion too large!", "" },
        { "conditionArguments", conditionArguments + "#if H29(1)\nx\n#endif\n", "  Exception: error: macro expansion too large!", "" },
        { "nestedConditionals", nested, "  Exception: conditionals nested too deeply!", "" },
        { "unclosedCalls", "#define F(x) x\n" + std::string (20000, 'F') + std::string (20000, '('), "", "" },
    };
    for (auto& source : sources)
        source.glslangText = "#version 330 core\n" + source.text;
    return sources;
}

double seconds (std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double> (duration).count();
}

bool translateOurs (const std::string& text, std::size_t& outputSize, std::string& log, const std::string& folder = {})
{
    pglsl::SymbolTable table;
    pglsl::PreprocessorVisitor visitor (&table);
    std::istringstream stream (text);
    const auto output = visitor.translate (stream, folder).str();
    outputSize = output.size();
    benchmark::DoNotOptimize (output.data());
    log = visitor.log.str();
    return ! output.empty() && log.find ("error") == std::string::npos;
}

/** Reads "" includes from one folder, as our default include handling does. */
class FolderIncluder : public glslang::TShader::Includer
{
public:
    explicit FolderIncluder (std::string f) : folder (std::move (f)) {}

    IncludeResult* includeLocal (const char* headerName, const char*, size_t) override
    {
        std::ifstream file (std::filesystem::path (folder) / headerName, std::ios::binary);
        if (! file)
            return nullptr;
        auto* text = new std::string ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        return new IncludeResult (headerName, text->data(), text->size(), text);
    }

    void releaseInclude (IncludeResult* result) override
    {
        if (result != nullptr)
            delete static_cast<std::string*> (result->userData);
        delete result;
    }

private:
    std::string folder;
};

bool preprocessGlslang (const std::string& text, std::size_t& outputSize, std::string& log, const std::string& folder = {})
{
    glslang::TShader shader (EShLangFragment);
    const char* strings = text.c_str();
    const int length = static_cast<int> (text.size());
    shader.setStringsWithLengths (&strings, &length, 1);
    glslang::TShader::ForbidIncluder forbid;
    FolderIncluder fromFolder (folder);
    glslang::TShader::Includer& includer = folder.empty() ? static_cast<glslang::TShader::Includer&> (forbid) : fromFolder;
    std::string output;
    const bool done = shader.preprocess (GetDefaultResources(), 330, ECoreProfile, false, false, EShMsgDefault, &output, includer);
    outputSize = output.size();
    if (! done)
        log = shader.getInfoLog();
    return done;
}

/** glslang's preprocessing of the text in a child process that may take one second of CPU time and
    1 GiB: the wall time until it ended or was stopped, and whether it ended by itself. */
struct BoundedRun
{
    double seconds = 0.0;
    bool ended = false;
};

BoundedRun preprocessGlslangBounded (const std::string& text, const std::string& folder)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0)
    {
        const rlimit cpu { 1, 2 };
        const rlimit memory { rlim_t (1) << 30, rlim_t (1) << 30 };
        const rlimit noCore { 0, 0 };
        ::setrlimit (RLIMIT_CPU, &cpu);
        ::setrlimit (RLIMIT_AS, &memory);
        ::setrlimit (RLIMIT_CORE, &noCore);
        // Running out of its memory, glslang ends with a line on its error stream: not ours to show.
        if (const int quiet = ::open ("/dev/null", O_WRONLY); quiet >= 0)
            ::dup2 (quiet, STDERR_FILENO);
        std::size_t size = 0;
        std::string log;
        preprocessGlslang (text, size, log, folder);
        ::_exit (0);
    }
    int status = 0;
    if (child > 0)
        ::waitpid (child, &status, 0);
    return { seconds (std::chrono::steady_clock::now() - start), child > 0 && WIFEXITED (status) };
}

/** Our preprocessing of every source, each ending with its error line; false with the log otherwise. */
bool translateHostile (const std::vector<HostileSource>& sources, std::string& failure)
{
    for (const auto& source : sources)
    {
        std::size_t size = 0;
        std::string log;
        translateOurs (source.text, size, log, fanOutFolder());
        if (log.find (source.logPart) == std::string::npos || size > pglsl::PreprocessorVisitor::maxOutputBytes)
        {
            failure = source.name + " did not end with \"" + source.logPart + "\": " + log.substr (0, 300);
            return false;
        }
    }
    return true;
}

void compareHostile (benchmark::State& state, const std::vector<HostileSource>* sources)
{
    // The heap our preprocessor holds at most, in a run of its own.
    std::string failure;
    zek::benchmarks::heap::heapBytes = 0;
    zek::benchmarks::heap::heapPeak = 0;
    zek::benchmarks::heap::counting = true;
    const bool counted = translateHostile (*sources, failure);
    zek::benchmarks::heap::counting = false;
    if (! counted)
    {
        state.SkipWithError (failure.c_str());
        return;
    }
    const double peak = (double) zek::benchmarks::heap::heapPeak.load() / (1024.0 * 1024.0);

    double ours = 0.0, theirs = 0.0;
    bool allEnded = true;
    int runs = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool done = translateHostile (*sources, failure);
        const double ourSeconds = seconds (std::chrono::steady_clock::now() - start);
        if (! done)
        {
            state.SkipWithError (failure.c_str());
            return;
        }
        for (const auto& source : *sources)
        {
            const auto run = preprocessGlslangBounded (source.glslangText, fanOutFolder());
            theirs += run.seconds;
            allEnded = allEnded && run.ended;
        }
        ours += ourSeconds;
        ++runs;
        state.SetIterationTime (ourSeconds);
    }
    if (runs > 0 && theirs > 0.0)
    {
        state.counters["ratio"] = ours / theirs;
        state.counters["ours_ms"] = 1000.0 * ours / runs;
        state.counters["glslang_ms"] = 1000.0 * theirs / runs;
        state.counters["glslang_ended"] = allEnded ? 1.0 : 0.0;
        state.counters["ours_peak_MB"] = peak;
    }
}

void compare (benchmark::State& state, const std::string* source)
{
    double ours = 0.0, theirs = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        std::size_t ourSize = 0, theirSize = 0;
        std::string log;
        auto start = std::chrono::steady_clock::now();
        const bool oursDone = translateOurs (*source, ourSize, log);
        const double ourSeconds = seconds (std::chrono::steady_clock::now() - start);
        if (! oursDone)
        {
            state.SkipWithError (("our preprocessor refused the source: " + log.substr (0, 400)).c_str());
            return;
        }

        start = std::chrono::steady_clock::now();
        const bool theirsDone = preprocessGlslang (*source, theirSize, log);
        const double theirSeconds = seconds (std::chrono::steady_clock::now() - start);
        if (! theirsDone)
        {
            state.SkipWithError (("glslang refused the source: " + log.substr (0, 400)).c_str());
            return;
        }

        ours += ourSeconds;
        theirs += theirSeconds;
        ++runs;
        state.SetIterationTime (ourSeconds);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (source->size()));
    if (runs > 0 && theirs > 0.0)
    {
        state.counters["ratio"] = ours / theirs;
        state.counters["ours_ms"] = 1000.0 * ours / runs;
        state.counters["glslang_ms"] = 1000.0 * theirs / runs;
    }
}

int translateFile (const char* path)
{
    std::ifstream file (path, std::ios::binary);
    if (! file)
    {
        std::fprintf (stderr, "PreprocessorBenchmark: cannot read %s\n", path);
        return 1;
    }
    pglsl::SymbolTable table;
    pglsl::PreprocessorVisitor visitor (&table);
    const auto folder = std::filesystem::path (path).parent_path().string();
    const auto output = visitor.translate (file, folder).str();
    const auto log = visitor.log.str();
    std::fwrite (output.data(), 1, output.size(), stdout);
    std::fwrite (log.data(), 1, log.size(), stdout);
    return output.empty() && log.find ("accepted") == std::string::npos ? 1 : 0;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc >= 3 && std::strcmp (argv[1], "--translate") == 0)
        return translateFile (argv[2]);

    static const std::string plain = makePlainSource();
    static const std::string macros = makeMacroSource();

    writeFanOutFiles();
    static const std::vector<HostileSource> fanOut { includeFanOut() };
    static const std::vector<HostileSource> calls { callDoubling() };
    static const std::vector<HostileSource> arguments { argumentDoubling() };
    static const std::vector<HostileSource> together = []
    {
        auto all = testedHostileSources();
        all.push_back (includeFanOut());
        all.push_back (callDoubling());
        all.push_back (argumentDoubling());
        return all;
    }();

    glslang::InitializeProcess();
    benchmark::RegisterBenchmark ("Preprocess/plain", compare, &plain)->UseManualTime()->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("Preprocess/macros", compare, &macros)->UseManualTime()->Unit (benchmark::kMillisecond);
    // glslang may take its whole second on each: a few iterations.
    benchmark::RegisterBenchmark ("Preprocess/hostile/includeFanOut", compareHostile, &fanOut)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (zek::benchmarks::iterations (3));
    benchmark::RegisterBenchmark ("Preprocess/hostile/callDoubling", compareHostile, &calls)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (zek::benchmarks::iterations (3));
    benchmark::RegisterBenchmark ("Preprocess/hostile/argumentDoubling", compareHostile, &arguments)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (zek::benchmarks::iterations (3));
    benchmark::RegisterBenchmark ("Preprocess/hostile/together", compareHostile, &together)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);
    glslang::FinalizeProcess();
    std::filesystem::remove_all (fanOutFolder());
    return ran ? 0 : 1;
}
