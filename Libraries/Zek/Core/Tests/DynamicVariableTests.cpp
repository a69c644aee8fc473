// Dynamic variables: the generated classes, the signature and the value declaration built from it,
// links that mirror a value both ways, the rebuilding of dynamic-variable vectors, and State.

#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/DynamicVariable.h"
#include "Zek/Container/DynamicVariableDeclarator.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

namespace zek::dynamicvariabletest
{
using standardtest::ChangeCounter;

// A dynamic variable keeps its default in an owned pointer and its attributes in State objects, and
// both of those equal only themselves, so a loaded copy never equals its source: its round trips are
// judged by content.
using test::expectRoundTripsByContent;

/** An owner with a dynamic variable declared as a member, followed by an integer whose declared
    default is 7: the sibling shows which export flags are in force after the dynamic variable. */
class DynamicVariableTestHolder : public Object
{
public:
    DynamicVariable parameter;
    Integer count;
};

class DynamicVariableTestHolderClass : public CppClassOf<DynamicVariableTestHolder, DynamicVariableTestHolderClass>
{
public:
    DynamicVariableTestHolderClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (DynamicVariableTestHolder, parameter, "DynamicVariable(Real)", false),
                          ZEK_VARIABLE (DynamicVariableTestHolder, count, "Integer", false, { { "default", "7" } }) } })
    {
    }
};

/** A vector whose owner wants the variables listed in `wanted`. */
class TestDynamicVariableVector : public DynamicVariableVector
{
public:
    struct Wanted
    {
        juce::String identifier;
        std::function<Object*()> makeValue;
        DynamicVariableAttributes attributes;
    };

    std::vector<Wanted> wanted;

    void declareDynamicVariables (DynamicVariableDeclarator& declarator) override
    {
        for (auto& w : wanted)
        {
            std::unique_ptr<Object> value (w.makeValue());
            declarator.declare (w.identifier, *value, nullptr, w.attributes);
        }
    }
};

class DynamicVariableTestLibrary : public Library
{
public:
    DynamicVariableTestLibrary()        { addClass<DynamicVariableTestHolderClass> ("DynamicVariableTestHolder"); }
    juce::String getLibraryName() const override    { return "DynamicVariableTest"; }
};

/** Destroys a counted object made by a class when the test is done with it. */
struct ObjectDeleter
{
    void operator() (Object* o) const   { if (o != nullptr) o->destroy(); }
};

using ObjectHandle = std::unique_ptr<Object, ObjectDeleter>;

class CoreDynamicVariable : public standardtest::StandardModelTest
{
protected:
    CoreDynamicVariable()
    {
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<DynamicVariableTestLibrary>());
    }

    ~CoreDynamicVariable() override
    {
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("DynamicVariableTest");
        }
    }

    static DynamicVariable* makeVariable (const juce::String& valueClass)
    {
        auto* cls = findClass ("DynamicVariable(" + valueClass + ")");
        EXPECT_NE (cls, nullptr) << valueClass;
        return cls != nullptr ? dynamic_cast<DynamicVariable*> (cls->createObject()) : nullptr;
    }

    static std::unique_ptr<Object, ObjectDeleter> hold (Object* o)     { return ObjectHandle (o); }

    static DynamicVariableAttributes attributes (std::initializer_list<std::pair<const char*, StatePtr>> list)
    {
        DynamicVariableAttributes result;

        for (auto& entry : list)
            result.emplace_back (entry.first, entry.second);

        return result;
    }
};

