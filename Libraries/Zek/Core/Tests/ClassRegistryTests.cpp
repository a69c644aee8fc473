#include "RegistryTestLibrary.h"

#include "Zek/Core/ExecutionContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

namespace
{

using namespace zek;
using namespace zek::registrytest;

class CoreClassRegistry : public ::testing::Test
{
protected:
    ScopedRegistryTestModel model;
};

//==============================================================================
TEST_F (CoreClassRegistry, ResolutionErrors)
{
    struct Case { const char* text; const char* error; };

    const Case cases[] = {
        { "",                                       "Empty class expression" },
        { "NoSuchClass",                            "Could not find class \"NoSuchClass\"" },
        { "NoSuchTemplate(TestCircle)",             "Could not find class generator \"NoSuchTemplate\"" },
        { "TestCircle:nothing",                     "Could not find parameter nothing in class TestCircle" },
        { "TestBox(TestCircle):nothing",            "Could not find parameter nothing in class TestBox(TestCircle)" },
        { "NoSuchClass:target",                     "Could not find class \"NoSuchClass\"" },
        { "TestBox(NoSuchClass)",                   "Could not find class \"NoSuchClass\"" },
        { "TestBox(Object)",                        "Cannot generate class TestBox: parameter Object does not inherit from TestShape" },
        { "TestBox(TestCircleToSquare)",            "Cannot generate class TestBox: parameter TestCircleToSquare does not inherit from TestShape" },
        { "TestPairOf({key=TestCircle, other=TestSquare})", "Could not find parameter other" },
        { "TestBox(TestCircle) x",                  "Could not parse class expression: TestBox(TestCircle) x" },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (model.find (c.text), nullptr) << c.text;
        EXPECT_EQ (model.lastError, c.error) << c.text;
    }

    // A name that came from a peer is cut in the error (which goes to the log), however long it is.
    const auto longName = juce::String::repeatedString ("N", 100000);
    EXPECT_EQ (model.find (longName), nullptr);
    EXPECT_EQ (model.lastError, "Could not find class \"" + longName.substring (0, 200) + "...\" (100000 characters)");

    // Several parameters need a variables State; the State type check says why.
    EXPECT_EQ (model.find ("TestPairOf(TestCircle)"), nullptr);
    EXPECT_TRUE (model.lastError.startsWith ("Wrong type: expected ")) << model.lastError;

    // A parameter that is not a class.
    EXPECT_EQ (model.find ("TestBox(3)"), nullptr);
    EXPECT_TRUE (model.lastError.startsWith ("Wrong type: expected ")) << model.lastError;

    // Nothing half-made was kept: the only box is the one that resolved as a qualifier above.
    EXPECT_EQ (model.registry().getNumGeneratedClasses ("TestBox"), 1);
    EXPECT_EQ (model.registry().getNumGeneratedClasses ("TestPairOf"), 0);
    EXPECT_FALSE (model.registry().hasClass ("NoSuchClass"));
    EXPECT_TRUE (model.registry().hasClass ("TestCircle"));
}

TEST_F (CoreClassRegistry, QualifiedNamesReadClassAttributes)
{
    auto* circle = model.find ("TestCircle");
    ASSERT_NE (circle, nullptr);

    EXPECT_EQ (model.find ("TestBox(TestCircle):target"), circle);
    // Without the attribute, interpolationKey and diff name the class itself.
    EXPECT_EQ (model.find ("TestCircle:interpolationKey"), circle);
    EXPECT_EQ (model.find ("TestCircle:diff"), circle);
    EXPECT_EQ (model.find ("TestBox(TestCircle):target:diff"), circle);
}

// A State caches one class: the one its class-expression value names, else the class of its header.
TEST_F (CoreClassRegistry, TheHeaderClassAndTheClassAValueNamesStayApart)
{
    auto* circle = model.find ("TestCircle");
    auto* square = model.find ("TestSquare");
    ASSERT_NE (circle, nullptr);
    ASSERT_NE (square, nullptr);

    State state;
    state.setClass (*circle);
    EXPECT_EQ (state.getClass(), circle);

    state.setClassExpressionValue (*square);
    EXPECT_EQ (state.getClassValue(), square);
    EXPECT_EQ (state.getClass(), circle);
    EXPECT_EQ (state.getClassValue(), square);

    state.setClass (*square);
    EXPECT_EQ (state.getClass(), square);
    EXPECT_EQ (state.getClassValue(), square);

    State copy (state);
    EXPECT_EQ (copy.getClassValue(), square);
    EXPECT_EQ (copy.getClass(), square);

    // Another value: the value's class goes, the header's stays.
    state.setInteger (3);
    EXPECT_EQ (state.getClassValue(), nullptr);
    EXPECT_EQ (state.getClass(), square);
    state.setClassExpressionValue (ClassExpression::fromName ("TestCircle"));
    EXPECT_EQ (state.getClassValue(), circle);
    EXPECT_EQ (state.getClass(), square);
}

TEST_F (CoreClassRegistry, TemplateInstancesAreGeneratedOnFirstUseAndKept)
{
    auto& generator = *model.library().boxGenerator;
    EXPECT_EQ (model.registry().getNumGeneratedClasses ("TestBox"), 0);

    auto* box = model.find ("TestBox(TestCircle)");
    ASSERT_NE (box, nullptr) << model.lastError;
    EXPECT_EQ (generator.numCreated, 1);
    EXPECT_EQ (model.registry().getNumGeneratedClasses ("TestBox"), 1);

    juce::String error;
    EXPECT_EQ (box->getExpression(), ClassExpression::parse ("TestBox(TestCircle)", error));
    EXPECT_EQ (box->getLibrary(), &model.library());
    EXPECT_TRUE (box->isDeclared());
    EXPECT_EQ (box->getClassAttribute ("target", nullptr), model.find ("TestCircle"));
    EXPECT_EQ (box->getName(), "Box of Test Circles");

    // Later uses find it, whatever the spelling.
    EXPECT_EQ (model.find ("TestBox(target=TestCircle)"), box);
    EXPECT_EQ (model.find (" TestBox (TestCircle) "), box);
    EXPECT_EQ (generator.numCreated, 1);

    // Another parameter is another class.
    auto* squareBox = model.find ("TestBox(TestSquare)");
    ASSERT_NE (squareBox, nullptr);
    EXPECT_NE (squareBox, box);
    EXPECT_EQ (model.registry().getNumGeneratedClasses ("TestBox"), 2);
}

TEST_F (CoreClassRegistry, ParametersByNameAndFriendlyNameMarkers)
{
    // Entries in any order; their order decides %1 and %2. %3 has no parameter, a final % stays.
    auto* pair = model.find ("TestPairOf({value=TestSquare, key=TestCircle})");
    ASSERT_NE (pair, nullptr) << model.lastError;
    EXPECT_TRUE (pair->isAbstract());
    EXPECT_EQ (pair->getClassAttribute ("key", nullptr), model.find ("TestCircle"));
    EXPECT_EQ (pair->getClassAttribute ("value", nullptr), model.find ("TestSquare"));
    EXPECT_EQ (pair->getName(), "Test Circle per Test Square %% %");

    // A parameter required to inherit from Object accepts every class, generated ones too; a
    // missing entry is not reported.
    auto* nested = model.find ("TestPairOf({key=TestBox(TestCircle)})");
    ASSERT_NE (nested, nullptr) << model.lastError;
    EXPECT_EQ (nested->getClassAttribute ("key", nullptr), model.find ("TestBox(TestCircle)"));
    EXPECT_EQ (nested->getClassAttribute ("value", nullptr), nullptr);
}

TEST_F (CoreClassRegistry, RemovingAGeneratorDropsItsClassesWithoutLeavingStaleEntries)
{
    juce::String error;
    const auto* expression = ClassExpression::parse ("TestBox(TestCircle)", error);
    auto* first = model.registry().resolve (expression);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (model.find ("TestPairOf({key=TestCircle, value=TestSquare})"), nullptr);

    model.library().removeClassGenerator ("TestBox");
    EXPECT_EQ (model.registry().getNumGeneratedClasses ("TestBox"), 0);
    EXPECT_EQ (model.registry().findGenerator ("TestBox"), nullptr);

    // The expression held from before still prints and resolves cleanly: no class, a clear error.
    EXPECT_EQ (expression->toString(), "TestBox(TestCircle)");
    error = {};
    EXPECT_EQ (model.registry().resolve (expression, error), nullptr);
    EXPECT_EQ (error, "Could not find class generator \"TestBox\"");
    EXPECT_EQ (model.find ("TestBox(TestCircle)"), nullptr);
    EXPECT_EQ (model.lastError, "Could not find class generator \"TestBox\"");

    // The other family is untouched.
    EXPECT_NE (model.find ("TestPairOf({key=TestCircle, value=TestSquare})"), nullptr);

    // A new generator under the name generates afresh, for the old expression and for new texts.
    auto* generator = static_cast<CountingGenerator*> (model.library().addClassGenerator ("TestBox", makeBoxGenerator()));
    auto* second = model.registry().resolve (expression);
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (second->isDeclared());
    EXPECT_EQ (second->getClassAttribute ("target", nullptr), model.find ("TestCircle"));
    EXPECT_EQ (model.find ("TestBox(TestCircle)"), second);
    EXPECT_EQ (generator->numCreated, 1);
}

/** A second "TestCircle" and a second "TestBox" generator, registered by another library. */
class OverridingCircleClass : public CppClassOf<TestCircle, OverridingCircleClass>
{
public:
    OverridingCircleClass() : CppClassOf ({ "TestShape" }) {}
};

class OverridingLibrary : public Library
{
public:
    OverridingLibrary()
    {
        addClass<OverridingCircleClass> ("TestCircle");
        generator = static_cast<CountingGenerator*> (addClassGenerator ("TestBox", makeBoxGenerator()));
    }

