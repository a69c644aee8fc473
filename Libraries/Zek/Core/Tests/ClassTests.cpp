/*
 * Exercises the object model's attribute lists and meta-classes with a small library of test
 * classes, whose Counter members record how they are copied and destroyed. The CoreClass fixture
 * initializes the model, adds a ClassTestLibrary (which declares its classes) and takes both down
 * again after each test. Tests look a class up by its expression text with get(), build objects
 * with create(), then compare the result with the class's default instance and with what the
 * counters recorded. The declaration log and Counter's static switches are shared by the whole
 * process, so SetUp resets them before the library is added. The CoreAttributesHost tests work on
 * plain attribute lists and need no model.
 */
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/Tests/DescribedTestClass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <stdexcept>

namespace
{

using namespace zek;

//==============================================================================
// A small value: copying it signals a change, as value classes do, and records whether the owner it
// was copied into had its loading flag set at that moment.
struct Counter : public Object
{
    int value = 0;
    bool ownerWasLoadingDuringCopy = false;

    // Atomic: the concurrency tests destroy shapes, and so counters, on several threads at once.
    static inline std::atomic<bool> throwOnCopy { false };
    // Otherwise 1 when the owner had its loading flag set, 0 when it had not. SetUp puts -1 back,
    // so a value found here belongs to the current test.
    static inline std::atomic<int> ownerLoadingAtDestruction { -1 };   // -1: not recorded

    // A counter that is a member is destroyed before the Object base of its owner, so the owner's
    // flags can still be read here. Counters without a parent record nothing.
    ~Counter() override
    {
        if (getParent() != nullptr)
        {
            // The exchange succeeds just while the value is still -1, so the first counter
            // destroyed decides and later ones leave its answer alone. Members go in reverse
            // order: in a Shape with both counters parented, tag is asked before size.
            int unrecorded = -1;
            ownerLoadingAtDestruction.compare_exchange_strong (unrecorded, getParent()->hasFlag (Object::loading) ? 1 : 0);
        }
    }

    // The order of the steps matters: a target of another type is refused untouched, a requested
    // exception leaves before anything is written, and the owner's flag is recorded before the
    // value changes.
    bool copyTo (Object& target) const override
    {
        auto* other = dynamic_cast<Counter*> (&target);

        if (other == nullptr)
            return false;

        if (throwOnCopy)
            throw std::runtime_error ("copy failed");

        // Recorded outside the comparison below, so copying 0 over 0 still leaves a trace although
        // it signals nothing.
        other->ownerWasLoadingDuringCopy = other->getParent() != nullptr && other->getParent()->hasFlag (Object::loading);

        // Copying 7 over 0 signals a change, copying 7 over 7 does not. The creation tests rely on
        // this signal: they set non-zero defaults and then expect the new object to count no
        // changes.
        if (other->value != value)
        {
            other->value = value;
            other->changed();
        }

        return true;
    }
};

// Compiled type behind several classes: "Shape" declares both members, "Square" inherits those
// declarations, "Appender" shares them, and "Early" and "Reentrant" declare size alone.
struct Shape : public Object
{
    Counter size;
    Counter tag;
};

// Used by "Circle", which inherits size and tag from "Shape", and by "Late", whose base "Early"
// declares size but not tag.
struct Circle : public Shape
{
    Counter radius;
};

// The instance type of every class the Box template generates; GeneratedBoxClass::getVariable
// casts to it without a check.
struct BoxObject : public Object
{
    Counter content;
};

// Has no variables of its own, so a Counter's value travels through Counter::copyTo and not
// through a walk of declarations.
class CounterClass : public CppClassOf<Counter, CounterClass>
{
public:
    CounterClass() : CppClassOf ({ "Object" }) {}
};

// Copied generically (Object::copyTo): the copy walks the variables of the class the target has, which
// a fresh target works out from its type's name, "Pair".
struct Pair : public Object
{
    Counter first;
    Counter second;
};

// A fresh Circle works out "Circle", a strict descendant of the declared "Shape".
struct PairHolder : public Object
{
    Pair pair;
    Circle circle;
};

class PairClass : public CppClassOf<Pair, PairClass>
{
public:
    // The description lists the base, the abstract flag, the class attributes and the variables.
    // The order of the variables fixes their indices: first is 0 and second is 1, as "Object"
    // brings none.
    PairClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Pair, first, "Counter", false, {}),
                                                       ZEK_VARIABLE (Pair, second, "Counter", false, {}) } })
    {}
};

// Registered under "Pair" in place of PairClass by the tests: the same compiled type with its first
// variable only.
class FirstOfPairClass : public CppClassOf<Pair, FirstOfPairClass>
{
public:
    // The compiled Pair still has its second member, but nothing declares it here, so a generic
    // copy walking this class leaves second at 0.
    FirstOfPairClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Pair, first, "Counter", false, {}) } }) {}
};

class PairHolderClass : public CppClassOf<PairHolder, PairHolderClass>
{
public:
    // circle is declared as "Shape" while the member is a Circle, so the declared class and the
    // class the object reports differ.
    PairHolderClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (PairHolder, pair, "Pair", false, {}),
                                                             ZEK_VARIABLE (PairHolder, circle, "Shape", false, {}) } })
    {}
};

class ShapeClass : public CppClassOf<Shape, ShapeClass>
{
public:
    // Attribute values are texts to be parsed: "3" gives an integer, "true" a boolean and a quoted
    // text a string, while ")" does not parse and leaves an empty value. unit stands on the class
    // and on size, so size answers "px" and tag falls back to the class's "mm". The true in tag's
    // declaration makes it read-only.
    ShapeClass() : CppClassOf ({ "Object", false,
                                 { { "unit", "\"mm\"" } },
                                 { ZEK_VARIABLE (Shape, size, "Counter", false, { { "default", "3" },
                                                                                   { "propagateChildrenChanges", "true" },
                                                                                   { "unit", "\"px\"" } }),
                                   ZEK_VARIABLE (Shape, tag, "Counter", true, { { "default", ")" } }) } })
    {}
};

class CircleClass : public CppClassOf<Circle, CircleClass>
{
public:
    // Ends up with three variables, size and tag from "Shape" at 0 and 1 and radius at 2.
    CircleClass() : CppClassOf ({ "Shape", false, {}, { ZEK_VARIABLE (Circle, radius, "Counter", false, {}) } }) {}
};

class SquareClass : public CppClassOf<Shape, SquareClass>
{
public:
    // A sibling of "Circle" that adds nothing, so the inheritance tests have two descendants of
    // "Shape" that do not inherit from each other.
    SquareClass() : CppClassOf ({ "Shape" }) {}
};

//==============================================================================
// "Late" is registered before its base "Early": declaring it declares "Early" in the middle.
std::vector<juce::String> declarationLog;

