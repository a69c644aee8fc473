/*
 * Declares a visitor that shows the shape of a parsed shader instead of producing source to
 * compile. It inherits the GLSL printer's constructors, so it is set up in the same way, and
 * replaces only the visits listed below. Each replacement runs an inherited visit between
 * beginNode and endNode, which together keep the depth.
 */
#pragma once

#include "Pglsl/Compiler/GLSLPrettyPrinter.h"

namespace pglsl
{

/** Writes a syntax tree as an outline for debugging: each node on a line of its own, labelled with
    its class and indented two blanks per depth, followed by the GLSL text the node itself writes;
    its children on the lines below. The text begins with a line feed. */
class TreePrettyPrinterVisitor : public GLSLPrettyPrinterVisitor
{
public:
    using GLSLPrettyPrinterVisitor::GLSLPrettyPrinterVisitor;

    // Starts a new line with the label, then raises the depth for what follows. Each call needs
    // one endNode, made after the node's children have been visited.
    void beginNode (const char* label);
    // Lowers the depth again and adds no visible text.
    void endNode();

    // A further node class needs a declaration here and a line in the macro list of the source
    // file; otherwise the inherited visit prints it without a label.
    void visitCompoundStatement (GLSLCompoundStatement&) override;
    void visitRawCodeStatement (GLSLRawCodeStatement&) override;
    void visitWhileStatement (GLSLWhileStatement&) override;
    void visitSwitchStatement (GLSLSwitchStatement&) override;
    void visitSelectionStatement (GLSLSelectionStatement&) override;
    void visitJumpStatement (GLSLJumpStatement&) override;
    void visitForStatement (GLSLForStatement&) override;
    void visitExpressionStatement (GLSLExpressionStatement&) override;
    void visitDoWhileStatement (GLSLDoWhileStatement&) override;
    // Like the statement list and the translation, this passes over the GLSL printer to
    // DefaultVisitor, so the node adds only its label.
    void visitDeclarationStatement (GLSLDeclarationStatement&) override;
    void visitCaseLabel (GLSLCaseLabel&) override;
    void visitStatementList (GLSLStatementList&) override;
    void visitFunctionCall (GLSLFunctionCall&) override;
    void visitExpressionList (GLSLExpressionList&) override;
    void visitConditionalExpression (GLSLConditionalExpression&) override;
    void visitAssignmentExpression (GLSLAssignmentExpression&) override;
    void visitBinaryExpression (GLSLBinaryExpression&) override;
    void visitUnaryExpression (GLSLUnaryExpression&) override;
    void visitPostfixExpression (GLSLPostfixExpression&) override;
    void visitPrimaryExpression (GLSLPrimaryExpression&) override;
    void visitStructSpecifier (GLSLStructSpecifier&) override;
    void visitTypeSpecifier (GLSLTypeSpecifier&) override;
    void visitTypeQualifier (GLSLTypeQualifier&) override;
    void visitStorageQualifier (GLSLStorageQualifier&) override;
    void visitPrecisionQualifier (GLSLPrecisionQualifier&) override;
    void visitParameterQualifier (GLSLParameterQualifier&) override;
    void visitLayoutQualifier (GLSLLayoutQualifier&) override;
    void visitInterpolationQualifier (GLSLInterpolationQualifier&) override;
    void visitFunctionPrototype (GLSLFunctionPrototype&) override;
    void visitParameter (GLSLParameter&) override;
    void visitVariable (GLSLVariable&) override;
    void visitCondition (GLSLCondition&) override;
    void visitFunctionDeclaration (GLSLFunctionDeclaration&) override;
    void visitFieldDeclaration (GLSLFieldDeclaration&) override;
    void visitStructDeclarationList (GLSLStructDeclarationList&) override;
    void visitDeclarationList (GLSLDeclarationList&) override;
    void visitFunctionDefinition (GLSLFunctionDefinition&) override;
    void visitTranslation (GLSLTranslation&) override;
};

} // namespace pglsl
