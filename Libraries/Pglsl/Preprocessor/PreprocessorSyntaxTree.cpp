/*
 * Builds, writes back and destroys the nodes of the preprocessor's tree. Each node owns its parts,
 * and the destructors hand them to disposePreprocessorNode, which destroys them from a queue
 * instead of by nested calls. Expressions can turn themselves back into tokens: toTokens starts at
 * depth 0, and appendOf and the appendTokens overrides call each other down the tree in source
 * order. Macro::expand uses this to put argument tokens into a copy of a macro's body. Directive
 * constructors mostly store their parts along with the grammar symbol of their kind.
 */
#include "Pglsl/Preprocessor/PreprocessorSyntaxTree.h"
#include "Pglsl/Preprocessor/PreprocessorSymbols.h"

#include <stdexcept>

namespace pglsl
{

void disposePreprocessorNode (std::unique_ptr<ParseTreeNode> node)
{
    // A node's destructor lands here for each node it owns; only the outermost call destroys, so the
    // stack stays flat for a tree of any depth.
    thread_local std::vector<std::unique_ptr<ParseTreeNode>> pending;
    thread_local bool draining = false;

    if (node == nullptr)
        return;
    pending.push_back (std::move (node));
    // A nested call only queues its node; the loop of the outermost call reaches it later.
    if (draining)
        return;

    draining = true;
    while (! pending.empty())
    {
        // The node leaves the queue before it is destroyed, because its destructor pushes the
        // nodes it owns onto this same vector.
        auto next = std::move (pending.back());
        pending.pop_back();
        next.reset();
    }
    draining = false;
}

namespace
{

void disposeChildren (ParseTreeNode& node)
{
    for (auto& child : node.children)
        disposePreprocessorNode (std::move (child));
    // Only null pointers are left by now, so clearing destroys no nodes.
    node.children.clear();
}

// Leaves the member null, so its own destructor has nothing left to destroy recursively. A null
// member is fine, as the queue ignores it.
template <typename NodeClass>
void dispose (std::unique_ptr<NodeClass>& node)
{
    disposePreprocessorNode (std::unique_ptr<ParseTreeNode> (node.release()));
}

} // namespace

//==============================================================================
Expression::Expression (const Token& sourceToken)
    : ParseTreeNode (sourceToken.id), token (sourceToken.clone())
{
}

Expression::~Expression()
{
    disposeChildren (*this);
}

void Expression::toTokens (TokenList& list) const
{
    appendOf (*this, list, 0);
}

void Expression::appendOf (const Expression& expression, TokenList& list, int depth)
{
    // The outermost expression is at depth 0, so 1001 levels pass and the next one throws. Tokens
    // appended before the throw stay in the list.
    if (depth > maxDepth)
        throw std::runtime_error ("expression nested too deeply!");
    expression.appendTokens (list, depth + 1);
}

// The default suits leaves, whose one token is the whole expression; nodes with operands override
// it.
void Expression::appendTokens (TokenList& list, int) const
{
    list.addToken (token.get());
}

IntConstant::IntConstant (const ConstantToken& constant)
    : ArithmeticExpression (constant), value (constant.getIntegerValue())
{
}

UnaryExpression::UnaryExpression (const Token& operatorToken, std::unique_ptr<Expression> operandExpression)
    : ArithmeticExpression (operatorToken), operand (std::move (operandExpression))
{
}

UnaryExpression::~UnaryExpression()
{
    dispose (operand);
}

void UnaryExpression::appendTokens (TokenList& list, int depth) const
{
    list.addToken (token.get());
    appendOf (*operand, list, depth);
}

BinaryExpression::BinaryExpression (const Token& operatorToken, std::unique_ptr<Expression> leftOperand, std::unique_ptr<Expression> rightOperand)
    : ArithmeticExpression (operatorToken), left (std::move (leftOperand)), right (std::move (rightOperand))
{
}

BinaryExpression::~BinaryExpression()
{
    dispose (left);
    dispose (right);
}

// Writes left, operator, right without adding parentheses. Grouping survives because source
// parentheses are nodes of their own: (1 + 2) * 3 comes back with both of its parentheses.
void BinaryExpression::appendTokens (TokenList& list, int depth) const
{
    appendOf (*left, list, depth);
    list.addToken (token.get());
    appendOf (*right, list, depth);
}

LogicalBinaryExpression::LogicalBinaryExpression (const Token& operatorToken, std::unique_ptr<Expression> leftOperand, std::unique_ptr<Expression> rightOperand)
    : LogicalExpression (operatorToken), left (std::move (leftOperand)), right (std::move (rightOperand))
{
}

LogicalBinaryExpression::~LogicalBinaryExpression()
{
    dispose (left);
    dispose (right);
}

void LogicalBinaryExpression::appendTokens (TokenList& list, int depth) const
{
    appendOf (*left, list, depth);
    list.addToken (token.get());
    appendOf (*right, list, depth);
}

DefinedOperator::DefinedOperator (const StringGenericToken& identifier)
    : LogicalExpression (identifier), name (identifier.text)
{
}

ParenthesisExpression::ParenthesisExpression (const Token& openParenthesis, std::unique_ptr<Expression> inner)
    : Expression (openParenthesis), subExpression (std::move (inner))
{
}

ParenthesisExpression::~ParenthesisExpression()
{
    dispose (subExpression);
}

void ParenthesisExpression::appendTokens (TokenList& list, int depth) const
{
    list.addToken (std::make_unique<Token> (18));
    appendOf (*subExpression, list, depth);
    list.addToken (std::make_unique<Token> (19));
}

ExpressionList::ExpressionList (std::unique_ptr<Expression> first)
    : ParseTreeNode (49)
{
    // A null first expression gives an empty list rather than a list with a null entry.
    if (first != nullptr)
        expressions.push_back (std::move (first));
}

ExpressionList::~ExpressionList()
{
    for (auto& expression : expressions)
        dispose (expression);
    disposeChildren (*this);
}

void ExpressionList::append (std::unique_ptr<Expression> expression)
{
    expressions.push_back (std::move (expression));
}

Expression& ExpressionList::operator[] (std::size_t index) const
{
    // append stores whatever it is given, null included, so a null entry is reported here like an
    // index past the end.
    if (index >= expressions.size() || expressions[index] == nullptr)
        throw std::runtime_error ("ExpressionList::operator[]: index out of bounds!");
    return *expressions[index];
}

Macro::Macro (const StringGenericToken& identifier, bool parentheses, std::unique_ptr<ExpressionList> argumentList)
    : Expression (identifier), name (identifier.text), hasParentheses (parentheses), arguments (std::move (argumentList))
{
}

Macro::~Macro()
{
    dispose (arguments);
}

void Macro::appendTokens (TokenList& list, int depth) const
{
    list.addToken (token.get());
    if (arguments != nullptr)
        for (std::size_t i = 0; i < arguments->expressions.size(); ++i)
            appendOf ((*arguments)[i], list, depth);
}

// Works on clones, so the definition's body stays unchanged for the next use. The result is empty
// when the argument and parameter counts differ.
std::vector<std::unique_ptr<Token>> Macro::expand (const PreprocessorSymbol* definition) const
{
    std::vector<std::unique_ptr<Token>> result;
    if (definition == nullptr || arguments == nullptr || definition->parameters.size() != arguments->expressions.size())
        return result;

    if (definition->body != nullptr)
        for (const auto& token : definition->body->tokens)
            result.push_back (token->clone());

    // Each pass scans the result of the pass before, including tokens that earlier arguments
    // brought in. With parameters a and b, body a + b and arguments b and 1, the first pass gives
    // b + b and the second 1 + 1. expandedTokenCount in the visitor counts by the same rule and
    // must change with it.
    for (std::size_t i = 0; i < definition->parameters.size(); ++i)
    {
        const auto& parameter = definition->parameters[i];
        TokenList argument;
        (*arguments)[i].toTokens (argument);

        std::vector<std::unique_ptr<Token>> next;
        next.reserve (result.size());
        for (auto& token : result)
        {
            auto* word = dynamic_cast<const StringGenericToken*> (token.get());
            // Only whole word tokens match a parameter; the others move on without being cloned.
            if (word != nullptr && word->text == parameter)
                for (const auto& replacement : argument.tokens)
                    next.push_back (replacement->clone());
            else
                next.push_back (std::move (token));
        }
        result = std::move (next);
    }
    return result;
}

//==============================================================================
Statement::~Statement()
{
    disposeChildren (*this);
}

IdentifierList::IdentifierList (const std::string& name)
    : Statement (44)
{
    append (name);
}

void IdentifierList::append (const std::string& name)
{
    if (! name.empty())
        names.push_back (name);
}

ConditionalDirective::ConditionalDirective (int directiveSymbol, std::unique_ptr<Expression> conditionExpression)
    : Statement (directiveSymbol), condition (std::move (conditionExpression))
{
}

// An "#elif" chain nests through elseBranch, so a long chain is a deep tree and relies on the
// queue as well.
ConditionalDirective::~ConditionalDirective()
{
    dispose (condition);
    dispose (thenBranch);
    dispose (elseBranch);
}

IfDirective::IfDirective (std::unique_ptr<Expression> conditionExpression)
    : ConditionalDirective (4, std::move (conditionExpression))
{
}

IfdefDirective::IfdefDirective (const StringGenericToken& identifier)
    : ConditionalDirective (8, std::make_unique<DefinedOperator> (identifier))
{
}

// Token 25 is the "!" operator: with X undefined, the inner node gives 0 and the condition 1.
IfndefDirective::IfndefDirective (const StringGenericToken& identifier)
    : ConditionalDirective (9, std::make_unique<UnaryExpression> (Token (25, 0, 0), std::make_unique<DefinedOperator> (identifier)))
{
}

DefineDirective::DefineDirective (std::string macroName, std::unique_ptr<TokenList> macroBody, bool isFunctionLike,
                                  std::unique_ptr<IdentifierList> parameterList)
    : Statement (2), name (std::move (macroName)), parameters (std::move (parameterList)), body (std::move (macroBody)),
      functionLike (isFunctionLike)
{
}

// The body is already null when evaluating the directive has moved it into a macro definition.
DefineDirective::~DefineDirective()
{
    dispose (parameters);
    dispose (body);
}

UndefineDirective::UndefineDirective (std::string macroName)
    : Statement (3), name (std::move (macroName))
{
}

TokenDirective::TokenDirective (int directiveSymbol, std::unique_ptr<TokenList> lineTokens)
    : Statement (directiveSymbol), tokens (std::move (lineTokens))
{
}

TokenDirective::~TokenDirective()
{
    dispose (tokens);
}

IncludeDirective::IncludeDirective (std::string name)
    : Statement (15), fileName (std::move (name))
{
}

// The tokens are copied, so the directive does not depend on the lifetime of those passed in.
LineDirective::LineDirective (const ConstantToken& number, const StringGenericToken* source)
    : Statement (13), lineNumber (number),
      sourceString (source != nullptr ? *source : StringGenericToken (46, {}))
{
}

VersionDirective::VersionDirective (const ConstantToken& number, const StringGenericToken* profileToken)
    : Statement (12), version (number),
      profile (profileToken != nullptr ? *profileToken : StringGenericToken (44, {}))
{
}

TextNode::TextNode (const GenericToken& textToken)
    : ParseTreeNode (textToken.id), text (textToken.text)
{
}

// A text node can be the first item of a branch and then carries the other items as its children.
TextNode::~TextNode()
{
    disposeChildren (*this);
}

std::ostream& TextNode::writeText (std::ostream& out) const
{
    return out << text;
}

} // namespace pglsl
