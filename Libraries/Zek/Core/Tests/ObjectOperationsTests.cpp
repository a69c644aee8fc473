/*
 * Checks the operations that objects get from the object model (variable lookup, ancestor walks,
 * casts, text, names, equality, editability, copying, default values, export, load and hash) on
 * small test types. A class declaration beside a type lists its variables, and the library
 * registers these declarations under the names by which the fixture finds them from the C++ type.
 * The fixture adds the library before a test body runs and takes it out afterwards, so objects
 * live inside the body. Tests mostly create objects through their class, change leaves with set,
 * and compare the outcome with the untouched object, the default instance or a literal.
 */
#include "Zek/Core/Tests/TestClasses.h"

#include "Zek/Application/Program.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zek::test
{
namespace
{

//==============================================================================
// Leaf values for these tests: a text and an integer that read and write their value through the
// exporter and the importer, as the value classes of the atomic library do.

class OpsText : public Object
{
public:
    juce::String text;

    // Storing before calling changed() lets whoever is told read the new text, and the comparison
    // keeps quiet when the same text is set again. copyTo and load also write through here, so
    // they notify under the same rule.
    void set (const juce::String& newText)
    {
        if (newText != text)
        {
            text = newText;
            changed();
        }
    }

    // A target of another type is left untouched and gives false. The assignment test sees this as
    // a failed number to text assignment that leaves "42" in place.
    bool copyTo (Object& target) const override
    {
        if (auto* other = dynamic_cast<OpsText*> (&target))
        {
            other->set (text);
            return true;
        }

        return false;
    }

    bool equals (const Object& other) const override
    {
        auto* o = dynamic_cast<const OpsText*> (&other);
        return o != nullptr && o->text == text;
    }

    juce::String toString() const override              { return text; }
    void exportTo (ObjectExporter& exporter) const override  { exporter.writeString (text); }

    // Reads into a local first, so a failed read returns before set and the old text stays,
    // without a change notification.
    bool load (ObjectImporter& importer) override
    {
        juce::String value;

        if (! importer.readString (value))
            return false;

        set (value);
        return true;
    }
};

// Unlike the text leaf, this one also accepts a source of another type, which makes assignment
// between the two work in one direction.
class OpsInteger : public Object
{
public:
    juce::int64 value = 0;

    void set (juce::int64 newValue)
    {
        if (newValue != value)
        {
            value = newValue;
            changed();
        }
    }

    // The cast also accepts types derived from OpsInteger, so an UnregisteredInteger can be a
    // target although it has no class of its own.
    bool copyTo (Object& target) const override
    {
        if (auto* other = dynamic_cast<OpsInteger*> (&target))
        {
            other->set (value);
            return true;
        }

        return false;
    }

    bool equals (const Object& other) const override
    {
        auto* o = dynamic_cast<const OpsInteger*> (&other);
        return o != nullptr && o->value == value;
    }

    juce::String toString() const override              { return juce::String (value); }
    void exportTo (ObjectExporter& exporter) const override  { exporter.writeInteger (value); }

    // A text where a number is expected makes readInteger fail. Loading {a = "x", b = 3} therefore
    // leaves a at 0, and the failure is passed on through the false result.
    bool load (ObjectImporter& importer) override
    {
        juce::int64 v = 0;

        if (! importer.readInteger (v))
            return false;

        set (v);
        return true;
    }

    // An integer takes the number that a text spells.
    bool canAssignFrom (const Object& source) const override    { return dynamic_cast<const OpsText*> (&source) != nullptr; }

    // Parses the text as a 64-bit number, so "42" gives 42. A text that starts with no number
    // gives 0 and still counts as assigned, because the result depends on the source's type and
    // not on its content.
    bool assignFrom (const Object& source) override
    {
        if (auto* t = dynamic_cast<const OpsText*> (&source))
        {
            set (t->text.getLargeIntValue());
            return true;
        }

        return false;
    }
};

/** An integer whose compiled type has no class of its own: it only gets one from its declaration. */
class UnregisteredInteger : public OpsInteger {};

//==============================================================================
class OpsEmpty : public Object {};

// Two equal leaves in a fixed order. Several tests depend on a being at position 0 and b at
// position 1, for instance when "{1, 2}" is loaded without names.
class OpsPair : public Object
{
public:
    OpsInteger a, b;
};

class OpsMany : public Object
{
public:
    OpsText t0, t1, t2, t3, t4, t5;

    // Sets all the texts at once. StringArray gives an empty string for an index past its end, so
    // a shorter list clears the remaining variables and nothing stays from an earlier call.
    void setTexts (const juce::StringArray& texts)
    {
        // Pointers in the same order as the class declaration, so texts[i] is the i-th text that
        // toString prints.
        OpsText* all[] = { &t0, &t1, &t2, &t3, &t4, &t5 };

        for (int i = 0; i < 6; ++i)
            all[i]->set (texts[i]);
    }
};

// The class name has 45 characters. With the bracket and a text of 16 it passes the 50 characters
// at which longer objects are cut, yet it must be printed whole.
class OpsSingleVariableWithAnExtremelyLongClassName : public Object
{
public:
    OpsText text;
};

// With 43 characters of class name and a bracket, the first shortened text and its separator bring
// the line to 59. The second text must still appear, since the last variables are not cut.
class OpsTwoVariablesWithAnExtremelyLongClassName : public Object
{
public:
    OpsText x, y;
};

// Holds a variable called "name", which getName uses when the object has no declaration in an
// owner.
class OpsNamed : public Object
{
public:
    OpsText name;
    OpsInteger value;
};

class OpsLabelled : public Object
{
public:
    OpsText label;
};

class OpsNameAndLabel : public Object
{
public:
    OpsText name, label;
};

/** Its level can be edited only while it is enabled. */
class OpsSwitch : public Object
{
public:
    OpsInteger enabled, level;

    // Answers for level from the state of enabled and leaves the rest to Object, including level
    // itself once enabled is not 0. A variable is recognised by its address, so an equal integer
    // elsewhere is not mistaken for level.
    bool isVariableEditable (const Object& variable, VariableDependenciesDeclarator& declarator) const override
    {
        if (&variable == &level)
        {
            // Declared before the value is tested, so the dependency is known whether the answer
            // turns out yes or no. The const_cast is needed because the declarator takes a
            // non-const object while this method is const; nothing is written here.
            declarator.declareDependency (const_cast<OpsInteger&> (enabled));

            if (enabled.value == 0)
                return false;
        }

        return Object::isVariableEditable (variable, declarator);
    }
};

// Gathers one variable for each trait that the tests need: nested, read-only, invisible, internal
// and locked by its owner. The traits are set in OpsHolderClass. Positions run from item at 0
// through locked at 2 to power at 5, and the lookup test names them by number.
class OpsHolder : public Object
{
public:
    OpsNamed item;
    OpsPair sizeInPixels;
    OpsPair locked;
    OpsInteger hidden;
    OpsInteger secret;
    OpsSwitch power;
};

// The member's compiled type is not registered, while the declaration calls it an OpsInteger. The
// export test uses this gap between compiled type and declaration.
class OpsLoose : public Object
{
public:
    UnregisteredInteger value;
};

/** Concrete as a compiled type, abstract for the object model. */
class OpsAbstract : public Object
{
public:
    OpsInteger value;
};

/** A chain of objects nested as variables, as deep as newChainDepth says when it is made. */
class OpsChain : public Object
{
public:
    // Read by the default constructor, which has no argument for the depth. It has to be set
    // before the default instance is made, and put back to 0 afterwards because a static outlives
    // the test.
    static inline int newChainDepth = 0;

    OpsChain() : OpsChain (newChainDepth) {}

    // Builds the rest of the chain recursively: depth 2 gives this object and two more below it,
    // and depth 0 ends the chain with a null next.
    explicit OpsChain (int depth)
    {
        if (depth > 0)
            next = std::make_unique<OpsChain> (depth - 1);
    }

    std::unique_ptr<OpsChain> next;

    // Returns the object that next points to, not the pointer member, and null at the end of the
    // chain. The static_cast relies on being called with an OpsChain, which holds as long as it is
    // used in that class's declaration.
    static Object* accessNext (Object& o)    { return static_cast<OpsChain&> (o).next.get(); }
};

//==============================================================================
class OpsTextClass : public CppClassOf<OpsText, OpsTextClass>
{
public:
    // Names just the base class. A leaf declares no variables, since its value goes through its
    // own exportTo and load.
    OpsTextClass() : CppClassOf ({ "Object" }) {}
};

class OpsIntegerClass : public CppClassOf<OpsInteger, OpsIntegerClass>
{
public:
    OpsIntegerClass() : CppClassOf ({ "Object" }) {}
};

class OpsEmptyClass : public CppClassOf<OpsEmpty, OpsEmptyClass>
{
public:
    OpsEmptyClass() : CppClassOf ({ "Object" }) {}
};

class OpsPairClass : public CppClassOf<OpsPair, OpsPairClass>
{
public:
    // The arguments are the base class, the abstract flag, the attributes and the variables. The
    // order of the variables fixes their positions, and the last argument of an entry says whether
    // the variable is read-only.
    OpsPairClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (OpsPair, a, "OpsInteger", false),
                                                          ZEK_VARIABLE (OpsPair, b, "OpsInteger", false) } }) {}
};

