#include "Zek/Core/StateTextParser.h"

#include "Zek/Core/StateCodecSupport.h"
#include "Zek/Core/StateReaderMemory.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Utf8Validation.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zek
{

namespace
{
    /** A set of bytes as a lookup table, built at compile time. */
    struct ByteSet
    {
        constexpr explicit ByteSet (const char* members) : table()
        {
            for (auto* p = members; *p != 0; ++p)
                table[(unsigned char) *p] = true;
        }

        constexpr bool contains (char c) const noexcept    { return table[(unsigned char) c]; }

        bool table[256];
    };

    constexpr ByteSet whitespaceBytes (" \t\r\n");
    // What ends an ordinary token: names, keywords, numbers, native pointers.
    constexpr ByteSet tokenEnds (" ,{}():=\t\r\n][");
    // Uid and version tokens stop at fewer bytes: a tab, colon, equals sign, parenthesis or bracket
    // stays inside them (and so makes them invalid rather than ending them).
    constexpr ByteSet shortTokenEnds (" ,{\r\n}");
    // A variable name: ASCII letters, digits and underscores, in any order.
    constexpr ByteSet variableNameBytes ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
    // What the parameters of a template instance may hold for their expression to be cached by its text:
    // names, nesting and separators only. Anything else (texts, uids, references, numbers with signs...)
    // is parsed every time, so that each occurrence reports its own errors and registers its own uids.
    constexpr ByteSet cacheableParameterBytes ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                               "_.' \t\r\n,=:(){}[]");

    constexpr bool isDigit (char c) noexcept          { return c >= '0' && c <= '9'; }

    /** The value of each lower-case hexadecimal digit, and 255 for every other byte. */
    struct HexDigitTable
    {
        constexpr HexDigitTable() : values()
        {
            for (auto& v : values)
                v = 255;

            for (int c = '0'; c <= '9'; ++c)
                values[c] = (unsigned char) (c - '0');

            for (int c = 'a'; c <= 'f'; ++c)
                values[c] = (unsigned char) (c - 'a' + 10);
        }

        unsigned char values[256];
    };

    constexpr HexDigitTable lowerHexDigits;
    constexpr bool isLowerHexDigit (char c) noexcept  { return isDigit (c) || (c >= 'a' && c <= 'f'); }
    constexpr bool isAsciiLetter (char c) noexcept    { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    /** A run of bytes of the text: tokens are never copied unless a value needs their text. */
    struct Token
    {
        const char* start = nullptr;
        size_t size = 0;

        template <size_t n>
        bool is (const char (&word)[n]) const noexcept
        {
            return size == n - 1 && std::memcmp (start, word, n - 1) == 0;
        }

        char operator[] (size_t i) const noexcept   { return start[i]; }

        juce::String toString() const               { return codec::makeText (start, size); }
    };

    /** Decimal digits into a non-negative magnitude that saturates at limit. False on any other byte. */
    bool readSaturatedDecimal (const char* p, const char* end, juce::uint64 limit, juce::uint64& result) noexcept
    {
        juce::uint64 value = 0;

        for (; p != end; ++p)
        {
            if (! isDigit (*p))
                return false;

            auto digit = (juce::uint64) (*p - '0');
            value = (value > (limit - digit) / 10) ? limit : value * 10 + digit;
        }

        result = value;
        return true;
    }

    /** "-" followed by digits (possibly none) or digits alone, clamped to the 64-bit range. */
    bool readSignedDecimal (const char* p, const char* end, bool allowBareMinus, juce::int64& result) noexcept
    {
        const bool negative = (p != end && *p == '-');

        if (negative)
        {
            ++p;

            if (p == end && ! allowBareMinus)
                return false;
        }

        constexpr auto maxPositive = (juce::uint64) std::numeric_limits<juce::int64>::max();
        juce::uint64 magnitude = 0;

        if (! readSaturatedDecimal (p, end, negative ? maxPositive + 1 : maxPositive, magnitude))
            return false;

        if (! negative)
            result = (juce::int64) magnitude;
        else if (magnitude > maxPositive)
            result = std::numeric_limits<juce::int64>::min();
        else
            result = -(juce::int64) magnitude;

        return true;
    }

    /** Integer tokens: only digits, or "-" followed only by digits (a lone "-" is 0). */
    bool parseIntegerToken (const Token& t, juce::int64& result) noexcept
    {
        return readSignedDecimal (t.start, t.start + t.size, true, result);
    }

    /** "nil" (uid 0) or "@" followed by lower-case hexadecimal digits; beyond 16 digits the last 16 count. */
    bool parseUidToken (const Token& t, juce::uint64& result) noexcept
    {
        if (t.is ("nil"))
        {
            result = 0;
            return true;
        }

        if (t.size < 2 || t[0] != '@')
            return false;

        juce::uint64 value = 0;

        for (size_t i = 1; i < t.size; ++i)
        {
            const auto digit = lowerHexDigits.values[(unsigned char) t[i]];

            if (digit > 15)
                return false;

            value = (value << 4) | digit;
        }

        result = value;
        return true;
    }

    /** "#" followed by decimal digits (none gives 0). The writer writes negative versions, so "#-" with
        at least one digit is read too. */
    bool parseVersionToken (const Token& t, juce::int64& result) noexcept
    {
        if (t.size == 0 || t[0] != '#')
            return false;

        return readSignedDecimal (t.start + 1, t.start + t.size, false, result);
    }

    /** Exactly one ".", only bytes of "0123456789.-+e", at most one "e", two "-" and two "+". */
    bool isRealToken (const Token& t) noexcept
    {
        int dots = 0, exponents = 0, minuses = 0, pluses = 0;

        for (size_t i = 0; i < t.size; ++i)
        {
            switch (t[i])
            {
                case '.': ++dots; break;
                case 'e': ++exponents; break;
                case '-': ++minuses; break;
                case '+': ++pluses; break;
                default:  if (! isDigit (t[i])) return false; break;
            }
        }

        return dots == 1 && exponents <= 1 && minuses <= 2 && pluses <= 2;
    }

    /** Up to 15 decimal digits as an integer, over the power of ten of those after the point: the
        integer and the power are both exact doubles, so one division rounds the quotient once, to the
        double nearest the decimal, as the full conversion does. */
    double exactQuotient (juce::uint64 digits, size_t fractionDigits) noexcept
    {
        static constexpr double powersOfTen[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
        jassert (digits < 1000000000000000ull && fractionDigits <= 15);
        return (double) digits / powersOfTen[fractionDigits];
    }

    /** Reads the longest prefix that forms a decimal number, as the C library's decimal conversion
        does, but without consulting the locale: a comma locale must not change what a document says.
        A token without such a prefix reads as 0.0; values too large become an infinity, values too
        small zero. */
    double convertRealToken (const Token& t) noexcept
    {
        const char* s = t.start;
        const size_t n = t.size;
        size_t i = 0;
        bool negative = false;

        if (i < n && (s[i] == '+' || s[i] == '-'))
            negative = (s[i++] == '-');

        const size_t mantissaStart = i;
        size_t integerDigits = 0, fractionDigits = 0;

        while (i < n && isDigit (s[i]))
            ++i, ++integerDigits;

        if (i < n && s[i] == '.')
            for (++i; i < n && isDigit (s[i]); ++i)
                ++fractionDigits;

        if (integerDigits + fractionDigits == 0)
            return 0.0;

        size_t end = i;
        size_t exponentDigitsStart = 0;

        if (i < n && s[i] == 'e')
        {
            size_t j = i + 1;

            if (j < n && (s[j] == '+' || s[j] == '-'))
                ++j;

            size_t k = j;

            while (k < n && isDigit (s[k]))
                ++k;

            if (k > j)
            {
                exponentDigitsStart = j;
                end = k;
            }
        }

        if (exponentDigitsStart == 0 && integerDigits + fractionDigits <= 15)
        {
            juce::uint64 digits = 0;

            for (size_t k = mantissaStart; k < end; ++k)
                if (s[k] != '.')
                    digits = digits * 10 + (juce::uint64) (s[k] - '0');

            const auto quotient = exactQuotient (digits, fractionDigits);
            return negative ? -quotient : quotient;
        }

        double value = 0.0;
        auto result = std::from_chars (s + mantissaStart, s + end, value, std::chars_format::general);

        if (result.ec == std::errc::result_out_of_range)
        {
            // Out of range means a magnitude far above or far below 1: find which from the position of
            // the first significant digit and the written exponent.
            juce::int64 magnitude = 0;
            size_t firstSignificant = mantissaStart;

            while (firstSignificant < mantissaStart + integerDigits && s[firstSignificant] == '0')
                ++firstSignificant;

            if (firstSignificant < mantissaStart + integerDigits)
            {
                magnitude = (juce::int64) (mantissaStart + integerDigits - firstSignificant);
            }
            else
            {
                size_t p = mantissaStart + integerDigits + 1;

                while (p < end && s[p] == '0')
                    ++p, --magnitude;
            }

            if (exponentDigitsStart != 0)
            {
                juce::int64 exponent = 0;
                readSignedDecimal (s[exponentDigitsStart - 1] == '-' ? s + exponentDigitsStart - 1 : s + exponentDigitsStart,
                                   s + end, false, exponent);
                // Both terms are far from the 64-bit limits after halving, so the sum cannot overflow.
                magnitude = magnitude / 2 + exponent / 2;
            }

            // As the C library's conversion gives: too large is an infinity (which the writer writes
            // "0.0"; the largest finite double is the one written "+oo"), too small zero.
            value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }

        return negative ? -value : value;
    }

    /** Whether every byte of a token is ASCII. */
    bool isAscii (const Token& t) noexcept
    {
        unsigned char allBytes = 0;

        for (size_t i = 0; i < t.size; ++i)
            allBytes |= (unsigned char) t[i];

        return (allBytes & 0x80) == 0;
    }

    /** A name token of a class expression: starts with an ASCII letter and is no keyword. */
    bool isClassName (const Token& t) noexcept
    {
        return t.size > 0 && isAsciiLetter (t[0])
                && ! (t.is ("nil") || t.is ("void") || t.is ("true") || t.is ("false"));
    }
}

//==============================================================================
struct StateTextParser::Implementation
{
    /** What the bytes are: a text's own bytes, or the raw bytes of a stream, which JUCE reads as
        Windows-1252 text when they are not UTF-8 as it checks UTF-8. */
    enum class Bytes { ofText, ofStream };

    Implementation (ExecutionContext& c, const juce::String& t, const juce::String& name, juce::InputStream* side)
        : text (t), streamName (name), data (text.toRawUTF8()), length (std::strlen (data)), numBytes (length),
          sideStream (side), context (c)
    {
    }

    /** Parses size bytes where they are (up to the first 0 byte among them); they must outlive the parser. */
    Implementation (ExecutionContext& c, const char* bytes, size_t size, Bytes what, const juce::String& name,
                    juce::InputStream* side)
        : streamName (name), data (bytes), length (lengthBeforeZero (bytes, size)), numBytes (size),
          bytesOfStream (what == Bytes::ofStream), sideStream (side), context (c)
    {
    }

    ~Implementation()
    {
        dropPendingVariables (0);
    }

    //==============================================================================
    bool parseDocument (State& target)
    {
        // The bytes that the parse keeps (strings and class names) are checked as they are read; the
        // whole text is checked only when the parse fails (see reportError). A parse that went on
        // after an error (one that unwinds through an alternative) fails all the same.
        bool ok = parseValue (target, 0) && ! errorReported;

        if (ok)
        {
            skipWhitespace();

            if (position < length)
            {
                reportError ("Unexpected expression at the end of state: " + getLocationText());
                ok = false;
            }
        }

        if (! ok && ! errorReported)
            reportError ("Expected a value.");

        return ok;
    }

    const ClassExpression* parseWholeClassExpression()
    {
        if (! checkWellFormedText())
            return nullptr;

        skipWhitespace();
        auto* expression = parseClassExpression (0);

        if (expression == nullptr)
            return nullptr;

        skipWhitespace();
        return position == length ? expression : nullptr;
    }

    /** True when a parse of a stream's bytes failed on bytes that JUCE would not have read as they are:
        the text that JUCE makes of them is to be parsed instead (nothing was reported). */
    bool needsDecodedText() const noexcept      { return decodedTextNeeded; }

private:
    // The text whose bytes are parsed (when they are a text's).
    juce::String text, streamName;
    const char* data;
    // The bytes up to the first 0 byte, and all of them.
    size_t length, numBytes;
    size_t position = 0;
    // Bytes of a stream are parsed as they arrived, on the assumption that they are UTF-8, which is
    // confirmed for every byte that a parse that succeeds keeps (strings and names), and which JUCE's
    // own check confirms or denies when a parse fails.
    bool bytesOfStream = false, decodedTextNeeded = false;
    static constexpr size_t notChecked = std::numeric_limits<size_t>::max();
    size_t firstInvalidByte = notChecked;
    static constexpr const char* invalidTextMessage = "Unexpected text that is not valid UTF-8";
    juce::InputStream* sideStream;
    ExecutionContext& context;
    // Set by the first error. Every error means that the whole parse fails, so once it is set no other
    // alternative is tried: the parse unwinds at once.
    bool errorReported = false;
    std::string unescaped;
    StateReaderMemory memory;
    // A variable of a list that is not made yet: its name (empty for no name) and its value, a State
    // that no handle holds yet. parseList or dropPendingVariables hands each value on exactly once.
    struct PendingVariable
    {
        PendingVariable (const juce::String& n, State* v) noexcept : name (n), value (v) {}

        juce::String name;
        State* value;
    };

    std::vector<PendingVariable> pendingVariables;
    // The name of a pending variable that has none.
    const juce::String noName;

    // Documents repeat the same few variable and class names many times: each distinct name is made
    // into a text (and a plain class expression is looked up in the registry) once per parse. The keys
    // point into the parser's own copy of the text.
    static constexpr size_t maxCachedNames = 4096;
    // Direct-mapped: a slot holds the last name of its hash (names are short: a cheap hash will do).
    struct NameSlot
    {
        std::string_view key;
        juce::String text;
        // The plain class expression of the name once it has been a class name, else null.
        const ClassExpression* plainExpression = nullptr;
    };

    // A short text (a class expression, one variable) has room for only a few names: its table is
    // sized to it, so that the many short parses a program makes at start do not each clear a large one.
    static constexpr size_t minNameSlots = 16, maxNameSlots = 1024;
    size_t numNameSlots = 0;
    std::unique_ptr<NameSlot[]> nameSlots;

    static size_t getNumNameSlotsFor (size_t textLength) noexcept
    {
        auto slots = minNameSlots;

        while (slots < maxNameSlots && slots * 4 < textLength)
            slots *= 2;

        return slots;
    }

    /** From the first and last bytes and the length, read a few at a time (never past the name): a
        slot's key is compared whole anyway. */
    static size_t hashOfName (std::string_view bytes) noexcept
    {
        const auto* p = bytes.data();
        const auto n = bytes.size();
        juce::uint64 a = 0, b = 0;

        if (n >= 8)
        {
            std::memcpy (&a, p, 8);
            std::memcpy (&b, p + n - 8, 8);
        }
        else if (n >= 4)
        {
            juce::uint32 x, y;
            std::memcpy (&x, p, 4);
            std::memcpy (&y, p + n - 4, 4);
            a = x;
            b = y;
        }
        else if (n > 0)
        {
            a = (juce::uint64) (unsigned char) p[0] | (juce::uint64) (unsigned char) p[n / 2] << 8
                  | (juce::uint64) (unsigned char) p[n - 1] << 16;
        }

        // One multiplication: its high bits depend on every bit of the word, and the slots are few.
        const auto word = a ^ (b << 31 | b >> 33) ^ ((juce::uint64) n << 56);
        return codec::fibonacciSlot (word, 24);
    }

    /** From every byte, a word at a time: short strings that differ only in the middle ("clip 1",
        "clip 2"...) must not share a slot. */
    static size_t hashOfText (std::string_view bytes) noexcept
    {
        const auto* p = bytes.data();
        const auto n = bytes.size();

        if (n < 8)
            return hashOfName (bytes);

        juce::uint64 h = n * codec::fibonacciMultiplier, word;

        for (size_t i = 0; i + 8 < n; i += 8)
        {
            std::memcpy (&word, p + i, 8);
            h = (h ^ word) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }

        std::memcpy (&word, p + n - 8, 8);
        h = (h ^ word) * 0xc2b2ae3d27d4eb4full;
        return (size_t) (h ^ (h >> 29));
    }

    std::unordered_map<std::string_view, const ClassExpression*> plainExpressions;

    // Template instances repeat too ("OwnedVector(Layer)" on every layer): one whose parameters are
    // plain names and nesting is parsed and interned once per parse, keyed by its text from the name to
    // the closing parenthesis. A hit is used only at a depth no deeper than the one it was parsed at,
    // where the same parse would succeed the same way.
    struct CachedTemplate
    {
        const ClassExpression* expression;
        int depth;
    };

    static constexpr size_t maxCacheableTemplateLength = 512;

    // Short string values by their raw text between the quotes. Direct-mapped: a slot holds the last
    // string of its hash, so distinct strings only replace each other.
    struct TextSlot
    {
        std::string_view raw;
        juce::String text;
    };

    static constexpr size_t numTextSlots = 512, maxCachedTextSize = 64;
    std::unique_ptr<TextSlot[]> textSlots;

    // Whether the slots of texts pay in this document. Where string values are nearly all new, a slot
    // only adds a copy of each text and the release of the one it replaces: each value found in its
    // slot earns a credit and each one put there takes one, and without credit the texts are made on
    // their own, a few going through the slots again now and then.
    int textCredit = maxTextCredit, textsSinceLooking = 0;
    static constexpr int maxTextCredit = 64, textProbe = 16, textsBetweenProbes = 256;

    bool shouldLookUpTexts() noexcept
    {
        if (textCredit > 0)
            return true;

        if (++textsSinceLooking < textsBetweenProbes)
            return false;

        textsSinceLooking = 0;
        textCredit = textProbe;
        return true;
    }
    std::unordered_map<std::string_view, CachedTemplate> templateInstances;

    // The template instances met last, by a hash of their text, in front of the map: direct-mapped.
    struct TemplateSlot
    {
        std::string_view key;
        CachedTemplate cached;
    };

    static constexpr size_t numTemplateSlots = 64;
    TemplateSlot templateSlots[numTemplateSlots] = {};

    TemplateSlot& getTemplateSlot (std::string_view key) noexcept
    {
        return templateSlots[hashOfText (key) & (numTemplateSlots - 1)];
    }

    const CachedTemplate* findTemplateInstance (std::string_view key)
    {
        auto& slot = getTemplateSlot (key);

        if (slot.key.data() != nullptr && codec::sameBytes (slot.key, key))
            return &slot.cached;

        auto found = templateInstances.find (key);

        if (found == templateInstances.end())
            return nullptr;

        slot = { key, found->second };
        return &slot.cached;
    }

    void rememberTemplateInstance (std::string_view key, CachedTemplate cached)
    {
        templateInstances[key] = cached;
        getTemplateSlot (key) = { key, cached };
    }

    /** The index of the parenthesis that closes the one at open, when everything between is cacheable;
        else 0. */
    size_t findCacheableTemplateEnd (size_t open) const noexcept
    {
        int nesting = 0;
        const auto end = std::min (length, open + maxCacheableTemplateLength);

        for (auto i = open + 1; i < end; ++i)
        {
            const auto c = data[i];

            if (! cacheableParameterBytes.contains (c))
                return 0;

            if (c == '(' || c == '{' || c == '[')
                ++nesting;
            else if (c == ')' || c == '}' || c == ']')
                if (--nesting < 0)
                    return c == ')' ? i : 0;
        }

        return 0;
    }

    NameSlot& getNameSlot (const Token& token)
    {
        const std::string_view key (token.start, token.size);

        if (nameSlots == nullptr)
        {
            numNameSlots = getNumNameSlotsFor (length);
            nameSlots.reset (new NameSlot[numNameSlots]);
        }

        // Two ways, the name used last in the first: a document's names are few, but any hundred of
        // them put a few pairs into the same slot, which would then make a new text of each at
        // nearly every use.
        auto* pair = &nameSlots[hashOfName (key) & (numNameSlots - 2)];

        if (pair[0].key.data() != nullptr && codec::sameBytes (pair[0].key, key))
            return pair[0];

        // A slot's key is its own text, whose bytes stay where they are when the slot moves.
        if (pair[1].key.data() != nullptr && codec::sameBytes (pair[1].key, key))
        {
            std::swap (pair[0], pair[1]);
            return pair[0];
        }

        // The key is the slot's own text: the place in the document where the name was first read
        // is long out of the cache by the time the name comes again.
        pair[1] = std::move (pair[0]);
        pair[0].text = token.toString();
        pair[0].key = { pair[0].text.toRawUTF8(), key.size() };
        pair[0].plainExpression = nullptr;
        return pair[0];
    }

    juce::String getNameText (const Token& token)
    {
        return getNameSlot (token).text;
    }

    const ClassExpression* getPlainExpression (const Token& token)
    {
        // The name's slot keeps the expression of the name last seen there; names that share a slot
        // still find theirs in the map.
        auto& slot = getNameSlot (token);

        if (slot.plainExpression != nullptr)
            return slot.plainExpression;

        const std::string_view key (token.start, token.size);
        auto found = plainExpressions.find (key);

        if (found != plainExpressions.end())
            return slot.plainExpression = found->second;

        juce::String refused;
        auto* expression = ClassExpression::fromNameRead (slot.text, refused);

        if (expression == nullptr)
            return reportRefusedName (token, refused);

        if (plainExpressions.size() < maxCachedNames)
            plainExpressions.emplace (key, expression);

        return slot.plainExpression = expression;
    }

    /** Null; a name refused past the limit on names read from outside is an error located at it. */
    const ClassExpression* reportRefusedName (const Token& name, const juce::String& refused)
    {
        if (refused.isNotEmpty())
        {
            position = (size_t) (name.start - data);
            reportError (refused + ".");
        }

        return nullptr;
    }

    /** Texts reach States, names and class names, and through them the binary syntax, whose reader
        refuses what is not well-formed UTF-8 (overlong forms, encoded surrogates): such a text is
        refused here too, located at its first bad byte. */
    bool checkWellFormedText()
    {
        if (findFirstInvalidByte() == length)
            return true;

        reportError (invalidTextMessage);
        return false;
    }

    /** The first byte of the text that does not begin a well-formed sequence, or length; the text is
        checked once. */
    size_t findFirstInvalidByte() noexcept
    {
        if (firstInvalidByte == notChecked)
            firstInvalidByte = utf8::findInvalidByte (data, length);

        return firstInvalidByte;
    }

    /** Whether bytes that the parse keeps are well formed; a bad run is reported (reportError locates
        the text's first bad byte). */
    bool checkKeptBytes (const char* bytes, size_t size, bool mayHoldOtherThanAscii)
    {
        if (! mayHoldOtherThanAscii || utf8::isWellFormed (bytes, size))
            return true;

        reportError (invalidTextMessage);
        return false;
    }

    /** Whether a class expression at a value of this depth stays within what the binary reader takes
        (see ClassExpression::getBinaryDepthCost), so that whatever the text reader accepts reads back
        from the binary syntax. The text depth of a value inside class parameters is never more than its
        binary depth, and an expression around those parameters is checked with their cost. */
    static bool fitsNestingLimit (int depth, juce::int64 depthCost, juce::int64 frameCost) noexcept
    {
        return depth + depthCost <= State::maxNestingDepth && 1 + frameCost <= State::maxNestingDepth;
    }

    /** The whole cost of an expression, checked where it becomes the class or the value of a State:
        even a plain name costs a level (its empty qualifier field), and an expression inside template
        parameters costs more than it does alone. An error located at start when it does not fit. */
    bool fitsBinaryReader (const ClassExpression& expression, int depth, size_t start)
    {
        if (fitsNestingLimit (depth, expression.getBinaryDepthCost(), expression.getBinaryFrameCost()))
            return true;

        position = start;
        reportClassNesting();
        return false;
    }

    void reportClassNesting()
    {
        reportError ("Class expression nested deeper than " + juce::String (State::maxNestingDepth) + " levels.");
    }

    //==============================================================================
    bool atByte (char c) const noexcept     { return position < length && data[position] == c; }

    // The scans below step through a local copy of the position: a store to the member at every
    // byte (the compiler cannot tell that the bytes read do not alias it) would cost more than the
    // test of the byte.

    void skipWhitespace() noexcept
    {
        auto p = position;

        while (p < length && whitespaceBytes.contains (data[p]))
            ++p;

        position = p;
    }

    /** skipWhitespace before an entry of a list or the "}" that closes it. In a written document that
        is a line break and the spaces that indent the line, half of all its bytes: runs of spaces are
        skipped eight at a time. */
    void skipLineIndent() noexcept
    {
        constexpr juce::uint64 spaces = 0x2020202020202020ull;
        auto p = position;

        while (p < length)
        {
            if (length - p >= 8 && data[p] == ' ')
            {
                juce::uint64 word;
                std::memcpy (&word, data + p, 8);
                const auto different = juce::ByteOrder::swapIfBigEndian (word) ^ spaces;

                if (different == 0)
                {
                    p += 8;
                    continue;
                }

                // The spaces before the first other byte; that byte is looked at below.
                p += (size_t) codec::countTrailingZeros (different) / 8;
            }

            if (! whitespaceBytes.contains (data[p]))
                break;

            ++p;
        }

        position = p;
    }

    /** Skips whitespace, then reads a non-empty token and the whitespace after it. On failure the
        position is left after the leading whitespace: callers restore their own saved position. */
    bool readToken (Token& token, const ByteSet& ends) noexcept
    {
        skipWhitespace();
        const auto start = position;
        auto p = start;

        while (p < length && ! ends.contains (data[p]))
            ++p;

        if (p == start)
            return false;

        token.start = data + start;
        token.size = p - start;
        position = p;
        skipWhitespace();
        return true;
    }

    //==============================================================================
    /** One value: optional class prefix, uid and version, then a body. Reports and returns false when
        no value is there. */
    bool parseValue (State& target, int depth)
    {
        // The body's first attempts all start after the blanks; skipping them here means that every
        // error is located at a byte that is not whitespace.
        skipWhitespace();

        if (depth > State::maxNestingDepth)
        {
            reportError ("Value nested deeper than " + juce::String (State::maxNestingDepth) + " levels.");
            return false;
        }

        if (atByte ('\''))
        {
            auto saved = position;
            ++position;
            skipWhitespace();

            if (auto* expression = parseClassExpression (depth))
            {
                if (! fitsBinaryReader (*expression, depth, saved))
                    return false;

                target.setClassExpression (expression);
            }
            else if (errorReported)
                return false;
            else
                position = saved;
        }

        if (atByte ('n') || atByte ('@'))
        {
            juce::uint64 uid = 0;

            if (readUidToken (uid))
                target.uid = uid;
        }

        if (atByte ('#'))
        {
            auto saved = position;
            Token token;
            juce::int64 version = 0;

            if (readToken (token, shortTokenEnds) && parseVersionToken (token, version))
                target.setVersion (version);
            else
                position = saved;
        }

        return parseBody (target, depth);
    }

    bool parseBody (State& target, int depth)
    {
        // What no token can begin with is tried first: a string, a list, an owned or weak pointer, a
        // buffer. A failed attempt falls back to the full order below, which ends in the same error.
        if (position < length)
        {
            const auto first = data[position];
            const auto second = position + 1 < length ? data[position + 1] : 0;

            if (first == '"' && parseString (target))
                return true;

            if (first == '{')
                return parseVariablesBody (target, depth);

            if (first == '=' && second == '>')
                return parseOwnedPointer (target, depth);

            if (first == '-' && second == '>' && parseWeakPointer (target))
                return true;

            if ((isDigit (first) || first == '-') && parsePlainNumber (target))
                return true;

            if ((first == 't' || first == 'f') && parseBooleanWord (target))
                return true;
        }

        const auto start = position;
        Token token;
        const bool hasToken = readToken (token, tokenEnds);

        if (hasToken)
        {
            if (token.is ("void"))
                return true;

            if (token.is ("true") || token.is ("True") || token.is ("false") || token.is ("False"))
            {
                StateBuilder::placeBoolean (target, token[0] == 't' || token[0] == 'T');
                return true;
            }

            juce::int64 integer = 0;

            if (parseIntegerToken (token, integer))
            {
                StateBuilder::placeInteger (target, integer);
                return true;
            }

            if (token.is ("+oo") || token.is ("-oo"))
            {
                auto largest = std::numeric_limits<double>::max();
                target.setReal (token[0] == '-' ? -largest : largest);
                return true;
            }

            if (isRealToken (token))
            {
                StateBuilder::placeReal (target, convertRealToken (token));
                return true;
            }

            position = start;
        }

        if (parseString (target) || parseWeakPointer (target))
            return true;

        if (atByte ('=') && position + 1 < length && data[position + 1] == '>')
            return parseOwnedPointer (target, depth);

        if (parseBuffer (target))
            return true;

        if (atByte ('{'))
            return parseVariablesBody (target, depth);

        if (hasToken)
        {
            if (token.size >= 2 && token[0] == '0' && token[1] == 'x')
            {
                bool isNativePointer = true;

                for (size_t i = 2; i < token.size; ++i)
                    isNativePointer = isNativePointer && isLowerHexDigit (token[i]);

                if (isNativePointer)
                {
                    // An address means nothing outside the process that wrote it: the value is dropped.
                    position = (size_t) (token.start + token.size - data);
                    skipWhitespace();
                    return true;
                }
            }

            if (auto* expression = parseClassExpression (depth))
            {
                if (! fitsBinaryReader (*expression, depth, (size_t) (token.start - data)))
                    return false;

                target.setClassExpressionValue (expression);
                return true;
            }

            if (errorReported)
                return false;
        }

        position = start;
        reportError ("Expected a value.");
        return false;
    }

    /** The most common numbers, "12" or "-3.25" (a whole token, an optional minus sign, up to 18
        digits for an integer and up to 15 for a real), read in one pass into what the token rules
        below make of them. False, with the position unchanged, for anything else: exponents, plus
        signs, longer digit runs and other bytes take the full path. */
    bool parsePlainNumber (State& target) noexcept
    {
        auto p = position;
        const bool negative = data[p] == '-';

        if (negative)
            ++p;

        const auto integerStart = p;
        juce::uint64 digits = 0;

        for (; p < length && isDigit (data[p]); ++p)
            digits = digits * 10 + (juce::uint64) (data[p] - '0');

        const auto integerDigits = p - integerStart;
        const bool isReal = p < length && data[p] == '.';
        size_t fractionDigits = 0;

        if (isReal)
            for (++p; p < length && isDigit (data[p]); ++p, ++fractionDigits)
                digits = digits * 10 + (juce::uint64) (data[p] - '0');

        if (p < length && ! tokenEnds.contains (data[p]))
            return false;

        if (isReal)
        {
            if (integerDigits + fractionDigits == 0 || integerDigits + fractionDigits > 15)
                return false;

            const auto quotient = exactQuotient (digits, fractionDigits);
            StateBuilder::placeReal (target, negative ? -quotient : quotient);
        }
        else
        {
            if (integerDigits == 0 || integerDigits > 18)
                return false;

            StateBuilder::placeInteger (target, negative ? -(juce::int64) digits : (juce::int64) digits);
        }

        position = p;
        skipWhitespace();
        return true;
    }

    /** A double-quoted string; a backslash escapes the byte after it. Blanks after the opening quote
        are part of the string. */
    bool parseString (State& target)
    {
        if (! atByte ('"'))
            return false;

        const auto contentStart = position + 1;
        auto p = contentStart;
        bool hasEscapes = false;
        // The bytes of the string or'ed together: their top bit tells whether any is not ASCII.
        unsigned char allBytes = 0;

        while (p < length && data[p] != '"')
        {
            allBytes |= (unsigned char) data[p];

            if (data[p] == '\\')
            {
                hasEscapes = true;
                ++p;

                if (p < length)
                    allBytes |= (unsigned char) data[p];
            }

            ++p;
        }

        if (p >= length)
            return false;

        const auto contentEnd = p;
        position = p;

        if (! checkKeptBytes (data + contentStart, contentEnd - contentStart, (allBytes & 0x80) != 0))
            return false;

        ++position;
        skipWhitespace();

        // Short string values repeat (file names, enumerated words): equal ones share one text.
        const std::string_view raw (data + contentStart, contentEnd - contentStart);
        TextSlot* slot = nullptr;

        if (raw.size() <= maxCachedTextSize && shouldLookUpTexts())
        {
            if (textSlots == nullptr)
                textSlots.reset (new TextSlot[numTextSlots]);

            slot = &textSlots[hashOfText (raw) & (numTextSlots - 1)];

            if (slot->raw.data() != nullptr && codec::sameBytes (slot->raw, raw))
            {
                textCredit += textCredit < maxTextCredit ? 1 : 0;
                StateBuilder::placeText (target, slot->text);
                return true;
            }

            --textCredit;
        }

        auto text = raw;

        if (hasEscapes)
        {
            // Two backslashes stand for one and a backslash before a quote for the quote; any other
            // backslash is kept as written.
            unescaped.clear();

            for (auto i = contentStart; i < contentEnd; ++i)
            {
                if (data[i] == '\\' && i + 1 < contentEnd && (data[i + 1] == '\\' || data[i + 1] == '"'))
                    ++i;

                unescaped.push_back (data[i]);
            }

            text = { unescaped.data(), unescaped.size() };
        }

        if (slot != nullptr)
        {
            // A text written as it stands is compared against the slot's own text, which stays in the
            // cache while it is used; an escaped one against its bytes in the document.
            slot->text = codec::makeText (text.data(), text.size());
            slot->raw = hasEscapes ? raw : std::string_view (slot->text.toRawUTF8(), raw.size());
            StateBuilder::placeText (target, slot->text);
            return true;
        }

        memory.placeText (target, text.data(), text.size());
        return true;
    }

    bool parseWeakPointer (State& target)
    {
        if (! (atByte ('-') && position + 1 < length && data[position + 1] == '>'))
            return false;

        const auto saved = position;
        position += 2;
        juce::uint64 uid = 0;

        if (readUidToken (uid))
        {
            StateBuilder::placeWeakPointer (target, uid);
            return true;
        }

        position = saved;
        return false;
    }

    /** Skips whitespace, then reads a uid token (see parseUidToken) and the whitespace after it. The
        usual "@" and hexadecimal digits are read in one pass; "nil" and whatever else is there go
        through the token rules. False, with the position unchanged, when no uid is there. */
    bool readUidToken (juce::uint64& uid) noexcept
    {
        const auto saved = position;
        skipWhitespace();

        if (atByte ('@'))
        {
            auto p = position + 1;
            juce::uint64 value = 0;

            for (; p < length; ++p)
            {
                const auto digit = lowerHexDigits.values[(unsigned char) data[p]];

                if (digit > 15)
                    break;

                value = (value << 4) | digit;
            }

            // The token ends at the first byte that is no digit: valid only when that byte ends it.
            if (p == position + 1 || (p < length && ! shortTokenEnds.contains (data[p])))
            {
                position = saved;
                return false;
            }

            uid = value;
            position = p;
            skipWhitespace();
            return true;
        }

        Token token;

        if (readToken (token, shortTokenEnds) && parseUidToken (token, uid))
            return true;

        position = saved;
        return false;
    }

    /** "true" or "false" as a whole token, read without reading the token first. False, with the
        position unchanged, for anything else. */
    bool parseBooleanWord (State& target) noexcept
    {
        const bool isTrue = data[position] == 't';
        const size_t size = isTrue ? 4 : 5;

        if (length - position < size || std::memcmp (data + position, isTrue ? "true" : "false", size) != 0
             || (position + size < length && ! tokenEnds.contains (data[position + size])))
            return false;

        StateBuilder::placeBoolean (target, isTrue);
        position += size;
        skipWhitespace();
        return true;
    }

    bool parseOwnedPointer (State& target, int depth)
    {
        position += 2;
        auto child = StateBuilder::adopt (memory.makeState());

        if (! parseValue (*child, depth + 1))
            return false;

        StateBuilder::placeOwned (target, std::move (child));
        return true;
    }

    /** "[offset size]": the bytes come from the side stream when it holds them, else the buffer stays
        empty. */
    bool parseBuffer (State& target)
    {
        if (! atByte ('['))
            return false;

        const auto saved = position;
        ++position;
        Token offsetToken, sizeToken;
        juce::int64 offset = 0, size = 0;

        if (readToken (offsetToken, tokenEnds) && parseIntegerToken (offsetToken, offset) && offset >= 0
             && readToken (sizeToken, tokenEnds) && parseIntegerToken (sizeToken, size) && size >= 0
             && atByte (']'))
        {
            ++position;
            skipWhitespace();
            target.setType (State::Type::buffer);

            if (auto* buffer = target.getBuffer())
                readSideStreamBytes (*buffer, (juce::uint64) offset, (juce::uint64) size);

            return true;
        }

        position = saved;
        return false;
    }

    /** Fills buffer with size bytes at offset of the side stream, or leaves it empty when the stream
        does not hold them: no side stream, a range past its end (an offset and size whose sum
        overflows included), a failed positioning or a stream that delivers fewer bytes than it claims. */
    void readSideStreamBytes (StateBuffer& buffer, juce::uint64 offset, juce::uint64 size)
    {
        if (sideStream == nullptr || size == 0 || offset > std::numeric_limits<juce::uint64>::max() - size)
            return;

        const auto totalLength = sideStream->getTotalLength();

        if (totalLength < 0 || (juce::uint64) totalLength < offset + size
             || ! sideStream->setPosition ((juce::int64) offset))
            return;

        auto* bytes = static_cast<char*> (buffer.allocate (size));

        if (bytes == nullptr)
            return;

        juce::uint64 done = 0;

        while (done < size)
        {
            const auto chunk = (int) juce::jmin<juce::uint64> (size - done, 1u << 30);
            const auto delivered = sideStream->read (bytes + done, chunk);

            if (delivered <= 0)
                break;

            done += (juce::uint64) delivered;
        }

        if (done < size)
            buffer.clear();
    }

    /** "{", a list of variables and "}". Once the "{" has matched, the body is committed: what follows
        cannot be read as any other kind of value, so a failure inside fails the parse right there. */
    bool parseVariablesBody (State& target, int depth)
    {
        ++position;

        if (! parseList (target, depth))
            return false;

        skipWhitespace();

        if (atByte ('}'))
        {
            ++position;
            skipWhitespace();
            return true;
        }

        reportError ("Expected a value.");
        return false;
    }

    /** Variables separated by ",", stopping before "}" (so "{}" and a trailing comma are accepted).
        Adds them to target; false only when a variable's value failed (reported). */
    bool parseList (State& target, int depth)
    {
        // The entries wait on the stack of pending variables (nested lists stack theirs above them),
        // so that the list is made once, at its size, rather than grown entry by entry.
        const auto first = pendingVariables.size();

        if (! parseEntries (depth))
        {
            dropPendingVariables (first);
            return false;
        }

        const auto last = pendingVariables.size();

        if (last > first)
        {
            auto& list = memory.reserveVariables (target, target.getNumVariables() == 0 ? last - first : 0);

            for (auto i = first; i < last; ++i)
            {
                auto& pending = pendingVariables[i];
                // The entry's handle is made first: should the list fail to grow, it frees the value,
                // while the name is still released by dropPendingVariables.
                auto* value = pending.value;
                pending.value = nullptr;
                StateBuilder::appendEntry (list, std::move (pending.name), StateBuilder::adopt (value));
            }

            pendingVariables.erase (pendingVariables.begin() + (std::ptrdiff_t) first, pendingVariables.end());
        }

        return true;
    }

    /** Gives back the names and values of the pending variables from first on, and forgets them. */
    void dropPendingVariables (size_t first) noexcept
    {
        for (auto i = first; i < pendingVariables.size(); ++i)
            if (pendingVariables[i].value != nullptr)
                StateBuilder::adopt (pendingVariables[i].value).reset();

        pendingVariables.erase (pendingVariables.begin() + (std::ptrdiff_t) first, pendingVariables.end());
    }

    bool parseEntries (int depth)
    {
        for (;;)
        {
            skipLineIndent();

            if (atByte ('}'))
                return true;

            if (! parseVariable (depth))
                return false;

            skipWhitespace();

            if (! atByte (','))
                return true;

            ++position;
        }
    }

    /** An optional name and "=", then a value, added to the pending variables. */
    bool parseVariable (int depth)
    {
        const auto saved = position;
        NameSlot* name = nullptr;

        // A token that is a variable name, read in one pass: a run of name bytes that ends where a
        // token ends.
        skipWhitespace();
        const auto nameStart = position;
        auto nameEnd = nameStart;

        while (nameEnd < length && variableNameBytes.contains (data[nameEnd]))
            ++nameEnd;

        position = nameEnd;

        if (nameEnd > nameStart && (nameEnd == length || tokenEnds.contains (data[nameEnd])))
        {
            const Token token { data + nameStart, nameEnd - nameStart };
            skipWhitespace();

            if (atByte ('='))
            {
                name = &getNameSlot (token);
                ++position;
            }
        }

        if (name == nullptr)
            position = saved;

        // The entry is there before anything that it will own is made, so that nothing leaks when a
        // step throws. The name is copied before the value is parsed: the value's names may take over
        // its slot.
        auto& pending = pendingVariables.emplace_back (name != nullptr ? name->text : noName, nullptr);
        auto* value = memory.makeState();
        pending.value = value;
        return parseValue (*value, depth + 1);
    }

    //==============================================================================
    bool readClassName (Token& token)
    {
        const auto saved = position;

        if (readToken (token, tokenEnds) && isClassName (token))
            return checkKeptBytes (token.start, token.size, ! isAscii (token));

        position = saved;
        return false;
    }

    /** name "(" list ")" (a template instance) or a plain name, then any ":" name steps. Null when no
        name is there; the position is then unchanged. */
    const ClassExpression* parseClassExpression (int depth)
    {
        const auto saved = position;
        Token name;

        if (! readClassName (name))
            return nullptr;

        const auto afterName = position;
        const ClassExpression* expression = nullptr;

        if (atByte ('(') && ! parseTemplateInstance (name, depth, expression))
            return nullptr;

        if (expression == nullptr)
        {
            position = afterName;
            expression = getPlainExpression (name);
        }

        if (expression == nullptr)
        {
            position = saved;
            return nullptr;
        }

        return parseQualifiers (expression, depth);
    }

    /** The template parameters after a class name, at "(": sets expression to the instance (from
        the cache of instances read before when the same text was), or leaves it null when they do
        not make one (the name then stands alone). False after an error reported. */
    bool parseTemplateInstance (const Token& name, int depth, const ClassExpression*& expression)
    {
        const auto nameStart = (size_t) (name.start - data);
        const auto close = findCacheableTemplateEnd (position);
        const std::string_view key (name.start, close > 0 ? close + 1 - nameStart : 0);

        if (close > 0)
        {
            auto* found = findTemplateInstance (key);

            if (found != nullptr && depth <= found->depth)
            {
                position = close + 1;
                skipWhitespace();
                expression = found->expression;
            }
        }

        if (expression == nullptr)
        {
            ++position;
            // The parameters may be kept by the registry for the life of the process.
            const StateReaderMemory::HeapOnly heapOnly (memory);
            auto list = StateBuilder::adopt (new State());

            if (! parseList (*list, depth))
                return false;

            skipWhitespace();

            // Parameters that carry a class, uid or version, or hold a buffer, could not be written
            // back in this form.
            if (atByte (')') && list->getNumVariables() > 0 && ClassExpression::canBeParameters (*list))
            {
                const auto closedAt = position;
                ++position;
                skipWhitespace();
                juce::String refused;
                expression = ClassExpression::templateInstanceRead (getNameText (name), list->getNumVariables() == 1
                                                                                  ? list->getVariableValue (0)
                                                                                  : list,
                                                                    refused);

                if (expression == nullptr && refused.isNotEmpty())
                {
                    reportRefusedName (name, refused);
                    return false;
                }

                if (expression != nullptr && close > 0 && closedAt == close
                     && templateInstances.size() < maxCachedNames)
                    rememberTemplateInstance (key, { expression, depth });
            }
        }

        return true;
    }

    /** The chain of ":name" steps that qualify expression; the last expression read, or null after an
        error reported. */
    const ClassExpression* parseQualifiers (const ClassExpression* expression, int depth)
    {
        while (position < length)
        {
            const auto beforeColon = position;
            skipWhitespace();
            Token qualifiedName;

            if (! atByte (':'))
            {
                position = beforeColon;
                break;
            }

            const auto colon = position;
            ++position;

            if (! readClassName (qualifiedName))
            {
                if (errorReported)
                    return nullptr;

                position = beforeColon;
                break;
            }

            // Each step costs one level more than the expression it qualifies: the chain stops being
            // read, with an error, at the step that goes too deep.
            if (! fitsNestingLimit (depth, (juce::int64) expression->getBinaryDepthCost() + 1,
                                    (juce::int64) expression->getBinaryFrameCost() + 1))
            {
                position = colon;
                reportClassNesting();
                return nullptr;
            }

            juce::String refused;
            auto* qualified = ClassExpression::qualifiedRead (expression, getNameText (qualifiedName), refused);

            if (qualified == nullptr && refused.isNotEmpty())
                return reportRefusedName (qualifiedName, refused);

            if (qualified == nullptr)
            {
                position = beforeColon;
                break;
            }

            expression = qualified;
        }

        return expression;
    }

    //==============================================================================
    static size_t lengthBeforeZero (const char* bytes, size_t size) noexcept
    {
        const auto* zero = size > 0 ? static_cast<const char*> (std::memchr (bytes, 0, size)) : nullptr;
        return zero != nullptr ? (size_t) (zero - bytes) : size;
    }

    /** Whether JUCE reads the bytes as the UTF-8 they are (juce::String::createStringFromData), or
        decodes them as Windows-1252. */
    bool juceReadsBytesAsUtf8() const noexcept
    {
        return juce::CharPointer_UTF8::isValidString (data, (int) std::min (numBytes, (size_t) std::numeric_limits<int>::max()));
    }

    void reportError (const juce::String& message)
    {
        if (errorReported)
            return;

        errorReported = true;

        // A parse that succeeds has kept and checked every byte that is not ASCII, so only a parse
        // that fails needs to know whether the bytes were text at all.
        if (bytesOfStream && ! juceReadsBytesAsUtf8())
        {
            decodedTextNeeded = true;
            return;
        }

        // A text that is not well-formed UTF-8 is refused as such, at its first bad byte, whatever
        // else the parse found wrong with it (and wherever that was).
        if (findFirstInvalidByte() != length)
        {
            position = firstInvalidByte;
            context.error (getLocationText() + " => " + invalidTextMessage);
            return;
        }

        context.error (getLocationText() + " => " + message);
    }

    /** Where the parse stands. The line is the number of line feeds stepped onto: a line feed at the
        first byte of the text is never stepped onto, so it does not count, while the column and the
        quoted line are those of the current byte's own line. */
    juce::String getLocationText() const
    {
        juce::int64 line = 0;

        for (size_t i = 1; i <= position && i < length; ++i)
            if (data[i] == '\n')
                ++line;

        auto lineStart = position;

        while (lineStart > 0 && data[lineStart - 1] != '\n')
            --lineStart;

        auto lineEnd = position;

        while (lineEnd < length && data[lineEnd] != '\n')
            ++lineEnd;

        return "Stream: " + streamName
             + "\nLine: " + juce::String (line)
             + "\nColumn: " + juce::String ((juce::int64) (position - lineStart))
             + "\nEntire line in question: " + juce::String::fromUTF8 (data + lineStart, (int) (position - lineStart))
             + "[*Here*] " + juce::String::fromUTF8 (data + position, (int) (lineEnd - position)) + "\n";
    }
};

//==============================================================================
StateTextParser::StateTextParser (ExecutionContext& context, const juce::String& text, const juce::String& streamName,
                                  juce::InputStream* sideStream)
    : impl (std::make_unique<Implementation> (context, text, streamName, sideStream))
{
}

StateTextParser::~StateTextParser() = default;

StatePtr StateTextParser::parseDocument()
{
    auto result = StateBuilder::adopt (new State());
    return impl->parseDocument (*result) ? result : StatePtr();
}

bool StateTextParser::parseDocument (State& target)
{
    return impl->parseDocument (target);
}

const ClassExpression* StateTextParser::parseWholeClassExpression()
{
    return impl->parseWholeClassExpression();
}

//==============================================================================
StatePtr State::readFromText (ExecutionContext& context, const juce::String& text, const juce::String& streamName)
{
    auto result = StateTextParser (context, text, streamName).parseDocument();

    if (result == nullptr)
        context.error ("Could not parse value " + text.quoted());

    return result;
}

namespace
{
    bool startsWithUtf16ByteOrderMark (const juce::uint8* bytes, size_t size) noexcept
    {
        return size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff));
    }

    /** A UTF-16 text after its byte-order mark, decoded as juce::String::createStringFromData does,
        except that surrogate pairs become the characters they stand for. A lone surrogate is kept as it
        is, for the parser to refuse as malformed text. */
    juce::String decodeUtf16 (const juce::uint8* bytes, size_t size)
    {
        const bool littleEndian = bytes[0] == 0xff;
        const auto numUnits = size / 2 - 1;
        auto unitAt = [&] (size_t i) -> juce::uint32
        {
            const auto* p = bytes + 2 + 2 * i;
            return littleEndian ? (juce::uint32) (p[0] | (p[1] << 8)) : (juce::uint32) ((p[0] << 8) | p[1]);
        };

        std::vector<juce::juce_wchar> characters;
        characters.reserve (numUnits + 1);

        for (size_t i = 0; i < numUnits; ++i)
        {
            auto c = unitAt (i);

            if (c >= 0xd800 && c <= 0xdbff && i + 1 < numUnits)
            {
                const auto low = unitAt (i + 1);

                if (low >= 0xdc00 && low <= 0xdfff)
                {
                    c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
                    ++i;
                }
            }

            characters.push_back ((juce::juce_wchar) c);
        }

        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }
}