class EarlyClass : public CppClassOf<Shape, EarlyClass>
{
public:
    // Abstract, with attributes a=1 and b=2. "Late" gives b another value, which must not reach
    // the list here.
    EarlyClass() : CppClassOf ({ "Object", true, { { "a", "1" }, { "b", "2" } },
                                 { ZEK_VARIABLE (Shape, size, "Counter", false, { { "unit", "\"cm\"" } }) } })
    {}

    // Each override logs before it forwards, so whatever the forwarded call sets off appears after
    // the caller's own entry.
    Class* getBaseClass() override                              { declarationLog.push_back ("Early base"); return CppClassOf::getBaseClass(); }
    void declareAttributes (ExecutionContext& context) override { declarationLog.push_back ("Early attributes"); CppClassOf::declareAttributes (context); }
    void declareVariables (ExecutionContext& context) override  { declarationLog.push_back ("Early variables"); CppClassOf::declareVariables (context); }
};

class LateClass : public CppClassOf<Circle, LateClass>
{
public:
    // b is also an attribute of the base and c is new, so the merged list must read a=1, b=20,
    // c=3.
    LateClass() : CppClassOf ({ "Early", true, { { "b", "20" }, { "c", "3" } },
                                { ZEK_VARIABLE (Circle, radius, "Counter", false, {}) } })
    {}

    Class* getBaseClass() override                              { declarationLog.push_back ("Late base"); return CppClassOf::getBaseClass(); }
    void declareAttributes (ExecutionContext& context) override { declarationLog.push_back ("Late attributes"); CppClassOf::declareAttributes (context); }
    void declareVariables (ExecutionContext& context) override  { declarationLog.push_back ("Late variables"); CppClassOf::declareVariables (context); }
};

// Shares the declarations of "Shape".
class AppenderClass : public CppClassOf<Shape, AppenderClass>
{
public:
    AppenderClass() : CppClassOf ({ "Object", true }) {}
    // Starts at index 0, and the count of -1 takes everything from there to the end, so both size
    // and tag are shared. "Early" and "Late" get copies by inheritance instead.
    void declareVariables (ExecutionContext&) override  { appendVariableDeclarations ("Shape", 0, -1); }
};

// Abstract, yet its factory would work: shows whether createObject() builds anything.
class ProbeAbstractClass : public CppClass
{
public:
    bool isAbstract() const override            { return true; }
    Class* getBaseClass() override              { return resolveClassExpression ("Object"); }
    // Counts the calls, so a createObject() that built an instance and then threw it away would be
    // noticed too.
    Object* createInstance() override           { ++instancesMade; return new Counter(); }

    int instancesMade = 0;
};

// Asks for its own default instance while that instance is being built.
class ReentrantClass : public CppClassOf<Shape, ReentrantClass>
{
public:
    ReentrantClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Shape, size, "Counter", false, {}) } }) {}

    // Building the default instance fetches its variables through this method, which gives a point
    // in the middle of the build at which to ask for the same instance again.
    Object* getVariable (Object& object, int index) override
    {
        if (askDuringBuild)
        {
            // Cleared before the nested request, so variables fetched later in the same build do
            // not ask again and seenDuringBuild keeps the one answer.
            askDuringBuild = false;
            seenDuringBuild = getDefaultObject();
        }

        return CppClassOf::getVariable (object, index);
    }

    bool askDuringBuild = false;
    Object* seenDuringBuild = nullptr;
};

// A meta-class that is not a CppClass.
class PlainMetaClass : public Class
{
public:
    // Has no base and makes no instances; a test uses it just to ask which class the meta-class
    // object itself reports.
    Class* getBaseClass() override              { return nullptr; }
    Object* createInstance() override           { return nullptr; }
};

//==============================================================================
// Abstract classes with nothing but a base and class attributes (associated classes, tagged classes).
template <int id>
using Described = test::DescribedTestClass<id>;

// The id cannot be deduced, so each call writes it out. The calls use 0 to 6 in the library and 7
// in a test, which gives every described class a C++ type of its own.
template <int id>
Class* addDescribed (Library& library, const juce::String& name, const juce::String& base,
                     typename Described<id>::Attributes attributes = {})
{
    return test::addDescribedTestClass<id> (library, name, base, std::move (attributes));
}

//==============================================================================
// The template "Box": Box(X) for any parameter State; a class parameter must name a class. Every
// generated class derives from "BoxBase" and holds one Counter named "content".
class GeneratedBoxClass : public CppClass
{
public:
    explicit GeneratedBoxClass (StatePtr p) : parameters (std::move (p)) {}

    Class* getBaseClass() override              { return resolveClassExpression ("BoxBase"); }
    Object* createInstance() override           { return new BoxObject(); }

    void declareAttributes (ExecutionContext& context) override
    {
        // Publishing the parameters as "target" also gives names written inside the class a
        // meaning: in Box(Circle), "target" resolves to Circle and "Box(target)" to the class
        // itself.
        declareAttribute (context, "target", parameters);
    }

    void declareVariables (ExecutionContext& context) override
    {
        // The attribute is set as a ready State here, not as a text to be parsed as in the
        // described classes.
        AttributesHost attributes;
        attributes.setAttribute ("propagateChildrenChanges", makeState (true));
        declareVariable (context, "Counter", "content", false, attributes);
    }

    Object* getVariable (Object& object, int index) override
    {
        // The own variable follows the inherited ones. "BoxBase" has none, so content is at index
        // 0; any other index goes to the base implementation. The cast holds because
        // createInstance makes nothing but BoxObjects.
        if (index == getNumInheritedVariables())
            return &static_cast<BoxObject&> (object).content;

        return Class::getVariable (object, index);
    }

private:
    // Read when the class is declared, which happens after generate() has handed it over, so the
    // class keeps hold of the State itself.
    StatePtr parameters;
};

class BoxGenerator : public ClassGenerator
{
public:
    // A null result means that no class is made, and error then tells why.
    std::unique_ptr<Class> generate (const StatePtr& parameters, juce::String& error) override
    {
        if (parameters == nullptr)
        {
            error = "Box needs a parameter";
            return nullptr;
        }

        // Box(NoSuchClass) fails here, with the error that resolve() wrote. Box(Box(Circle))
        // generates the inner class at this point, in the middle of generating the outer one.
        // Parameters of another type, such as the 5 in Box(5), pass unchecked.
        if (parameters->getType() == State::Type::classExpression
             && ClassRegistry::getInstance()->resolve (parameters->getClassExpressionValue(), error) == nullptr)
            return nullptr;

        return std::make_unique<GeneratedBoxClass> (parameters);
    }
};

class BoxBaseClass : public CppClassOf<BoxObject, BoxBaseClass>
{
public:
    // The common ground of the generated classes: Box(Circle) and Box(Square) do not inherit from
    // each other, so their nearest common base is this class.
    BoxBaseClass() : CppClassOf ({ "Object", true }) {}
};

