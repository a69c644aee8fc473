/*
 * Reads a grammar from text into numbered symbols and rules that point at each other, and answers
 * lookups on them. parse registers symbol lines as it meets them but holds rule lines back until
 * the whole text is read, so a rule may use symbols declared below it. Held rules then go through
 * addAlternative, and gaining an alternative is what turns a symbol into a nonterminal. The
 * grammar owns symbols and rules by unique_ptr, so the raw pointers in bodies, alternatives and
 * maps stay valid while the vectors grow.
 */
#include "Pglsl/Syntax/Grammar.h"

#include <sstream>

namespace pglsl
{

GrammarSymbol::GrammarSymbol (int symbolNumber, std::string symbolName)
    : number (symbolNumber), name (std::move (symbolName))
{
}

std::string GrammarSymbol::toString() const
{
    return isNonterminal() ? "[" + name + "]" : name;
}

std::string GrammarRule::toString() const
{
    std::string text = head->toString();
    for (std::size_t i = 0; i < body.size(); ++i)
        text += (i == 0 ? " ::= " : " ") + body[i]->toString();
    return text;
}

// The number -2 lies outside what parse accepts, which is zero and up, and differs from -1, used
// for "no wildcard". The symbol enters no lookup map, so findSymbol and getSymbol do not return
// it.
Grammar::Grammar()
    : emptySymbol (-2, "")
{
    emptySymbol.kind = GrammarSymbol::empty;
}

GrammarSymbol* Grammar::findSymbol (const std::string& printableName)
{
    auto found = symbolsByPrintableName.find (printableName);
    return found != symbolsByPrintableName.end() ? found->second : nullptr;
}

GrammarSymbol* Grammar::getSymbol (int number)
{
    auto found = symbolsByNumber.find (number);
    return found != symbolsByNumber.end() ? found->second : nullptr;
}

std::string Grammar::getPrintableName (int number) const
{
    // Brackets are kept here, unlike in getOrderName. An unknown number and a symbol declared
    // without a name both give an empty string.
    auto found = printableNames.find (number);
    return found != printableNames.end() ? found->second : std::string();
}

std::string Grammar::getOrderName (int number) const
{
    auto found = symbolsByNumber.find (number);
    if (found == symbolsByNumber.end())
        return {};
    return found->second->name;
}

int Grammar::getMaxSymbol() const
{
    // The map is ordered by number, so its last key is the highest. Numbers may have gaps: symbols
    // 0 and 5 give 5, not a count of 2.
    return symbolsByNumber.empty() ? -1 : symbolsByNumber.rbegin()->first;
}

bool Grammar::equalBodies (const std::vector<GrammarSymbol*>& a, const std::vector<GrammarSymbol*>& b)
{
    // Two empty bodies are equal, so a head can hold only one empty alternative.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i]->name != b[i]->name || a[i]->alternatives.size() != b[i]->alternatives.size())
            return false;
    return true;
}

bool Grammar::addAlternative (GrammarSymbol& head, const std::vector<GrammarSymbol*>& body)
{
    const int number = nextRuleNumber++;
    for (const auto* alternative : head.alternatives)
    {
        if (equalBodies (alternative->body, body))
        {
            // Giving the number back keeps each rule's number equal to its index in rules, which
            // LalrTables relies on when it indexes heads and bodies. If number 3 is refused, the
            // next accepted rule gets 3.
            --nextRuleNumber;
            return false;
        }
    }

    auto rule = std::make_unique<GrammarRule>();
    rule->number = number;
    rule->head = &head;
    rule->body = body;
    // The raw pointer has to be taken before the move below, which leaves rule null.
    head.alternatives.push_back (rule.get());
    rules.push_back (std::move (rule));
    return true;
}

const std::set<const GrammarSymbol*>& Grammar::getFirst (GrammarSymbol& symbol)
{
    // The reference leads into the symbol itself; alternatives added after the first request do
    // not enter the set, so the rules should be complete by then.
    if (symbol.firstComputed)
        return symbol.first;

    // Marked before the alternatives are looked at: a rule that refers back to its own head finds
    // the set as far as it is computed instead of recursing.
    symbol.firstComputed = true;
    if (symbol.kind == GrammarSymbol::empty)
        symbol.first.insert (&emptySymbol);
    else if (! symbol.isNonterminal())
        symbol.first.insert (&symbol);
    else
    {
        for (const auto* alternative : symbol.alternatives)
        {
            if (alternative->body.empty())
                symbol.first.insert (&emptySymbol);
            else
            {
                const auto& first = getFirst (*alternative->body.front());
                symbol.first.insert (first.begin(), first.end());
            }
        }
    }
    return symbol.first;
}

namespace
{
    std::vector<std::string> splitWords (const std::string& line)
    {
        std::istringstream stream (line);
        std::vector<std::string> words;
        for (std::string word; stream >> word;)
            words.push_back (word);
        return words;
    }