class OpsManyClass : public CppClassOf<OpsMany, OpsManyClass>
{
public:
    // Must keep the order of the array in setTexts, otherwise the expected texts would come out
    // shuffled.
    OpsManyClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (OpsMany, t0, "OpsText", false),
                                                          ZEK_VARIABLE (OpsMany, t1, "OpsText", false),
                                                          ZEK_VARIABLE (OpsMany, t2, "OpsText", false),
                                                          ZEK_VARIABLE (OpsMany, t3, "OpsText", false),
                                                          ZEK_VARIABLE (OpsMany, t4, "OpsText", false),
                                                          ZEK_VARIABLE (OpsMany, t5, "OpsText", false) } }) {}
};

class OpsSingleClass : public CppClassOf<OpsSingleVariableWithAnExtremelyLongClassName, OpsSingleClass>
{
public:
    OpsSingleClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (OpsSingleVariableWithAnExtremelyLongClassName, text, "OpsText", false) } }) {}
};

class OpsTwoClass : public CppClassOf<OpsTwoVariablesWithAnExtremelyLongClassName, OpsTwoClass>
{
public:
    OpsTwoClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (OpsTwoVariablesWithAnExtremelyLongClassName, x, "OpsText", false),
                                                         ZEK_VARIABLE (OpsTwoVariablesWithAnExtremelyLongClassName, y, "OpsText", false) } }) {}
};

class OpsNamedClass : public CppClassOf<OpsNamed, OpsNamedClass>
{
public:
    // "value" is declared second, so getName has to find "name" by its name while the text form
    // prints both in this order.
    OpsNamedClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (OpsNamed, name, "OpsText", false),
                                                           ZEK_VARIABLE (OpsNamed, value, "OpsInteger", false) } }) {}
};

class OpsLabelledClass : public CppClassOf<OpsLabelled, OpsLabelledClass>
{
public:
    OpsLabelledClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (OpsLabelled, label, "OpsText", false) } }) {}
};

class OpsNameAndLabelClass : public CppClassOf<OpsNameAndLabel, OpsNameAndLabelClass>
{
public:
    OpsNameAndLabelClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (OpsNameAndLabel, name, "OpsText", false),
                                                                  ZEK_VARIABLE (OpsNameAndLabel, label, "OpsText", false) } }) {}
};

class OpsSwitchClass : public CppClassOf<OpsSwitch, OpsSwitchClass>
{
public:
    OpsSwitchClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (OpsSwitch, enabled, "OpsInteger", false),
                                                            ZEK_VARIABLE (OpsSwitch, level, "OpsInteger", false) } }) {}
};

class OpsHolderClass : public CppClassOf<OpsHolder, OpsHolderClass>
{
public:
    // Text attributes carry their own quotes inside the string, whereas false, 7 and true stand
    // bare. locked is the one variable declared read-only here. The default of 7 reaches new
    // holders too, which is why the round trip test sets hidden to 0 to make it differ.
    OpsHolderClass() : CppClassOf ({ "Object", false, { { "friendlyName", "\"Holder Of Things\"" } },
                                     { ZEK_VARIABLE (OpsHolder, item, "OpsNamed", false, { { "friendlyName", "\"Main Item\"" } }),
                                       ZEK_VARIABLE (OpsHolder, sizeInPixels, "OpsPair", false),
                                       ZEK_VARIABLE (OpsHolder, locked, "OpsPair", true),
                                       ZEK_VARIABLE (OpsHolder, hidden, "OpsInteger", false, { { "visible", "false" }, { "default", "7" } }),
                                       ZEK_VARIABLE (OpsHolder, secret, "OpsInteger", false, { { "internal", "true" } }),
                                       ZEK_VARIABLE (OpsHolder, power, "OpsSwitch", false) } }) {}

    // The export test expects to find this number as the version of the written State.
    int getVersion() const override     { return 2; }
};

class OpsLooseClass : public CppClassOf<OpsLoose, OpsLooseClass>
{
public:
    // Declares the variable as "OpsInteger" although the member is an UnregisteredInteger. This
    // declared name is where the object takes its class from when it is exported.
    OpsLooseClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (OpsLoose, value, "OpsInteger", false) } }) {}
};

class OpsAbstractClass : public CppClassOf<OpsAbstract, OpsAbstractClass>
{
public:
    // The true marks the class as abstract. It then has no default instance and clones nothing,
    // although C++ itself can build an OpsAbstract, as the clone test does.
    OpsAbstractClass() : CppClassOf ({ "Object", true, {}, { ZEK_VARIABLE (OpsAbstract, value, "OpsInteger", false) } }) {}
};

class OpsChainClass : public CppClassOf<OpsChain, OpsChainClass>
{
public:
    // Written out as a VariableSpec with an accessor, because the variable sits behind a
    // unique_ptr and is not a direct member. The class names itself as the variable's class, which
    // makes chains of any length possible.
    OpsChainClass() : CppClassOf ({ "Object", false, {}, { VariableSpec { "OpsChain", "next", &OpsChain::accessNext } } }) {}
};

class OpsLibrary : public Library
{
public:
    // A registered name has to equal what getTypeClassName gives for the C++ type, since Held and
    // classOf look classes up that way. It also has to equal the names used in the variable
    // declarations. UnregisteredInteger is left out on purpose, so that an object without a class
    // of its own exists.
    OpsLibrary()
    {
        addClass<OpsTextClass> ("OpsText");
        addClass<OpsIntegerClass> ("OpsInteger");
        addClass<OpsEmptyClass> ("OpsEmpty");
        addClass<OpsPairClass> ("OpsPair");
        addClass<OpsManyClass> ("OpsMany");
        addClass<OpsSingleClass> ("OpsSingleVariableWithAnExtremelyLongClassName");
        addClass<OpsTwoClass> ("OpsTwoVariablesWithAnExtremelyLongClassName");
        addClass<OpsNamedClass> ("OpsNamed");
        addClass<OpsLabelledClass> ("OpsLabelled");
        addClass<OpsNameAndLabelClass> ("OpsNameAndLabel");
        addClass<OpsSwitchClass> ("OpsSwitch");
        addClass<OpsHolderClass> ("OpsHolder");
        addClass<OpsLooseClass> ("OpsLoose");
        addClass<OpsAbstractClass> ("OpsAbstract");
        addClass<OpsChainClass> ("OpsChain");
    }