//==============================================================================
class ClassTestLibrary : public Library
{
public:
    ClassTestLibrary()
    {
        addClass<CounterClass> ("Counter");
        addClass<ShapeClass> ("Shape");
        addClass<CircleClass> ("Circle");
        addClass<SquareClass> ("Square");
        addClass<PairClass> ("Pair");
        addClass<PairHolderClass> ("PairHolder");
        addClass<FirstOfPairClass> ("FirstOfPair");
        // Must stay ahead of "Early". The other way round, "Early" would be declared on its own
        // first and the log would no longer show a base declared in the middle.
        addClass<LateClass> ("Late");
        addClass<EarlyClass> ("Early");
        addClass<AppenderClass> ("Appender");
        probe = addClass<ProbeAbstractClass> ("ProbeAbstract");
        reentrant = addClass<ReentrantClass> ("Reentrant");

        addClass<BoxBaseClass> ("BoxBase");
        // "Box" is registered twice, as a plain class and as a generator. The bare name finds this
        // class, Box(X) goes to the generator, and Box(X) counts as inheriting from "Box" although
        // its base class is "BoxBase".
        addDescribed<0> (*this, "Box", "Object");
        addClassGenerator ("Box", std::make_unique<BoxGenerator>());

        // The names are built for findAssociatedClass(): a class name followed by a suffix, so
        // "ShapeEditor" answers "Editor" for "Shape" and its descendants. A target can narrow that
        // down: "ShapeTableRow" accepts "Circle" but not "Square".
        addDescribed<1> (*this, "ShapeEditor", "Object");
        addDescribed<2> (*this, "ShapeTableRow", "Object", { { "target", "Circle" } });
        addDescribed<3> (*this, "BoxEditor", "Object", { { "target", "Square" } });
        addDescribed<4> (*this, "CircleSquareBoxMenu", "Object");
        addDescribed<5> (*this, "ShapeGroupCommand", "Object", { { "target", "Circle" } });

        // Covers the kinds of value the getters must tell apart: a class, a name without a class,
        // an integer, a real, a boolean, a string and a list that mixes classes with other
        // entries.
        addDescribed<6> (*this, "Tagged", "Object", { { "diff", "Counter" },
                                                      { "ghost", "NoSuchClass" },
                                                      { "ratio", "1" },
                                                      { "scale", "1.5" },
                                                      { "flag", "true" },
                                                      { "title", "\"T\"" },
                                                      { "targets", "{ Counter, Shape, 5, NoSuchClass }" } });
    }

    juce::String getLibraryName() const override    { return "ClassTests"; }

    // The library owns both classes; the typed pointers give tests access to members that a lookup
    // by name, which returns a Class*, does not offer. They are valid until TearDown removes the
    // library.
    ProbeAbstractClass* probe = nullptr;
    ReentrantClass* reentrant = nullptr;
};

class CoreClass : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before addLibrary(), because declaring the classes is what fills the log.
        declarationLog.clear();
        Counter::throwOnCopy = false;
        Counter::ownerLoadingAtDestruction = -1;

        top = &initializeObjectModel();
        auto newLibrary = std::make_unique<ClassTestLibrary>();
        // Taken before the move below, after which newLibrary is null.
        library = newLibrary.get();
        top->addLibrary (std::move (newLibrary));
    }

    void TearDown() override
    {
        // A test that leaves early while the switch is on would otherwise make copies in later
        // tests throw.
        Counter::throwOnCopy = false;
        // A default instance has its class as parent, so the instances are dropped while the
        // library's classes still exist. The model is shut down last.
        top->resetDefaultObjects();
        top->removeLibrary ("ClassTests");
        shutdownObjectModel();
    }

    // Throws for an unknown name, so a misspelt class fails the test with a message and no null
    // reference is formed. A template expression such as "Box(Circle)" is generated on its first
    // use.
    static Class& get (const juce::String& name)
    {
        auto* cls = findClass (name);

        if (cls == nullptr)
            throw std::runtime_error (("no class " + name).toStdString());

        return *cls;
    }

    // createObject() returns an object with a reference count of 0, which the unique_ptr then
    // owns. The result is null when the class creates nothing or the object is not a T.
    template <class T>
    static std::unique_ptr<T> create (Class& cls, Object* parent = nullptr)
    {
        return std::unique_ptr<T> (dynamic_cast<T*> (cls.createObject (parent)));
    }

    TopLevelLibrary* top = nullptr;
    ClassTestLibrary* library = nullptr;
};

//==============================================================================
TEST (CoreAttributesHost, KeepsInsertionOrderAndMergesInPlace)
{
    AttributesHost host;
    host.setAttribute ("a", makeState ((juce::int64) 1));
    host.setAttribute ("b", makeState ((juce::int64) 2));
    host.setAttribute ("c", makeState ((juce::int64) 3));

    AttributesHost other;
    other.setAttribute ("d", makeState ((juce::int64) 4));
    other.setAttribute ("b", makeState ((juce::int64) 20));

    // b is in both lists and takes the value 20 in its old place, while d is new and goes to the
    // end: a, b, c, d.
    host.mergeAttributes (other);

    ASSERT_EQ (host.getNumAttributes(), 4);
    EXPECT_EQ (host.getAttributeNameAt (0), "a");
    EXPECT_EQ (host.getAttributeNameAt (1), "b");
    EXPECT_EQ (host.getAttributeNameAt (2), "c");
    EXPECT_EQ (host.getAttributeNameAt (3), "d");
    EXPECT_EQ (host.getIntegerAttribute ("b", 0), 20);

    // Merged and copied lists share the States.
    EXPECT_EQ (host.getAttribute ("d"), other.getAttribute ("d"));
    // Compares the pointers, not the values: copying the list does not clone its States.
    const AttributesHost copy (host);
    EXPECT_EQ (copy.getAttribute ("a"), host.getAttribute ("a"));

    // Merging a list into itself changes nothing.
    host.mergeAttributes (host);
    EXPECT_EQ (host.getNumAttributes(), 4);

    // Removal closes the gap, so c moves from index 2 to 1. Removing a name that is not there
    // leaves the list as it is.
    host.removeAttribute ("b");
    ASSERT_EQ (host.getNumAttributes(), 3);
    EXPECT_EQ (host.getAttributeNameAt (1), "c");
    host.removeAttribute ("nothing");
    EXPECT_EQ (host.getNumAttributes(), 3);

    // Names compare exactly.
    EXPECT_EQ (host.indexOfAttribute ("A"), -1);
    EXPECT_EQ (host.indexOfAttribute ("c"), 1);

    // getOrAddAttribute appends an empty slot once.
    EXPECT_EQ (host.getOrAddAttribute ("e"), StatePtr());
    // The call returns a reference to the slot, so the assignment fills it. As "e" exists since
    // the call above, no second slot appears and the count goes from 3 to 4.
    host.getOrAddAttribute ("e") = makeState ("text");
    EXPECT_EQ (host.getNumAttributes(), 4);
    EXPECT_EQ (host.getStringAttribute ("e", {}), "text");
}

