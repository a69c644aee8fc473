#pragma once

#include "Pglsl/Syntax/GLSLNodeVisitor.h"
#include "Pglsl/Syntax/ScopeAwareRewriter.h"

#include <string>

namespace pglsl
{

class SourceLibrary;

/** What the rewriters know of a declared name: the syntax module's scope entry (declaring node,
    type name, array and instance-list flags, instance count, storage kind). */
using VariableType = VariableInfo;

/** A shared record that holds only a type name: "bool", "int", "uint", "float", "vec2", "vec3",
    "vec4" or "<unknown>". Never modified; null for another name. */
const VariableType* getBuiltinType (const std::string& name);

/** The best-effort type of an expression for the rewriters: identifiers through the innermost
    scope, literal constants, a few gl_ variables, swizzles, struct members, instance lists, matrix
    rows and array elements. What it cannot type it reports to the library's context and leaves
    untyped (or "<unknown>"). Let the expression accept it, then read getResult at once: a result in
    a work record is overwritten by the next computation. One thread at a time. */
class ComputeTypeVisitor : public DefaultVisitor
{
public:
    /** Both borrowed: the scope is the calling rewriter's innermost one. */
    ComputeTypeVisitor (SourceLibrary& library, const Scope& scope);

    void visitFunctionCall (GLSLFunctionCall&) override;
    void visitPostfixExpression (GLSLPostfixExpression&) override;
    void visitPrimaryExpression (GLSLPrimaryExpression&) override;

    /** The type found, or null. */
    const VariableType* getResult() const { return result; }

private:
    void error (const std::string& message) const;
    std::string textOf (GLSLNode& node) const;
    void visitFieldSelection (GLSLPostfixExpression& node, const VariableType& operandType);
    void visitSubscript (GLSLPostfixExpression& node, const VariableType& operandType);

    SourceLibrary& library;
    const Scope& scope;
    const VariableType* result = nullptr;
};

} // namespace pglsl