std::unique_ptr<State> StateTextParser::parseStream (ExecutionContext& context, juce::InputStream& textStream,
                                                     juce::InputStream* sideStream, const juce::String& streamName)
{
    // The rest of the stream, where it is already in memory, else read into memory once.
    juce::MemoryBlock block;
    const juce::uint8* bytes = nullptr;
    size_t size = 0;

    if (auto* memoryStream = dynamic_cast<juce::MemoryInputStream*> (&textStream))
    {
        const auto total = memoryStream->getDataSize();
        const auto position = (size_t) juce::jlimit<juce::int64> (0, (juce::int64) total, memoryStream->getPosition());
        bytes = static_cast<const juce::uint8*> (memoryStream->getData()) + position;
        size = total - position;
        memoryStream->setPosition ((juce::int64) total);
    }
    else
    {
        textStream.readIntoMemoryBlock (block);
        bytes = static_cast<const juce::uint8*> (block.getData());
        size = block.getSize();
    }

    auto parseText = [&] (const juce::String& text) -> std::unique_ptr<State>
    {
        auto result = std::make_unique<State>();
        return Implementation (context, text, streamName, sideStream).parseDocument (*result) ? std::move (result) : nullptr;
    };

    if (startsWithUtf16ByteOrderMark (bytes, size))
        return parseText (decodeUtf16 (bytes, size));

    {
        const auto skipped = size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes) ? (size_t) 3 : (size_t) 0;
        Implementation parser (context, reinterpret_cast<const char*> (bytes) + skipped, size - skipped,
                               Implementation::Bytes::ofStream, streamName, sideStream);
        auto result = std::make_unique<State>();

        if (parser.parseDocument (*result))
            return result;

        if (! parser.needsDecodedText())
            return {};
    }

    // Bytes that are not UTF-8 (rare): the parse is made again on the text JUCE makes of them.
    return parseText (juce::String::createStringFromData (bytes, (int) std::min (size, (size_t) std::numeric_limits<int>::max())));
}

std::unique_ptr<State> State::readFromTextStreams (ExecutionContext& context, juce::InputStream& textStream,
                                                   juce::InputStream* sideStream, const juce::String& streamName)
{
    return StateTextParser::parseStream (context, textStream, sideStream, streamName);
}

std::unique_ptr<State> State::readFromTextStream (ExecutionContext& context, juce::InputStream& textStream,
                                                  const juce::String& streamName)
{
    return readFromTextStreams (context, textStream, nullptr, streamName);
}

} // namespace zek
