#pragma once

namespace pglsl
{

class GLSLNode;
class GLSLCompoundStatement;
class GLSLRawCodeStatement;
class GLSLWhileStatement;
class GLSLSwitchStatement;
class GLSLSelectionStatement;
class GLSLJumpStatement;
class GLSLForStatement;
class GLSLExpressionStatement;
class GLSLDoWhileStatement;
class GLSLDeclarationStatement;
class GLSLCaseLabel;
class GLSLStatementList;
class GLSLFunctionCall;
class GLSLExpressionList;
class GLSLConditionalExpression;
class GLSLAssignmentExpression;
class GLSLBinaryExpression;
class GLSLUnaryExpression;
class GLSLPostfixExpression;
class GLSLPrimaryExpression;
class GLSLStructSpecifier;
class GLSLTypeSpecifier;
class GLSLTypeQualifier;
class GLSLStorageQualifier;
class GLSLPrecisionQualifier;
class GLSLParameterQualifier;
class GLSLLayoutQualifier;
class GLSLInterpolationQualifier;
class GLSLFunctionPrototype;
class GLSLParameter;
class GLSLVariable;
class GLSLCondition;
class GLSLFunctionDeclaration;
class GLSLFieldDeclaration;
class GLSLStructDeclarationList;
class GLSLDeclarationList;
class GLSLFunctionDefinition;
class GLSLTranslation;

/** A walk over a GLSL syntax tree: a node's accept calls the one visit operation of its class. */
class GLSLNodeVisitor
{
public:
    virtual ~GLSLNodeVisitor() = default;

