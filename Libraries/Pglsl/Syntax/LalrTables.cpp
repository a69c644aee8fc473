#include "Pglsl/Syntax/LalrTables.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <sstream>
#include <stdexcept>

namespace pglsl
{

namespace
{
    /** A set of terminal indices, a word at a time. */
    struct Bits
    {
        explicit Bits (int size = 0) : words (static_cast<std::size_t> ((size + 63) / 64), 0) {}

        void set (int i)        { words[static_cast<std::size_t> (i / 64)] |= std::uint64_t (1) << (i % 64); }
        bool test (int i) const { return (words[static_cast<std::size_t> (i / 64)] >> (i % 64)) & 1; }

        bool orWith (const Bits& other)
        {
            bool changed = false;
            for (std::size_t i = 0; i < words.size(); ++i)
            {
                const auto merged = words[i] | other.words[i];
                changed |= merged != words[i];
                words[i] = merged;
            }
            return changed;
        }

        std::vector<std::uint64_t> words;
    };

    constexpr int dotBits = 64;  // an item is rule * dotBits + dot
    int ruleOf (int item) { return item / dotBits; }
    int dotOf (int item)  { return item % dotBits; }

    std::string quoted (const std::string& text)
    {
        std::string result = "\"";
        for (char c : text)
        {
            if (c == '"' || c == '\\')
                result += '\\';
            result += c;
        }
        return result + "\"";
    }
}

//==============================================================================
namespace
{

/** The grammar as plain numbers, with FIRST sets over terminals and nullable flags. */
struct LalrGrammar
{
    explicit LalrGrammar (Grammar& grammar)
    {
        symbolCount = grammar.getMaxSymbol() + 1;
        endIndex = symbolCount;
        propagateIndex = symbolCount + 1;
        width = symbolCount + 2;

        isNonterminal.assign (static_cast<std::size_t> (symbolCount), false);
        alternatives.resize (static_cast<std::size_t> (symbolCount));
        for (const auto& symbol : grammar.getSymbols())
            isNonterminal[static_cast<std::size_t> (symbol->number)] = symbol->isNonterminal();

        for (const auto& rule : grammar.getRules())
        {
            heads.push_back (rule->head->number);
            std::vector<int> body;
            for (const auto* symbol : rule->body)
                body.push_back (symbol->number);
            bodies.push_back (body);
            alternatives[static_cast<std::size_t> (rule->head->number)].push_back (rule->number);
        }

        nullable.assign (static_cast<std::size_t> (symbolCount), false);
        first.assign (static_cast<std::size_t> (symbolCount), Bits (width));
        for (bool changed = true; changed;)
        {
            changed = false;
            for (std::size_t r = 0; r < bodies.size(); ++r)
            {
                const auto head = static_cast<std::size_t> (heads[r]);
                bool allNullable = true;
                for (int symbol : bodies[r])
                {
                    if (! isNonterminal[static_cast<std::size_t> (symbol)])
                    {
                        if (! first[head].test (symbol))
                        {
                            first[head].set (symbol);
                            changed = true;
                        }
                        allNullable = false;
                        break;
                    }
                    changed |= first[head].orWith (first[static_cast<std::size_t> (symbol)]);
                    if (! nullable[static_cast<std::size_t> (symbol)])
                    {
                        allNullable = false;
                        break;
                    }
                }
                if (allNullable && ! nullable[head])
                {
                    nullable[head] = true;
                    changed = true;
                }
            }
        }
    }

    /** FIRST of body[from...] of the rule; true when all of it can be empty. */
    bool firstOfRest (int rule, int from, Bits& result) const
    {
        const auto& body = bodies[static_cast<std::size_t> (rule)];
        for (std::size_t i = static_cast<std::size_t> (from); i < body.size(); ++i)
        {
            const int symbol = body[i];
            if (! isNonterminal[static_cast<std::size_t> (symbol)])
            {
                result.set (symbol);
                return false;
            }
            result.orWith (first[static_cast<std::size_t> (symbol)]);
            if (! nullable[static_cast<std::size_t> (symbol)])
                return false;
        }
        return true;
    }

