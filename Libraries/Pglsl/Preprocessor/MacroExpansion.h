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

/** Expands the defined macros of a symbol table in text runs, in one left-to-right scan: a replacement is
    scanned again where it stands, with the text after it, so it gives what repeated whole-word search and
    replace passes give; a macro met again inside its own replacement stays as written (reported once per
    name through 'warn'). Output and the scanning of argument lists are bounded per expander: past them the
    expansion stops and 'exceeded' tells so. One thread at a time. */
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
    };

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
    bool overLimit = false;

    std::unordered_map<std::string_view, int> byName;
    std::vector<Entry> entries;
    bool firstCharacters[256] = {};
    std::size_t longestName = 0;
    std::vector<Frame> frames;
};

} // namespace pglsl
