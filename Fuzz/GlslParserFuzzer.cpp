// Feeds arbitrary bytes as a shader source to the shader language's parser: lexer, generated tables,
// engine and tree steps. Every parse must end; an accepted one must log exactly "  accepted." and
// return a translation, which a full visitor walk must be able to cover without running out of
// stack; a refused one must return no tree. The sanitizers see every node and token freed.

#include "Pglsl/Parser/GLSLParser.h"
#include "Pglsl/Parser/GLSLTerminals.h"
#include "Pglsl/Syntax/GLSLNodeVisitor.h"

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

    static const pglsl::GLSLTerminals terminals;
    pglsl::TypeNameMap typeNames;
    std::istringstream source (std::string (reinterpret_cast<const char*> (data), size));
    pglsl::GLSLParser parser (source, &typeNames, terminals);
    auto root = parser.parse();

    if (root != nullptr)
    {
        if (parser.getLogText() != "  accepted.\n" || dynamic_cast<pglsl::GLSLTranslation*> (root.get()) == nullptr)
            std::abort();
        pglsl::DefaultVisitor walk;
        static_cast<pglsl::GLSLNode&> (*root).accept (walk);
    }
    else if (parser.getLogText() == "  accepted.\n")
        std::abort();  // no tree, yet nothing said why

    // Every learnt type name came from the source: at most one per identifier it holds.
    if (typeNames.size() > pglsl::getBuiltInStructureTypeNames().size() + size / 2)
        std::abort();
    return 0;
}