    virtual void visitCompoundStatement (GLSLCompoundStatement& node) = 0;
    virtual void visitRawCodeStatement (GLSLRawCodeStatement& node) = 0;
    virtual void visitWhileStatement (GLSLWhileStatement& node) = 0;
    virtual void visitSwitchStatement (GLSLSwitchStatement& node) = 0;
    virtual void visitSelectionStatement (GLSLSelectionStatement& node) = 0;
    virtual void visitJumpStatement (GLSLJumpStatement& node) = 0;
    virtual void visitForStatement (GLSLForStatement& node) = 0;
    virtual void visitExpressionStatement (GLSLExpressionStatement& node) = 0;
    virtual void visitDoWhileStatement (GLSLDoWhileStatement& node) = 0;
    virtual void visitDeclarationStatement (GLSLDeclarationStatement& node) = 0;
    virtual void visitCaseLabel (GLSLCaseLabel& node) = 0;
    virtual void visitStatementList (GLSLStatementList& node) = 0;
    virtual void visitFunctionCall (GLSLFunctionCall& node) = 0;
    virtual void visitExpressionList (GLSLExpressionList& node) = 0;
    virtual void visitConditionalExpression (GLSLConditionalExpression& node) = 0;
    virtual void visitAssignmentExpression (GLSLAssignmentExpression& node) = 0;
    virtual void visitBinaryExpression (GLSLBinaryExpression& node) = 0;
    virtual void visitUnaryExpression (GLSLUnaryExpression& node) = 0;
    virtual void visitPostfixExpression (GLSLPostfixExpression& node) = 0;
    virtual void visitPrimaryExpression (GLSLPrimaryExpression& node) = 0;
    virtual void visitStructSpecifier (GLSLStructSpecifier& node) = 0;
    virtual void visitTypeSpecifier (GLSLTypeSpecifier& node) = 0;
    virtual void visitTypeQualifier (GLSLTypeQualifier& node) = 0;
    virtual void visitStorageQualifier (GLSLStorageQualifier& node) = 0;
    virtual void visitPrecisionQualifier (GLSLPrecisionQualifier& node) = 0;
    virtual void visitParameterQualifier (GLSLParameterQualifier& node) = 0;
    virtual void visitLayoutQualifier (GLSLLayoutQualifier& node) = 0;
    virtual void visitInterpolationQualifier (GLSLInterpolationQualifier& node) = 0;
    virtual void visitFunctionPrototype (GLSLFunctionPrototype& node) = 0;
    virtual void visitParameter (GLSLParameter& node) = 0;
    virtual void visitVariable (GLSLVariable& node) = 0;
    virtual void visitCondition (GLSLCondition& node) = 0;
    virtual void visitFunctionDeclaration (GLSLFunctionDeclaration& node) = 0;
    virtual void visitFieldDeclaration (GLSLFieldDeclaration& node) = 0;
    virtual void visitStructDeclarationList (GLSLStructDeclarationList& node) = 0;
    virtual void visitDeclarationList (GLSLDeclarationList& node) = 0;
    virtual void visitFunctionDefinition (GLSLFunctionDefinition& node) = 0;
    virtual void visitTranslation (GLSLTranslation& node) = 0;
};

/** Visits every child of every node in a fixed order, so that an analysis overrides only the node
    classes it cares about and still reaches every node. Holds no state; never changes the tree. */
class DefaultVisitor : public GLSLNodeVisitor
{
public:
    void visitCompoundStatement (GLSLCompoundStatement& node) override;
    void visitRawCodeStatement (GLSLRawCodeStatement& node) override;
    void visitWhileStatement (GLSLWhileStatement& node) override;
    void visitSwitchStatement (GLSLSwitchStatement& node) override;
    void visitSelectionStatement (GLSLSelectionStatement& node) override;
    void visitJumpStatement (GLSLJumpStatement& node) override;
    void visitForStatement (GLSLForStatement& node) override;
    void visitExpressionStatement (GLSLExpressionStatement& node) override;
    void visitDoWhileStatement (GLSLDoWhileStatement& node) override;
    void visitDeclarationStatement (GLSLDeclarationStatement& node) override;
    void visitCaseLabel (GLSLCaseLabel& node) override;
    void visitStatementList (GLSLStatementList& node) override;
    void visitFunctionCall (GLSLFunctionCall& node) override;
    void visitExpressionList (GLSLExpressionList& node) override;
    void visitConditionalExpression (GLSLConditionalExpression& node) override;
    void visitAssignmentExpression (GLSLAssignmentExpression& node) override;
    void visitBinaryExpression (GLSLBinaryExpression& node) override;
    void visitUnaryExpression (GLSLUnaryExpression& node) override;
    void visitPostfixExpression (GLSLPostfixExpression& node) override;
    void visitPrimaryExpression (GLSLPrimaryExpression& node) override;
    void visitStructSpecifier (GLSLStructSpecifier& node) override;
    void visitTypeSpecifier (GLSLTypeSpecifier& node) override;
    void visitTypeQualifier (GLSLTypeQualifier& node) override;
    void visitStorageQualifier (GLSLStorageQualifier& node) override;
    void visitPrecisionQualifier (GLSLPrecisionQualifier& node) override;
    void visitParameterQualifier (GLSLParameterQualifier& node) override;
    void visitLayoutQualifier (GLSLLayoutQualifier& node) override;
    void visitInterpolationQualifier (GLSLInterpolationQualifier& node) override;
    void visitFunctionPrototype (GLSLFunctionPrototype& node) override;
    void visitParameter (GLSLParameter& node) override;
    void visitVariable (GLSLVariable& node) override;
    void visitCondition (GLSLCondition& node) override;
    void visitFunctionDeclaration (GLSLFunctionDeclaration& node) override;
    void visitFieldDeclaration (GLSLFieldDeclaration& node) override;
    void visitStructDeclarationList (GLSLStructDeclarationList& node) override;
    void visitDeclarationList (GLSLDeclarationList& node) override;
    void visitFunctionDefinition (GLSLFunctionDefinition& node) override;
    void visitTranslation (GLSLTranslation& node) override;

    /** Calls node->accept (visitor) unless the node is null. */
    static void visitNode (GLSLNodeVisitor& visitor, GLSLNode* node);
};

} // namespace pglsl
