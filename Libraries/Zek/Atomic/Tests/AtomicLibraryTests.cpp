/*
 * Checks the library "Atomic" against a running object model: the order and handles of its
 * classes, the C++ types they create, their base chains and attributes, and how values survive
 * being written and read back. One table of names and handles drives both the registration test
 * and the removal test, so a class added to or moved within the library needs the same change
 * there. Tests in the fixture look classes up by name and compare class pointers, not just names.
 * The removal test stands outside the fixture, because it starts and shuts down the model itself
 * and must see null handles before and after.
 */
#include "AtomicTestSupport.h"

#include "Zek/Atomic/Angle.h"
#include "Zek/Atomic/ClassObject.h"
#include "Zek/Atomic/ConfigurableString.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/MultiLineString.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Atomic/SourceCode.h"
#include "Zek/Atomic/Triggerable.h"
#include "Zek/Atomic/Void.h"
#include "Zek/Atomic/XmlElement.h"
#include "Zek/Atomic/ZekAtomicLibrary.h"

namespace zek::atomictest
{
namespace
{

using AtomicLibraryTest = AtomicModelTest;

/** The classes of the library "Atomic", in the order they must be registered, with their handles. */
const Row atomicRows[] =
{
    { "Void",                       handleOf<VoidClass> },
    { "Trigger",                    handleOf<TriggerClass> },
    { "Triggerable",                handleOf<TriggerableClass> },
    { "AsyncTrigger",               handleOf<AsyncTriggerClass> },
    { "Boolean",                    handleOf<BooleanClass> },
    { "Enumeration",                handleOf<EnumerationClass> },
    { "Number",                     handleOf<NumberClass> },
    { "Integer",                    handleOf<IntegerClass> },
    { "PositiveInteger",            handleOf<PositiveIntegerClass> },
    { "PositiveInteger7Bits",       handleOf<PositiveInteger7BitsClass> },
    { "PositiveInteger8Bits",       handleOf<PositiveInteger8BitsClass> },
    { "PositiveInteger9Bits",       handleOf<PositiveInteger9BitsClass> },
    { "PositiveInteger14Bits",      handleOf<PositiveInteger14BitsClass> },
    { "StrictlyPositiveInteger",    handleOf<StrictlyPositiveIntegerClass> },
    { "BoundedPositiveInteger",     handleOf<BoundedPositiveIntegerClass> },
    { "Real",                       handleOf<RealClass> },
    { "PositiveReal",               handleOf<PositiveRealClass> },
    { "UnboundedPercentage",        handleOf<UnboundedPercentageClass> },
    { "Percentage",                 handleOf<PercentageClass> },
    { "SignedPercentage",           handleOf<SignedPercentageClass> },
    { "Angle",                      handleOf<AngleClass> },
    { "SignedAngle",                handleOf<SignedAngleClass> },
    { "SingleTurnAngle",            handleOf<SingleTurnAngleClass> },
    { "PositiveAngle",              handleOf<PositiveAngleClass> },
    { "Meters",                     handleOf<MetersClass> },
    { "Millimeters",                handleOf<MillimetersClass> },
    { "PositiveMeters",             handleOf<PositiveMetersClass> },
    { "PositiveMillimeters",        handleOf<PositiveMillimetersClass> },
    { "Pixels",                     handleOf<PixelsClass> },
    { "PositivePixels",             handleOf<PositivePixelsClass> },
    { "StrictlyPositivePixels",     handleOf<StrictlyPositivePixelsClass> },
    { "Seconds",                    handleOf<SecondsClass> },
    { "Milliseconds",               handleOf<MillisecondsClass> },
    { "LuminousPower",              handleOf<LuminousPowerClass> },
    { "Illuminance",                handleOf<IlluminanceClass> },
    { "Brightness",                 handleOf<BrightnessClass> },
    { "Frequency",                  handleOf<FrequencyClass> },
    { "Decibel",                    handleOf<DecibelClass> },
    { "RelativeTime",               handleOf<RelativeTimeClass> },
    { "String",                     handleOf<StringObjectClass> },
    { "ConfigurableString",         handleOf<ConfigurableStringClass> },
    { "StringWithChoices",          handleOf<StringWithChoicesClass> },
    { "MultiLineString",            handleOf<MultiLineStringClass> },
    { "SourceCode",                 handleOf<SourceCodeClass> },
    { "XmlElement",                 handleOf<XmlElementClass> },
    { "NameableObject",             handleOf<NameableObjectClass> },
    { "ClassObject",                handleOf<ClassObjectClass> },
};

//==============================================================================
TEST_F (AtomicLibraryTest, RegistersTheTableInOrderRightAfterCore)
{
    auto* zek = TopLevelLibrary::getInstance()->findLibrary ("Zek");
    ASSERT_NE (zek, nullptr);
    // Fatal, because sub-libraries 0 and 1 are used below without a further check.
    ASSERT_GE (zek->getNumSubLibraries(), 2);
    EXPECT_EQ (zek->getSubLibrary (0)->getLibraryName(), "Core");
    EXPECT_EQ (zek->getSubLibrary (1)->getLibraryName(), "Atomic");

    auto* atomic = zek->getSubLibrary (1);
    // The count must match before the loop runs: i goes up to the library's own count and also
    // indexes atomicRows, so a library with more classes than rows would read past the end of the
    // table.
    ASSERT_EQ (atomic->getNumClasses(), (int) std::size (atomicRows));

    for (int i = 0; i < atomic->getNumClasses(); ++i)
    {
        auto* cls = atomic->getClassAt (i);
        // The comparison is by position, so one class inserted in the middle makes the rows after
        // it fail too. The first reported position is the one to look at.
        EXPECT_EQ (cls->getClassExpressionText(), atomicRows[i].name) << "position " << i;
        // Pointers are compared here and in the next check: the list position, the static handle
        // and the lookup by name must all lead to the same class object, not merely to classes of
        // equal name.
        EXPECT_EQ (cls, atomicRows[i].handle()) << atomicRows[i].name;
        EXPECT_EQ (findClass (atomicRows[i].name), cls) << atomicRows[i].name;
        EXPECT_TRUE (cls->isDeclared()) << atomicRows[i].name;
    }

    // "Enumeration" names two things, a class in the table above and a generator. They are looked
    // up separately, with findClass for the class and findGenerator for the generator, so sharing
    // the name causes no clash.
    ASSERT_EQ (atomic->getNumGenerators(), 1);
    EXPECT_EQ (atomic->getGeneratorAt (0)->getName(), "Enumeration");
    EXPECT_EQ (ClassRegistry::getInstance()->findGenerator ("Enumeration"), atomic->getGeneratorAt (0));
}

TEST_F (AtomicLibraryTest, AbstractClassesAndVoid)
{
    for (auto* name : { "Triggerable", "Number", "ConfigurableString" })
    {
        auto* cls = findClass (name);
        ASSERT_NE (cls, nullptr) << name;
        EXPECT_TRUE (cls->isAbstract()) << name;
        // An abstract class answers createObject with null instead of an object, so code that
        // creates objects from a class found by name has to check the result.
        EXPECT_EQ (cls->createObject(), nullptr) << name;
    }

    auto* voidClass = findClass ("Void");
    ASSERT_NE (voidClass, nullptr);
    std::unique_ptr<Object> nothing (voidClass->createObject());
    // A dynamic_cast of a null pointer gives null, so this one check covers both a class that
    // created nothing and one that created another type.
    ASSERT_NE (dynamic_cast<Void*> (nothing.get()), nullptr);
    EXPECT_EQ (nothing->getNumVariables(), 0);
    // The attribute must be present as well as false. The call below passes true, the opposite of
    // the expected result, so a false cannot be that argument handed back.
    ASSERT_TRUE (voidClass->hasAttribute ("animatable"));
    EXPECT_FALSE (voidClass->getBooleanAttribute ("animatable", true));
}

TEST_F (AtomicLibraryTest, ConcreteClassesCreateTheirValueTypes)
{
    // typeid asks for the exact dynamic type. A dynamic_cast would also accept a subclass, and so
    // would miss a class that creates a more derived object than it should. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    const std::pair<const char*, bool (*) (Object*)> cases[] =
    {
        { "String",            [] (Object* o) { return typeid (*o) == typeid (StringObject); } },
        { "StringWithChoices", [] (Object* o) { return typeid (*o) == typeid (StringWithChoices); } },
        { "MultiLineString",   [] (Object* o) { return typeid (*o) == typeid (MultiLineString); } },
        { "SourceCode",        [] (Object* o) { return typeid (*o) == typeid (SourceCode); } },
        { "XmlElement",        [] (Object* o) { return typeid (*o) == typeid (XmlElement); } },
        { "NameableObject",    [] (Object* o) { return typeid (*o) == typeid (NameableObject); } },
        { "ClassObject",       [] (Object* o) { return typeid (*o) == typeid (ClassObject); } },
        { "Trigger",           [] (Object* o) { return typeid (*o) == typeid (Trigger); } },
        { "AsyncTrigger",      [] (Object* o) { return typeid (*o) == typeid (AsyncTrigger); } },
        { "Boolean",           [] (Object* o) { return typeid (*o) == typeid (Boolean); } },
        { "Enumeration",       [] (Object* o) { return typeid (*o) == typeid (Enumeration); } },
    };

    for (auto& [name, isExpectedType] : cases)
    {
        auto* cls = findClass (name);
        ASSERT_NE (cls, nullptr) << name;
        std::unique_ptr<Object> object (cls->createObject());
        // Must stay fatal and ahead of the type check: typeid applied to a dereferenced null
        // pointer of a polymorphic type throws std::bad_typeid.
        ASSERT_NE (object, nullptr) << name;
        EXPECT_TRUE (isExpectedType (object.get())) << name;
        // The object must lead back to the very class that created it, so going from class to
        // object and back to the class ends where it began.
        EXPECT_EQ (object->getClass(), cls) << name;
        EXPECT_EQ (object->getClassName(), name);
    }

    // A NameableObject's class reaches its name through the declaration.
    std::unique_ptr<Object> named (findClass ("NameableObject")->createObject());
    // The cast to a reference throws std::bad_cast on a wrong type, so no null check is needed
    // after it.
    auto& nameable = dynamic_cast<NameableObject&> (*named);
    // Addresses are compared: variable 0 has to be the member itself and not a copy of it,
    // otherwise a change made through getVariable would not reach the name.
    EXPECT_EQ (named->getVariable (0), &nameable.name);
    EXPECT_EQ (nameable.name.getParent(), named.get());
}

TEST_F (AtomicLibraryTest, BaseChains)
{
    // Each list starts at the direct base and ends with Object; the class itself is left out. A
    // declared enumeration such as AtomicTestOrientation has Enumeration between itself and
    // Object.
    const std::pair<const char*, juce::StringArray> cases[] =
    {
        { "StrictlyPositivePixels", { "PositivePixels", "Pixels", "Real", "Number", "Object" } },
        { "XmlElement",             { "SourceCode", "MultiLineString", "String", "Object" } },
        { "StringWithChoices",      { "ConfigurableString", "String", "Object" } },
        { "Enumeration",            { "Object" } },
        { "AtomicTestOrientation",  { "Enumeration", "Object" } },
        { "Triggerable",            { "Object" } },
    };

    for (auto& [name, expected] : cases)
    {
        juce::StringArray chain;

        // Starts one step above the named class and climbs until a class has no declared base. For
        // "StringWithChoices" it adds ConfigurableString, String and Object, then stops because
        // Object has no base.
        for (auto* c = findClass (name)->getDeclaredBaseClass(); c != nullptr; c = c->getDeclaredBaseClass())
            chain.add (c->getClassExpressionText());

        EXPECT_EQ (chain, expected) << name;
    }
}

TEST_F (AtomicLibraryTest, DeclaredClassAttributes)
{
    // The attribute is compared through the text form of its State, so an expected string carries
    // its own quotes ("\"Text\"") while numbers and booleans stand bare (100, true).
    struct Case
    {
        const char* className;
        const char* attribute;
        const char* stateText;
    };

    const Case cases[] =
    {
        { "String",            "friendlyName",                 "\"Text\"" },
        { "String",            "learnable",                    "true" },
        { "Boolean",           "friendlyName",                 "\"On/off option\"" },
        { "Boolean",           "learnable",                    "true" },
        { "Trigger",           "learnable",                    "true" },
        { "MultiLineString",   "friendlyName",                 "\"Multi-line Text\"" },
        { "MultiLineString",   "heightWhenUsedInParameterRow", "100" },
        { "SourceCode",        "displayInParameters",          "false" },
        { "SourceCode",        "animatable",                   "false" },
        { "StringWithChoices", "friendlyName",                 "\"Multiple-choices option\"" },
        { "Void",              "animatable",                   "false" },
    };

    for (auto& c : cases)
    {
        const auto state = findClass (c.className)->getAttribute (c.attribute);
        // Checked before toString, since a missing attribute comes back as null and would
        // otherwise be dereferenced.
        ASSERT_NE (state, nullptr) << c.className << "::" << c.attribute;
        EXPECT_EQ (state->toString(), c.stateText) << c.className << "::" << c.attribute;
    }

    // getName gives the friendlyName attribute where there is one, while lookup still goes by the
    // registered name: the class found as "String" calls itself "Text". Code that needs the
    // registered name uses getClassExpressionText.
    EXPECT_EQ (findClass ("String")->getName(), "Text");
    EXPECT_EQ (findClass ("Boolean")->getName(), "On/off option");
}

//==============================================================================
TEST_F (AtomicLibraryTest, EveryAtomicValueRoundTripsThroughTextAndBinary)
{
    // Looking up the full expression gives a class made by the generator. The pointer is captured
    // by the "generated enumeration" case below, so that its source and target share one class.
    auto* generated = findClass ("Enumeration({low, medium, high})");
    ASSERT_NE (generated, nullptr);

    // Both ends are factories, so expectRoundTrips can make fresh targets itself. Where the value
    // has content, the target starts out different from the source, so equality afterwards cannot
    // come from the starting state.
    struct Case
    {
        const char* label;
        std::function<std::unique_ptr<Object>()> makeSource;
        std::function<std::unique_ptr<Object>()> makeTarget;
    };

    // Gives the lambdas below one common function type. Each returns a unique_ptr to its concrete
    // type, which converts to a unique_ptr<Object> on return and hands over ownership.
    const auto make = [] (auto value) { return std::function<std::unique_ptr<Object>()> ([value] { return value(); }); };

    // Some values are picked for their edges. The plain Enumeration has no class and a negative
    // value. The String holds a two-byte UTF-8 character, quotes, a line break and a backslash,
    // which a text format has to escape. The empty String is loaded into a target holding "not
    // empty", so the load must really clear it.
    const Case cases[] =
    {
        { "Void", make ([] { return std::make_unique<Void>(); }), make ([] { return std::make_unique<Void>(); }) },
        { "Trigger", make ([] { return std::make_unique<Trigger> (3); }), make ([] { return std::make_unique<Trigger>(); }) },
        { "AsyncTrigger", make ([] { return std::make_unique<AsyncTrigger>(); }), make ([] { return std::make_unique<AsyncTrigger>(); }) },
        { "Boolean", make ([] { return std::make_unique<Boolean> (true); }), make ([] { return std::make_unique<Boolean>(); }) },
        { "plain Enumeration", make ([] { return std::make_unique<Enumeration> (nullptr, -5); }), make ([] { return std::make_unique<Enumeration>(); }) },
        { "declared enumeration", make ([] { return std::make_unique<AtomicTestOrientation> (2); }), make ([] { return std::make_unique<AtomicTestOrientation>(); }) },
        { "alternative name", make ([] { return std::make_unique<AtomicTestJustification> (36); }), make ([] { return std::make_unique<AtomicTestJustification>(); }) },
        { "flag set", make ([] { return std::make_unique<AtomicTestFlags> (5); }), make ([] { return std::make_unique<AtomicTestFlags>(); }) },
        { "generated enumeration", make ([generated] { return std::make_unique<Enumeration> (generated, 2); }), make ([generated] { return std::make_unique<Enumeration> (generated); }) },
        { "String", make ([] { return std::make_unique<StringObject> (juce::CharPointer_UTF8 ("caf\xc3\xa9 \"quoted\"\n\\ line")); }), make ([] { return std::make_unique<StringObject>(); }) },
        { "empty String", make ([] { return std::make_unique<StringObject>(); }), make ([] { return std::make_unique<StringObject> ("not empty"); }) },
        { "StringWithChoices", make ([]
            {
                auto value = std::make_unique<StringWithChoices> ("b");
                // The last choice is an empty text, which must come back as an entry of its own
                // and not be dropped from the list.
                value->setChoices ({ "a", "b", "" });
                value->setUid (0x1234);            // with a uid, the choices travel
                return value;
            }), make ([] { return std::make_unique<StringWithChoices>(); }) },
        { "MultiLineString", make ([] { return std::make_unique<MultiLineString> ("one\ntwo"); }), make ([] { return std::make_unique<MultiLineString>(); }) },
        { "SourceCode", make ([] { return std::make_unique<SourceCode> ("int main() { return 0; }"); }), make ([] { return std::make_unique<SourceCode>(); }) },
        { "XmlElement", make ([] { return std::make_unique<XmlElement> ("<scene name=\"a\"><layer/></scene>"); }), make ([] { return std::make_unique<XmlElement>(); }) },
        { "NameableObject", make ([] { return std::make_unique<NameableObject> ("stage left"); }), make ([] { return std::make_unique<NameableObject>(); }) },
        { "ClassObject", make ([] { return std::make_unique<ClassObject> (findClass ("OwnedVector(String)")); }), make ([] { return std::make_unique<ClassObject>(); }) },
    };

    for (auto& c : cases)
    {
        // Adds the label to failures reported from inside expectRoundTrips, which would otherwise
        // not show which case was running.
        SCOPED_TRACE (c.label);
        const auto source = c.makeSource();
        expectRoundTrips (*source, c.makeTarget);
    }
}

//==============================================================================
// Compiled types that no class is registered under: their class is only what they are given.
class AtomicCopyClassReal : public Real {};
// Like its two neighbours, it adds no members; it exists so that its compiled type differs from
// that of its base.
class AtomicCopyClassInteger : public Integer {};
class AtomicCopyClassText : public StringObject {};

/** A copy from a Source given a class gives that class to a fresh Source, which has none of its own,
    but not to a Base (another compiled type), which keeps the one of its type. */
template <typename Source, typename Base>
void expectTheCopyGivesItsClassToItsOwnTypeOnly (const char* baseClassName)
{
    SCOPED_TRACE (baseClassName);
    // Void serves as a marker because it is not the class of a Real, an Integer or a String, so
    // finding it on a target shows that the copy put it there.
    auto* marker = findClass ("Void");
    ASSERT_NE (marker, nullptr);

    Source source, sameType;
    Base base;
    source.setClass (marker);

    // Both ends have the same compiled type and sameType has no class yet, so the marker can only
    // have come from the copy.
    EXPECT_TRUE (source.copyTo (sameType));
    EXPECT_EQ (sameType.getClass(), marker);

    // The copy to the base type still succeeds; just the class is held back. With Real as Base,
    // the target ends with the class "Real" and not with "Void".
    EXPECT_TRUE (source.copyTo (base));
    EXPECT_EQ (base.getClass(), findClass (baseClassName));
}

TEST_F (AtomicLibraryTest, ACopyGivesItsClassToAValueOfItsOwnCompiledTypeOnly)
{
    // The name passed is the registered one and not the C++ one, as the last call shows:
    // StringObject is registered as "String".
    expectTheCopyGivesItsClassToItsOwnTypeOnly<AtomicCopyClassReal, Real> ("Real");
    expectTheCopyGivesItsClassToItsOwnTypeOnly<AtomicCopyClassInteger, Integer> ("Integer");
    expectTheCopyGivesItsClassToItsOwnTypeOnly<AtomicCopyClassText, StringObject> ("String");
}

//==============================================================================
TEST (AtomicLibraryRemoval, EveryHandleIsNullAndEveryNameForgottenAfterRemoval)
{
    // Holds only while no object model is running, so a test that ran earlier in the same process
    // must have shut its model down.
    for (auto& row : atomicRows)
        EXPECT_EQ (row.handle(), nullptr) << row.name << " before the library exists";

    initializeObjectModel();

    // A generated class goes with the generator.
    ASSERT_NE (findClass ("Enumeration({x, y})"), nullptr);
    // This pointer is used after the library is removed, since the registry outlives its
    // libraries, but not after shutdownObjectModel.
    auto* registry = ClassRegistry::getInstance();
    // The one generated class is the one the lookup above asked for, so generated classes are made
    // on demand and counted per generator.
    EXPECT_EQ (registry->getNumGeneratedClasses ("Enumeration"), 1);

    for (auto& row : atomicRows)
        EXPECT_NE (row.handle(), nullptr) << row.name;

    // Removes just "Atomic" while the model keeps running, so that the registry can still be asked
    // what it remembers.
    TopLevelLibrary::getInstance()->findLibrary ("Zek")->removeLibrary ("Atomic");

    for (auto& row : atomicRows)
    {
        // Two separate things have to be undone: the static handle, which would otherwise point to
        // a removed class, and the name in the registry.
        EXPECT_EQ (row.handle(), nullptr) << row.name;
        EXPECT_FALSE (registry->hasClass (row.name)) << row.name;
    }

    EXPECT_EQ (registry->findGenerator ("Enumeration"), nullptr);
    // The same expression found a class before the removal. Now it must give null: the generated
    // class is gone, and no generator is left to make it again.
    EXPECT_EQ (findClass ("Enumeration({x, y})"), nullptr);

    shutdownObjectModel();

    // The model starts again with a fresh library.
    initializeObjectModel();
    // A second start has to fill the handles again, so neither the removal nor the shutdown may
    // leave anything behind that blocks registration.
    EXPECT_NE (EnumerationClass::getInstance(), nullptr);
    EXPECT_EQ (findClass ("Enumeration"), EnumerationClass::getInstance());
    shutdownObjectModel();

    // This time the handles are cleared by the shutdown alone, with no explicit removeLibrary
    // before it.
    for (auto& row : atomicRows)
        EXPECT_EQ (row.handle(), nullptr) << row.name << " after shutdown";
}

} // namespace
} // namespace zek::atomictest
