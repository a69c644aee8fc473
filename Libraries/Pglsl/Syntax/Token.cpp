/*
 * Implements the tokens passed from lexer to parser: copying, printing, and conversion between
 * constants and their text. Each class overrides clone with its own copy constructor, so a copy
 * made through a Token pointer keeps its class, place and text. Constants are stored as text; a
 * double is formatted when the token is built, and an integer is parsed again on each request.
 */
#include "Pglsl/Syntax/Token.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

namespace pglsl
{

Token::Token (int tokenId, int tokenLine, int tokenPosition)
    : id (tokenId), line (tokenLine), position (tokenPosition)
{
}

std::unique_ptr<Token> Token::clone() const
{
    // A derived class has to override this with its own type; inheriting it would cut the copy
    // down to a plain Token and lose the text.
    return std::make_unique<Token> (*this);
}

std::string Token::toString() const
{
    return "<ID = " + std::to_string (id) + ">";
}

GenericToken::GenericToken (int tokenId, std::string tokenText)
    : Token (tokenId), text (std::move (tokenText))
{
}

std::unique_ptr<Token> GenericToken::clone() const
{
    return std::make_unique<GenericToken> (*this);
}

std::string GenericToken::toString() const
{
    return "<" + text + ", ID = " + std::to_string (id) + ">";
}

StringGenericToken::StringGenericToken (int tokenId, std::string tokenText)
    : GenericToken (tokenId, std::move (tokenText))
{
}

std::unique_ptr<Token> StringGenericToken::clone() const
{
    return std::make_unique<StringGenericToken> (*this);
}

AnnotationToken::AnnotationToken (int tokenId, std::string tokenText)
    : GenericToken (tokenId, std::move (tokenText))
{
}

std::unique_ptr<Token> AnnotationToken::clone() const
{
    return std::make_unique<AnnotationToken> (*this);
}

namespace
{
    std::string floatConstantText (double value)
    {
        // Negative zero takes this branch too, since it compares equal to 0.0.
        if (value == 0.0)
            return "0.0";
        if (value == 1.0)
            return "1.0";
        // snprintf's %f follows the C locale of the process, which no part of this system changes
        // away from "C"; the point is checked anyway so that a decimal comma never reaches GLSL.
        char buffer[512];
        // The largest double has 309 digits before the point, so with sign, point, nine decimals
        // and terminator it needs 321 bytes and fits the buffer.
        std::snprintf (buffer, sizeof (buffer), "%.9f", value);
        std::string text (buffer);
        for (auto& c : text)
            if (c == ',')
                c = '.';
        return text;
    }
}

ConstantToken::ConstantToken (int tokenId, std::string tokenText, int type, int tokenRadix)
    : GenericToken (tokenId, std::move (tokenText)), valueType (type), radix (tokenRadix)
{
}

ConstantToken::ConstantToken (int tokenId, double value)
    : GenericToken (tokenId, floatConstantText (value)), valueType (floatingPoint), radix (decimal)
{
}

std::unique_ptr<Token> ConstantToken::clone() const
{
    return std::make_unique<ConstantToken> (*this);
}

std::int32_t ConstantToken::getIntegerValue() const
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace (static_cast<unsigned char> (text[i])))
        ++i;

    bool negative = false;
    // The increment steps over either sign, while the comparison sets negative for a minus only.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // The limit is 2147483648 for negative numbers and 2147483647 otherwise. The minimum is
    // widened before it is negated, because its magnitude does not fit in 32 bits.
    const std::int64_t limit = negative ? -static_cast<std::int64_t> (std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    bool anyDigit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        anyDigit = true;
        // Clamping after each digit keeps the product below 64-bit overflow however long the text
        // is. For "99999999999" the tenth digit gives 9999999999, which is cut to 2147483647, and
        // the next digit ends at the same limit.
        magnitude = std::min<std::int64_t> (magnitude * 10 + (text[i] - '0'), limit);
    }

    if (! anyDigit)
        return 0;
    // The sign is applied in 64 bits, so a magnitude of 2147483648 becomes the 32-bit minimum
    // without overflow.
    return static_cast<std::int32_t> (negative ? -magnitude : magnitude);
}

const std::set<std::string>& getBuiltInStructureTypeNames()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::set<std::string> names {
        "gl_FogParameters", "gl_LightModelParameters", "gl_LightModelProducts", "gl_LightProducts",
        "gl_LightSourceParameters", "gl_MaterialParameters", "gl_PointParameters"
    };
    return names;
}

} // namespace pglsl
