/*
 * Builds the preprocessor's syntax tree bottom-up from a table-driven parse. Tokens come from a
 * lexer or a ready-made queue, while states, gotos, productions and symbol names are looked up in
 * PreprocessorTables. Each reduction reaches expandParseTree, which takes the nodes of the body's
 * nonterminals off the shared node stack, combines them and pushes exactly one entry back, a
 * NoNode where the rule yields nothing. That balance lets every later reduction find its own
 * operands. The parse wrapper finally turns a root without content into null.
 */
#include "Pglsl/Preprocessor/PreprocessorParser.h"
#include "Pglsl/Preprocessor/PreprocessorTables.h"

namespace pglsl
{
namespace
{

// Stands on the node stack for a nonterminal that yielded no node, so that every nonterminal of a body
// has exactly one entry and a reduction takes its own.
class NoNode : public ParseTreeNode
{
public:
    // The symbol handed to the base does not identify the placeholder; isNode recognises it by its
    // class.
    NoNode() : ParseTreeNode (PreprocessorTables::expressionList) {}
    int getKind() const override { return -1; }
};

// Symbol 48 is tested apart because PreprocessorTerminals also lists it as a terminal. It can
// therefore arrive with a token, so expandParseTree counts an entry as a nonterminal only if it
// carries no token as well. Both ends of the range are excluded.
bool isNonterminal (int symbol)
{
    return symbol == 48 || (symbol > PreprocessorTables::pirate && symbol < PreprocessorTables::endName);
}

// Moves the node out only when it has the requested class. On a mismatch or null the source
// pointer keeps what it had, so a node of the wrong class stays in parts and is disposed of at the
// end of the reduction.
template <typename NodeClass>
std::unique_ptr<NodeClass> nodeAs (std::unique_ptr<ParseTreeNode>& node)
{
    if (auto* cast = dynamic_cast<NodeClass*> (node.get()))
    {
        node.release();
        return std::unique_ptr<NodeClass> (cast);
    }
    return nullptr;
}

// False for null and for the placeholder alike, so callers need not tell "no entry" from "entry
// without content".
bool isNode (const std::unique_ptr<ParseTreeNode>& node)
{
    return node != nullptr && dynamic_cast<const NoNode*> (node.get()) == nullptr;
}

// The lexer reads its whole source while being constructed, so an unreadable or oversized file
// throws from here, before the Parser base is built.
Lexer* makeLexer (const std::string& filePath)
{
    const PreprocessorTerminals terminals;
    return new PreprocessorLexer (filePath, terminals);
}

Lexer* makeLexer (std::istream& stream)
{
    const PreprocessorTerminals terminals;
    return new PreprocessorLexer (stream, terminals);
}

} // namespace

PreprocessorParser::PreprocessorParser (const std::string& filePath)
    : Parser (makeLexer (filePath), true)
{
}

PreprocessorParser::PreprocessorParser (std::istream& stream)
    : Parser (makeLexer (stream), true)
{
}

PreprocessorParser::PreprocessorParser (std::vector<std::unique_ptr<Token>> tokens)
    : Parser (nullptr, false)
{
    // Null tokens are dropped because getNextToken reports the end of input as null; one left in
    // the queue would cut the parse short.
    for (auto& token : tokens)
        if (token != nullptr)
            tokenQueue.push_back (std::move (token));
}

PreprocessorParser::~PreprocessorParser()
{
    // Nodes remain here when a parse stopped before its last reduction. They go through
    // disposePreprocessorNode like every other discarded node, and the stack is emptied before the
    // base destructor runs.
    for (auto& node : nodes)
        disposePreprocessorNode (std::move (node));
    nodes.clear();
}

std::unique_ptr<ParseTreeNode> PreprocessorParser::parse()
{
    // The map is keyed by node addresses. An entry outliving its node could match an unrelated
    // node allocated later at the same address, so it is emptied before and after the run.
    lastElifOfChain.clear();
    auto root = Parser::parse();
    lastElifOfChain.clear();
    // A start rule that yielded nothing leaves a NoNode as root, which must not reach the caller.
    if (! isNode (root))
    {
        disposePreprocessorNode (std::move (root));
        return nullptr;
    }
    return root;
}

std::unique_ptr<ParserAction> PreprocessorParser::getAction (int state, int symbol)
{
    return PreprocessorTables::getAction (state, symbol);
}

std::unique_ptr<Production> PreprocessorParser::getProduction (int productionId)
{
    return PreprocessorTables::getProduction (productionId);
}

int PreprocessorParser::getGoto (int state, int symbol)
{
    return PreprocessorTables::getGoto (state, symbol);
}

std::string PreprocessorParser::getSymbolName (int symbol)
{
    return PreprocessorTables::getSymbolName (symbol);
}

bool PreprocessorParser::isSubstitutable (int bodySymbol, int stackSymbol)
{
    return PreprocessorTables::isSubstitutable (bodySymbol, stackSymbol);
}

// Without a lexer the queue is the only source, and null once it is empty means end of input.
std::unique_ptr<Token> PreprocessorParser::getNextToken()
{
    if (lexer != nullptr)
        return Parser::getNextToken();
    if (tokenQueue.empty())
        return nullptr;
    auto token = std::move (tokenQueue.front());
    tokenQueue.pop_front();
    return token;
}

void PreprocessorParser::expandParseTree (int productionId, const Production& production, std::vector<StackSymbol>& popped)
{
    // The body's tokens in order (null for nonterminals) and the nodes its nonterminals yielded.
    const std::size_t count = popped.size();
    std::vector<const Token*> tokens (count, nullptr);
    std::size_t nonterminals = 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        // The popped entries hold the last body symbol first: with three symbols, k = 0 reads
        // popped[2]. The pointers stored in tokens are borrowed from popped and are valid only
        // during this call.
        const auto& entry = popped[count - 1 - k];
        tokens[k] = entry.token.get();
        if (entry.token == nullptr && isNonterminal (entry.symbol))
            ++nonterminals;
    }
    (void) production;
    std::vector<std::unique_ptr<ParseTreeNode>> parts (nonterminals);
    // The top of the node stack belongs to the last nonterminal, so parts is filled from the back.
    // This relies on each nonterminal having pushed one entry; a missing or extra one would shift
    // the operands of every enclosing rule.
    for (std::size_t k = nonterminals; k-- > 0;)
        parts[k] = popNode();

