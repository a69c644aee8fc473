#pragma once

#include "Pglsl/Syntax/GLSLNodeVisitor.h"
#include "Pglsl/Syntax/GLSLSyntaxTree.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace pglsl
{

/** The name the parser gives the one variable of a declaration without declarator. */
inline constexpr const char* declaratorPlaceholder = "anonym";

/** A declaration list without declarator: a struct declaration, a precision statement or a
    qualifier-only declaration. */
bool hasNoDeclarator (const GLSLDeclarationList& list);

/** The text of a token: its own text when it carries one, else the terminal table's text of its
    symbol; empty for a symbol without entry and for no token. */
std::string getTokenText (const Token* token, const TerminalsMap& terminals);

/** The writing side of the printers: indentation (two blanks a level, written before the first text
    of a line) and line ends. Visits nothing itself beyond the default walk. */
class PrettyPrinterVisitor : public DefaultVisitor
{
public:
    /** Both borrowed: the stream receives the text, the terminals give the text of tokens without
        their own. */
    PrettyPrinterVisitor (std::ostream& stream, const TerminalsMap& terminals);

    /** Writes the indentation when the line has not started, then the text. */
    void write (const std::string& text);
    void writeToken (const Token* token);
    /** A line feed; the stream is flushed and the next write starts a line. */
    void endLine();

protected:
    void visitChild (GLSLNode* node) { DefaultVisitor::visitNode (*this, node); }

    std::ostream& stream;
    const TerminalsMap& terminals;
    std::int64_t indentation = 0;
    bool lineStarted = false;
};

/** Writes a syntax tree as GLSL: one statement per line, braces on lines of their own, two blanks
    per level, a blank on each side of assignment and two-operand operators. No parentheses are added:
    a tree from the parser carries them as parenthesised primary expressions. */
class GLSLPrettyPrinterVisitor : public PrettyPrinterVisitor
{
public:
    using PrettyPrinterVisitor::PrettyPrinterVisitor;

    void visitCompoundStatement (GLSLCompoundStatement&) override;
    void visitRawCodeStatement (GLSLRawCodeStatement&) override;
    void visitWhileStatement (GLSLWhileStatement&) override;
    void visitSwitchStatement (GLSLSwitchStatement&) override;
    void visitSelectionStatement (GLSLSelectionStatement&) override;
    void visitJumpStatement (GLSLJumpStatement&) override;
    void visitForStatement (GLSLForStatement&) override;
    void visitExpressionStatement (GLSLExpressionStatement&) override;
    void visitDoWhileStatement (GLSLDoWhileStatement&) override;
    void visitCaseLabel (GLSLCaseLabel&) override;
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

protected:
    /** A statement that is not a block goes one level deeper. */
    void printSubStatement (GLSLStatement* statement);
    void writeArrayPart (bool isArray, GLSLExpression* size);
    /** "{" and a line end, the content one level deeper, then "}" with no line end. */
    void writeBlock (GLSLNode* content);
    /** The child then the text, nothing without the child. */
    void writeChildThen (GLSLNode* child, const char* text);
    /** The text then the child, nothing without the child. */
    void writeThenChild (const char* text, GLSLNode* child);
    /** The return type and a blank when asked, the name, the parameters in parentheses. */
    void writePrototype (GLSLFunctionPrototype& node, bool withReturnType);
    /** ";" and a line end. */
    void endStatement();
    /** left, a blank, the operator, a blank, right: no parentheses are added. */
    void writeOperation (GLSLExpression* left, const Token* operatorToken, GLSLExpression* right);

    template <typename List>
    void writeSeparated (List& nodes, const char* separator)
    {
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            if (i > 0)
                write (separator);
            visitChild (nodes[i].get());
        }
    }

private:
    /** Set while the type of a declaration without declarator is written: only there does a
        precision qualifier stand for a precision statement. */
    bool inPrecisionStatement = false;
};

/** Prints a prototype as a signature: parameter names and initializers left out, array sizes kept,
    so that two prototypes that differ only in their parameter names print alike. */
class FunctionPrototypePrettyPrinterVisitor : public GLSLPrettyPrinterVisitor
{
public:
    FunctionPrototypePrettyPrinterVisitor (std::ostream& stream, const TerminalsMap& terminals, bool withReturnType);

    void visitFunctionPrototype (GLSLFunctionPrototype&) override;
    void visitVariable (GLSLVariable&) override;

private:
    bool withReturnType;
};

/** Writes the node's GLSL text to the stream. */
void printGLSL (GLSLNode& node, const TerminalsMap& terminals, std::ostream& stream);
/** The node's GLSL text ("" for no node). */
std::string toGLSL (GLSLNode* node, const TerminalsMap& terminals);
/** The node's text through the prototype printer ("" for no node). */
std::string toPrototypeText (GLSLNode* node, const TerminalsMap& terminals, bool withReturnType);

} // namespace pglsl
