/*
 * Checks how declarations are registered and validated: inheritance between structs and
 * interfaces, duplicates, the signature of pglslMain, position members, instantiation keys and
 * queries on variables. Sources are compiled through a LibraryFixture, and the resulting entries
 * are then looked up in the library or in the compiled source. Those two lookups can differ after
 * an error, which one test relies on. Messages are compared as whole lists in order, so an extra
 * one fails a test as surely as a missing one.
 */
#include "CompilerTestSupport.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

using Messages = std::vector<std::string>;

// One row of the table below: a source and all the messages it must give, in order. An empty list
// means that the source must compile silently.
struct DeclarationCase
{
    // Printed when the row fails, to tell which of the cases it was.
    const char* what;
    const char* source;
    Messages messages;
};

TEST (CompilerDeclarations, EachBadDeclarationIsReportedWithItsMessage)
{
    const DeclarationCase cases[] = {
        { "unknown base", "struct B : X { float a; };", { "error: Unknown base struct X" } },
        { "struct deriving from itself", "struct B : B { float a; };", { "error: Unknown base struct B" } },
        { "unimplemented interface function", "interface I { float f(float x); };\nstruct S : I { float k; };",
          { "error: Function 'S::f' needs to be implemented" } },
        { "abstract function in a struct", "struct S { float f(float x); };",
          { "error: Cannot declare abstract function 'f' in struct S. Abstract functions are only allowed in interfaces" } },
        { "function defined twice", "struct S { float f() { return 1.0; } float f() { return 2.0; } };",
          { "error: Function 'f' is defined twice" } },
        { "override with another parameter type",
          "struct A { float f(float x) { return x; } };\nstruct B : A { float f(int x) { return 1.0; } };",
          { "error: Function 'B::f' do not match prototype declared in A" } },
        { "override with another return type",
          "struct A { float f(float x) { return x; } };\nstruct B : A { int f(float x) { return 1; } };",
          { "error: Function 'B::f' do not match prototype declared in A" } },
        { "abstract override masking a body",
          "interface A { float f(float x) { return x; } };\ninterface B : A { float f(float x); };",
          { "error: Abstract function 'B::f' is masking 'A::f'" } },
        { "globals declared twice", "int a, b;\nint a, b;",
          { "error: Variable 'a' already exists", "error: Variable 'b' already exists" } },
        { "member clashing with an inherited one", "struct A { float a; };\nstruct B : A { int a; };",
          { "error: Variable 'a' already exists" } },
        { "nameless structs share their name", "struct { float a; } x;\nstruct { float b; } y;",
          { "error: Struct anonym is already declared" } },
        { "interface extending an interface", "interface I { float f(float x); };\ninterface J : I { float g(float y); };", {} },
    };

    for (const auto& c : cases)
    {
        // A fresh library for each case, because the rows reuse names such as S, A and B and would
        // otherwise clash.
        test::LibraryFixture f;
        // X becomes a known type name with no struct behind it, which is what the unknown base
        // case needs.
        f.library.addTypeNames ({ "X" });
        f.compile ("T.pglsl", c.source);
        EXPECT_EQ (f.take(), c.messages) << c.what;
    }
}

TEST (CompilerDeclarations, AStructNameDeclaredAgainOrWithoutMembersIsReported)
{
    // The lexer reads a known struct name as a type name, which the grammar refuses after "struct";
    // a second declaration reaches the check when the name was not learnt, as with a fresh table.
    test::LibraryFixture f;
    ASSERT_NE (f.compile ("A.pglsl", "struct S { float a; };"), nullptr);
    // Forgetting the name lets the second declaration parse, while the library still holds the
    // struct itself.
    f.library.getTypeNames().erase ("S");
    f.compile ("B.pglsl", "struct S { float b; };");
    EXPECT_EQ (f.take(), Messages { "error: Struct S is already declared" });
    // The first declaration wins: the member is still a, not b.
    EXPECT_EQ (f.library.findStruct ("S")->members.getVariableName (0), "a");

    // The struct without members is built by hand instead of parsed. The two tokens are declared
    // ahead of the specifier, which is given their addresses.
    const StringGenericToken keyword (GLSLSymbols::structKeyword, "struct"), name (GLSLSymbols::identifier, "Empty");
    GLSLStructSpecifier empty (&keyword, &name, nullptr, nullptr);
    Struct entry;
    // A struct without members is accepted; it only draws a warning.
    EXPECT_TRUE (entry.initialize (f.library, nullptr, "Empty", &empty, false));
    EXPECT_EQ (f.take(), Messages { "warning: No declarations in struct Empty" });
}

