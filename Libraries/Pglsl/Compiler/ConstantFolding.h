#pragma once

#include "Pglsl/Syntax/Rewriter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pglsl
{

/** The value of the text of a GLSL integer literal (without a suffix), as GLSL reads it: hexadecimal
    after "0x", octal after a leading 0, the bits taken as they are (0xFFFFFFFF is -1); decimal digits
    after an optional sign as C's atoi reads them, wrapping past 32 bits. False for a text that is no such
    literal, or whose hexadecimal or octal bits do not fit in 32. */
bool readGLSLIntegerLiteral (const std::string& text, std::int32_t& value);

/** The compile-time value of an expression: a boolean, a 32-bit integer, a 32-bit real, or none. */
struct ConstantValue
{
    enum Kind : std::int32_t { boolean = 0, integer = 1, real = 2, none = 3 };

    /** The value of a literal (true, false, an integer or real constant) of a rewritten tree; none
        for everything else, parenthesised literals, unsigned constants and integers too wide included. */
    static ConstantValue evaluate (const GLSLNode* node);

    /** A new literal of the value; null for none. */
    std::unique_ptr<GLSLExpression> toExpression() const;

    bool isNumber() const { return kind == integer || kind == real; }
    float asFloat() const { return kind == integer ? static_cast<float> (integerValue) : realValue; }
    bool isOne() const { return (kind == integer && integerValue == 1) || (kind == real && realValue == 1.0f); }
    bool isZero() const { return (kind == integer && integerValue == 0) || (kind == real && realValue == 0.0f); }

    Kind kind = none;
    bool booleanValue = false;
    std::int32_t integerValue = 0;
    float realValue = 0.0f;
};

/** Folds a copy of a function: arithmetic and comparisons of literals, branches of ifs and
    conditionals with a literal condition, a few identities (x * 1, x + 0, ...) and parentheses
    around a single primary expression. Bottom-up in one pass; what it cannot evaluate it copies. A
    division by a literal zero, and INT_MIN / -1, are left as written. */
class ConstantFoldingRewriter : public Rewriter
{
public:
    void visitSelectionStatement (GLSLSelectionStatement&) override;
    void visitConditionalExpression (GLSLConditionalExpression&) override;
    void visitBinaryExpression (GLSLBinaryExpression&) override;
    void visitUnaryExpression (GLSLUnaryExpression&) override;
    void visitPrimaryExpression (GLSLPrimaryExpression&) override;
};

} // namespace pglsl
