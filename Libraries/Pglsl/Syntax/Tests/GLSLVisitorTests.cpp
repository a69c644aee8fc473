/*
 * Checks how syntax trees are walked, copied and rewritten, how names are resolved while copying,
 * and how a struct's variables become globals. The tests build trees with helper functions and
 * mostly compare two kinds of text: the output of TreePrinter, which stands for the whole tree,
 * and the list a recording visitor collects. makeSource supplies the shared function tree, whose
 * statement order several expected lists depend on. A rewriter passes each copied node upwards
 * through its result member, so the overriding classes here work by replacing that member.
 * StructFixture prepares a definition and one instance of it, and constructing
 * ExtractMemberFunctionRewriter then fills the instance's globals and the outermost scope.
 */
#include "Pglsl/Syntax/StructInstantiation.h"
#include "Pglsl/Syntax/Tests/GLSLTreeBuilders.h"

#include "Zek/Core/DebugOutput.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

using namespace test;

/** Records the text of every primary expression in visiting order. */
class PrimaryRecorder : public DefaultVisitor
{
public:
    // Records the token before going on to the default traversal, so the list shows the order in
    // which nodes are entered.
    void visitPrimaryExpression (GLSLPrimaryExpression& node) override
    {
        // The cast gives null for a missing token or one of another kind, and such a node adds
        // nothing to the list.
        if (auto* token = dynamic_cast<GenericToken*> (node.token.get()))
            seen.push_back (token->text);
        DefaultVisitor::visitPrimaryExpression (node);
    }
    // Grows over every accept call on the same recorder, so each test makes its own.
    std::vector<std::string> seen;
};

/** void f (float p) { float x = p * 2; if (x < 1) { x = x + 1; } else x = -x; for (...) ...; return x + p; } */
std::unique_ptr<GLSLTranslation> makeSource()
{
    // The tokens here are locals passed by address, while the returned tree is printed after this
    // function has ended. The tests therefore rely on nodes not pointing back to them.
    const auto f = name ("f");
    auto prototype = std::make_unique<GLSLFunctionPrototype> (&f, type (test::floatSymbol, "float"));
    prototype->parameters.push_back (std::make_unique<GLSLParameter> (type (test::floatSymbol, "float"), nullptr, true, variable ("p")));

    // One token serves both the loop's step on i and the unary minus in the else branch.
    const auto minus = op (test::minusSymbol, "-");
    const auto returnKeyword = keyword (GLSLSymbols::returnKeyword, "return");
    // The constructor takes only the condition and the step; init and body are assigned
    // afterwards. Copying visits these four parts in another order than the default walk does,
    // which the scope tests show.
    auto loop = std::make_unique<GLSLForStatement> (std::make_unique<GLSLCondition> (binary (test::lessSymbol, "<", identifier ("i"), constant (3))),
                                                    std::make_unique<GLSLPostfixExpression> (&minus, identifier ("i")));
    loop->init = declare (type (test::intSymbol, "int"), variable ("i", constant (0)));
    loop->body = expressionStatement (assign (identifier ("x"), binary (test::plusSymbol, "+", identifier ("x"), identifier ("i"))));

    // Five statements in fixed positions: 0 the declaration of x, 1 the if, 2 the loop, 3 the jump
    // with x + p, 4 the jump made from the keyword alone. The test on dropped nodes looks at
    // positions 2 to 4, so a statement added here shifts them.
    auto body = block (statements (
        declare (type (test::floatSymbol, "float"), variable ("x", binary (test::starSymbol, "*", identifier ("p"), constant (2)))),
        std::unique_ptr<GLSLStatement> (std::make_unique<GLSLSelectionStatement> (
            binary (test::lessSymbol, "<", identifier ("x"), constant (1)),
            block (statements (expressionStatement (assign (identifier ("x"), binary (test::plusSymbol, "+", identifier ("x"), constant (1)))))),
            expressionStatement (assign (identifier ("x"), std::make_unique<GLSLUnaryExpression> (&minus, identifier ("x")))))),
        std::unique_ptr<GLSLStatement> (std::move (loop)),
        std::unique_ptr<GLSLStatement> (std::make_unique<GLSLJumpStatement> (binary (test::plusSymbol, "+", identifier ("x"), identifier ("p")))),
        std::unique_ptr<GLSLStatement> (std::make_unique<GLSLJumpStatement> (&returnKeyword))), false);

    return std::make_unique<GLSLTranslation> (std::make_unique<GLSLFunctionDefinition> (std::move (prototype), std::move (body)));
}

