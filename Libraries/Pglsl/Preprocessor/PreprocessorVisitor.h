#pragma once

#include "Pglsl/Preprocessor/MacroExpansion.h"
#include "Pglsl/Preprocessor/PreprocessorParser.h"
#include "Pglsl/Preprocessor/PreprocessorSymbols.h"

#include <istream>
#include <set>
#include <sstream>
#include <string>

namespace pglsl
{

/** Preprocesses a shader source: parses it, keeps its macro definitions in the caller's symbol table,
    evaluates the conditions of "#if", "#elif", "#ifdef" and "#ifndef" in signed 32-bit integers, expands
    the macros in the text runs and follows "#include". The text goes to output, every diagnostic to log.
    Hostile sources are bounded: conditions nested deeper than maxDepth levels, output past
    maxOutputBytes ("error: macro expansion too large!"), includes of a file already being included.
    Used for one translate on one thread; the symbol table must outlive it. */
class PreprocessorVisitor : public ParseTreeVisitor
{
public:
    static constexpr std::size_t maxOutputBytes = 64u << 20;
    static constexpr int maxDepth = 1000;

    /** Defines __FILE__ and __LINE__ as 0 and __VERSION__ as 150 unless the table has them. */
    explicit PreprocessorVisitor (SymbolTable* symbols);
    ~PreprocessorVisitor() override;

    /** Preprocesses the stream; sourceName is the folder the default include handling reads beside.
        Returns output, emptied first; a source that does not parse leaves it empty. */
    std::ostringstream& translate (std::istream& stream, const std::string& sourceName);

    /** Handles one node; false for a node it cannot handle or one whose handling raised an error (the
        message is in log after "  Exception: "). */
    bool visit (ParseTreeNode& node) override;

    /** Reads the included file beside sourceName ('/' separated; absolute names and ".." are refused) and
        walks its tree into this output and symbol table. */
    virtual bool visitInclude (IncludeDirective& directive);

    /** The value of a condition; throws std::runtime_error for what has no value (a division by zero, an
        overflowing division, nesting past maxDepth). */
    std::int32_t evaluate (const Expression& expression);

    std::ostringstream output;
    SymbolTable* symbols;
    PreprocessorTerminals terminals;
    std::string sourceName;

protected:
    /** Parses and walks an included source; fileName is the name the log shows. */
    bool walkIncluded (PreprocessorParser& parser, const std::string& fileName);

    /** The names of the includes being walked, so that none is walked inside itself. */
    std::set<std::string> activeIncludes;

private:
    std::int32_t evaluateAt (const Expression& expression, int depth);
    std::int32_t macroValue (const Macro& macro, int depth);
    void visitConditional (ConditionalDirective& conditional);
    void visitBranch (ParseTreeNode* branch);
    void write (const std::string& text);
    void expandText (const std::string& run);

    MacroExpander expander;
    bool symbolsChanged = true;
    std::string text;  ///< the output while a translation runs, moved into output at its end
    std::set<const PreprocessorSymbol*> evaluating;
    std::size_t macroEvaluations = 0;
    int conditionalDepth = 0;
    int includeDepth = 0;
    bool tooLarge = false;
};

} // namespace pglsl