TEST (CoreAttributesHost, TypedGettersNeverConvert)
{
    AttributesHost host;
    host.setAttribute ("boolean", makeState (true));
    host.setAttribute ("integer", makeState ((juce::int64) 7));
    host.setAttribute ("real", makeState (2.5));
    host.setAttribute ("string", makeState ("true"));
    // Leaves the slot without a State: the name is present, yet every typed getter must treat it
    // like a missing one.
    host.getOrAddAttribute ("empty");

    // One row holds what the four getters return for one attribute. Just the column of its own
    // type differs from the default: the integer 7 read as a real gives -1.0, and the string
    // "true" read as a boolean gives false.
    struct Row
    {
        const char* name;
        bool boolean;
        juce::int64 integer;
        double real;
        const char* string;
    };

    // Defaults: false, -1, -1.0, "none".
    const Row rows[] = {
        { "boolean", true,  -1, -1.0, "none" },
        { "integer", false,  7, -1.0, "none" },
        { "real",    false, -1,  2.5, "none" },
        { "string",  false, -1, -1.0, "true" },
        { "empty",   false, -1, -1.0, "none" },
        { "missing", false, -1, -1.0, "none" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (host.getBooleanAttribute (row.name, false), row.boolean);
        EXPECT_EQ (host.getIntegerAttribute (row.name, -1), row.integer);
        EXPECT_EQ (host.getRealAttribute (row.name, -1.0), row.real);
        EXPECT_EQ (host.getStringAttribute (row.name, "none"), row.string);
        EXPECT_EQ (host.getClassAttribute (row.name, nullptr), nullptr);
    }
}

TEST (CoreAttributesHost, CollectsNamesByTypeAndPrefix)
{
    AttributesHost host;
    host.setAttribute ("shaderIncludeA", makeState ("a.pglsl"));
    host.setAttribute ("shaderSourceCode", makeState ("code"));
    host.setAttribute ("shaderIncludeCount", makeState ((juce::int64) 2));
    host.setAttribute ("shaderIncludeB", makeState ("b.pglsl"));

    // Type and prefix must both match: shaderIncludeCount has the prefix but is an integer, and
    // shaderSourceCode is a string with another prefix. An empty prefix drops the second
    // condition, and names come in insertion order.
    EXPECT_EQ (host.collectAttributeNames (State::Type::string, "shaderInclude"),
               juce::StringArray ({ "shaderIncludeA", "shaderIncludeB" }));
    EXPECT_EQ (host.collectAttributeNames (State::Type::string, {}),
               juce::StringArray ({ "shaderIncludeA", "shaderSourceCode", "shaderIncludeB" }));
    EXPECT_TRUE (host.collectAttributeNames (State::Type::real, {}).isEmpty());
}

//==============================================================================
TEST_F (CoreClass, BaseDeclaredMidwayAndAttributesMerged)
{
    // A class declares its attributes, then asks for its base, then declares its variables. The
    // whole of "Early" falls between the last two steps of "Late", since inherited variables must
    // be in place before own ones are appended.
    const std::vector<juce::String> expectedOrder {
        "Late attributes", "Late base", "Early attributes", "Early base", "Early variables", "Late variables"
    };
    // Checked before the first lookup, so the entries come from adding the library in SetUp.
    EXPECT_EQ (declarationLog, expectedOrder);

    auto& late = get ("Late");
    auto& early = get ("Early");
    EXPECT_TRUE (early.isDeclared());
    EXPECT_EQ (late.getDeclaredBaseClass(), &early);

    // The base's attributes in the base's order, own values in place, new ones after them.
    ASSERT_EQ (late.getNumAttributes(), 3);
    EXPECT_EQ (late.getAttributeNameAt (0), "a");
    EXPECT_EQ (late.getAttributeNameAt (1), "b");
    EXPECT_EQ (late.getAttributeNameAt (2), "c");
    EXPECT_EQ (late.getIntegerAttribute ("b", 0), 20);
    EXPECT_EQ (early.getIntegerAttribute ("b", 0), 2);
    EXPECT_EQ (early.getNumAttributes(), 2);

    // Inherited declarations first, as copies; own ones appended.
    ASSERT_EQ (late.getNumVariables(), 2);
    EXPECT_EQ (late.getNumInheritedVariables(), 1);
    EXPECT_EQ (late.getVariableDeclarationAt (0)->getName(), "size");
    EXPECT_EQ (late.getVariableDeclarationAt (1)->getName(), "radius");
    // Different objects, so the unit set on "Late" below leaves the "cm" of "Early" alone.
    EXPECT_NE (late.getVariableDeclarationAt (0), early.getVariableDeclarationAt (0));
    EXPECT_EQ (late.getVariableDeclarationAt (0)->getDeclaredClass(), &get ("Counter"));

    late.setVariableAttribute ("size", "unit", makeState ("m"));
    EXPECT_EQ (late.getVariableDeclarationAt (0)->getStringAttribute ("unit", {}), "m");
    EXPECT_EQ (early.getVariableDeclarationAt (0)->getStringAttribute ("unit", {}), "cm");

    // Declaring again changes nothing.
    late.declare();
    EXPECT_EQ (late.getNumVariables(), 2);
    EXPECT_EQ (declarationLog.size(), expectedOrder.size());
}

TEST_F (CoreClass, AppendedDeclarationsAreShared)
{
    auto& appender = get ("Appender");
    auto& shape = get ("Shape");

    ASSERT_EQ (appender.getNumVariables(), 2);
    // The same object in both classes, unlike an inherited declaration. That is why a unit set
    // through "Appender" shows up in "Shape".
    EXPECT_EQ (appender.getVariableDeclarationAt (0), shape.getVariableDeclarationAt (0));

    appender.setVariableAttribute ("size", "unit", makeState ("inch"));
    EXPECT_EQ (shape.getVariableDeclaration ("size")->getStringAttribute ("unit", {}), "inch");

    // Empty States and unknown variables are ignored.
    appender.setVariableAttribute ("size", "unit", StatePtr());
    appender.setVariableAttribute ("nothing", "unit", makeState ("x"));
    EXPECT_EQ (shape.getVariableDeclaration ("size")->getStringAttribute ("unit", {}), "inch");
    EXPECT_EQ (appender.getNumVariables(), 2);

    struct Range
    {
        const char* expression;
        int first, count;
        juce::StringArray names;
    };

    // A count of -1 means up to the end, and one that is too large is cut: from 1 with 99 just tag
    // is left. A start equal to the size (2), a count of 0 and an unknown class append nothing.
    const Range ranges[] = {
        { "Shape",       1,  1, { "tag" } },
        { "Shape",       0,  1, { "size" } },
        { "Shape",       0, -1, { "size", "tag" } },
        { "Shape",       1, 99, { "tag" } },
        { "Shape",       2, -1, {} },
        { "Shape",       0,  0, {} },
        { "NoSuchClass", 0, -1, {} },
    };

    for (auto& range : ranges)
    {
        SCOPED_TRACE (juce::String (range.expression) + " " + juce::String (range.first) + " " + juce::String (range.count));
        // A new class for each row, neither registered nor declared, so its list of variables
        // starts empty.
        ProbeAbstractClass loose;
        loose.appendVariableDeclarations (range.expression, range.first, range.count);

        juce::StringArray names;
        for (int i = 0; i < loose.getNumVariables(); ++i)
            names.add (loose.getVariableDeclarationAt (i)->getName());

        EXPECT_EQ (names, range.names);
    }
}

TEST_F (CoreClass, UndeclarableTypeIsReportedAndBecomesVoid)
{
    auto& shape = get ("Shape");
    ToStringExecutionContext context;

    // Adds to a class that is already declared. The change does not outlast the test, as the next
    // SetUp makes a new library.
    shape.declareVariable (context, "NoSuchType", "broken", false, {});

    EXPECT_TRUE (context.getText().contains ("Could not parse class name: NoSuchType (in Shape)")) << context.getText();
    auto* declaration = shape.getVariableDeclaration ("broken");
    ASSERT_NE (declaration, nullptr);
    // "Void" when some library registers it; a null class before that.
    EXPECT_EQ (declaration->getDeclaredClass(), findClass ("Void"));
    // The failed type still takes a place in the list: size is 0, tag is 1 and this one 2.
    EXPECT_EQ (shape.findVariableIndex ("broken"), 2);

    // The class still creates objects: a declaration the compiled class has no member for is skipped.
    auto made = create<Shape> (shape);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->size.getParent(), made.get());
}