    juce::String getLibraryName() const override    { return "Overriding"; }
    CountingGenerator* generator = nullptr;
};

TEST_F (CoreClassRegistry, RemovingAReplacedClassOrGeneratorKeepsTheNewerOne)
{
    auto* oldCircle = model.find ("TestCircle");
    auto* oldBox = model.find ("TestBox(TestSquare)");
    ASSERT_NE (oldBox, nullptr);

    auto overriding = std::make_unique<OverridingLibrary>();
    overriding->declare();
    auto* newCircle = overriding->getClassAt (0);
    EXPECT_EQ (model.find ("TestCircle"), newCircle);
    EXPECT_EQ (model.find ("TestBox(TestSquare)"), oldBox);     // already generated: stays
    auto* newBox = model.find ("TestBox(TestCircle)");
    ASSERT_NE (newBox, nullptr);
    EXPECT_EQ (overriding->generator->numCreated, 1);

    // The older library lets its class and generator go: the newer registrations stay.
    model.library().removeClass (oldCircle);
    model.library().removeClassGenerator ("TestBox");
    EXPECT_EQ (model.find ("TestCircle"), newCircle);
    EXPECT_EQ (model.find ("TestBox(TestCircle)"), newBox);
    EXPECT_EQ (model.registry().findGenerator ("TestBox"), overriding->generator);

    // What the older generator made went with it (its code may go with its library).
    auto* regenerated = model.find ("TestBox(TestSquare)");
    ASSERT_NE (regenerated, nullptr);
    EXPECT_EQ (overriding->generator->numCreated, 2);

    overriding.reset();
    EXPECT_EQ (model.find ("TestCircle"), nullptr);
    EXPECT_EQ (model.find ("TestBox(TestSquare)"), nullptr);
}

// What keeps a resolved class (the registry's own table of found texts among them) keeps it while
// the generation stays: every change that can give a text another class must move it, and a mere
// lookup must not, or nothing would ever be kept.
TEST_F (CoreClassRegistry, EveryChangeThatCanGiveATextAnotherClassMovesTheGenerationAndLookupsDoNot)
{
    std::unique_ptr<OverridingLibrary> overriding;

    struct Step { const char* change; std::function<void()> make; };

    const Step steps[] = {
        { "a template instance generated", [&] { ASSERT_NE (model.find ("TestBox(TestSquare)"), nullptr); } },
        { "a library declared",            [&] { overriding = std::make_unique<OverridingLibrary>(); overriding->declare(); } },
        { "a class removed",               [&] { model.library().removeClass (model.library().getClassAt (1)); } },
        { "a generator added",             [&] { model.library().addClassGenerator ("TestCrate", makeBoxGenerator()); } },
        { "a generator removed",           [&] { model.library().removeClassGenerator ("TestCrate"); } },
        { "a library removed",             [&] { overriding.reset(); } },
    };

    for (auto& step : steps)
    {
        SCOPED_TRACE (step.change);

        auto before = model.registry().getGeneration();
        step.make();
        EXPECT_GT (model.registry().getGeneration(), before);

        // Found twice, found and failed alike: the same answers, the generation unmoved.
        before = model.registry().getGeneration();
        auto* square = model.find ("TestSquare");
        EXPECT_NE (square, nullptr);
        EXPECT_EQ (model.find ("TestSquare"), square);
        EXPECT_EQ (model.find ("NoSuchClass"), nullptr);
        EXPECT_EQ (model.find ("TestBox(TestSquare)"), model.find ("TestBox(TestSquare)"));
        EXPECT_EQ (model.registry().getGeneration(), before);
    }

    // The removed circle left every table: with the overriding library gone too, no circle at all.
    EXPECT_EQ (model.find ("TestCircle"), nullptr);
}

// Objects ask with one shared text per type, and each thread keeps its last answers by the text's
// address: the same text object must still follow every change, and a registry made afresh (its
// generation counting from the start again) must never get the classes of the one before.
TEST_F (CoreClassRegistry, TheSameTextObjectFollowsEveryChange)
{
    const juce::String circleName ("TestCircle");
    auto* circle = model.find (circleName);
    ASSERT_NE (circle, nullptr);
    EXPECT_EQ (model.find (circleName), circle);

    model.library().removeClass (circle);
    EXPECT_EQ (model.find (circleName), nullptr);
    EXPECT_EQ (model.lastError, "Could not find class \"TestCircle\"");

    // Taken over by another library, then given back.
    auto overriding = std::make_unique<OverridingLibrary>();
    overriding->declare();
    auto* overridden = model.find (circleName);
    EXPECT_NE (overridden, nullptr);
    EXPECT_EQ (overridden, model.find ("TestCircle"));

    overriding.reset();
    EXPECT_EQ (model.find (circleName), nullptr);
}

TEST (CoreClassRegistryRecentAnswers, ANewRegistryNeverAnswersWithTheClassesOfAnEarlierOne)
{
    const juce::String squareName ("TestSquare");

    for (int turn = 0; turn < 3; ++turn)
    {
        SCOPED_TRACE (turn);
        ScopedRegistryTestModel model;
        auto* square = model.find (squareName);
        ASSERT_NE (square, nullptr);
        EXPECT_EQ (square, model.find (juce::String ("TestSquare")));
        EXPECT_EQ (square->getClassExpressionText(), "TestSquare");
    }
}

TEST_F (CoreClassRegistry, AGeneratorThatNeedsItsOwnClassFailsInsteadOfRecursing)
{
    class SelfReferencingGenerator : public ClassGenerator
    {
    public:
        std::unique_ptr<Class> generate (const StatePtr&, juce::String&) override
        {
            ++calls;
            innerResult = ClassRegistry::getInstance()->findClass ("TestSelf(TestCircle)", innerError);
            return std::make_unique<DescribedTemplateClass> (DescribedTemplateClass::Description { "Object", false });
        }

        int calls = 0;
        Class* innerResult = nullptr;
        juce::String innerError;
    };

    auto* generator = static_cast<SelfReferencingGenerator*> (
        model.library().addClassGenerator ("TestSelf", std::make_unique<SelfReferencingGenerator>()));

    auto* cls = model.find ("TestSelf(TestCircle)");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (generator->calls, 1);
    EXPECT_EQ (generator->innerResult, nullptr);
    EXPECT_EQ (generator->innerError, "Could not generate class \"TestSelf(TestCircle)\": it is needed to generate itself");
    EXPECT_EQ (model.find ("TestSelf(TestCircle)"), cls);
}

TEST_F (CoreClassRegistry, ThreadsResolvingOneTemplateInstanceAtOnceGetOneClass)
{
    constexpr int numThreads = 8;
    std::atomic<int> waiting { numThreads };
    std::vector<Class*> results (numThreads, nullptr);
    std::vector<Class*> otherResults (numThreads, nullptr);
    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
    {
        threads.emplace_back ([&, t]
        {
            --waiting;
            while (waiting > 0) std::this_thread::yield();

            // Interning of plain and template names from other threads meets the generation.
            for (int i = 0; i < 50; ++i)
                ClassExpression::fromName ("Thread" + juce::String (t) + "Name" + juce::String (i));

            results[(size_t) t] = ClassRegistry::getInstance()->findClass ("TestBox(TestSquare)");
            otherResults[(size_t) t] = ClassRegistry::getInstance()->findClass ("TestPairOf({key=TestBox(TestSquare), value=TestCircle})");
        });
    }

    for (auto& thread : threads)
        thread.join();

    ASSERT_NE (results[0], nullptr);
    ASSERT_NE (otherResults[0], nullptr);

    for (int t = 1; t < numThreads; ++t)
    {
        EXPECT_EQ (results[(size_t) t], results[0]);
        EXPECT_EQ (otherResults[(size_t) t], otherResults[0]);
    }

    EXPECT_EQ (model.library().boxGenerator->numCreated, 1);
    EXPECT_EQ (model.registry().getNumGeneratedClasses ("TestBox"), 1);
    EXPECT_EQ (model.registry().getNumGeneratedClasses ("TestPairOf"), 1);
}

} // namespace