    int length (int rule) const { return static_cast<int> (bodies[static_cast<std::size_t> (rule)].size()); }
    int symbolAfterDot (int item) const { return bodies[static_cast<std::size_t> (ruleOf (item))][static_cast<std::size_t> (dotOf (item))]; }
    bool nonterminal (int symbol) const { return symbol >= 0 && isNonterminal[static_cast<std::size_t> (symbol)]; }

    int symbolCount, endIndex, propagateIndex, width;
    std::vector<bool> isNonterminal, nullable;
    std::vector<std::vector<int>> alternatives;
    std::vector<int> heads;
    std::vector<std::vector<int>> bodies;
    std::vector<Bits> first;
};

} // namespace

//==============================================================================
LalrTables::LalrTables (Grammar& sourceGrammar)
    : grammar (sourceGrammar)
{
    buildAutomaton();
    computeLookaheads();
    fillTables();
}

namespace
{
    std::vector<int> closureOf (const LalrGrammar& g, const std::vector<int>& kernel)
    {
        std::vector<int> items = kernel;
        std::vector<bool> added (static_cast<std::size_t> (g.symbolCount), false);
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            const int item = items[i];
            if (dotOf (item) >= g.length (ruleOf (item)))
                continue;
            const int symbol = g.symbolAfterDot (item);
            if (! g.nonterminal (symbol) || added[static_cast<std::size_t> (symbol)])
                continue;
            added[static_cast<std::size_t> (symbol)] = true;
            for (int rule : g.alternatives[static_cast<std::size_t> (symbol)])
                items.push_back (rule * dotBits);
        }
        return items;
    }
}

void LalrTables::buildAutomaton()
{
    const LalrGrammar g (grammar);
    std::map<std::vector<int>, int> numbers;

    states.push_back ({});
    states[0].kernel = { 0 };
    numbers[states[0].kernel] = 0;

    for (std::size_t current = 0; current < states.size(); ++current)
    {
        std::map<int, std::vector<int>> targets;
        for (int item : closureOf (g, states[current].kernel))
            if (dotOf (item) < g.length (ruleOf (item)))
                targets[g.symbolAfterDot (item)].push_back (item + 1);

        std::vector<int> order;
        for (const auto& entry : targets)
            order.push_back (entry.first);
        std::sort (order.begin(), order.end(), [this] (int a, int b)
        {
            const auto nameA = grammar.getOrderName (a), nameB = grammar.getOrderName (b);
            return nameA != nameB ? nameA < nameB : a < b;
        });

        for (int symbol : order)
        {
            auto kernel = targets[symbol];
            std::sort (kernel.begin(), kernel.end());
            kernel.erase (std::unique (kernel.begin(), kernel.end()), kernel.end());

            auto found = numbers.find (kernel);
            int target;
            if (found != numbers.end())
                target = found->second;
            else
            {
                target = static_cast<int> (states.size());
                numbers[kernel] = target;
                states.push_back ({});
                states.back().kernel = kernel;
            }
            states[current].transitions.emplace_back (symbol, target);
        }
    }
}

