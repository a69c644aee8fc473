// Feeds arbitrary bytes as a shader source to the preprocessor: lexer, parser, tree, condition
// evaluation, macro expansion and the include handling (which finds no file). Every translation must
// end with its log holding at least a line end, and its output must stay inside its bound; the
// sanitizers see every node, token and symbol freed. With a small output limit, the source must be
// refused exactly when its whole output is longer, and otherwise give the same output: expansions
// counted before they are written are never counted larger than they are.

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

    if (log.find ("too large") != std::string::npos)
        return 0;
    // Around the output's own size, where a count one byte too large would show.
    const std::size_t below = size > 0 ? data[size - 1] % 8 : 0;
    const std::size_t limit = output.size() + 2 > below ? output.size() + 2 - below : 0;
    pglsl::SymbolTable limitedTable;
    pglsl::PreprocessorVisitor limited (&limitedTable, limit);
    std::istringstream again (std::string (reinterpret_cast<const char*> (data), size));
    const auto limitedOutput = limited.translate (again, "/nonexistent-preprocessor-fuzz").str();
    const bool refused = limited.log.str().find ("error: macro expansion too large!") != std::string::npos;
    if (refused != (output.size() > limit) || limitedOutput.size() > limit || (! refused && limitedOutput != output))
        std::abort();
    return 0;
}
