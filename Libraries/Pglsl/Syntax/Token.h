#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace pglsl
{

/** A terminal as a lexer produces it: its grammar symbol number and where the lexer stamped it.
    Whoever holds the pointer owns the token; whoever keeps a token it did not create keeps a clone. */
class Token
{
public:
    Token (int id, int line = 0, int position = 0);
    virtual ~Token() = default;

    /** A new token of the same dynamic class with every field copied; the caller owns it. */
    virtual std::unique_ptr<Token> clone() const;

    /** "<ID = 5>" for a plain token. */
    virtual std::string toString() const;

    /** Tokens are equal when their ids are. */
    bool operator== (const Token& other) const { return id == other.id; }
    bool operator!= (const Token& other) const { return id != other.id; }

    int id;
    int line = 0;      ///< source line when stamped, 0 otherwise
    int position = 0;  ///< character position within that line when stamped, 0 otherwise
};

/** A token with the text of its source or the text the grammar gives it. A bare GenericToken is the
    class of the preprocessor's text runs and two-character operators. */
class GenericToken : public Token
{
public:
    GenericToken (int id, std::string text);
    GenericToken (const GenericToken&) = default;

    std::unique_ptr<Token> clone() const override;

    /** "<text, ID = 44>". */
    std::string toString() const override;

    std::string text;
};

/** Identifiers, type names, keywords and string literals. */
class StringGenericToken : public GenericToken
{
public:
    StringGenericToken (int id, std::string text);

    std::unique_ptr<Token> clone() const override;
};

/** A numeric constant with the type and radix its lexer read. */
class ConstantToken : public GenericToken
{
public:
    enum ValueType { integer = 0, unsignedInteger = 1, floatingPoint = 2 };
    enum Radix { octal = 0, decimal = 1, hexadecimal = 2 };

    ConstantToken (int id, std::string text, int valueType, int radix);

    /** A floating-point decimal constant: "0.0" for zero (negative zero too), "1.0" for one, and
        otherwise the value with nine digits after the point. */
    ConstantToken (int id, double value);

    std::unique_ptr<Token> clone() const override;

    /** The text read as a signed decimal 32-bit integer: leading blanks skipped, stopping at the first
        character that is no digit, 0 when no digit is read, clamped to the 32-bit range. The radix is
        not consulted (0x1F reads as 0, 010 as 10). */
    std::int32_t getIntegerValue() const;

    int valueType;
    int radix;
};

/** An annotation comment written before or after a declaration; the syntax tree keeps copies. */
class AnnotationToken : public GenericToken
{
public:
    AnnotationToken (int id, std::string text);

    std::unique_ptr<Token> clone() const override;
};

/** Casts a token to a class by its dynamic class: null when the token is null or of another class. */
template <typename TokenClass>
std::unique_ptr<TokenClass> tokenAs (std::unique_ptr<Token> token)
{
    if (auto* cast = dynamic_cast<TokenClass*> (token.get()))
    {
        token.release();
        return std::unique_ptr<TokenClass> (cast);
    }
    return nullptr;
}

/** A clone of the token (null for null) as the given class, null when its class differs. */
template <typename TokenClass>
std::unique_ptr<TokenClass> cloneTokenAs (const Token* token)
{
    return token != nullptr ? tokenAs<TokenClass> (token->clone()) : nullptr;
}

/** The names of the legacy GLSL built-in uniform structures, which lex as type names. Filled on the
    first call (thread-safe) and kept until the process ends. */
const std::set<std::string>& getBuiltInStructureTypeNames();

} // namespace pglsl
