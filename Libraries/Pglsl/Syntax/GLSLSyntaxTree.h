#pragma once

#include "Pglsl/Syntax/GLSLSymbols.h"
#include "Pglsl/Syntax/ParseTree.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pglsl
{

/* The GLSL syntax tree: the one representation of a shader source that the parser builds and the
   compiler's passes read, copy and rewrite. Every node owns its children and its tokens (tokens it
   is given are cloned), and every child field may be null unless a constructor says otherwise. The
   fields are public: the parser completes nodes after construction and passes replace children. */

class GLSLNodeVisitor;
class GLSLExpression;
class GLSLStatement;
class GLSLCompoundStatement;
class GLSLStatementList;
class GLSLStructDeclarationList;
class GLSLTypeQualifier;
class GLSLPrecisionQualifier;

/** Kind numbers of the node classes (getKind). */
enum class GLSLNodeKind : int
{
    node = 0, translation = 1, externalDeclaration = 2, functionDefinition = 3, declaration = 4,
    declarationList = 5, structDeclarationList = 6, fieldDeclaration = 9, functionDeclaration = 10,
    condition = 11, variable = 12, parameter = 13, functionPrototype = 14, storageQualifier = 16,
    precisionQualifier = 17, interpolationQualifier = 18, parameterQualifier = 19, layoutQualifier = 20,
    typeQualifier = 21, typeSpecifier = 22, structSpecifier = 23, expression = 24, assignmentExpression = 25,
    binaryExpression = 26, conditionalExpression = 27, expressionList = 28, functionCall = 29,
    postfixExpression = 30, primaryExpression = 31, unaryExpression = 32, statementList = 33, statement = 34,
    simpleStatement = 35, caseLabel = 36, declarationStatement = 37, doWhileStatement = 38,
    expressionStatement = 39, forStatement = 40, jumpStatement = 41, selectionStatement = 42,
    switchStatement = 43, whileStatement = 44, compoundStatement = 45
};

/** The base of every GLSL node. */
class GLSLNode : public ParseTreeNode
{
public:
    explicit GLSLNode (int symbol);
    ~GLSLNode() override;

    int getKind() const override { return static_cast<int> (getNodeKind()); }
    virtual GLSLNodeKind getNodeKind() const { return GLSLNodeKind::node; }

    /** Calls the visitor's one visit operation for the node's class with this node. */
    virtual void accept (GLSLNodeVisitor& visitor) = 0;
};

//==============================================================================
// Qualifiers and types

/** The base of the qualifiers: the qualifier's keyword token. */
class GLSLQualifier : public GLSLNode
{
public:
    GLSLQualifier (int symbol, std::unique_ptr<Token> token);
    ~GLSLQualifier() override;

    std::unique_ptr<Token> token;
};

/** "const", "attribute", "varying", "in", "out" or "uniform", maybe after "centroid". */
class GLSLStorageQualifier : public GLSLQualifier
{
public:
    GLSLStorageQualifier (const Token* keyword, bool centroid);
    ~GLSLStorageQualifier() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::storageQualifier; }
    void accept (GLSLNodeVisitor&) override;

    bool centroid = false;
};

/** "lowp", "mediump" or "highp". */
class GLSLPrecisionQualifier : public GLSLQualifier
{
public:
    explicit GLSLPrecisionQualifier (const Token* keyword);
    ~GLSLPrecisionQualifier() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::precisionQualifier; }
    void accept (GLSLNodeVisitor&) override;
};

/** "smooth", "flat" or "noperspective". */
class GLSLInterpolationQualifier : public GLSLQualifier
{
public:
    explicit GLSLInterpolationQualifier (const Token* keyword);
    ~GLSLInterpolationQualifier() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::interpolationQualifier; }
    void accept (GLSLNodeVisitor&) override;
};

/** A parameter's "in", "out" or "inout". */
class GLSLParameterQualifier : public GLSLQualifier
{
public:
    explicit GLSLParameterQualifier (const Token* keyword);
    ~GLSLParameterQualifier() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::parameterQualifier; }
    void accept (GLSLNodeVisitor&) override;
};

/** "layout" with its identifiers, each with its integer value or none. */
class GLSLLayoutQualifier : public GLSLQualifier
{
public:
    struct Entry
    {
        std::unique_ptr<StringGenericToken> identifier;
        std::unique_ptr<ConstantToken> value;
    };