    // The fixture's destructor removes the library by this name, so both texts have to change
    // together.
    juce::String getLibraryName() const override    { return "ObjectOperationsTests"; }
};

//==============================================================================
/** The object model with the test classes for the lifetime of a test. */
class ObjectOperationsModel : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the classes are registered afresh and no
    // default instance is carried over from the test before.
    ObjectOperationsModel()
    {
        initializeObjectModel().addLibrary (std::make_unique<OpsLibrary>());
    }

    // Runs after the locals of the test body are gone. The default instances go first because they
    // hang below the classes that the library brought in; then the library goes, and the object
    // model is shut down last.
    ~ObjectOperationsModel() override
    {
        // Asks without creating, so that an object model that is already gone is not built again
        // just to be emptied.
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("ObjectOperationsTests");
        }

        shutdownObjectModel();
    }

    template <class T>
    static Class* classOf()     { return findClass (getTypeClassName (typeid (T))); }
};

/** An object created by its class (defaults copied, variables wired to their owners), held once. */
template <class T>
class Held
{
public:
    // T has to be registered in the library, because the class found is used without a check. If
    // the class creates nothing, or something that is not a T, the pointer held is null.
    explicit Held (Object* parent = nullptr)
        : object (dynamic_cast<T*> (findClass (getTypeClassName (typeid (T)))->createObject (parent)))
    {
        // Takes the one reference that the destructor gives back. The object thus lives exactly as
        // long as this holder, unless somebody else takes a reference too.
        if (object != nullptr)
            object->addReference();
    }

    ~Held()
    {
        if (object != nullptr)
            object->releaseReference();
    }

    // A copy would release the same reference a second time, so copying is ruled out.
    Held (const Held&) = delete;
    Held& operator= (const Held&) = delete;

    T* get() const noexcept         { return object; }
    T* operator->() const noexcept  { return object; }
    T& operator*() const noexcept   { return *object; }

private:
    T* object;
};

/** Reads a State text (the test's own texts always parse). */
StatePtr stateFromText (const juce::String& text)
{
    ToStringExecutionContext context;
    auto state = State::readFromText (context, text, "test");
    // A text that does not parse fails the test and shows what the parser reported, instead of
    // turning up later as a puzzling load result.
    EXPECT_NE (state, nullptr) << context.getText();
    return state;
}

/** Runs the object's load over a State; returns its result and what was reported. */
struct LoadOutcome
{
    bool result;
    juce::StringArray reports;
};

// Calls load on the object directly, without importObject, so the result and the reports are those
// of the operation under test.
LoadOutcome loadFromText (Object& object, const juce::String& text)
{
    ToStringExecutionContext context;
    // An empty text becomes a void State without being parsed. This is how a test tells "nothing
    // at all" from "{}", which is parsed into a State without entries.
    ObjectImporter importer (context, text.isEmpty() ? makeState() : stateFromText (text), false);
    const auto result = object.load (importer);

    // Splits the context's text into lines, so a report is compared as one string and the number
    // of reports is the number of lines. Dropping empty lines makes "nothing reported" an empty
    // list.
    juce::StringArray lines;
    lines.addLines (context.getText());
    lines.removeEmptyStrings();
    return { result, lines };
}

// Keeps the order of the State, so comparing with a list checks the order of the variables as well
// as their presence.
juce::StringArray variableNames (const State& state)
{
    juce::StringArray names;

    for (int i = 0; i < state.getNumVariables(); ++i)
        names.add (state.getVariableName (i));

    return names;
}

class AlwaysTrue : public ObjectPredicate
{
public:
    bool test (const Object&) const override    { return true; }
};

// Holds for one particular object by address. In a comparison of two separate objects it is
// therefore true on one side at most, which is the case that must not count as equal. It keeps a
// reference, so the object has to outlive the predicate.
class TrueFor : public ObjectPredicate
{
public:
    explicit TrueFor (const Object& o) : object (o) {}
    bool test (const Object& o) const override  { return &o == &object; }
private:
    const Object& object;
};

// Keeps the pointers in the order of declaration, duplicates included, so a test can compare the
// full list. It does not own the objects.
class RecordingDeclarator : public VariableDependenciesDeclarator
{
public:
    std::vector<Object*> dependencies;
    void declareDependency (Object& variable) override  { dependencies.push_back (&variable); }
};

//==============================================================================
using CoreObjectOperationsVariables = ObjectOperationsModel;

TEST_F (CoreObjectOperationsVariables, LookUpByNameClassAndIdentity)
{
    Held<OpsHolder> holder;
    auto& h = *holder;

    EXPECT_EQ (h.findVariableIndex ("locked"), 2);
    EXPECT_EQ (h.findVariableIndex ("Locked"), -1);      // names compare exactly
    EXPECT_EQ (h.findVariable ("power"), &h.power);
    EXPECT_EQ (h.lookupVariable ("power"), &h.power);
    EXPECT_EQ (h.findVariable ("nothing"), nullptr);

    // With a class: the declared class must inherit from it.
    EXPECT_EQ (h.findVariable ("item", classOf<OpsNamed>()), &h.item);
    EXPECT_EQ (h.findVariable ("item", classOf<OpsPair>()), nullptr);
    EXPECT_EQ (h.findVariable ("item", findClass ("Object")), &h.item);
    // Both sizeInPixels and locked are OpsPair variables, and the first in declaration order is
    // returned. For the same reason a search for Object, from which all of them inherit, gives
    // item.
    EXPECT_EQ (h.findVariableOfClass (classOf<OpsPair>()), &h.sizeInPixels);
    EXPECT_EQ (h.getVariableOfClass (classOf<OpsSwitch>()), &h.power);
    EXPECT_EQ (h.findVariableOfClass (findClass ("Object")), &h.item);
    EXPECT_EQ (h.findVariableOfClass (classOf<OpsText>()), nullptr);

    // Identity, not equality: an equal object elsewhere is not a variable of h.
    Held<OpsPair> lookalike;
    EXPECT_EQ (h.indexOfVariable (h.locked), 2);
    EXPECT_EQ (h.indexOfVariable (*lookalike), -1);
    EXPECT_EQ (h.indexOfVariable (h.item.value), -1);   // a variable of a variable is not one of h's

    ASSERT_NE (h.getVariableDeclaration (h.locked), nullptr);
    EXPECT_EQ (h.getVariableDeclaration (h.locked)->getName(), "locked");
    EXPECT_EQ (h.getVariableDeclaration (*lookalike), nullptr);
    EXPECT_EQ (h.getVariableDeclarationAt (5)->getName(), "power");
    // The variables end at position 5, so 6 is the first position past the end and gives null.
    EXPECT_EQ (h.getVariableDeclarationAt (6), nullptr);

    // Without a class there is nothing to find.
    TestRecorder unregistered;
    // TestRecorder has no class in this object model. The lookups have to cope with that and
    // answer "not found", even when the class asked for is null as well.
    EXPECT_EQ (unregistered.findVariableIndex ("name"), -1);
    EXPECT_EQ (unregistered.findVariable ("name"), nullptr);
    EXPECT_EQ (unregistered.findVariableOfClass (nullptr), nullptr);
}