// The index comes before the array it is applied to, while a binary operator is walked left to
// right. For a[i] = b + 1 this gives i, a, then b, 1.
TEST (SyntaxVisitor, VisitsTheIndexBeforeTheOperand)
{
    // a[i] = b + 1
    auto statement = expressionStatement (assign (std::make_unique<GLSLPostfixExpression> (identifier ("a"), identifier ("i")),
                                                  binary (test::plusSymbol, "+", identifier ("b"), constant (1))));
    PrimaryRecorder recorder;
    statement->accept (recorder);
    EXPECT_EQ (recorder.seen, (std::vector<std::string> { "i", "a", "b", "1" }));
}

TEST (SyntaxVisitor, DefaultTraversalReachesEveryChild)
{
    auto source = makeSource();
    PrimaryRecorder recorder;
    source->accept (recorder);
    // By statement: p 2 for the declaration, x 1 for the condition, x x 1 and x x for the two
    // branches, 0 for the loop's init, i 3 for its condition, i for its step, x x i for its body,
    // and x p for the jump. The jump made from a keyword adds nothing.
    EXPECT_EQ (recorder.seen, (std::vector<std::string> { "p", "2", "x", "1", "x", "x", "1", "x", "x", "0", "i", "3", "i",
                                                          "x", "x", "i", "x", "p" }));

    // A null child is passed over, leaving only the root's line. The temporary owner lives until
    // the end of the full expression, so the raw pointer is valid while print runs.
    EXPECT_EQ (TreePrinter::print (std::make_unique<GLSLTranslation> (nullptr).get()), "1:152\n");

    const auto f = name ("f");
    // A definition with a null body is a legal tree: the printer shows the prototype and its
    // return type and stops there.
    GLSLFunctionDefinition declaredOnly (std::make_unique<GLSLFunctionPrototype> (&f, type (test::floatSymbol, "float")), nullptr);
    EXPECT_EQ (TreePrinter::print (&declaredOnly), "3:152\n14:142 <f, ID = 142>\n22:80 <float, ID = 80>\n");

    // A layout inside a type qualifier is reached; its identifiers are tokens, not nodes.
    const auto location = name ("location");
    auto qualified = type (test::floatSymbol, "float");
    qualified->typeQualifier = std::make_unique<GLSLTypeQualifier> (nullptr, nullptr, std::make_unique<GLSLLayoutQualifier> (&location), false);
    // The word "location" is absent from the expected text although the layout's own line is
    // there. Parents print before their children: type, then qualifier, then layout.
    EXPECT_EQ (TreePrinter::print (qualified.get()), "22:80 <float, ID = 80>\n21:152 <ID = 152>\n20:55 <ID = 55>\n");
}

// Equality of trees is judged by their printed text, so a property the printer does not show needs
// a check of its own, as in CopyRules.
TEST (SyntaxRewriter, CopyEqualsItsSourceAndOutlivesIt)
{
    auto source = makeSource();
    const auto before = TreePrinter::print (source.get());
    Rewriter rewriter;
    auto copy = rewriter.rewrite (source.get());
    // Stops the test here on a null copy, because the next line would print it.
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (TreePrinter::print (copy.get()), before);
    EXPECT_EQ (TreePrinter::print (source.get()), before) << "the source is unchanged";
    // Destroys the source while the copy is still in use. A node or token shared between the two
    // would make the next print read freed memory.
    source.reset();
    EXPECT_EQ (TreePrinter::print (copy.get()), before);

    // Null in gives null out, so an absent tree needs no check by the caller.
    EXPECT_EQ (rewriter.rewrite (nullptr), nullptr);
}