// B declares g before f, so the order of its functions shows whether an override takes the
// inherited slot or goes to the end.
TEST (CompilerDeclarations, ADerivedStructStartsWithItsBaseAndOverridesInPlace)
{
    test::LibraryFixture f;
    ASSERT_NE (f.compile ("A.pglsl", "struct A { float a; float f(float x) { return x; } float h() { return 0.0; } };"), nullptr);
    ASSERT_NE (f.compile ("B.pglsl", "struct B : A { float b; float g() { return 1.0; } float f(float renamed) { return 2.0; } };"),
               nullptr);
    EXPECT_TRUE (f.take().empty()) << ::testing::PrintToString (f.messages);

    auto* a = f.library.findStruct ("A");
    auto* b = f.library.findStruct ("B");
    // Base members come first, then the struct's own, so a keeps index 0 in both structs.
    ASSERT_EQ (b->base, a);
    ASSERT_EQ (b->members.getNumVariables(), 2u);
    EXPECT_EQ (b->members.getVariableName (0), "a");
    EXPECT_EQ (b->members.getVariableName (1), "b");

    // A has f and h in slots 0 and 1. In B, the new f replaces slot 0, h stays in slot 1 and g is
    // added as slot 2, which makes 3 and not 4.
    ASSERT_EQ (b->getNumFunctions(), 3u);
    // The parameter was given another name only to tell the two versions of f apart; names do not
    // matter when an override is matched.
    EXPECT_EQ (b->functions[0]->prototype->parameters[0]->variable->name->text, "renamed") << "B's f takes f's place";
    // The same pointer: an inherited function that is not overridden is shared with the base.
    EXPECT_EQ (b->functions[1], a->functions[1]);
    EXPECT_EQ (b->functions[2]->prototype->name->text, "g");
    EXPECT_EQ (a->functions[0]->prototype->parameters[0]->variable->name->text, "x") << "A keeps its own f";
}

// Compares two kinds of failure. A bad member stops the reading of members but still lets the
// source list the struct, while an unimplemented interface function keeps the struct out of the
// source's list. The library finds the entry in both cases.
TEST (CompilerDeclarations, AFailedMemberLeavesTheEntryRegisteredWithWhatCameBefore)
{
    test::LibraryFixture f;
    f.compile ("S.pglsl", "struct S { float a; float f(float x); float b; };");
    auto* s = f.library.findStruct ("S");
    ASSERT_NE (s, nullptr);
    // The abstract function f is refused after a was added, so b is never reached and the count
    // stays at 1.
    EXPECT_EQ (s->members.getNumVariables(), 1u);
    EXPECT_EQ (f.library.findSource ("S.pglsl")->findDeclaredStruct ("S"), s) << "initialisation still succeeded";

    f.compile ("U.pglsl", "interface I { float f(float x); };\nstruct U : I { float k; };");
    auto* u = f.library.findStruct ("U");
    ASSERT_NE (u, nullptr);
    // Here the members were complete before the check for the interface's functions failed.
    EXPECT_EQ (u->members.getNumVariables(), 1u);
    EXPECT_EQ (f.library.findSource ("U.pglsl")->findDeclaredStruct ("U"), nullptr);
    EXPECT_TRUE (f.library.findStruct ("I")->isInterface());
    EXPECT_FALSE (u->isInterface());
}

// Vertex has a proper pglslMain, Two has one parameter too many and None has no main at all; Out,
// In and Flat have position members of type vec4, vec3 and vec2.
TEST (CompilerDeclarations, StageStructsNeedOneParameterMainAndAVectorPosition)
{
    test::LibraryFixture f;
    ASSERT_NE (f.compile ("Stage.pglsl", "struct In { vec3 position; vec2 uv; };\n"
                                          "struct Out { vec4 position; };\n"
                                          "struct Flat { vec2 position; };\n"
                                          "struct None { float a; };\n"
                                          "struct Vertex { Out pglslMain(In i) { Out o; return o; } };\n"
                                          "struct Two { Out pglslMain(In i, In j) { Out o; return o; } };\n"),
               nullptr);
    // Drops what compiling reported, so that the lists below hold only the messages of the
    // queries.
    f.take();

    std::string parameter, result;
    EXPECT_TRUE (f.library.findStruct ("Vertex")->getMainSignature (parameter, result));
    EXPECT_EQ (parameter, "In");
    EXPECT_EQ (result, "Out");

    // A marker value, to show that a failed query leaves the caller's string alone.
    parameter = "untouched";
    EXPECT_FALSE (f.library.findStruct ("Two")->getMainSignature (parameter, result));
    EXPECT_EQ (parameter, "untouched");
    EXPECT_EQ (f.library.findStruct ("None")->findMain(), nullptr);
    // The messages follow the order of the calls above: Two first, then None.
    EXPECT_EQ (f.take(), (Messages { "error: Invalid number of parameters in Two::pglslMain()",
                                     "error: Could not find main function in None" }));

    EXPECT_EQ (f.library.findStruct ("Out")->findPositionMember(), 0);
    EXPECT_EQ (f.library.findStruct ("In")->findPositionMember(), 0);
    // A position of the wrong type and a missing one both give -1; only the message tells them
    // apart.
    EXPECT_EQ (f.library.findStruct ("Flat")->findPositionMember(), -1);
    EXPECT_EQ (f.library.findStruct ("None")->findPositionMember(), -1);
    EXPECT_EQ (f.take(), (Messages { "error: Variable Flat::position should be of type 'vec3' or 'vec4'",
                                     "error: Struct None has no member variable called 'position'" }));
}