TEST_F (CoreObjectOperationsVariables, DeclarationOfAnObjectInItsParent)
{
    Held<OpsHolder> holder;

    // The declaration comes from the direct owner: value is found in the item's class, not in the
    // holder's.
    ASSERT_NE (holder->item.value.getDeclaration(), nullptr);
    EXPECT_EQ (holder->item.value.getDeclaration()->getName(), "value");
    EXPECT_EQ (holder->getDeclaration(), nullptr);                          // a root

    // The top of a default instance hangs below its meta-class, which declares nothing about it.
    auto* defaults = classOf<OpsHolder>()->getDefaultObject();
    ASSERT_NE (defaults, nullptr);
    EXPECT_EQ (defaults->getParent(), classOf<OpsHolder>());
    EXPECT_EQ (defaults->getDeclaration(), nullptr);
    EXPECT_EQ (static_cast<OpsHolder*> (defaults)->locked.getDeclaration()->getName(), "locked");
}

TEST_F (CoreObjectOperationsVariables, AncestorsAreSearchedUpwardsWithinADepth)
{
    Held<OpsHolder> holder;
    // Two steps below the holder, with the item in between. A depth counts steps upwards, so 0
    // looks at nothing, 1 reaches the item and 2 reaches the holder.
    auto& value = holder->item.value;
    auto* holderClass = classOf<OpsHolder>();

    struct Case { Class* cls; int maxDepth; Object* expected; };
    const Case cases[] =
    {
        { holderClass,          0, nullptr },
        { holderClass,          1, nullptr },           // the parent is the item
        { holderClass,          2, holder.get() },
        { holderClass,         -1, holder.get() },      // no limit
        { classOf<OpsNamed>(),  1, &holder->item },
        { classOf<OpsPair>(),  -1, nullptr },
        { findClass ("Object"), -1, &holder->item },    // the parent first
    };

    for (auto& c : cases)
        EXPECT_EQ (value.findAncestorOfClass (c.cls, c.maxDepth), c.expected) << c.maxDepth;

    // The typed form casts each ancestor.
    EXPECT_EQ (findAncestorOfType<OpsHolder> (value, 0), nullptr);
    EXPECT_EQ (findAncestorOfType<OpsHolder> (value, 1), nullptr);
    EXPECT_EQ (findAncestorOfType<OpsHolder> (value, 2), holder.get());
    EXPECT_EQ (findAncestorOfType<OpsHolder> (value, -1), holder.get());
    EXPECT_EQ (findAncestorOfType<OpsSwitch> (value, -1), nullptr);

    // The second argument says whether the object itself is left out: value counts as its own
    // descendant with false but not with true.
    EXPECT_TRUE (value.isDescendantOf (*holder, true));
    EXPECT_TRUE (value.isDescendantOf (value, false));
    EXPECT_FALSE (value.isDescendantOf (value, true));
    EXPECT_FALSE (holder->isDescendantOf (value, false));

    // Variables are found from the object itself upwards, and filtered by their class.
    EXPECT_EQ (value.findVariableInAncestors ("name"), &holder->item.name);
    EXPECT_EQ (value.findVariableInAncestors ("locked"), &holder->locked);
    EXPECT_EQ (value.findVariableInAncestors ("locked", classOf<OpsPair>()), &holder->locked);
    EXPECT_EQ (value.findVariableInAncestors ("locked", classOf<OpsText>()), nullptr);
    EXPECT_EQ (value.findVariableInAncestors ("nothing"), nullptr);
}

TEST_F (CoreObjectOperationsVariables, AncestorWalksEndAtTheTopOfADefaultInstance)
{
    // The parent of this object is the class itself, which is a CppClass. A walk without a depth
    // limit that went one step too far would return that class where null is expected.
    auto* defaults = static_cast<OpsHolder*> (classOf<OpsHolder>()->getDefaultObject());
    ASSERT_NE (defaults, nullptr);

    // The meta-class above the default instance is no ancestor of its objects.
    EXPECT_EQ (defaults->item.findAncestorOfClass (findClass ("CppClass"), -1), nullptr);
    EXPECT_EQ (defaults->item.findAncestorOfClass (classOf<OpsHolder>(), -1), defaults);
    EXPECT_EQ (findAncestorOfType<CppClass> (defaults->item, -1), nullptr);
    EXPECT_EQ (findAncestorOfType<OpsHolder> (defaults->item, -1), defaults);
}

TEST_F (CoreObjectOperationsVariables, InstanceTestsAndCasts)
{
    auto* pairClass = classOf<OpsPair>();
    Held<OpsPair> pair;

    // Going through Object* hides the real type from the compiler, so the cast has to decide at
    // run time.
    EXPECT_EQ (castObject<CppClass> (static_cast<Object*> (pairClass)), pairClass);
    EXPECT_EQ (castObject<CppClass> (static_cast<Object*> (pair.get())), nullptr);
    EXPECT_EQ (castObject<CppClass> (static_cast<Object*> (nullptr)), nullptr);
    // CppClass is described by a class of its own, and that class is an instance of CppClass too.
    EXPECT_TRUE (isInstanceOf<CppClass> (*findClass ("CppClass")));

    Service service ("tests");
    EXPECT_TRUE (isInstanceOf<Service> (service));
    EXPECT_FALSE (isInstanceOf<Service> (*pair));
    EXPECT_FALSE (isInstanceOf<Service> (static_cast<Object*> (nullptr)));

    {
        Program program ("tests");
        EXPECT_TRUE (isInstanceOf<Program> (program));
        EXPECT_FALSE (isInstanceOf<Program> (service));
    }
}

TEST_F (CoreObjectOperationsVariables, ATypeCastCacheAnswersAsDynamicCastWhateverTypesComeInTurn)
{
    Held<OpsPair> pair, otherPair;
    Service service ("tests"), otherService ("others");
    Program program ("tests");
    // Made once outside the loop, because what a cache remembers from one object is what could
    // spoil the answer for the next. A cache made anew for each object would prove nothing.
    TypeCastCache<Service> services;
    TypeCastCache<Program> programs;

    // Each object in turn, several of one type running, the types changing back and forth: every
    // answer is dynamic_cast's, also for the object after a change of type.
    Object* const objects[] = { pair.get(), &service, &otherService, pair.get(), otherPair.get(), &service,
                                nullptr, &program, &service, &program, pair.get() };

    for (auto* object : objects)
    {
        // The list contains a null, so the class name is asked for only when there is an object.
        SCOPED_TRACE (object != nullptr ? object->getClassName() : juce::String ("null"));
        EXPECT_EQ (services.cast (object), dynamic_cast<Service*> (object));
        EXPECT_EQ (programs.cast (object), dynamic_cast<Program*> (object));
    }
}

//==============================================================================
using CoreObjectOperationsToString = ObjectOperationsModel;

TEST_F (CoreObjectOperationsToString, ListsVariablesShortenedAndCutsLongObjects)
{
    // These two lengths lie on either side of the limit: 16 characters are printed whole, while 17
    // become the first 10 and three dots, 13 in all.
    const juce::String sixteen ("abcdefghijklmnop");
    const juce::String seventeen ("abcdefghijklmnopq");

    struct Case
    {
        const char* what;
        juce::StringArray texts;
        juce::String expected;
    };

    // The limit counts the whole line, class name included. In the "exactly 50" case "OpsMany("
    // takes 8, two texts with separators bring it to 44 and "wxyz, " to 50, which is not yet too
    // long. "q, " makes 53, so the last two are merely counted. In the final case the fifth text
    // also passes 50, but a single variable is left and it is printed.
    const Case cases[] =
    {
        { "short texts",            { "a", "b", "c", "d", "e", "f" },
                                    "OpsMany(a, b, c, d, e, f)" },
        { "16 whole, 17 shortened", { sixteen, seventeen, "", "", "", "" },
                                    "OpsMany(abcdefghijklmnop, abcdefghij..., , , , )" },
        { "cut after 50",           { sixteen, sixteen, sixteen, sixteen, "x", "y" },
                                    "OpsMany(abcdefghijklmnop, abcdefghijklmnop, abcdefghijklmnop, ... (3 other variables))" },
        { "exactly 50 is no cut",   { sixteen, sixteen, "wxyz", "q", "r", "s" },
                                    "OpsMany(abcdefghijklmnop, abcdefghijklmnop, wxyz, q, ... (2 other variables))" },
        { "last two never cut",     { "12345678", "12345678", "12345678", "12345678", seventeen, seventeen },
                                    "OpsMany(12345678, 12345678, 12345678, 12345678, abcdefghij..., abcdefghij...)" },
    };

    Held<OpsMany> many;

    for (auto& c : cases)
    {
        // One object serves all the cases. This works because setTexts overwrites every text, the
        // empty ones included.
        many->setTexts (c.texts);
        EXPECT_EQ (many->toString(), c.expected) << c.what;
    }
}

