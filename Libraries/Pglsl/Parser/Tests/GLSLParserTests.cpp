/*
 * Parses small shaders and checks the resulting tree, the log, or both. parse runs a new parser
 * over one source and hands back the tree with the log text; bodyOf, expressionOf and nameOf then
 * walk to the part under test and give an empty result when the shape is not the expected one. The
 * last three tests drive a parser object directly, to reach the typed pops, the failing tree steps
 * and the ownership of stream and map.
 */
#include "Pglsl/Parser/GLSLParser.h"
#include "Pglsl/Parser/GLSLTerminals.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pglsl
{
namespace
{

// Holds what is left of a parse once the parser is gone. The root is null when the source was
// rejected, and the log then normally says why; an empty source leaves it empty too.
struct Parsed
{
    std::unique_ptr<GLSLTranslation> root;
    std::string log;
};

Parsed parse (const std::string& source, TypeNameMap* typeNames = nullptr)
{
    // Built once and shared by all calls, which only read it.
    static const GLSLTerminals terminals;
    // Serves callers that pass no map, so that struct names from one source are unknown to the
    // next. It is declared before the parser and so outlives it.
    TypeNameMap ownMap;
    std::istringstream stream (source);
    GLSLParser parser (stream, typeNames != nullptr ? typeNames : &ownMap, terminals);
    auto root = parser.parse();
    Parsed parsed;
    // Copied before the parser goes out of scope; tests print it when a tree is missing.
    parsed.log = parser.getLogText();
    if (root != nullptr)
    {
        auto* translation = dynamic_cast<GLSLTranslation*> (root.get());
        EXPECT_NE (translation, nullptr) << "the root is a translation";
        // Ownership moves only after the class is confirmed. A root of another class is deleted
        // with the local pointer, and the caller sees null as after a syntax error.
        if (translation != nullptr)
            parsed.root.reset (static_cast<GLSLTranslation*> (root.release()));
    }
    return parsed;
}

// Casts and records a failure when the node is null or of another class. It does not end the test,
// so a caller that goes on to use the result needs its own ASSERT_NE if a null is to stop it
// there.
template <typename T>
T* as (ParseTreeNode* node)
{
    auto* cast = dynamic_cast<T*> (node);
    EXPECT_NE (cast, nullptr);
    return cast;
}

/** The statements of the body of the translation's only function. */
std::vector<std::unique_ptr<GLSLStatement>>& bodyOf (Parsed& parsed)
{
    // Gives the error paths something to refer to. It is shared by all calls and must stay empty,
    // so that a wrong tree shows up as a size of 0 in the caller's check.
    static std::vector<std::unique_ptr<GLSLStatement>> none;
    if (parsed.root == nullptr || parsed.root->declarations.empty())
        return none;
    // Takes the last declaration, so other declarations may come before the function.
    auto* function = dynamic_cast<GLSLFunctionDefinition*> (parsed.root->declarations.back().get());
    if (function == nullptr || function->body == nullptr || function->body->statementList == nullptr)
        return none;
    return function->body->statementList->statements;
}

/** The expression of the only statement of "void f() { <expression>; }". */
GLSLExpression* expressionOf (Parsed& parsed)
{
    // The returned pointer belongs to the tree inside parsed, which is why the tests keep each
    // parse result in a named variable for as long as they look at its nodes.
    auto& statements = bodyOf (parsed);
    if (statements.size() != 1)
        return nullptr;
    auto* statement = dynamic_cast<GLSLExpressionStatement*> (statements[0].get());
    return statement != nullptr ? statement->expression.get() : nullptr;
}

std::string nameOf (const GLSLExpression* expression)
{
    // Yields "" for a null expression, a missing token and a token without text alike, so a
    // comparison with a real name fails cleanly instead of crashing.
    auto* generic = expression != nullptr ? dynamic_cast<const GenericToken*> (expression->token.get()) : nullptr;
    return generic != nullptr ? generic->text : std::string();
}

TEST (ParserGLSLParser, AcceptedParseLogsExactlyAccepted)
{
    auto parsed = parse ("uniform vec4 color;\nvoid main() { gl_FragColor = color; }\n");
    ASSERT_NE (parsed.root, nullptr) << parsed.log;
    // Compares the whole log, so any extra message during a good parse fails the test.
    EXPECT_EQ (parsed.log, "  accepted.\n");
    EXPECT_EQ (parsed.root->declarations.size(), 2u);
}

TEST (ParserGLSLParser, SyntaxErrorsAreLocatedAndNamed)
{
    const struct { const char* source; const char* log; } cases[] = {
        { "void f()\n{\n   a b;\n}", "Error in line 3 near position 7:\nunexpected symbol 'IDENTIFIER'(= 'b') following symbol 'IDENTIFIER'\n" },
        { "void f() {", " following symbol '{'\n" },
        { "", "" },
        { "float x = vec4(1.0) vec4;", "Error in line 1 near position 21:\nunexpected symbol ''(= 'vec4') following symbol ')'\n" },
        { "union u;", "Error in line 1 near position 1:\nunexpected symbol 'RESERVED-KEYWORD'(= 'union')\n" },
        { "void g() { x = f(void, y); }", "Error in line 1 near position 22:\nunexpected symbol ',' following symbol 'void'\n" },
    };
    for (const auto& c : cases)
    {
        auto parsed = parse (c.source);
        EXPECT_EQ (parsed.root, nullptr) << c.source;
        EXPECT_EQ (parsed.log, c.log) << c.source;
    }
}

TEST (ParserGLSLParser, OutsideInputGivesNullAndALogNeverACrash)
{
    // Together with the tokens before them, 10000 open parentheses pass maxStackDepth, because
    // nothing can be reduced until one of them closes.
    const std::string deepOpen (10000, '(');
    // 3000 levels fit on the parse stack, so this source meets the other bound, the tree's 1000
    // levels.
    std::string deepClosed = "float x = " + std::string (3000, '(') + "1.0" + std::string (3000, ')') + ";";
    // A sum groups to the left and is reduced as it is read, so the stack stays shallow while each
    // "+ a" puts one more level on the tree; 1500 of them pass the limit.
    std::string longSum = "float x = a";
    for (int i = 0; i < 1500; ++i)
        longSum += " + a";
    longSum += ";";
    // The unclosed comment swallows the rest of the source, so the parser sees the end of input
    // right after "{". Directives are not handled: "#" arrives as an unnamed token and is a syntax
    // error.
    const struct { std::string source; const char* logPart; } cases[] = {
        { "void f() { int x = 1; \xe9 }", "unexpected symbol ''(= '\xe9')" },
        { "void f() { /* never closed", " following symbol '{'" },
        { "void f() { x = " + deepOpen, "stack entries" },
        { deepClosed, "nests deeper" },
        { longSum, "nests deeper than the syntax tree's 1000 levels" },
        { "#version 330\nvoid main() {}", "unexpected symbol ''(= '#')" },
    };
    for (const auto& c : cases)
    {
        auto parsed = parse (c.source);
        EXPECT_EQ (parsed.root, nullptr) << c.source.substr (0, 40);
        EXPECT_NE (parsed.log.find (c.logPart), std::string::npos) << c.source.substr (0, 40) << "\n" << parsed.log;
    }

    // The length is given because a string built from the bare literal would end at the embedded
    // NUL. The text has 20 characters; the 21st is the literal's own terminator, one more NUL to
    // be skipped.
    EXPECT_NE (parse (std::string ("void f() {\0 x = 1; }", 21)).root, nullptr) << "NUL is a blank";

    // The counterpart to longSum: 300 additions stay well below the 1000 levels and must be
    // accepted.
    std::string fine = "float x = a";
    for (int i = 0; i < 300; ++i)
        fine += " + a";
    EXPECT_NE (parse (fine + ";").root, nullptr) << "a long but reasonable sum";
}

// Each source has two possible groupings, and the test looks at the child that tells them apart:
// the else branch of the outer and the inner if, the right side of an assignment, the left side of
// a difference.
TEST (ParserGLSLParser, ElseBindsToTheInnerIfAndOperatorsGroup)
{
    auto dangling = parse ("void f() { if (a) if (b) x = 1; else x = 2; }");
    ASSERT_EQ (bodyOf (dangling).size(), 1u) << dangling.log;
    auto* outer = as<GLSLSelectionStatement> (bodyOf (dangling)[0].get());
    ASSERT_NE (outer, nullptr);
    // The id of the "if" keyword, which the statement keeps as its symbol.
    EXPECT_EQ (outer->symbol, 66);
    EXPECT_EQ (outer->elseStatement, nullptr);
    auto* inner = as<GLSLSelectionStatement> (outer->thenStatement.get());
    ASSERT_NE (inner, nullptr);
    EXPECT_NE (inner->elseStatement, nullptr);
    EXPECT_EQ (nameOf (as<GLSLExpression> (inner->condition.get())), "b");

    auto assignments = parse ("void f() { a = b = c; }");
    auto* assignment = as<GLSLAssignmentExpression> (expressionOf (assignments));
    ASSERT_NE (assignment, nullptr) << assignments.log;
    EXPECT_EQ (nameOf (assignment->left.get()), "a");
    EXPECT_NE (dynamic_cast<GLSLAssignmentExpression*> (assignment->right.get()), nullptr) << "a = (b = c)";

    auto differences = parse ("void f() { a - b - c; }");
    auto* difference = as<GLSLBinaryExpression> (expressionOf (differences));
    ASSERT_NE (difference, nullptr) << differences.log;
    // The id of "-"; the outer node is the second subtraction, so its right side is c and its left
    // side is the node for a - b.
    EXPECT_EQ (difference->symbol, 36);
    EXPECT_EQ (nameOf (difference->right.get()), "c");
    EXPECT_NE (dynamic_cast<GLSLBinaryExpression*> (difference->left.get()), nullptr) << "(a - b) - c";

    // The assignment belongs to the last branch: a ? b : (c = d), not (a ? b : c) = d.
    auto conditional = parse ("void f() { a ? b : c = d; }");
    auto* choice = as<GLSLConditionalExpression> (expressionOf (conditional));
    ASSERT_NE (choice, nullptr) << conditional.log;
    EXPECT_NE (dynamic_cast<GLSLAssignmentExpression*> (choice->falseExpression.get()), nullptr);
}

TEST (ParserGLSLParser, CallsListsAndLoops)
{
    // An argument list of just "void" counts as empty and leaves no argument node behind.
    auto noArguments = parse ("void f() { g(void); }");
    auto* call = as<GLSLFunctionCall> (expressionOf (noArguments));
    ASSERT_NE (call, nullptr) << noArguments.log;
    EXPECT_TRUE (call->arguments.empty());
    ASSERT_NE (call->callee, nullptr);
    EXPECT_EQ (call->callee->text, "g");

    auto constructor = parse ("void f() { vec4(1.0); }");
    auto* construct = as<GLSLFunctionCall> (expressionOf (constructor));
    ASSERT_NE (construct, nullptr) << constructor.log;
    ASSERT_NE (construct->constructorType, nullptr);
    // The grammar reads every native type as NATIVE-TYPE (148), yet the tree must still know which
    // one was written: "vec4" is 94.
    EXPECT_EQ (construct->constructorType->symbol, 94) << "vec4 keeps its own id";
    EXPECT_EQ (construct->callee, nullptr);
    ASSERT_EQ (construct->arguments.size(), 1u);

    // For a method call the callee is the name behind the dot, and the object before it is kept
    // apart as the receiver.
    auto method = parse ("void f() { o.m(1, 2); }");
    auto* methodCall = as<GLSLFunctionCall> (expressionOf (method));
    ASSERT_NE (methodCall, nullptr) << method.log;
    EXPECT_EQ (methodCall->callee->text, "m");
    EXPECT_EQ (nameOf (methodCall->receiver.get()), "o");
    EXPECT_EQ (methodCall->arguments.size(), 2u);

    // Commas at one level collect in a single list of three instead of nesting in pairs; 31 is the
    // id of ",".
    auto list = parse ("void f() { b, c, d; }");
    auto* expressions = as<GLSLExpressionList> (expressionOf (list));
    ASSERT_NE (expressions, nullptr) << list.log;
    EXPECT_EQ (expressions->expressions.size(), 3u);
    EXPECT_EQ (expressions->symbol, 31);

    // A list in parentheses is not merged into the one around it, so the outer list has two
    // entries: the group and d.
    auto nested = parse ("void f() { (b, c), d; }");
    auto* outerList = as<GLSLExpressionList> (expressionOf (nested));
    ASSERT_NE (outerList, nullptr) << nested.log;
    EXPECT_EQ (outerList->expressions.size(), 2u);

    // The three empty parts differ: the first is a statement of its own and gives a node, the
    // other two are optional and stay null. Code that walks a loop has to test condition and
    // increment.
    auto forever = parse ("void f() { for (;;) {} }");
    ASSERT_EQ (bodyOf (forever).size(), 1u) << forever.log;
    auto* loop = as<GLSLForStatement> (bodyOf (forever)[0].get());
    ASSERT_NE (loop, nullptr);
    EXPECT_NE (loop->init, nullptr) << "the empty expression statement";
    EXPECT_EQ (loop->condition, nullptr);
    EXPECT_EQ (loop->increment, nullptr);
    ASSERT_NE (loop->body, nullptr);

    auto counting = parse ("void f() { for (int i = 0; i < 4; ++i) x += i; }");
    auto* counted = as<GLSLForStatement> (bodyOf (counting)[0].get());
    ASSERT_NE (counted, nullptr) << counting.log;
    // The first part may be a declaration or an expression statement, so its class has to be
    // tested before use.
    EXPECT_NE (dynamic_cast<GLSLDeclarationStatement*> (counted->init.get()), nullptr);
    EXPECT_NE (counted->condition, nullptr);
    EXPECT_NE (counted->increment, nullptr);
    EXPECT_NE (dynamic_cast<GLSLExpressionStatement*> (counted->body.get()), nullptr);
}

// newScope depends on the rule that takes the block in, not on the block's own text: all five
// blocks here are written "{}", and only those of the function and the while loop come without a
// scope.
TEST (ParserGLSLParser, NewScopeFollowsWhereABlockStands)
{
    auto parsed = parse ("void f() { {} while (a) {} do {} while (b); if (c) {} }");
    ASSERT_NE (parsed.root, nullptr) << parsed.log;
    auto* function = as<GLSLFunctionDefinition> (parsed.root->declarations[0].get());
    EXPECT_FALSE (function->body->newScope) << "a function body";
    auto& statements = bodyOf (parsed);
    ASSERT_EQ (statements.size(), 4u);
    EXPECT_TRUE (as<GLSLCompoundStatement> (statements[0].get())->newScope) << "a nested block";
    EXPECT_FALSE (as<GLSLWhileStatement> (statements[1].get())->body->newScope) << "a while body";
    auto* doLoop = as<GLSLDoWhileStatement> (statements[2].get());
    // The id of "do"; the two loop forms have node classes of their own.
    EXPECT_EQ (doLoop->symbol, 63);
    EXPECT_TRUE (doLoop->body->newScope) << "a do body";
    EXPECT_NE (doLoop->condition, nullptr);
    EXPECT_TRUE (as<GLSLSelectionStatement> (statements[3].get())->thenStatement->newScope) << "an if branch";
}

TEST (ParserGLSLParser, StructsInterfacesAndAnnotations)
{
    TypeNameMap names;
    // Base has to come first: a base must already be a type name when the lexer reaches it, and
    // declaring the struct is what makes it one. The declarations are Base at 0, Light at 1, the
    // nameless struct at 2 and Shape at 3.
    auto structs = parse ("struct Base { float b; };\n"
                          "struct Light : Base { vec3 p : POSITION; float f() { return 1.0; } void g(in int x); };\n"
                          "struct { int a; } s;\n"
                          "interface Shape { float area(); };\n", &names);
    ASSERT_NE (structs.root, nullptr) << structs.log;
    ASSERT_EQ (structs.root->declarations.size(), 4u);
    EXPECT_EQ (names.count ("Light"), 1u);

    auto* light = as<GLSLDeclarationList> (structs.root->declarations[1].get());
    ASSERT_NE (light, nullptr);
    auto* lightType = as<GLSLStructSpecifier> (light->type.get());
    ASSERT_NE (lightType, nullptr);
    EXPECT_EQ (lightType->symbol, 75);
    EXPECT_EQ (lightType->name->text, "Light");
    ASSERT_NE (lightType->baseName, nullptr);
    EXPECT_EQ (lightType->baseName->text, "Base");
    ASSERT_EQ (light->variables.size(), 1u);
    // A declaration that names no variable still gets one entry, called "anonym", so the list is
    // not empty.
    EXPECT_EQ (light->variables[0]->name->text, "anonym") << "a struct without declarator";
    ASSERT_EQ (lightType->members->members.size(), 3u);
    auto* field = as<GLSLDeclarationList> (lightType->members->members[0].get());
    ASSERT_NE (field->variables[0]->semantic, nullptr);
    EXPECT_EQ (field->variables[0]->semantic->text, "POSITION");
    auto* withBody = as<GLSLFunctionDefinition> (lightType->members->members[1].get());
    EXPECT_NE (withBody->body, nullptr);
    // Inside a struct a bare prototype has the same node class as a full function, and only the
    // null body tells them apart.
    auto* withoutBody = as<GLSLFunctionDefinition> (lightType->members->members[2].get());
    EXPECT_EQ (withoutBody->body, nullptr);
    ASSERT_EQ (withoutBody->prototype->parameters.size(), 1u);
    EXPECT_NE (withoutBody->prototype->parameters[0]->qualifier, nullptr);

    auto* nameless = as<GLSLDeclarationList> (structs.root->declarations[2].get());
    EXPECT_EQ (as<GLSLStructSpecifier> (nameless->type.get())->name->text, "anonym");
    EXPECT_EQ (nameless->variables[0]->name->text, "s");

    auto* shape = as<GLSLDeclarationList> (structs.root->declarations[3].get());
    // Interfaces share the node class of structs; the symbol separates them, 153 against 75.
    EXPECT_EQ (as<GLSLStructSpecifier> (shape->type.get())->symbol, 153);

    // A semantic after ":" is accepted on a struct member, as with p above, but not on a global
    // variable. Unknown was never declared, so it reaches the parser as a plain identifier, which
    // cannot be a base.
    const struct { const char* source; const char* logPart; } failures[] = {
        { "vec3 p : POSITION;", "unexpected symbol ':'" },
        { "struct Light : Unknown { float f; };", "unexpected symbol 'IDENTIFIER'(= 'Unknown')" },
    };
    for (const auto& f : failures)
    {
        auto parsed = parse (f.source);
        EXPECT_EQ (parsed.root, nullptr) << f.source;
        EXPECT_NE (parsed.log.find (f.logPart), std::string::npos) << f.source << "\n" << parsed.log;
    }
}

TEST (ParserGLSLParser, DeclarationsQualifiersAndBlocks)
{
    // One declaration per line, so the index into declarations below is the line of the source
    // counted from 0.
    auto parsed = parse ("precision highp float;\n"
                         "layout(location = 0, index) out;\n"
                         "centroid in vec2 uv;\n"
                         "uniform Block { mat4 m; } blocks[2];\n"
                         "const float a = 1.0, b[3], c[] = x, d[2] = y;\n"
                         "float g(const in float v, int w[4]);\n");
    ASSERT_NE (parsed.root, nullptr) << parsed.log;
    ASSERT_EQ (parsed.root->declarations.size(), 6u);

    auto* precision = as<GLSLDeclarationList> (parsed.root->declarations[0].get());
    EXPECT_NE (precision->type->precision, nullptr);
    EXPECT_EQ (precision->variables[0]->name->text, "anonym");

    auto* layout = as<GLSLDeclarationList> (parsed.root->declarations[1].get());
    EXPECT_EQ (layout->type->symbol, 0) << "the placeholder type of a qualifier alone";
    auto& qualifier = layout->type->typeQualifier;
    ASSERT_NE (qualifier, nullptr);
    ASSERT_NE (qualifier->layout, nullptr);
    ASSERT_EQ (qualifier->layout->entries.size(), 2u);
    EXPECT_EQ (qualifier->layout->entries[0].value->text, "0");
    // An entry written without "= value" is kept with a null value.
    EXPECT_EQ (qualifier->layout->entries[1].value, nullptr);
    EXPECT_NE (qualifier->storage, nullptr);

    auto* uv = as<GLSLDeclarationList> (parsed.root->declarations[2].get());
    EXPECT_TRUE (uv->type->typeQualifier->storage->centroid);

    auto* block = as<GLSLFieldDeclaration> (parsed.root->declarations[3].get());
    EXPECT_EQ (block->blockName->text, "Block");
    ASSERT_NE (block->instance, nullptr);
    EXPECT_TRUE (block->instance->isArray);
    EXPECT_NE (block->instance->arraySize, nullptr);

    auto* variables = as<GLSLDeclarationList> (parsed.root->declarations[4].get());
    ASSERT_EQ (variables->variables.size(), 4u);
    // Being an array and having a size are separate facts: c[] is an array whose arraySize is
    // null, so a reader must test both.
    const struct { const char* name; bool isArray, sized, initialized; } expected[] = {
        { "a", false, false, true }, { "b", true, true, false }, { "c", true, false, true }, { "d", true, true, true },
    };
    for (std::size_t i = 0; i < 4; ++i)
    {
        const auto& v = *variables->variables[i];
        EXPECT_EQ (v.name->text, expected[i].name);
        EXPECT_EQ (v.isArray, expected[i].isArray) << i;
        EXPECT_EQ (v.arraySize != nullptr, expected[i].sized) << i;
        EXPECT_EQ (v.initializer != nullptr, expected[i].initialized) << i;
    }

    auto* declaration = as<GLSLFunctionDeclaration> (parsed.root->declarations[5].get());
    // The id of IDENTIFIER, not that of the return type. A prototype outside a struct gives a
    // GLSLFunctionDeclaration, unlike the member g in the struct test.
    EXPECT_EQ (declaration->symbol, 142);
    ASSERT_EQ (declaration->prototype->parameters.size(), 2u);
    EXPECT_TRUE (declaration->prototype->parameters[0]->isConst);
    EXPECT_TRUE (declaration->prototype->parameters[1]->variable->isArray);
}

// Works on the node stack without parsing anything; the empty stream is still in a good state, so
// the constructor accepts it.
TEST (ParserGLSLParser, TypedPopsTestTheNodesClass)
{
    const GLSLTerminals terminals;
    TypeNameMap names;
    std::istringstream source;
    GLSLParser parser (source, &names, terminals);
    EXPECT_EQ (parser.popNodeAs<GLSLExpression>(), nullptr) << "an empty stack";

    const Token plus (38);
    parser.pushNode (std::make_unique<GLSLBinaryExpression> (&plus, nullptr, nullptr));
    // Lies on top of the binary expression, so the first typed pop meets the while statement,
    // fails and removes it all the same. A caller cannot try one class after another on the same
    // node.
    parser.pushNode (std::make_unique<GLSLWhileStatement> (nullptr, std::make_unique<GLSLCompoundStatement> (nullptr, false)));
    EXPECT_EQ (parser.popNodeAs<GLSLExpression>(), nullptr) << "the while statement is deleted";
    EXPECT_NE (parser.popNodeAs<GLSLExpression>(), nullptr) << "then the binary expression";
    EXPECT_EQ (parser.popNode(), nullptr);

    parser.pushNode (std::make_unique<GLSLCompoundStatement> (nullptr, true));
    // The remaining pops fix the class tree: a compound statement is a statement but not a simple
    // one, and a function definition is an external declaration but not a GLSLDeclaration. Each
    // failed pop uses its node up, hence the new push every time.
    EXPECT_EQ (parser.popNodeAs<GLSLSimpleStatement>(), nullptr);
    parser.pushNode (std::make_unique<GLSLCompoundStatement> (nullptr, true));
    EXPECT_NE (parser.popNodeAs<GLSLStatement>(), nullptr);
    parser.pushNode (std::make_unique<GLSLFunctionDefinition> (nullptr, nullptr));
    EXPECT_EQ (parser.popNodeAs<GLSLDeclaration>(), nullptr);
    parser.pushNode (std::make_unique<GLSLFunctionDefinition> (nullptr, nullptr));
    EXPECT_NE (parser.popNodeAs<GLSLExternalDeclaration>(), nullptr);
}

// Calls single tree steps by rule number with a node they cannot use. A step has to discard that
// node, push nothing and report on standard output, not in the parser's log; rule 3 fails without
// a message.
TEST (ParserGLSLParser, FailingStepsDropWhatTheyTookAndSaySo)
{
    const GLSLTerminals terminals;
    TypeNameMap names;
    std::istringstream source;
    GLSLParser parser (source, &names, terminals);

    // bodyLength must match the rule's body, since it is used below to index it.
    const struct { int production; std::size_t bodyLength; const char* line; } cases[] = {
        { 7, 2, "GLSLParser::expandParseTree(): error in case 7!\n" },
        { 18, 3, "GLSLParser::expandParseTree(): error in case 18, 24!\n" },
        { 19, 1, "GLSLParser::expandParseTree(): error in case 19, 20!\n" },
        { 25, 1, "GLSLParser::expandParseTree(): error in case 25!\n" },
        { 28, 2, "GLSLParser::expandParseTree(): error in case 28!\n" },
        { 3, 2, "" },
    };
    for (const auto& c : cases)
    {
        // The only node on the stack is of a class the step cannot use.
        parser.pushNode (std::make_unique<GLSLCondition> (nullptr));
        auto production = parser.getProduction (c.production);
        ASSERT_NE (production, nullptr);
        std::vector<Parser::StackSymbol> popped;
        // Entries are listed as they come off the stack, last body symbol first: for a length of
        // 2, body[1] and then body[0]. They carry no tokens.
        for (std::size_t i = 0; i < c.bodyLength; ++i)
            popped.push_back ({ production->body[c.bodyLength - 1 - i], nullptr });
        testing::internal::CaptureStdout();
        parser.expandParseTree (c.production, *production, popped);
        EXPECT_EQ (testing::internal::GetCapturedStdout(), c.line) << c.production;
        // Also leaves the stack empty for the next case, since one parser serves them all.
        EXPECT_EQ (parser.popNode(), nullptr) << c.production << ": the node it took is gone, nothing pushed";
    }
}

TEST (ParserGLSLParser, ParserKeepsTheCallersStreamAndMap)
{
    const GLSLTerminals terminals;
    TypeNameMap names;
    // Declared outside the inner block, so that the checks after it run on a stream and a map
    // whose parser is already destroyed.
    std::istringstream source ("struct S { int a; };");
    {
        GLSLParser parser (source, &names, terminals);
        ASSERT_NE (parser.parse(), nullptr) << parser.getLogText();
        EXPECT_EQ (parser.parse(), nullptr) << "a second parse starts empty and finds the source used up";
    }
    EXPECT_EQ (names.count ("S"), 1u);
    EXPECT_TRUE (source.eof()) << "the stream outlives the parser";

    std::istringstream failed ("x");
    // Either constructor must throw instead of leaving a parser without a source.
    failed.setstate (std::ios::badbit);
    EXPECT_THROW (GLSLParser (failed, &names, terminals), std::bad_alloc);
    EXPECT_THROW (GLSLParser ("/nonexistent/shader.glsl", &names, terminals), std::bad_alloc);
}

} // namespace
} // namespace pglsl