TEST_F (CoreClass, AttributeTextsThatDoNotParse)
{
    // A class attribute is left out and reported on the debug output.
    ProbeAbstractClass loose;
    // The reported line names the class as in "Loose::presets", so this unregistered class needs
    // an expression first.
    loose.setExpression (ClassExpression::fromName ("Loose"));

    ToStringExecutionContext context;
    juce::StringArray lines;
    {
        // The inner scope ends the capture before the checks run; the lines are copied out while
        // it is still active.
        ScopedDebugOutputCapture capture;
        loose.declareAttribute (context, "presets", "(((");
        loose.declareAttribute (context, "title", "\"fine\"");
        lines = capture.getLines();
    }

    EXPECT_FALSE (loose.hasAttribute ("presets"));
    EXPECT_EQ (loose.getStringAttribute ("title", {}), "fine");
    EXPECT_TRUE (lines.contains ("Error: could not parse class parameter Loose::presets")) << lines.joinIntoString ("\n");
    EXPECT_FALSE (context.getText().isEmpty());

    // A variable attribute is kept with an empty value; the variable keeps its compiled value.
    auto& shape = get ("Shape");
    auto* tag = shape.getVariableDeclaration ("tag");
    ASSERT_NE (tag, nullptr);
    // The slot exists but holds no State, so hasAttribute() says yes while getAttribute() returns
    // null.
    EXPECT_TRUE (tag->hasAttribute ("default"));
    EXPECT_EQ (tag->getAttribute ("default"), StatePtr());
    EXPECT_TRUE (tag->isReadOnly());

    auto* size = shape.getVariableDeclaration ("size");
    ASSERT_NE (size, nullptr);
    ASSERT_NE (size->getAttribute ("default"), StatePtr());
    EXPECT_EQ (size->getIntegerAttribute ("default", 0), 3);

    auto made = create<Shape> (shape);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->tag.value, 0);
}

TEST_F (CoreClass, ClassAttributes)
{
    auto& tagged = get ("Tagged");
    auto& shape = get ("Shape");
    auto& counter = get ("Counter");

    EXPECT_EQ (tagged.getClassAttribute ("diff", nullptr), &counter);
    // Two names have a built-in answer: without the attribute, "diff" and "interpolationKey" give
    // the class itself, even when the caller passes another default. Other names give the caller's
    // default.
    EXPECT_EQ (shape.getClassAttribute ("diff", nullptr), &shape);
    EXPECT_EQ (shape.getClassAttribute ("interpolationKey", nullptr), &shape);
    EXPECT_EQ (shape.getClassAttribute ("other", nullptr), nullptr);
    EXPECT_EQ (shape.getClassAttribute ("other", &counter), &counter);
    EXPECT_EQ (shape.getClassAttribute ("diff", &counter), &counter);

    // Not a class, or naming none: the default.
    EXPECT_EQ (tagged.getClassAttribute ("ghost", nullptr), nullptr);
    EXPECT_EQ (tagged.getClassAttribute ("ratio", &counter), &counter);

    // The list keeps its order and leaves out what is not a class: 5 is a number and NoSuchClass
    // names nothing. A single class value counts as a list of one.
    EXPECT_EQ (tagged.getClassValuesAttribute ("targets"), (std::vector<Class*> { &counter, &shape }));
    EXPECT_EQ (tagged.getClassValuesAttribute ("diff"), std::vector<Class*> { &counter });
    EXPECT_TRUE (tagged.getClassValuesAttribute ("title").empty());
    EXPECT_TRUE (tagged.getClassValuesAttribute ("missing").empty());

    EXPECT_EQ (tagged.getIntegerAttribute ("ratio", 0), 1);
    // ratio was written as "1" and is an integer, so the real getter returns its default of 0.5.
    // scale, written as "1.5", is read as a real.
    EXPECT_EQ (tagged.getRealAttribute ("ratio", 0.5), 0.5);
    EXPECT_EQ (tagged.getRealAttribute ("scale", 0.0), 1.5);
    EXPECT_TRUE (tagged.getBooleanAttribute ("flag", false));

    // A declaration's own attribute comes first, then the class's.
    auto* size = shape.getVariableDeclaration ("size");
    auto* tag = shape.getVariableDeclaration ("tag");
    EXPECT_EQ (shape.getStringAttribute (size, "unit", {}), "px");
    EXPECT_EQ (shape.getStringAttribute (tag, "unit", {}), "mm");
    // A null declaration is allowed and asks the class alone.
    EXPECT_EQ (shape.getStringAttribute (nullptr, "unit", {}), "mm");
    EXPECT_EQ (shape.getAttributeState (size, "unit")->getString(), "px");
    EXPECT_TRUE (shape.getBooleanAttribute (size, "propagateChildrenChanges", false));
    EXPECT_EQ (shape.getIntegerAttribute (size, "default", 0), 3);
    // size has no "diff" of its own, so the question goes to the class, which answers with itself.
    EXPECT_EQ (shape.getClassAttribute (size, "diff", nullptr), &shape);
}

TEST_F (CoreClass, MetaClassesHaveTheirOwnClasses)
{
    EXPECT_EQ (get ("Shape").getClass(), findClass ("CppClass"));

    PlainMetaClass plain;
    EXPECT_EQ (plain.getClass(), findClass ("Class"));
}