    explicit GLSLLayoutQualifier (const Token* identifier);
    GLSLLayoutQualifier (const Token* identifier, const Token* constant);
    ~GLSLLayoutQualifier() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::layoutQualifier; }
    void accept (GLSLNodeVisitor&) override;

    void addEntry (const Token* identifier);
    void addEntry (const Token* identifier, const Token* constant);

    std::unique_ptr<StringGenericToken> firstIdentifier;
    std::vector<Entry> entries;
};

/** The qualifiers of a fully specified type. */
class GLSLTypeQualifier : public GLSLQualifier
{
public:
    GLSLTypeQualifier (std::unique_ptr<GLSLStorageQualifier> storage,
                       std::unique_ptr<GLSLInterpolationQualifier> interpolation,
                       std::unique_ptr<GLSLLayoutQualifier> layout, bool invariant);
    ~GLSLTypeQualifier() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::typeQualifier; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLInterpolationQualifier> interpolation;
    std::unique_ptr<GLSLStorageQualifier> storage;
    std::unique_ptr<GLSLLayoutQualifier> layout;
    bool invariant = false;
};

/** A type: its token ("void", a native type, a type name; "struct" or "interface" for a struct
    specifier), qualifiers, precision and array part. */
class GLSLTypeSpecifier : public GLSLNode
{
public:
    /** A type named by text: symbol 142 for the node and its token. */
    explicit GLSLTypeSpecifier (const std::string& typeNameText);
    GLSLTypeSpecifier (const Token* typeToken, std::unique_ptr<GLSLPrecisionQualifier> precision,
                       bool isArray, std::unique_ptr<GLSLExpression> arraySize);
    ~GLSLTypeSpecifier() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::typeSpecifier; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<Token> typeName;
    std::unique_ptr<GLSLTypeQualifier> typeQualifier;
    std::unique_ptr<GLSLPrecisionQualifier> precision;
    bool isArray = false;
    std::unique_ptr<GLSLExpression> arraySize;
};

/** A struct or interface with its members and its one base. */
class GLSLStructSpecifier : public GLSLTypeSpecifier
{
public:
    GLSLStructSpecifier (const Token* keyword, const Token* name, std::unique_ptr<GLSLStructDeclarationList> members,
                         const Token* baseName);
    ~GLSLStructSpecifier() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::structSpecifier; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<StringGenericToken> name;
    std::unique_ptr<GLSLStructDeclarationList> members;
    std::unique_ptr<StringGenericToken> baseName;
};

//==============================================================================
// Expressions

/** The base of the expressions: the operator or head token (null where a constructor says so). */
class GLSLExpression : public GLSLNode
{
public:
    GLSLExpression (int symbol, std::unique_ptr<Token> token);
    ~GLSLExpression() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::expression; }

    std::unique_ptr<Token> token;
};

/** An identifier, a constant, "true", "false", or an expression in parentheses (symbol 22). */
class GLSLPrimaryExpression : public GLSLExpression
{
public:
    explicit GLSLPrimaryExpression (const Token* token);
    GLSLPrimaryExpression (const Token* token, std::unique_ptr<GLSLExpression> subExpression);
    explicit GLSLPrimaryExpression (std::unique_ptr<GLSLExpression> subExpression);
    ~GLSLPrimaryExpression() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::primaryExpression; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> subExpression;
};

/** A subscript, a field selection, or a postfix "++" or "--". */
class GLSLPostfixExpression : public GLSLExpression
{
public:
    /** operand[index]: symbol 24. */
    GLSLPostfixExpression (std::unique_ptr<GLSLExpression> operand, std::unique_ptr<GLSLExpression> index);
    /** operand.field: symbol 30. */
    GLSLPostfixExpression (std::unique_ptr<GLSLExpression> operand, const Token* fieldName);
    /** operand++ or operand--. */
    GLSLPostfixExpression (const Token* operatorToken, std::unique_ptr<GLSLExpression> operand);
    GLSLPostfixExpression (const Token* operatorToken, std::unique_ptr<GLSLExpression> operand,
                           const Token* fieldName, std::unique_ptr<GLSLExpression> index);
    ~GLSLPostfixExpression() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::postfixExpression; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> operand;
    std::unique_ptr<StringGenericToken> fieldName;
    std::unique_ptr<GLSLExpression> index;
};

/** A prefix "++", "--", "+", "-", "!" or "~". */
class GLSLUnaryExpression : public GLSLExpression
{
public:
    GLSLUnaryExpression (const Token* operatorToken, std::unique_ptr<GLSLExpression> operand);
    ~GLSLUnaryExpression() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::unaryExpression; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> operand;
};