TEST_F (CoreObjectOperationsToString, SmallObjectsArePrintedWhole)
{
    Held<OpsEmpty> empty;
    // Without variables the brackets stay, so the text still reads as an object.
    EXPECT_EQ (empty->toString(), "OpsEmpty()");

    Held<OpsPair> size;
    size->a.set (4);
    size->b.set (3);
    EXPECT_EQ (size->toString(), "OpsPair(4, 3)");

    Held<OpsSingleVariableWithAnExtremelyLongClassName> single;
    single->text.set ("abcdefghijklmnop");
    EXPECT_EQ (single->toString(), "OpsSingleVariableWithAnExtremelyLongClassName(abcdefghijklmnop)");

    Held<OpsTwoVariablesWithAnExtremelyLongClassName> two;
    two->x.set ("abcdefghijklmnopq");
    two->y.set ("abcdefghijklmnopq");
    EXPECT_EQ (two->toString(), "OpsTwoVariablesWithAnExtremelyLongClassName(abcdefghij..., abcdefghij...)");

    // Nested objects print themselves inside their owner, shortened like any other text.
    Held<OpsNamed> named;
    named->name.set ("n");
    named->value.set (12);
    EXPECT_EQ (named->toString(), "OpsNamed(n, 12)");
}

//==============================================================================
using CoreObjectOperationsName = ObjectOperationsModel;

TEST_F (CoreObjectOperationsName, DeclarationThenNameOrLabelThenClass)
{
    Held<OpsHolder> holder;
    EXPECT_EQ (holder->item.getName(), "Main Item");                 // the declaration's friendly name
    // The friendly form splits the name at its capitals and keeps the small word in lower case:
    // "in", not "In".
    EXPECT_EQ (holder->sizeInPixels.getName(), "Size in Pixels");    // the variable name made friendly
    holder->item.name.set ("Box");
    EXPECT_EQ (holder->item.getName(), "Main Item");                 // the declaration wins over "name"
    EXPECT_EQ (holder->getName(), "Holder Of Things");               // a root without name: its class

    Held<OpsNamed> named;
    // The name is still empty here, so the class's friendly name stands in until "Alpha" is set.
    EXPECT_EQ (named->getName(), "Ops Named");
    named->name.set ("Alpha");
    EXPECT_EQ (named->getName(), "Alpha");

    Held<OpsLabelled> labelled;
    EXPECT_EQ (labelled->getName(), "Ops Labelled");
    labelled->label.set ("Beta");
    EXPECT_EQ (labelled->getName(), "Beta");

    // An empty "name" is still the name: "label" is not looked at.
    Held<OpsNameAndLabel> both;
    both->label.set ("Gamma");
    EXPECT_EQ (both->getName(), "Ops Name And Label");
    both->name.set ("Delta");
    EXPECT_EQ (both->getName(), "Delta");

    // Without a class: the type name made friendly.
    TestRecorder unregistered;
    EXPECT_EQ (unregistered.getName(), "Test Recorder");
    EXPECT_EQ (unregistered.getClassFriendlyName(), "Test Recorder");
}

TEST_F (CoreObjectOperationsName, MetaClassesAreNamedByTheirFriendlyNameAndConvertToNothing)
{
    auto* pairClass = classOf<OpsPair>();
    auto* holderClass = classOf<OpsHolder>();
    // Seen as a plain Object, a class must give the same name as when asked directly, and it
    // refuses assignment even to itself or to an instance of itself.
    Object& asObject = *pairClass;

    EXPECT_EQ (pairClass->getName(), "Ops Pair");
    EXPECT_EQ (asObject.getName(), "Ops Pair");
    EXPECT_EQ (static_cast<Object&> (*holderClass).getName(), "Holder Of Things");

    Held<OpsPair> pair;
    EXPECT_FALSE (asObject.isConvertibleTo (*holderClass));
    EXPECT_FALSE (asObject.isConvertibleTo (asObject));
    EXPECT_FALSE (asObject.isConvertibleTo (*pair));
    EXPECT_FALSE (asObject.assignTo (*holderClass));
    EXPECT_FALSE (asObject.assignTo (*pair));
    EXPECT_EQ (asObject.getNumComponents(), 0);
}

//==============================================================================
using CoreObjectOperationsEquality = ObjectOperationsModel;

TEST_F (CoreObjectOperationsEquality, VariableByVariableWithinOneClass)
{
    Held<OpsHolder> a, b;
    EXPECT_TRUE (a->equals (*b));
    EXPECT_TRUE (a->equalsSameClass (*b));

    // The change lies two levels down, so the outer comparison has to descend into the item to
    // notice it. Setting the same value on the other side makes the two equal again.
    b->item.value.set (5);
    EXPECT_FALSE (a->equals (*b));
    a->item.value.set (5);
    EXPECT_TRUE (a->equals (*b));

    b->power.level.set (1);                             // the last variable counts too
    EXPECT_FALSE (a->equals (*b));

    // The same shape in another class is not equal.
    Held<OpsPair> pair;
    // OpsSwitch also consists of two integers, and both are 0 here as in the pair. The class alone
    // makes the difference.
    Held<OpsSwitch> power;
    EXPECT_FALSE (pair->equals (*power));
    EXPECT_FALSE (pair->equalsSameClass (*power));

    Held<OpsEmpty> emptyA, emptyB;
    EXPECT_TRUE (emptyA->equals (*emptyB));
    EXPECT_FALSE (emptyA->equals (*pair));

    // Objects without a class are alike only when their compiled types are.
    TestRecorder r1, r2;
    EXPECT_TRUE (r1.equals (r2));
    EXPECT_FALSE (r1.equals (*emptyA));
}

TEST_F (CoreObjectOperationsEquality, ObjectsEqualAcceptsNulls)
{
    Held<OpsPair> a, b;
    Held<OpsSwitch> other;
    // Makes a and b differ while they share a class. Setting it back to 0 further down shows that
    // the result follows the values and not the addresses.
    b->a.set (1);

    struct Case { const Object* left; const Object* right; bool expected; };
    const Case cases[] =
    {
        { nullptr, nullptr, true },
        { a.get(), nullptr, false },
        { nullptr, a.get(), false },
        { a.get(), a.get(), true },
        { a.get(), b.get(), false },
        { a.get(), other.get(), false },
    };

    for (auto& c : cases)
        EXPECT_EQ (objectsEqual (c.left, c.right), c.expected);

    b->a.set (0);
    EXPECT_TRUE (objectsEqual (a.get(), b.get()));
}