TEST (SyntaxRewriter, OverridingOneKindChangesOnlyThose)
{
    class PlusToMinus : public Rewriter
    {
    public:
        // Lets the base class make the copy, then exchanges it if its operator is a plus. The
        // operands are copied through the same virtual method, so a plus nested in another
        // expression is exchanged as well.
        void visitBinaryExpression (GLSLBinaryExpression& node) override
        {
            // Must run first: it leaves the finished copy in result, which the next line reads.
            Rewriter::visitBinaryExpression (node);
            // Only a view of the node; result still owns it. The unchecked cast holds because the
            // base method has just stored a binary expression there.
            auto* copy = static_cast<GLSLBinaryExpression*> (result.get());
            if (auto* token = dynamic_cast<GenericToken*> (copy->token.get()); token != nullptr && token->text == "+")
            {
                const auto minus = op (test::minusSymbol, "-");
                // The operands are moved out and the new node is complete before the assignment
                // destroys the old copy, so copy must not be used after this line.
                result = std::make_unique<GLSLBinaryExpression> (&minus, std::move (copy->left), std::move (copy->right));
            }
        }
    };

    auto source = makeSource();
    const auto before = TreePrinter::print (source.get());
    PlusToMinus rewriter;
    auto copy = rewriter.rewrite (source.get());

    auto expected = before;
    // Both strings are 16 characters long, and the replacement does not contain the text searched
    // for, so the loop ends once each plus line is exchanged. The source has three: x + 1, x + i
    // and x + p.
    for (std::string::size_type at; (at = expected.find ("26:2 <+, ID = 2>")) != std::string::npos;)
        expected.replace (at, 16, "26:3 <-, ID = 3>");
    // Without this check the test would pass even if the search text no longer matched the
    // printer's format and nothing had been replaced.
    EXPECT_NE (expected, before);
    EXPECT_EQ (TreePrinter::print (copy.get()), expected);
    EXPECT_EQ (TreePrinter::print (source.get()), before);
}

// Covers details of copying that are easily lost: entry order, null values, symbols, array flags
// and annotations. One rewriter serves all the cases, so a call must not depend on the one before.
TEST (SyntaxRewriter, CopyRules)
{
    Rewriter rewriter;

    const auto location = name ("location");
    const auto binding = name ("binding");
    const ConstantToken one (GLSLSymbols::intConstant, "1", 0, 1);
    // The constructor makes the first entry, here one without a value, and addEntry appends the
    // second. The copy has to keep both their order and the null value.
    GLSLLayoutQualifier layout (&location);
    layout.addEntry (&binding, &one);
    auto layoutCopy = rewriter.rewriteAs<GLSLLayoutQualifier> (&layout);
    ASSERT_EQ (layoutCopy->entries.size(), 2u);
    EXPECT_EQ (layoutCopy->entries[0].identifier->text, "location");
    EXPECT_EQ (layoutCopy->entries[0].value, nullptr);
    EXPECT_EQ (layoutCopy->entries[1].identifier->text, "binding");
    EXPECT_EQ (layoutCopy->entries[1].value->text, "1");

    GLSLCaseLabel defaultLabel;
    // The copy carries the case symbol together with a null expression, so the symbol alone does
    // not tell that there is no expression.
    auto labelCopy = rewriter.rewriteAs<GLSLCaseLabel> (&defaultLabel);
    EXPECT_EQ (labelCopy->symbol, GLSLSymbols::caseKeyword);
    EXPECT_EQ (labelCopy->expression, nullptr);

    // The first expression comes through the constructor and later ones are appended to the
    // vector. The list has no token of its own, and its copy must not gain one.
    GLSLExpressionList list (identifier ("a"));
    list.expressions.push_back (identifier ("b"));
    auto listCopy = rewriter.rewriteAs<GLSLExpressionList> (&list);
    EXPECT_EQ (listCopy->token, nullptr);
    EXPECT_EQ (listCopy->symbol, GLSLSymbols::unnamed);
    EXPECT_EQ (listCopy->expressions.size(), 2u);

    const auto structKeyword = keyword (GLSLSymbols::structKeyword, "struct");
    const auto structName = name ("S");
    GLSLStructSpecifier unsized (&structKeyword, &structName, nullptr, nullptr);
    // The flag is set by hand with no size given. The copy of a struct specifier drops it in this
    // case, whereas the type specifier below, also without a size, keeps it.
    unsized.isArray = true;
    EXPECT_FALSE (rewriter.rewriteAs<GLSLStructSpecifier> (&unsized)->isArray) << "a struct array without size loses the flag";
    auto arrayType = type (test::floatSymbol, "float");
    arrayType->isArray = true;
    EXPECT_TRUE (rewriter.rewriteAs<GLSLTypeSpecifier> (arrayType.get())->isArray);

    GLSLDeclarationList annotated (type (test::floatSymbol, "float"), variable ("a"));
    const AnnotationToken note (149, "$n");
    // Annotations belong to the source list only: both pointers are null in the copy, even though
    // both were set here.
    annotated.setLeadingAnnotation (&note);
    annotated.setTrailingAnnotation (&note);
    auto annotatedCopy = rewriter.rewriteAs<GLSLDeclarationList> (&annotated);
    EXPECT_EQ (annotatedCopy->leadingAnnotation, nullptr);
    EXPECT_EQ (annotatedCopy->trailingAnnotation, nullptr);
    EXPECT_EQ (annotatedCopy->symbol, test::floatSymbol) << "a copied list takes its type's symbol";
}