/** Every binary operator but the comma and the assignments. */
class GLSLBinaryExpression : public GLSLExpression
{
public:
    GLSLBinaryExpression (const Token* operatorToken, std::unique_ptr<GLSLExpression> left, std::unique_ptr<GLSLExpression> right);
    ~GLSLBinaryExpression() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::binaryExpression; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> left, right;
};

/** "=" and the compound assignments. */
class GLSLAssignmentExpression : public GLSLExpression
{
public:
    GLSLAssignmentExpression (const Token* operatorToken, std::unique_ptr<GLSLExpression> left, std::unique_ptr<GLSLExpression> right);
    ~GLSLAssignmentExpression() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::assignmentExpression; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> left, right;
};

/** condition ? trueExpression : falseExpression; no token. */
class GLSLConditionalExpression : public GLSLExpression
{
public:
    GLSLConditionalExpression (std::unique_ptr<GLSLExpression> condition, std::unique_ptr<GLSLExpression> trueExpression,
                               std::unique_ptr<GLSLExpression> falseExpression);
    ~GLSLConditionalExpression() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::conditionalExpression; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> condition, trueExpression, falseExpression;
};

/** The operands of the comma operator, left to right, in one flat list. */
class GLSLExpressionList : public GLSLExpression
{
public:
    explicit GLSLExpressionList (std::unique_ptr<GLSLExpression> first);
    ~GLSLExpressionList() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::expressionList; }
    void accept (GLSLNodeVisitor&) override;

    std::vector<std::unique_ptr<GLSLExpression>> expressions;
};

/** A call by name (callee) or through a type (constructorType), maybe on a receiver. */
class GLSLFunctionCall : public GLSLExpression
{
public:
    /** A call by name: token and callee are two copies of the name. */
    explicit GLSLFunctionCall (const Token* name);
    /** A constructor call: no token, no callee. */
    explicit GLSLFunctionCall (std::unique_ptr<GLSLTypeSpecifier> constructedType);
    ~GLSLFunctionCall() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::functionCall; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<StringGenericToken> callee;
    std::unique_ptr<GLSLTypeSpecifier> constructorType;
    std::unique_ptr<GLSLExpression> receiver;
    std::vector<std::unique_ptr<GLSLExpression>> arguments;
};

//==============================================================================
// Variables, parameters, conditions

/** A declared name with its array part, initializer and semantic. */
class GLSLVariable : public GLSLNode
{
public:
    GLSLVariable (const Token* name, bool isArray, std::unique_ptr<GLSLExpression> arraySize,
                  std::unique_ptr<GLSLExpression> initializer, const Token* semantic);
    /** A variable named by text (symbol 142); an array of the size when it is not 0. */
    GLSLVariable (const std::string& nameText, int arraySize);
    ~GLSLVariable() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::variable; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<StringGenericToken> name;
    bool isArray = false;
    std::unique_ptr<GLSLExpression> arraySize;
    std::unique_ptr<GLSLExpression> initializer;
    std::unique_ptr<StringGenericToken> semantic;
};

class GLSLParameter : public GLSLNode
{
public:
    GLSLParameter (std::unique_ptr<GLSLTypeSpecifier> type, std::unique_ptr<GLSLParameterQualifier> qualifier,
                   bool isConst, std::unique_ptr<GLSLVariable> variable);
    ~GLSLParameter() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::parameter; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLTypeSpecifier> type;
    std::unique_ptr<GLSLParameterQualifier> qualifier;
    bool isConst = false;
    std::unique_ptr<GLSLVariable> variable;
};

/** A loop condition: an expression, or a declaration with its initializer. */
class GLSLCondition : public GLSLNode
{
public:
    explicit GLSLCondition (std::unique_ptr<GLSLExpression> expression);
    GLSLCondition (std::unique_ptr<GLSLTypeSpecifier> type, const Token* name, std::unique_ptr<GLSLExpression> initializer);
    ~GLSLCondition() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::condition; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> expression;
    std::unique_ptr<GLSLTypeSpecifier> type;
    std::unique_ptr<StringGenericToken> name;
};

class GLSLFunctionPrototype : public GLSLNode
{
public:
    GLSLFunctionPrototype (const Token* name, std::unique_ptr<GLSLTypeSpecifier> returnType);
    ~GLSLFunctionPrototype() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::functionPrototype; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<StringGenericToken> name;
    std::unique_ptr<GLSLTypeSpecifier> returnType;
    std::vector<std::unique_ptr<GLSLParameter>> parameters;
};

