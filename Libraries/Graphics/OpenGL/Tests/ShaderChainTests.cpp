// Shader chains: the structure of a class (its struct, its bound members, its failures), the walk
// over the objects a root links to, and the signatures built from it.

#include "Graphics/OpenGL/CreateSignatureShaderChainVisitor.h"
#include "Graphics/OpenGL/InstanceHashShaderChainVisitor.h"
#include "Graphics/OpenGL/Tests/ShaderChainTestSupport.h"
#include "Pglsl/Compiler/Compiler.h"
#include "Pglsl/Compiler/Emission.h"
#include "Pglsl/Compiler/ShaderValues.h"
#include "Zek/Core/DebugOutput.h"

#include <gtest/gtest.h>

#include <sstream>

namespace graphics::chaintest
{
namespace
{

using zek::Notify;

// A failed creation becomes the text "<null>", so a comparison in a test shows a readable mismatch
// instead of dereferencing a null pointer.
std::string signatureText (const std::unique_ptr<pglsl::ShaderSignature>& signature)
{
    return signature != nullptr ? signature->toString() : std::string ("<null>");
}

//==============================================================================
TEST_F (ShaderChainTest, StructureBindsEachValueAndLinkMemberByKindAndMode)
{
    // The capture has to exist before the structure is requested, because the message about the
    // missing variable is written while the members are being bound.
    zek::ScopedDebugOutputCapture debugOutput;
    auto* rootClass = zek::findClass ("ChainRoot");
    auto* structure = cache.getStructure (*rootClass, library);
    ASSERT_NE (structure, nullptr) << reports.errors.joinIntoString ("\n");
    EXPECT_EQ (structure->structure, library.findStruct ("ChainRoot"));
    EXPECT_FALSE (structure->custom);

    using K = ShaderMemberKind;
    using M = ShaderValueMode;
    // The member is the name in the shader struct and the variable is the name in the zek class.
    // The two differ for precision_, which binds to the variable precision.
    struct Case { const char* member; const char* variable; K kind; M mode; };
    const Case cases[] =
    {
        { "shape", "shape", K::weakPointer, M::other },
        { "shapes", "shapes", K::vector, M::other },
        { "picks", "picks", K::selection, M::other },
        { "owned", "owned", K::ownedPointer, M::other },
        { "shared", "shared", K::sharedPointer, M::other },
        // The member is named by the variable, whatever its identifier attribute says.
        { "inner", "inner", K::subObject, M::other },
        { "gain", "gain", K::value, M::number },
        { "precision_", "precision", K::value, M::number },
        { "invert", "invert", K::value, M::choice },
        { "blend", "blend", K::value, M::choice },
        { "steps", "steps", K::value, M::number },
        // An owned pointer on a value member is a plain value, never followed.
        { "tint", "tint", K::value, M::other },
        { "speed", "speed", K::value, M::dynamic },
    };

    auto& members = structure->structure->members;
    // The names are resolved to indexes first, so the comparison below runs on the same numbers
    // the structure stores. The rows are compared position by position, so a new row has to stand
    // where its binding appears in the structure, not just anywhere in the table.
    std::vector<ShaderMemberBinding> expected;
    for (auto& c : cases)
    {
        const auto memberIndex = members.findVariable (c.member);
        // A negative index means the struct has no such member. Stopping here matters because the
        // index is later cast to size_t to look up the trace name.
        ASSERT_GE (memberIndex, 0) << c.member;
        expected.push_back ({ memberIndex, rootClass->findVariableIndex (c.variable), c.kind, c.mode });
    }

    // The sizes are asserted before the loop, since it indexes both lists with the same counter
    // and a shorter list would be read past its end.
    ASSERT_EQ (structure->members.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (members.getVariableName ((size_t) expected[i].memberIndex));
        EXPECT_EQ (structure->members[i].memberIndex, expected[i].memberIndex);
        EXPECT_EQ (structure->members[i].variableIndex, expected[i].variableIndex);
        EXPECT_EQ (structure->members[i].kind, expected[i].kind);
        EXPECT_EQ (structure->members[i].mode, expected[i].mode);
    }

    // A member without a variable goes to the debug output only; the sampler is not bound at all.
    EXPECT_EQ (debugOutput.getLines(), juce::StringArray ("Could not find variable ChainRoot::missing in shader ChainRoot.pglsl"));
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

    // Built once: the second request is the same entry and reads nothing again.
    EXPECT_EQ (cache.getStructure (*rootClass, library), structure);
    // The line count is the proof that nothing was bound again: a second binding would have
    // written the message about ChainRoot::missing once more and made it 2.
    EXPECT_EQ (debugOutput.getLines().size(), 1);
}

// Two outcomes of a class's own attributes. Without source the request fails with an error and
// leaves the cache empty, unlike the failures that are stored as entries in a later test. With a
// custom interface the structure is made as usual and carries the custom flag.
TEST_F (ShaderChainTest, ClassesWithoutSourceAreNotRecordedAndCustomInterfacesAreMarked)
{
    auto* structure = cache.getStructure (*zek::findClass ("ChainHolder"), library);
    EXPECT_EQ (structure, nullptr);
    EXPECT_TRUE (reports.errors.contains ("Class without shader source: ChainHolder"));
    EXPECT_EQ (cache.size(), 0u);

    auto* custom = cache.getStructure (*zek::findClass ("ChainCustom"), library);
    ASSERT_NE (custom, nullptr);
    EXPECT_TRUE (custom->custom);
}

// The class that supplies the text is looked up first, then the struct is taken from that class's
// source. A derived class still gets its own cache entry, because its variable indexes belong to
// its own class, while the struct pointer is shared with the others.
TEST_F (ShaderChainTest, DerivedClassesTakeTheStructOfTheClassThatDeclaresTheText)
{
    struct Case { const char* className; const char* sourceClass; };
    const Case cases[] =
    {
        { "ChainCircle", "ChainCircle" },
        { "ChainBigCircle", "ChainCircle" },       // no text of its own: the inherited attribute
        { "ChainSameTextCircle", "ChainCircle" },  // its base's text again
        { "ChainShape", "ChainShape" },
        { "ChainPlain", nullptr },
        // A generated class: its template's class, found by the template's name.
        { "ChainTemplated(Real)", "ChainTemplated" },
        // Below a generated class that carries its template's text: the template's class, not the
        // generated one (whose expression names no source of the library).
        { "ChainBelowCarrying", "ChainCarrying" },
        { "ChainCarrying(Real)", "ChainCarrying" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        // A null sourceClass means that no class up the chain declares a text. It is mapped to a
        // null expectation by hand, so that findClass is not called with a null name.
        auto* found = ShaderStructureCache::findSourceClass (*zek::findClass (c.className));
        EXPECT_EQ (found, c.sourceClass != nullptr ? zek::findClass (c.sourceClass) : nullptr);
    }

    auto* big = cache.getStructure (*zek::findClass ("ChainBigCircle"), library);
    auto* same = cache.getStructure (*zek::findClass ("ChainSameTextCircle"), library);
    ASSERT_NE (big, nullptr);
    ASSERT_NE (same, nullptr);
    EXPECT_EQ (big->structure, library.findStruct ("ChainCircle"));
    // Pointer equality shows that both classes share one struct object of the library, not two
    // parsed copies with equal content.
    EXPECT_EQ (same->structure, big->structure);
    EXPECT_EQ (cache.size(), 3u) << "the two classes and their struct's base class; no entry for ChainCircle itself";

    // The hash covers the source text, the struct name and the base struct's structure.
    auto* shape = cache.getStructure (*zek::findClass ("ChainShape"), library);
    ASSERT_NE (shape, nullptr);
    // The parts are combined with XOR. For a struct without a base that is the hash of its source
    // text and the hash of its struct name; a derived struct then mixes in the finished hash of
    // its base.
    const auto shapeHash = ShaderStructureCache::textHash (shapeSource) ^ ShaderStructureCache::textHash ("ChainShape");
    EXPECT_EQ (shape->hash, shapeHash);
    // The name that enters the hash is the struct's, ChainCircle, although the structure was
    // requested for ChainBigCircle. Hashing the class name instead would give two hashes for one
    // struct.
    EXPECT_EQ (big->hash, ShaderStructureCache::textHash (circleSource) ^ ShaderStructureCache::textHash ("ChainCircle") ^ shapeHash);

    // The derived class's object binds its own variables.
    auto circle = make<ChainBigCircle> ("ChainBigCircle");
    // A circle has filled = false unless it is set, as other tests show, so setting true proves
    // that the value in the text was read from this object and not from a default.
    circle->filled.setValue (true, Notify::no);
    EXPECT_EQ (signatureText (createSignature (settings, library, cache, *circle, false, nullptr)), "ChainCircle<filled = true>");
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
    EXPECT_TRUE (reports.warnings.isEmpty()) << reports.warnings.joinIntoString ("\n");
}

// A failed parse or a missing struct is stored as an entry of its own, so the file is not tried
// again and later requests repeat a fixed message. A class without source gets no entry and
// reports the same text each time.
TEST_F (ShaderChainTest, FailuresAreKeptAndReportedOnEveryLaterRequest)
{
    // The first request reports what the library says about the file (the compiler's own errors
    // for the broken source), not the recorded failure.
    struct Case { const char* className; bool firstReports; const char* firstReport; const char* laterReport; bool cached; };
    // firstReports says whether the first request reports anything at all, and firstReport names
    // one message to look for. A null firstReport leaves the text unchecked: ChainBroken reports
    // errors whose wording is not tested here, while ChainNoStruct is silent the first time.
    const Case cases[] =
    {
        { "ChainMissing", true, "Could not find file ChainMissing.pglsl", "Cannot create chain: could not parse file ChainMissing.pglsl", true },
        { "ChainBroken", true, nullptr, "Cannot create chain: could not parse file ChainBroken.pglsl", true },
        { "ChainNoStruct", false, nullptr, "Could not find pglsl struct ChainNoStruct", true },
        { "ChainPlain", true, "Class without shader source: ChainPlain", "Class without shader source: ChainPlain", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto* cls = zek::findClass (c.className);
        // The cache is shared by all rows and grows as they run, so each row checks the difference
        // from this count and not an absolute size.
        const auto entries = cache.size();
        reports.errors.clear();

        EXPECT_EQ (cache.getStructure (*cls, library), nullptr);
        if (c.firstReport != nullptr)
        {
            EXPECT_TRUE (reports.errors.contains (c.firstReport)) << reports.errors.joinIntoString ("\n");
        }
        // For the class that is not cached, the first and the later message are the same text, so
        // this check would fail on it.
        if (c.cached)
        {
            EXPECT_FALSE (reports.errors.contains (c.laterReport)) << "not on the first request";
        }
        // Both directions are tested: a row that should report must leave an error behind, and a
        // silent row must leave none.
        EXPECT_EQ (reports.errors.isEmpty(), ! c.firstReports) << reports.errors.joinIntoString ("\n");
        EXPECT_EQ (cache.size(), entries + (c.cached ? 1u : 0u));

        // Two further requests show that the message is repeated and not given once. The list is
        // cleared before each request and compared as a whole, so exactly one message per request
        // is accepted.
        for (int request = 0; request < 2; ++request)
        {
            reports.errors.clear();
            EXPECT_EQ (cache.getStructure (*cls, library), nullptr);
            EXPECT_EQ (reports.errors, juce::StringArray (c.laterReport));
        }
    }
}

// The struct has a base, but the class above ChainOrphan offers no source for it. That is a
// warning and not a failure, so the structure can still be used.
TEST_F (ShaderChainTest, StructWithABaseOnAClassWithoutSourceBaseWarnsAndIsKept)
{
    auto* structure = cache.getStructure (*zek::findClass ("ChainOrphan"), library);
    ASSERT_NE (structure, nullptr);
    EXPECT_EQ (reports.warnings, juce::StringArray ("Base struct of ChainOrphan has no zek class associated !"));
    const auto source = zek::findClass ("ChainOrphan")->getStringAttribute ("shaderSourceCode", {}).toStdString();
    // Just the struct's own source and name are in the hash. With no class for the base there is
    // no base structure whose hash could be mixed in, unlike ChainCircle, which includes that of
    // ChainShape.
    EXPECT_EQ (structure->hash, ShaderStructureCache::textHash (source) ^ ShaderStructureCache::textHash ("ChainOrphan"));
}

//==============================================================================
TEST_F (ShaderChainTest, SignatureNestsTheStructValuesOfTheLinkedObjects)
{
    CompleteRoot objects;
    // The last two arguments are the geometry flag and the object for the globals; both come back
    // unchanged in the checks on signature->geometry and signature->globals below.
    auto signature = createSignature (settings, library, cache, *objects.root, false, nullptr);
    ASSERT_NE (signature, nullptr) << reports.errors.joinIntoString ("\n");

    // Editable numbers (gain, precision, steps), the owned pointer on a value and the dynamic value
    // are uniforms; the inactive square is left out of the list; the embedded square is named by
    // its identifier.
    EXPECT_EQ (signature->toString(),
               "ChainRoot<shape = ChainCircle<filled = false>, "
               "shapes = [ChainCircle<filled = true>, ChainCircle<filled = false>], picks = [ChainSquare], "
               "owned = ChainCircle<filled = false>, shared = ChainSquare, body = ChainSquare, invert = true, blend = 2>");
    // The signature points at the library's own struct, so the library has to outlive it.
    EXPECT_EQ (signature->root->type, library.findStruct ("ChainRoot"));
    EXPECT_FALSE (signature->geometry);
    EXPECT_EQ (signature->globals, nullptr);
    EXPECT_TRUE (signature->constantFolding);
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

    // No mark is left behind in the objects' flags.
    for (auto* object : std::initializer_list<zek::Object*> { objects.root.get(), objects.target.get(), objects.picked.get() })
        EXPECT_EQ (object->getFlags() & ShaderChainVisitor::visitingMark, 0u);
}

// Takes a signature built from live objects all the way to GLSL text, to show that choices written
// into the signature disappear from the emitted code while numbers remain as uniform members.
TEST_F (ShaderChainTest, TheCompilerEmitsTheStageOfASignatureMadeFromObjects)
{
    auto fragment = make<ChainFragment> ("ChainFragment");
    auto circle = make<ChainCircle> ("ChainCircle");
    fragment->shape.set (circle.get(), false);
    circle->filled.setValue (true, Notify::no);

    // The same two objects serve both passes and just the choice changes. A signature describes
    // the objects at the moment it is made, so it is created again after the value is set.
    for (bool invert : { false, true })
    {
        SCOPED_TRACE (invert ? "inverted" : "plain");
        fragment->invert.setValue (invert, Notify::no);
        auto signature = createSignature (settings, library, cache, *fragment, false, nullptr);
        ASSERT_NE (signature, nullptr) << reports.errors.joinIntoString ("\n");
        EXPECT_EQ (signature->toString(), std::string ("ChainFragment<shape = ChainCircle<filled = true>, invert = ")
                                              + (invert ? "true" : "false") + ">");

        std::ostringstream glsl;
        ASSERT_TRUE (pglsl::emitShaderStage (library, *signature, 2, glsl)) << reports.errors.joinIntoString ("\n");
        const auto text = glsl.str();
        // The linked circle's struct is instantiated into the root's; the gain and the radius stay
        // uniform members, the choices are constants.
        EXPECT_NE (text.find ("  ChainCircle shape;\n  float gain;\n"), std::string::npos) << text;
        EXPECT_NE (text.find ("  float radius;\n"), std::string::npos) << text;
        EXPECT_NE (text.find ("uniform ChainFragment"), std::string::npos) << text;
        // Searching for the bare name covers the whole text, so the choice may appear neither as a
        // uniform member nor under its name in an expression.
        EXPECT_EQ (text.find ("invert"), std::string::npos) << text;
        EXPECT_EQ (text.find ("filled"), std::string::npos) << text;
    }
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
}

// An editable choice is written into the signature only if inlining is on and the vendor is not
// AMD. Otherwise it is left out of the text, as a uniform is.
TEST_F (ShaderChainTest, EditableChoicesAreInlinedOnlyWhenAskedAndNotOnAMD)
{
    struct Case { bool inlineChoices; bool amd; const char* text; };
    const Case cases[] =
    {
        { true, false, "ChainCircle<filled = true>" },
        { true, true, "ChainCircle" },
        { false, false, "ChainCircle" },
    };

    auto circle = make<ChainCircle> ("ChainCircle");
    circle->filled.setValue (true, Notify::no);
    // The count is given a value but appears in none of the expected texts: the inlining setting
    // concerns choices, and an editable number stays a uniform in all three rows.
    circle->count.setValue (4, Notify::no);
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Fresh settings per row keep everything but the two tested switches at its default.
        ShaderChainSettings s;
        s.inlineShaderChoices = c.inlineChoices;
        s.isVendorAMD = c.amd;
        EXPECT_EQ (signatureText (createSignature (s, library, cache, *circle, false, nullptr)), c.text);
    }
}

// A read-only value may be folded into the shader as long as nothing else can change it. Being
// held by the standard resources, at any of the depths tried here, or being the target of a weak
// pointer rules that out.
TEST_F (ShaderChainTest, ReadOnlyValuesAreConstantsUnlessSomethingElseMayChangeThem)
{
    auto alone = make<ChainConstant> ("ChainConstant");
    auto held = make<ChainHolder> ("ChainHolder");
    auto resources = make<GraphicsStandardResources> ("GraphicsStandardResources");
    auto observed = make<ChainConstant> ("ChainConstant");
    // Declared after the object it observes, the weak pointer is destroyed before it. It has to
    // stay set during the loop below, since its mere presence is what turns the level into a
    // uniform.
    zek::ObjectWeakPointer observer;
    observer.set (&observed->level, false);

    // The pointers reach into the objects made above and own nothing. Those objects have to live
    // until the loop has finished.
    struct Case { const char* name; ChainConstant* constant; const char* text; };
    const Case cases[] =
    {
        { "a root", alone.get(), "ChainConstant<level = 0.250000000, on = true>" },
        { "under an ordinary owner", &held->constant, "ChainConstant<level = 0.250000000, on = true>" },
        { "owned by the standard resources", &resources->constant, "ChainConstant" },
        { "one more object below them", &resources->holder.constant, "ChainConstant" },
        // A weak pointer may change the value it observes: a uniform. The Boolean beside it is not observed.
        { "observed", observed.get(), "ChainConstant<on = true>" },
    };

    // Read-only choices are constants even when choices are not inlined.
    ShaderChainSettings noInlining;
    // An editable choice would now vanish from the text, as filled does in the test before, so "on
    // = true" below can come only from the value being read-only.
    noInlining.inlineShaderChoices = false;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // All rows get the same two values, so a difference in the texts comes from the owner or
        // the observer alone. The number is printed with nine decimals, 0.25 as 0.250000000.
        c.constant->level.setValue (0.25, Notify::no);
        c.constant->on.setValue (true, Notify::no);
        EXPECT_EQ (signatureText (createSignature (noInlining, library, cache, *c.constant, false, nullptr)), c.text);
    }
}

// An object that is no shader object itself may stand in a link if it can be converted to one. The
// signature then describes the object it stands for, or the default object of a fallback class if
// it has none.
TEST_F (ShaderChainTest, ConvertibleObjectsStandForTheirShaderObjectOrTheFallbackClass)
{
    CompleteRoot objects;
    auto generator = make<ChainGenerator> ("ChainGenerator");
    auto square = make<ChainSquare> ("ChainSquare");
    // The link is set once and keeps pointing at the generator. The two signatures below differ
    // because the generator's target changes, not the root.
    objects.root->shape.set (generator.get(), false);

    generator->target = objects.target.get();
    auto converted = createSignature (settings, library, cache, *objects.root, false, nullptr);
    ASSERT_NE (converted, nullptr) << reports.errors.joinIntoString ("\n");
    // Value 0 is the first one in the root's text, the shape.
    EXPECT_EQ (converted->root->getValueText (0), "ChainCircle<filled = false>");

    generator->target = nullptr;
    auto fallback = createSignature (settings, library, cache, *objects.root, false, nullptr);
    ASSERT_NE (fallback, nullptr) << reports.errors.joinIntoString ("\n");
    EXPECT_EQ (fallback->root->getValueText (0), "ChainSquare");
    // The fallback is the class's shared default object, not a new instance, so nobody has to free
    // the result of a conversion.
    EXPECT_EQ (ShaderChainVisitor::convertForShader (generator.get()), zek::findClass ("ChainSquare")->getDefaultObject());
    // An object that needs no conversion is handed back as it is.
    EXPECT_EQ (ShaderChainVisitor::convertForShader (square.get()), square.get());
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
}

// A custom interface adds two things a plain struct has not: source code stored in the object
// itself, and members that the object lists at run time.
TEST_F (ShaderChainTest, CustomInterfaceBringsItsCodeAndItsMembers)
{
    auto custom = make<ChainCustom> ("ChainCustom");
    auto square = make<ChainSquare> ("ChainSquare");
    custom->customSource.setValue ("float twice(float x) { return 2.0 * x; }", Notify::no);
    custom->member = square.get();

    auto signature = createSignature (settings, library, cache, *custom, false, nullptr);
    ASSERT_NE (signature, nullptr) << reports.errors.joinIntoString ("\n");
    EXPECT_EQ (signature->root->customCode, "float twice(float x) { return 2.0 * x; }");
    // The printed signature gives the length of the code and not the code, so two different
    // sources of equal length have the same text. To compare the code itself, use customCode.
    const std::string sourceSize = std::to_string (signature->root->customCode.size());
    EXPECT_EQ (signature->toString(), "ChainCustom<extra = ChainSquare> [" + sourceSize + " bytes source code]");

    // A custom input without object is left out.
    custom->member = nullptr;
    EXPECT_EQ (signatureText (createSignature (settings, library, cache, *custom, false, nullptr)),
               "ChainCustom [" + sourceSize + " bytes source code]");
}

TEST_F (ShaderChainTest, CustomInterfaceFollowsTheWeakAndOwnedPointersOfItsDynamicVariables)
{
    auto custom = make<ChainCustom> ("ChainCustom");
    auto circle = make<ChainCircle> ("ChainCircle");
    ChainDynamicVariables variables;
    custom->dynamicVariables = &variables;

    // ASSERT_NE returns from this lambda and not from the test. After a failure the test goes on
    // with the variable missing and the later text comparison fails as well.
    auto addVariable = [&] (const char* valueClass, const char* identifier, zek::Object& value)
    {
        auto* variable = zek::DynamicVariable::createDynamicVariable (zek::findClass (valueClass), identifier, value, nullptr,
                                                                      { { "identifier", zek::makeState (juce::String (identifier)) } });
        ASSERT_NE (variable, nullptr) << valueClass;
        variables.append (variable, false);
    };

    zek::WeakPointer<zek::Object> weak;
    weak.set (circle.get(), false);
    addVariable ("DynamicVariable(WeakPointer(Object))", "light", weak);
    zek::OwnedPointer<zek::Object> owned;
    owned.set (new ChainSquare(), false);
    addVariable ("DynamicVariable(OwnedPointer(Object))", "held", owned);
    // A value that is no pointer is not followed.
    zek::Real plain;
    addVariable ("DynamicVariable(Real)", "amount", plain);

    // The links appear in the order in which the variables were added, each under its identifier.
    // The Real named amount leaves no trace in the text.
    EXPECT_EQ (signatureText (createSignature (settings, library, cache, *custom, false, nullptr)),
               "ChainCustom<light = ChainCircle<filled = false>, held = ChainSquare>");
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

    // A weak pointer that lost its target is a null link.
    circle.reset();
    EXPECT_EQ (createSignature (settings, library, cache, *custom, false, nullptr), nullptr);
    // The message names the variable "value", not the identifier "light", and nothing else is
    // reported for the lost target.
    EXPECT_EQ (reports.errors, juce::StringArray ("Null pointer ChainCustom::value"));
}

TEST_F (ShaderChainTest, StageInputsAndSettingsReachTheSignature)
{
    auto circle = make<ChainCircle> ("ChainCircle");
    auto globals = make<ChainConstant> ("ChainConstant");
    // The object is a ChainFailure in C++ but is made under the class name ChainPlain, which has
    // no shader source. That makes its structure request fail.
    auto plain = make<ChainFailure> ("ChainPlain");

    ShaderChainSettings noFolding;
    noFolding.constantFolding = false;
    auto signature = createSignature (noFolding, library, cache, *circle, true, globals.get());
    ASSERT_NE (signature, nullptr);
    EXPECT_TRUE (signature->geometry);
    EXPECT_FALSE (signature->constantFolding);
    EXPECT_EQ (signature->globals, library.findStruct ("ChainConstant"));
    // The geometry flag shows as the suffix "(=>vargs)". The globals and the switched-off folding
    // do not show in the text, so they are checked through their fields above.
    EXPECT_EQ (signature->toString(), "ChainCircle<filled = false> (=>vargs)");

    // Globals of a class without structure: no globals struct, the signature still made.
    signature = createSignature (settings, library, cache, *circle, false, plain.get());
    ASSERT_NE (signature, nullptr);
    EXPECT_EQ (signature->globals, nullptr);
    // The error is reported even though the signature was made. A caller therefore has to judge
    // success by the returned pointer, not by an empty error list.
    EXPECT_TRUE (reports.errors.contains ("Class without shader source: ChainPlain"));
}

//==============================================================================
TEST_F (ShaderChainTest, NullLinksAndObjectsWithoutStructureFailTheSignatureWithEveryProblemReported)
{
    CompleteRoot objects;
    objects.root->shape.set (nullptr, false);
    EXPECT_EQ (createSignature (settings, library, cache, *objects.root, false, nullptr), nullptr);
    EXPECT_EQ (reports.errors, juce::StringArray ("Null pointer ChainRoot::shape"));

    // Every problem of the chain in one pass.
    reports.errors.clear();
    objects.root->owned.set (nullptr, false);
    // The root's list already holds three objects, two circles and the inactive square, so the
    // appended one gets index 3, the number in the message below. The inactive square still counts
    // for the index although it is left out of the text.
    objects.root->shapes.append (make<ChainFailure> ("ChainPlain").release(), false);

    EXPECT_EQ (createSignature (settings, library, cache, *objects.root, false, nullptr), nullptr);
    // The shape is still null from the first half of the test. Messages follow the order of the
    // members, shape, shapes, owned, and the cause inside a linked object comes before the message
    // of the link that holds it.
    EXPECT_EQ (reports.errors, juce::StringArray ({ "Null pointer ChainRoot::shape",
                                                    "Class without shader source: ChainPlain",
                                                    "no subSignature in ObjectVector[3] ChainRoot::shapes",
                                                    "Null pointer ChainRoot::owned" }));
    // The marks have to be removed on the failing path too; one left behind would still be in the
    // object's flags at the next walk.
    EXPECT_EQ (objects.root->getFlags() & ShaderChainVisitor::visitingMark, 0u);
}

TEST_F (ShaderChainTest, ObjectsThatReachThemselvesFailTheWalk)
{
    auto a = make<ChainLoop> ("ChainLoop");
    auto b = make<ChainLoop> ("ChainLoop");
    auto end = make<ChainCircle> ("ChainCircle");

    // Accepting cycles affects the reporting and not the result: the visitor stays silent, but
    // hasFailed() is still true for a cyclic chain.
    struct Accepting : ShaderChainVisitor
    {
        using ShaderChainVisitor::ShaderChainVisitor;
        bool acceptsCycles() const override     { return true; }
    };

    // Starting from a, the rows give a -> a, a -> b -> a, and a -> b -> circle. In the first row b
    // points at itself too, but a does not lead there.
    struct Case { const char* name; zek::Object* aNext; zek::Object* bNext; bool cyclic; };
    const Case cases[] =
    {
        { "itself", a.get(), b.get(), true },
        { "through another", b.get(), a.get(), true },
        // The same object twice on one path only: met again on another path is no cycle.
        { "chain", b.get(), end.get(), false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both links are set anew in each row, so none is left over from the row before.
        a->next.set (c.aNext, false);
        b->next.set (c.bNext, false);

        reports.errors.clear();
        auto signature = createSignature (settings, library, cache, *a, false, nullptr);
        EXPECT_EQ (signature == nullptr, c.cyclic);
        EXPECT_EQ (reports.errors.size(), c.cyclic ? 1 : 0) << reports.errors.joinIntoString ("\n");
        if (c.cyclic)
        {
            EXPECT_TRUE (reports.errors[0].startsWith ("Cyclic shader signature (with ")) << reports.errors[0];
        }

        reports.errors.clear();
        Accepting accepting (settings, library, cache);
        accepting.visit (*a);
        EXPECT_EQ (accepting.hasFailed(), c.cyclic);
        EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

        for (auto* object : std::initializer_list<zek::Object*> { a.get(), b.get() })
            EXPECT_EQ (object->getFlags() & ShaderChainVisitor::visitingMark, 0u);
    }

    // The diamond: both of a root's links to one object.
    CompleteRoot objects;
    // The root's shape already links to this target. A walk that remembered each object it had met
    // until its very end would take the second link for a cycle; what counts is whether the object
    // lies on the current path.
    objects.root->picks.add (objects.target.get(), false);
    EXPECT_NE (createSignature (settings, library, cache, *objects.root, false, nullptr), nullptr);
}

// The bound is inclusive: an object maxChainDepth links below the root is accepted, and one link
// more fails. Without a bound, a recursive walk would need stack in proportion to the length of
// the chain.
TEST_F (ShaderChainTest, ChainsLongerThanTheCompilerTakesFailWithoutExhaustingTheStack)
{
    // loops[0] -> loops[1] -> ... -> the circle, which lies loops.size() links below the root.
    auto circle = make<ChainCircle> ("ChainCircle");
    std::vector<Owned<ChainLoop>> loops;
    // Each call destroys the previous chain, so a reference returned earlier is dangling after the
    // next call. The count has to be at least 1, because front() is taken from the vector.
    auto chainOf = [&] (size_t count) -> ChainLoop&
    {
        loops.clear();
        for (size_t i = 0; i < count; ++i)
            loops.push_back (make<ChainLoop> ("ChainLoop"));
        // Linking needs a second loop, since each object points at the one after it, which must
        // already exist. The cast gives both branches of the conditional a common pointer type;
        // the last object gets the circle.
        for (size_t i = 0; i < count; ++i)
            loops[i]->next.set (i + 1 < count ? static_cast<zek::Object*> (loops[i + 1].get()) : circle.get(), false);
        return *loops.front();
    };

    // With 64 loops the circle is 64 links below the root, the deepest position still allowed.
    EXPECT_NE (createSignature (settings, library, cache, chainOf (ShaderChainVisitor::maxChainDepth), false, nullptr), nullptr);
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

    auto& tooLong = chainOf (ShaderChainVisitor::maxChainDepth + 1);
    EXPECT_EQ (createSignature (settings, library, cache, tooLong, false, nullptr), nullptr);
    // The number 64 is written out in the expected text, so a change of maxChainDepth also needs a
    // change here. The circle is named because it is the first object beyond the bound, at 65
    // links.
    juce::StringArray expected ("Shader chain deeper than 64 links (at " + circle->getName() + ")");
    // Just one message about the link follows, although the failure passes up through 65 loops: it
    // is not repeated at each level.
    expected.add ("No subSignature ChainLoop::next");
    EXPECT_EQ (reports.errors, expected);

    // The instance hash fails as silently as for a cycle; a document's chain of thousands of
    // objects ends at the bound.
    reports.errors.clear();
    // A hash of 0 stands for failure. This call has to come before the next one, which rebuilds
    // the loops and destroys the chain that tooLong refers to.
    EXPECT_EQ (computeInstanceHash (settings, library, cache, tooLong, nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ (computeInstanceHash (settings, library, cache, chainOf (20000), nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
    // The vector now holds the 20000 objects of the last chain. ASSERT stops at the first leftover
    // mark, where EXPECT could print thousands of failures.
    for (auto& loop : loops)
        ASSERT_EQ (loop->getFlags() & ShaderChainVisitor::visitingMark, 0u);
}

TEST_F (ShaderChainTest, CycleReportNamesTheObject)
{
    auto loop = make<ChainLoop> ("ChainLoop");
    loop->next.set (loop.get(), false);
    EXPECT_EQ (createSignature (settings, library, cache, *loop, false, nullptr), nullptr);
    // The report is this single message. Unlike the depth failure, a cycle adds no further message
    // about the link that led to it.
    EXPECT_EQ (reports.errors, juce::StringArray ("Cyclic shader signature (with " + loop->getName() + ")"));
}

} // namespace
} // namespace graphics::chaintest
