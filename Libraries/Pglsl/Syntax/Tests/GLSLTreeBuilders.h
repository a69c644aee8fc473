/*
 * Small factories for GLSL syntax trees, with a terminal table and a printer to go with them.
 * Factories take child nodes by unique_ptr and move them into the new parent, so nested calls
 * build a tree with a single owner at its root. Tokens are made as locals and passed by address,
 * which works because the nodes copy them. TreePrinter turns a finished tree into text, so that a
 * test can compare two trees as strings.
 */
#pragma once

#include "Pglsl/Syntax/GLSLNodeVisitor.h"
#include "Pglsl/Syntax/GLSLSyntaxTree.h"

#include <string>
#include <vector>

namespace pglsl::test
{

/** Symbols the tests give operators and keywords the tree does not name. */
enum : int
{
    plusSymbol = 2, minusSymbol = 3, starSymbol = 4, assignSymbol = 5, lessSymbol = 6, incrementSymbol = 7,
    // The type symbols float, int and vec3 are also registered in TestGLSLTerminals; use the same
    // constants in type() so that tree and table agree.
    floatSymbol = 80, intSymbol = 81, vec3Symbol = 90, precisionSymbol = 100
};

/** A terminal table of the few GLSL terminals the tests use. */
class TestGLSLTerminals : public TerminalsMap
{
public:
    // Only type and storage keywords are entered; the operators above and precisionSymbol have no
    // entry, so a test that looks one up must add it.
    TestGLSLTerminals()
    {
        addTerminal ("float", floatSymbol, true);
        addTerminal ("int", intSymbol, true);
        addTerminal ("vec3", vec3Symbol, true);
        addTerminal ("const", GLSLSymbols::constKeyword, true);
        addTerminal ("varying", GLSLSymbols::varyingKeyword, true);
        addTerminal ("uniform", GLSLSymbols::uniformKeyword, true);
    }
};

inline StringGenericToken name (const std::string& text) { return StringGenericToken (GLSLSymbols::identifier, text); }
inline StringGenericToken keyword (int symbol, const std::string& text) { return StringGenericToken (symbol, text); }
// This is a GenericToken, not a string token, so a node's name field would not keep it; use name()
// for names.
inline GenericToken op (int symbol, const std::string& text) { return GenericToken (symbol, text); }

inline std::unique_ptr<GLSLExpression> identifier (const std::string& text)
{
    const auto token = name (text);
    return std::make_unique<GLSLPrimaryExpression> (&token);
}

inline std::unique_ptr<GLSLExpression> constant (int value)
{
    // The value becomes the text of a single token: constant (-1) holds "-1" and makes no unary
    // minus node.
    const ConstantToken token (GLSLSymbols::intConstant, std::to_string (value), ConstantToken::integer, ConstantToken::decimal);
    return std::make_unique<GLSLPrimaryExpression> (&token);
}

inline std::unique_ptr<GLSLExpression> binary (int symbol, const std::string& text, std::unique_ptr<GLSLExpression> left,
                                               std::unique_ptr<GLSLExpression> right)
{
    const auto token = op (symbol, text);
    return std::make_unique<GLSLBinaryExpression> (&token, std::move (left), std::move (right));
}

inline std::unique_ptr<GLSLExpression> assign (std::unique_ptr<GLSLExpression> left, std::unique_ptr<GLSLExpression> right)
{
    const auto token = op (assignSymbol, "=");
    return std::make_unique<GLSLAssignmentExpression> (&token, std::move (left), std::move (right));
}

inline std::unique_ptr<GLSLStatement> expressionStatement (std::unique_ptr<GLSLExpression> expression)
{
    // A null expression is allowed and gives the empty statement, a lone semicolon.
    return std::make_unique<GLSLExpressionStatement> (std::move (expression));
}

/** A type of a keyword ("float", "vec3"), with a storage qualifier when storage is not 0. */
inline std::unique_ptr<GLSLTypeSpecifier> type (int symbol, const std::string& text, int storage = 0, const std::string& storageText = {})
{
    const auto token = keyword (symbol, text);
    auto specifier = std::make_unique<GLSLTypeSpecifier> (&token, nullptr, false, nullptr);
    // 0 is reserved for "no storage"; typeQualifier then stays null, and storageText is ignored.
    if (storage != 0)
    {
        const auto storageToken = keyword (storage, storageText);
        specifier->typeQualifier = std::make_unique<GLSLTypeQualifier> (std::make_unique<GLSLStorageQualifier> (&storageToken, false),
                                                                        nullptr, nullptr, false);
    }
    return specifier;
}

inline std::unique_ptr<GLSLVariable> variable (const std::string& text, std::unique_ptr<GLSLExpression> initializer = nullptr)
{
    const auto token = name (text);
    // The variable is never an array here; for one with a size, use GLSLVariable's constructor
    // from text and size.
    return std::make_unique<GLSLVariable> (&token, false, nullptr, std::move (initializer), nullptr);
}

inline std::unique_ptr<GLSLStatement> declare (std::unique_ptr<GLSLTypeSpecifier> declaredType, std::unique_ptr<GLSLVariable> declared)
{
    return std::make_unique<GLSLDeclarationStatement> (std::make_unique<GLSLDeclarationList> (std::move (declaredType), std::move (declared)));
}

inline std::unique_ptr<GLSLCompoundStatement> block (std::vector<std::unique_ptr<GLSLStatement>> statements, bool newScope = true)
{
    auto list = std::make_unique<GLSLStatementList>();
    // The vector is taken by value, so its elements can be moved out; a null element is kept as a
    // null entry in the list.
    for (auto& statement : statements)
        list->statements.push_back (std::move (statement));
    return std::make_unique<GLSLCompoundStatement> (std::move (list), newScope);
}

// A braced list of unique_ptrs cannot fill a vector, because an initializer list only lets its
// elements be copied. The fold pushes them one at a time, in argument order, and converts derived
// statement types on the way; no arguments give an empty vector.
template <typename... Statements>
std::vector<std::unique_ptr<GLSLStatement>> statements (Statements... list)
{
    std::vector<std::unique_ptr<GLSLStatement>> result;
    (result.push_back (std::move (list)), ...);
    return result;
}

/** Every node's kind, symbol and text in visiting order: two trees that print alike are alike. */
class TreePrinter : public DefaultVisitor
{
public:
    static std::string print (GLSLNode* node)
    {
        TreePrinter printer;
        visitNode (printer, node);
        return printer.text;
    }

// Generates one override for each node class in the list. Each records its own node first and then
// hands over to DefaultVisitor, so a parent's line comes before the lines of the nodes visited
// below it.
#define PGLSL_PRINT_VISIT(Class) \
    void visit##Class (GLSL##Class& node) override { record (node); DefaultVisitor::visit##Class (node); }
    PGLSL_GLSL_NODE_CLASSES (PGLSL_PRINT_VISIT)
#undef PGLSL_PRINT_VISIT

private:
    static std::string textOf (const Token* token) { return token != nullptr ? token->toString() : std::string ("-"); }