// A visitor that leaves result null removes the node but not its place in the parent's vector, so
// the indices of the other statements stay as they were. Code that walks a rewritten tree has to
// expect null entries.
TEST (SyntaxRewriter, DroppedNodesLeaveNullEntries)
{
    class DropJumps : public Rewriter
    {
    public:
        void visitJumpStatement (GLSLJumpStatement&) override { result = nullptr; }
    };
    auto source = makeSource();
    DropJumps rewriter;
    auto copy = rewriter.rewriteAs<GLSLTranslation> (source.get());
    auto* function = dynamic_cast<GLSLFunctionDefinition*> (copy->declarations[0].get());
    ASSERT_NE (function, nullptr);
    const auto& statementsCopy = function->body->statementList->statements;
    // Asserted before indexing: the size is still 5 although two statements were dropped.
    ASSERT_EQ (statementsCopy.size(), 5u);
    EXPECT_NE (statementsCopy[2], nullptr);
    EXPECT_EQ (statementsCopy[3], nullptr);
    EXPECT_EQ (statementsCopy[4], nullptr);
    // No text is compared; the point is that printing gets through the null entries.
    TreePrinter::print (copy.get());
}

/** Records, for each identifier it copies, what the scopes say of it at that moment. */
class ScopeRecorder : public ScopeAwareRewriter
{
public:
    using ScopeAwareRewriter::ScopeAwareRewriter;
    using ScopeAwareRewriter::enterName;

    // Looks the name up before the base class copies the node, so the record shows the scopes as
    // they are at this point of the rewrite.
    void visitPrimaryExpression (GLSLPrimaryExpression& node) override
    {
        // Only tokens of this kind are recorded. The constants in the same trees do not appear in
        // the expected lists.
        if (auto* token = dynamic_cast<StringGenericToken*> (node.token.get()))
        {
            const auto* info = findName (token->text);
            // Writes "x:float" for a declared name, "a:float[]" for an array and "x?" for a name
            // that no open scope holds.
            seen.push_back (token->text + (info == nullptr ? "?" : ":" + info->typeName + (info->isArray ? "[]" : "")));
            // Runs parallel to seen, one entry per recorded name. A null entry can mean an unknown
            // name or a known one without an owner.
            owners.push_back (info != nullptr ? info->owner : nullptr);
        }
        ScopeAwareRewriter::visitPrimaryExpression (node);
    }

    std::vector<std::string> seen;
    // Borrowed pointers, compared by address only. The trees they point into must stay alive until
    // the comparison.
    std::vector<const GLSLNode*> owners;
};

