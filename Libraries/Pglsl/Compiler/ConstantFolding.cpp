// Constant folding: a copying rewrite that evaluates literal arithmetic and comparisons, keeps the
// branch a literal condition takes and applies a few arithmetic identities.

#include "Pglsl/Compiler/ConstantFolding.h"

#include "Pglsl/Parser/GLSLTerminals.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace pglsl
{

namespace
{
    // Ids of the words and operators that folding recognises. The table is filled by position and
    // each field is an int, so the initialiser in symbols() must list the ids in exactly this
    // order; a swapped pair would still compile and fold the wrong operator.
    struct Symbols
    {
        int trueKeyword, falseKeyword, plus, minus, star, slash, equal, notEqual, less, lessEqual, greater, greaterEqual;
    };

    // Looks the ids up by spelling on the first call and keeps them for the life of the program.
    // The terminals object is needed only during that lookup, since plain ints are all that is
    // stored.
    const Symbols& symbols()
    {
        static const Symbols ids = []
        {
            const GLSLTerminals terminals;
            return Symbols { terminals.getTerminalId ("true"), terminals.getTerminalId ("false"),
                             terminals.getTerminalId ("+"), terminals.getTerminalId ("-"),
                             terminals.getTerminalId ("*"), terminals.getTerminalId ("/"),
                             terminals.getTerminalId ("=="), terminals.getTerminalId ("!="),
                             terminals.getTerminalId ("<"), terminals.getTerminalId ("<="),
                             terminals.getTerminalId (">"), terminals.getTerminalId (">=") };
        }();
        return ids;
    }

    /** Decimal digits after an optional sign, as C's atoi reads them, wrapping past 32 bits: the
        reading of decimal literals, which GLSL would refuse past 32 bits anyway. */
    std::int32_t readInteger (const std::string& text)
    {
        // isspace is undefined for a negative char, hence the cast to unsigned char.
        std::size_t i = 0;
        while (i < text.size() && std::isspace ((unsigned char) text[i]))
            ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        // Unsigned arithmetic wraps by definition where a signed overflow would be undefined:
        // "4294967295" gives 0xFFFFFFFF, returned as -1. Reading stops at the first character that
        // is no digit, and a text without digits gives 0.
        std::uint32_t value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10u + (std::uint32_t) (text[i] - '0');
        return (std::int32_t) (negative ? 0u - value : value);
    }

    // The value of a hexadecimal digit in either case. 99 stands for any other character: it is
    // above both bases in use, so the caller's single test against the base rejects bad characters
    // and digits too large for octal alike.
    int digitValue (char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 99;
    }

    // Keeps the low 32 bits, as 32-bit integer arithmetic does: 2147483647 + 1 is 2147483648 in 64
    // bits and becomes -2147483648. The sum, difference or product of two 32-bit integers fits in
    // 64 bits, so nothing overflows before this point.
    std::int32_t wrap (std::int64_t value) { return (std::int32_t) (std::uint32_t) (std::uint64_t) value; }

    ConstantValue makeBoolean (bool b) { ConstantValue v; v.kind = ConstantValue::boolean; v.booleanValue = b; return v; }
    ConstantValue makeInteger (std::int32_t i) { ConstantValue v; v.kind = ConstantValue::integer; v.integerValue = i; return v; }
    ConstantValue makeReal (float f) { ConstantValue v; v.kind = ConstantValue::real; v.realValue = f; return v; }

    bool equal (const ConstantValue& l, const ConstantValue& r)
    {
        if (l.kind != r.kind)
            return false;
        switch (l.kind)
        {
            case ConstantValue::boolean: return l.booleanValue == r.booleanValue;
            case ConstantValue::integer: return l.integerValue == r.integerValue;
            case ConstantValue::real: return l.realValue == r.realValue;
            default: return false;
        }
    }

    /** The value of l op r, none when the operator or the operands are not folded. */
    ConstantValue fold (int op, const ConstantValue& l, const ConstantValue& r)
    {
        const auto& s = symbols();
        // Equality comes before the number test below so that two booleans can be compared as
        // well: true == false folds to false.
        if (op == s.equal)
            return makeBoolean (equal (l, r));
        if (op == s.notEqual)
            return makeBoolean (! equal (l, r));
        // The operators that follow need numbers on both sides; with a boolean among the operands
        // the expression is left as written.
        if (! l.isNumber() || ! r.isNumber())
            return {};

        // Arithmetic stays in integers only when both operands are integers; one real operand
        // makes the result real. So 3 / 2 folds to 1, but 3 / 2.0 folds to 1.5.
        const bool integers = l.kind == ConstantValue::integer && r.kind == ConstantValue::integer;
        const float a = l.asFloat(), b = r.asFloat();
        if (op == s.less) return makeBoolean (a < b);
        if (op == s.lessEqual) return makeBoolean (a <= b);
        if (op == s.greater) return makeBoolean (a > b);
        if (op == s.greaterEqual) return makeBoolean (a >= b);

        if (op == s.plus)
            return integers ? makeInteger (wrap ((std::int64_t) l.integerValue + r.integerValue)) : makeReal (a + b);
        if (op == s.minus)
            return integers ? makeInteger (wrap ((std::int64_t) l.integerValue - r.integerValue)) : makeReal (a - b);
        if (op == s.star)
            return integers ? makeInteger (wrap ((std::int64_t) l.integerValue * r.integerValue)) : makeReal (a * b);
        if (op == s.slash)
        {
            if (r.isZero())
                return {};  // left for the GLSL compiler
            if (integers)
            {
                // The quotient would be 2147483648, one above the largest 32-bit integer, and
                // dividing these two values in C++ is undefined, so the test has to come before
                // the division.
                if (l.integerValue == std::numeric_limits<std::int32_t>::min() && r.integerValue == -1)
                    return {};  // no 32-bit quotient
                // C++ drops the fraction towards zero: -7 / 2 gives -3.
                return makeInteger (l.integerValue / r.integerValue);
            }
            return makeReal (a / b);
        }
        // Any other operator, such as a logical or bitwise one, yields no value, and the caller
        // then rebuilds the expression.
        return {};
    }

    // The operator's id comes from the node's token when it has one, otherwise from the symbol
    // stored in the node itself.
    int operatorOf (const GLSLExpression& node) { return node.token != nullptr ? node.token->id : node.symbol; }
}

bool readGLSLIntegerLiteral (const std::string& text, std::int32_t& value)
{
    // A lone "0" and every text that does not start with 0 are read as decimal. That includes the
    // signed texts toExpression() writes for negative results, so a folded "-5" reads back as -5
    // when the enclosing expression is evaluated.
    if (text.size() < 2 || text[0] != '0')
    {
        value = readInteger (text);
        return true;
    }

    const bool hexadecimal = text[1] == 'x' || text[1] == 'X';
    const int base = hexadecimal ? 16 : 8;
    // Skips the prefix: "0x1F" starts at index 2 and gives 1 * 16 + 15 = 31, "017" starts at index
    // 1 and gives 1 * 8 + 7 = 15.
    std::size_t i = hexadecimal ? 2 : 1;
    // Only "0x" without digits ends up here, as an octal text has at least one character after its
    // 0.
    if (i >= text.size())
        return false;
    // The limit is checked after each digit, so bits is at most 0xffffffff before the next
    // multiplication and the 64-bit value cannot overflow.
    std::uint64_t bits = 0;
    for (; i < text.size(); ++i)
    {
        const int digit = digitValue (text[i]);
        if (digit >= base)
            return false;
        bits = bits * (std::uint64_t) base + (std::uint64_t) digit;
        if (bits > 0xffffffffu)
            return false;  // a literal GLSL refuses: left for its compiler
    }
    // The bit pattern is kept rather than the magnitude: 0x80000000 becomes -2147483648.
    value = (std::int32_t) (std::uint32_t) bits;
    return true;
}

ConstantValue ConstantValue::evaluate (const GLSLNode* node)
{
    // The cast gives null for a null node and for any other kind of node, so callers can pass a
    // missing child and get none.
    auto* primary = dynamic_cast<const GLSLPrimaryExpression*> (node);
    if (primary == nullptr || primary->subExpression != nullptr || primary->token == nullptr)
        return {};
    const auto& token = *primary->token;
    if (token.id == symbols().trueKeyword)
        return makeBoolean (true);
    if (token.id == symbols().falseKeyword)
        return makeBoolean (false);
    if (auto* constant = dynamic_cast<const ConstantToken*> (&token))
    {
        std::int32_t integer = 0;
        // A literal that does not fit yields none, not a wrapped or clamped value, so the
        // expression around it is copied with its original text.
        if (constant->valueType == ConstantToken::integer)
            return readGLSLIntegerLiteral (constant->text, integer) ? makeInteger (integer) : ConstantValue();
        // strtof stops at the first character it cannot use, so a suffix does no harm: "1.5f"
        // reads as 1.5.
        if (constant->valueType == ConstantToken::floatingPoint)
            return makeReal (std::strtof (constant->text.c_str(), nullptr));
    }
    return {};
}

// Writes the value back as a primary expression, the only shape evaluate() recognises. This is
// what lets one bottom-up pass fold nested arithmetic: the result for a child is a literal again
// when its parent is visited.
std::unique_ptr<GLSLExpression> ConstantValue::toExpression() const
{
    switch (kind)
    {
        case boolean:
        {
            const Token token (booleanValue ? symbols().trueKeyword : symbols().falseKeyword);
            return std::make_unique<GLSLPrimaryExpression> (&token);
        }
        case integer:
        {
            const ConstantToken token (0, std::to_string (integerValue), ConstantToken::integer, ConstantToken::decimal);
            return std::make_unique<GLSLPrimaryExpression> (&token);
        }
        case real:
        {
            const ConstantToken token (2, static_cast<double> (realValue));
            return std::make_unique<GLSLPrimaryExpression> (&token);
        }
        default:
            return nullptr;
    }
}

//==============================================================================
void ConstantFoldingRewriter::visitBinaryExpression (GLSLBinaryExpression& node)
{
    // Both operands are rewritten before they are evaluated. In x * (3 - 2) the right side first
    // becomes 1 and loses its parentheses, and only then does the identity for a factor of 1
    // reduce the whole to x.
    auto left = rewriteAs<GLSLExpression> (node.left.get());
    auto right = rewriteAs<GLSLExpression> (node.right.get());
    const auto l = ConstantValue::evaluate (left.get());
    const auto r = ConstantValue::evaluate (right.get());
    const int op = operatorOf (node);
    const auto& s = symbols();

    if (l.kind != ConstantValue::none && r.kind != ConstantValue::none)
    {
        // When two literals do not fold, as in 1 / 0, control falls through to the rebuild at the
        // end; the identities are tried only when at least one side is no literal.
        const auto value = fold (op, l, r);
        if (value.kind != ConstantValue::none)
        {
            result = value.toExpression();
            return;
        }
    }
    else
    {
        // Division and subtraction test the right side only, since 1 / x and 0 - x are not x. The
        // surviving operand is moved into the result, so each line must return at once: left and
        // right are used again in the rebuild below.
        if (op == s.star && l.isOne()) { result = std::move (right); return; }
        if (op == s.star && r.isOne()) { result = std::move (left); return; }
        if (op == s.slash && r.isOne()) { result = std::move (left); return; }
        if (op == s.plus && l.isZero()) { result = std::move (right); return; }
        if (op == s.plus && r.isZero()) { result = std::move (left); return; }
        if (op == s.minus && r.isZero()) { result = std::move (left); return; }
    }
    result = std::make_unique<GLSLBinaryExpression> (node.token.get(), std::move (left), std::move (right));
}

void ConstantFoldingRewriter::visitUnaryExpression (GLSLUnaryExpression& node)
{
    auto operand = rewriteAs<GLSLExpression> (node.operand.get());
    const auto value = ConstantValue::evaluate (operand.get());
    // Minus is the only unary operator folded. Others, such as the one in !true, are copied, and
    // the copy counts as no literal for the expression around it.
    if (operatorOf (node) == symbols().minus)
    {
        if (value.kind == ConstantValue::integer)
        {
            // Negating in 64 bits keeps the smallest integer defined: -(-2147483648) is
            // 2147483648, which wraps back to -2147483648.
            result = makeInteger (wrap (-(std::int64_t) value.integerValue)).toExpression();
            return;
        }
        if (value.kind == ConstantValue::real)
        {
            result = makeReal (-value.realValue).toExpression();
            return;
        }
    }
    result = std::make_unique<GLSLUnaryExpression> (node.token.get(), std::move (operand));
}

void ConstantFoldingRewriter::visitConditionalExpression (GLSLConditionalExpression& node)
{
    // All three parts are rewritten before the choice, so the branch that is kept is already
    // folded; the other one is dropped with its unique_ptr.
    auto condition = rewriteAs<GLSLExpression> (node.condition.get());
    auto whenTrue = rewriteAs<GLSLExpression> (node.trueExpression.get());
    auto whenFalse = rewriteAs<GLSLExpression> (node.falseExpression.get());
    const auto value = ConstantValue::evaluate (condition.get());
    // Only a boolean literal decides. A comparison such as 3 < 4 has become one by now, while a
    // condition that is a number is copied unchanged.
    if (value.kind == ConstantValue::boolean)
        result = value.booleanValue ? std::move (whenTrue) : std::move (whenFalse);
    else
        result = std::make_unique<GLSLConditionalExpression> (std::move (condition), std::move (whenTrue), std::move (whenFalse));
}

void ConstantFoldingRewriter::visitSelectionStatement (GLSLSelectionStatement& node)
{
    auto condition = rewriteAs<GLSLExpression> (node.condition.get());
    auto thenStatement = rewriteAs<GLSLStatement> (node.thenStatement.get());
    auto elseStatement = rewriteAs<GLSLStatement> (node.elseStatement.get());
    // Evaluates the rewritten condition, not the original one, so if (1 < 2) is decided here too
    // and leaves just its first statement.
    const auto value = ConstantValue::evaluate (condition.get());
    if (value.kind == ConstantValue::boolean)
        result = value.booleanValue ? std::move (thenStatement) : std::move (elseStatement);
    else
        result = std::make_unique<GLSLSelectionStatement> (std::move (condition), std::move (thenStatement), std::move (elseStatement));
}

void ConstantFoldingRewriter::visitPrimaryExpression (GLSLPrimaryExpression& node)
{
    auto sub = rewriteAs<GLSLExpression> (node.subExpression.get());
    // A primary expression binds tightest, so parentheses around one add nothing: (2) becomes 2,
    // and ((a + b)) becomes (a + b). Around anything else they stay, because (a + b) * c needs
    // them. Dropping them also exposes the literal to evaluate(), which refuses a node with a
    // subexpression.
    if (dynamic_cast<GLSLPrimaryExpression*> (sub.get()) != nullptr)
    {
        result = std::move (sub);
        return;
    }
    result = std::make_unique<GLSLPrimaryExpression> (node.token.get(), std::move (sub));
}

} // namespace pglsl
