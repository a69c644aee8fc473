#include "Pglsl/Preprocessor/MacroExpansion.h"
#include "Pglsl/Syntax/Lexer.h"

namespace pglsl
{
namespace
{

// Hostile sources can make argument lists rescanned again and again ("F(F(F(..." without a closing
// parenthesis) and replacements that produce nothing: both are bounded per expander.
constexpr std::size_t maxScannedForArguments = 256u << 20;
constexpr std::size_t maxFramesPushed = 64u << 20;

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
    std::fill (std::begin (firstCharacters), std::end (firstCharacters), false);
    longestName = 0;
    for (const auto& [name, symbol] : visible)
    {
        if (symbol == nullptr || ! symbol->defined || name.empty())
            continue;
        byName.emplace (std::string_view (symbol->name), static_cast<int> (entries.size()));
        entries.push_back ({});
        entries.back().symbol = symbol;
        entries.back().replacement = symbol->body != nullptr ? symbol->body->toString() : std::string();
        firstCharacters[static_cast<unsigned char> (name[0])] = true;
        longestName = std::max (longestName, name.size());
    }
}

int MacroExpander::find (std::string_view word) const
{
    if (! firstCharacters[static_cast<unsigned char> (word[0])] || word.size() > longestName)
        return -1;
    auto found = byName.find (word);
    return found != byName.end() ? found->second : -1;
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

        int found = -1;
        std::size_t i = start;
        std::size_t wordEnd = start;
        while (i < size)
        {
            if (! isMacroWordCharacter (view[i]))
            {
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            while (j < size && isMacroWordCharacter (view[j]))
                ++j;

            // A word is whole when the characters around it, as the text now stands, are no word
            // characters: at a frame's edge they are those of the output before it or the text after it.
            const bool gluedBefore = i == start && ! (top == 0 && start == 0) && ! out.empty() && isMacroWordCharacter (out.back());
            const bool gluedAfter = j == size && top > 0 && isMacroWordCharacter (static_cast<char> (std::max (0, peekBelow (top))));
            if (! gluedBefore && ! gluedAfter && (found = find (view.substr (i, j - i))) >= 0)
            {
                wordEnd = j;
                break;
            }
            i = j;
        }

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
            if (frame.owned.size() > outputLimit)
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