// In most comparisons a later part of the key is set to point the other way, so the expected order
// holds only if the earlier part decides.
TEST (CompilerDeclarations, InstantiationKeysOrderByCodeThenGeometryThenInlinesThenLiterals)
{
    // Made-up addresses that give a known order, 0x10 before 0x20. They are only compared and must
    // never be dereferenced.
    InstantiatedStruct* one = reinterpret_cast<InstantiatedStruct*> (0x10);
    InstantiatedStruct* two = reinterpret_cast<InstantiatedStruct*> (0x20);
    auto key = [] (std::string code, bool geometry, std::vector<InstantiationKey::InlineEntry> inlines,
                   std::vector<InstantiationKey::LiteralEntry> literals)
    {
        InstantiationKey k;
        k.customSourceCode = std::move (code);
        k.geometry = geometry;
        k.inlines = std::move (inlines);
        k.literals = std::move (literals);
        return k;
    };

    // By geometry alone the second key would come first, as false sorts before true; the source
    // code decides before that is looked at.
    EXPECT_LT (key ("a", true, {}, {}), key ("ab", false, {}, {}));
    EXPECT_LT (key ("", true, {}, {}), key ("\x80", false, {}, {})) << "bytes compare unsigned";
    // Geometry decides here although the inlines, two against one, would give the opposite order.
    EXPECT_LT (key ("x", false, { { "m", { two } } }, {}), key ("x", true, { { "m", { one } } }, {}));
    // The inlines decide here although the literal names, z against a, would give the opposite
    // order.
    EXPECT_LT (key ("", false, { { "m", { one } } }, { { "z", "9" } }), key ("", false, { { "m", { two } } }, { { "a", "1" } }));
    EXPECT_LT (key ("", false, { { "m", { one } } }, { { "a", "1" } }), key ("", false, { { "m", { one } } }, { { "a", "2" } }));
    // Equal keys must not count as less than each other, as an ordered container requires of its
    // comparison.
    EXPECT_FALSE (key ("", false, { { "m", { one } } }, { { "a", "1" } }) < key ("", false, { { "m", { one } } }, { { "a", "1" } }));

    const auto k = key ("", false, { { "m", { one, two } } }, { { "n", "3.0" } });
    ASSERT_NE (k.findInstances ("m"), nullptr);
    EXPECT_EQ (k.findInstances ("m")->size(), 2u);
    // Inlines and literals are looked up separately: n is a literal and therefore has no
    // instances.
    EXPECT_EQ (k.findInstances ("n"), nullptr);
    EXPECT_EQ (k.findLiteral ("n"), "3.0");
    EXPECT_EQ (k.findLiteral ("m"), "");
}

// One global for each case that the queries distinguish, in the order of the table below.
TEST (CompilerDeclarations, VariableQueriesGiveKindTypeAndInitializer)
{
    test::LibraryFixture f;
    auto* compiler = f.compile ("Q.pglsl", "struct Light { vec3 c; };\ninterface I { float f(float x); };\n"
                                           "uniform sampler2D t;\nLight l[4];\nI i;\nLight m;\nfloat k = 0.5;\n"
                                           "float[4] w;\nfloat v[4];\nvoid nothing;\n");
    ASSERT_NE (compiler, nullptr) << ::testing::PrintToString (f.messages);
    // Empties the record, so the error expected at the end can only come from the queries.
    f.take();
    auto& g = compiler->globals;
    ASSERT_EQ (g.getNumVariables(), 8u);

    // The kinds seen in the table are 0 for a plain value, 1 for a sampler, 2 for an interface or
    // an array of structs, 3 for a single struct and 4 for a type the query does not know. The
    // array field is true only when the brackets follow the variable: v[4] counts, while float[4]
    // w does not.
    struct Expected { const char* name; const char* type; int kind; bool uniform, array; const char* initializer; };
    const Expected expected[] = {
        { "t", "sampler2D", 1, true, false, "" },
        { "l", "Light", 2, false, true, "" },
        { "i", "I", 2, false, false, "" },
        { "m", "Light", 3, false, false, "" },
        { "k", "float", 0, false, false, "0.5" },
        { "w", "float", 0, false, false, "" },
        { "v", "float", 0, false, true, "" },
        { "nothing", "void", 4, false, false, "" },
    };
    // The table is matched by index, so its rows must stay in the order of the declarations in the
    // source.
    for (std::size_t i = 0; i < g.getNumVariables(); ++i)
    {
        const auto& e = expected[i];
        EXPECT_EQ (g.getVariableName (i), e.name);
        EXPECT_EQ (g.getVariableTypeName (i), e.type) << e.name;
        EXPECT_EQ (g.getVariableKind (i), e.kind) << e.name;
        EXPECT_EQ (g.isVariableUniform (i), e.uniform) << e.name;
        EXPECT_EQ (g.isVariableArray (i), e.array) << e.name;
        EXPECT_EQ (g.getVariableInitializerText (i), e.initializer) << e.name;
    }
    // Asking about the void variable is what reports this; the other seven are answered without a
    // message.
    EXPECT_EQ (f.take(), Messages { "error: Unknown type token void" });
}

} // namespace
} // namespace pglsl
