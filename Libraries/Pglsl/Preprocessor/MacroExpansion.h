#pragma once

#include "Pglsl/Preprocessor/PreprocessorSymbols.h"

#include <cstddef>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pglsl
{

/** The argument texts of a function-like macro reference found after its name, and where the replaced
    stretch ends: past the closing ")" when the list closes, otherwise right after the name (closed false). */
struct CollectedArguments
{
    std::vector<std::string> arguments;
    std::size_t end = 0;
    bool closed = false;
};

/** Reads the argument list that may follow a macro name at position 'from' of the text: blanks before an
    argument are dropped, blanks after it kept; commas and parentheses nested deeper belong to the argument. */
CollectedArguments collectArguments (std::string_view text, std::size_t from);

/** The replacement with every whole-word occurrence of the parameter replaced by the argument. */
std::string substituteParameter (std::string_view replacement, std::string_view parameter, std::string_view argument);

/** True for the characters that make words; every other character, '_' included, is a word boundary. */
inline bool isMacroWordCharacter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/** True for the characters macro names are made of: the word characters and '_'. A name holding '_' is
    several words, so it is whole where it begins and ends at boundaries, even inside a longer name. */
inline bool isMacroNameCharacter (char c)
{
    return isMacroWordCharacter (c) || c == '_';
}

/** Expands the defined macros of a symbol table in text runs, in one left-to-right scan: a replacement is
    scanned again where it stands, with the text after it, so it gives what repeated whole-word search and
    replace passes give; a macro met again inside its own replacement stays as written (reported once per
    name through 'warn'). Output and the scanning of argument lists are bounded per expander: past them the
    expansion stops and 'exceeded' tells so. A macro whose expansion, counted from the definitions (and
    for a function-like macro from its arguments), would by itself pass the output bound is refused before
    any of it is written: a chain of macros that each double the last, or that each pass the next one their
    argument twice, ends at once rather than after writing the bound's worth. One thread at a time. */
class MacroExpander
{
public:
    static constexpr std::size_t defaultOutputLimit = 64u << 20;

    explicit MacroExpander (std::function<void (const std::string&)> warn = {}, std::size_t outputLimit = defaultOutputLimit);

    /** Takes the visible defined macros of the table; call again whenever definitions change. */
    void setSymbols (const SymbolTable& table);

    /** Appends the expansion of the text to out. False (and nothing more is appended) once the bounds are
        passed; out then holds what was expanded up to that point. */
    bool expand (std::string_view text, std::string& out);

    bool exceeded() const { return overLimit; }

    /** Bytes of output this expander has produced so far. */
    std::size_t produced() const { return producedBytes; }
    void addProduced (std::size_t bytes) { producedBytes += bytes; }

private:
    struct Frame
    {
        std::string owned;            ///< a function-like macro's replacement with its arguments
        std::string_view external;    ///< the caller's text, or an object-like macro's replacement
        bool usesOwned = false;
        std::size_t pos = 0;
        int symbol = -1;              ///< the macro whose replacement this is, -1 for the caller's text
        std::size_t recordFrom = 0;   ///< where its output begins
        bool cacheable = true;        ///< its output depends on nothing outside it
        std::vector<int> uses;        ///< the macros expanded inside it

        std::string_view view() const { return usesOwned ? std::string_view (owned) : external; }
    };

    /** Per visible macro: its replacement text, and once known, its whole expansion. */
    struct Entry
    {
        const PreprocessorSymbol* symbol = nullptr;
        std::string replacement;
        bool hasExpansion = false;
        std::string expansion;
        std::vector<int> uses;
        int hidden = 0;
        bool warned = false;

        int counting = 0;                 ///< on the stack of a count (see countCall)
        bool plainParameters = true;      ///< every parameter name is one word, as the count reads them
        bool namesCalls = false;          ///< its replacement names a function-like macro

        // What its expansion surely produces, from the definitions alone (see leastExpansion).
        bool leastKnown = false;
        bool leastInProgress = false;
        bool leastComplete = false;       ///< the count went to the end of the replacement
        bool leastUsesKept = false;       ///< leastUses lists every macro the count expanded
        std::size_t leastBytes = 0;
        std::vector<int> leastUses;
    };

    /** The bytes an object-like macro's expansion produces at least, counted from the definitions without
        expanding: plain text and the object-like macros it names count in full; the count stops at a
        function-like name (which may take any text after it as arguments), at a macro met again inside
        itself and past maxCountDepth levels, so it never exceeds what the expansion writes, when none of
        the macros it counted is hidden where it is used. Known once per set of definitions. */
    std::size_t leastExpansion (int index, int depth);
    bool leastExpansionHolds (const Entry& entry) const;
    static constexpr int maxCountDepth = 256;
    static constexpr std::size_t maxLeastUses = 64;

    /** What the expansion of a text surely writes, counted without writing it. */
    struct Least
    {
        std::size_t bytes = 0;    ///< the text's characters other than blanks, object-like expansions in full
        bool complete = true;     ///< the count went to the end of the text
        bool usesKept = true;     ///< uses lists every macro the count expanded
        std::vector<int> uses;    ///< sorted: where one of them is hidden, the text writes less
    };

    /** A parameter as a count knows it: its argument's text, summed up. Arguments always arrive with
        their parentheses balanced and no comma outside them, so putting them in their places leaves the
        argument lists around them as they were. */
    struct ArgumentValue
    {
        std::size_t bytes = 0;                  ///< what the argument's text surely writes
        bool complete = true;
        bool usesKept = true;
        std::vector<int> uses;                  ///< the macros its count expanded (see Least)
        bool nonEmpty = false;                  ///< the text holds a character other than a blank
        bool wordsKnown = true;
        std::vector<std::string_view> words;    ///< the words of the text, when known
    };

    struct Count
    {
        std::size_t steps = 0;                  ///< words left to look at
        std::size_t limit = 0;                  ///< no need to count further
        std::vector<int> stack;                 ///< the macros being counted, innermost last
        std::unordered_map<std::string, Least> known;
    };

    /** Whether the expansion of a function-like macro, its replacement with its arguments put in (text),
        would by itself pass the room left for output: counted without expanding, as leastExpansion
        counts, arguments passed on as their counts; what the count cannot be sure of ends it (a name
        that may take the text after it as arguments, a macro hidden where it would be used, an argument
        list that does not close in the text), so the count never exceeds what the expansion writes. */
    bool passesRoom (int index, std::string_view text, bool gluedAtEnd);
    Least countText (std::string_view text, const std::vector<std::string>* names, const std::vector<ArgumentValue>* values,
                     bool gluedAtEnd, Count& count, int depth, int pivot, bool ambiguityStops);
    Least countCall (int index, const std::vector<ArgumentValue>* values, bool gluedAtEnd, Count& count, int depth);
    bool anyStopped (const std::vector<int>& indices) const;
    static void addUses (Least& least, const std::vector<int>& uses, bool kept);
    static constexpr std::size_t maxStepsPerCount = 1u << 20;
    static constexpr std::size_t maxStepsPerExpander = 1u << 24;
    static constexpr std::size_t maxValueWords = 16;
    static constexpr std::size_t maxKnownCounts = 4096;

    /** A macro occurrence in a text: [begin, end) holds the name of entries[index]. */
    struct NameMatch
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        int index = -1;
    };

    /** Every whole-word occurrence of a macro name inside the run [runBegin, runEnd) of name characters of
        the text, appended to found. 'before' is the character before runBegin (-1 for none), 'after' the
        one after the text's end (-1 for none). Names lie inside one run, as they hold name characters only. */
    void candidatesInRun (std::string_view text, std::size_t runBegin, std::size_t runEnd, int before, int after,
                          std::vector<NameMatch>& found);

    /** The occurrence in the run that the passes of search and replace take first among those that
        overlap it: in a pass the names are replaced in name order, so where occurrences overlap, the one
        whose name is replaced first wins, and of two of one name the leftmost; the leftmost winner is
        returned (index -1 when the run holds none). A replacement made by the macro 'pivot' (-1 for the
        caller's text) is met first by the names after it in the pass under way, then by all from the first
        in the next pass. 'ambiguous', when given, tells whether occurrences overlapped. */
    NameMatch firstMatchInRun (std::string_view text, std::size_t runBegin, std::size_t runEnd, int before, int after,
                               int pivot, bool* ambiguous = nullptr);

    int find (std::string_view word) const;
    bool anyHidden (const std::vector<int>& indices) const;
    int peekBelow (std::size_t frameIndex) const;
    std::vector<std::string> collectAcrossFrames (std::string& out);
    void popFrame (std::string& out, bool completed);
    bool append (std::string& out, std::string_view text);

    std::function<void (const std::string&)> warn;
    std::size_t outputLimit;
    std::size_t producedBytes = 0;
    std::size_t scannedForArguments = 0;
    std::size_t framesPushed = 0;
    std::size_t countStepsLeft = maxStepsPerExpander;
    std::unordered_map<std::string, std::size_t> countedCalls;  ///< least bytes of calls already counted
    bool overLimit = false;

    std::unordered_map<std::string_view, int> byName;
    std::vector<Entry> entries;
    bool firstCharacters[256] = {};
    std::size_t longestName = 0;
    std::vector<bool> nameLengths;                  ///< by length: some name has it
    std::vector<NameMatch> candidates;              ///< scratch of firstMatchInRun
    static constexpr std::size_t maxMatchWork = std::size_t (1) << 30;
    std::size_t matchWorkLeft = maxMatchWork;       ///< name characters that look-ups inside runs may still hash
    std::vector<Frame> frames;
};

} // namespace pglsl