    void record (GLSLNode& node)
    {
        // A copied declaration list takes its type's symbol, not its first variable's: the one
        // symbol a faithful copy may change here.
        const bool copyChangesSymbol = node.getKind() == static_cast<int> (GLSLNodeKind::declarationList);
        // A line starts with kind and symbol; a declaration list, kind 5, starts with "5:*"
        // whatever its symbol.
        text += std::to_string (node.getKind()) + ":" + (copyChangesSymbol ? std::string ("*") : std::to_string (node.symbol));
        // The casts below are independent tests, not alternatives: a node that matches several
        // classes adds a part for each, in this fixed order. A missing token prints as "-", so a
        // lost token shows up as a difference.
        if (auto* expression = dynamic_cast<GLSLExpression*> (&node))
            text += " " + textOf (expression->token.get());
        if (auto* qualifier = dynamic_cast<GLSLQualifier*> (&node))
            text += " " + textOf (qualifier->token.get());
        if (auto* declared = dynamic_cast<GLSLVariable*> (&node))
            text += " " + textOf (declared->name.get()) + (declared->isArray ? "[]" : "");
        if (auto* specifier = dynamic_cast<GLSLTypeSpecifier*> (&node))
            text += " " + textOf (specifier->typeName.get()) + (specifier->isArray ? "[]" : "");
        if (auto* prototype = dynamic_cast<GLSLFunctionPrototype*> (&node))
            text += " " + textOf (prototype->name.get());
        // The scope flag is not part of the symbol, so two blocks differing only in it would
        // otherwise print alike.
        if (auto* statement = dynamic_cast<GLSLStatement*> (&node))
            text += statement->newScope ? " scope" : "";
        text += "\n";
    }

    std::string text;
};

} // namespace pglsl::test