//==============================================================================
// Declarations

/** An item of a translation (abstract). */
class GLSLExternalDeclaration : public GLSLNode
{
public:
    explicit GLSLExternalDeclaration (int symbol);
    ~GLSLExternalDeclaration() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::externalDeclaration; }
};

/** The base of the declarations, with the annotations written around them. */
class GLSLDeclaration : public GLSLExternalDeclaration
{
public:
    explicit GLSLDeclaration (int symbol);
    ~GLSLDeclaration() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::declaration; }

    /** Keep a copy of the token when it is an annotation token (none otherwise). */
    void setLeadingAnnotation (const Token* annotation);
    void setTrailingAnnotation (const Token* annotation);

    std::unique_ptr<AnnotationToken> leadingAnnotation;
    std::unique_ptr<AnnotationToken> trailingAnnotation;
};

/** The items of one source in order. */
class GLSLTranslation : public GLSLNode
{
public:
    explicit GLSLTranslation (std::unique_ptr<GLSLExternalDeclaration> first);
    ~GLSLTranslation() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::translation; }
    void accept (GLSLNodeVisitor&) override;

    std::vector<std::unique_ptr<GLSLExternalDeclaration>> declarations;
};

/** A function with its body (a member function declared without body has none). */
class GLSLFunctionDefinition : public GLSLExternalDeclaration
{
public:
    GLSLFunctionDefinition (std::unique_ptr<GLSLFunctionPrototype> prototype, std::unique_ptr<GLSLCompoundStatement> body);
    ~GLSLFunctionDefinition() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::functionDefinition; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLFunctionPrototype> prototype;
    std::unique_ptr<GLSLCompoundStatement> body;
};

/** A prototype followed by ";" at file level. */
class GLSLFunctionDeclaration : public GLSLDeclaration
{
public:
    explicit GLSLFunctionDeclaration (std::unique_ptr<GLSLFunctionPrototype> prototype);
    ~GLSLFunctionDeclaration() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::functionDeclaration; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLFunctionPrototype> prototype;
};

/** Variables sharing one fully specified type. */
class GLSLDeclarationList : public GLSLDeclaration
{
public:
    GLSLDeclarationList (std::unique_ptr<GLSLTypeSpecifier> type, std::unique_ptr<GLSLVariable> firstVariable);
    ~GLSLDeclarationList() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::declarationList; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLTypeSpecifier> type;
    std::vector<std::unique_ptr<GLSLVariable>> variables;
};

/** The members of a struct, interface or block: declaration lists and member functions. */
class GLSLStructDeclarationList : public GLSLDeclaration
{
public:
    explicit GLSLStructDeclarationList (std::unique_ptr<GLSLExternalDeclaration> firstMember);
    ~GLSLStructDeclarationList() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::structDeclarationList; }
    void accept (GLSLNodeVisitor&) override;

    std::vector<std::unique_ptr<GLSLExternalDeclaration>> members;
};

/** A qualified block such as a uniform block, with its optional instance. */
class GLSLFieldDeclaration : public GLSLDeclaration
{
public:
    GLSLFieldDeclaration (std::unique_ptr<GLSLTypeQualifier> qualifier, const Token* blockName,
                          std::unique_ptr<GLSLStructDeclarationList> members);
    ~GLSLFieldDeclaration() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::fieldDeclaration; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLTypeQualifier> qualifier;
    std::unique_ptr<StringGenericToken> blockName;
    std::unique_ptr<GLSLStructDeclarationList> members;
    std::unique_ptr<GLSLVariable> instance;
};

//==============================================================================
// Statements

/** The base of the statements; newScope marks a block that opens a scope. */
class GLSLStatement : public GLSLNode
{
public:
    explicit GLSLStatement (int symbol);
    ~GLSLStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::statement; }

    bool newScope = false;
};

class GLSLStatementList : public GLSLNode
{
public:
    /** An empty list, symbol 152. */
    GLSLStatementList();
    /** A list of the first statement (when not null), symbol 31. */
    explicit GLSLStatementList (std::unique_ptr<GLSLStatement> first);
    ~GLSLStatementList() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::statementList; }
    void accept (GLSLNodeVisitor&) override;

    std::vector<std::unique_ptr<GLSLStatement>> statements;
};

class GLSLCompoundStatement : public GLSLStatement
{
public:
    GLSLCompoundStatement (std::unique_ptr<GLSLStatementList> statementList, bool newScope);
    ~GLSLCompoundStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::compoundStatement; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLStatementList> statementList;
};