    // Token indices count all body symbols, part indices only the nonterminals. For "a && b" the
    // operator is tokenAt (1), and the operands are part (0) and part (1). An index past the end
    // gives null.
    auto tokenAt = [&] (std::size_t k) -> const Token* { return k < count ? tokens[k] : nullptr; };
    auto word = [&] (std::size_t k) { return dynamic_cast<const StringGenericToken*> (tokenAt (k)); };
    // Null unless the token is a constant whose valueType is integer, so a rule needing an integer
    // yields no node for other constants.
    auto integer = [&] (std::size_t k) -> const ConstantToken*
    {
        auto* constant = dynamic_cast<const ConstantToken*> (tokenAt (k));
        return constant != nullptr && constant->valueType == ConstantToken::integer ? constant : nullptr;
    };
    auto part = [&] (std::size_t k) -> std::unique_ptr<ParseTreeNode>&
    {
        // Stands in for an index out of range, so callers can test or move from the reference
        // without a bounds check. The reset drops whatever an earlier use may have left in it.
        static thread_local std::unique_ptr<ParseTreeNode> none;
        none.reset();
        return k < parts.size() ? parts[k] : none;
    };
    auto expression = [&] (std::size_t k) { return nodeAs<Expression> (part (k)); };
    auto tokenList = [&] (std::size_t k) { return nodeAs<TokenList> (part (k)); };

    std::unique_ptr<ParseTreeNode> result;

    // The operator is body symbol 1. If it or either operand is missing, result stays null and the
    // rule ends as a NoNode.
    auto binary = [&] (bool logical)
    {
        auto left = expression (0);
        auto right = expression (1);
        if (left == nullptr || right == nullptr || tokenAt (1) == nullptr)
            return;
        if (logical)
            result = std::make_unique<LogicalBinaryExpression> (*tokenAt (1), std::move (left), std::move (right));
        else
            result = std::make_unique<BinaryExpression> (*tokenAt (1), std::move (left), std::move (right));
    };
    // A missing body becomes an empty TokenList, so the directive gets a list either way. Null
    // parameters with functionLike set mean a macro defined with a parameter list that is empty,
    // which differs from one without any.
    auto define = [&] (bool functionLike, std::unique_ptr<IdentifierList> parameters, std::unique_ptr<TokenList> body)
    {
        if (auto* name = word (1))
            result = std::make_unique<DefineDirective> (name->text, body != nullptr ? std::move (body) : std::make_unique<TokenList>(),
                                                        functionLike, std::move (parameters));
    };
    // Finds where the next branch is to be attached without walking the chain. A chain of one has
    // no map entry, so its first directive is also its last.
    auto lastOfChain = [&] (ParseTreeNode* first) -> ConditionalDirective*
    {
        auto found = lastElifOfChain.find (first);
        return found != lastElifOfChain.end() ? found->second : dynamic_cast<ConditionalDirective*> (first);
    };

