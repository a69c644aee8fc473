// The compilation driver: preprocesses a library source (includes resolved through the library),
// parses it, and registers its structs, globals, free functions and layout declarations.

#include "Pglsl/Compiler/Compiler.h"

#include "Pglsl/Compiler/CompilerText.h"
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Pglsl/Compiler/TreePrettyPrinter.h"
#include "Zek/Core/ExecutionContext.h"
#include "Pglsl/Compiler/PGLSLPreprocessorVisitor.h"
#include "Pglsl/Parser/GLSLParser.h"

#include <set>
#include <sstream>

namespace pglsl
{

using compilerText::nameOf;

namespace
{
    /** Whether text holds nothing but blanks and comments (what is left of a source of macros). */
    bool holdsNoDeclaration (const std::string& text)
    {
        // Skips blanks and comments and stops at the first other character, so the cost is small
        // for a source that declares something.
        for (size_t i = 0; i < text.size(); ++i)
        {
            const char c = text[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
                continue;
            if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
            {
                // Jumps to the line's end; a comment that runs to the end of the text leaves
                // nothing more to find.
                i = text.find ('\n', i);
                if (i == std::string::npos)
                    return true;
                continue;
            }
            if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
            {
                const auto end = text.find ("*/", i + 2);
                if (end == std::string::npos)
                    return false;   // an unclosed comment is the parser's to report
                i = end + 1;
                continue;
            }
            return false;
        }
        return true;
    }
}

Compiler::Compiler() = default;

Compiler::Compiler (std::string sourceName, std::string sourceText)
    : name (std::move (sourceName)), text (std::move (sourceText))
{
}

// The tree owns the nodes that functions, layouts, globals and the structs declared here point to.
// Sources that included this one hold pointers to its macros and functions as well, so it has to
// outlive them.
Compiler::~Compiler()
{
    macros.clear();
    translation.reset();
}

// Runs preprocess, parse and registerDeclarations in that order. A failed parse leaves translation
// null, so a later call tries again. Errors met while preprocessing or registering go to the
// execution context and do not turn the result to false.
bool Compiler::compile (SourceLibrary& library, bool mergeCommonSource)
{
    // The declarations registered by the first compilation point into its tree: it stays.
    if (translation != nullptr)
        return true;

    // Set before anything is declared: without a library the scope has no context to report its
    // errors to.
    globals.library = &library;
    // Has to come before preprocess, where addInclude fills this list with the functions of the
    // included sources. The source's own are appended after them by registerDeclarations.
    functions.clear();

    auto& context = library.getExecutionContext();
    if (debug.input)
        dumpInput (context, text);
    if (debug.preprocessorTokens)
        dumpPreprocessorTokens (context, text);

    // The flag covers preprocessing and parsing, and is down again before the failure return
    // below.
    compiling = true;
    const auto preprocessed = preprocess (library, mergeCommonSource);
    if (debug.tokens)
        dumpTokens (context, library, preprocessed);
    translation = parse (library, preprocessed);
    compiling = false;

    if (translation == nullptr)
        return false;
    if (debug.prettyPrint)
        dumpPrettyPrint (context, library, *translation);
    registerDeclarations (library, *translation);
    if (debug.rewriteCheck)
        checkRewriter (context, library, *translation);
    return true;
}

// Returns the expanded text even when something failed: the error is reported and compile() goes
// on to parse what came out.
std::string Compiler::preprocess (SourceLibrary& library, bool mergeCommonSource)
{
    macros.clear();
    auto* common = library.getCommonSource();
    // The common source is linked first, ahead of the source's own includes. The comparison with
    // this keeps it from including itself.
    if (mergeCommonSource && common != nullptr && common != this)
        addInclude (*common);

    // A comment line goes first so that the output never starts with the first directive's
    // consequences; it is cut off again below.
    static const std::string lead = "// - \n";
    std::istringstream input (lead + text);
    PGLSLPreprocessorVisitor visitor (&macros, library, *this);
    const auto output = visitor.translate (input, {}).str();
    const auto log = visitor.log.str();

    // The cut relies on the comment line coming out at its full length of 6 characters. Shorter
    // output gives an empty text, since substr throws when its start lies past the end.
    const auto result = output.size() < lead.size() ? std::string() : output.substr (lead.size());

    // The log starts with the parse's verdict; a directive that failed while evaluating (a
    // division by zero in a condition, output past the bound) adds its line after it.
    if (debug.preprocessorLog)
        dumpPreprocessorLog (library.getExecutionContext(), log, result);

    // rfind with position 0 tests the beginning of the log only, so the word further down does not
    // count as a verdict.
    const bool accepted = log.rfind ("  accepted.", 0) == 0;
    const bool evaluationFailed = log.find ("Exception: ") != std::string::npos || log.find ("error: ") != std::string::npos;
    if (! accepted || evaluationFailed)
        library.getExecutionContext().error ("Preprocessing " + juce::String (name) + ": " + juce::String (log));
    return result;
}

std::unique_ptr<GLSLTranslation> Compiler::parse (SourceLibrary& library, const std::string& preprocessedText)
{
    // The grammar wants one declaration at least; a source that only defines macros (a common
    // include of constants) declares nothing and is an empty translation, not a failure.
    if (holdsNoDeclaration (preprocessedText))
        return std::make_unique<GLSLTranslation> (nullptr);

    std::istringstream input (preprocessedText);
    std::unique_ptr<ParseTreeNode> node;
    std::string log;
    {
        // The parser lives in this block only; the tree and a copy of the log are taken out before
        // it goes.
        GLSLParser parser (input, &library.getTypeNames(), library.getTerminals());
        parser.debug = false;
        node = parser.parse();
        log = parser.getLogText();
    }

    auto& context = library.getExecutionContext();
    const auto failure = "Parsing " + juce::String (name) + ": " + juce::String (log);
    const bool accepted = log.rfind ("  accepted.", 0) == 0;

    // No tree is an error and ends the compilation, while a tree with an unfavourable log is only
    // a warning and is still used.
    if (node == nullptr)
    {
        context.error (failure);
        return nullptr;
    }
    if (! accepted && ! log.empty())
        context.warning (failure);

    if (dynamic_cast<GLSLTranslation*> (node.get()) == nullptr)
    {
        // Not a translation: it is deleted here, with its tree.
        context.error ("Parse node is not a glsl translation");
        return nullptr;
    }
    if (debug.parserLog)
    {
        context.information ("Parser Log ===>\n" + juce::String (log));
        std::ostringstream tree;
        TreePrettyPrinterVisitor printer (tree, library.getTerminals());
        static_cast<GLSLTranslation*> (node.get())->accept (printer);
        context.information ("Parser Print ===>\n" + juce::String (tree.str()));
    }
    // The cast was checked above, so release() can hand the node over under its real type.
    return std::unique_ptr<GLSLTranslation> (static_cast<GLSLTranslation*> (node.release()));
}

// Sorts the top-level declarations into layouts, structs, globals and functions. The lists keep
// plain pointers into the tree, which must stay alive and unmoved. One refused declaration does
// not stop the rest.
void Compiler::registerDeclarations (SourceLibrary& library, GLSLTranslation& parsed)
{
    for (auto& item : parsed.declarations)
    {
        if (auto* list = dynamic_cast<GLSLDeclarationList*> (item.get()))
        {
            // Only a declaration whose first variable bears the placeholder name is a layout
            // declaration. "layout (location = 0) in vec3 p;" has a layout too, but names a real
            // variable and goes to the globals.
            const bool layout = ! list->variables.empty() && list->variables.front() != nullptr
                             && nameOf (list->variables.front()->name.get()) == declaratorPlaceholder
                             && list->type != nullptr && list->type->typeQualifier != nullptr
                             && list->type->typeQualifier->layout != nullptr;
            if (layout)
                layouts.push_back (list->type.get());
            else if (auto* specifier = dynamic_cast<GLSLStructSpecifier*> (list->type.get()))
            {
                // Where structs are not allowed, each one is reported and the flag remembers it;
                // the loop still handles what follows.
                if (refusesStructDeclarations)
                {
                    const auto structName = specifier->name != nullptr ? specifier->name->text : std::string ("anonym");
                    library.getExecutionContext().error ("Struct " + juce::String (structName) + " cannot be declared in " + juce::String (name));
                    structDeclarationRefused = true;
                }
                else
                    declareStruct (library, *specifier);
            }
            else
                globals.declareDeclarationList (*list);
        }
        else if (auto* definition = dynamic_cast<GLSLFunctionDefinition*> (item.get()))
            functions.push_back (definition);
    }
}

bool Compiler::declareStruct (SourceLibrary& library, GLSLStructSpecifier& specifier)
{
    auto& context = library.getExecutionContext();
    if (specifier.name == nullptr)
    {
        context.error ("No struct name");
        return false;
    }
    const auto structName = specifier.name->text;
    // Struct names are shared across the library, so a name taken by another source is refused
    // here too.
    if (library.hasStruct (structName))
    {
        context.error ("Struct " + juce::String (structName) + " is already declared");
        return false;
    }
    auto& entry = library.getOrCreateStruct (structName);
    // The false leaves ownership of the specifier with the translation. An entry that fails to
    // initialise is not listed among this source's structs.
    if (! entry.initialize (library, this, structName, &specifier, false))
        return false;
    structs.push_back (&entry);
    return true;
}

// Links another source instead of pasting its text: its macros become a parent of this table and
// its functions are copied as pointers. The copy is taken now, so functions that other gains later
// are not seen.
void Compiler::addInclude (Compiler& other)
{
    includes.push_back (&other);
    macros.addParent (&other.macros);

    // The same function can arrive by two ways. If A and B both include C, adding A and then B
    // brings C's functions once, at their first place.
    std::set<GLSLFunctionDefinition*> known (functions.begin(), functions.end());
    for (auto* function : other.functions)
        if (known.insert (function).second)
            functions.push_back (function);
}

Struct* Compiler::findDeclaredStruct (const std::string& structName) const
{
    for (auto* entry : structs)
        if (entry->name == structName)
            return entry;
    return nullptr;
}

// Finds the first layout entry of that name in the wanted direction. On false *value is left
// alone; value may be null when only the presence matters.
bool Compiler::findLayoutValue (const std::string& identifier, bool input, const ConstantToken** value) const
{
    for (auto* layout : layouts)
    {
        auto* qualifier = layout->typeQualifier.get();
        if (qualifier == nullptr || qualifier->layout == nullptr || qualifier->storage == nullptr)
            continue;  // no storage qualifier, no direction
        const auto storage = globals.library != nullptr ? toGLSL (qualifier->storage.get(), globals.library->getTerminals())
                                                        : std::string();
        // Only the exact text "in" is input; any other storage, "out" for example, matches when
        // input is false. Without a library the text is empty and so counts as not input.
        if ((storage == "in") != input)
            continue;
        for (auto& entry : qualifier->layout->entries)
        {
            if (nameOf (entry.identifier.get()) == identifier)
            {
                if (value != nullptr)
                    *value = entry.value.get();
                return true;
            }
        }
    }
    return false;
}

bool Compiler::hasLayoutValue (const std::string& identifier, bool input) const
{
    return findLayoutValue (identifier, input, nullptr);
}

} // namespace pglsl
