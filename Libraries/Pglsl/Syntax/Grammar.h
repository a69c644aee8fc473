#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pglsl
{

class GrammarRule;

/** A grammar symbol: a nonterminal when it has alternatives, a terminal otherwise. */
class GrammarSymbol
{
public:
    enum Kind { plain = 0, empty = 2 };

    GrammarSymbol (int number, std::string name);

    bool isNonterminal() const { return ! alternatives.empty(); }

    /** The name, in "[" and "]" for a nonterminal. */
    std::string toString() const;

    int number;
    std::string name;
    std::vector<GrammarRule*> alternatives;  ///< rules with this head, owned by the grammar
    std::set<const GrammarSymbol*> first;
    bool firstComputed = false;
    int kind = plain;
};

/** A rule: its number, head and body. */
class GrammarRule
{
public:
    /** "head ::= a b c", or the head alone for an empty body. */
    std::string toString() const;

    int number;
    GrammarSymbol* head;
    std::vector<GrammarSymbol*> body;
};

/** A grammar read from its text: numbered symbols, then the rules, rule 0 the start rule.

        // comment
        %wildcard token        a terminal that stands for every symbol without an entry of its own
        0 [$START$]            a symbol: its number and printable name (nonterminals in brackets)
        49                     a number alone: a symbol with the empty name
        [$START$] ::= [program]
*/
class Grammar
{
public:
    Grammar();

    /** Reads the grammar; false with a message naming the line when the text is not one. */
    bool parse (const std::string& text, std::string& error);

    /** Adds an alternative to the head, taking the next rule number; refused (false, the number
        given back) when the head already has an alternative with an equal body. */
    bool addAlternative (GrammarSymbol& head, const std::vector<GrammarSymbol*>& body);

    /** The FIRST set of a symbol, computed on the first request and kept. */
    const std::set<const GrammarSymbol*>& getFirst (GrammarSymbol& symbol);

    GrammarSymbol* findSymbol (const std::string& printableName);
    GrammarSymbol* getSymbol (int number);

    const std::vector<std::unique_ptr<GrammarSymbol>>& getSymbols() const { return symbols; }
    const std::vector<std::unique_ptr<GrammarRule>>& getRules() const { return rules; }
    GrammarSymbol& getEmptySymbol() { return emptySymbol; }

    /** The symbol's printable name: the one given in the text. */
    std::string getPrintableName (int number) const;

    /** The name transitions are ordered by: a nonterminal's without its brackets. */
    std::string getOrderName (int number) const;

    int getWildcard() const { return wildcard; }
    int getMaxSymbol() const;

private:
    static bool equalBodies (const std::vector<GrammarSymbol*>& a, const std::vector<GrammarSymbol*>& b);

    std::vector<std::unique_ptr<GrammarSymbol>> symbols;
    std::map<int, GrammarSymbol*> symbolsByNumber;
    std::map<std::string, GrammarSymbol*> symbolsByPrintableName;
    std::map<int, std::string> printableNames;
    std::vector<std::unique_ptr<GrammarRule>> rules;
    GrammarSymbol emptySymbol;
    int nextRuleNumber = 0;
    int wildcard = -1;
};

} // namespace pglsl
