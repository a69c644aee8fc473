/*
 * Pins down what the syntax-tree constructors store: the symbol each node takes, which fields stay
 * null and which tokens are copied. Most cases build a node directly or through the
 * GLSLTreeBuilders helpers and inspect its public fields. The last case instead assembles larger
 * trees with null entries and relies on their destruction as the check.
 */
#include "Pglsl/Syntax/Tests/GLSLTreeBuilders.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

using namespace test;

TEST (SyntaxTree, VariablesFromTextAndSize)
{
    // The size 4 becomes a whole expression node, a primary expression holding the decimal integer
    // constant "4", just as if it had been written in source.
    const GLSLVariable array ("x", 4);
    EXPECT_EQ (array.symbol, GLSLSymbols::identifier);
    EXPECT_EQ (array.name->text, "x");
    EXPECT_EQ (array.name->id, GLSLSymbols::identifier);
    EXPECT_TRUE (array.isArray);
    auto* size = dynamic_cast<GLSLPrimaryExpression*> (array.arraySize.get());
    ASSERT_NE (size, nullptr);
    EXPECT_EQ (size->symbol, GLSLSymbols::intConstant);
    auto* sizeToken = dynamic_cast<ConstantToken*> (size->token.get());
    ASSERT_NE (sizeToken, nullptr);
    EXPECT_EQ (sizeToken->text, "4");
    EXPECT_EQ (sizeToken->valueType, ConstantToken::integer);
    EXPECT_EQ (sizeToken->radix, ConstantToken::decimal);

    // Size 0 means "not an array": there is no size expression, rather than one holding "0".
    const GLSLVariable scalar ("y", 0);
    EXPECT_FALSE (scalar.isArray);
    EXPECT_EQ (scalar.arraySize, nullptr);

    // A type given only by its text is a user-defined name, so both its symbol and its token id
    // are the identifier symbol.
    const GLSLTypeSpecifier named ("Light");
    EXPECT_EQ (named.symbol, GLSLSymbols::identifier);
    EXPECT_EQ (named.typeName->id, GLSLSymbols::identifier);
    EXPECT_EQ (dynamic_cast<StringGenericToken*> (named.typeName.get())->text, "Light");
}

TEST (SyntaxTree, NodesKeepCopiesOfTheirTokens)
{
    auto token = name ("a");
    const GLSLVariable declared (&token, false, nullptr, nullptr, nullptr);
    // Changing the token after construction must not reach the node; the builders depend on this,
    // since they pass tokens that die when they return.
    token.text = "changed";
    EXPECT_EQ (declared.name->text, "a");
    EXPECT_EQ (declared.semantic, nullptr);

    // This token has the identifier's id but not the string token class. The name is dropped while
    // the symbol is still taken from the id, so code reading a variable must check name even when
    // symbol says identifier.
    const GenericToken notAString (GLSLSymbols::identifier, "b");
    const GLSLVariable fromOther (&notAString, false, nullptr, nullptr, nullptr);
    EXPECT_EQ (fromOther.name, nullptr) << "a name field holds only string tokens";
    EXPECT_EQ (fromOther.symbol, GLSLSymbols::identifier);
}

TEST (SyntaxTree, LayoutQualifierEntries)
{
    const auto location = name ("location");
    const ConstantToken one (GLSLSymbols::intConstant, "1", 0, 1);
    // Constructing from one identifier already makes the first entry, so addEntry below brings the
    // count to 2, not 1.
    GLSLLayoutQualifier layout (&location);
    EXPECT_EQ (layout.symbol, GLSLSymbols::layoutKeyword);
    EXPECT_EQ (layout.token->id, GLSLSymbols::layoutKeyword);
    ASSERT_EQ (layout.entries.size(), 1u);
    EXPECT_EQ (layout.entries[0].identifier->text, layout.firstIdentifier->text);
    // Equal text but different objects: each owner frees its own copy, and a shared pointer would
    // be freed twice.
    EXPECT_NE (layout.entries[0].identifier.get(), layout.firstIdentifier.get());
    EXPECT_EQ (layout.entries[0].value, nullptr);

    layout.addEntry (&location, &one);
    ASSERT_EQ (layout.entries.size(), 2u);
    EXPECT_EQ (layout.entries[1].value->text, "1");

    const GLSLLayoutQualifier valued (&location, &one);
    ASSERT_EQ (valued.entries.size(), 1u);
    EXPECT_EQ (valued.entries[0].value->getIntegerValue(), 1);
}

