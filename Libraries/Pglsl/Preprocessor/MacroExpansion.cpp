#include "Pglsl/Preprocessor/MacroExpansion.h"
#include "Pglsl/Syntax/Lexer.h"

#include <algorithm>
#include <map>

namespace pglsl
{
namespace
{

// Hostile sources can make argument lists rescanned again and again ("F(F(F(..." without a closing
// parenthesis) and replacements that produce nothing: both are bounded per expander.
constexpr std::size_t maxScannedForArguments = 256u << 20;
constexpr std::size_t maxFramesPushed = 64u << 20;
constexpr std::size_t maxReplacementBytes = 64u << 20;

// Counts of macro expansions stop growing here (far above any output bound).
constexpr std::size_t countCeiling = std::size_t (1) << 60;

// Reads an argument list through next(), which gives the following character or -1 at the end.
template <typename Next>
bool readArguments (Next&& next, std::vector<std::string>& arguments)
{
    int depth = 1;
    std::string current;
    bool started = false;
    for (;;)
    {
        const int c = next();
        if (c < 0)
            return false;
        if (! started && Lexer::isWhiteSpace (c))
            continue;
        started = true;
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
        {
            if (! current.empty())
                arguments.push_back (std::move (current));
            return true;
        }
        else if (c == ',' && depth == 1)
        {
            arguments.push_back (std::move (current));
            current.clear();
            started = false;
            continue;
        }
        current += static_cast<char> (c);
    }
}

// Whether a character (-1: none, at an end of the text) lets a name next to it be a whole word.
bool isBoundary (int c)
{
    return c < 0 || ! isMacroWordCharacter (static_cast<char> (c));
}

// The end of the run of name characters that holds position i.
std::size_t runEndFrom (std::string_view text, std::size_t i)
{
    while (i < text.size() && isMacroNameCharacter (text[i]))
        ++i;
    return i;
}

} // namespace

CollectedArguments collectArguments (std::string_view text, std::size_t from)
{
    CollectedArguments result;
    result.end = from;
    std::size_t i = from;
    while (i < text.size() && Lexer::isWhiteSpace (static_cast<unsigned char> (text[i])))
        ++i;
    if (i >= text.size() || text[i] != '(')
        return result;

    ++i;
    result.closed = readArguments ([&] { return i < text.size() ? static_cast<unsigned char> (text[i++]) : -1; }, result.arguments);
    if (result.closed)
        result.end = i;
    return result;
}

std::string substituteParameter (std::string_view replacement, std::string_view parameter, std::string_view argument)
{
    if (parameter.empty())
        return std::string (replacement);

    std::string result;
    std::size_t copied = 0;
    std::size_t i = replacement.find (parameter);
    while (i != std::string_view::npos)
    {
        const std::size_t end = i + parameter.size();
        const bool whole = (i == 0 || ! isMacroWordCharacter (replacement[i - 1]))
                        && (end >= replacement.size() || ! isMacroWordCharacter (replacement[end]));
        if (whole)
        {
            result.append (replacement.substr (copied, i - copied));
            result.append (argument);
            copied = end;
            i = replacement.find (parameter, end);
        }
        else
            i = replacement.find (parameter, i + 1);
    }
    result.append (replacement.substr (copied));
    return result;
}

//==============================================================================
MacroExpander::MacroExpander (std::function<void (const std::string&)> warnFunction, std::size_t limit)
    : warn (std::move (warnFunction)), outputLimit (limit)
{
}

void MacroExpander::setSymbols (const SymbolTable& table)
{
    std::map<std::string, PreprocessorSymbol*> visible;
    table.collectAll (visible);

    byName.clear();
    entries.clear();
    countedCalls.clear();
    std::fill (std::begin (firstCharacters), std::end (firstCharacters), false);
    longestName = 0;
    // Entries are made in name order, the order in which passes of search and replace take the names:
    // of two overlapping occurrences, the one of the lower index wins.
    for (const auto& [name, symbol] : visible)
    {
        // A name the preprocessor's grammar cannot make (other characters than letters, digits and '_')
        // never stands as a whole word in source text.
        if (symbol == nullptr || ! symbol->defined || name.empty() || ! std::all_of (name.begin(), name.end(), isMacroNameCharacter))
            continue;
        byName.emplace (std::string_view (symbol->name), static_cast<int> (entries.size()));
        entries.push_back ({});
        entries.back().symbol = symbol;
        entries.back().replacement = symbol->body != nullptr ? symbol->body->toString() : std::string();
        for (const auto& parameter : symbol->parameters)
            if (parameter.empty() || ! std::all_of (parameter.begin(), parameter.end(), isMacroWordCharacter))
                entries.back().plainParameters = false;
        firstCharacters[static_cast<unsigned char> (name[0])] = true;
        longestName = std::max (longestName, name.size());
    }
    nameLengths.assign (longestName + 1, false);
    for (const auto& entry : entries)
        nameLengths[entry.symbol->name.size()] = true;

    // Every occurrence counts, whichever wins where they overlap, with the text's ends taken as
    // boundaries (which lets the most names be whole): a call that may be made is found.
    std::vector<NameMatch> named;
    for (auto& entry : entries)
    {
        const std::string_view text (entry.replacement);
        for (std::size_t i = 0; i < text.size() && ! entry.namesCalls;)
        {
            if (! isMacroNameCharacter (text[i]))
            {
                ++i;
                continue;
            }
            const std::size_t j = runEndFrom (text, i);
            named.clear();
            candidatesInRun (text, i, j, -1, -1, named);
            for (const auto& match : named)
                entry.namesCalls = entry.namesCalls || entries[static_cast<std::size_t> (match.index)].symbol->functionLike;
            i = j;
        }
    }
}

void MacroExpander::candidatesInRun (std::string_view text, std::size_t runBegin, std::size_t runEnd, int before, int after,
                                     std::vector<NameMatch>& found)
{
    auto charBefore = [&] (std::size_t p) { return p > runBegin ? static_cast<unsigned char> (text[p - 1]) : before; };
    auto charAfter = [&] (std::size_t p) { return p < text.size() ? static_cast<unsigned char> (text[p]) : after; };

    // A name is whole where it begins after a boundary and ends before one; inside a run the only
    // boundaries are underscores, so only those (and the run's end) can end a name.
    for (std::size_t s = runBegin; s < runEnd; ++s)
    {
        if (! firstCharacters[static_cast<unsigned char> (text[s])] || ! isBoundary (charBefore (s)))
            continue;
        const std::size_t last = std::min (runEnd, s + longestName);
        for (std::size_t e = s + 1; e <= last;)
        {
            const std::size_t work = 1 + (nameLengths[e - s] ? e - s : 0);
            if (matchWorkLeft < work)
            {
                overLimit = true;
                return;
            }
            matchWorkLeft -= work;
            if (nameLengths[e - s] && isBoundary (charAfter (e)))
                if (const auto named = byName.find (text.substr (s, e - s)); named != byName.end())
                    found.push_back ({ s, e, named->second });
            if (e == last)
                break;
            const auto underscore = text.substr (0, last).find ('_', e + 1);
            e = underscore != std::string_view::npos ? underscore : last;
        }
    }
}

MacroExpander::NameMatch MacroExpander::firstMatchInRun (std::string_view text, std::size_t runBegin, std::size_t runEnd,
                                                         int before, int after, int pivot, bool* ambiguous)
{
    if (ambiguous != nullptr)
        *ambiguous = false;
    const auto run = text.substr (runBegin, runEnd - runBegin);
    if (run.find ('_') == std::string_view::npos)
    {
        // One word: the common case, one look-up.
        NameMatch match;
        if (isBoundary (before) && isBoundary (runEnd < text.size() ? static_cast<unsigned char> (text[runEnd]) : after))
            if ((match.index = find (run)) >= 0)
                match = { runBegin, runEnd, match.index };
        return match;
    }

    candidates.clear();
    candidatesInRun (text, runBegin, runEnd, before, after, candidates);
    if (candidates.size() <= 1)
        return candidates.empty() ? NameMatch() : candidates.front();

    // The passes take the names in order, each from left to right: an occurrence is replaced when none
    // overlapping it was replaced before it.
    const auto turn = [pivot, count = entries.size()] (int index)
    {
        return index > pivot ? static_cast<std::size_t> (index) : static_cast<std::size_t> (index) + count;
    };
    std::sort (candidates.begin(), candidates.end(), [&turn] (const NameMatch& a, const NameMatch& b)
               { return a.index != b.index ? turn (a.index) < turn (b.index) : a.begin < b.begin; });
    std::map<std::size_t, std::size_t> taken;  // begin to end, disjoint
    NameMatch first;
    for (const auto& candidate : candidates)
    {
        const auto following = taken.lower_bound (candidate.end);
        if (following != taken.begin() && std::prev (following)->second > candidate.begin)
        {
            if (ambiguous != nullptr)
                *ambiguous = true;
            continue;
        }
        taken.emplace (candidate.begin, candidate.end);
        if (first.index < 0 || candidate.begin < first.begin)
            first = candidate;
    }
    return first;
}

int MacroExpander::find (std::string_view word) const
{
    if (! firstCharacters[static_cast<unsigned char> (word[0])] || word.size() > longestName)
        return -1;
    auto found = byName.find (word);
    return found != byName.end() ? found->second : -1;
}

std::size_t MacroExpander::leastExpansion (int index, int depth)
{
    auto& entry = entries[static_cast<std::size_t> (index)];
    if (entry.leastKnown)
        return entry.leastBytes;
    if (depth > maxCountDepth)
        return 0;  // not kept: a count from nearer the top may go deeper

    entry.leastInProgress = true;
    std::size_t bytes = 0;
    std::vector<int> uses;
    bool usesKept = true;
    auto addUse = [&] (int used)
    {
        if (uses.size() < maxLeastUses)
            uses.push_back (used);
        else
            usesKept = false;
    };

    const std::string_view text (entry.replacement);
    const std::size_t size = text.size();
    std::size_t i = 0;
    std::size_t afterMatch = std::string_view::npos;
    while (i < size)
    {
        if (! isMacroNameCharacter (text[i]))
        {
            bytes += bytes < countCeiling ? 1 : 0;
            ++i;
            continue;
        }
        // A name beginning right where an expansion ends ('_' then) is whole or not by what that
        // expansion writes last: the count stops there.
        if (i == afterMatch)
            break;
        const std::size_t runEnd = runEndFrom (text, i);
        const auto match = firstMatchInRun (text, i, runEnd, i > 0 ? static_cast<unsigned char> (text[i - 1]) : -1, -1, index);
        if (overLimit)
            break;
        const int found = match.index;
        if (found < 0)
        {
            bytes += std::min (runEnd - i, countCeiling - bytes);
            i = runEnd;
            continue;
        }
        bytes += std::min (match.begin - i, countCeiling - bytes);
        i = match.begin;
        const std::size_t j = match.end;
        afterMatch = j;
        auto& named = entries[static_cast<std::size_t> (found)];
        if (named.symbol->functionLike || named.leastInProgress)
            break;
        // Saturating: a chain of doublings passes any width.
        bytes += std::min (leastExpansion (found, depth + 1), countCeiling - bytes);
        addUse (found);
        for (const int used : named.leastUses)
            addUse (used);
        usesKept = usesKept && named.leastUsesKept;
        // A count that stopped inside the named macro stops this one too: what follows may be taken.
        if (! named.leastKnown || ! named.leastComplete)
            break;
        i = j;
    }

    entry.leastInProgress = false;
    entry.leastKnown = true;
    entry.leastBytes = bytes;
    entry.leastComplete = i >= size;
    std::sort (uses.begin(), uses.end());
    uses.erase (std::unique (uses.begin(), uses.end()), uses.end());
    entry.leastUses = std::move (uses);
    entry.leastUsesKept = usesKept;
    return bytes;
}

bool MacroExpander::leastExpansionHolds (const Entry& entry) const
{
    // The count expanded every macro it met: where one of them is hidden, the expansion writes less.
    if (frames.size() == 1)
        return true;
    return entry.leastUsesKept && ! anyHidden (entry.leastUses);
}

bool MacroExpander::anyStopped (const std::vector<int>& indices) const
{
    for (const int index : indices)
    {
        const auto& entry = entries[static_cast<std::size_t> (index)];
        if (entry.hidden > 0 || entry.counting > 0)
            return true;
    }
    return false;
}

void MacroExpander::addUses (Least& least, const std::vector<int>& uses, bool kept)
{
    least.usesKept = least.usesKept && kept;
    if (! least.usesKept)
    {
        least.uses.clear();
        return;
    }
    least.uses.insert (least.uses.end(), uses.begin(), uses.end());
    std::sort (least.uses.begin(), least.uses.end());
    least.uses.erase (std::unique (least.uses.begin(), least.uses.end()), least.uses.end());
    if (least.uses.size() > maxLeastUses)
    {
        least.usesKept = false;
        least.uses.clear();
    }
}

bool MacroExpander::passesRoom (int index, std::string_view text, bool gluedAtEnd)
{
    const std::size_t room = producedBytes < outputLimit ? outputLimit - producedBytes : 0;

    // The same call under the same hidden macros counts the same: a chain that doubles is met again
    // and again while it expands within the bound.
    std::string key;
    key.reserve (text.size() + 16 + 4 * frames.size());
    key += std::to_string (index);
    key += gluedAtEnd ? '+' : '-';
    for (const auto& frame : frames)
        key += std::to_string (frame.symbol) + ",";
    key += '|';
    key += text;
    if (auto known = countedCalls.find (key); known != countedCalls.end())
        return known->second > room;
    if (countStepsLeft == 0)
        return false;

    Count count;
    count.steps = std::min (countStepsLeft, maxStepsPerCount);
    count.limit = room;
    const std::size_t steps = count.steps;
    auto& entry = entries[static_cast<std::size_t> (index)];
    ++entry.counting;
    count.stack.push_back (index);
    const auto least = countText (text, nullptr, nullptr, gluedAtEnd, count, 0, index, false);
    --entry.counting;
    countStepsLeft -= steps - count.steps;

    if (countedCalls.size() >= maxKnownCounts)
        countedCalls.clear();
    countedCalls.emplace (std::move (key), least.bytes);
    return least.bytes > room;
}

MacroExpander::Least MacroExpander::countText (std::string_view text, const std::vector<std::string>* names,
                                               const std::vector<ArgumentValue>* values, bool gluedAtEnd, Count& count, int depth,
                                               int pivot, bool ambiguityStops)
{
    Least least;
    auto add = [&least] (std::size_t bytes) { least.bytes += std::min (bytes, countCeiling - least.bytes); };
    auto stop = [&least] { least.complete = false; return least; };
    auto parameterOf = [names] (std::string_view word) -> int
    {
        if (names != nullptr)
            for (std::size_t p = 0; p < names->size(); ++p)
                if ((*names)[p] == word)
                    return static_cast<int> (p);
        return -1;
    };
    if (depth > maxCountDepth)
        return stop();

    const std::size_t size = text.size();
    std::size_t i = 0;
    std::size_t afterMatch = std::string_view::npos;  // where the last expansion counted ends
    while (i < size)
    {
        if (! isMacroNameCharacter (text[i]))
        {
            // Blanks are not counted: those that begin an argument are dropped where it is read.
            if (! Lexer::isWhiteSpace (static_cast<unsigned char> (text[i])))
                add (1);
            ++i;
            continue;
        }
        if (least.bytes > count.limit || count.steps == 0)
            return stop();
        --count.steps;
        // A name beginning right where an expansion ends is whole or not by what that expansion writes
        // last.
        if (i == afterMatch)
            return stop();

        const std::size_t runEnd = runEndFrom (text, i);
        const auto run = text.substr (i, runEnd - i);
        // A name at the end may be glued to a word after the text, and then is no name.
        const bool mayBeGlued = runEnd == size && gluedAtEnd;

        if (run.find ('_') == std::string_view::npos)
        {
            if (const int p = parameterOf (run); p >= 0)
            {
                // The argument was counted where it was written; here, deeper, more macros may be hidden.
                const auto& value = (*values)[static_cast<std::size_t> (p)];
                if (mayBeGlued || ! value.usesKept || anyStopped (value.uses))
                    return stop();
                addUses (least, value.uses, true);
                add (value.bytes);
                if (! value.complete)
                    return stop();
                i = runEnd;
                continue;
            }
        }
        else if (names != nullptr)
        {
            // An argument put in next to an underscore makes names with the text around it.
            for (std::size_t w = 0; w < run.size();)
            {
                std::size_t e = w;
                while (e < run.size() && isMacroWordCharacter (run[e]))
                    ++e;
                if (e > w && parameterOf (run.substr (w, e - w)) >= 0)
                    return stop();
                w = e + 1;
            }
        }

        // An argument's count is reused where its text lands in other replacements, where other names
        // may win the overlaps.
        bool ambiguous = false;
        const auto match = firstMatchInRun (text, i, runEnd, i > 0 ? static_cast<unsigned char> (text[i - 1]) : -1, -1, pivot, &ambiguous);
        if (overLimit || (ambiguous && ambiguityStops))
            return stop();
        const int found = match.index;
        if (found < 0)
        {
            add (runEnd - i);
            i = runEnd;
            continue;
        }
        add (match.begin - i);
        i = match.begin;
        const std::size_t j = match.end;
        afterMatch = j;
        auto& named = entries[static_cast<std::size_t> (found)];
        if (named.hidden > 0 || named.counting > 0 || mayBeGlued)
            return stop();

        if (! named.symbol->functionLike)
        {
            const auto bytes = leastExpansion (found, 0);
            if (! named.leastUsesKept || anyStopped (named.leastUses))
                return stop();
            addUses (least, named.leastUses, true);
            addUses (least, { found }, true);
            add (bytes);
            if (! named.leastComplete)
                return stop();
            i = j;
            continue;
        }

        std::size_t k = j;
        while (k < size && Lexer::isWhiteSpace (static_cast<unsigned char> (text[k])))
            ++k;
        if (k == size)
            return stop();  // its arguments may follow the text
        if (text[k] != '(')
        {
            // No arguments, unless a parameter there brings them.
            if (isMacroWordCharacter (text[k]))
            {
                std::size_t e = k + 1;
                while (e < size && isMacroWordCharacter (text[e]))
                    ++e;
                if (parameterOf (text.substr (k, e - k)) >= 0)
                    return stop();
            }
            const auto inner = countCall (found, nullptr, false, count, depth + 1);
            addUses (least, inner.uses, inner.usesKept);
            addUses (least, { found }, true);
            add (inner.bytes);
            if (! inner.complete)
                return stop();
            i = j;
            continue;
        }

        // The argument list, read as the expansion reads it: blanks before an argument dropped, an empty
        // last argument not kept.
        std::vector<std::string_view> arguments;
        std::size_t end = k + 1;
        {
            int nesting = 1;
            std::size_t begin = std::string_view::npos;
            bool closed = false;
            for (; end < size; ++end)
            {
                const char c = text[end];
                if (begin == std::string_view::npos && Lexer::isWhiteSpace (static_cast<unsigned char> (c)))
                    continue;
                if (begin == std::string_view::npos)
                    begin = end;
                if (c == '(')
                    ++nesting;
                else if (c == ')' && --nesting == 0)
                {
                    arguments.push_back (text.substr (begin, end - begin));
                    ++end;
                    closed = true;
                    break;
                }
                else if (c == ',' && nesting == 1)
                {
                    arguments.push_back (text.substr (begin, end - begin));
                    begin = std::string_view::npos;
                }
            }
            if (! closed)
                return stop();
        }
        // The output of the call is followed by the text after it: a name glued to it is uncertain.
        if (end < size && isMacroNameCharacter (text[end]))
            return stop();

        const auto& parameters = named.symbol->parameters;
        std::vector<ArgumentValue> argumentValues;
        if (named.plainParameters)
        {
            // Inside the call's expansion the macro is hidden, its arguments' texts included.
            ++named.counting;
            count.stack.push_back (found);
            for (const auto argument : arguments)
            {
                ArgumentValue value;
                const auto counted = countText (argument, names, values, false, count, depth + 1, found, true);
                value.bytes = counted.bytes;
                value.complete = counted.complete;
                value.usesKept = counted.usesKept;
                value.uses = counted.uses;
                for (std::size_t a = 0; a < argument.size(); ++a)
                {
                    if (! isMacroWordCharacter (argument[a]))
                    {
                        value.nonEmpty = value.nonEmpty || ! Lexer::isWhiteSpace (static_cast<unsigned char> (argument[a]));
                        continue;
                    }
                    std::size_t b = a + 1;
                    while (b < argument.size() && isMacroWordCharacter (argument[b]))
                        ++b;
                    const auto inner = argument.substr (a, b - a);
                    if (const int p = parameterOf (inner); p >= 0)
                    {
                        const auto& passed = (*values)[static_cast<std::size_t> (p)];
                        value.nonEmpty = value.nonEmpty || passed.nonEmpty;
                        value.wordsKnown = value.wordsKnown && passed.wordsKnown;
                        value.words.insert (value.words.end(), passed.words.begin(), passed.words.end());
                    }
                    else
                    {
                        value.nonEmpty = true;
                        value.words.push_back (inner);
                    }
                    std::sort (value.words.begin(), value.words.end());
                    value.words.erase (std::unique (value.words.begin(), value.words.end()), value.words.end());
                    if (value.words.size() > maxValueWords)
                    {
                        value.wordsKnown = false;
                        value.words.clear();
                    }
                    a = b - 1;
                }
                argumentValues.push_back (std::move (value));
            }
            count.stack.pop_back();
            --named.counting;
            if (! argumentValues.empty() && ! argumentValues.back().nonEmpty)
                argumentValues.pop_back();
        }

        Least inner;
        const bool calleeGlued = end == size && gluedAtEnd;
        if (! named.plainParameters)
            return stop();
        if (argumentValues.size() == parameters.size())
        {
            // Parameters are replaced one after the other: an argument holding a later parameter's name
            // would have it replaced too.
            for (std::size_t p = 0; p + 1 < argumentValues.size(); ++p)
            {
                if (! argumentValues[p].wordsKnown)
                    return stop();
                for (const auto later : argumentValues[p].words)
                    if (std::find (parameters.begin() + static_cast<std::ptrdiff_t> (p) + 1, parameters.end(), later) != parameters.end())
                        return stop();
            }
            inner = countCall (found, &argumentValues, calleeGlued, count, depth + 1);
        }
        else
            inner = countCall (found, nullptr, calleeGlued, count, depth + 1);
        addUses (least, inner.uses, inner.usesKept);
        addUses (least, { found }, true);
        add (inner.bytes);
        if (! inner.complete)
            return stop();
        i = end;
        afterMatch = end;
    }
    return least;
}

MacroExpander::Least MacroExpander::countCall (int index, const std::vector<ArgumentValue>* values, bool gluedAtEnd, Count& count, int depth)
{
    auto& entry = entries[static_cast<std::size_t> (index)];

    // Under the same macros being counted, the same call counts the same: a macro that uses the one
    // before it twice is counted once per level.
    std::string key = std::to_string (index);
    key += gluedAtEnd ? '+' : '-';
    for (const int active : count.stack)
        key += std::to_string (active) + ",";
    if (values != nullptr)
        for (const auto& value : *values)
        {
            key += '|' + std::to_string (value.bytes) + (value.complete ? "c" : "i") + (value.nonEmpty ? "n" : "e");
            if (! value.usesKept)
                key += '!';
            for (const int use : value.uses)
                key += std::to_string (use) + ".";
            if (! value.wordsKnown)
                key += '?';
            for (const auto word : value.words)
                key += std::string (word) + " ";
        }
    else
        key += "|none";
    if (auto known = count.known.find (key); known != count.known.end())
        return known->second;

    ++entry.counting;
    count.stack.push_back (index);
    const auto least = countText (entry.replacement, values != nullptr ? &entry.symbol->parameters : nullptr, values, gluedAtEnd,
                                  count, depth + 1, index, false);
    count.stack.pop_back();
    --entry.counting;
    count.known.emplace (std::move (key), least);
    return least;
}

bool MacroExpander::anyHidden (const std::vector<int>& indices) const
{
    for (const int index : indices)
        if (entries[static_cast<std::size_t> (index)].hidden > 0)
            return true;
    return false;
}

bool MacroExpander::append (std::string& out, std::string_view text)
{
    if (producedBytes + text.size() > outputLimit)
    {
        out.append (text.substr (0, outputLimit - producedBytes));
        producedBytes = outputLimit;
        overLimit = true;
        return false;
    }
    out.append (text);
    producedBytes += text.size();
    return true;
}

void MacroExpander::popFrame (std::string& out, bool completed)
{
    // An object-like macro's expansion that depended on nothing around it is kept and reused: a chain
    // of macros that each use the one before twice then costs copies, not a walk of every level.
    constexpr std::size_t maxKeptExpansion = 4u << 20;

    auto& frame = frames.back();
    if (frame.symbol >= 0)
    {
        auto& entry = entries[static_cast<std::size_t> (frame.symbol)];
        --entry.hidden;
        if (completed && frame.cacheable && ! entry.symbol->functionLike && ! entry.hasExpansion
            && out.size() >= frame.recordFrom && out.size() - frame.recordFrom <= maxKeptExpansion)
        {
            entry.hasExpansion = true;
            entry.expansion = out.substr (frame.recordFrom);
            entry.uses = frame.uses;
        }
        if (frames.size() > 1)
        {
            auto& parent = frames[frames.size() - 2];
            parent.uses.insert (parent.uses.end(), frame.uses.begin(), frame.uses.end());
            parent.uses.push_back (frame.symbol);
            std::sort (parent.uses.begin(), parent.uses.end());
            parent.uses.erase (std::unique (parent.uses.begin(), parent.uses.end()), parent.uses.end());
        }
    }
    frames.pop_back();
}

int MacroExpander::peekBelow (std::size_t frameIndex) const
{
    for (std::size_t k = frameIndex; k-- > 0;)
    {
        const auto view = frames[k].view();
        if (frames[k].pos < view.size())
            return static_cast<unsigned char> (view[frames[k].pos]);
    }
    return -1;
}

std::vector<std::string> MacroExpander::collectAcrossFrames (std::string& out)
{
    // The list may begin or go on below the top frame (a replacement that ends in a macro's name takes
    // its arguments from the text after it); the frames it uses up are left when it closes, and a frame
    // whose end was looked past depends on its surroundings.
    std::vector<std::string> arguments;
    const std::size_t top = frames.size() - 1;
    std::size_t k = top;
    std::size_t p = frames[k].pos;
    auto next = [&]() -> int
    {
        for (;;)
        {
            const auto view = frames[k].view();
            if (p < view.size())
            {
                if (++scannedForArguments > maxScannedForArguments)
                {
                    overLimit = true;
                    return -1;
                }
                return static_cast<unsigned char> (view[p++]);
            }
            if (k == 0)
                return -1;
            frames[k].cacheable = false;
            --k;
            p = frames[k].pos;
        }
    };

    int c = next();
    while (c >= 0 && Lexer::isWhiteSpace (c))
        c = next();
    if (c != '(')
        return arguments;

    std::vector<std::string> collected;
    if (! readArguments (next, collected))
        return collected;  // unclosed: the names stay, nothing is consumed

    while (frames.size() - 1 > k)
        popFrame (out, false);
    frames.back().pos = p;
    return collected;
}

bool MacroExpander::expand (std::string_view text, std::string& out)
{
    if (overLimit)
        return false;

    frames.clear();
    for (auto& entry : entries)
        entry.hidden = 0;
    frames.push_back ({});
    frames.back().external = text;

    while (! frames.empty() && ! overLimit)
    {
        const std::size_t top = frames.size() - 1;
        const auto view = frames[top].view();
        const std::size_t start = frames[top].pos;
        const std::size_t size = view.size();
        if (start >= size)
        {
            popFrame (out, true);
            continue;
        }

        NameMatch match;
        for (std::size_t r = start; r < size && match.index < 0;)
        {
            if (! isMacroNameCharacter (view[r]))
            {
                ++r;
                continue;
            }
            const std::size_t runEnd = runEndFrom (view, r);

            // A name is whole when the characters around it, as the text now stands, are no word
            // characters: at a frame's edge they are those of the output before it or the text after it.
            const int before = r > start ? static_cast<unsigned char> (view[r - 1])
                                         : (top == 0 && start == 0) || out.empty() ? -1 : static_cast<unsigned char> (out.back());
            const int after = runEnd == size && top > 0 ? peekBelow (top) : -1;
            match = firstMatchInRun (view, r, runEnd, before, after, frames[top].symbol);
            r = runEnd;
        }
        if (overLimit)
            break;

        const int found = match.index;
        const std::size_t i = found >= 0 ? match.begin : size;
        const std::size_t wordEnd = match.end;
        if (! append (out, view.substr (start, i - start)))
            break;
        if (found < 0)
        {
            frames[top].pos = size;
            continue;
        }

        frames[top].pos = wordEnd;
        auto& entry = entries[static_cast<std::size_t> (found)];
        if (entry.hidden > 0)
        {
            if (warn && ! entry.warned)
                warn ("warning: recursive macro '" + entry.symbol->name + "'!\n");
            entry.warned = true;
            // What stays depends on the macros around: no frame's output is kept for reuse.
            for (auto& frame : frames)
                frame.cacheable = false;
            append (out, view.substr (i, wordEnd - i));
            continue;
        }

        if (entry.hasExpansion && ! anyHidden (entry.uses))
        {
            auto& uses = frames[top].uses;
            uses.insert (uses.end(), entry.uses.begin(), entry.uses.end());
            uses.push_back (found);
            std::sort (uses.begin(), uses.end());
            uses.erase (std::unique (uses.begin(), uses.end()), uses.end());
            append (out, entry.expansion);
            continue;
        }

        if (! entry.symbol->functionLike)
        {
            const std::size_t room = producedBytes < outputLimit ? outputLimit - producedBytes : 0;
            if (leastExpansion (found, 0) > room && leastExpansionHolds (entry))
            {
                overLimit = true;
                break;
            }
        }

        Frame frame;
        frame.symbol = found;
        if (entry.symbol->functionLike)
        {
            frame.owned = entry.replacement;
            frame.usesOwned = true;
            const auto arguments = collectAcrossFrames (out);
            if (arguments.size() == entry.symbol->parameters.size())
                for (std::size_t p = 0; p < arguments.size(); ++p)
                    frame.owned = substituteParameter (frame.owned, entry.symbol->parameters[p], arguments[p]);
            // The replacement is work, not output (a macro may drop its arguments): bounded on its own.
            // One that calls no other function-like macro only writes what it holds, each macro in it
            // counted where it is met: only a call can multiply what its arguments bring.
            if (frame.owned.size() > maxReplacementBytes
                || (entry.namesCalls && passesRoom (found, frame.owned, isMacroWordCharacter (static_cast<char> (std::max (0, peekBelow (frames.size())))))))
                overLimit = true;
        }
        else
            frame.external = entry.replacement;

        if (overLimit || ++framesPushed > maxFramesPushed)
        {
            overLimit = true;
            break;
        }
        frame.recordFrom = out.size();
        ++entry.hidden;
        frames.push_back (std::move (frame));
    }

    frames.clear();
    return ! overLimit;
}

} // namespace pglsl
