/*
 * Checks how the "state" variables of a widget tree are exported, pruned and loaded back, and
 * which variables a full object description leaves out. Small widget classes are defined and
 * registered here under a test library, which the fixture adds on construction and removes on
 * destruction. The typical path is holderWith, which builds a tree from numbers, then
 * exportWidgetState, then loadWidgetStateFromState into a second tree, whose numbers are read back
 * by values. Vector elements are matched by position and named variables by name, and many of the
 * expected results follow from that.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/WidgetState.h"
#include "Flox/Layout/FixedLayout.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox::test
{
namespace
{

/** What a stateful widget keeps: the user's choice, say a column width. */
class StateData : public zek::Object
{
public:
    zek::Integer value;
};

/** A widget without variables of its own. */
class BareWidget : public LegacyWidget {};

/** A widget with a "state" and a plain value that is not part of the state. */
class StatefulWidget : public LegacyWidget
{
public:
    // Found by its registered variable name, "state". The neighbouring setting has the same kind
    // of value but another name, so it shows that the name makes the difference.
    StateData state;
    zek::Integer setting;
    bool readWhileLoading = false;

    bool readVariable (zek::ObjectImporter& importer, const juce::String& name) override
    {
        // The flag has to be sampled during the read, since it is cleared again once the load is
        // over. Later calls overwrite the result, so it tells about the last variable read.
        readWhileLoading = hasFlag (zek::Object::loading);
        return LegacyWidget::readVariable (importer, name);
    }
};

/** A widget with children in every kind of holder, and a weak pointer. */
class HolderWidget : public LegacyWidget
{
public:
    zek::OwnedVector<Widget> children;
    zek::OwnedPointer<Widget> single;
    // Stays empty in these tests; the description test relies on that.
    zek::ObjectWeakPointer link;
};

/** A vector layout that computes its children's bounds (as stacks do). */
class ComputingLayout : public VectorLayout {};

// Adds no variables to VectorLayout. It gives the bounds test a layout that is not a FixedLayout.
class ComputingLayoutClass : public zek::CppClassOf<ComputingLayout, ComputingLayoutClass>
{
public:
    ComputingLayoutClass() : CppClassOf ({ "VectorLayout", false }) {}
};

class StateDataClass : public zek::CppClassOf<StateData, StateDataClass>
{
public:
    StateDataClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (StateData, value, "Integer", false) } }) {}
};

class BareWidgetClass : public zek::CppClassOf<BareWidget, BareWidgetClass>
{
public:
    BareWidgetClass() : CppClassOf ({ "LegacyWidget", false }) {}
};

class StatefulWidgetClass : public zek::CppClassOf<StatefulWidget, StatefulWidgetClass>
{
public:
    // The type names are looked up in the libraries, so "WidgetStateTestData" must match the name
    // under which WidgetStateTestLibrary registers StateDataClass.
    StatefulWidgetClass() : CppClassOf ({ "LegacyWidget", false, {}, {
        ZEK_VARIABLE (StatefulWidget, state, "WidgetStateTestData", false),
        ZEK_VARIABLE (StatefulWidget, setting, "Integer", false) } }) {}
};

class HolderWidgetClass : public zek::CppClassOf<HolderWidget, HolderWidgetClass>
{
public:
    HolderWidgetClass() : CppClassOf ({ "LegacyWidget", false, {}, {
        ZEK_VARIABLE (HolderWidget, children, "OwnedVector(Widget)", false),
        ZEK_VARIABLE (HolderWidget, single, "OwnedPointer(Widget)", false),
        ZEK_VARIABLE (HolderWidget, link, "ObjectWeakPointer", false) } }) {}
};

class WidgetStateTestLibrary : public zek::Library
{
public:
    WidgetStateTestLibrary()
    {
        // These names are used by findClass, by the variable declarations above and by the tests;
        // a renamed entry has to be changed in all of them.
        addClass<StateDataClass> ("WidgetStateTestData");
        addClass<BareWidgetClass> ("BareWidget");
        addClass<StatefulWidgetClass> ("StatefulWidget");
        addClass<HolderWidgetClass> ("HolderWidget");
        addClass<ComputingLayoutClass> ("WidgetStateTestComputingLayout");
    }

    // The fixture's destructor removes the library by this name, so the two strings must stay
    // equal.
    juce::String getLibraryName() const override    { return "WidgetStateTests"; }
};

