#pragma once

#include "Pglsl/Preprocessor/MacroExpansion.h"
#include "Pglsl/Preprocessor/PreprocessorParser.h"
#include "Pglsl/Preprocessor/PreprocessorSymbols.h"

#include <istream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace pglsl
{

/** Preprocesses a shader source: parses it, keeps its macro definitions in the caller's symbol table,
    evaluates the conditions of "#if", "#elif", "#ifdef" and "#ifndef" in signed 32-bit integers, expands
    the macros in the text runs and follows "#include". The text goes to output, every diagnostic to log.
    Hostile sources are bounded: conditions nested deeper than maxDepth levels, output past the output
    limit ("error: macro expansion too large!", also refused before writing when the definitions show
    that an expansion passes it), includes of a file already being included, more than
    maxIncludeExpansions includes or maxIncludedBytes of included sources in one translation.
    Used for one translate on one thread; the symbol table must outlive it. */
class PreprocessorVisitor : public ParseTreeVisitor
{
public:
    static constexpr std::size_t maxOutputBytes = 64u << 20;
    static constexpr int maxDepth = 1000;

    /** Included sources read in one translation, each time a file is included counting anew: a file
        that includes the next one twice, and so on, would otherwise double the work at each level. */
    static constexpr int maxIncludeExpansions = 1024;
    static constexpr std::size_t maxIncludedBytes = 64u << 20;

    /** Defines __FILE__ and __LINE__ as 0 and __VERSION__ as 150 unless the table has them. The output
        of one translation stops at outputLimit bytes. */
    explicit PreprocessorVisitor (SymbolTable* symbols, std::size_t outputLimit = maxOutputBytes);
    ~PreprocessorVisitor() override;

    /** Preprocesses the stream; sourceName is the folder the default include handling reads beside.
        Returns output, emptied first; a source that does not parse leaves it empty. */
    std::ostringstream& translate (std::istream& stream, const std::string& sourceName);

    /** Handles one node; false for a node it cannot handle or one whose handling raised an error (the
        message is in log after "  Exception: "). */
    bool visit (ParseTreeNode& node) override;

    /** Reads the included file beside sourceName ('/' separated; absolute names and ".." are refused) and
        walks its tree into this output and symbol table. Past the bounds on includes, or once the output
        is too large, it reads nothing more. */
    virtual bool visitInclude (IncludeDirective& directive);

    /** The value of a condition; throws std::runtime_error for what has no value (a division by zero, an
        overflowing division, nesting past maxDepth). */
    std::int32_t evaluate (const Expression& expression);

    std::ostringstream output;
    SymbolTable* symbols;
    PreprocessorTerminals terminals;
    std::string sourceName;

protected:
    /** Appends text to the output of the translation under way. */
    void write (const std::string& text);

    /** Parses and walks an included source; fileName is the name the log shows. */
    bool walkIncluded (PreprocessorParser& parser, const std::string& fileName);

    /** The names of the includes being walked, so that none is walked inside itself. */
    std::set<std::string> activeIncludes;

private:
    std::int32_t evaluateAt (const Expression& expression, int depth);
    std::int32_t macroValue (const Macro& macro, int depth);
    void visitConditional (ConditionalDirective& conditional);
    void visitBranch (ParseTreeNode* branch);
    void expandText (const std::string& run);

    std::size_t outputLimit;
    MacroExpander expander;
    bool symbolsChanged = true;
    std::string text;  ///< the output while a translation runs, moved into output at its end
    std::set<const PreprocessorSymbol*> evaluating;

    // The parsed body of each macro used without arguments in a condition: a body never changes once
    // defined, and parsing it at every use costs far more than evaluating it.
    struct NodeDisposer { void operator() (ParseTreeNode* node) const; };
    std::map<const PreprocessorSymbol*, std::unique_ptr<ParseTreeNode, NodeDisposer>> parsedBodies;
    std::size_t macroEvaluations = 0;
    int conditionalDepth = 0;
    int includeDepth = 0;
    int includeExpansions = 0;
    std::size_t includedBytes = 0;
    bool includesRefused = false;
    std::size_t expandedConditionTokens = 0;
    bool tooLarge = false;
};

} // namespace pglsl
