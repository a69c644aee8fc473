#pragma once

#include "Pglsl/Preprocessor/PreprocessorLexer.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pglsl
{

class PreprocessorSymbol;

/** Destroys a node of the preprocessor's tree without recursion: the nodes it owns are queued and
    destroyed one after another, however deep the tree. Every node's destructor hands its own nodes here. */
void disposePreprocessorNode (std::unique_ptr<ParseTreeNode> node);

/** The base of the condition expressions: the token the expression was read from (for an operator, the
    operator token); its symbol is that token's id. Kind 0. */
class Expression : public ParseTreeNode
{
public:
    explicit Expression (const Token& sourceToken);
    ~Expression() override;

    int getKind() const override { return 0; }

    /** Appends the tokens the expression was read from to the list (clones). Throws std::runtime_error
        "expression nested too deeply!" past maxDepth levels. */
    void toTokens (TokenList& list) const;

    static constexpr int maxDepth = 1000;

    std::unique_ptr<Token> token;

protected:
    virtual void appendTokens (TokenList& list, int depth) const;
    static void appendOf (const Expression& expression, TokenList& list, int depth);
};

class ArithmeticExpression : public Expression
{
public:
    using Expression::Expression;
    int getKind() const override { return 1; }
};

/** An integer constant; value is the token's decimal reading (010 is 10, 0x1F is 0). Kind 5. */
class IntConstant : public ArithmeticExpression
{
public:
    explicit IntConstant (const ConstantToken& constant);
    int getKind() const override { return 5; }

    std::int32_t value;
};

/** "+", "-", "~" or "!" (the token's id 22 to 25) over its operand. Kind 8. */
class UnaryExpression : public ArithmeticExpression
{
public:
    UnaryExpression (const Token& operatorToken, std::unique_ptr<Expression> operand);
    ~UnaryExpression() override;
    int getKind() const override { return 8; }

    std::unique_ptr<Expression> operand;

protected:
    void appendTokens (TokenList& list, int depth) const override;
};

/** An arithmetic or bitwise operator (ids 22, 23, 26 to 30, 37 to 39). Kind 2. */
class BinaryExpression : public ArithmeticExpression
{
public:
    BinaryExpression (const Token& operatorToken, std::unique_ptr<Expression> left, std::unique_ptr<Expression> right);
    ~BinaryExpression() override;
    int getKind() const override { return 2; }

    std::unique_ptr<Expression> left, right;

protected:
    void appendTokens (TokenList& list, int depth) const override;
};

class LogicalExpression : public Expression
{
public:
    using Expression::Expression;
};

/** A comparison, "&&" or "||" (ids 31 to 36, 40, 41). Kind 3. */
class LogicalBinaryExpression : public LogicalExpression
{
public:
    LogicalBinaryExpression (const Token& operatorToken, std::unique_ptr<Expression> left, std::unique_ptr<Expression> right);
    ~LogicalBinaryExpression() override;
    int getKind() const override { return 3; }

    std::unique_ptr<Expression> left, right;

protected:
    void appendTokens (TokenList& list, int depth) const override;
};

/** defined X, defined ( X ). Kind 4. */
class DefinedOperator : public LogicalExpression
{
public:
    explicit DefinedOperator (const StringGenericToken& identifier);
    int getKind() const override { return 4; }

    std::string name;
};

/** ( expression ); its token is the "(". Kind 7. */
class ParenthesisExpression : public Expression
{
public:
    ParenthesisExpression (const Token& openParenthesis, std::unique_ptr<Expression> subExpression);
    ~ParenthesisExpression() override;
    int getKind() const override { return 7; }

    std::unique_ptr<Expression> subExpression;

protected:
    void appendTokens (TokenList& list, int depth) const override;
};

/** The arguments of a macro call; symbol 49. Kind 9. */
class ExpressionList : public ParseTreeNode
{
public:
    explicit ExpressionList (std::unique_ptr<Expression> first);
    ~ExpressionList() override;
    int getKind() const override { return 9; }

    void append (std::unique_ptr<Expression> expression);

    /** Throws std::runtime_error "ExpressionList::operator[]: index out of bounds!" past the end. */
    Expression& operator[] (std::size_t index) const;

    std::vector<std::unique_ptr<Expression>> expressions;
};

/** A macro name in a condition, bare (hasParentheses false), with empty parentheses (no arguments) or
    with an argument list. Kind 10. */
class Macro : public Expression
{
public:
    Macro (const StringGenericToken& identifier, bool hasParentheses, std::unique_ptr<ExpressionList> arguments = nullptr);
    ~Macro() override;
    int getKind() const override { return 10; }

    /** The body of the definition with each parameter replaced by the tokens of its argument, parameter
        after parameter; empty when there is no definition or no argument list, or when the counts differ. */
    std::vector<std::unique_ptr<Token>> expand (const PreprocessorSymbol* definition) const;

    std::string name;
    bool hasParentheses;
    std::unique_ptr<ExpressionList> arguments;

protected:
    void appendTokens (TokenList& list, int depth) const override;
};

class Statement : public ParseTreeNode
{
public:
    using ParseTreeNode::ParseTreeNode;
    ~Statement() override;
    int getKind() const override { return 11; }
};

/** The formal parameter names of a "#define". Kind 15. */
class IdentifierList : public Statement
{
public:
    /** Empty when the name is. */
    explicit IdentifierList (const std::string& name);
    int getKind() const override { return 15; }

    /** Adds the name unless it is empty. */
    void append (const std::string& name);

    std::vector<std::string> names;
};

/** "#if"/"#elif", "#ifdef", "#ifndef": a condition and its branches (each a particle list whose first
    item carries the others as children), null when empty. An "#elif" is the elseBranch of the one before. */
class ConditionalDirective : public Statement
{
public:
    ConditionalDirective (int directiveSymbol, std::unique_ptr<Expression> condition);
    ~ConditionalDirective() override;

    std::unique_ptr<Expression> condition;
    std::unique_ptr<ParseTreeNode> thenBranch, elseBranch;
};

class IfDirective : public ConditionalDirective
{
public:
    explicit IfDirective (std::unique_ptr<Expression> condition);
    int getKind() const override { return 22; }
};

/** Its condition is defined X. */
class IfdefDirective : public ConditionalDirective
{
public:
    explicit IfdefDirective (const StringGenericToken& identifier);
    int getKind() const override { return 23; }
};

/** Its condition is ! defined X, the shape "#if !defined X" builds. */
class IfndefDirective : public ConditionalDirective
{
public:
    explicit IfndefDirective (const StringGenericToken& identifier);
    int getKind() const override { return 24; }
};

/** "#define": the body is handed to the macro definition when the directive is evaluated; the
    directive owns it until then (a definition in a branch not taken is freed with its tree). Kind 12. */
class DefineDirective : public Statement
{
public:
    DefineDirective (std::string name, std::unique_ptr<TokenList> body, bool functionLike, std::unique_ptr<IdentifierList> parameters);
    ~DefineDirective() override;
    int getKind() const override { return 12; }

    std::string name;
    std::unique_ptr<IdentifierList> parameters;
    std::unique_ptr<TokenList> body;
    bool functionLike;
};

class UndefineDirective : public Statement
{
public:
    explicit UndefineDirective (std::string name);
    int getKind() const override { return 19; }

    std::string name;
};

/** "#error", "#pragma", "#extension" with the tokens of their line. */
class TokenDirective : public Statement
{
public:
    TokenDirective (int directiveSymbol, std::unique_ptr<TokenList> tokens);
    ~TokenDirective() override;

    std::unique_ptr<TokenList> tokens;
};

class ErrorDirective : public TokenDirective
{
public:
    explicit ErrorDirective (std::unique_ptr<TokenList> tokens) : TokenDirective (10, std::move (tokens)) {}
    int getKind() const override { return 13; }
};

class PragmaDirective : public TokenDirective
{
public:
    explicit PragmaDirective (std::unique_ptr<TokenList> tokens) : TokenDirective (11, std::move (tokens)) {}
    int getKind() const override { return 18; }
};

class ExtensionDirective : public TokenDirective
{
public:
    explicit ExtensionDirective (std::unique_ptr<TokenList> tokens) : TokenDirective (14, std::move (tokens)) {}
    int getKind() const override { return 14; }
};

class IncludeDirective : public Statement
{
public:
    explicit IncludeDirective (std::string fileName);
    int getKind() const override { return 16; }

    std::string fileName;
};

/** "#line" with its number and, when given, the source string (else empty text, id 46). Kind 17. */
class LineDirective : public Statement
{
public:
    explicit LineDirective (const ConstantToken& lineNumber, const StringGenericToken* sourceString = nullptr);
    int getKind() const override { return 17; }

    ConstantToken lineNumber;
    StringGenericToken sourceString;
};

/** "#version" with its number and, when given, the profile (else empty text, id 44). Kind 20. */
class VersionDirective : public Statement
{
public:
    explicit VersionDirective (const ConstantToken& version, const StringGenericToken* profile = nullptr);
    int getKind() const override { return 20; }

    ConstantToken version;
    StringGenericToken profile;
};

/** A run of ordinary source text. Kind 25. */
class TextNode : public ParseTreeNode
{
public:
    explicit TextNode (const GenericToken& textToken);
    ~TextNode() override;
    int getKind() const override { return 25; }

    std::ostream& writeText (std::ostream& out) const;

    std::string text;
};

} // namespace pglsl