TEST (SyntaxScopes, BlocksLoopsAndFunctionsOpenScopes)
{
    const TestGLSLTerminals terminals;
    auto source = makeSource();
    // After the function, the same names are no longer declared.
    source->declarations.push_back (std::make_unique<GLSLFunctionDefinition> (
        std::make_unique<GLSLFunctionPrototype> (name ("g").clone().get(), type (test::floatSymbol, "float")),
        block (statements (expressionStatement (binary (test::plusSymbol, "+", identifier ("x"), identifier ("i"))),
                           expressionStatement (identifier ("p"))), false)));

    ScopeRecorder recorder (terminals);
    // The loop body x = x + i is recorded as i, x, x, because the right side of the assignment and
    // then the right side of the sum come first. In the second function i, x and p are unknown
    // again, since the scopes of the first have closed.
    auto copy = recorder.rewrite (source.get());
    // Rewriting order: a for loop's init, increment, condition, body; a binary operator's right side first.
    EXPECT_EQ (recorder.seen, (std::vector<std::string> {
        "p:float", "x:float", "x:float", "x:float", "x:float", "x:float",
        "i:int", "i:int", "i:int", "x:float", "x:float",
        "p:float", "x:float",
        "i?", "x?", "p?" }));
    // The names f and g are not entered either, although both functions are defined at file scope.
    EXPECT_EQ (recorder.getOutermostScope().size(), 0u) << "nothing was declared outside a block";
}

TEST (SyntaxScopes, LoopVariablesEndWithTheirLoop)
{
    const TestGLSLTerminals terminals;
    // { for (int i = 0; i < 3; ) i; i; }
    auto loop = std::make_unique<GLSLForStatement> (std::make_unique<GLSLCondition> (binary (test::lessSymbol, "<", identifier ("i"), constant (3))),
                                                    nullptr);
    loop->init = declare (type (test::intSymbol, "int"), variable ("i", constant (0)));
    loop->body = expressionStatement (identifier ("i"));
    // The second i stands in the same block as the loop but after it. It is recorded as "i?",
    // which shows that the loop variable went into the loop's own scope and not into the block's.
    auto body = block (statements (std::unique_ptr<GLSLStatement> (std::move (loop)), expressionStatement (identifier ("i"))));

    ScopeRecorder recorder (terminals);
    recorder.rewrite (body.get());
    EXPECT_EQ (recorder.seen, (std::vector<std::string> { "i:int", "i:int", "i?" }));
}

TEST (SyntaxScopes, ParametersHideFieldsInTheirFunctionOnly)
{
    const TestGLSLTerminals terminals;
    const auto structKeyword = keyword (GLSLSymbols::structKeyword, "struct");
    const auto structName = name ("S");
    auto members = std::make_unique<GLSLStructDeclarationList> (
        std::make_unique<GLSLDeclarationList> (type (test::floatSymbol, "float"), variable ("p")));
    GLSLStructSpecifier structure (&structKeyword, &structName, std::move (members), nullptr);

    ScopeRecorder recorder (terminals);
    // Enters the field p as a float with structure as its owner. It has to happen before the
    // rewrite, and the entry stays in the outermost scope over both rewrite calls below.
    declareFields (structure, recorder.getOutermostScope(), terminals);

    const auto f = name ("f");
    auto prototype = std::make_unique<GLSLFunctionPrototype> (&f, type (test::floatSymbol, "float"));
    // Same name as the field but another type, so the recorded text tells which of the two was
    // found.
    prototype->parameters.push_back (std::make_unique<GLSLParameter> (type (test::vec3Symbol, "vec3"), nullptr, false, variable ("p")));
    GLSLFunctionDefinition function (std::move (prototype), block (statements (expressionStatement (identifier ("p"))), false));

    // The copy is kept because the owner recorded for the parameter is compared with its prototype
    // further down.
    auto copy = recorder.rewriteAs<GLSLFunctionDefinition> (&function);
    auto after = expressionStatement (identifier ("p"));
    // Looked up after the function's scope has closed, so p means the field again.
    recorder.rewrite (after.get());

    EXPECT_EQ (recorder.seen, (std::vector<std::string> { "p:vec3", "p:float" }));
    EXPECT_EQ (recorder.owners[0], copy->prototype.get()) << "a parameter is owned by the copied prototype";
    EXPECT_EQ (recorder.owners[1], &structure);
}

