#include "Pglsl/Syntax/Parser.h"

namespace pglsl
{

Parser::Parser (Lexer* parserLexer, bool parserOwnsLexer)
    : lexer (parserLexer), ownsLexer (parserOwnsLexer)
{
}

Parser::~Parser()
{
    if (ownsLexer)
        delete lexer;
}

bool Parser::isSubstitutable (int, int)
{
    return false;
}

std::unique_ptr<Token> Parser::getNextToken()
{
    return lexer != nullptr ? lexer->nextToken() : nullptr;
}

std::unique_ptr<ParseTreeNode> Parser::popNode()
{
    if (nodes.empty())
        return nullptr;
    auto node = std::move (nodes.back());
    nodes.pop_back();
    return node;
}

void Parser::pushNode (std::unique_ptr<ParseTreeNode> node)
{
    if (node != nullptr)
        nodes.push_back (std::move (node));
}

void Parser::stopParse (const std::string& message)
{
    if (! stopped)
        log << message << "\n";
    stopped = true;
}

void Parser::clearStacks()
{
    states.clear();
    symbols.clear();
    nodes.clear();
}

void Parser::writeTrace (const Token* token)
{
    log << "current token: " << (token != nullptr ? token->toString() : std::string ("NULL")) << "\n";

    // Each stack from the top down, every element followed by a blank.
    log << "states: [";
    for (auto state = states.rbegin(); state != states.rend(); ++state)
        log << *state << " ";
    log << "]\nsymbols: [";
    for (auto entry = symbols.rbegin(); entry != symbols.rend(); ++entry)
        log << getSymbolName (entry->symbol) << " ";
    log << "]\nnodes: [";
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
        log << getSymbolName ((*node)->symbol) << " ";
    log << "]\n\n";
}

std::unique_ptr<ParseTreeNode> Parser::parse()
{
    log.str ({});
    log.clear();
    lastError = {};
    stopped = false;
    productionCache.clear();
    clearStacks();

    states.push_back (0);
    auto token = getNextToken();
    bool accepted = false;

    for (;;)
    {
        if (debug)
            writeTrace (token.get());

        // A reduction that emptied the stack stops it below, so a state is always on top here.
        const int state = states.back();
        const int symbol = token != nullptr ? token->id : -1;
        auto action = getAction (state, symbol);
        if (stopped)
            break;

        if (action == nullptr)
        {
            log << "  parser error: no action was found for topmost state '" << state
                << "' and symbol '" << getSymbolName (symbol) << "'!\n";
            break;
        }

        if (action->kind == ParserAction::transition)
        {
            states.push_back (action->pid);
            if (token != nullptr)
                symbols.push_back ({ symbol, std::move (token) });
            // Only the wildcard could shift the end of input, and it must not: the next lookup would
            // see the end again and shift it for ever. The tables never do; the engine guards anyway.
            else
            {
                reportError (nullptr);
                break;
            }
            token = getNextToken();
        }
        else if (action->kind == ParserAction::reduce)
        {
            if (! reduce (*action) || stopped)
                break;
        }
        else if (action->kind == ParserAction::accept)
        {
            accepted = true;
            break;
        }
        else
        {
            reportError (token.get());
            break;
        }
    }

    std::unique_ptr<ParseTreeNode> root;
    if (accepted)
    {
        log << "  accepted." << "\n";
        if (nodes.empty())
            log << " !!! Error: parse tree has no  root !!!" << "\n";
        else
        {
            while (nodes.size() > 1)
            {
                auto top = popNode();
                nodes.back()->addChild (std::move (top));
            }
            root = popNode();
        }
    }

    clearStacks();
    return root;
}

bool Parser::reduce (const ParserAction& action)
{
    const int productionId = action.pid;

    // A rule is asked for once per parse and kept until the parse ends: most reductions are of the
    // same few rules, and a record per reduction would cost two allocations each time.
    const Production* production = nullptr;
    std::unique_ptr<Production> uncached;
    if (productionId >= 0 && productionId < maxCachedProduction)
    {
        const auto index = static_cast<std::size_t> (productionId);
        if (index >= productionCache.size())
            productionCache.resize (index + 1);
        if (productionCache[index] == nullptr)
            productionCache[index] = getProduction (productionId);
        production = productionCache[index].get();
    }
    else
    {
        uncached = getProduction (productionId);
        production = uncached.get();
    }

    if (production == nullptr)
    {
        log << "fatal error: there is no production with ID = " << productionId << "!\n";
        return false;
    }

    // The popped entries live in a buffer kept across reductions, emptied (tokens deleted) on return.
    auto& popped = poppedBuffer;
    popped.clear();
    struct Emptied { std::vector<StackSymbol>& entries; ~Emptied() { entries.clear(); } } emptied { popped };
    bool failed = false;

    for (auto body = production->body.rbegin(); body != production->body.rend(); ++body)
    {
        if (states.empty())
        {
            log << "fatal error: stack is empty!\n";
            failed = true;
        }
        else
            states.pop_back();

        if (! symbols.empty())
        {
            const int top = symbols.back().symbol;
            if (top != *body && ! isSubstitutable (*body, top))
            {
                log << "fatal error: top symbol ('" << getSymbolName (top)
                    << "') does not match the symbol in the production's body ('" << getSymbolName (*body) << "')\n"
                    << "ProdcutionID = " << productionId << "\n";
                failed = true;
            }
            popped.push_back (std::move (symbols.back()));
            symbols.pop_back();
        }
    }

    symbols.push_back ({ production->head, nullptr });

    // A body that took the start state with it leaves no state to go on from: the goto is skipped
    // rather than read from an empty stack (consistent tables never get here).
    if (states.empty())
    {
        if (! failed)
            log << "fatal error: stack is empty!\n";
        return false;
    }

    const int next = getGoto (states.back(), production->head);
    if (next < 0)
    {
        log << "fatal: no following state found for state " << states.back()
            << " and symbol " << getSymbolName (production->head) << "\n";
        failed = true;
    }
    else
        states.push_back (next);

    if (! failed)
        expandParseTree (productionId, *production, popped);
    return ! failed;
}

void Parser::reportError (const Token* token)
{
    std::string message;
    if (token != nullptr)
    {
        message = "unexpected symbol '" + getSymbolName (token->id) + "'";
        if (auto* generic = dynamic_cast<const GenericToken*> (token))
            message += "(= '" + generic->text + "')";
    }
    if (! symbols.empty())
        message += " following symbol '" + getSymbolName (symbols.back().symbol) + "'";

    lastError.message = message;
    lastError.line = token != nullptr ? token->line : 0;
    lastError.position = token != nullptr ? token->position : 0;
    const auto located = lastError.toString();
    if (! located.empty())
        log << located << "\n";
}

} // namespace pglsl