//==============================================================================
TEST_F (CoreClass, DefaultObjectIsMarkedAndBuiltOnce)
{
    auto& shape = get ("Shape");
    auto* defaults = dynamic_cast<Shape*> (shape.getDefaultObject());
    ASSERT_NE (defaults, nullptr);

    EXPECT_EQ (shape.getDefaultObject(), defaults);
    // The class is the parent of its default instance. The instance's variables have the instance
    // as parent, so they carry the defaultInstance flag without being the root.
    EXPECT_EQ (defaults->getParent(), &shape);
    EXPECT_TRUE (defaults->isVariable());
    EXPECT_TRUE (defaults->hasFlag (Object::defaultInstance));
    EXPECT_TRUE (defaults->hasFlag (Object::defaultInstanceMark));
    EXPECT_TRUE (defaults->isDefaultInstanceRoot());
    EXPECT_EQ (defaults->getClass(), &shape);

    for (auto* variable : { &defaults->size, &defaults->tag })
    {
        EXPECT_TRUE (variable->hasFlag (Object::defaultInstance));
        EXPECT_FALSE (variable->isDefaultInstanceRoot());
        EXPECT_EQ (variable->getParent(), defaults);
        EXPECT_EQ (variable->getClass(), &get ("Counter"));
    }

    // The flag comes from the propagateChildrenChanges attribute in the declaration, which size
    // has and tag has not.
    EXPECT_TRUE (defaults->size.hasFlag (Object::propagateChildrenChanges));
    EXPECT_FALSE (defaults->tag.hasFlag (Object::propagateChildrenChanges));

    // After a reset the next request builds a fresh one.
    defaults->size.value = 42;
    shape.resetDefaultObject();
    auto* rebuilt = dynamic_cast<Shape*> (shape.getDefaultObject());
    ASSERT_NE (rebuilt, nullptr);
    // 0 is Counter's compiled value; the 42 belonged to the instance that was reset.
    EXPECT_EQ (rebuilt->size.value, 0);
}

TEST_F (CoreClass, DefaultObjectAskedForWhileBuildingIsTheOneBeingBuilt)
{
    auto* cls = library->reentrant;
    ASSERT_NE (cls, nullptr);
    // Switched on before the instance is first asked for, as a later request returns the finished
    // one without fetching variables.
    cls->askDuringBuild = true;

    auto* defaults = cls->getDefaultObject();
    ASSERT_NE (defaults, nullptr);
    EXPECT_EQ (cls->seenDuringBuild, defaults);
    EXPECT_EQ (cls->getDefaultObject(), defaults);
}

TEST_F (CoreClass, CreateObjectCopiesTheDefaults)
{
    auto& circle = get ("Circle");
    auto* defaults = dynamic_cast<Circle*> (circle.getDefaultObject());
    ASSERT_NE (defaults, nullptr);
    // Writes straight to the members of the default instance, so an object made afterwards must
    // come out with 7 and 5 and not with the compiled zeros.
    defaults->size.value = 7;
    defaults->radius.value = 5;

    // Declared before made, so the new object is destroyed while its parent still exists.
    Shape holder;
    auto made = create<Circle> (circle, &holder);
    ASSERT_NE (made, nullptr);

    EXPECT_FALSE (made->isVariable());
    EXPECT_EQ (made->getReferenceCount(), 0);
    EXPECT_EQ (made->getParent(), &holder);
    EXPECT_EQ (made->getClass(), &circle);
    EXPECT_FALSE (made->hasFlag (Object::defaultInstance));
    EXPECT_FALSE (made->hasFlag (Object::loading));
    // The copy changed size from 0 to 7 and radius from 0 to 5, and Counter signalled both. The
    // count stays 0 because the owner had its loading flag set meanwhile, which
    // ownerWasLoadingDuringCopy confirms below.
    EXPECT_EQ (made->getNumChanges(), 0);

    EXPECT_EQ (made->size.value, 7);
    EXPECT_EQ (made->radius.value, 5);
    EXPECT_TRUE (made->size.ownerWasLoadingDuringCopy);

    for (auto* variable : { &made->size, &made->tag, &made->radius })
    {
        EXPECT_EQ (variable->getParent(), made.get());
        EXPECT_EQ (variable->getNumChanges(), 0);
        EXPECT_EQ (variable->getClass(), &get ("Counter"));
    }

    EXPECT_TRUE (made->size.hasFlag (Object::propagateChildrenChanges));
    EXPECT_FALSE (made->radius.hasFlag (Object::propagateChildrenChanges));

    // The base class has a default instance of its own.
    auto plainShape = create<Shape> (get ("Shape"));
    ASSERT_NE (plainShape, nullptr);
    EXPECT_EQ (plainShape->size.value, 0);
}

TEST_F (CoreClass, CreatedVariablesWorkOutTheirClassesAfterEveryChange)
{
    auto& holderClass = get ("PairHolder");
    auto& declaredPair = get ("Pair");
    auto* defaults = dynamic_cast<PairHolder*> (holderClass.getDefaultObject());
    ASSERT_NE (defaults, nullptr);
    defaults->pair.first.value = 1;
    defaults->pair.second.value = 2;
    defaults->circle.size.value = 3;

    // second is the value expected in pair.second, and propagates the flag expected on pair. Two
    // objects are made in a row, so anything kept from the first creation must give the same
    // result for the next.
    const auto expectMade = [&] (int second, bool propagates)
    {
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round);
            auto made = create<PairHolder> (holderClass);
            ASSERT_NE (made, nullptr);

            EXPECT_EQ (made->pair.first.value, 1);
            EXPECT_EQ (made->pair.second.value, second);
            EXPECT_EQ (made->pair.getClass(), &declaredPair);
            EXPECT_EQ (made->pair.hasFlag (Object::propagateChildrenChanges), propagates);
            EXPECT_EQ (made->pair.second.getParent(), &made->pair);
            EXPECT_EQ (made->pair.getNumChanges(), 0);
            EXPECT_EQ (made->pair.second.getNumChanges(), 0);

            // The copy asked the circle for its class: the descendant of the declared class stays.
            EXPECT_EQ (made->circle.size.value, 3);
            EXPECT_EQ (made->circle.getClass(), &get ("Circle"));
        }
    };

    expectMade (2, false);

    // A declaration given an attribute after objects were made: the next ones see it.
    holderClass.setVariableAttribute ("pair", "propagateChildrenChanges", makeState (true));
    expectMade (2, true);

    // Another class (declared already) under the name of the pair's type: a fresh pair works it out
    // and the copy walks its one variable, then the pair takes its declared class again.
    auto& firstOnly = get ("FirstOfPair");
    auto* registry = ClassRegistry::getInstance();
    // The class must carry the name "Pair" before it is registered, since registerClass() is given
    // no name. It then takes over the lookup of "Pair" from declaredPair.
    firstOnly.setExpression (ClassExpression::fromName ("Pair"));
    registry->registerClass (firstOnly);
    ASSERT_EQ (findClass ("Pair"), &firstOnly);
    // second drops to 0: the copy walks FirstOfPairClass, which declares just first. expectMade
    // still requires the finished pair to report declaredPair as its class.
    expectMade (0, true);

    // Undone in the same order: firstOnly gets its own name back, then registering declaredPair
    // again makes "Pair" find it.
    firstOnly.setExpression (ClassExpression::fromName ("FirstOfPair"));
    registry->registerClass (declaredPair);
    ASSERT_EQ (findClass ("Pair"), &declaredPair);
    expectMade (2, true);
}

