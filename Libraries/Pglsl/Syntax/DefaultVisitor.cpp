/*
 * Walks a GLSL syntax tree depth first: an operation here hands the node's children to visitNode
 * or visitAll, and accept leads back to the visit operation of the child's class. Because the
 * visitor passed along is *this, an override in a derived visitor is reached at any depth. An
 * override replaces the descent for its class, so it must call the DefaultVisitor version, or
 * visit the children itself, if the nodes below are still to be reached. Names and keywords are
 * held as tokens, not nodes, and are not visited.
 */
#include "Pglsl/Syntax/GLSLNodeVisitor.h"

#include "Pglsl/Syntax/GLSLSyntaxTree.h"

namespace pglsl
{

namespace
{
    // The size is read again on each pass, so elements appended during the walk are visited too:
    // with 2 elements, if visiting index 0 appends one, the loop goes on to index 2. An append may
    // reallocate the vector, which would break iterators, but the nodes stay where they are
    // because the vector holds only pointers to them.
    template <typename Element>
    void visitAll (GLSLNodeVisitor& visitor, std::vector<std::unique_ptr<Element>>& elements)
    {
        // Index order: a visit may append to the list it walks.
        for (std::size_t i = 0; i < elements.size(); ++i)
            DefaultVisitor::visitNode (visitor, elements[i].get());
    }
}

// The null test lives here so that callers can pass optional children unchecked, such as a missing
// else branch or the absent value of a plain return.
void DefaultVisitor::visitNode (GLSLNodeVisitor& visitor, GLSLNode* node)
{
    if (node != nullptr)
        node->accept (visitor);
}

void DefaultVisitor::visitCompoundStatement (GLSLCompoundStatement& node) { visitNode (*this, node.statementList.get()); }
// The code is held as plain text with no child nodes, so names used inside it stay unseen by a
// walk unless this operation is overridden.
void DefaultVisitor::visitRawCodeStatement (GLSLRawCodeStatement&) {}

void DefaultVisitor::visitWhileStatement (GLSLWhileStatement& node)
{
    visitNode (*this, node.condition.get());
    visitNode (*this, node.body.get());
}

void DefaultVisitor::visitSwitchStatement (GLSLSwitchStatement& node)
{
    visitNode (*this, node.expression.get());
    visitNode (*this, node.body.get());
}

void DefaultVisitor::visitSelectionStatement (GLSLSelectionStatement& node)
{
    visitNode (*this, node.condition.get());
    visitNode (*this, node.thenStatement.get());
    visitNode (*this, node.elseStatement.get());
}

void DefaultVisitor::visitJumpStatement (GLSLJumpStatement& node) { visitNode (*this, node.expression.get()); }

// Follows the order of the source text, not of execution: the increment is visited before the
// body.
void DefaultVisitor::visitForStatement (GLSLForStatement& node)
{
    visitNode (*this, node.init.get());
    visitNode (*this, node.condition.get());
    visitNode (*this, node.increment.get());
    visitNode (*this, node.body.get());
}

void DefaultVisitor::visitExpressionStatement (GLSLExpressionStatement& node) { visitNode (*this, node.expression.get()); }

void DefaultVisitor::visitDoWhileStatement (GLSLDoWhileStatement& node)
{
    visitNode (*this, node.body.get());
    visitNode (*this, node.condition.get());
}

void DefaultVisitor::visitDeclarationStatement (GLSLDeclarationStatement& node) { visitNode (*this, node.declaration.get()); }
void DefaultVisitor::visitCaseLabel (GLSLCaseLabel& node) { visitNode (*this, node.expression.get()); }
void DefaultVisitor::visitStatementList (GLSLStatementList& node) { visitAll (*this, node.statements); }

// A call by name has no constructorType and a constructor call has no callee, so an analysis of
// calls must handle both forms.
void DefaultVisitor::visitFunctionCall (GLSLFunctionCall& node)
{
    visitNode (*this, node.constructorType.get());
    visitNode (*this, node.receiver.get());
    visitAll (*this, node.arguments);
}

void DefaultVisitor::visitExpressionList (GLSLExpressionList& node) { visitAll (*this, node.expressions); }

void DefaultVisitor::visitConditionalExpression (GLSLConditionalExpression& node)
{
    visitNode (*this, node.condition.get());
    visitNode (*this, node.trueExpression.get());
    visitNode (*this, node.falseExpression.get());
}

void DefaultVisitor::visitAssignmentExpression (GLSLAssignmentExpression& node)
{
    visitNode (*this, node.left.get());
    visitNode (*this, node.right.get());
}

void DefaultVisitor::visitBinaryExpression (GLSLBinaryExpression& node)
{
    visitNode (*this, node.left.get());
    visitNode (*this, node.right.get());
}

void DefaultVisitor::visitUnaryExpression (GLSLUnaryExpression& node) { visitNode (*this, node.operand.get()); }

// The index comes before the operand, the reverse of the source: for a[i], i is visited first,
// then a. For a field access such as v.x the index is null and only v is visited.
void DefaultVisitor::visitPostfixExpression (GLSLPostfixExpression& node)
{
    visitNode (*this, node.index.get());
    visitNode (*this, node.operand.get());
}

void DefaultVisitor::visitPrimaryExpression (GLSLPrimaryExpression& node) { visitNode (*this, node.subExpression.get()); }

// Struct specifiers do not pass through visitTypeSpecifier, so the children inherited from
// GLSLTypeSpecifier are listed again here. An analysis that overrides visitTypeSpecifier to see
// all types must override this one as well.
void DefaultVisitor::visitStructSpecifier (GLSLStructSpecifier& node)
{
    visitNode (*this, node.typeQualifier.get());
    visitNode (*this, node.precision.get());
    visitNode (*this, node.arraySize.get());
    visitNode (*this, node.members.get());
}

void DefaultVisitor::visitTypeSpecifier (GLSLTypeSpecifier& node)
{
    visitNode (*this, node.typeQualifier.get());
    visitNode (*this, node.precision.get());
    visitNode (*this, node.arraySize.get());
}

void DefaultVisitor::visitTypeQualifier (GLSLTypeQualifier& node)
{
    visitNode (*this, node.interpolation.get());
    visitNode (*this, node.storage.get());
    visitNode (*this, node.layout.get());
}

void DefaultVisitor::visitStorageQualifier (GLSLStorageQualifier&) {}
void DefaultVisitor::visitPrecisionQualifier (GLSLPrecisionQualifier&) {}
void DefaultVisitor::visitParameterQualifier (GLSLParameterQualifier&) {}
// Layout entries are pairs of tokens, so there is nothing to descend into; an override has to read
// them from the node.
void DefaultVisitor::visitLayoutQualifier (GLSLLayoutQualifier&) {}
void DefaultVisitor::visitInterpolationQualifier (GLSLInterpolationQualifier&) {}

void DefaultVisitor::visitFunctionPrototype (GLSLFunctionPrototype& node)
{
    visitNode (*this, node.returnType.get());
    visitAll (*this, node.parameters);
}

void DefaultVisitor::visitParameter (GLSLParameter& node)
{
    visitNode (*this, node.type.get());
    visitNode (*this, node.qualifier.get());
    visitNode (*this, node.variable.get());
}

void DefaultVisitor::visitVariable (GLSLVariable& node)
{
    visitNode (*this, node.initializer.get());
    visitNode (*this, node.arraySize.get());
}

// In the declaring form, the initializer is visited before the declared type.
void DefaultVisitor::visitCondition (GLSLCondition& node)
{
    visitNode (*this, node.expression.get());
    visitNode (*this, node.type.get());
}

void DefaultVisitor::visitFunctionDeclaration (GLSLFunctionDeclaration& node) { visitNode (*this, node.prototype.get()); }

void DefaultVisitor::visitFieldDeclaration (GLSLFieldDeclaration& node)
{
    visitNode (*this, node.qualifier.get());
    visitNode (*this, node.members.get());
    visitNode (*this, node.instance.get());
}

void DefaultVisitor::visitStructDeclarationList (GLSLStructDeclarationList& node) { visitAll (*this, node.members); }

// The type is shared by the variables and visited once: float a, b; gives one type visit and two
// variable visits.
void DefaultVisitor::visitDeclarationList (GLSLDeclarationList& node)
{
    visitNode (*this, node.type.get());
    visitAll (*this, node.variables);
}

// The prototype goes first, so an analysis has met the parameters by the time it reaches the
// statements that use them.
void DefaultVisitor::visitFunctionDefinition (GLSLFunctionDefinition& node)
{
    visitNode (*this, node.prototype.get());
    visitNode (*this, node.body.get());
}

void DefaultVisitor::visitTranslation (GLSLTranslation& node) { visitAll (*this, node.declarations); }

} // namespace pglsl