//==============================================================================
TEST_F (CoreDynamicVariable, GeneratedClassesDeclareTheValueAfterTheSignature)
{
    auto* base = findClass ("DynamicVariable");
    ASSERT_NE (base, nullptr);
    EXPECT_TRUE (base->isAbstract());
    EXPECT_EQ (base->createObject(), nullptr);
    EXPECT_EQ (base->getName(), "Custom Parameter");
    EXPECT_EQ (findClass ("DynamicVariableVector")->createObject(), nullptr);

    auto* realClass = findClass ("DynamicVariable(Real)");
    ASSERT_NE (realClass, nullptr);
    EXPECT_FALSE (realClass->isAbstract());
    EXPECT_EQ (realClass->getDeclaredBaseClass(), base);
    ASSERT_EQ (realClass->getNumVariables(), base->getNumVariables() + 1);
    EXPECT_EQ (realClass->getVariableDeclarationAt (0)->getName(), "dynamicVariableSignature");
    auto* valueDeclaration = realClass->getVariableDeclarationAt (base->getNumVariables());
    EXPECT_EQ (valueDeclaration->getName(), "value");
    EXPECT_EQ (valueDeclaration->getDeclaredClass(), findClass ("Real"));
    EXPECT_EQ (realClass->getClassAttribute ("value", nullptr), findClass ("Real"));

    auto variable = hold (makeVariable ("Real"));
    auto* dv = dynamic_cast<DynamicVariable*> (variable.get());
    ASSERT_NE (dv, nullptr);
    // An empty friendly name leaves the generic name: without parent or declaration, the class's
    // friendly name. "Custom Parameter" belongs to the base class; a generated class inherits that
    // attribute, and an inherited friendly name does not count, so its own is made from its name.
    EXPECT_EQ (realClass->getName(), "Dynamic Variable(Real)");
    EXPECT_EQ (dv->getName(), realClass->getName());
    EXPECT_EQ (dv->getValueClass(), findClass ("Real"));
    ASSERT_NE (dynamic_cast<Real*> (dv->getValue()), nullptr);
    EXPECT_EQ (dv->getValue()->getParent(), dv);
    EXPECT_EQ (dv->findVariable ("value"), dv->getValue());
    EXPECT_EQ (dv->getLink().getTargetClass(), findClass ("Real"));

    // The value's declaration is the dynamic one, refreshed from the signature.
    auto* declaration = dv->getVariableDeclaration (*dv->getValue());
    ASSERT_NE (declaration, nullptr);
    EXPECT_EQ (declaration->getName(), "value");
    EXPECT_EQ (declaration->getDeclaredClass(), findClass ("Real"));
    EXPECT_FALSE (declaration->hasAttribute ("default"));
    EXPECT_EQ (dv->getVariableDeclaration (dv->dynamicVariableSignature)->getName(), "dynamicVariableSignature");
}

TEST_F (CoreDynamicVariable, TheValueDeclarationFollowsTheSignature)
{
    Integer prototype;
    prototype.setValue (12);
    Integer defaultValue;
    defaultValue.setValue (5);

    auto variable = hold (DynamicVariable::createDynamicVariable (findClass ("DynamicVariable(Integer)"), "Gain", prototype, &defaultValue,
                                                                  attributes ({ { "identifier", makeState ("gainId") }, { "readonly", makeState (true) } })));
    auto* dv = dynamic_cast<DynamicVariable*> (variable.get());
    ASSERT_NE (dv, nullptr);
    EXPECT_EQ (dv->getName(), "Gain");
    EXPECT_EQ (dynamic_cast<Integer*> (dv->getValue())->getValue(), 12);

    auto& declaration = dv->getValueDeclaration();
    EXPECT_TRUE (declaration.isReadOnly());
    EXPECT_EQ (dv->getIdentifier(), "gainId");
    const auto exportedDefault = declaration.getAttribute ("default");
    ASSERT_NE (exportedDefault, nullptr);
    EXPECT_EQ (exportedDefault->getType(), State::Type::integer);
    EXPECT_EQ (exportedDefault->getInteger(), 5);
    EXPECT_NE (exportedDefault->getClassExpression(), nullptr);

    // A new default of the same class is copied into the held one; none removes the attribute.
    auto* heldDefault = dv->dynamicVariableSignature.defaultValue.get();
    defaultValue.setValue (9);
    dv->setDefaultValue (&defaultValue);
    EXPECT_EQ (dv->dynamicVariableSignature.defaultValue.get(), heldDefault);
    EXPECT_EQ (dv->getValueDeclaration().getAttribute ("default")->getInteger(), 9);
    // The value's default is the declared one, and its class's own once there is none.
    EXPECT_EQ (dv->getValue()->getDefaultValue(), heldDefault);
    dv->setDefaultValue (nullptr);
    EXPECT_FALSE (dv->getValueDeclaration().hasAttribute ("default"));
    EXPECT_EQ (dv->getValue()->getDefaultValue(), findClass ("Integer")->getDefaultObject());

    // Changing only an entry's State still reaches the declaration, and not-readonly is read again.
    dv->setAttributes (attributes ({ { "identifier", makeState ("renamed") }, { "readonly", makeState (false) } }));
    EXPECT_EQ (dv->getIdentifier(), "renamed");
    EXPECT_FALSE (dv->getValueDeclaration().isReadOnly());

    // Without an identifier the name stands in.
    dv->setAttributes ({});
    EXPECT_EQ (dv->getIdentifier(), "Gain");
}