//==============================================================================
// Every expression a reader interns stays for the life of the registry: a peer sending fresh names
// without end must not make the process keep them without end.
TEST_F (CoreClassRegistry, NewObjectsFindTheClassRegisteredUnderTheirNameNow)
{
    // Objects without a class look theirs up by their type's name when first asked: a class
    // removed, or registered anew by another library, is what the next new object finds.
    auto* oldCircle = model.find ("TestCircle");
    ASSERT_NE (oldCircle, nullptr);
    EXPECT_EQ (TestCircle().getClass(), oldCircle);

    model.library().removeClass (oldCircle);
    EXPECT_EQ (TestCircle().getClass(), nullptr);
    EXPECT_EQ (model.find ("TestCircle"), nullptr);

    auto overriding = std::make_unique<OverridingLibrary>();
    overriding->declare();
    auto* newCircle = overriding->getClassAt (0);
    ASSERT_NE (newCircle, nullptr);
    EXPECT_EQ (TestCircle().getClass(), newCircle);
    EXPECT_EQ (findClass ("TestCircle"), newCircle);

    overriding.reset();
    EXPECT_EQ (TestCircle().getClass(), nullptr);
    EXPECT_EQ (findClass ("TestCircle"), nullptr);

    // Other classes are found throughout.
    EXPECT_EQ (TestSquare().getClass(), model.find ("TestSquare"));
    EXPECT_NE (TestSquare().getClass(), nullptr);
}

