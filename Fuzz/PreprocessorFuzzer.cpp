// Feeds arbitrary bytes as a shader source to the preprocessor: lexer, parser, tree, condition
// evaluation, macro expansion and the include handling (which finds no file). Every translation must
// end with its log holding at least a line end, and its output must stay inside its bound; the
// sanitizers see every node, token and symbol freed.

#include "Pglsl/Preprocessor/PreprocessorVisitor.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
    // Shader sources are tens of kilobytes at most; longer inputs teach nothing more.
    constexpr size_t maxSourceSize = 64 * 1024;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > maxSourceSize)
        return 0;

    pglsl::SymbolTable table;
    pglsl::PreprocessorVisitor visitor (&table);
    std::istringstream source (std::string (reinterpret_cast<const char*> (data), size));
    const auto output = visitor.translate (source, "/nonexistent-preprocessor-fuzz").str();
    const auto log = visitor.log.str();

    if (log.empty() || output.size() > pglsl::PreprocessorVisitor::maxOutputBytes)
        std::abort();
    return 0;
}