TEST_F (CoreObjectOperationsEquality, PredicateTrueForBothCountsAsEqualEvenAcrossClasses)
{
    Held<OpsPair> pair;
    Held<OpsSwitch> power;
    // The predicate holds for both top objects, so their different classes no longer matter. With
    // TrueFor in the next line it holds for one side only, and the classes decide again.
    EXPECT_TRUE (pair->equalsUnder (*power, AlwaysTrue()));
    EXPECT_FALSE (pair->equalsUnder (*power, TrueFor (*pair)));

    // Inside one class, the predicate skips the variables it holds for.
    Held<OpsPair> other;
    other->b.set (9);
    // Skips nothing useful: a is equal anyway, and b still differs with 0 against 9.
    EXPECT_FALSE (pair->equalsUnder (*other, TrueFor (pair->a)));
    EXPECT_FALSE (pair->equalsUnder (*other, TrueFor (other->b)));   // only one side of b

    // Holds for whatever sits at position 1 of its parent, so it is true for b on both sides at
    // once. The pairs themselves have no parent and give false, which makes the comparison go into
    // their variables.
    class SecondVariables : public ObjectPredicate
    {
    public:
        bool test (const Object& o) const override
        {
            auto* parent = o.getParent();
            return parent != nullptr && parent->indexOfVariable (o) == 1;
        }
    };

    EXPECT_TRUE (pair->equalsUnder (*other, SecondVariables()));
    // The difference now lies at position 0, which the predicate does not cover, so it counts
    // although b is still skipped.
    other->a.set (1);
    EXPECT_FALSE (pair->equalsUnder (*other, SecondVariables()));

    // A leaf under a predicate that does not hold compares its value.
    EXPECT_FALSE (pair->a.equalsUnder (other->a, TrueFor (pair->b)));
    other->a.set (0);
    EXPECT_TRUE (pair->a.equalsUnder (other->a, TrueFor (pair->b)));
}

TEST_F (CoreObjectOperationsEquality, IgnoringReadOnlyAndNonEditableVariables)
{
    Held<OpsHolder> a, b;

    b->locked.a.set (3);                                // read-only
    EXPECT_FALSE (a->equals (*b));
    // With false, just read-only variables are ignored. With true, variables that cannot be edited
    // at the moment are ignored as well, which is what the next step adds.
    EXPECT_TRUE (a->equalsIgnoringReadOnly (*b, false));

    // enabled is still 0, so level is not editable, but neither is it read-only. The two flags
    // therefore give different answers for the same pair of objects.
    b->power.level.set (2);                             // not editable while power is off
    EXPECT_FALSE (a->equalsIgnoringReadOnly (*b, false));
    EXPECT_TRUE (a->equalsIgnoringReadOnly (*b, true));

    b->item.value.set (1);                              // editable
    EXPECT_FALSE (a->equalsIgnoringReadOnly (*b, true));

    // locked.b is not declared read-only itself; it counts as such because its owner is.
    EXPECT_TRUE (IsReadonlyPredicate (false).test (b->locked.b));
    EXPECT_FALSE (IsReadonlyPredicate (false).test (b->power.level));
    EXPECT_TRUE (IsReadonlyPredicate (true).test (b->power.level));
    EXPECT_FALSE (IsReadonlyPredicate (true).test (b->item));
}

//==============================================================================
using CoreObjectOperationsEditing = ObjectOperationsModel;

TEST_F (CoreObjectOperationsEditing, ReadOnlyComesFromTheDeclarationOrAnOwner)
{
    Held<OpsHolder> holder;

    EXPECT_TRUE (holder->locked.isReadOnly());
    EXPECT_TRUE (holder->locked.a.isReadOnly());        // a variable of a read-only variable
    EXPECT_FALSE (holder->item.isReadOnly());
    EXPECT_FALSE (holder->isReadOnly());

    EXPECT_FALSE (holder->locked.a.isEditable());
    EXPECT_TRUE (holder->item.value.isEditable());
    EXPECT_TRUE (holder->isEditable());

    // A held object's read-only flag does not come from its holder.
    Held<OpsPair> held (&holder->locked);
    // Its parent is locked, just as for locked.a, but it is not one of the declared variables of
    // locked. This is why the flag passes down to locked.a and not to this object.
    EXPECT_FALSE (held->isReadOnly());
}

TEST_F (CoreObjectOperationsEditing, OwnersLockVariablesAndDeclareWhatTheAnswerDependsOn)
{
    Held<OpsHolder> holder;
    auto& power = holder->power;

    RecordingDeclarator declarator;
    // Asking for level has to report enabled even though the answer is no, otherwise a listener
    // would not learn when the answer can change.
    EXPECT_FALSE (power.level.isEditable (declarator));
    EXPECT_EQ (declarator.dependencies, (std::vector<Object*> { &power.enabled }));

    power.enabled.set (1);
    EXPECT_TRUE (power.level.isEditable());
    EXPECT_TRUE (power.enabled.isEditable());

    // The owner answers for its variable wherever the owner itself sits.
    Held<OpsSwitch> standalone;
    // With no holder above it, the switch still decides for level, since the question goes to the
    // direct owner.
    EXPECT_FALSE (standalone->level.isEditable());
    standalone->enabled.set (1);
    EXPECT_TRUE (standalone->level.isEditable());
}

TEST_F (CoreObjectOperationsEditing, VisibilityFollowsTheDeclaration)
{
    Held<OpsHolder> holder;

    // hidden carries visible = false in its declaration. Objects without such an attribute, and a
    // root without any declaration, are visible.
    EXPECT_FALSE (holder->hidden.isVisible());
    EXPECT_TRUE (holder->item.isVisible());
    EXPECT_TRUE (holder->item.value.isVisible());
    EXPECT_TRUE (holder->isVisible());

    IgnoreVariableDependenciesDeclarator declarator;
    Held<OpsPair> stranger;
    EXPECT_TRUE (holder->isVariableVisible (*stranger, declarator));  // no declaration: visible
}

//==============================================================================
using CoreObjectOperationsCopy = ObjectOperationsModel;

TEST_F (CoreObjectOperationsCopy, CloneMakesAnEqualObjectUnderTheParent)
{
    Held<OpsHolder> holder;
    holder->item.name.set ("Box");
    holder->locked.b.set (4);
    // set does not ask whether the variable is editable, so level takes 6 while enabled is 0, and
    // the clone has to carry this value over too.
    holder->power.level.set (6);

    // Declared before the copy is made and destroyed after it is released, so the copy's parent
    // stays valid throughout.
    Held<OpsEmpty> parent;
    auto* copy = holder->clone (parent.get());
    ASSERT_NE (copy, nullptr);
    // The clone is not in a Held, so the test takes a reference by hand and gives it back once the
    // checks are done.
    copy->addReference();

    EXPECT_NE (copy, holder.get());
    EXPECT_EQ (copy->getClass(), classOf<OpsHolder>());
    EXPECT_EQ (copy->getParent(), parent.get());
    EXPECT_TRUE (copy->equals (*holder));
    EXPECT_FALSE (copy->isInSilentUpdate());
    // Checks that the variables were wired inside the copy: the parent of value is the copy's own
    // item, not the item of the source.
    EXPECT_EQ (static_cast<OpsHolder*> (copy)->item.value.getParent(), &static_cast<OpsHolder*> (copy)->item);

    copy->releaseReference();

    // A class that creates nothing clones nothing.
    OpsAbstract abstract;
    // Made directly in C++, since its class creates no objects. It still finds its class, and the
    // clone fails because that class is abstract.
    EXPECT_EQ (abstract.getClass(), classOf<OpsAbstract>());
    EXPECT_EQ (abstract.clone (nullptr), nullptr);

    TestRecorder unregistered;
    EXPECT_EQ (unregistered.clone (nullptr), nullptr);
}

