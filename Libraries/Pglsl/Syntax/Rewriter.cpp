/*
 * Copies a GLSL syntax tree recursively by double dispatch. rewrite sends the node through accept
 * to the visit method of its class; that method rewrites the children through rewriteAs and
 * rewriteList, which come back to rewrite, and then builds the new node. All nested calls hand
 * their node over through the one result field, so a visit method keeps finished children in
 * locals or in the unfinished copy and stores its own node last. The order in which children are
 * rewritten matters to a derived pass that keeps state, such as a table of declared names.
 */
#include "Pglsl/Syntax/Rewriter.h"

namespace pglsl
{

std::unique_ptr<GLSLNode> Rewriter::rewrite (GLSLNode* node)
{
    if (node == nullptr)
        return nullptr;
    node->accept (*this);
    // The move leaves result null, so the next rewrite starts empty: an override that stores
    // nothing drops its node instead of handing back a stale one.
    return std::move (result);
}

void Rewriter::visitCompoundStatement (GLSLCompoundStatement& node)
{
    // A block without a list, or one whose list a pass dropped, is built with a null list.
    auto list = rewriteAs<GLSLStatementList> (node.statementList.get());
    result = std::make_unique<GLSLCompoundStatement> (std::move (list), node.newScope);
}

void Rewriter::visitRawCodeStatement (GLSLRawCodeStatement& node)
{
    result = std::make_unique<GLSLRawCodeStatement> (node.text);
}

void Rewriter::visitWhileStatement (GLSLWhileStatement& node)
{
    // The children go into locals because C++ does not fix the order in which function arguments
    // are evaluated. Written inside the make_unique call, the two rewrites could run in either
    // order; here the body comes before the condition.
    auto body = rewriteAs<GLSLStatement> (node.body.get());
    auto condition = rewriteAs<GLSLCondition> (node.condition.get());
    result = std::make_unique<GLSLWhileStatement> (std::move (condition), std::move (body));
}

void Rewriter::visitSwitchStatement (GLSLSwitchStatement& node)
{
    auto body = rewriteAs<GLSLStatementList> (node.body.get());
    auto expression = rewriteAs<GLSLExpression> (node.expression.get());
    result = std::make_unique<GLSLSwitchStatement> (std::move (expression), std::move (body));
}

void Rewriter::visitSelectionStatement (GLSLSelectionStatement& node)
{
    // The order is last to first: for "if (a) b; else c;" a pass meets c, then b, then a. Without
    // an else branch the rewrite gives null, which is passed on.
    auto elseStatement = rewriteAs<GLSLStatement> (node.elseStatement.get());
    auto thenStatement = rewriteAs<GLSLStatement> (node.thenStatement.get());
    auto condition = rewriteAs<GLSLExpression> (node.condition.get());
    result = std::make_unique<GLSLSelectionStatement> (std::move (condition), std::move (thenStatement), std::move (elseStatement));
}

void Rewriter::visitJumpStatement (GLSLJumpStatement& node)
{
    // A jump without a value, such as break, passes a null expression on. The keyword is tested
    // because only one of the two constructors takes a token.
    auto expression = rewriteAs<GLSLExpression> (node.expression.get());
    if (node.keyword != nullptr)
        result = std::make_unique<GLSLJumpStatement> (node.keyword.get(), std::move (expression));
    else
        result = std::make_unique<GLSLJumpStatement> (std::move (expression));
}

void Rewriter::visitForStatement (GLSLForStatement& node)
{
    // The initializer goes first: ScopeAwareRewriter enters the names it declares into the loop's
    // scope, and the other three parts must find them there. In "for (int i = 0; i < 4; ++i)" the
    // name i is known by the time "++i" and "i < 4" are rewritten. The constructor takes just the
    // condition and the increment, so init and body are set on the copy afterwards.
    auto init = rewriteAs<GLSLStatement> (node.init.get());
    auto increment = rewriteAs<GLSLExpression> (node.increment.get());
    auto condition = rewriteAs<GLSLCondition> (node.condition.get());
    auto body = rewriteAs<GLSLStatement> (node.body.get());
    auto copy = std::make_unique<GLSLForStatement> (std::move (condition), std::move (increment));
    copy->init = std::move (init);
    copy->body = std::move (body);
    result = std::move (copy);
}

void Rewriter::visitExpressionStatement (GLSLExpressionStatement& node)
{
    result = std::make_unique<GLSLExpressionStatement> (rewriteAs<GLSLExpression> (node.expression.get()));
}

void Rewriter::visitDoWhileStatement (GLSLDoWhileStatement& node)
{
    auto body = rewriteAs<GLSLStatement> (node.body.get());
    auto condition = rewriteAs<GLSLExpression> (node.condition.get());
    result = std::make_unique<GLSLDoWhileStatement> (std::move (condition), std::move (body));
}

void Rewriter::visitDeclarationStatement (GLSLDeclarationStatement& node)
{
    result = std::make_unique<GLSLDeclarationStatement> (rewriteAs<GLSLDeclaration> (node.declaration.get()));
}

// A pass that drops the value of "case 3:" therefore leaves a label without value, the same shape
// as a copied default.
void Rewriter::visitCaseLabel (GLSLCaseLabel& node)
{
    // A copied "default" label is a case label without value: symbol 68 like every copy.
    result = std::make_unique<GLSLCaseLabel> (rewriteAs<GLSLExpression> (node.expression.get()));
}

void Rewriter::visitStatementList (GLSLStatementList& node)
{
    auto copy = std::make_unique<GLSLStatementList>();
    // Indexes stay aligned with the source: if a pass drops the second of three statements, the
    // copy holds three entries with null in the middle. Code that walks a rewritten list must test
    // each entry.
    rewriteList (copy->statements, node.statements);
    result = std::move (copy);
}

void Rewriter::visitFunctionCall (GLSLFunctionCall& node)
{
    std::unique_ptr<GLSLFunctionCall> copy;
    // A call is either by name or a type constructor such as "vec3(1.0)". The callee token wins:
    // when it is present, constructorType is neither rewritten nor copied.
    if (node.callee != nullptr)
        copy = std::make_unique<GLSLFunctionCall> (node.callee.get());
    else
        copy = std::make_unique<GLSLFunctionCall> (rewriteAs<GLSLTypeSpecifier> (node.constructorType.get()));
    copy->receiver = rewriteAs<GLSLExpression> (node.receiver.get());
    rewriteList (copy->arguments, node.arguments);
    result = std::move (copy);
}

void Rewriter::visitExpressionList (GLSLExpressionList& node)
{
    auto copy = std::make_unique<GLSLExpressionList> (nullptr);
    // The copy carries no token and the unnamed symbol, whatever the source had. Entries left by
    // the constructor do not matter, since rewriteList resizes the list to the source's length and
    // assigns every slot.
    copy->token.reset();
    copy->symbol = GLSLSymbols::unnamed;
    rewriteList (copy->expressions, node.expressions);
    result = std::move (copy);
}

void Rewriter::visitConditionalExpression (GLSLConditionalExpression& node)
{
    // In "c ? a : b" the parts are rewritten as b, a, c, so a pass that numbers or collects what
    // it meets sees them in that order.
    auto falseExpression = rewriteAs<GLSLExpression> (node.falseExpression.get());
    auto trueExpression = rewriteAs<GLSLExpression> (node.trueExpression.get());
    auto condition = rewriteAs<GLSLExpression> (node.condition.get());
    result = std::make_unique<GLSLConditionalExpression> (std::move (condition), std::move (trueExpression), std::move (falseExpression));
}

void Rewriter::visitAssignmentExpression (GLSLAssignmentExpression& node)
{
    // The right side comes before the left: in "x = y" a pass meets y first. The operator token is
    // only lent to the constructor, and the source node keeps its own.
    auto right = rewriteAs<GLSLExpression> (node.right.get());
    auto left = rewriteAs<GLSLExpression> (node.left.get());
    result = std::make_unique<GLSLAssignmentExpression> (node.token.get(), std::move (left), std::move (right));
}

void Rewriter::visitBinaryExpression (GLSLBinaryExpression& node)
{
    auto right = rewriteAs<GLSLExpression> (node.right.get());
    auto left = rewriteAs<GLSLExpression> (node.left.get());
    result = std::make_unique<GLSLBinaryExpression> (node.token.get(), std::move (left), std::move (right));
}

void Rewriter::visitUnaryExpression (GLSLUnaryExpression& node)
{
    result = std::make_unique<GLSLUnaryExpression> (node.token.get(), rewriteAs<GLSLExpression> (node.operand.get()));
}

void Rewriter::visitPostfixExpression (GLSLPostfixExpression& node)
{
    // Index and field name are handed on side by side, and whichever the source lacks stays null,
    // so one path serves "a[i]", "a.x" and "a++".
    auto index = rewriteAs<GLSLExpression> (node.index.get());
    auto operand = rewriteAs<GLSLExpression> (node.operand.get());
    result = std::make_unique<GLSLPostfixExpression> (node.token.get(), std::move (operand), node.fieldName.get(), std::move (index));
}

void Rewriter::visitPrimaryExpression (GLSLPrimaryExpression& node)
{
    result = std::make_unique<GLSLPrimaryExpression> (node.token.get(), rewriteAs<GLSLExpression> (node.subExpression.get()));
}

// Struct specifiers have a visit method of their own, which does not call visitTypeSpecifier; a
// pass that changes types in general has to override both.
void Rewriter::visitStructSpecifier (GLSLStructSpecifier& node)
{
    auto members = rewriteAs<GLSLStructDeclarationList> (node.members.get());
    auto copy = std::make_unique<GLSLStructSpecifier> (node.typeName.get(), node.name.get(), std::move (members), node.baseName.get());
    copy->typeQualifier = rewriteAs<GLSLTypeQualifier> (node.typeQualifier.get());
    copy->arraySize = rewriteAs<GLSLExpression> (node.arraySize.get());
    copy->precision = rewriteAs<GLSLPrecisionQualifier> (node.precision.get());
    copy->isArray = copy->arraySize != nullptr;
    result = std::move (copy);
}

void Rewriter::visitTypeSpecifier (GLSLTypeSpecifier& node)
{
    auto arraySize = rewriteAs<GLSLExpression> (node.arraySize.get());
    auto precision = rewriteAs<GLSLPrecisionQualifier> (node.precision.get());
    // The array flag is passed apart from the size, because an unsized array such as "float[]" has
    // the flag but no size expression. It also stays set when a pass drops the size.
    auto copy = std::make_unique<GLSLTypeSpecifier> (node.typeName.get(), std::move (precision), node.isArray, std::move (arraySize));
    copy->typeQualifier = rewriteAs<GLSLTypeQualifier> (node.typeQualifier.get());
    result = std::move (copy);
}

void Rewriter::visitTypeQualifier (GLSLTypeQualifier& node)
{
    // Each part may be absent and is then null in the copy; the invariant flag is a plain value
    // and needs no rewrite.
    auto interpolation = rewriteAs<GLSLInterpolationQualifier> (node.interpolation.get());
    auto storage = rewriteAs<GLSLStorageQualifier> (node.storage.get());
    auto layout = rewriteAs<GLSLLayoutQualifier> (node.layout.get());
    result = std::make_unique<GLSLTypeQualifier> (std::move (storage), std::move (interpolation), std::move (layout), node.invariant);
}

void Rewriter::visitStorageQualifier (GLSLStorageQualifier& node)
{
    result = std::make_unique<GLSLStorageQualifier> (node.token.get(), node.centroid);
}

void Rewriter::visitPrecisionQualifier (GLSLPrecisionQualifier& node)
{
    result = std::make_unique<GLSLPrecisionQualifier> (node.token.get());
}

void Rewriter::visitParameterQualifier (GLSLParameterQualifier& node)
{
    result = std::make_unique<GLSLParameterQualifier> (node.token.get());
}

void Rewriter::visitLayoutQualifier (GLSLLayoutQualifier& node)
{
    auto copy = std::make_unique<GLSLLayoutQualifier> (node.firstIdentifier.get());
    // Clearing removes anything the constructor stored for the first identifier; the loop then
    // adds every source entry in order, so none appears twice. Entries are copied directly,
    // without a visit, so a pass that changes them must override this method.
    copy->entries.clear();
    for (const auto& entry : node.entries)
    {
        if (entry.value != nullptr)
            copy->addEntry (entry.identifier.get(), entry.value.get());
        else
            copy->addEntry (entry.identifier.get());
    }
    result = std::move (copy);
}

void Rewriter::visitInterpolationQualifier (GLSLInterpolationQualifier& node)
{
    result = std::make_unique<GLSLInterpolationQualifier> (node.token.get());
}

void Rewriter::visitFunctionPrototype (GLSLFunctionPrototype& node)
{
    // The return type is the sole rewrite among these arguments, so their evaluation order does
    // not matter here. The parameters follow it.
    auto copy = std::make_unique<GLSLFunctionPrototype> (node.name.get(), rewriteAs<GLSLTypeSpecifier> (node.returnType.get()));
    rewriteList (copy->parameters, node.parameters);
    result = std::move (copy);
}

void Rewriter::visitParameter (GLSLParameter& node)
{
    // An unnamed parameter, as in "void f(float)", has no variable, and the null is kept in the
    // copy.
    auto variable = rewriteAs<GLSLVariable> (node.variable.get());
    auto qualifier = rewriteAs<GLSLParameterQualifier> (node.qualifier.get());
    auto type = rewriteAs<GLSLTypeSpecifier> (node.type.get());
    result = std::make_unique<GLSLParameter> (std::move (type), std::move (qualifier), node.isConst, std::move (variable));
}

void Rewriter::visitVariable (GLSLVariable& node)
{
    auto initializer = rewriteAs<GLSLExpression> (node.initializer.get());
    auto arraySize = rewriteAs<GLSLExpression> (node.arraySize.get());
    result = std::make_unique<GLSLVariable> (node.name.get(), node.isArray, std::move (arraySize), std::move (initializer),
                                             node.semantic.get());
}

void Rewriter::visitCondition (GLSLCondition& node)
{
    auto expression = rewriteAs<GLSLExpression> (node.expression.get());
    auto type = rewriteAs<GLSLTypeSpecifier> (node.type.get());
    // A named condition declares a variable, as in "while (bool b = f())", and needs the
    // constructor that takes type, name and expression. Without a name the condition is built from
    // the expression alone, and the type, null or not, is set afterwards.
    if (node.name != nullptr)
        result = std::make_unique<GLSLCondition> (std::move (type), node.name.get(), std::move (expression));
    else
    {
        auto copy = std::make_unique<GLSLCondition> (std::move (expression));
        copy->type = std::move (type);
        result = std::move (copy);
    }
}

void Rewriter::visitFunctionDeclaration (GLSLFunctionDeclaration& node)
{
    result = std::make_unique<GLSLFunctionDeclaration> (rewriteAs<GLSLFunctionPrototype> (node.prototype.get()));
}

void Rewriter::visitFieldDeclaration (GLSLFieldDeclaration& node)
{
    auto members = rewriteAs<GLSLStructDeclarationList> (node.members.get());
    auto qualifier = rewriteAs<GLSLTypeQualifier> (node.qualifier.get());
    auto copy = std::make_unique<GLSLFieldDeclaration> (std::move (qualifier), node.blockName.get(), std::move (members));
    // The instance is rewritten after the qualifier and the members, so a pass has already seen
    // the block's fields when it reaches the instance name.
    copy->instance = rewriteAs<GLSLVariable> (node.instance.get());
    result = std::move (copy);
}

void Rewriter::visitStructDeclarationList (GLSLStructDeclarationList& node)
{
    auto copy = std::make_unique<GLSLStructDeclarationList> (nullptr);
    rewriteList (copy->members, node.members);
    result = std::move (copy);
}

void Rewriter::visitDeclarationList (GLSLDeclarationList& node)
{
    auto type = rewriteAs<GLSLTypeSpecifier> (node.type.get());
    // The symbol has to be read before the type is moved into the constructor, which leaves the
    // local null. It comes from the rewritten type, so a pass that replaces the type also decides
    // the list's symbol; a missing type gives unnamed.
    const int symbol = type != nullptr ? type->symbol : GLSLSymbols::unnamed;
    auto copy = std::make_unique<GLSLDeclarationList> (std::move (type), nullptr);
    copy->symbol = symbol;
    rewriteList (copy->variables, node.variables);
    result = std::move (copy);
}

void Rewriter::visitFunctionDefinition (GLSLFunctionDefinition& node)
{
    // The body is rewritten before the prototype. A pass that needs the parameters while it is in
    // the body must override this order, as ScopeAwareRewriter does.
    auto body = rewriteAs<GLSLCompoundStatement> (node.body.get());
    auto prototype = rewriteAs<GLSLFunctionPrototype> (node.prototype.get());
    result = std::make_unique<GLSLFunctionDefinition> (std::move (prototype), std::move (body));
}

void Rewriter::visitTranslation (GLSLTranslation& node)
{
    auto copy = std::make_unique<GLSLTranslation> (nullptr);
    // Top-level declarations are rewritten in source order, so state gathered from an earlier one
    // is there for the later ones. Dropped ones leave null entries here too.
    rewriteList (copy->declarations, node.declarations);
    result = std::move (copy);
}

} // namespace pglsl