class WidgetStateTest : public FloxModelTest
{
protected:
    WidgetStateTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<WidgetStateTestLibrary>());
    }

    ~WidgetStateTest() override
    {
        // The order matters: first the objects made by the test go, then the default objects, and
        // the library with their classes last. Otherwise objects could outlive the classes they
        // belong to.
        for (auto* o : made)
            o->releaseReference (true);

        // Asks without creating, so that teardown does not build a new top-level library just to
        // clean it.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("WidgetStateTests");
        }
    }

    zek::ExecutionContext context;
    // Holds one reference to each object in it; the destructor gives that reference back.
    std::vector<zek::Object*> made;

    /** A new object of the class, released at the end of the test. */
    template <class T>
    T* make (const char* className)
    {
        // The class must be registered, as the result is used unchecked. The object is recorded
        // before the cast, so it is still released when it is not a T and null is returned.
        auto* object = zek::findClass (className)->createObject();
        object->addReference();
        made.push_back (object);
        return dynamic_cast<T*> (object);
    }

    /** A new object of the class for a holder to take. */
    template <class T>
    static T* create (const char* className)     { return dynamic_cast<T*> (zek::findClass (className)->createObject()); }

    /** A holder with stateful children of these state values. */
    HolderWidget* holderWith (std::initializer_list<int> values)
    {
        auto* holder = make<HolderWidget> ("HolderWidget");

        for (auto v : values)
        {
            auto* child = create<StatefulWidget> ("StatefulWidget");
            // Set without notification, as this is setup and not a change by the user. A value of
            // 0 leaves the state at its default, which an export treats as empty.
            child->state.value.setValue (v, zek::Notify::no);
            holder->children.append (child, false);
        }

        return holder;
    }

    static std::vector<int> values (HolderWidget& holder)
    {
        // Expects every child to be a StatefulWidget, as holderWith makes them. The order is that
        // of the vector, so results compare directly with the list given to holderWith.
        std::vector<int> result;

        for (int i = 0; i < holder.children.getNumElements(); ++i)
            result.push_back (dynamic_cast<StatefulWidget*> (holder.children.getElement (i))->state.value.getValue());

        return result;
    }
};

//==============================================================================
TEST_F (WidgetStateTest, WidgetsWithoutStateExportAVoidState)
{
    auto* bare = make<BareWidget> ("BareWidget");
    // A changed variable outside "state" must not make the export non-void.
    bare->caption.setValue ("not state");
    auto state = exportWidgetState (*bare);
    ASSERT_NE (state, nullptr);
    EXPECT_TRUE (state->isVoid()) << state->toText();

    // Three children whose states are all empty: the vector's entry goes with them.
    auto* holder = holderWith ({ 0, 0, 0 });
    state = exportWidgetState (*holder);
    ASSERT_NE (state, nullptr);
    EXPECT_TRUE (state->isVoid()) << state->toText();
}

TEST_F (WidgetStateTest, OnlyTheStateVariablesOfTheTreeAreWritten)
{
    auto* holder = holderWith ({ 5, 0, 7 });
    // 99 occurs in no other value of this tree, so finding it in the text would prove that setting
    // was written.
    dynamic_cast<StatefulWidget*> (holder->children.getElement (0))->setting.setValue (99);
    auto* single = create<StatefulWidget> ("StatefulWidget");
    single->state.value.setValue (3);
    holder->single.set (single, false);

    const auto state = exportWidgetState (*holder);
    ASSERT_NE (state, nullptr);
    const auto text = state->toText();
    EXPECT_TRUE (state->getClass() == zek::findClass ("HolderWidget")) << text;
    EXPECT_FALSE (text.contains ("99")) << "values outside \"state\" are not state: " << text;
    EXPECT_FALSE (text.contains ("caption")) << text;

    auto children = state->findVariableValue ("children");
    ASSERT_NE (children, nullptr) << text;
    ASSERT_EQ (children->getNumVariables(), 3) << "the empty middle state keeps its place: " << text;
    // The entries have no names, so position is all that ties a state to its child. Dropping the
    // empty middle one would hand 7 to the second child.
    EXPECT_TRUE (children->getVariableName (0).isEmpty());
    EXPECT_TRUE (children->getVariableValue (1) == nullptr || children->getVariableValue (1)->isVoid());

    // Read back, each state reaches the child it came from.
    auto* target = holderWith ({ 1, 1, 1 });
    // Loading fills existing widgets and does not create them, so the target needs its own widget
    // in single.
    target->single.set (create<StatefulWidget> ("StatefulWidget"), false);
    EXPECT_TRUE (loadWidgetStateFromState (*target, context, state));
    EXPECT_EQ (dynamic_cast<StatefulWidget*> (target->single.get())->state.value.getValue(), 3);
    // The middle child keeps its 1: a void entry means nothing to load, not a reset to 0.
    EXPECT_EQ (values (*target), std::vector<int> ({ 5, 1, 7 }));
    EXPECT_NE (state->findVariableValue ("single"), nullptr) << text;
}