TEST (SyntaxScopes, UnnamedParametersAreReportedAndDeclareNothing)
{
    const TestGLSLTerminals terminals;
    const auto f = name ("f");
    auto prototype = std::make_unique<GLSLFunctionPrototype> (&f, type (test::floatSymbol, "float"));
    // The null variable makes the parameter unnamed. The body then uses "float" as an identifier
    // to show that the type's name was not declared in its place.
    prototype->parameters.push_back (std::make_unique<GLSLParameter> (type (test::floatSymbol, "float"), nullptr, false, nullptr));
    GLSLFunctionDefinition function (std::move (prototype), block (statements (expressionStatement (identifier ("float"))), false));

    // Has to exist before the rewrite, which is when the warning is written.
    zek::ScopedDebugOutputCapture capture;
    ScopeRecorder recorder (terminals);
    recorder.rewrite (&function);
    ASSERT_EQ (capture.getLines().size(), 1);
    EXPECT_EQ (capture.getLines()[0], "Warning: unnamed parameter in <f, ID = 142>");
    EXPECT_EQ (recorder.seen, (std::vector<std::string> { "float?" }));
}

// A name counts as an array if either its type or its variable is flagged. A function prototype
// inside a block declares no name, hence "h?".
TEST (SyntaxScopes, DeclarationsEnterTheirNamesWithArrayFlags)
{
    const TestGLSLTerminals terminals;
    auto arrayType = type (test::floatSymbol, "float");
    arrayType->isArray = true;
    auto arrayVariable = variable ("b");
    arrayVariable->isArray = true;
    const auto prototypeName = name ("h");
    auto prototypeDeclaration = std::make_unique<GLSLDeclarationStatement> (std::make_unique<GLSLFunctionDeclaration> (
        std::make_unique<GLSLFunctionPrototype> (&prototypeName, type (test::floatSymbol, "float"))));
    // A type given by its id alone takes its name from the terminal table.
    auto byId = std::make_unique<GLSLTypeSpecifier> (Token (test::intSymbol).clone().get(), nullptr, false, nullptr);

    auto body = block (statements (declare (std::move (arrayType), variable ("a")), declare (type (test::floatSymbol, "float"), std::move (arrayVariable)),
                                   std::unique_ptr<GLSLStatement> (std::move (prototypeDeclaration)), declare (std::move (byId), variable ("n")),
                                   expressionStatement (identifier ("a")), expressionStatement (identifier ("b")),
                                   expressionStatement (identifier ("h")), expressionStatement (identifier ("n"))));
    // The type of n was built without a name, so the "int" in its record can only come from the
    // terminals passed here.
    ScopeRecorder recorder (terminals);
    recorder.rewrite (body.get());
    EXPECT_EQ (recorder.seen, (std::vector<std::string> { "a:float[]", "b:float[]", "h?", "n:int" }));
}

