/*
 * Walks a parsed source and builds its preprocessed text. Directives change the macro table or
 * choose branches, while ordinary text goes through the expander into one buffer that translate
 * moves to the output stream. Included files are parsed and walked by the same visitor, so they
 * share its macros, buffer and bounds. Conditions are computed as 32-bit integers by evaluateAt,
 * which calls macroValue for a macro name; that parses the macro's body and calls evaluateAt
 * again. Errors thrown while a node is handled end in visit, which logs them and returns false.
 * Flags remember a passed output or include bound, so it is reported once.
 */
#include "Pglsl/Preprocessor/PreprocessorVisitor.h"
#include "Pglsl/Preprocessor/PreprocessorTables.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>

namespace pglsl
{
namespace
{

// Macros inside conditions are parsed and evaluated anew at every use: a chain of macros that each use
// the one before twice doubles the work per level, so the uses per translation are bounded.
constexpr std::size_t maxMacroEvaluations = 100000;
// Each level of includes adds native stack frames, since the walk of an included file runs inside
// the visit of its directive.
constexpr int maxIncludeDepth = 64;

// A macro whose argument appears twice in its body, passed on to the next such macro, doubles its tokens
// at each level without any more uses: the tokens that conditions' macro calls make are bounded too.
constexpr std::size_t maxExpandedConditionTokens = 1u << 17;

// The tokens Macro::expand makes of this call, counted from the body and the arguments' tokens before
// any is made: each parameter in turn replaces its occurrences, those the earlier arguments brought
// included. Saturates far above any bound.
constexpr std::size_t tokenCountCeiling = std::size_t (1) << 60;

// Keeps a running total and the number of times each word occurs, without building the result. For
// body a a and argument x + x, the total goes from 2 to 2 - 2 + 2 * 3 = 6, and x is then counted 4
// times for any later parameter.
std::size_t expandedTokenCount (const Macro& macro, const PreprocessorSymbol& symbol)
{
    auto add = [] (std::size_t a, std::size_t b) { return std::min (tokenCountCeiling, a + b); };
    // The division tests for the ceiling before multiplying, so the product itself cannot
    // overflow.
    auto times = [] (std::size_t a, std::size_t b) { return b != 0 && a > tokenCountCeiling / b ? tokenCountCeiling : a * b; };

    std::map<std::string, std::size_t> words;
    std::size_t total = 0;
    if (symbol.body != nullptr)
        for (const auto& token : symbol.body->tokens)
        {
            ++total;
            if (auto* word = dynamic_cast<const StringGenericToken*> (token.get()))
                words[word->text] += 1;
        }

    for (std::size_t i = 0; i < symbol.parameters.size() && macro.arguments != nullptr; ++i)
    {
        const auto found = words.find (symbol.parameters[i]);
        if (found == words.end())
            continue;
        const std::size_t uses = found->second;
        // The replaced occurrences are gone; if the argument holds the same word, it is counted
        // afresh below.
        words.erase (found);
        TokenList argument;
        (*macro.arguments)[i].toTokens (argument);
        total = add (total - uses, times (uses, argument.tokens.size()));
        // Each word of the argument now occurs once more for every place the argument was put.
        for (const auto& token : argument.tokens)
            if (auto* word = dynamic_cast<const StringGenericToken*> (token.get()))
                words[word->text] = add (words[word->text], uses);
    }
    return total;
}

std::unique_ptr<PreprocessorSymbol> predefined (const char* name, const char* value)
{
    auto body = std::make_unique<TokenList>();
    body->addToken (std::make_unique<ConstantToken> (45, value, ConstantToken::integer, ConstantToken::decimal));
    return std::make_unique<PreprocessorSymbol> (name, false, std::move (body));
}

// Keeps the low 32 bits, as two's complement arithmetic does: 2147483647 + 1 arrives as 2147483648
// and becomes -2147483648. Going through unsigned types keeps signed overflow out of it.
std::int32_t wrap (std::int64_t value)
{
    return static_cast<std::int32_t> (static_cast<std::uint32_t> (static_cast<std::uint64_t> (value)));
}

// An include name must stay beside the source: no absolute name, no step up.
bool staysBeside (const std::string& fileName)
{
    if (fileName.empty() || fileName.front() == '/' || fileName.find ('\0') != std::string::npos)
        return false;
    std::size_t begin = 0;
    // Compares whole path components: a/../b is refused at its second one, while ..a/b passes
    // because ..a is an ordinary name. The loop also runs with begin equal to the size, where
    // compare is still valid and sees an empty component.
    while (begin <= fileName.size())
    {
        auto end = fileName.find ('/', begin);
        if (end == std::string::npos)
            end = fileName.size();
        if (fileName.compare (begin, end - begin, "..") == 0)
            return false;
        begin = end + 1;
    }
    return true;
}

// Counts a nesting level for the lifetime of a scope, so the level is given back on a return and
// on an exception alike.
struct DepthGuard
{
    explicit DepthGuard (int& counter, int limit, const char* message) : depth (counter)
    {
        if (++depth > limit)
        {
            // The destructor does not run when the constructor throws, so the count is restored by
            // hand.
            --depth;
            throw std::runtime_error (message);
        }
    }
    ~DepthGuard() { --depth; }
    int& depth;
};

} // namespace

// The expander's callback captures this, so the visitor must stay at its address while the
// expander can call it.
PreprocessorVisitor::PreprocessorVisitor (SymbolTable* table, std::size_t limit)
    : symbols (table),
      outputLimit (limit),
      expander ([this] (const std::string& message) { log << message; }, limit)
{
    // define keeps the first definition of a name, so a table that already holds one of these
    // keeps its own.
    if (symbols != nullptr)
    {
        symbols->define (predefined ("__FILE__", "0"));
        symbols->define (predefined ("__LINE__", "0"));
        symbols->define (predefined ("__VERSION__", "150"));
    }
}

PreprocessorVisitor::~PreprocessorVisitor() = default;

std::ostringstream& PreprocessorVisitor::translate (std::istream& stream, const std::string& name)
{
    sourceName = name;
    // The cache is keyed by symbol address. During a walk the visitor deletes no symbol, but the
    // table may be cleared between translations and an address used again.
    parsedBodies.clear();
    std::unique_ptr<PreprocessorParser> parser;
    try
    {
        parser = std::make_unique<PreprocessorParser> (stream);
    }
    catch (const std::bad_alloc& failure)
    {
        log << "  Exception: PreprocessorVisitor::translate(): failed to created preprocessor parser!\n";
        // SourceTooLarge is caught as a bad_alloc, so the cast tells an oversized source from
        // other failures.
        if (dynamic_cast<const SourceTooLarge*> (&failure) != nullptr)
            log << "error: the source is larger than the preprocessor's bound of " << PreprocessorLexer::maxSourceBytes << " bytes!\n";
        return output;
    }

    auto root = parser->parse();
    // The log text has to be taken before the parser is destroyed; the tree is used after that and
    // does not need it.
    log << parser->getLogText() << "\n";
    parser.reset();
    text.clear();
    traverse (root.get());
    disposePreprocessorNode (std::move (root));
    output.str (std::move (text));
    output.clear();
    // Setting the string leaves the write position at the start, so without this seek later writes
    // to the stream would overwrite the text.
    output.seekp (0, std::ios::end);
    text = {};
    return output;
}

// The piece counts towards the same total as the expander's text, so directives and expansions
// share one bound.
void PreprocessorVisitor::write (const std::string& piece)
{
    if (tooLarge)
        return;
    expander.addProduced (piece.size());
    if (expander.produced() > outputLimit)
    {
        // From here on write and expandText do nothing, which also keeps the message from being
        // repeated. Directives are still evaluated.
        tooLarge = true;
        log << "error: macro expansion too large!\n";
        return;
    }
    text += piece;
}

void PreprocessorVisitor::expandText (const std::string& run)
{
    if (tooLarge || symbols == nullptr)
        return;
    // The expander is refreshed only before text that needs it: 500 definitions in a row followed
    // by one run of text cost a single setSymbols.
    if (symbolsChanged)
    {
        expander.setSymbols (*symbols);
        symbolsChanged = false;
    }
    if (! expander.expand (run, text))
    {
        tooLarge = true;
        log << "error: macro expansion too large!\n";
    }
}

// Dispatches on getKind, so the numbers here must match the node classes. It does not walk
// children; traverse and visitBranch do that.
bool PreprocessorVisitor::visit (ParseTreeNode& node)
{
    try
    {
        switch (node.getKind())
        {
            case 0: case 1: case 2: case 3: case 6: case 7: case 8: case 10:
                // The value is dropped; the evaluation serves only for what it logs or throws.
                if (auto* expression = dynamic_cast<Expression*> (&node))
                    evaluate (*expression);
                return true;
            case 4: case 5:
                return true;
            case 9:
                // This throw and those below land in the handler at the end of this method, so
                // such a node becomes a log line and a false result.
                throw std::runtime_error ("PreprocessorVisitor::visitNode for class ExpressionList is unimplemented!");
            case 11:
                throw std::runtime_error ("PreprocessorVisitor::visitNode() for class Statement is umplemented!");
            case 15:
                throw std::runtime_error ("PreprocessorVisitor::visitNode() for class IdentifierList is umplemented!");
            case 26:
                throw std::runtime_error ("PreprocessorVisitor::visitNode() for class TokenList is umplemented!");

            case 12:
            {
                auto& define = dynamic_cast<DefineDirective&> (node);
                std::vector<std::string> parameters;
                if (define.parameters != nullptr)
                    parameters = define.parameters->names;
                // The body leaves the directive even when the table refuses the symbol, so a
                // second walk of the same tree would find a null body.
                if (symbols != nullptr
                    && symbols->define (std::make_unique<PreprocessorSymbol> (define.name, define.functionLike, std::move (define.body),
                                                                             std::move (parameters))))
                    symbolsChanged = true;
                write ("\n");
                return true;
            }
            case 19:
            {
                // lookup searches parents too, so the flag may be cleared on a symbol that belongs
                // to another table.
                auto* symbol = symbols != nullptr ? symbols->lookup (dynamic_cast<UndefineDirective&> (node).name) : nullptr;
                if (symbol != nullptr && symbol->defined)
                {
                    // The symbol is marked rather than erased, which keeps the pointers in
                    // parsedBodies and evaluating valid.
                    symbol->defined = false;
                    symbolsChanged = true;
                }
                return true;
            }
            // These directives have no effect on the walk; a line break takes their place in the
            // output.
            case 13: case 14: case 18: case 17: case 20:
                write ("\n");
                return true;
            case 16:
                visitInclude (dynamic_cast<IncludeDirective&> (node));
                symbolsChanged = true;  // an include may bring macros, whichever way it is resolved
                return true;
            case 22: case 23: case 24:
                visitConditional (dynamic_cast<ConditionalDirective&> (node));
                return true;
            case 25:
                expandText (dynamic_cast<TextNode&> (node).text);
                return true;
            default:
                log << "visit() called for ParseTreeNode...\n";
                return false;
        }
    }
    catch (const std::exception& error)
    {
        log << "  Exception: " << error.what() << "\n";
        return false;
    }
}

void PreprocessorVisitor::visitConditional (ConditionalDirective& conditional)
{
    // An "#elif" is visited as the else branch of the one before, so every link of a chain counts
    // as a level. Past the bound the throw skips the whole conditional.
    DepthGuard guard (conditionalDepth, maxDepth, "conditionals nested too deeply!");

    // A missing condition counts as false. If the evaluation throws, neither branch is visited and
    // no line break is written.
    const bool holds = conditional.condition != nullptr && evaluate (*conditional.condition) != 0;
    auto* branch = holds ? conditional.thenBranch.get() : conditional.elseBranch.get();
    if (conditional.thenBranch == nullptr)
        log << "warning: empty if statement!\n";
    write ("\n");
    visitBranch (branch);
}

void PreprocessorVisitor::visitBranch (ParseTreeNode* branch)
{
    if (branch == nullptr)
        return;
    // The first item holds the rest of the branch as its children, so it is visited before them.
    // Results are ignored: an item that fails does not stop the ones after it.
    visit (*branch);
    for (auto& item : branch->children)
        if (item != nullptr)
            visit (*item);
}

std::int32_t PreprocessorVisitor::evaluate (const Expression& expression)
{
    return evaluateAt (expression, 0);
}

std::int32_t PreprocessorVisitor::evaluateAt (const Expression& expression, int depth)
{
    // Macro bodies continue the depth of the condition that uses them, so long chains of macros
    // are stopped here as well as deep parentheses.
    if (depth > maxDepth)
        throw std::runtime_error ("expression nested too deeply!");

    switch (expression.getKind())
    {
        case 5:
            return static_cast<const IntConstant&> (expression).value;
        case 7:
            return evaluateAt (*static_cast<const ParenthesisExpression&> (expression).subExpression, depth + 1);
        case 8:
        {
            const auto& unary = static_cast<const UnaryExpression&> (expression);
            // Widened to 64 bits because negating -2147483648 does not fit in 32; wrap brings the
            // result back to -2147483648.
            const std::int64_t operand = evaluateAt (*unary.operand, depth + 1);
            switch (unary.symbol)
            {
                case 22: return wrap (operand);
                case 23: return wrap (-operand);
                case 24: return wrap (~operand);
                case 25: return operand == 0 ? 1 : 0;
                default: throw std::runtime_error ("unknown unary operator!");
            }
        }
        case 2:
        {
            const auto& binary = static_cast<const BinaryExpression&> (expression);
            // The right operand is evaluated first, which decides the order of log messages and
            // which error is thrown when both sides fail.
            const std::int32_t right = evaluateAt (*binary.right, depth + 1);
            const std::int32_t left = evaluateAt (*binary.left, depth + 1);
            // Only the low five bits count, as shifting by 32 or more is undefined in C++: a count
            // of 33 shifts by 1, and -1 by 31.
            const auto shift = static_cast<unsigned> (right) & 31u;
            switch (binary.symbol)
            {
                case 22: return wrap (static_cast<std::int64_t> (left) + right);
                case 23: return wrap (static_cast<std::int64_t> (left) - right);
                case 26: return wrap (static_cast<std::int64_t> (left) * right);
                case 27: case 28:
                    if (right == 0)
                        throw std::runtime_error ("division by zero!");
                    // The quotient 2147483648 does not fit in 32 bits, and C++ leaves both / and %
                    // undefined for this pair.
                    if (left == std::numeric_limits<std::int32_t>::min() && right == -1)
                        throw std::runtime_error ("division overflow!");
                    return binary.symbol == 27 ? left / right : left % right;
                // Shifts as unsigned so that negative values and bits moved into the sign are well
                // defined.
                case 29: return static_cast<std::int32_t> (static_cast<std::uint32_t> (left) << shift);
                case 30: return left >> shift;
                case 37: return left & right;
                case 38: return left ^ right;
                case 39: return left | right;
                default: throw std::runtime_error ("unknown binary operator!");
            }
        }
        case 3:
        {
            const auto& logical = static_cast<const LogicalBinaryExpression&> (expression);
            // The right side runs only when the left leaves the result open. In defined N && 10 /
            // N > 2 an undefined N is therefore not looked up as a macro and logs nothing.
            if (logical.symbol == 40)
                return evaluateAt (*logical.left, depth + 1) == 0 ? 0 : (evaluateAt (*logical.right, depth + 1) != 0 ? 1 : 0);
            if (logical.symbol == 41)
                return evaluateAt (*logical.left, depth + 1) != 0 ? 1 : (evaluateAt (*logical.right, depth + 1) != 0 ? 1 : 0);
            const std::int32_t right = evaluateAt (*logical.right, depth + 1);
            const std::int32_t left = evaluateAt (*logical.left, depth + 1);
            switch (logical.symbol)
            {
                case 31: return left < right ? 1 : 0;
                case 32: return left <= right ? 1 : 0;
                case 33: return left >= right ? 1 : 0;
                case 34: return left > right ? 1 : 0;
                case 35: return left == right ? 1 : 0;
                case 36: return left != right ? 1 : 0;
                default: throw std::runtime_error ("error: unknown binary logical operator!");
            }
        }
        case 4:
        {
            // An undefined macro may still be in the table, so the flag is tested as well as the
            // pointer.
            const auto* symbol = symbols != nullptr ? symbols->lookup (static_cast<const DefinedOperator&> (expression).name) : nullptr;
            return symbol != nullptr && symbol->defined ? 1 : 0;
        }
        case 10:
            return macroValue (static_cast<const Macro&> (expression), depth);
        default:
            // Both tests share the base Expression, so they only choose the wording of the error
            // for an unhandled kind.
            if (dynamic_cast<const ArithmeticExpression*> (&expression) != nullptr)
                throw std::runtime_error ("error: unknown arithmetic expression class!");
            if (dynamic_cast<const LogicalExpression*> (&expression) != nullptr)
                throw std::runtime_error ("unknown logical expression class!");
            throw std::runtime_error ("error: unknown expression class!");
    }
}

// Parses the macro's body as an expression and evaluates it with the table as it is now, so macros
// named in the body are looked up at each use. Undefined names, recursion, wrong argument counts
// and unparsable bodies are logged and give 0.
std::int32_t PreprocessorVisitor::macroValue (const Macro& macro, int depth)
{
    const PreprocessorSymbol* symbol = symbols != nullptr ? symbols->lookup (macro.name) : nullptr;
    if (symbol == nullptr)
    {
        log << "error: call to undefined macro '" << macro.name << "'!\n";
        return 0;
    }
    // The set holds the macros whose bodies are being evaluated. With A defined as A + 1, the
    // inner A gives 0 and the condition's value is 1.
    if (evaluating.count (symbol) != 0)
    {
        log << "warning: recursive macro '" << macro.name << "'!\n";
        return 0;
    }
    // Uses answered from the cache count too, since their evaluation is repeated even though the
    // parsing is not.
    if (++macroEvaluations > maxMacroEvaluations)
        throw std::runtime_error ("error: macro expansion too large!");

    const std::size_t arguments = macro.arguments != nullptr ? macro.arguments->expressions.size() : 0;
    if (symbol->functionLike && macro.hasParentheses && arguments != symbol->parameters.size())
    {
        log << "error: number of formal parameters does not match the number of actual parameters!\n";
        return 0;
    }

    const bool withArguments = symbol->functionLike && macro.arguments != nullptr;
    std::unique_ptr<ParseTreeNode, NodeDisposer> parsed;
    ParseTreeNode* root = nullptr;
    // Only a body used without arguments is cached, because its tokens are the same at each use;
    // with arguments they depend on the call.
    if (! withArguments)
        if (auto known = parsedBodies.find (symbol); known != parsedBodies.end())
            root = known->second.get();

    if (root == nullptr)
    {
        if (withArguments)
        {
            // Capping each count just above the bound keeps the sum from overflowing while still
            // tripping the test below. The count comes before expand, so no oversized token list
            // is built.
            expandedConditionTokens += std::min (expandedTokenCount (macro, *symbol), maxExpandedConditionTokens + 1);
            if (expandedConditionTokens > maxExpandedConditionTokens)
                throw std::runtime_error ("error: macro expansion too large!");
        }
        std::vector<std::unique_ptr<Token>> tokens;
        // The parser gets this token ahead of the body, and the root it returns is then expected
        // to be an expression.
        tokens.push_back (std::make_unique<Token> (PreprocessorTables::pirate));
        if (withArguments)
            for (auto& token : macro.expand (symbol))
                tokens.push_back (std::move (token));
        else
            for (const auto& token : symbol->body->tokens)
                tokens.push_back (token->clone());

        PreprocessorParser parser (std::move (tokens));
        // Ownership moves to a pointer whose deleter uses the queue, so a deep tree is destroyed
        // without recursion on every way out.
        parsed.reset (parser.parse().release());
        // The cast also fails for null, so a failed parse and a root of another type both end
        // here. Nothing is cached, so the next use parses and logs again.
        if (dynamic_cast<Expression*> (parsed.get()) == nullptr)
        {
            log << "failed to parse macro body:\n" << parser.getLogText() << "\n";
            return 0;
        }
        root = parsed.get();
        // Moving the pointer into the map does not move the node, so root stays valid.
        if (! withArguments)
            parsedBodies.emplace (symbol, std::move (parsed));
    }

    evaluating.insert (symbol);
    // Erases the symbol on an exception as well; otherwise every later use of the macro would be
    // taken for recursion.
    struct Leave { std::set<const PreprocessorSymbol*>& set; const PreprocessorSymbol* symbol; ~Leave() { set.erase (symbol); } } leave { evaluating, symbol };
    // The cast is valid because only roots that passed the Expression check above are used or
    // cached.
    return evaluateAt (static_cast<Expression&> (*root), depth + 1);
}

void PreprocessorVisitor::NodeDisposer::operator() (ParseTreeNode* node) const
{
    disposePreprocessorNode (std::unique_ptr<ParseTreeNode> (node));
}

bool PreprocessorVisitor::visitInclude (IncludeDirective& directive)
{
    const auto& fileName = directive.fileName;
    if (! staysBeside (fileName))
    {
        log << "error: include name '" << fileName << "' leaves the source's folder!\n";
        return false;
    }

    // sourceName serves as the folder: shaders and common.glsl give shaders/common.glsl. It does
    // not change inside an include, so nested includes start from the same folder.
    std::string path = sourceName;
    if (! path.empty() && path.back() != '/')
        path += '/';
    path += fileName;

    // Paths are compared as spelled, and only files still being walked are listed, so a file may
    // be included again once its walk has ended.
    if (activeIncludes.count (path) != 0)
    {
        log << "error: recursive include of '" << fileName << "'!\n";
        return false;
    }
    if (includeDepth >= maxIncludeDepth)
    {
        log << "error: includes nested too deeply!\n";
        return false;
    }
    // Nothing more is read once the output is past its bound or the includes past theirs; the bounds
    // are reported once.
    if (tooLarge || includesRefused)
        return false;
    // The error_code form does not throw. A file whose size cannot be read skips the byte check,
    // and opening it decides.
    std::error_code sizeError;
    const auto fileSize = std::filesystem::file_size (path, sizeError);
    if (includeExpansions >= maxIncludeExpansions)
    {
        includesRefused = true;
        log << "error: more than " << maxIncludeExpansions << " includes in one translation!\n";
        return false;
    }
    // The size is tested alone first, so that adding it to the total cannot overflow.
    if (! sizeError && (fileSize > maxIncludedBytes || includedBytes + fileSize > maxIncludedBytes))
    {
        includesRefused = true;
        log << "error: the included sources pass " << maxIncludedBytes << " bytes in one translation!\n";
        return false;
    }

    std::unique_ptr<PreprocessorParser> parser;
    try
    {
        parser = std::make_unique<PreprocessorParser> (path);
    }
    catch (const std::bad_alloc&)
    {
        log << "failed to open file '" << fileName << "' for inclusion!\n";
        return false;
    }
    // Counted only after the parser could be created, so a failed open uses up none of the bounds.
    ++includeExpansions;
    if (! sizeError)
        includedBytes += fileSize;

    log << "parsing included file '" << fileName << "'...\n";
    // The path and depth cover just the walk, where nested includes check them.
    activeIncludes.insert (path);
    ++includeDepth;
    const bool walked = walkIncluded (*parser, fileName);
    --includeDepth;
    activeIncludes.erase (path);
    return walked;
}

bool PreprocessorVisitor::walkIncluded (PreprocessorParser& parser, const std::string& fileName)
{
    auto root = parser.parse();
    if (root == nullptr)
    {
        // The parser's log is written only when there is no tree.
        log << "failed to parse include directive '" << fileName << "':\n" << parser.getLogText() << "\n";
        return false;
    }
    // The nodes go through this same visitor, so definitions and text of the included file take
    // effect at the point of the include.
    traverse (root.get());
    disposePreprocessorNode (std::move (root));
    return true;
}

} // namespace pglsl