TEST_F (CoreClass, ObjectCreatedUnderADefaultInstanceIsPartOfIt)
{
    auto* parent = get ("Shape").getDefaultObject();
    ASSERT_NE (parent, nullptr);

    // The parent is a default instance, so the new object and its variables take on that flag and
    // count as silently updated from the start.
    auto made = create<Circle> (get ("Circle"), parent);
    ASSERT_NE (made, nullptr);
    EXPECT_TRUE (made->hasFlag (Object::defaultInstance));
    EXPECT_TRUE (made->radius.hasFlag (Object::defaultInstance));
    EXPECT_TRUE (made->isInSilentUpdate());
    EXPECT_EQ (made->getParent(), parent);

    // Already silent: the copy does not set (and then clear) the loading flag.
    EXPECT_FALSE (made->size.ownerWasLoadingDuringCopy);
    EXPECT_FALSE (made->hasFlag (Object::loading));
    EXPECT_EQ (made->getReferenceCount(), 0);
}

TEST_F (CoreClass, AbstractClassCreatesNothing)
{
    ASSERT_NE (library->probe, nullptr);
    EXPECT_EQ (library->probe->createObject(), nullptr);
    EXPECT_EQ (library->probe->instancesMade, 0);

    // Abstract through the flag in its description, where the probe overrides isAbstract() itself.
    EXPECT_EQ (get ("Early").createObject(), nullptr);
}

TEST_F (CoreClass, CopyLeftByAnExceptionClearsLoading)
{
    auto& shape = get ("Shape");
    // Builds the default instance while copying still works, so the exception below comes from
    // copying it into the new object.
    ASSERT_NE (shape.getDefaultObject(), nullptr);

    Counter::throwOnCopy = true;
    EXPECT_THROW (shape.createObject(), std::runtime_error);
    Counter::throwOnCopy = false;

    // The half-made object was deleted; its variables saw their owner without the loading flag.
    EXPECT_EQ (Counter::ownerLoadingAtDestruction.load(), 0);

    auto made = create<Shape> (shape);
    ASSERT_NE (made, nullptr);
    EXPECT_FALSE (made->hasFlag (Object::loading));
}

TEST_F (CoreClass, UndeclareClearsWhatDeclarationFixed)
{
    auto& circle = get ("Circle");
    ASSERT_NE (circle.getDefaultObject(), nullptr);
    // Asked before undeclare(), so the class also holds a found associated class when it is
    // cleared, not just its variables, attributes and base.
    EXPECT_NE (circle.findAssociatedClass ("Editor"), nullptr);

    circle.undeclare();
    EXPECT_FALSE (circle.isDeclared());
    EXPECT_EQ (circle.getNumVariables(), 0);
    EXPECT_EQ (circle.getNumAttributes(), 0);
    EXPECT_EQ (circle.getDeclaredBaseClass(), nullptr);

    circle.declare();
    // size and tag from "Shape" plus radius, once each: leftovers of the first declaration would
    // make the count larger.
    EXPECT_EQ (circle.getNumVariables(), 3);
    EXPECT_EQ (circle.getDeclaredBaseClass(), &get ("Shape"));
    auto made = create<Circle> (circle);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->radius.getParent(), made.get());
}

//==============================================================================
TEST_F (CoreClass, TemplateInstancesInheritByTheirParameters)
{
    struct Case
    {
        const char* derived;
        const char* base;
        bool inherits;
    };

    // Instances of one template are compared parameter by parameter, in order: Box(Circle)
    // inherits from Box(Shape) because Circle inherits from Shape. The number of entries must
    // agree, and a single parameter does not match a list of one. Parameters that are not classes
    // match just when both expressions give the same class, as with 5 and 5 but not 5 and 6.
    const Case cases[] = {
        { "Box(Circle)",               "Box(Shape)",               true },
        { "Box(Shape)",                "Box(Circle)",              false },
        { "Box(Circle)",               "Box",                      true },
        { "Box(Circle)",               "BoxBase",                  true },
        { "Box(Circle)",               "Object",                   true },
        { "Box(Circle)",               "Shape",                    false },
        { "Box(Box(Circle))",          "Box(Box(Shape))",          true },
        { "Box({a=Circle,b=Square})",  "Box({x=Shape,y=Shape})",   true },  // entry names are not compared
        { "Box({a=Circle,b=Counter})", "Box({a=Shape,b=Shape})",   false },
        { "Box({a=Circle})",           "Box({a=Shape,b=Shape})",   false },
        { "Box(Circle)",               "Box({a=Shape})",           false },
        { "Box(5)",                    "Box(5)",                   true },  // the same class
        { "Box(5)",                    "Box(6)",                   false },
        { "Box(\"x\")",                "Box(\"x\")",               true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.derived) + " / " + c.base);
        auto& derived = get (c.derived);
        auto& base = get (c.base);
        EXPECT_EQ (derived.inheritsFrom (&base), c.inherits);
    }

    EXPECT_FALSE (get ("Box(Circle)").inheritsFrom (nullptr));
    // BoxGenerator refuses a class parameter that does not resolve, so no class is generated.
    EXPECT_EQ (findClass ("Box(NoSuchClass)"), nullptr);

    // Names written inside a generated class see its parameters.
    auto& box = get ("Box(Circle)");
    EXPECT_EQ (box.resolveClassExpression ("target"), &get ("Circle"));
    EXPECT_EQ (box.getClassAttribute ("target", nullptr), &get ("Circle"));
    // "Shape" has no attribute called target and no class has that name, so nothing is found. The
    // incomplete text below gives null as well.
    EXPECT_EQ (get ("Shape").resolveClassExpression ("target"), nullptr);
    EXPECT_EQ (box.resolveClassExpression ("Box(target)"), &box);
    EXPECT_EQ (box.resolveClassExpression ("Box(target"), nullptr);

    EXPECT_EQ (getTemplateClass ("Box", &get ("Circle")), &box);
    // Without a parameter class the result is null, although "Box" also exists as a plain class.
    EXPECT_EQ (getTemplateClass ("Box", nullptr), nullptr);
    EXPECT_EQ (getTemplateClass ("NoSuchTemplate", &get ("Circle")), nullptr);
}

TEST_F (CoreClass, CommonBaseClass)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* common;
    };

    // A class counts as its own base, so Shape and Circle give Shape in either order. Box(Circle)
    // inherits from Box(Shape) and meets it there, but shares just "BoxBase" with Box(Square).
    // Late and Circle use the same compiled type, yet the chain of Late runs through Early, so
    // they meet at Object.
    const Case cases[] = {
        { "Circle",      "Square",      "Shape" },
        { "Circle",      "Shape",       "Shape" },
        { "Shape",       "Circle",      "Shape" },
        { "Circle",      "Counter",     "Object" },
        { "Object",      "Circle",      "Object" },
        { "Box(Circle)", "Box(Shape)",  "Box(Shape)" },
        { "Box(Circle)", "Box(Square)", "BoxBase" },
        { "Box(Circle)", "Circle",      "Object" },
        { "Late",        "Circle",      "Object" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.a) + " / " + c.b);
        EXPECT_EQ (get (c.a).getCommonBaseClass (&get (c.b)), &get (c.common));
    }
}