void LalrTables::computeLookaheads()
{
    const LalrGrammar g (grammar);
    using Key = std::pair<int, int>;  // (state, item)
    std::map<Key, Bits> sets;
    std::map<Key, std::vector<Key>> propagation;

    auto setOf = [&] (const Key& key) -> Bits&
    {
        auto found = sets.find (key);
        if (found == sets.end())
            found = sets.emplace (key, Bits (g.width)).first;
        return found->second;
    };

    setOf ({ 0, 0 }).set (g.endIndex);

    for (std::size_t s = 0; s < states.size(); ++s)
    {
        const int state = static_cast<int> (s);
        std::map<int, int> next (states[s].transitions.begin(), states[s].transitions.end());

        for (int kernelItem : states[s].kernel)
        {
            // The LR(1) closure of the kernel item with the marker lookahead.
            std::map<int, Bits> closure;
            std::deque<int> work { kernelItem };
            closure.emplace (kernelItem, Bits (g.width)).first->second.set (g.propagateIndex);

            while (! work.empty())
            {
                const int item = work.front();
                work.pop_front();
                if (dotOf (item) >= g.length (ruleOf (item)))
                    continue;
                const int symbol = g.symbolAfterDot (item);
                if (! g.nonterminal (symbol))
                    continue;

                Bits after (g.width);
                if (g.firstOfRest (ruleOf (item), dotOf (item) + 1, after))
                    after.orWith (closure[item]);

                for (int rule : g.alternatives[static_cast<std::size_t> (symbol)])
                {
                    const int added = rule * dotBits;
                    auto found = closure.find (added);
                    if (found == closure.end())
                    {
                        closure.emplace (added, after);
                        work.push_back (added);
                    }
                    else if (found->second.orWith (after))
                        work.push_back (added);
                }
            }

            for (const auto& [item, lookahead] : closure)
            {
                Key target;
                if (dotOf (item) < g.length (ruleOf (item)))
                    target = { next[g.symbolAfterDot (item)], item + 1 };
                else if (item != kernelItem)
                    target = { state, item };  // an empty rule, completed where it starts
                else
                    continue;

                Bits spontaneous = lookahead;
                const bool propagates = spontaneous.test (g.propagateIndex);
                spontaneous.words[static_cast<std::size_t> (g.propagateIndex / 64)] &= ~(std::uint64_t (1) << (g.propagateIndex % 64));
                setOf (target).orWith (spontaneous);
                if (propagates)
                    propagation[{ state, kernelItem }].push_back (target);
            }
        }
    }

    std::deque<Key> work;
    for (const auto& entry : sets)
        work.push_back (entry.first);
    while (! work.empty())
    {
        const Key key = work.front();
        work.pop_front();
        auto edges = propagation.find (key);
        if (edges == propagation.end())
            continue;
        const Bits source = setOf (key);
        for (const auto& target : edges->second)
            if (setOf (target).orWith (source))
                work.push_back (target);
    }

    for (const auto& [key, bits] : sets)
    {
        std::vector<bool> terminals (static_cast<std::size_t> (g.endIndex + 1), false);
        for (int t = 0; t <= g.endIndex; ++t)
            terminals[static_cast<std::size_t> (t)] = bits.test (t);
        lookaheads[key] = terminals;
    }
}

void LalrTables::fillTables()
{
    const LalrGrammar g (grammar);

    for (std::size_t s = 0; s < states.size(); ++s)
    {
        auto& state = states[s];
        for (const auto& [symbol, target] : state.transitions)
        {
            if (g.nonterminal (symbol))
            {
                state.gotoTable[symbol] = target;
                ++gotos;
            }
            else
            {
                state.actions[symbol] = { Cell::shift, target };
                ++shifts;
            }
        }

        std::vector<int> completed;
        for (int item : closureOf (g, state.kernel))
            if (dotOf (item) >= g.length (ruleOf (item)))
                completed.push_back (item);
        std::sort (completed.begin(), completed.end());

        for (int item : completed)
        {
            const int rule = ruleOf (item);
            if (rule == 0)
            {
                state.actions[-1] = { Cell::accept, 0 };
                ++accepts;
                continue;
            }

            const auto& terminals = lookaheads[{ static_cast<int> (s), item }];
            for (int t = 0; t < static_cast<int> (terminals.size()); ++t)
            {
                if (! terminals[static_cast<std::size_t> (t)])
                    continue;
                const int symbol = t == g.endIndex ? -1 : t;
                auto existing = state.actions.find (symbol);
                if (existing == state.actions.end())
                {
                    state.actions[symbol] = { Cell::reduce, rule };
                    ++reduces;
                    continue;
                }

                ++conflicts;
                const auto name = symbol == -1 ? std::string ("end of input") : grammar.getPrintableName (symbol);
                if (existing->second.kind == Cell::shift)
                    conflictDescriptions.push_back ("state " + std::to_string (s) + " on " + name + ": shift to "
                                                    + std::to_string (existing->second.value) + " kept, reduce by rule "
                                                    + std::to_string (rule) + " dropped");
                else
                    conflictDescriptions.push_back ("state " + std::to_string (s) + " on " + name + ": reduce by rule "
                                                    + std::to_string (existing->second.value) + " kept, reduce by rule "
                                                    + std::to_string (rule) + " dropped");
            }
        }

        const int wildcard = grammar.getWildcard();
        auto onWildcard = state.actions.find (wildcard);
        if (wildcard >= 0 && onWildcard != state.actions.end())
        {
            state.wildcardDefault = true;
            state.wildcardCell = onWildcard->second;
        }
    }
}