TEST_F (CoreDynamicVariable, SetAttributesGrowsReplacesAndShrinksWithOneChange)
{
    auto variable = hold (makeVariable ("Real"));
    auto* dv = dynamic_cast<DynamicVariable*> (variable.get());
    ASSERT_NE (dv, nullptr);
    auto& map = dv->dynamicVariableSignature.attributes;

    ChangeCounter counter;
    counter.attach (map);

    const auto three = attributes ({ { "a", makeState (1) }, { "b", makeState ("x") }, { "c", makeState (true) } });
    dv->setAttributes (three);
    EXPECT_EQ (map.size(), 3u);
    EXPECT_EQ (counter.of (map), 1) << "growing signals one change";

    // The same entries again: nothing changes, nothing is sent, the entry objects stay.
    auto* entryA = map.find (StringObject ("a"));
    dv->setAttributes (attributes ({ { "a", makeState (1) }, { "b", makeState ("x") }, { "c", makeState (true) } }));
    EXPECT_EQ (counter.of (map), 1);
    EXPECT_EQ (map.find (StringObject ("a")), entryA);

    // A changed State is taken by the entry in place; the map itself does not signal.
    ChangeCounter entryCounter;
    entryCounter.attach (*entryA);
    dv->setAttributes (attributes ({ { "a", makeState (2) }, { "b", makeState ("x") }, { "c", makeState (true) } }));
    EXPECT_EQ (map.find (StringObject ("a")), entryA);
    EXPECT_EQ (dynamic_cast<StateObject*> (entryA)->getState()->getInteger(), 2);
    EXPECT_EQ (entryCounter.of (*entryA), 1);
    EXPECT_EQ (counter.of (map), 1);
    EXPECT_EQ (dv->getValueDeclaration().getAttribute ("a")->getInteger(), 2);

    // A shorter list removes what it does not name, with one change of the map.
    dv->setAttributes (attributes ({ { "c", makeState (true) }, { "a", makeState (2) } }));
    EXPECT_EQ (map.size(), 2u);
    EXPECT_EQ (map.find (StringObject ("b")), nullptr);
    EXPECT_EQ (counter.of (map), 2);
    EXPECT_FALSE (dv->getValueDeclaration().hasAttribute ("b"));
    EXPECT_TRUE (dv->getValueDeclaration().hasAttribute ("c"));
}

TEST_F (CoreDynamicVariable, LinksMirrorTheValueBothWaysWithoutPingPong)
{
    auto variable = hold (makeVariable ("Real"));
    auto* dv = dynamic_cast<DynamicVariable*> (variable.get());
    ASSERT_NE (dv, nullptr);
    auto* value = dynamic_cast<Real*> (dv->getValue());
    ASSERT_NE (value, nullptr);
    value->setValue (1.5);

    auto linkedHandle = hold (findClass ("Real")->createObject());
    auto* linked = dynamic_cast<Real*> (linkedHandle.get());
    ASSERT_NE (linked, nullptr);
    linked->addReference();

    ChangeCounter counter;
    counter.attach (*linked);
    counter.attach (*value);

    dv->setLink (linked, true);
    EXPECT_EQ (linked->getValue(), 1.5);
    EXPECT_EQ (counter.of (*linked), 1);

    // The value's change goes to the link once; the link's echo does not come back.
    value->setValue (2.5);
    EXPECT_EQ (linked->getValue(), 2.5);
    EXPECT_EQ (counter.of (*linked), 2);
    EXPECT_EQ (counter.of (*value), 1);

    // And the other way.
    linked->setValue (-4.0);
    EXPECT_EQ (value->getValue(), -4.0);
    EXPECT_EQ (counter.of (*value), 2);
    EXPECT_EQ (counter.of (*linked), 3);
    EXPECT_FALSE (dv->isSynchronising());

    // With the guard set, neither direction copies.
    dv->setFlag (Object::dynamicVariableGuard, true);
    linked->setValue (8.0);
    EXPECT_EQ (value->getValue(), -4.0);
    dv->pushValueToLink();
    EXPECT_EQ (linked->getValue(), 8.0);
    dv->setFlag (Object::dynamicVariableGuard, false);

    // A link to an object of another class never receives the value.
    auto otherHandle = hold (findClass ("Integer")->createObject());
    auto* other = dynamic_cast<Integer*> (otherHandle.get());
    other->addReference();
    dv->setLink (other, true);
    EXPECT_EQ (other->getValue(), 0);
    value->setValue (3.0);
    EXPECT_EQ (other->getValue(), 0);

    // Repointed: the old linked object is no longer followed.
    linked->setValue (100.0);
    EXPECT_EQ (value->getValue(), 3.0);

    dv->setLink (nullptr, false);
    other->releaseReference (false);
    linked->releaseReference (false);
}

