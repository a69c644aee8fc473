// Feeds arbitrary bytes to the shader compiler as up to four library sources (split at NUL bytes,
// named S0.pglsl to S3.pglsl, the first chosen as the common source), so that includes between them,
// include cycles, macros, struct inheritance across sources and every declaration check are
// reached. Each source is looked up (compiled on first use), its variables queried, its tree
// printed, its functions folded and the type of every expression statement computed in its scope; a source that compiled must hold a translation, and printing it, parsing the text and
// printing again must give the same text. The sanitizers see every node freed with the library.

#include "Pglsl/Compiler/ConstantFolding.h"
#include "Pglsl/Compiler/ExpressionTypes.h"
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Pglsl/Parser/GLSLParser.h"
#include "Zek/Core/ExecutionContext.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
    // Shader sources are tens of kilobytes at most; longer inputs teach nothing more.
    constexpr size_t maxInputSize = 64 * 1024;
    constexpr int maxSources = 4;

    void queryScope (const pglsl::VariableScope& scope)
    {
        for (std::size_t i = 0; i < scope.getNumVariables(); ++i)
        {
            (void) scope.getVariableName (i);
            (void) scope.getVariableTypeName (i);
            if (scope.getVariableKind (i) < 0 || scope.getVariableKind (i) > 4)
                std::abort();
            (void) scope.getVariableInitializerText (i);
            (void) scope.isVariableUniform (i);
            (void) scope.isVariableArray (i);
        }
    }

    /** Types every expression statement with the scope in view, as the rewriters do. */
    struct TypeProbe : pglsl::ScopeAwareRewriter
    {
        explicit TypeProbe (pglsl::SourceLibrary& l) : ScopeAwareRewriter (l.getTerminals()), library (l) {}

        void visitExpressionStatement (pglsl::GLSLExpressionStatement& node) override
        {
            if (node.expression != nullptr)
            {
                pglsl::ComputeTypeVisitor visitor (library, getInnermostScope());
                node.expression->accept (visitor);
            }
            ScopeAwareRewriter::visitExpressionStatement (node);
        }

        pglsl::SourceLibrary& library;
    };

    std::string reprint (const std::string& text, const pglsl::GLSLTerminals& terminals)
    {
        pglsl::TypeNameMap typeNames;
        std::istringstream stream (text);
        pglsl::GLSLParser parser (stream, &typeNames, terminals);
        auto root = parser.parse();
        return root != nullptr ? pglsl::toGLSL (static_cast<pglsl::GLSLNode*> (root.get()), terminals) : std::string();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > maxInputSize)
        return 0;

    zek::ExecutionContext context;
    pglsl::SourceLibrary library (context);

    const std::string input (reinterpret_cast<const char*> (data), size);
    int count = 0;
    for (std::size_t start = 0; count < maxSources && start <= input.size(); ++count)
    {
        auto end = input.find ('\0', start);
        if (end == std::string::npos)
            end = input.size();
        library.addSource ("S" + std::to_string (count) + ".pglsl", input.substr (start, end - start));
        start = end + 1;
    }
    library.setCommonSource ("S0.pglsl");

    for (int i = 0; i < count; ++i)
    {
        auto* compiler = library.findSource ("S" + juce::String (i) + ".pglsl");
        if (compiler == nullptr)
            continue;
        if (compiler->translation == nullptr)
            std::abort();
        queryScope (compiler->globals);
        for (auto* entry : compiler->structs)
        {
            queryScope (entry->members);
            std::string parameter, result;
            entry->getMainSignature (parameter, result);
            entry->findPositionMember();
        }

        for (auto* function : compiler->functions)
        {
            pglsl::ConstantFoldingRewriter folding;
            auto folded = folding.rewrite (function);
            (void) pglsl::toGLSL (folded.get(), library.getTerminals());
            TypeProbe probe (library);
            (void) probe.rewrite (function);
        }

        // Printing the tree and printing it again after a parse gives the same text. Struct names
        // learnt by the library lex as type names there, so the check is only made for sources that
        // declare no struct of their own and include none.
        const auto printed = pglsl::toGLSL (compiler->translation.get(), library.getTerminals());
        if (compiler->structs.empty() && compiler->includes.size() <= 1 && library.findStruct ("anonym") == nullptr)
        {
            const auto again = reprint (printed, library.getTerminals());
            if (! again.empty() && again != printed)
                std::abort();
        }
    }
    return 0;
}
