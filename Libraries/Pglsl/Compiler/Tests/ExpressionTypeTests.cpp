/*
 * Checks which type ComputeTypeVisitor gives an expression, and which declaration a name refers to
 * while ScopeAwareRewriter walks a function. In the first half a fixture declares names by hand,
 * parses one expression and returns the name of its type. In the second half a probe derived from
 * the rewriter runs the same visitor against the scope the rewriter maintains, noting each result
 * before it passes the node on to the base class. What is reported counts as much as the type, so
 * messages are compared too.
 */
#include "Pglsl/Compiler/ExpressionTypes.h"
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "CompilerTestSupport.h"

#include "Zek/Core/DebugOutput.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

using Messages = std::vector<std::string>;

/** Types expressions written as "void f() { <expression>; }" against a scope of declared names. */
struct TypeFixture : test::LibraryFixture
{
    // Sets up the names shared by the tests and finally discards any messages, so each test starts
    // with none.
    TypeFixture()
    {
        compile ("Types.pglsl", "struct Material { vec3 color; float shine[2]; };\n");
        declare ("a", "vec4");
        declare ("m", "mat4");
        declare ("n", "mat3");
        declare ("s", "Material");
        // Only Material is compiled here, yet `inst.color` is expected to be a vec3: members of
        // the numbered type Material_3 are found through Material.
        declare ("inst", "Material_3");
        declare ("arr", "Light", true);
        // With hasInstanceLength set, an index selects a separate variable: `lights[1]` has the
        // type of lights_1, which is Light_1, while `lights[2]` fails for want of a lights_2. The
        // plain array arr has type Light at any literal index.
        declare ("lights", "Light_x", true).hasInstanceLength = true;
        declare ("lights_1", "Light_1");
        declare ("v", "vec2");
        declare ("b", "int");
        take();
    }

    // Adds the name or overwrites an earlier entry, and returns the entry by reference so that the
    // caller can set further flags on it.
    VariableType& declare (const std::string& name, const std::string& type, bool array = false)
    {
        auto& entry = scope[name];
        entry.typeName = type;
        entry.isArray = array;
        return entry;
    }

    /** The type name of the expression, "none" when untyped. */
    std::string typeOf (const std::string& expression)
    {
        auto translation = test::parseGLSL ("void f() { " + expression + "; }", nullptr);
        // An ASSERT would need a function returning void, so the failure is recorded here and a
        // marker returned that matches no expected type.
        EXPECT_NE (translation, nullptr) << expression;
        if (translation == nullptr)
            return "unparsed";
        // The casts to references throw if the text did not parse to one function holding one
        // expression statement, which fails the test instead of reading a wrong node.
        auto& body = *dynamic_cast<GLSLFunctionDefinition&> (*translation->declarations.front()).body;
        auto& statement = dynamic_cast<GLSLExpressionStatement&> (*body.statementList->statements.front());
        // A new visitor for each expression, so no result is carried over from the one before.
        ComputeTypeVisitor visitor (library, scope);
        statement.expression->accept (visitor);
        return visitor.getResult() != nullptr ? visitor.getResult()->typeName : "none";
    }

    // The hand-made scope that typeOf passes to the visitor, standing in for one built by a
    // rewrite.
    Scope scope;
};