class CoreClassRegistryNamesFromInput : public CoreClassRegistry
{
protected:
    void SetUp() override
    {
        savedLimit = ClassRegistry::getMaxExpressionsFromInput();
    }

    void TearDown() override
    {
        ClassRegistry::setMaxExpressionsFromInput (savedLimit);
    }

    /** Allows the readers n more new expressions from now on. */
    void allowMore (int n)
    {
        ClassRegistry::setMaxExpressionsFromInput (model.registry().getNumExpressionsFromInput() + n);
    }

    static juce::String freshName()
    {
        return "Fresh" + juce::Uuid().toString();
    }

    /** Reads a text; the errors reported, if any, in errors. */
    static StatePtr readText (const juce::String& text, juce::String& errors)
    {
        errors.clear();
        ToStringExecutionContext context (errors);
        return State::readFromText (context, text, "Test");
    }

    /** The binary form of a State whose class is named name: written under a stand-in name of the same
        length (interned by this code), then the name's bytes put in, so that the reader meets the name
        for the first time. */
    static StatePtr readBinaryWithClassName (const juce::String& name, juce::String& error)
    {
        const auto standIn = juce::String::repeatedString ("Q", name.length());
        State state ((juce::int64) 7);
        state.setClassExpression (ClassExpression::fromName (standIn));

        juce::MemoryOutputStream out;
        EXPECT_TRUE (state.writeBinary (out));
        juce::MemoryBlock block (out.getData(), out.getDataSize());
        auto* data = static_cast<char*> (block.getData());
        auto* at = std::search (data, data + block.getSize(), standIn.toRawUTF8(), standIn.toRawUTF8() + name.length());
        EXPECT_NE (at, data + block.getSize());
        std::memcpy (at, name.toRawUTF8(), (size_t) name.length());

        juce::MemoryInputStream in (block, false);
        error.clear();
        return State::readBinary (in, error);
    }