TEST_F (WidgetStateTest, AStateReadsBackIntoATreeOfTheSameShape)
{
    auto* source = holderWith ({ 5, 6 });
    const auto state = exportWidgetState (*source);

    // The state has two entries, 5 and 6. The answer is false when a target element finds no
    // entry, as the third one does in { 0, 0, 0 }; entries left over do not count against it.
    struct Case { std::initializer_list<int> target; bool complete; std::vector<int> after; };
    const Case cases[] =
    {
        { { 0, 0 },    true,  { 5, 6 } },
        { { 0, 0, 0 }, false, { 5, 6, 0 } },    // one element has no entry
        { { 0 },       true,  { 5 } },          // a surplus entry is ignored
        { {},          true,  {} },
    };

    for (auto& c : cases)
    {
        // A new target for each row, so that no value carries over from the row before.
        auto* target = holderWith (c.target);
        EXPECT_EQ (loadWidgetStateFromState (*target, context, state), c.complete) << c.target.size();
        EXPECT_EQ (values (*target), c.after) << c.target.size();
    }
}

TEST_F (WidgetStateTest, WhatCannotBeReadMakesTheAnswerFalseAndTheRestIsRead)
{
    auto* source = holderWith ({ 5 });
    auto* single = create<StatefulWidget> ("StatefulWidget");
    single->state.value.setValue (3);
    source->single.set (single, false);
    const auto state = exportWidgetState (*source);

    auto* noSingle = holderWith ({ 0 });
    EXPECT_FALSE (loadWidgetStateFromState (*noSingle, context, state)) << "an empty pointer cannot take the state";
    // The failure at the pointer does not undo or stop the rest: the child in the vector still
    // receives its 5.
    EXPECT_EQ (values (*noSingle), std::vector<int> ({ 5 }));

    // The state was written by a HolderWidget and carries that class, so a StatefulWidget refuses
    // it as a whole and keeps its 8.
    auto* stateful = make<StatefulWidget> ("StatefulWidget");
    stateful->state.value.setValue (8);
    EXPECT_FALSE (loadWidgetStateFromState (*stateful, context, state)) << "a state of another class is not read";
    EXPECT_EQ (stateful->state.value.getValue(), 8);

    // Without class, entries are matched by name: unknown names fail but do not stop the others.
    const auto loose = zek::State::readFromText (context, "{ nothing = 1, state = { value = 4 } }", "test");
    ASSERT_NE (loose, nullptr);
    EXPECT_FALSE (loadWidgetStateFromState (*stateful, context, loose));
    EXPECT_EQ (stateful->state.value.getValue(), 4);

    EXPECT_TRUE (stateful->readWhileLoading) << "read as a silent update, not as the user's change";
    EXPECT_FALSE (stateful->hasFlag (zek::Object::loading)) << "for the duration of the load only";

    EXPECT_TRUE (loadWidgetStateFromState (*stateful, context, nullptr)) << "a null State changes nothing";
    EXPECT_EQ (stateful->state.value.getValue(), 4);
}