TEST (CompilerExpressionTypes, TypesFollowLiteralsNamesSwizzlesMembersAndElements)
{
    TypeFixture f;
    // In this table the last operand decides the type of a compound expression: `v * b` is int
    // from b, and `max (a, v)` is vec2 from v. Swizzles are typed by their number of letters
    // without regard to the operand, which is why `s.xy` is vec2 although s is a struct.
    const std::pair<const char*, const char*> cases[] = {
        { "1", "int" }, { "1u", "uint" }, { "1.5", "float" },
        { "gl_FrontFacing", "bool" }, { "gl_VertexID", "int" }, { "gl_FragDepth", "float" },
        { "a", "vec4" }, { "(v)", "vec2" }, { "v * b", "int" }, { "b = v", "vec2" }, { "-v", "vec2" },
        { "b > 0 ? a : v", "vec2" }, { "max (a, v)", "vec2" }, { "a.length()", "vec4" }, { "v++", "vec2" },
        { "a.x", "float" }, { "a.rg", "vec2" }, { "a.bgr", "vec3" }, { "s.xy", "vec2" },
        { "s.color", "vec3" }, { "inst.color", "vec3" }, { "s.shine[1]", "float" },
        { "m[1]", "vec4" }, { "n[0]", "vec3" }, { "arr[2]", "Light" }, { "lights[1]", "Light_1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (f.typeOf (c.first), c.second) << c.first;
    // One check after the loop covers all cases, as messages accumulate until they are taken.
    EXPECT_TRUE (f.take().empty()) << ::testing::PrintToString (f.messages);
}

TEST (CompilerExpressionTypes, WhatCannotBeTypedIsReported)
{
    TypeFixture f;
    struct Case { const char* expression; const char* type; Messages messages; };
    // An undeclared name still has a result, the type "<unknown>", whereas "none" means no result
    // at all. That is why `q.x` can be float and report q as well. A matrix needs a literal index:
    // `m[1]` is typed above, `m[b]` is not. The call `f()` stays untyped without any message.
    const Case cases[] = {
        { "q", "<unknown>", { "error: Unknown identifier q" } },
        { "true", "none", { "error: Could not compute type of expression true" } },
        { "a.xyzw", "none", { "warning: Cannot compute type of expression a.xyzw => fields types not implemented yet" } },
        { "s.colour", "none", { "error: Struct Material has no member called 'colour'" } },
        { "m[b]", "none", { "error: Could not compute type of expression m[b]" } },
        { "lights[2]", "none", { "error: Could not find variable lights_2" } },
        { "v[0]", "none", { "error: Could not compute type of expression v[0]" } },
        { "f()", "none", {} },
        { "q.x", "float", { "error: Unknown identifier q" } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (f.typeOf (c.expression), c.type) << c.expression;
        // Taking the messages also empties them, so each case is compared with its own only. It
        // must follow typeOf, which produces them.
        EXPECT_EQ (f.take(), c.messages) << c.expression;
    }
}

/** Records, at every use of a name in an expression statement, the type the scope gives it. */
struct ScopeProbe : ScopeAwareRewriter
{
    // Keeps a reference to the library, which must therefore outlive the probe.
    ScopeProbe (SourceLibrary& l) : ScopeAwareRewriter (l.getTerminals()), library (l) {}

    // The type is noted before the base class handles the statement, so entries appear in the
    // order in which statements are reached.
    void visitExpressionStatement (GLSLExpressionStatement& node) override
    {
        ComputeTypeVisitor visitor (library, getInnermostScope());
        node.expression->accept (visitor);
        seen.push_back (toGLSL (node.expression.get(), library.getTerminals()) + ": "
                        + (visitor.getResult() != nullptr ? visitor.getResult()->typeName : "none"));
        ScopeAwareRewriter::visitExpressionStatement (node);
    }

    /** An initializer is typed as the rewrite of its declaration sees it. */
    void visitPrimaryExpression (GLSLPrimaryExpression& node) override
    {
        // Without this condition the names inside expression statements would be recorded a second
        // time.
        if (inInitializer)
        {
            ComputeTypeVisitor visitor (library, getInnermostScope());
            node.accept (visitor);
            seen.push_back ("initializer " + toGLSL (&node, library.getTerminals()) + ": "
                            + (visitor.getResult() != nullptr ? visitor.getResult()->typeName : "none"));
        }
        // The base call does the actual rewriting. Leaving it out would lose the node from the
        // copy.
        ScopeAwareRewriter::visitPrimaryExpression (node);
    }

    // The flag is raised just while the base class walks the declaration, so
    // visitPrimaryExpression records what lies inside it and nothing else.
    void visitDeclarationStatement (GLSLDeclarationStatement& node) override
    {
        inInitializer = true;
        ScopeAwareRewriter::visitDeclarationStatement (node);
        inInitializer = false;
    }

    bool inInitializer = false;

    SourceLibrary& library;
    // Entries of the form "text: type", in visiting order.
    std::vector<std::string> seen;
};

TEST (CompilerScopes, BlocksLoopsAndInitializersSeeTheRightDeclaration)
{
    test::LibraryFixture f;
    auto translation = test::parseGLSL ("void g(vec3 x) {\n"
                                        "  { float a; { int a; a; } a; }\n"
                                        "  for (int i = 0; i < 4; ++i) i;\n"
                                        "  { float x = x * 2.0; x; }\n"
                                        "  x;\n"
                                        "}\n");
    ASSERT_NE (translation, nullptr);
    ScopeProbe probe (f.library);
    auto copy = probe.rewrite (translation->declarations.front().get());
    ASSERT_NE (copy, nullptr);
    // The probe only observes, so the rewritten copy must print exactly like the original.
    EXPECT_EQ (toGLSL (copy.get(), f.library.getTerminals()), toGLSL (translation->declarations.front().get(), f.library.getTerminals()));
    // The inner a is int, and float again once its block closes. In `float x = x * 2.0` the right
    // factor is visited first, and the x on the right is still the vec3 parameter, since the new x
    // enters the scope after its initializer. The last x is vec3 again.
    EXPECT_EQ (probe.seen, (Messages { "a: int", "a: float", "initializer 0: int", "i: int",
                                       "initializer 2.0: float", "initializer x: vec3", "x: float", "x: vec3" }));
    EXPECT_EQ (probe.getInnermostScope().count ("i"), 0u) << "the loop's i is gone after the loop";
}

TEST (CompilerScopes, AnUnnamedParameterIsReportedOnTheDebugOutput)
{
    test::LibraryFixture f;
    auto translation = test::parseGLSL ("void f(float) { }");
    ASSERT_NE (translation, nullptr);
    // Has to exist before the rewrite, as it can only collect lines written during its lifetime.
    zek::ScopedDebugOutputCapture capture;
    ScopeProbe probe (f.library);
    EXPECT_NE (probe.rewrite (translation->declarations.front().get()), nullptr);
    // The warning goes to the debug output and not to the library's messages, hence the empty
    // take() below. The rewrite still succeeds.
    EXPECT_EQ (capture.getLines(), juce::StringArray ("Warning: unnamed parameter in <f, ID = 142>"));
    EXPECT_TRUE (f.take().empty());
}

} // namespace
} // namespace pglsl