TEST_F (CoreObjectOperationsCopy, AssignmentAndConversionFallBackOnTheTarget)
{
    Held<OpsText> text;
    Held<OpsInteger> number, other;
    text->set ("42");
    number->set (7);

    // Same class: a copy.
    EXPECT_TRUE (number->assignTo (*other));
    EXPECT_EQ (other->value, 7);
    EXPECT_TRUE (number->isConvertibleTo (*other));

    // Another class: the target decides.
    EXPECT_TRUE (text->isConvertibleTo (*number));
    EXPECT_TRUE (text->assignTo (*number));
    EXPECT_EQ (number->value, 42);

    // OpsText does not override the assignment methods, so nothing on either side takes the
    // number, and the text keeps "42".
    EXPECT_FALSE (number->isConvertibleTo (*text));
    EXPECT_FALSE (number->assignTo (*text));
    EXPECT_EQ (text->text, "42");

    // Without a registered converter, conversion is assignment.
    text->set ("13");
    EXPECT_TRUE (text->convertTo (*number));
    EXPECT_EQ (number->value, 13);
    EXPECT_FALSE (number->convertTo (*text));
    EXPECT_EQ (text->text, "13");

    // By class: asked of the class's default instance.
    EXPECT_TRUE (text->isConvertibleToClass (classOf<OpsInteger>()));
    EXPECT_FALSE (number->isConvertibleToClass (classOf<OpsText>()));
    EXPECT_TRUE (number->isConvertibleToClass (classOf<OpsInteger>()));
    EXPECT_FALSE (number->isConvertibleToClass (nullptr));
    EXPECT_EQ (classOf<OpsAbstract>()->getDefaultObject(), nullptr);
    // A convertible type would not help here: the question is put to a default instance, and an
    // abstract class has none.
    EXPECT_FALSE (number->isConvertibleToClass (classOf<OpsAbstract>()));   // no default instance to ask
}

//==============================================================================
using CoreObjectOperationsDefaultValue = ObjectOperationsModel;

TEST_F (CoreObjectOperationsDefaultValue, TheSameVariableInsideTheClassDefaultInstance)
{
    auto* defaults = static_cast<OpsHolder*> (classOf<OpsHolder>()->getDefaultObject());
    ASSERT_NE (defaults, nullptr);

    Held<OpsHolder> holder;
    EXPECT_EQ (holder->getDefaultValue(), defaults);
    // The path from the root down to level is followed again inside the default instance, so the
    // object found has the same owner and position there.
    EXPECT_EQ (holder->power.level.getDefaultValue(), &defaults->power.level);
    EXPECT_EQ (holder->hidden.getDefaultValue(), &defaults->hidden);
    EXPECT_EQ (defaults->hidden.value, 7);                          // the declared default
    EXPECT_EQ (defaults->power.getDefaultValue(), &defaults->power); // a default is its own default

    // A held object is the base of its own walk, whatever holds it.
    Held<OpsPair> held (&holder->locked);
    // The walk stops at the held object, so the path is just "b" inside the default OpsPair. Were
    // it to go on through the holder, it would end inside the default OpsHolder instead.
    EXPECT_EQ (held->b.getDefaultValue(), &static_cast<OpsPair*> (classOf<OpsPair>()->getDefaultObject())->b);

    TestRecorder unregistered;
    EXPECT_EQ (unregistered.getDefaultValue(), nullptr);
}

TEST_F (CoreObjectOperationsDefaultValue, DeepNestingTakesTheOwnerAtTheLastRememberedLevelAsBase)
{
    // Goes 44 levels past the limit, so the deepest node is surely beyond what the walk can
    // remember.
    constexpr int depth = Object::maxDefaultValueDepth + 44;
    // Set before root and before the default instance is asked for, because both have to be built
    // to the same depth for their nodes to correspond.
    OpsChain::newChainDepth = depth;

    OpsChain root;
    // The chain was built by its constructor and not by its class, so the parents still have to be
    // wired. Without them no walk upwards would get from a node to the root.
    root.setParentAndVariables (nullptr);

    auto* defaults = classOf<OpsChain>()->getDefaultObject();
    ASSERT_NE (defaults, nullptr);

    // Level 0 is the start itself. If the chain ends early the result is null, so a default chain
    // that is too short shows up as a failed comparison.
    auto nodeAt = [] (Object* start, int level)
    {
        for (int i = 0; i < level && start != nullptr; ++i)
            start = static_cast<OpsChain*> (start)->next.get();

        return start;
    };

    // Within the limit, the default is the node at the same depth.
    auto* shallow = nodeAt (&root, 100);
    EXPECT_EQ (shallow->getDefaultValue(), nodeAt (defaults, 100));

    // Deeper, the walk keeps the last levels and the owner it stopped at is the base: the default
    // found is that many levels below the default instance.
    auto* deepest = nodeAt (&root, depth);
    ASSERT_NE (deepest, nullptr);
    // The base is the owner 44 levels below the root, and the remembered steps are counted from
    // there. They are repeated from the top of the default instance, so the node found lies 44
    // levels higher than the deepest one.
    EXPECT_EQ (deepest->getDefaultValue(), nodeAt (defaults, Object::maxDefaultValueDepth));

    // Chains made later, in this test program, are single objects again.
    OpsChain::newChainDepth = 0;
}

//==============================================================================
using CoreObjectOperationsExport = ObjectOperationsModel;

TEST_F (CoreObjectOperationsExport, VariablesInDeclarationOrderWithTheClassVersion)
{
    Held<OpsHolder> holder;
    holder->item.name.set ("Box");
    holder->sizeInPixels.a.set (640);

    const auto state = StateObjectExporter::objectToState (*holder, 0, true);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getVersion(), 2);
    // locked is missing as read-only and secret as internal. hidden is written, because being
    // invisible does not keep a variable out of the export.
    EXPECT_EQ (variableNames (*state), juce::StringArray ({ "item", "sizeInPixels", "hidden", "power" }));

    auto item = state->findVariableValue ("item");
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (variableNames (*item), juce::StringArray ({ "name", "value" }));
    EXPECT_EQ (item->findVariableValue ("name")->getString(), "Box");
    EXPECT_EQ (state->findVariableValue ("sizeInPixels")->findVariableValue ("a")->getInteger(), 640);

    // Read-only variables only when asked for; internal ones never.
    const auto withReadOnly = StateObjectExporter::objectToState (*holder, ObjectExporter::exportReadOnlyVariables, true);
    EXPECT_EQ (variableNames (*withReadOnly), juce::StringArray ({ "item", "sizeInPixels", "locked", "hidden", "power" }));
}

TEST_F (CoreObjectOperationsExport, VariablesWithoutClassTakeTheirDeclaredClass)
{
    OpsLoose loose;
    // The object was made directly, so its variable has to be wired to its owner before the export
    // can reach the variable's declaration.
    loose.setParentAndVariables (nullptr);
    loose.value.set (5);
    EXPECT_EQ (loose.value.getClass(), nullptr);

    const auto state = StateObjectExporter::objectToState (loose, 0, false);
    // The export itself gave the variable its class: it was null just before, and now it is the
    // declared one.
    EXPECT_EQ (loose.value.getClass(), classOf<OpsInteger>());
    EXPECT_EQ (state->findVariableValue ("value")->getInteger(), 5);

    // An object without a class writes nothing.
    TestRecorder unregistered;
    EXPECT_TRUE (StateObjectExporter::objectToState (unregistered, 0, false)->isVoid());
}