TEST_F (CoreClass, AssociatedClassesByCandidateNames)
{
    auto& circle = get ("Circle");
    auto& square = get ("Square");

    // Found on a base; a "target" the asking class does not inherit from rejects a candidate.
    EXPECT_EQ (circle.findAssociatedClass ("Editor"), &get ("ShapeEditor"));
    // There is no "CircleTableRow", so the search goes on to the base and finds "ShapeTableRow",
    // whose target Circle accepts the asking class. Square does not inherit from Circle and gets
    // null.
    EXPECT_EQ (circle.findAssociatedClass ("TableRow"), &get ("ShapeTableRow"));
    EXPECT_EQ (square.findAssociatedClass ("TableRow"), nullptr);
    // This class has the target Circle as well, but for the "GroupCommand" suffix the target does
    // not reject Square.
    EXPECT_EQ (square.findAssociatedClass ("GroupCommand"), &get ("ShapeGroupCommand"));

    // Template instances: parameters first, then the template's own class whatever its target.
    EXPECT_EQ (get ("Box(Circle)").findAssociatedClass ("Editor"), &get ("BoxEditor"));
    // The candidate name joins the parameters, the template name and the suffix: Circle, Square,
    // Box, Menu. With the parameters swapped it would be "SquareCircleBoxMenu", which no class
    // has.
    EXPECT_EQ (get ("Box({a=Circle,b=Square})").findAssociatedClass ("Menu"), &get ("CircleSquareBoxMenu"));
    EXPECT_EQ (get ("Box({a=Square,b=Circle})").findAssociatedClass ("Menu"), nullptr);

    // Answers, null ones included, are kept even when a matching class appears later.
    EXPECT_EQ (circle.findAssociatedClass ("Menu"), nullptr);
    auto* shapeMenu = addDescribed<7> (*library, "ShapeMenu", "Object");
    // The library was declared in SetUp, so a class added afterwards is declared by hand before it
    // is looked up.
    shapeMenu->declare();
    ASSERT_EQ (findClass ("ShapeMenu"), shapeMenu);
    EXPECT_EQ (circle.findAssociatedClass ("Menu"), nullptr);
    // Square has not been asked for a "Menu" before, so it finds the new class, while Circle keeps
    // the null it was given earlier.
    EXPECT_EQ (square.findAssociatedClass ("Menu"), shapeMenu);
}

TEST_F (CoreClass, ObjectCastFollowsTheMetaClasses)
{
    auto circle = create<Circle> (get ("Circle"));
    auto shape = create<Shape> (get ("Shape"));
    ASSERT_NE (circle, nullptr);
    ASSERT_NE (shape, nullptr);

    EXPECT_EQ ((objectCast<Circle, CircleClass> (circle.get())), circle.get());
    // A cast to a base class succeeds, a cast from a plain Shape to Circle gives null, and a null
    // object stays null.
    EXPECT_EQ ((objectCast<Shape, ShapeClass> (circle.get())), circle.get());
    EXPECT_EQ ((objectCast<Circle, CircleClass> (shape.get())), nullptr);
    EXPECT_EQ ((objectCast<Circle, CircleClass> (nullptr)), nullptr);
}

//==============================================================================
// Threads that generate classes (each generation declares a class under the registry's lock, and a
// nested parameter generates another inside it) while others build, reset and copy default instances
// and ask for friendly names and associated classes. Every lock taken is the one model lock, so this
// ends; a lock-order inversion would hang it, which the watchdog turns into a failure.
TEST_F (CoreClass, ConcurrentDeclarationAndCreationDoNotDeadlock)
{
    constexpr int numThreads = 4;
    constexpr int iterations = 150;

    // Looked up before the threads start, as get() throws on failure and both pointers are used by
    // every thread.
    auto* shape = &get ("Shape");
    auto* boxBase = &get ("BoxBase");
    std::atomic<int> failures { 0 };

    auto work = [&] (int thread)
    {
        for (int i = 0; i < iterations; ++i)
        {
            // Twenty names used by all threads, so they compete for the same classes and default
            // instances. The nested names are numbered thread * 150 + i, from 0 to 599 without
            // repeats, so each iteration also generates a class of its own.
            auto* shared = findClass ("Box(" + juce::String (i % 20) + ")");
            auto* nested = findClass ("Box(Box(" + juce::String (thread * iterations + i) + "))");

            if (shared == nullptr || nested == nullptr)
            {
                ++failures;
                // The rest of the iteration uses both pointers, so a failed lookup is counted and
                // skipped.
                continue;
            }

            if (! nested->inheritsFrom (boxBase) || shared->getName().isEmpty())
                ++failures;

            shared->findAssociatedClass ("Editor");

            std::unique_ptr<Object> made (shared->createObject());

            if (made == nullptr || made->getClass() != shared)
                ++failures;

            // Compared with null and not used further, because another thread may reset the
            // default instance at any moment.
            if (shared->getDefaultObject() == nullptr)
                ++failures;

            // For each i one of the four threads resets: thread 1 does so at 1, 5, 9 and so on,
            // while the others may be copying from the same instance.
            if (i % numThreads == thread)
                shared->resetDefaultObject();

            std::unique_ptr<Object> madeShape (shape->createObject());

            if (madeShape == nullptr)
                ++failures;

            // Less often than above, once in ten iterations per thread, so "Shape" is both copied
            // from an existing instance and built anew.
            if (i % 10 == thread)
                shape->resetDefaultObject();
        }
    };

    std::vector<std::future<void>> threads;

    for (int t = 0; t < numThreads; ++t)
        threads.push_back (std::async (std::launch::async, work, t));

    // One deadline for all threads together: the wait for the last thread gets what the earlier
    // ones left of the two minutes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (2);

    for (auto& thread : threads)
    {
        if (thread.wait_until (deadline) != std::future_status::ready)
        {
            // Joining a deadlocked thread would hang the whole run.
            std::fprintf (stderr, "CoreClass.ConcurrentDeclarationAndCreationDoNotDeadlock: threads did not finish\n");
            // Returning with a failure would not help: the futures come from std::async, and their
            // destructors wait for the threads to end.
            std::abort();
        }

        // Rethrows an exception that left the thread, so it fails the test and does not get lost.
        thread.get();
    }

    EXPECT_EQ (failures.load(), 0);

    // Every generated class is registered once, whoever generated it.
    EXPECT_EQ (findClass ("Box(3)"), findClass ("Box(3)"));
    // 7 is a number the first thread used (0 * 150 + 7), so this looks at a class generated during
    // the run.
    EXPECT_TRUE (get ("Box(Box(7))").inheritsFrom (&get ("Box")));
}

} // namespace