class GLSLSimpleStatement : public GLSLStatement
{
public:
    explicit GLSLSimpleStatement (int symbol);
    ~GLSLSimpleStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::simpleStatement; }
};

class GLSLDeclarationStatement : public GLSLSimpleStatement
{
public:
    explicit GLSLDeclarationStatement (std::unique_ptr<GLSLDeclaration> declaration);
    ~GLSLDeclarationStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::declarationStatement; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLDeclaration> declaration;
};

/** An expression followed by ";", or ";" alone (no expression). */
class GLSLExpressionStatement : public GLSLSimpleStatement
{
public:
    explicit GLSLExpressionStatement (std::unique_ptr<GLSLExpression> expression);
    ~GLSLExpressionStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::expressionStatement; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> expression;
};

class GLSLSelectionStatement : public GLSLSimpleStatement
{
public:
    GLSLSelectionStatement (std::unique_ptr<GLSLExpression> condition, std::unique_ptr<GLSLStatement> thenStatement,
                            std::unique_ptr<GLSLStatement> elseStatement = nullptr);
    ~GLSLSelectionStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::selectionStatement; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> condition;
    std::unique_ptr<GLSLStatement> thenStatement;
    std::unique_ptr<GLSLStatement> elseStatement;
};

class GLSLSwitchStatement : public GLSLSimpleStatement
{
public:
    explicit GLSLSwitchStatement (std::unique_ptr<GLSLExpression> expression, std::unique_ptr<GLSLStatementList> body = nullptr);
    ~GLSLSwitchStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::switchStatement; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> expression;
    std::unique_ptr<GLSLStatementList> body;
};

/** "case" with its value (symbol 68), or "default" (symbol 69, no expression). */
class GLSLCaseLabel : public GLSLSimpleStatement
{
public:
    explicit GLSLCaseLabel (std::unique_ptr<GLSLExpression> expression);
    GLSLCaseLabel();
    ~GLSLCaseLabel() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::caseLabel; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLExpression> expression;
};

class GLSLWhileStatement : public GLSLSimpleStatement
{
public:
    GLSLWhileStatement (std::unique_ptr<GLSLCondition> condition, std::unique_ptr<GLSLStatement> body);
    ~GLSLWhileStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::whileStatement; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLCondition> condition;
    std::unique_ptr<GLSLStatement> body;
};

class GLSLDoWhileStatement : public GLSLSimpleStatement
{
public:
    /** Takes the condition first, as the grammar meets them reduced; stores the body first. */
    GLSLDoWhileStatement (std::unique_ptr<GLSLExpression> condition, std::unique_ptr<GLSLStatement> body);
    ~GLSLDoWhileStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::doWhileStatement; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLStatement> body;
    std::unique_ptr<GLSLExpression> condition;
};

/** A for loop; the parser sets init and body after construction. */
class GLSLForStatement : public GLSLSimpleStatement
{
public:
    GLSLForStatement();
    GLSLForStatement (std::unique_ptr<GLSLCondition> condition, std::unique_ptr<GLSLExpression> increment);
    ~GLSLForStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::forStatement; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<GLSLStatement> init;
    std::unique_ptr<GLSLCondition> condition;
    std::unique_ptr<GLSLExpression> increment;
    std::unique_ptr<GLSLStatement> body;
};

/** "continue", "break", "discard" or "return" (keyword kept), or "return" with a value (symbol 74,
    no keyword). */
class GLSLJumpStatement : public GLSLSimpleStatement
{
public:
    explicit GLSLJumpStatement (const Token* keyword);
    GLSLJumpStatement (const Token* keyword, std::unique_ptr<GLSLExpression> expression);
    explicit GLSLJumpStatement (std::unique_ptr<GLSLExpression> expression);
    ~GLSLJumpStatement() override;
    GLSLNodeKind getNodeKind() const override { return GLSLNodeKind::jumpStatement; }
    void accept (GLSLNodeVisitor&) override;

    std::unique_ptr<Token> keyword;
    std::unique_ptr<GLSLExpression> expression;
};

/** GLSL text that the printers copy unchanged. */
class GLSLRawCodeStatement : public GLSLSimpleStatement
{
public:
    explicit GLSLRawCodeStatement (std::string text);
    ~GLSLRawCodeStatement() override;
    void accept (GLSLNodeVisitor&) override;

    std::string text;
};

} // namespace pglsl
