// The compiler's debug dumps: what each stage of a compilation saw and made, reported as
// information to the library's context, and the input and preprocessed texts as files.

#include "Pglsl/Compiler/Compiler.h"

#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Pglsl/Parser/GLSLLexer.h"
#include "Pglsl/Preprocessor/PreprocessorLexer.h"
#include "Pglsl/Syntax/Rewriter.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"

#include <map>
#include <sstream>

namespace pglsl
{

// Turns the intermediate results of a compilation into readable text and reports it to the
// execution context passed in. The two token dumps run a fresh lexer over the text they are given
// and share one helper that drains it into a single line, so they consume none of the caller's
// tokens. The remaining dumps print the strings, macros or tree handed to them or held by the
// compiler. Of the debug switches only the one for files is tested here, so calling a dump is
// enough to make it report.
std::string dumpLexerTokens (Lexer& lexer, const TerminalsMap& terminals)
{
    std::string list;
    // A null token ends the list, so the lexer is exhausted afterwards and can't be reused for
    // another pass.
    while (auto token = lexer.nextToken())
    {
        const std::string name = terminals.getTerminalName (token->id);
        list += name;
        // The text is added only when it tells more than the name: a terminal named ID with text
        // foo gives "ID[foo] ", while one whose text equals its name is printed once.
        if (auto* generic = dynamic_cast<const GenericToken*> (token.get()); generic != nullptr && generic->text != name)
            list += "[" + generic->text + "]";
        list += " ";
    }
    return list + "\n";
}

void Compiler::writeDumpFile (const std::string& text, const std::string& fileName)
{
    auto* program = zek::Program::getInstance();
    if (program == nullptr)
        return;
    auto folder = program->getLogsDirectory();
    // createDirectory also succeeds when the folder already exists. The file is replaced, not
    // appended to, so with fixed names only the last dumped source remains.
    if (folder.createDirectory().wasOk())
        folder.getChildFile (juce::String (fileName)).replaceWithText (juce::String (text));
}

void Compiler::dumpInput (zek::ExecutionContext& context, const std::string& sourceText) const
{
    context.information ("Input ===>\n" + juce::String (sourceText));
    if (debug.files)
        writeDumpFile (sourceText, "input.txt");
}

void Compiler::dumpPreprocessorTokens (zek::ExecutionContext& context, const std::string& sourceText) const
{
    std::istringstream input ("// - \n" + sourceText);
    PreprocessorTerminals terminals;
    PreprocessorLexer lexer (input, terminals);
    context.information ("Preprocessor Tokens ===>\n" + juce::String (dumpLexerTokens (lexer, terminals)));
}

void Compiler::dumpPreprocessorLog (zek::ExecutionContext& context, const std::string& log, const std::string& result) const
{
    context.information ("Preprocessor Log ===> " + juce::String (log));
    context.information ("Preprocessor Res ===>\n" + juce::String (result));

    // The ordered map lists the macros by name, whatever order they were defined in.
    std::map<std::string, PreprocessorSymbol*> symbols;
    macros.collectAll (symbols);
    PreprocessorTerminals terminals;
    std::string lines;
    for (const auto& [symbolName, symbol] : symbols)
    {
        // A macro defined without a body is legal, so symbol, body and token list are each checked
        // before printing.
        const bool hasBody = symbol != nullptr && symbol->body != nullptr && ! symbol->body->tokens.empty();
        lines += "PP Symbol " + symbolName + " => " + (hasBody ? symbol->body->toString (terminals) : std::string ("<no-tokens")) + "\n";
    }
    context.information ("Preprocessor Symbols ==>\n" + juce::String (lines));
    if (debug.files)
        writeDumpFile (result, "preprocessed.txt");
}

void Compiler::dumpTokens (zek::ExecutionContext& context, SourceLibrary& library, const std::string& preprocessedText) const
{
    // The dump's lexer learns type names in a copy, which the library never sees.
    std::istringstream input (preprocessedText);
    TypeNameMap typeNames = library.getTypeNames();
    // The lexer keeps to the local map through a pointer, so the map must be declared before it
    // and outlive it.
    GLSLLexer lexer (input, library.getTerminals(), &typeNames);
    context.information ("Tokenizer ===>\n" + juce::String (dumpLexerTokens (lexer, library.getTerminals())));
}

void Compiler::dumpPrettyPrint (zek::ExecutionContext& context, SourceLibrary& library, GLSLTranslation& tree) const
{
    context.information ("Pretty Printer ==>\n" + juce::String (toGLSL (&tree, library.getTerminals())));
}

void Compiler::checkRewriter (zek::ExecutionContext& context, SourceLibrary& library, GLSLTranslation& tree) const
{
    const auto first = toGLSL (&tree, library.getTerminals());
    Rewriter copier;
    auto copy = copier.rewrite (&tree);
    const auto second = toGLSL (copy.get(), library.getTerminals());
    // Compares printed text, not nodes, so a difference the printer doesn't show passes unnoticed.
    // A mismatch is only reported; the tree stays in use.
    if (first != second)
    {
        context.error (" == Rewriter error == ");
        context.information ("Translation: " + juce::String (first));
        context.information ("Translation Copy: " + juce::String (second));
    }
}

} // namespace pglsl