TEST (SyntaxTree, StatementShapes)
{
    auto body = expressionStatement (identifier ("b"));
    // The raw addresses are taken before the moves, which leave body and condition null; they show
    // afterwards which node landed in which field.
    auto* bodyNode = body.get();
    auto condition = identifier ("c");
    auto* conditionNode = condition.get();
    const GLSLDoWhileStatement loop (std::move (condition), std::move (body));
    EXPECT_EQ (loop.body.get(), bodyNode) << "the condition comes first but is stored second";
    EXPECT_EQ (loop.condition.get(), conditionNode);
    EXPECT_EQ (loop.symbol, GLSLSymbols::doKeyword);

    const auto returnKeyword = keyword (GLSLSymbols::returnKeyword, "return");
    const GLSLJumpStatement bareReturn (&returnKeyword);
    EXPECT_EQ (bareReturn.keyword->id, GLSLSymbols::returnKeyword);
    // A return with a value has no keyword token, only the symbol, so a return must be recognised
    // by symbol; testing keyword would miss this form.
    const GLSLJumpStatement valueReturn (constant (1));
    EXPECT_EQ (valueReturn.keyword, nullptr);
    EXPECT_EQ (valueReturn.symbol, GLSLSymbols::returnKeyword);
    EXPECT_NE (valueReturn.expression, nullptr);

    const GLSLCaseLabel defaultLabel;
    EXPECT_EQ (defaultLabel.symbol, GLSLSymbols::defaultKeyword);
    EXPECT_EQ (defaultLabel.expression, nullptr);
    const GLSLCaseLabel caseLabel (constant (1));
    EXPECT_EQ (caseLabel.symbol, GLSLSymbols::caseKeyword);

    // An empty block still opens a scope by default; the flag has to be passed as false to get a
    // block without one.
    EXPECT_TRUE (block ({})->newScope);
    EXPECT_FALSE (GLSLCompoundStatement (nullptr, false).newScope);
    EXPECT_EQ (GLSLStatementList().symbol, GLSLSymbols::unnamed);
    // The argument is a real statement whose expression is null, so this list has one entry, and
    // its symbol is comma, unlike that of the empty list above.
    EXPECT_EQ (GLSLStatementList (expressionStatement (nullptr)).symbol, GLSLSymbols::comma);
    EXPECT_EQ (GLSLExpressionStatement (nullptr).symbol, GLSLSymbols::semicolon);
}

TEST (SyntaxTree, ExpressionShapes)
{
    // A constructor call such as vec3(...) is identified by its type, so it has neither token nor
    // callee, and code that wants a function's name must allow for null.
    const GLSLFunctionCall construct (type (test::vec3Symbol, "vec3"));
    EXPECT_EQ (construct.token, nullptr);
    EXPECT_EQ (construct.callee, nullptr);
    EXPECT_EQ (construct.symbol, GLSLSymbols::unnamed);

    const auto functionName = name ("f");
    const GLSLFunctionCall call (&functionName);
    EXPECT_EQ (call.callee->text, "f");
    EXPECT_NE (call.token.get(), call.callee.get()) << "two separate copies";
    EXPECT_EQ (call.symbol, GLSLSymbols::identifier);

    const GLSLConditionalExpression conditional (identifier ("a"), constant (1), constant (2));
    EXPECT_EQ (conditional.token, nullptr);
    EXPECT_EQ (conditional.symbol, GLSLSymbols::unnamed);

    // Even a list of one expression carries the comma token.
    const GLSLExpressionList list (identifier ("a"));
    EXPECT_EQ (list.token->id, GLSLSymbols::comma);
    EXPECT_EQ (list.expressions.size(), 1u);

    // The overload chosen decides the shape: a primary expression built from an expression is a
    // parenthesised one, while one built from a token takes that token's symbol.
    const GLSLPrimaryExpression parenthesised (constant (3));
    EXPECT_EQ (parenthesised.symbol, GLSLSymbols::leftParenthesis);
    // The second argument selects the form: an expression makes a subscript, a token makes a field
    // selection.
    const GLSLPostfixExpression subscript (identifier ("a"), identifier ("i"));
    EXPECT_EQ (subscript.symbol, GLSLSymbols::leftBracket);
    const auto field = name ("xy");
    const GLSLPostfixExpression selection (identifier ("v"), &field);
    EXPECT_EQ (selection.symbol, GLSLSymbols::dot);
    EXPECT_EQ (selection.fieldName->text, "xy");
}