TEST_F (CoreDynamicVariable, ExportingTheValueKeepsTheExporterFlagsForWhatFollows)
{
    auto holderHandle = hold (findClass ("DynamicVariableTestHolder")->createObject());
    auto* holder = dynamic_cast<DynamicVariableTestHolder*> (holderHandle.get());
    ASSERT_NE (holder, nullptr);
    ASSERT_NE (dynamic_cast<Real*> (holder->parameter.getValue()), nullptr);
    EXPECT_EQ (holder->count.getValue(), 7);

    // Untouched, the parameter equals the one of the holder's default instance and is left out
    // whole, like any other embedded variable equal to its default.
    const auto untouched = StateObjectExporter::objectToState (*holder, ObjectExporter::omitDefaultValues, true);
    ASSERT_NE (untouched, nullptr);
    EXPECT_EQ (untouched->findVariableValue ("parameter"), nullptr) << untouched->toString();
    EXPECT_EQ (untouched->findVariableValue ("count"), nullptr) << untouched->toString();

    // Named, the parameter differs from its default and is written; its value (0) still equals the
    // value's own default.
    holder->parameter.dynamicVariableSignature.friendlyName.setValue ("Gain");
    const auto state = StateObjectExporter::objectToState (*holder, ObjectExporter::omitDefaultValues, true);
    ASSERT_NE (state, nullptr);

    // The value equals its default and is written all the same...
    const auto parameterState = state->findVariableValue ("parameter");
    ASSERT_NE (parameterState, nullptr) << state->toString();
    EXPECT_NE (parameterState->findVariableValue ("value"), nullptr) << state->toString();
    // ...while the sibling after it is still exported with defaults omitted.
    EXPECT_EQ (state->findVariableValue ("count"), nullptr) << state->toString();

    holder->count.setValue (3);
    const auto changed = StateObjectExporter::objectToState (*holder, ObjectExporter::omitDefaultValues, true);
    ASSERT_NE (changed->findVariableValue ("count"), nullptr);
    EXPECT_EQ (changed->findVariableValue ("count")->getInteger(), 3);
}

TEST_F (CoreDynamicVariable, RoundTripsThroughTextAndBinary)
{
    auto variable = hold (makeVariable ("Real"));
    auto* dv = dynamic_cast<DynamicVariable*> (variable.get());
    ASSERT_NE (dv, nullptr);
    dv->dynamicVariableSignature.friendlyName.setValue ("Speed");
    dynamic_cast<Real*> (dv->getValue())->setValue (0.25);
    dv->setAttributes (attributes ({ { "identifier", makeState ("speed") }, { "max", makeState (10.0) } }));
    Real defaultValue;
    defaultValue.setValue (1.0);
    dv->setDefaultValue (&defaultValue);

    auto* cls = dv->getClass();
    const auto make = [cls] { return std::unique_ptr<Object> (cls->createObject()); };
    expectRoundTripsByContent (*dv, make, ObjectExporter::exportReadOnlyVariables);
    expectRoundTripsByContent (*dv, make, ObjectExporter::exportReadOnlyVariables | ObjectExporter::omitDefaultValues);

    // With neither default nor attributes nothing is compared by identity: the copy equals its source.
    auto plainHandle = hold (makeVariable ("Real"));
    auto* plain = dynamic_cast<DynamicVariable*> (plainHandle.get());
    ASSERT_NE (plain, nullptr);
    plain->dynamicVariableSignature.friendlyName.setValue ("Plain");
    dynamic_cast<Real*> (plain->getValue())->setValue (-0.5);
    standardtest::expectRoundTrips (*plain, make);

    // A loaded dynamic variable knows its identifier again.
    std::unique_ptr<Object> loaded (make());
    juce::String reports;
    ToStringExecutionContext context (reports);
    ASSERT_TRUE (loadObjectFromState (*loaded, context, StateObjectExporter::objectToState (*dv, 0, true), false)) << reports;
    EXPECT_EQ (dynamic_cast<DynamicVariable*> (loaded.get())->getIdentifier(), "speed");
}