    // The labels are production ids of PreprocessorTables and the indices below follow those
    // rules' bodies, so a renumbered or reshaped grammar rule must be changed here too. A case
    // whose checks fail leaves result null, which drops the construct but keeps the stack
    // balanced.
    switch (productionId)
    {
        // Joins a sequence: the first real node becomes the head and later ones its children. For
        // A, B, C the result is A with children B and C. A part without a node leaves the head as
        // it is.
        case 5:
            if (! isNode (part (0)))
                result = std::move (part (1));
            else
            {
                result = std::move (part (0));
                if (isNode (part (1)))
                    result->addChild (std::move (part (1)));
            }
            break;

        case 7:
            if (auto* text = dynamic_cast<const GenericToken*> (tokenAt (0)))
                result = std::make_unique<TextNode> (*text);
            break;

        case 19: define (false, nullptr, nullptr); break;
        // Here a body is part of the rule, so a missing list yields no directive instead of an
        // empty definition.
        case 20: if (auto body = tokenList (0)) define (false, nullptr, std::move (body)); break;
        case 21: define (true, nullptr, nullptr); break;
        case 22: if (auto body = tokenList (0)) define (true, nullptr, std::move (body)); break;
        case 23: if (auto parameters = nodeAs<IdentifierList> (part (0))) define (true, std::move (parameters), nullptr); break;
        case 24:
            if (auto parameters = nodeAs<IdentifierList> (part (0)))
                if (auto body = tokenList (1))
                    define (true, std::move (parameters), std::move (body));
            break;

        case 25: result = std::make_unique<TokenList> (tokenAt (0)); break;
        case 26:
            if (auto list = tokenList (0))
            {
                // addToken stores a clone, as the token itself still belongs to popped.
                list->addToken (tokenAt (1));
                result = std::move (list);
            }
            break;

        case 27: if (auto* name = word (0)) result = std::make_unique<IdentifierList> (name->text); break;
        case 28:
            if (auto list = nodeAs<IdentifierList> (part (0)))
                if (auto* name = word (2))
                {
                    list->append (name->text);
                    result = std::move (list);
                }
            break;

        case 29: result = std::make_unique<ErrorDirective> (std::make_unique<TokenList>()); break;
        case 30: if (auto list = tokenList (0)) result = std::make_unique<ErrorDirective> (std::move (list)); break;
        case 31: result = std::make_unique<ExtensionDirective> (std::make_unique<TokenList>()); break;
        case 32: if (auto list = tokenList (0)) result = std::make_unique<ExtensionDirective> (std::move (list)); break;
        case 33: if (auto* name = word (2)) result = std::make_unique<IncludeDirective> (name->text); break;
        case 34: if (auto* number = integer (1)) result = std::make_unique<LineDirective> (*number); break;
        case 35:
            if (auto* number = integer (1))
                if (auto* source = word (3))
                    result = std::make_unique<LineDirective> (*number, source);
            break;
        case 37: if (auto list = tokenList (0)) result = std::make_unique<PragmaDirective> (std::move (list)); break;
        case 38: if (auto* name = word (1)) result = std::make_unique<UndefineDirective> (name->text); break;
        case 39:
            // Takes a constant of any valueType, whereas the line directive insists on an integer.
            if (auto* number = dynamic_cast<const ConstantToken*> (tokenAt (1)))
                result = std::make_unique<VersionDirective> (*number);
            break;
        case 40:
            if (auto* number = dynamic_cast<const ConstantToken*> (tokenAt (1)))
                if (auto* profile = word (2))
                    result = std::make_unique<VersionDirective> (*number, profile);
            break;

        case 42:
            // Hangs the remaining branches, an "#elif" chain or the "#else" content, on the
            // opening directive. Without them elseBranch is left as it was.
            if (auto directive = nodeAs<ConditionalDirective> (part (0)))
            {
                if (isNode (part (1)))
                    directive->elseBranch = std::move (part (1));
                result = std::move (directive);
            }
            break;

        case 43: case 44: case 45: case 48:
            // Attaches the guarded content to its condition. An empty branch leaves thenBranch
            // untouched, so the directive survives without content.
            if (auto directive = nodeAs<ConditionalDirective> (part (0)))
            {
                if (isNode (part (1)))
                    directive->thenBranch = std::move (part (1));
                result = std::move (directive);
            }
            break;

        case 47:
            // Each further "#elif" becomes the elseBranch of the chain's last one.
            if (! isNode (part (0)))
                result = std::move (part (1));
            else
            {
                result = std::move (part (0));
                if (isNode (part (1)))
                {
                    // The pointer is taken before the move empties part (1). For E1, E2, E3: E2
                    // goes into E1's elseBranch and the map notes E1 to E2; then E3 goes into E2's
                    // elseBranch and the entry becomes E1 to E3. The result stays E1.
                    auto* added = dynamic_cast<ConditionalDirective*> (part (1).get());
                    if (auto* last = lastOfChain (result.get()))
                        last->elseBranch = std::move (part (1));
                    if (added != nullptr)
                        lastElifOfChain[result.get()] = added;
                }
            }
            break;

        case 49:
            result = std::move (part (0));
            // The chain is complete, so its entry goes before the head's address can be reused by
            // another node.
            lastElifOfChain.erase (result.get());
            break;

        case 50:
            // Without an "#elif" the content of part (2) itself is handed up. Otherwise it goes to
            // the end of the chain: with E1 and E2 it becomes E2's elseBranch, and E1 is passed
            // on.
            if (! isNode (part (0)))
                result = std::move (part (2));
            else
            {
                result = std::move (part (0));
                if (auto* last = lastOfChain (result.get()); last != nullptr && isNode (part (2)))
                    last->elseBranch = std::move (part (2));
                lastElifOfChain.erase (result.get());
            }
            break;

        case 51: result = std::move (part (1)); break;

        // Both rules build an IfDirective, so an "#elif" is simply a further condition nested in
        // the previous one's elseBranch.
        case 52: case 56:
            if (auto condition = expression (0))
                result = std::make_unique<IfDirective> (std::move (condition));
            break;
        case 53: if (auto* name = word (1)) result = std::make_unique<IfdefDirective> (*name); break;
        case 54: if (auto* name = word (1)) result = std::make_unique<IfndefDirective> (*name); break;

        case 59: if (auto* name = word (0)) result = std::make_unique<Macro> (*name, false); break;
        case 60: if (auto* name = word (0)) result = std::make_unique<Macro> (*name, true); break;
        case 61:
            if (auto arguments = nodeAs<ExpressionList> (part (0)))
                if (auto* name = word (0))
                    result = std::make_unique<Macro> (*name, true, std::move (arguments));
            break;
        case 62: if (auto first = expression (0)) result = std::make_unique<ExpressionList> (std::move (first)); break;
        case 63:
            if (auto list = nodeAs<ExpressionList> (part (0)))
                if (auto next = expression (1))
                {
                    list->append (std::move (next));
                    result = std::move (list);
                }
            break;
        case 64: if (auto* name = word (2)) result = std::make_unique<DefinedOperator> (*name); break;
        case 65: if (auto* name = word (1)) result = std::make_unique<DefinedOperator> (*name); break;

        case 67: case 69: case 77: case 78: case 80: case 81: case 82: case 83: binary (true); break;
        case 71: case 73: case 75: case 85: case 86: case 88: case 89: case 91: case 92: case 93: binary (false); break;

        case 95: case 96: case 97: case 98:
            if (auto operand = expression (0); operand != nullptr && tokenAt (0) != nullptr)
                result = std::make_unique<UnaryExpression> (*tokenAt (0), std::move (operand));
            break;
        case 101: if (auto* number = integer (0)) result = std::make_unique<IntConstant> (*number); break;
        case 102:
            if (auto inner = expression (0); inner != nullptr && tokenAt (0) != nullptr)
                result = std::make_unique<ParenthesisExpression> (*tokenAt (0), std::move (inner));
            break;

        // Listed so that the default does not pass a child on; these rules yield no node.
        case 8: case 36: case 55: case 57:
            break;

        default:
            // The rules that pass the node of their one body nonterminal on.
            if (! parts.empty())
                result = std::move (parts[0]);
            break;
    }

    // Parts that were moved out are null by now. What remains was unused or of an unexpected
    // class, such as part (1) in case 50.
    for (auto& leftOver : parts)
        disposePreprocessorNode (std::move (leftOver));

    // A result may itself be a placeholder handed up from a part; it is replaced by a fresh one,
    // so still only one entry is pushed.
    if (isNode (result))
        nodes.push_back (std::move (result));
    else
    {
        disposePreprocessorNode (std::move (result));
        // A rule yields one entry however it ends; the start rule's none is left to parse.
        nodes.push_back (std::make_unique<NoNode>());
    }
}

} // namespace pglsl