TEST (SyntaxTree, KindsFollowTheirClasses)
{
    // The kinds are compared with literal numbers, so renumbering them fails here even if every
    // use of the enum still compiles.
    EXPECT_EQ (GLSLRawCodeStatement ("x = 1;").getKind(), 35);
    EXPECT_EQ (GLSLCaseLabel().getKind(), 36);
    EXPECT_EQ (GLSLForStatement().getKind(), 40);
    EXPECT_EQ (block ({})->getKind(), 45);
    EXPECT_EQ (GLSLTranslation (nullptr).getKind(), 1);
    // The cloned token lives until the end of the full expression, long enough for the node to
    // copy it.
    EXPECT_EQ (GLSLFunctionCall (name ("f").clone().get()).getKind(), 29);
    EXPECT_EQ (GLSLTypeQualifier (nullptr, nullptr, nullptr, false).getKind(), 21);
    EXPECT_EQ (GLSLStructSpecifier (nullptr, nullptr, nullptr, nullptr).getKind(), 23);
    EXPECT_EQ (GLSLDeclarationList (nullptr, nullptr).getKind(), 5);
    EXPECT_EQ (GLSLVariable ("v", 0).getKind(), 12);
}

TEST (SyntaxTree, TreesFreeEverythingTheyHold)
{
    // Under the sanitizers a node that leaks or frees twice fails this test.
    const auto f = name ("f");
    // A prototype without a body is accepted as a definition, and its body stays null.
    auto prototype = std::make_unique<GLSLFunctionPrototype> (&f, type (test::floatSymbol, "float"));
    GLSLFunctionDefinition withoutBody (std::move (prototype), nullptr);
    EXPECT_EQ (withoutBody.body, nullptr);

    auto list = std::make_unique<GLSLDeclarationList> (type (test::floatSymbol, "float", GLSLSymbols::uniformKeyword, "uniform"),
                                                       variable ("a", constant (1)));
    list->variables.push_back (variable ("b"));
    // Null entries are put in on purpose: destroying the list must cope with them, and so must the
    // call and the translation below.
    list->variables.push_back (nullptr);
    // One token on the stack is handed to both setters, so the list has to keep copies; owning
    // this object would free stack memory.
    const AnnotationToken annotation (149, "$ note");
    list->setLeadingAnnotation (&annotation);
    list->setTrailingAnnotation (&annotation);
    list->setTrailingAnnotation (nullptr);
    EXPECT_NE (list->leadingAnnotation, nullptr);
    EXPECT_EQ (list->trailingAnnotation, nullptr);
    const auto notAnnotation = name ("x");
    // A token of the wrong class does not leave the earlier annotation in place: the field goes
    // from set to null.
    list->setLeadingAnnotation (&notAnnotation);
    EXPECT_EQ (list->leadingAnnotation, nullptr) << "only annotation tokens are kept";

    auto call = std::make_unique<GLSLFunctionCall> (type (test::vec3Symbol, "vec3"));
    call->arguments.push_back (constant (1));
    call->arguments.push_back (nullptr);
    auto translation = std::make_unique<GLSLTranslation> (std::move (list));
    translation->declarations.push_back (nullptr);
    // The translation now owns the list, so this one reset frees the declarations, variables and
    // annotations together; the call is a separate tree.
    translation.reset();
    call.reset();
}

} // namespace
} // namespace pglsl