TEST_F (CoreDynamicVariable, LoadsTheVariablesWrittenBeforeTheSignature)
{
    auto variable = hold (makeVariable ("Real"));
    auto* dv = dynamic_cast<DynamicVariable*> (variable.get());
    ASSERT_NE (dv, nullptr);

    // The parts of a current State, put where the older form had them.
    auto source = hold (makeVariable ("Real"));
    auto* sourceDv = dynamic_cast<DynamicVariable*> (source.get());
    sourceDv->dynamicVariableSignature.friendlyName.setValue ("Old");
    sourceDv->setAttributes (attributes ({ { "identifier", makeState ("old") } }));
    dynamic_cast<Real*> (sourceDv->getValue())->setValue (2.5);
    const auto current = StateObjectExporter::objectToState (*sourceDv, 0, false);
    const auto signatureState = current->findVariableValue ("dynamicVariableSignature");
    ASSERT_NE (signatureState, nullptr) << current->toString();

    auto state = makeState();
    state->setType (State::Type::variables);
    state->addVariable ("friendlyName", signatureState->findVariableValue ("friendlyName"));
    state->addVariable ("parameters", signatureState->findVariableValue ("attributes"));
    state->addVariable ("value", current->findVariableValue ("value"));

    juce::String reports;
    ToStringExecutionContext loadContext (reports);
    EXPECT_TRUE (loadObjectFromState (*dv, loadContext, state, false)) << reports;
    EXPECT_EQ (dv->dynamicVariableSignature.friendlyName.getValue(), "Old");
    EXPECT_EQ (dynamic_cast<Real*> (dv->getValue())->getValue(), 2.5);
    EXPECT_EQ (dv->getIdentifier(), "old") << dv->dynamicVariableSignature.attributes.toString() << " / " << reports;
}

TEST_F (CoreDynamicVariable, UpdateKeepsVariablesFoundAgainAndDropsTheRest)
{
    TestDynamicVariableVector vector;
    const auto real = [] { return new Real(); };
    const auto integer = [] { auto* i = new Integer(); i->setValue (4); return i; };

    vector.wanted = { { "Alpha", real, {} }, { "Beta", integer, {} }, { "Gamma", real, attributes ({ { "identifier", makeState ("g") } }) } };
    vector.updateDynamicVariables();
    ASSERT_EQ (vector.getNumElements(), 3);

    auto* alpha = vector.getTypedElement (0);
    auto* beta = vector.getTypedElement (1);
    auto* gamma = vector.getTypedElement (2);
    ASSERT_TRUE (alpha != nullptr && beta != nullptr && gamma != nullptr);
    EXPECT_EQ (alpha->getClass(), findClass ("DynamicVariable(Real)"));
    EXPECT_EQ (beta->getClass(), findClass ("DynamicVariable(Integer)"));
    EXPECT_EQ (dynamic_cast<Integer*> (beta->getValue())->getValue(), 4);
    EXPECT_EQ (vector.indexOfName ("Beta"), 1);
    EXPECT_EQ (vector.indexOfIdentifier ("g"), 2);
    EXPECT_EQ (vector.indexOfIdentifier ("alpha"), 0);   // made friendly: "Alpha"
    EXPECT_EQ (vector.indexOfName ("Nothing"), -1);

    dynamic_cast<Real*> (alpha->getValue())->setValue (7.0);

    // Same declarations: the same objects with their values.
    vector.updateDynamicVariables();
    ASSERT_EQ (vector.getNumElements(), 3);
    EXPECT_EQ (vector.getTypedElement (0), alpha);
    EXPECT_EQ (dynamic_cast<Real*> (alpha->getValue())->getValue(), 7.0);

    // Reordered, renamed by identifier, one dropped, one whose value class changed.
    vector.wanted = { { "Renamed Gamma", real, attributes ({ { "identifier", makeState ("g") } }) },
                      { "Alpha", real, {} },
                      { "Beta", real, {} } };
    vector.updateDynamicVariables();
    ASSERT_EQ (vector.getNumElements(), 3);
    EXPECT_EQ (vector.getTypedElement (0), gamma);
    EXPECT_EQ (gamma->getName(), "Gamma");   // reused: its value and name stay, its attributes follow
    EXPECT_EQ (vector.getTypedElement (1), alpha);
    EXPECT_NE (vector.getTypedElement (2), beta);
    EXPECT_EQ (vector.getTypedElement (2)->getValueClass(), findClass ("Real"));

    vector.wanted.clear();
    vector.updateDynamicVariables();
    EXPECT_TRUE (vector.isEmpty());
}