std::string LalrTables::getSummary() const
{
    return std::to_string (states.size()) + " states, " + std::to_string (shifts) + " shifts, " + std::to_string (gotos)
         + " gotos, " + std::to_string (reduces) + " reduces, " + std::to_string (accepts) + " accept, "
         + std::to_string (conflicts) + " conflicts";
}

LalrTables::Cell LalrTables::getAction (int state, int symbol) const
{
    if (state < 0 || state >= static_cast<int> (states.size()))
        return {};
    const auto& row = states[static_cast<std::size_t> (state)];
    auto found = row.actions.find (symbol);
    if (found != row.actions.end())
        return found->second;
    if (row.wildcardDefault && ! (symbol == -1 && row.wildcardCell.kind == Cell::shift))
        return row.wildcardCell;
    return {};
}

int LalrTables::getGoto (int state, int symbol) const
{
    if (state < 0 || state >= static_cast<int> (states.size()))
        return -1;
    const auto& row = states[static_cast<std::size_t> (state)].gotoTable;
    auto found = row.find (symbol);
    return found != row.end() ? found->second : -1;
}

std::string LalrTables::generateCode (const std::string& header, const std::string& namespaceName, const std::string& sourceName) const
{
    std::ostringstream out;
    out << "// Generated by PglslLalr from " << sourceName << "; do not edit.\n"
        << "// " << getSummary() << "\n\n"
        << "#include " << quoted (header) << "\n\n"
        << "namespace pglsl::" << namespaceName << "\n{\n\n"
        << "static std::unique_ptr<ParserAction> shift (int state) { return std::make_unique<ParserActionTransition> (state); }\n"
        << "static std::unique_ptr<ParserAction> reduce (int rule) { return std::make_unique<ParserActionReduce> (rule); }\n"
        << "static std::unique_ptr<ParserAction> accept() { return std::make_unique<ParserActionAccept>(); }\n"
        << "static std::unique_ptr<ParserAction> error() { return std::make_unique<ParserActionError>(); }\n\n";

    // ACTION and GOTO as arrays: one row per distinct row of cells, a row index per state, so that a
    // lookup reads two arrays and allocates the one action it hands out.
    const int maxSymbol = grammar.getMaxSymbol();
    const int columns = maxSymbol + 2;  // -1, the end of input, is column 0
    auto encode = [] (const Cell& cell)
    {
        switch (cell.kind)
        {
            case Cell::shift:  return (1 << 12) | cell.value;
            case Cell::reduce: return (2 << 12) | cell.value;
            case Cell::accept: return 3 << 12;
            default:           return 0;
        }
    };
    auto writeRows = [&out] (const char* type, const char* name, const std::vector<std::vector<int>>& rows,
                             const std::vector<int>& rowOfState, int width)
    {
        out << "static const " << type << " " << name << "Cells[][" << width << "] = {";
        for (const auto& row : rows)
        {
            out << "\n    {";
            for (std::size_t i = 0; i < row.size(); ++i)
                out << (i % 24 == 0 ? "\n        " : " ") << row[i] << ",";
            out << "\n    },";
        }
        out << "\n};\nstatic const unsigned short " << name << "Rows[] = {";
        for (std::size_t i = 0; i < rowOfState.size(); ++i)
            out << (i % 24 == 0 ? "\n    " : " ") << rowOfState[i] << ",";
        out << "\n};\n\n";
    };

    std::vector<std::vector<int>> actionRows;
    std::vector<int> actionRowOfState, outsideCells;
    std::map<std::vector<int>, int> actionRowNumbers;
    for (int s = 0; s < static_cast<int> (states.size()); ++s)
    {
        std::vector<int> row;
        for (int symbol = -1; symbol <= maxSymbol; ++symbol)
        {
            const auto cell = getAction (s, symbol);
            if (cell.value >= (1 << 12))
                throw std::length_error ("more states or rules than the table code holds");
            row.push_back (encode (cell));
        }
        auto inserted = actionRowNumbers.emplace (row, static_cast<int> (actionRows.size()));
        if (inserted.second)
            actionRows.push_back (row);
        actionRowOfState.push_back (inserted.first->second);
        outsideCells.push_back (encode (getAction (s, maxSymbol + 1)));
    }
    writeRows ("unsigned short", "action", actionRows, actionRowOfState, columns);
    out << "static const unsigned short actionOutside[] = {";
    for (std::size_t i = 0; i < outsideCells.size(); ++i)
        out << (i % 24 == 0 ? "\n    " : " ") << outsideCells[i] << ",";
    out << "\n};\n\n";

    out << "std::unique_ptr<ParserAction> getAction (int state, int symbol)\n{\n"
        << "    if (state < 0 || state >= " << states.size() << ")\n        return error();\n"
        << "    const int cell = symbol >= -1 && symbol <= " << maxSymbol
        << " ? actionCells[actionRows[state]][symbol + 1] : actionOutside[state];\n"
        << "    switch (cell >> 12)\n    {\n"
        << "        case 1: return shift (cell & 0xfff);\n"
        << "        case 2: return reduce (cell & 0xfff);\n"
        << "        case 3: return accept();\n"
        << "        default: return error();\n    }\n}\n\n";

    int firstNonterminal = maxSymbol + 1, lastNonterminal = -1;
    for (const auto& symbol : grammar.getSymbols())
        if (symbol->isNonterminal())
        {
            firstNonterminal = std::min (firstNonterminal, symbol->number);
            lastNonterminal = std::max (lastNonterminal, symbol->number);
        }
    if (lastNonterminal < firstNonterminal)
        firstNonterminal = lastNonterminal = 0;
    std::vector<std::vector<int>> gotoRows;
    std::vector<int> gotoRowOfState;
    std::map<std::vector<int>, int> gotoRowNumbers;
    for (int s = 0; s < static_cast<int> (states.size()); ++s)
    {
        std::vector<int> row;
        for (int symbol = firstNonterminal; symbol <= lastNonterminal; ++symbol)
            row.push_back (getGoto (s, symbol));
        auto inserted = gotoRowNumbers.emplace (row, static_cast<int> (gotoRows.size()));
        if (inserted.second)
            gotoRows.push_back (row);
        gotoRowOfState.push_back (inserted.first->second);
    }
    writeRows ("short", "goto", gotoRows, gotoRowOfState, lastNonterminal - firstNonterminal + 1);
    out << "int getGoto (int state, int symbol)\n{\n"
        << "    if (state < 0 || state >= " << states.size() << " || symbol < " << firstNonterminal
        << " || symbol > " << lastNonterminal << ")\n        return -1;\n"
        << "    return gotoCells[gotoRows[state]][symbol - " << firstNonterminal << "];\n}\n\n";

    const auto& rules = grammar.getRules();
    out << "std::unique_ptr<Production> getProduction (int rule)\n{\n"
        << "    static const int heads[] = {";
    for (std::size_t r = 0; r < rules.size(); ++r)
        out << (r % 16 == 0 ? "\n        " : " ") << rules[r]->head->number << ",";
    out << "\n    };\n    static const int bodies[] = {";
    std::vector<int> offsets;
    int offset = 0;
    for (const auto& rule : rules)
    {
        offsets.push_back (offset);
        out << "\n        ";
        for (const auto* symbol : rule->body)
            out << symbol->number << ", ";
        out << "// " << rule->number << ": " << rule->toString();
        offset += static_cast<int> (rule->body.size());
    }
    offsets.push_back (offset);
    out << "\n        0\n    };\n    static const int offsets[] = {";
    for (std::size_t i = 0; i < offsets.size(); ++i)
        out << (i % 16 == 0 ? "\n        " : " ") << offsets[i] << ",";
    out << "\n    };\n"
        << "    if (rule < 0 || rule >= " << rules.size() << ")\n        return nullptr;\n"
        << "    return std::make_unique<Production> (heads[rule], bodies + offsets[rule], offsets[rule + 1] - offsets[rule]);\n}\n\n";

    out << "std::string getSymbolName (int symbol)\n{\n    static const char* const names[] = {";
    for (int symbol = 0; symbol <= maxSymbol; ++symbol)
        out << "\n        " << quoted (grammar.getPrintableName (symbol)) << ",";
    out << "\n    };\n"
        << "    if (symbol < 0 || symbol > " << maxSymbol << ")\n        return {};\n"
        << "    return names[symbol];\n}\n\n"
        << "} // namespace pglsl::" << namespaceName << "\n";
    return out.str();
}

} // namespace pglsl