    int savedLimit = 0;
};

TEST_F (CoreClassRegistryNamesFromInput, FreshNamesFailPastTheLimitWhileKnownNamesStillRead)
{
    juce::String errors;

    // Template instances read before the limit is reached (their classes are generated now).
    ASSERT_NE (model.find ("TestBox(TestSquare)"), nullptr) << model.lastError;
    ASSERT_NE (model.find ("TestBox(TestCircle)"), nullptr) << model.lastError;
    allowMore (2);

    // Within the limit, fresh names read (and are interned).
    EXPECT_NE (readText ("'" + freshName() + " 1", errors), nullptr) << errors;
    EXPECT_NE (readText (freshName(), errors), nullptr) << errors;

    // Past it, each reader refuses a fresh name, also as a qualifier step or a template name.
    const juce::String refusedTexts[] = {
        "'" + freshName() + " 1",
        freshName(),
        "{a=1, b='" + freshName() + " 2}",
        "TestCircle:" + freshName(),
        freshName() + "(TestCircle)",
        // A new instance of a template that has a generator: it would generate a class of its own.
        "'TestPairOf(TestSquare, TestBox(TestSquare)) {}",
    };

    for (auto& text : refusedTexts)
    {
        EXPECT_EQ (readText (text, errors), nullptr) << text;
        EXPECT_TRUE (errors.contains ("Too many class names read")) << errors;
    }

    juce::String error;
    EXPECT_EQ (readBinaryWithClassName (freshName(), error), nullptr);
    EXPECT_TRUE (error.startsWith ("Too many class names read: \"Fresh")) << error;
    EXPECT_EQ (model.registry().getNumExpressionsFromInput(), ClassRegistry::getMaxExpressionsFromInput());

    // Names of known classes read, template instances read before and a class attribute met for
    // the first time.
    const juce::String knownTexts[] = {
        "'TestCircle 1",
        "TestSquare",
        "'TestBox(TestSquare) {}",
        "TestBox(TestCircle):target",
    };

    for (auto& text : knownTexts)
        EXPECT_NE (readText (text, errors), nullptr) << text << ": " << errors;

    auto known = readBinaryWithClassName ("TestCircle", error);
    ASSERT_NE (known, nullptr) << error;
    EXPECT_EQ (known->getClass(), model.find ("TestCircle"));

    // Code that interns names on purpose is not limited.
    EXPECT_NE (ClassExpression::fromName (freshName()), nullptr);

    // A larger limit lets fresh names read again.
    allowMore (2);
    EXPECT_NE (readText (freshName(), errors), nullptr) << errors;
    EXPECT_NE (readBinaryWithClassName (freshName(), error), nullptr) << error;
}