TEST_F (CoreDynamicVariable, VectorElementsAreNamedByTheirSignature)
{
    TestDynamicVariableVector vector;
    const auto real = [] { return new Real(); };
    vector.wanted = { { "Alpha", real, {} }, { "Beta", real, {} } };
    vector.updateDynamicVariables();
    ASSERT_EQ (vector.getNumElements(), 2);

    EXPECT_EQ (vector.findByName ("Beta"), vector.getTypedElement (1));
    EXPECT_EQ (vector.findByName ("Gamma"), nullptr);

    // Inserted with a unique name, a second "Alpha" is renamed through its signature.
    Real value;
    auto* another = DynamicVariable::createDynamicVariable (findClass ("DynamicVariable(Real)"), "Alpha", value, nullptr, {});
    ASSERT_NE (another, nullptr);
    vector.insert (2, another, true, true);
    EXPECT_EQ (another->dynamicVariableSignature.friendlyName.getValue(), "Alpha 2");
    EXPECT_EQ (vector.indexOfName ("Alpha 2"), 2);
    EXPECT_EQ (vector.findByName ("Alpha"), vector.getTypedElement (0));
}

TEST_F (CoreDynamicVariable, VectorSelectionKeepsThePointersToObjectsOfTheInstalledElementClass)
{
    // The layer that defines elements installs their class; numbers stand in for them here.
    Class* (*numbersAsElements)() = [] { return findClass ("Number"); };
    const auto pointerTo = [] (const char* className)
    {
        return [className]
        {
            auto* pointer = new ObjectOwnedPointer();
            pointer->setTargetClass (findClass (className));
            return static_cast<Object*> (pointer);
        };
    };

    TestDynamicVariableVector vector;
    vector.wanted = { { "Level", pointerTo ("Real"), {} },
                      { "Label", pointerTo ("String"), {} },
                      { "Plain", [] { return static_cast<Object*> (new Real()); }, {} } };
    vector.updateDynamicVariables();
    ASSERT_EQ (vector.getNumElements(), 3);

    DynamicVariableVector::elementClass.install (numbersAsElements);
    vector.changed();
    const auto selected = vector.getSelection().getObjects();
    DynamicVariableVector::elementClass.remove (numbersAsElements);

    ASSERT_EQ (selected.size(), 1u);
    EXPECT_EQ (selected[0], vector.getTypedElement (0)->getValue());
}

TEST_F (CoreDynamicVariable, VectorsRoundTripAndReadTheFormWithTheValueInAPointer)
{
    TestDynamicVariableVector vector;
    vector.wanted = { { "One", [] { auto* r = new Real(); r->setValue (1.0); return r; }, {} },
                      { "Two", [] { return new Integer(); }, attributes ({ { "identifier", makeState ("two") } }) } };
    vector.updateDynamicVariables();

    expectRoundTripsByContent (vector, [] { return std::make_unique<TestDynamicVariableVector>(); });
    EXPECT_EQ (vector.getSelection().size(), 0u);   // no "Element" class in this layer

    // The older form: no class on the object State, the value held by an owned pointer.
    auto nested = makeState (2.5);
    nested->setClass (*findClass ("Real"));
    auto valuePointer = makeState();
    valuePointer->setOwnedState (nested);
    auto objectState = makeState();
    objectState->setType (State::Type::variables);
    objectState->addVariable ("friendlyName", makeState ("Old"));
    objectState->addVariable ("value", valuePointer);
    auto entry = makeState();
    entry->setOwnedState (objectState);
    auto state = makeState();
    state->setType (State::Type::variables);
    state->addUnnamedVariable (entry);
    const auto before = state->toText();

    TestDynamicVariableVector loaded;
    juce::String reports;
    ToStringExecutionContext loadContext (reports);
    EXPECT_TRUE (loadObjectFromState (loaded, loadContext, state, false)) << reports;
    ASSERT_EQ (loaded.getNumElements(), 1) << reports;
    auto* dv = loaded.getTypedElement (0);
    ASSERT_NE (dv, nullptr);
    EXPECT_EQ (dv->getClass(), findClass ("DynamicVariable(Real)"));
    EXPECT_EQ (dv->getName(), "Old");
    EXPECT_EQ (dynamic_cast<Real*> (dv->getValue())->getValue(), 2.5);
    EXPECT_EQ (state->toText(), before) << "the caller's State is left as it was";
}

} // namespace zek::dynamicvariabletest