TEST_F (WidgetStateTest, PruningRemovesVoidEntriesMapEntriesWithoutValueAndEmptyPointers)
{
    // Pruning works from the inside out: in the map, c is void, so the value of "x" becomes empty
    // and the entry goes together with its key, leaving "y". A vector with some content keeps its
    // void elements, so { x = 1 } stays the second of three. A plain value such as 7 is not
    // touched.
    const struct { const char* in; const char* out; } cases[] =
    {
        { "{ a = {}, b = 1 }",                                                "{b = 1}" },
        { "{ m = { { key = \"x\", value = { c = {} } }, { key = \"y\", value = 2 } } }", "{m = {{key = \"y\", value = 2}}}" },
        { "{ a = { b = { c = {} } } }",                                        "" },
        { "{ v = { {}, { x = 1 }, {} } }",                                     "{v = {void, {x = 1}, void}}" },
        { "{ v = { {}, {} } }",                                                "" },
        { "7",                                                                 "7" },
    };

    for (auto& c : cases)
    {
        auto state = zek::State::readFromText (context, c.in, "test");
        ASSERT_NE (state, nullptr) << c.in;
        pruneWidgetState (*state);

        // An empty expected text stands for a void result, which is checked with isVoid() and not
        // by comparing text.
        if (juce::String (c.out).isEmpty())
            EXPECT_TRUE (state->isVoid()) << c.in << " -> " << state->toString();
        else
            EXPECT_EQ (state->toString(), juce::String (c.out)) << c.in;
    }

    // An owned pointer to nothing is void; one to a State is pruned inside.
    zek::StatePtr node (new zek::State());
    node->addVariable ("empty", zek::StatePtr (new zek::State()));
    // Makes the entry a pointer that owns no State, unlike "full" below, which owns one with
    // content.
    node->getVariableValue (0)->setOwnedState ({});
    node->addVariable ("full", zek::StatePtr (new zek::State()));
    node->getVariableValue (1)->setOwnedState (zek::State::readFromText (context, "{ a = {}, b = 2 }", "test"));
    pruneWidgetState (*node);
    // Checked with ASSERT, as the next lines use index 0. "full" was at index 1 and moves up when
    // "empty" is removed.
    ASSERT_EQ (node->getNumVariables(), 1) << node->toString();
    EXPECT_EQ (node->getVariableName (0), "full");
    // The prune went through the pointer: the void a inside is gone and b = 2 remains.
    EXPECT_EQ (node->getVariableValue (0)->getOwnedState()->toString(), "{b = 2}");
}

TEST_F (WidgetStateTest, AnEmptyWeakPointerIsLeftOutOfADescriptionButAValueWidgetsTargetIsNot)
{
    auto* holder = make<HolderWidget> ("HolderWidget");
    auto description = zek::Object::exportState (*holder, true, true);
    ASSERT_NE (description, nullptr);
    // link was never set, so a description that omits defaults has no entry for it.
    EXPECT_EQ (description->findVariableValue ("link"), nullptr) << description->toText();

    auto* valueWidget = dynamic_cast<ObjectValueWidget*> (zek::findClass ("ValueWidget(Color)")->createObject());
    ASSERT_NE (valueWidget, nullptr);
    // The same bookkeeping as in make: one reference, and an entry in made so that the destructor
    // releases it.
    valueWidget->addReference();
    made.push_back (valueWidget);
    // Passes false where the export above passes true; the bounds test below calls this argument
    // omitDefaults.
    description = zek::Object::exportState (*valueWidget, false, true);
    ASSERT_NE (description, nullptr);
    EXPECT_NE (description->findVariableValue ("target"), nullptr) << description->toText();
}

TEST_F (WidgetStateTest, BoundsAreDescribedOnlyInsideAFixedLayout)
{
    // Inside a FixedLayout the bounds cannot be worked out again, so they are kept. The last row
    // has the same layout as the second and shows that the bounds do exist there and are dropped
    // just because defaults are omitted.
    const struct { const char* layout; bool omitDefaults; bool kept; } cases[] =
    {
        { "FixedLayout",                    true,  true  },
        { "WidgetStateTestComputingLayout", true,  false },
        { "WidgetStateTestComputingLayout", false, true  },     // a full export keeps everything
    };

    for (auto& c : cases)
    {
        auto* layout = make<VectorLayout> (c.layout);
        ASSERT_NE (layout, nullptr) << c.layout;
        auto* child = create<BareWidget> ("BareWidget");
        child->setBounds (5, 6, 70, 80);
        layout->addWidget (child, false);
        // The child's direct parent is an object between it and the layout, so the layout is two
        // steps up.
        ASSERT_EQ (child->getParent()->getParent(), layout);

        const auto description = zek::Object::exportState (*child, c.omitDefaults, true);
        ASSERT_NE (description, nullptr);
        EXPECT_EQ (description->findVariableValue ("bounds") != nullptr, c.kept) << c.layout << " " << description->toText();
    }

    auto* alone = make<BareWidget> ("BareWidget");
    alone->setBounds (5, 6, 70, 80);
    // Without a layout around it, the widget's bounds are left out too, although they were set
    // explicitly.
    EXPECT_EQ (zek::Object::exportState (*alone, true, true)->findVariableValue ("bounds"), nullptr) << "a widget outside any layout";
}

} // namespace
} // namespace flox::test