    bool isNumber (const std::string& text)
    {
        // Nine digits reach at most 999999999, which fits a 32-bit int, so std::stoi in parse
        // cannot overflow. Signs are refused too, which keeps symbol numbers non-negative.
        if (text.empty() || text.size() > 9)
            return false;
        for (char c : text)
            if (c < '0' || c > '9')
                return false;
        return true;
    }

    bool isBracketed (const std::string& name)
    {
        return name.size() >= 2 && name.front() == '[' && name.back() == ']';
    }
}

bool Grammar::parse (const std::string& text, std::string& error)
{
    struct PendingRule
    {
        int line;
        std::vector<std::string> words;
    };
    std::vector<PendingRule> pendingRules;
    std::string wildcardName;

    std::istringstream stream (text);
    int lineNumber = 0;
    for (std::string line; std::getline (stream, line);)
    {
        ++lineNumber;
        // Splitting would drop the carriage return as whitespace anyway; removing it matters for
        // the error message that quotes the whole line.
        if (! line.empty() && line.back() == '\r')
            line.pop_back();
        const auto words = splitWords (line);
        // Only a comment that starts the line is skipped. After a symbol or a rule, "//" counts as
        // an ordinary word.
        if (words.empty() || words.front().rfind ("//", 0) == 0)
            continue;

        auto fail = [&] (const std::string& why)
        {
            error = "line " + std::to_string (lineNumber) + ": " + why;
            return false;
        };

        if (words.front() == "%wildcard")
        {
            if (words.size() != 2)
                return fail ("%wildcard takes one terminal name");
            // Only the name is kept, since the terminal may be declared further down; a later
            // directive replaces an earlier one.
            wildcardName = words[1];
        }
        else if (words.size() >= 2 && words[1] == "::=")
            pendingRules.push_back ({ lineNumber, words });
        else if (isNumber (words.front()) && words.size() <= 2)
        {
            const int number = std::stoi (words.front());
            const std::string printable = words.size() == 2 ? words[1] : std::string();
            if (symbolsByNumber.count (number) != 0)
                return fail ("symbol " + words.front() + " is numbered twice");
            // Unnamed symbols are exempt, so there can be several, but no rule can refer to them.
            if (! printable.empty() && symbolsByPrintableName.count (printable) != 0)
                return fail ("symbol " + printable + " is named twice");

            // "[program]" has 9 characters, so the 7 from index 1 give "program". The lookup map
            // keeps the brackets, so "x" and "[x]" are separate symbols.
            const std::string name = isBracketed (printable) ? printable.substr (1, printable.size() - 2) : printable;
            symbols.push_back (std::make_unique<GrammarSymbol> (number, name));
            symbolsByNumber[number] = symbols.back().get();
            printableNames[number] = printable;
            if (! printable.empty())
                symbolsByPrintableName[printable] = symbols.back().get();
        }
        else
            return fail ("neither a symbol nor a rule: " + line);
    }

    // Rules are numbered in text order, so the first one becomes rule 0, the one LalrTables starts
    // from and accepts on.
    for (const auto& pending : pendingRules)
    {
        auto* head = findSymbol (pending.words[0]);
        if (head == nullptr || ! isBracketed (pending.words[0]))
        {
            error = "line " + std::to_string (pending.line) + ": the head " + pending.words[0] + " is no bracketed symbol";
            return false;
        }
        std::vector<GrammarSymbol*> body;
        // Words 0 and 1 are the head and "::=". A line with nothing after them leaves the body
        // empty.
        for (std::size_t i = 2; i < pending.words.size(); ++i)
        {
            auto* symbol = findSymbol (pending.words[i]);
            if (symbol == nullptr)
            {
                error = "line " + std::to_string (pending.line) + ": unknown symbol " + pending.words[i];
                return false;
            }
            body.push_back (symbol);
        }
        if (! addAlternative (*head, body))
        {
            error = "line " + std::to_string (pending.line) + ": the rule is given twice";
            return false;
        }
    }

    if (rules.empty())
    {
        error = "the grammar has no rule";
        return false;
    }

    // This has to wait for the last rule, because isNonterminal looks only at alternatives: a
    // bracketed symbol without rules would otherwise pass for a terminal.
    for (const auto& symbol : symbols)
    {
        const std::string printable = getPrintableName (symbol->number);
        if (isBracketed (printable) != symbol->isNonterminal() && ! printable.empty())
        {
            error = "the symbol " + printable + (symbol->isNonterminal() ? " has rules but no brackets" : " has brackets but no rule");
            return false;
        }
    }

    if (! wildcardName.empty())
    {
        // Looked up last, when the rules have settled which symbols are terminals. Without the
        // directive, wildcard stays -1.
        auto* symbol = findSymbol (wildcardName);
        if (symbol == nullptr || symbol->isNonterminal())
        {
            error = "the wildcard " + wildcardName + " is no terminal";
            return false;
        }
        wildcard = symbol->number;
    }
    return true;
}

} // namespace pglsl