//==============================================================================
struct StructFixture
{
    /** struct S { varying vec3 color; uniform float v = 1; const float k = 2; float arr[2]; float scalar; } */
    StructFixture()
    {
        const auto structKeyword = keyword (GLSLSymbols::structKeyword, "struct");
        const auto structName = name ("S");
        // Starts empty so that the members' positions are fixed by the calls below: color 0, v 1,
        // k 2, arr 3, scalar 4. The tests use these numbers.
        auto members = std::make_unique<GLSLStructDeclarationList> (nullptr);
        addMember (*members, type (test::vec3Symbol, "vec3", GLSLSymbols::varyingKeyword, "varying"), variable ("color"), true);
        addMember (*members, type (test::floatSymbol, "float", GLSLSymbols::uniformKeyword, "uniform"), variable ("v", constant (1)), true);
        addMember (*members, type (test::floatSymbol, "float", GLSLSymbols::constKeyword, "const"), variable ("k", constant (2)), true);
        auto arrayVariable = variable ("arr");
        arrayVariable->isArray = true;
        // The declared size of 2 differs on purpose from the length of 3 that a later test passes
        // as an argument.
        arrayVariable->arraySize = constant (2);
        addMember (*members, type (test::floatSymbol, "float"), std::move (arrayVariable), false);
        addMember (*members, type (test::floatSymbol, "float"), variable ("scalar"), false);

        // Handed over as a raw pointer with the ownership flag set; the fixture itself never
        // deletes it.
        definition.structSpecifier = new GLSLStructSpecifier (&structKeyword, &structName, std::move (members), nullptr);
        definition.ownsStructSpecifier = true;
        definition.name = "S";
        // Both vectors filled here hold raw pointers into the specifier's members, so the
        // specifier must neither be replaced nor lose members while the definition is in use.
        for (const auto& member : definition.structSpecifier->members->members)
        {
            auto* list = static_cast<GLSLDeclarationList*> (member.get());
            definition.variables.emplace_back (list->type.get(), list->variables[0].get());
            // Only color, v and k carry a qualifier, which is why the tests expect three globals.
            if (list->type->typeQualifier != nullptr)
                definition.globalVariables.emplace_back (list->type.get(), list->variables[0].get());
        }

        Rewriter copier;
        // The instance gets its own copy of the struct. The tests can therefore tell by the
        // owner's address whether a name was entered for the instance or for the definition.
        auto instance = std::make_unique<StructInstance> (&definition, copier.rewriteAs<GLSLStructSpecifier> (definition.structSpecifier));
        // Taken before the move leaves instance null. The object itself does not move, so the
        // pointer stays valid while the map holds it.
        instancePointer = instance.get();
        definition.instances[key] = std::move (instance);
    }

    static void addMember (GLSLStructDeclarationList& members, std::unique_ptr<GLSLTypeSpecifier> memberType,
                           std::unique_ptr<GLSLVariable> member, bool)
    {
        members.members.push_back (std::make_unique<GLSLDeclarationList> (std::move (memberType), std::move (member)));
    }

    // Usable only after a rewriter was constructed for this fixture, as that fills globals. An
    // index out of range throws instead of reading past the end.
    const GLSLDeclarationList& global (std::size_t index) const { return *instancePointer->globals.at (index); }

    // Needs a declaration whose type has a qualifier with a storage token of the string kind;
    // nothing is checked on the way.
    static std::string storageOf (const GLSLDeclarationList& list)
    {
        return static_cast<StringGenericToken*> (list.type->typeQualifier->storage->token.get())->text;
    }

    TestGLSLTerminals terminals;
    StructDefinition definition;
    InstanceKey key;
    // Borrowed from definition.instances, which owns the instance.
    StructInstance* instancePointer = nullptr;
};

TEST (SyntaxStructInstance, VariablesMoveOutAsGlobals)
{
    for (int stage : { 0, 1, 2 })
    {
        // Each stage needs a new fixture, because constructing the rewriter changes the instance.
        StructFixture fixture;
        ExtractMemberFunctionRewriter rewriter (fixture.terminals, fixture.definition, *fixture.instancePointer, fixture.key, stage, nullptr);
        ASSERT_EQ (fixture.instancePointer->globals.size(), 3u);

        const auto& stageVariable = fixture.global (0);
        EXPECT_EQ (stageVariable.variables[0]->name->text, "color") << "a stage variable keeps its name";
        // A varying becomes an output for stages 0 and 1 and an input for stage 2. Text and symbol
        // are checked separately, as both have to change together.
        EXPECT_EQ (StructFixture::storageOf (stageVariable), stage == 2 ? "in" : "out");
        EXPECT_EQ (stageVariable.type->typeQualifier->storage->symbol, stage == 2 ? GLSLSymbols::inKeyword : GLSLSymbols::outKeyword);
        EXPECT_EQ (rewriter.getOutermostScope()["color"].origin, 1);

        const auto& uniform = fixture.global (1);
        EXPECT_EQ (uniform.variables[0]->name->text, "S_v");
        // The uniform's initializer is taken off the global and recorded in pendingInitializers
        // under the global's new name, S_v.
        EXPECT_EQ (uniform.variables[0]->initializer, nullptr);
        EXPECT_EQ (StructFixture::storageOf (uniform), "uniform");
        EXPECT_EQ (rewriter.getOutermostScope()["v"].origin, 2);
        EXPECT_EQ (rewriter.getOutermostScope()["v"].owner, fixture.instancePointer->structSpecifier.get());
        ASSERT_EQ (rewriter.pendingInitializers.size(), 1u);
        EXPECT_EQ (rewriter.pendingInitializers[0].first, "S_v");
        // The same address as in the definition, not a copy, so the definition has to outlive the
        // pending list.
        EXPECT_EQ (rewriter.pendingInitializers[0].second, fixture.definition.variables[1].second->initializer.get());

        const auto& constantGlobal = fixture.global (2);
        EXPECT_EQ (constantGlobal.variables[0]->name->text, "S_k");
        ASSERT_NE (constantGlobal.variables[0]->initializer, nullptr) << "a constant keeps its initializer";
        EXPECT_EQ (constantGlobal.symbol, GLSLSymbols::identifier);

        EXPECT_EQ (rewriter.getOutermostScope()["scalar"].typeName, "float") << "every field is a declared name";
        // Asked with count, since indexing a map by a missing name would insert it. With a null
        // globals definition the name must not be declared at all.
        EXPECT_EQ (rewriter.getOutermostScope().count ("globals"), 0u);
    }
}