TEST_F (CoreClassRegistryNamesFromInput, ClassNamesParsedFromTextCountAsInput)
{
    ASSERT_NE (model.find ("TestBox(TestCircle)"), nullptr) << model.lastError;
    allowMore (0);

    EXPECT_EQ (model.find (freshName()), nullptr);
    EXPECT_EQ (model.registry().getNumExpressionsFromInput(), ClassRegistry::getMaxExpressionsFromInput());
    EXPECT_NE (model.find ("TestBox(TestCircle)"), nullptr) << model.lastError;
}

TEST_F (CoreClassRegistryNamesFromInput, GeneratedTemplateClassesCountTowardsTheLimit)
{
    // Each new instance generates a class kept for the life of the registry: past the limit a peer
    // cannot make more, however many distinct parameters it sends.
    ASSERT_NE (model.find ("TestBox(TestCircle)"), nullptr) << model.lastError;
    allowMore (3);
    const auto generatedBefore = model.registry().getNumGeneratedClasses ("TestBox");
    int refused = 0;

    // Each nesting is one new instance (the one inside it was read the round before).
    juce::String errors;

    for (int i = 2; i < 12; ++i)
    {
        readText ("'" + juce::String::repeatedString ("TestBox(", i) + "TestCircle" + juce::String::repeatedString (")", i) + " {}",
                  errors);

        if (errors.contains ("Too many class names read"))
            ++refused;
    }

    EXPECT_EQ (refused, 7) << errors;
    EXPECT_EQ (model.registry().getNumExpressionsFromInput(), ClassRegistry::getMaxExpressionsFromInput());
    EXPECT_LE (model.registry().getNumGeneratedClasses ("TestBox"), generatedBefore + 3);
}