TEST_F (CoreObjectOperationsExport, ExportedStateLoadsBackIntoAnEqualObject)
{
    // Both start from the defaults. The values set below differ from those defaults, so the target
    // can become equal only if each of them makes the trip. locked stays untouched, since options
    // of 0 leave it out of the State.
    Held<OpsHolder> source, target;
    source->item.name.set ("Box");
    source->item.value.set (-3);
    source->sizeInPixels.b.set (480);
    source->hidden.set (0);
    source->power.enabled.set (1);
    source->power.level.set (11);

    EXPECT_FALSE (source->equals (*target));

    const auto state = StateObjectExporter::objectToState (*source, 0, true);
    ToStringExecutionContext context;
    ObjectImporter importer (context, state, false);
    EXPECT_TRUE (importer.importObject (*target));
    // A load that succeeds must also be silent, so even a warning fails the test here.
    EXPECT_TRUE (context.getText().isEmpty()) << context.getText();

    EXPECT_TRUE (source->equals (*target));
}

//==============================================================================
using CoreObjectOperationsLoad = ObjectOperationsModel;

TEST_F (CoreObjectOperationsLoad, NamedOrPositionalEntries)
{
    Held<OpsPair> pair;

    // Without names, entries go to the variables by position, so 1 lands in a and 2 in b.
    auto outcome = loadFromText (*pair, "{1, 2}");
    EXPECT_TRUE (outcome.result);
    EXPECT_TRUE (outcome.reports.isEmpty());
    EXPECT_EQ (pair->toString(), "OpsPair(1, 2)");

    // With names the order in the text does not matter. The same pair is used on purpose: the
    // empty States below must leave these values as they are.
    outcome = loadFromText (*pair, "{b = 5, a = 6}");
    EXPECT_TRUE (outcome.result);
    EXPECT_TRUE (outcome.reports.isEmpty());
    EXPECT_EQ (pair->toString(), "OpsPair(6, 5)");

    // A void State, or one without entries, loads nothing and succeeds.
    for (auto* text : { "", "{}" })
    {
        outcome = loadFromText (*pair, text);
        EXPECT_TRUE (outcome.result) << text;
        EXPECT_TRUE (outcome.reports.isEmpty()) << text;
        EXPECT_EQ (pair->toString(), "OpsPair(6, 5)");
    }
}

TEST_F (CoreObjectOperationsLoad, ProblemsAreReportedAndWhatWasLoadedStays)
{
    struct Case
    {
        const char* state;
        bool result;
        juce::String pairAfter;
        juce::StringArray reports;
    };

    // Loading goes on past a mix of names and positions: in "{a = 1, 2}" the 2 still reaches b at
    // position 1, though the result is false. In "{1, 2, 3}" the first two are kept and the third
    // has no variable to go to. A plain number or text changes nothing.
    const Case cases[] =
    {
        { "{a = 1, 2}",    false, "OpsPair(1, 2)", { "Error: Mixing named and unnamed variables (in OpsPair::load())" } },
        { "{1, b = 2}",    false, "OpsPair(1, 2)", { "Error: Mixing named and unnamed variables (in OpsPair::load())" } },
        { "{1, 2, 3}",     false, "OpsPair(1, 2)", { "Error: Too many unnamed variables (in OpsPair::load())" } },
        { "5",             false, "OpsPair(0, 0)", { "Error: Unexpected state type (in OpsPair::load())" } },
        { "\"text\"",      false, "OpsPair(0, 0)", { "Error: Unexpected state type (in OpsPair::load())" } },
    };

    for (auto& c : cases)
    {
        // A new pair for each case, so pairAfter always starts from 0 and 0.
        Held<OpsPair> pair;
        const auto outcome = loadFromText (*pair, c.state);
        EXPECT_EQ (outcome.result, c.result) << c.state;
        EXPECT_EQ (pair->toString(), c.pairAfter) << c.state;
        EXPECT_EQ (outcome.reports, c.reports) << c.state;
    }
}

TEST_F (CoreObjectOperationsLoad, UnknownNamesWarnAndTheRestStillLoads)
{
    Held<OpsPair> pair;
    const auto outcome = loadFromText (*pair, "{c = 1, b = 2}");

    EXPECT_TRUE (outcome.result);
    EXPECT_EQ (pair->b.value, 2);
    ASSERT_EQ (outcome.reports.size(), 1);
    // Only the beginning is compared, since the report may go on after the class name.
    EXPECT_THAT (outcome.reports[0].toStdString(), ::testing::StartsWith ("Warning: Unknown variable c in OpsPair"));

    // A value of the wrong type fails that variable only.
    Held<OpsPair> other;
    // The result is false because of a, yet b is loaded after it. An unknown name, in contrast, is
    // a warning and leaves the result true.
    const auto typed = loadFromText (*other, "{a = \"x\", b = 3}");
    EXPECT_FALSE (typed.result);
    EXPECT_EQ (other->a.value, 0);
    EXPECT_EQ (other->b.value, 3);
    EXPECT_EQ (typed.reports.size(), 1);
}

TEST_F (CoreObjectOperationsLoad, NestedObjectsLoadThroughTheirOwnLoad)
{
    Held<OpsHolder> holder;
    // Names are used outside and positions inside sizeInPixels, since the rule against mixing
    // applies within one object. hidden, secret and power are not mentioned and keep their values.
    const auto outcome = loadFromText (*holder, "{item = {name = \"Box\", value = 3}, sizeInPixels = {4, 5}, locked = {b = 1}}");

    EXPECT_TRUE (outcome.result) << outcome.reports.joinIntoString ("\n");
    EXPECT_EQ (holder->item.name.text, "Box");
    EXPECT_EQ (holder->item.value.value, 3);
    EXPECT_EQ (holder->sizeInPixels.toString(), "OpsPair(4, 5)");
    EXPECT_EQ (holder->locked.b.value, 1);              // read-only variables load like any other
}

//==============================================================================
using CoreObjectOperationsHash = ObjectOperationsModel;

TEST_F (CoreObjectOperationsHash, EqualValuesHashAlikeAndEveryVariableCounts)
{
    Held<OpsHolder> a, b;
    a->item.name.set ("Box");
    b->item.name.set ("Box");

    // The two holders are separate objects, so the hash has to come from their values and not from
    // their addresses.
    EXPECT_EQ (a->computeHash(), b->computeHash());
    EXPECT_EQ (a->computeHash(), a->computeHash());

    // The hash of a holder whose only change from the defaults is the name "Box". It is the
    // reference for all the changes below.
    const auto before = b->computeHash();

    // Everything the export writes counts, read-only variables included; "internal" variables are
    // never exported, so they are not part of the value.
    struct Change { const char* what; std::function<void (OpsHolder&)> apply; bool counts; };
    const Change changes[] =
    {
        { "text",               [] (OpsHolder& h) { h.item.name.set ("Crate"); }, true },
        { "nested integer",     [] (OpsHolder& h) { h.power.level.set (1); },     true },
        { "read-only variable", [] (OpsHolder& h) { h.locked.a.set (1); },        true },
        { "internal variable",  [] (OpsHolder& h) { h.secret.set (1); },          false },
    };

    for (auto& change : changes)
    {
        // Starts from the same "Box" as the reference, so the one change applied is the only
        // possible cause of a different hash.
        Held<OpsHolder> changed;
        changed->item.name.set ("Box");
        change.apply (*changed);
        // Compares "the hash moved" with "it should move", so one line covers both the changes
        // that count and the one that must not.
        EXPECT_EQ (changed->computeHash() != before, change.counts) << change.what;
    }

    // Values in different places of the same shape are told apart.
    Held<OpsPair> ab, ba;
    // The same numbers in swapped places, (1, 0) against (0, 1), so a hash that merely added up
    // its parts would fail here.
    ab->a.set (1);
    ba->b.set (1);
    EXPECT_NE (ab->computeHash(), ba->computeHash());
}

} // namespace
} // namespace zek::test