TEST (SyntaxStructInstance, ArgumentsAndGlobalsDefinition)
{
    StructFixture fixture;
    // The key has to be complete before the rewriter is constructed, because the constructor reads
    // it. Only the number of entries matters here, so null expressions will do.
    fixture.key.arrayArguments.push_back ({ "arr", { nullptr, nullptr, nullptr } });
    fixture.key.arrayArguments.push_back ({ "scalar", { nullptr } });
    fixture.key.nameArguments.push_back ({ "extra", "value" });
    StructDefinition globals;
    globals.name = "Globals";

    ExtractMemberFunctionRewriter rewriter (fixture.terminals, fixture.definition, *fixture.instancePointer, fixture.key, 2, &globals);
    auto& scope = rewriter.getOutermostScope();
    EXPECT_TRUE (scope["arr"].hasInstanceLength);
    // The argument's three entries decide, not the declared size of 2.
    EXPECT_EQ (scope["arr"].instanceLength, 3);
    // Names changed or added by an argument are owned by the definition's specifier; scalar, whose
    // argument has no effect, keeps the instance's.
    EXPECT_EQ (scope["arr"].owner, fixture.definition.structSpecifier);
    EXPECT_FALSE (scope["scalar"].hasInstanceLength) << "a variable that is no array changes nothing";
    EXPECT_EQ (scope["scalar"].owner, fixture.instancePointer->structSpecifier.get());
    EXPECT_EQ (scope["extra"].owner, fixture.definition.structSpecifier);
    EXPECT_EQ (scope["globals"].typeName, "Globals");
    EXPECT_EQ (scope["globals"].owner, nullptr);

    EXPECT_EQ (fixture.definition.findVariable ("arr"), 3);
    // The lookup is case-sensitive and answers -1 for a name it does not find.
    EXPECT_EQ (fixture.definition.findVariable ("Arr"), -1);
    EXPECT_EQ (fixture.instancePointer->getStructName(), "S");
    EXPECT_EQ (fixture.instancePointer->getGlobalVariableName ("x"), "S_x");
}

TEST (SyntaxStructInstance, KeysOrderByNameFlagAndArguments)
{
    InstanceKey a, b;
    a.structName = b.structName = "S";
    // Neither key being less than the other is how an ordered map recognises equal keys, so
    // default keys with the same name share one instance.
    EXPECT_FALSE (a < b);
    EXPECT_FALSE (b < a);
    b.flag = true;
    EXPECT_TRUE (a < b);
    EXPECT_FALSE (b < a);
    a.structName = "T";
    // b still has its flag set, which would sort it last, but "S" before "T" outweighs that.
    EXPECT_TRUE (b < a) << "the name decides first";

    InstanceKey c (b);
    EXPECT_FALSE (c < b);
    EXPECT_FALSE (b < c);
    c.nameArguments.push_back ({ "x", "y" });
    // Equal up to the added argument, so the key with fewer arguments comes first.
    EXPECT_TRUE (b < c);
}

} // namespace
} // namespace pglsl
