/*
 * Checks three editors that pick a widget for whatever object they are aimed at: the target
 * itself, the object a weak pointer names, or the object an owned pointer holds. The fixture
 * registers a small library of made-up classes and builds a holder object as the root of an object
 * space. Tests aim an editor at one of the holder's pointers, move that pointer and look at what
 * is shown. A probe widget with a single scroll number makes saved and restored state visible. The
 * first two editors keep widgets and states in maps keyed by target; the third holds one editor
 * and replaces it.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/WidgetState.h"
#include "Flox/Editor/ContextualEditor.h"
#include "Flox/Editor/OwnedPointerContextualEditor.h"
#include "Flox/Editor/WeakPointerContextualEditor.h"
#include "Flox/Static/EmptyPanelWidget.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace flox::test
{
namespace
{

/** What an editor keeps for the user: a scroll position. */
class ContextProbeState : public zek::Object
{
public:
    ContextProbeState()     { scroll.setParent (this); }

    zek::Integer scroll;
};

/** The editor of gadgets: a value widget whose state is a scroll position. */
class ContextProbe : public ObjectValueWidget
{
public:
    // Completes the parent chain from scroll through state to the probe, the same nesting that the
    // variables of the two meta-classes describe.
    ContextProbe()          { state.setParent (this); }

    int getScroll() const   { return (int) state.scroll.getValue(); }
    void setScroll (int v)  { state.scroll.setValue (v); }

    ContextProbeState state;
};

/** Another editor class for gadgets. */
class OtherContextProbe : public ContextProbe {};

/** The edited objects. */
class ContextGadget : public zek::Object
{
public:
    ContextGadget()         { level.setParent (this); }

    zek::Integer level;
};

/** An object without variables: the look-and-feel has no editor for it. */
class ContextBare : public zek::Object {};

/** The root of the test space: two gadgets, three pointers to them and an owned gadget. */
class ContextHolder : public zek::Object
{
public:
    ContextHolder()
    {
        // The element type is spelled out because the six members have different classes, from
        // which no common pointer type could be deduced. A variable added to the holder belongs in
        // this list and in ContextHolderClass.
        for (auto* variable : std::initializer_list<zek::Object*> { &first, &second, &selected, &alsoSelected,
                                                                    &untyped, &owned })
            variable->setParent (this);
    }

    // Declared before the pointers and therefore destroyed after them, so the weak pointers below
    // do not outlive the gadgets they were aimed at.
    ContextGadget first, second;
    zek::WeakPointer<ContextGadget> selected, alsoSelected;
    zek::ObjectWeakPointer untyped;
    // Gives tests a gadget whose life they can end: setting another object or null lets go of the
    // held one, which first and second, being plain members, cannot show.
    zek::OwnedPointer<ContextGadget> owned;
};

class ContextProbeStateClass : public zek::CppClassOf<ContextProbeState, ContextProbeStateClass>
{
public:
    ContextProbeStateClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ContextProbeState, scroll, "Integer", false) } }) {}
};

class ContextProbeClass : public zek::CppClassOf<ContextProbe, ContextProbeClass>
{
public:
    // The type text has to be the name under which the library below registers
    // ContextProbeStateClass, not the C++ name.
    ContextProbeClass() : CppClassOf ({ "ObjectValueWidget", false, {},
                                        { ZEK_VARIABLE (ContextProbe, state, "ContextEditorTestProbeState", false) } }) {}
};

class OtherContextProbeClass : public zek::CppClassOf<OtherContextProbe, OtherContextProbeClass>
{
public:
    // Names the probe's registered class as base, matching the C++ inheritance. It adds no
    // variables, so the two probe classes differ by their meta-class alone.
    OtherContextProbeClass() : CppClassOf ({ "ContextEditorTestProbe", false }) {}
};

class ContextGadgetClass : public zek::CppClassOf<ContextGadget, ContextGadgetClass>
{
public:
    // The tests lean on both attributes: defaultEditor makes a ContextProbe the widget for a
    // gadget when no editor class is chosen, and friendlyName supplies the word in the
    // placeholder's caption. The inner quotes belong to the text, which is read as a string value.
    ContextGadgetClass() : CppClassOf ({ "Object", false,
                                         { { "friendlyName", "\"Gadget\"" }, { "defaultEditor", "ContextEditorTestProbe" } },
                                         { ZEK_VARIABLE (ContextGadget, level, "Integer", false) } }) {}
};

class ContextBareClass : public zek::CppClassOf<ContextBare, ContextBareClass>
{
public:
    ContextBareClass() : CppClassOf ({ "Object", false }) {}
};

class ContextHolderClass : public zek::CppClassOf<ContextHolder, ContextHolderClass>
{
public:
    // The pointer types name the gadget by its registered class inside the parentheses, so
    // renaming that registration means changing these texts as well.
    ContextHolderClass() : CppClassOf ({ "Object", false, {},
        { ZEK_VARIABLE (ContextHolder, first, "ContextEditorTestGadget", false),
          ZEK_VARIABLE (ContextHolder, second, "ContextEditorTestGadget", false),
          ZEK_VARIABLE (ContextHolder, selected, "WeakPointer(ContextEditorTestGadget)", false),
          ZEK_VARIABLE (ContextHolder, alsoSelected, "WeakPointer(ContextEditorTestGadget)", false),
          ZEK_VARIABLE (ContextHolder, untyped, "ObjectWeakPointer", false),
          ZEK_VARIABLE (ContextHolder, owned, "OwnedPointer(ContextEditorTestGadget)", false) } }) {}
};

class ContextEditorTestLibrary : public zek::Library
{
public:
    ContextEditorTestLibrary()      { addRegistrations (rows); }
    ~ContextEditorTestLibrary() override    { undeclare(); removeRegistrations (rows); }

    // The fixture's destructor removes the library by this name, so the two texts must stay the
    // same.
    juce::String getLibraryName() const override    { return "ContextEditorTest"; }

private:
    // Each class stands after the ones its declaration mentions: the probe after its state, the
    // other probe and the gadget after the probe, the holder after the gadget.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ContextProbeStateClass>  ("ContextEditorTestProbeState"),
        zek::registerClass<ContextProbeClass>       ("ContextEditorTestProbe"),
        zek::registerClass<OtherContextProbeClass>  ("ContextEditorTestOtherProbe"),
        zek::registerClass<ContextGadgetClass>      ("ContextEditorTestGadget"),
        zek::registerClass<ContextBareClass>        ("ContextEditorTestBare"),
        zek::registerClass<ContextHolderClass>      ("ContextEditorTestHolder"),
    };
};

/** The test classes, the look-and-feel, and a space whose root holder gives the gadgets addresses;
    the editors made here go before the space. */
class ContextualEditorTest : public FloxModelTest
{
protected:
    ContextualEditorTest()
    {
        // Comes first, because findClass() can give the holder's class below only once the library
        // that registers it has been added.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ContextEditorTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

        space = std::make_unique<zek::ObjectSpace> ("contextual");
        holder = dynamic_cast<ContextHolder*> (zek::findClass ("ContextEditorTestHolder")->createObject());
        space->setRootObject (holder, true);
    }

    ~ContextualEditorTest() override
    {
        // Newest first, so that an object pushed before an editor outlives it. In the test with
        // the bare target, for instance, the bare object is pushed before both editors and goes
        // after them.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            (*it)->releaseReference (true);

        space.reset();
        // The look-and-feel is a member and dies after this body, so JUCE must stop using it as
        // the default before then. The library goes last of all, once the widgets, the space and
        // the default objects made from its classes are gone.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("ContextEditorTest");
    }

    /** A new widget of className on target, 300 x 200, initialized; held until the test ends. */
    template <class T>
    T* makeEditor (const char* className, zek::Object* target)
    {
        auto* widget = dynamic_cast<T*> (zek::findClass (className)->createObject());
        EXPECT_NE (widget, nullptr) << className;
        // Takes the one reference that the fixture's destructor gives back.
        widget->addReference();
        made.push_back (widget);
        // Target and bounds are set before initialize(), so the first shown widget is chosen there
        // and can be laid out at 300 x 200 at once, without a later change of target or size.
        widget->setTarget (target, true);
        widget->setBounds (0, 0, 300, 200);
        widget->initialize();
        return widget;
    }

    /** A new gadget, counted at 0, for a holder to take. */
    static ContextGadget* makeGadget()
    {
        return dynamic_cast<ContextGadget*> (zek::findClass ("ContextEditorTestGadget")->createObject());
    }

    // Null both when nothing is shown and when the shown widget is of another class, such as the
    // placeholder panel. A non-null result therefore also proves that a gadget's editor is on
    // show.
    ContextProbe* shownProbe (ContextualEditor& editor)
    {
        return dynamic_cast<ContextProbe*> (editor.getCurrentWidget());
    }

    FloxLookAndFeel lookAndFeel;
    std::unique_ptr<zek::ObjectSpace> space;
    ContextHolder* holder = nullptr;
    // Whoever adds an object here must have taken a reference to it first, since the destructor
    // releases one for each entry.
    std::vector<zek::Object*> made;
};

} // namespace

//==============================================================================
TEST_F (ContextualEditorTest, ComingBackToATargetReusesItsWidgetAndAppliesItsSavedStateOnce)
{
    // The pointer is aimed before the editor exists, so A's widget appears through initialize();
    // the later moves test the path through change notifications.
    holder->selected.set (&holder->first, true);
    auto* editor = makeEditor<WeakPointerContextualEditor> ("WeakPointerContextualEditor", &holder->selected);

    auto* probeA = shownProbe (*editor);
    ASSERT_NE (probeA, nullptr);
    EXPECT_EQ (probeA->getTarget(), &holder->first);
    EXPECT_EQ (probeA->getParentComponent(), editor);
    EXPECT_EQ (probeA->getBounds(), juce::Rectangle<int> (0, 0, 300, 200)) << "the editor fills the widget";
    probeA->setScroll (7);
    // A weak pointer does not keep the widget alive by itself, so if the editor dropped the widget
    // on leaving A, getCachedTarget() would give null instead of probeA.
    const zek::WeakPointer<Widget> watchA (probeA);

    // Leaving A for B keeps A's widget in the cache, out of the children, its state saved.
    holder->selected.set (&holder->second, true);
    auto* probeB = shownProbe (*editor);
    ASSERT_NE (probeB, nullptr);
    EXPECT_NE (probeB, probeA);
    ASSERT_EQ (watchA.getCachedTarget(), probeA) << "the cache keeps A's widget";
    EXPECT_EQ (probeB->getTarget(), &holder->second);
    EXPECT_EQ (probeA->getParentComponent(), nullptr);
    EXPECT_FALSE (probeA->isInitialized());
    EXPECT_EQ (editor->widgets.size(), 2u);
    // One entry, A's: a state is saved when its target is left, and B is still on show.
    ASSERT_EQ (editor->state.size(), 1u);

    std::vector<Widget*> children;
    editor->getChildWidgets (children);
    EXPECT_NE (std::find (children.begin(), children.end(), probeB), children.end());
    EXPECT_EQ (std::find (children.begin(), children.end(), probeA), children.end());

    // Back on A: the same instance, given back the state it had when left, which is then dropped.
    probeA->setScroll (99);
    holder->selected.set (&holder->first, true);
    ASSERT_EQ (shownProbe (*editor), probeA);
    EXPECT_TRUE (probeA->isInitialized());
    EXPECT_EQ (probeA->getParentComponent(), editor);
    // The scroll was 7 when A was left, and 99 was written to the cached widget afterwards.
    // Reading 7 shows that the saved state was applied over the reused instance, not merely that
    // the instance came back.
    EXPECT_EQ (probeA->getScroll(), 7);
    EXPECT_EQ (editor->state.find (holder->selected), nullptr) << editor->state.toString();
    EXPECT_NE (editor->state.find (zek::ObjectWeakPointer (&holder->second)), nullptr) << "B's state waits for B";
    EXPECT_EQ (editor->widgets.size(), 2u);

    // Applied once: a state changed while shown is not overwritten by an old one.
    probeA->setScroll (12);
    // Asks for the key already shown. A's saved state was dropped when it was applied, so nothing
    // can put 7 back over the 12.
    editor->showEditorFor (holder->selected);
    EXPECT_EQ (probeA->getScroll(), 12);

    // A resized editor resizes the shown widget.
    editor->setSize (240, 120);
    EXPECT_EQ (probeA->getBounds(), juce::Rectangle<int> (0, 0, 240, 120));
}

// The maps compare weak pointers by the object they name, not by which variable holds them:
// selected, alsoSelected and a temporary pointer to first lead to one entry.
TEST_F (ContextualEditorTest, EveryWeakPointerToOneObjectIsOneKey)
{
    holder->selected.set (&holder->first, true);
    holder->alsoSelected.set (&holder->first, true);
    auto* editor = makeEditor<WeakPointerContextualEditor> ("WeakPointerContextualEditor", &holder->selected);
    auto* probe = shownProbe (*editor);
    ASSERT_NE (probe, nullptr);

    editor->setTarget (&holder->alsoSelected, true);
    EXPECT_EQ (shownProbe (*editor), probe);
    EXPECT_EQ (editor->widgets.size(), 1u);
    EXPECT_EQ (editor->widgets.find (zek::ObjectWeakPointer (&holder->first)), probe) << "a fresh pointer finds it too";
    ASSERT_NE (editor->getCurrentKey(), nullptr);
    // The pointer variable goes on changing, as the next step shows when it moves to second. Were
    // the variable itself the key, the entry made for first would silently turn into one for
    // second.
    EXPECT_NE (editor->getCurrentKey(), &holder->alsoSelected) << "the key is a copy";

    // The other object is another key.
    holder->alsoSelected.set (&holder->second, true);
    EXPECT_NE (shownProbe (*editor), probe);
    EXPECT_EQ (editor->widgets.size(), 2u);
}

TEST_F (ContextualEditorTest, AnEmptyPointerShowsOnePlaceholderNamedAfterThePointedClass)
{
    auto* editor = makeEditor<WeakPointerContextualEditor> ("WeakPointerContextualEditor", &holder->selected);
    auto* panel = dynamic_cast<EmptyPanelWidget*> (editor->getCurrentWidget());
    ASSERT_NE (panel, nullptr);
    // Made from the friendlyName of the class the pointer is declared for, "Gadget", put in lower
    // case after "No selected". The pointer is empty, so the name can come only from its declared
    // type.
    EXPECT_EQ (panel->caption.getValue(), "No selected gadget");
    // The panel is held apart from the widgets made for objects, which lets the same instance
    // return each time the pointer is empty again.
    EXPECT_EQ (editor->defaultWidget.get(), panel);
    EXPECT_EQ (panel->getParentComponent(), editor);

    // An object, then empty again: the same panel; so for an empty pointer of another variable.
    holder->selected.set (&holder->first, true);
    EXPECT_NE (shownProbe (*editor), nullptr);
    holder->selected.set (nullptr, true);
    EXPECT_EQ (editor->getCurrentWidget(), panel);
    editor->setTarget (&holder->alsoSelected, true);
    EXPECT_EQ (editor->getCurrentWidget(), panel);

    // A pointer left empty by its object's deletion keeps the address: another key, the same panel.
    holder->owned.set (makeGadget(), true);
    holder->alsoSelected.set (holder->owned.get(), true);
    ASSERT_NE (shownProbe (*editor), nullptr);
    holder->owned.set (nullptr, true);
    // Guards the case itself: with its address gone too, alsoSelected would be just another plain
    // empty pointer, as already checked above.
    ASSERT_FALSE (holder->alsoSelected.isAddressEmpty());
    // Asked for directly, so the check does not depend on the gadget's deletion reaching the
    // editor as a change of its target.
    editor->showEditorFor (holder->alsoSelected);
    EXPECT_EQ (editor->getCurrentWidget(), panel);

    // An untyped pointer names its target class, Object; another editor makes its own panel.
    auto* untypedEditor = makeEditor<WeakPointerContextualEditor> ("WeakPointerContextualEditor", &holder->untyped);
    auto* untypedPanel = untypedEditor->getCurrentWidget();
    ASSERT_NE (untypedPanel, nullptr);
    EXPECT_NE (untypedPanel, panel);
    EXPECT_EQ (untypedPanel->caption.getValue(), "No selected object");
}

TEST_F (ContextualEditorTest, TheWrittenStateHoldsThePlaceholderNowhere)
{
    auto* editor = makeEditor<WeakPointerContextualEditor> ("WeakPointerContextualEditor", &holder->selected);
    // The empty pointer must have produced a panel first, otherwise its absence from the written
    // state below would prove nothing.
    ASSERT_NE (editor->defaultWidget.get(), nullptr);

    // Unpruned, so that even a placeholder without state would show.
    zek::StateObjectExporter exporter (zek::ObjectExporter::omitDefaultValues);
    editor->writeState (exporter);
    auto written = exporter.getRootState();
    ASSERT_NE (written, nullptr);
    // A negative index means that the written root state has no variable of that name.
    EXPECT_LT (written->indexOfVariable ("defaultWidget"), 0) << written->toText();
}

TEST_F (ContextualEditorTest, AnEditorWrittenWhileShowingATargetComesBackWithItsState)
{
    holder->selected.set (&holder->first, true);
    auto* editor = makeEditor<WeakPointerContextualEditor> ("WeakPointerContextualEditor", &holder->selected);
    ASSERT_NE (shownProbe (*editor), nullptr);
    shownProbe (*editor)->setScroll (41);

    // The probe is still on show, so no change of target has saved its state yet. Writing the
    // editor has to include the shown widget's state by itself, or the scroll of 41 would be lost.
    const auto written = exportWidgetState (*editor);
    ASSERT_NE (written, nullptr);
    ASSERT_NE (written->findVariableValue ("state"), nullptr) << written->toText();

    // Read into a fresh editor before and after it is initialized.
    for (const bool initializedFirst : { false, true })
    {
        SCOPED_TRACE (initializedFirst);
        // Built by hand instead of with makeEditor(), which would initialize the widget at once
        // and leave no room for loading the state first.
        auto* reread = dynamic_cast<WeakPointerContextualEditor*> (zek::findClass ("WeakPointerContextualEditor")->createObject());
        reread->addReference();
        made.push_back (reread);
        reread->setTarget (&holder->selected, true);
        reread->setBounds (0, 0, 300, 200);

        zek::ToStringExecutionContext context;

        // The two rounds take different paths. Loaded before initialize(), the state has to wait
        // for the probe to be made; loaded after it, the probe is already on show and must receive
        // the state then. Both must end with 41 and an empty state map.
        if (initializedFirst)
            reread->initialize();

        EXPECT_TRUE (loadWidgetStateFromState (*reread, context, written)) << context.getText();

        if (! initializedFirst)
            reread->initialize();

        auto* probe = shownProbe (*reread);
        ASSERT_NE (probe, nullptr);
        EXPECT_EQ (probe->getTarget(), &holder->first);
        EXPECT_EQ (probe->getScroll(), 41);
        EXPECT_EQ (reread->state.size(), 0u) << "applied and dropped";
    }
}

TEST_F (ContextualEditorTest, AStaleWidgetGoesWithItsSavedStateAndANewOneIsMade)
{
    holder->selected.set (&holder->second, true);
    auto* editor = makeEditor<WeakPointerContextualEditor> ("WeakPointerContextualEditor", &holder->selected);

    // A cached widget for A whose own target has gone, and a state saved for A.
    auto* gone = new ContextGadget();
    // The test holds the reference to this gadget, so releasing it further down ends the gadget's
    // life while the widget made for it stays in the cache.
    gone->addReference();
    auto* stale = instantiateValueWidget (zek::findClass ("ContextEditorTestProbe"), gone, nullptr);
    ASSERT_NE (stale, nullptr);
    // Held here, so that the new widget cannot take the dropped one's address.
    stale->addReference();
    auto& keyOfA = holder->alsoSelected;
    keyOfA.set (&holder->first, true);
    // Stores the widget under A's key while the editor is showing B. The entry is for a key that
    // is not current, so the display does not change.
    editor->setWidgetForTarget (keyOfA, stale);
    EXPECT_EQ (editor->widgets.find (keyOfA), stale);
    EXPECT_NE (editor->getCurrentWidget(), stale) << "B stays shown";

    auto* saved = dynamic_cast<ContextProbe*> (zek::findClass ("ContextEditorTestProbe")->createObject());
    saved->addReference();
    // Differs from a fresh probe's 0, so a state wrongly handed to the new widget would show up as
    // 5 at the end.
    saved->setScroll (5);
    const auto savedState = exportWidgetState (*saved);
    saved->releaseReference();
    ASSERT_NE (savedState, nullptr);
    // The map gets its own copy of the key, independent of later changes to alsoSelected.
    editor->state.set (keyOfA.clone (nullptr), new zek::StateObject (savedState), true);
    // From here on the cached widget for A has lost its target, although its key still names a
    // living gadget. Moving selected to first then makes the editor look up exactly this entry.
    gone->releaseReference();

    holder->selected.set (&holder->first, true);
    auto* fresh = shownProbe (*editor);
    ASSERT_NE (fresh, nullptr);
    EXPECT_NE (fresh, stale);
    EXPECT_EQ (fresh->getTarget(), &holder->first);
    EXPECT_EQ (fresh->getScroll(), 0) << "the stale widget's state is not given to the new one";
    EXPECT_EQ (editor->widgets.find (keyOfA), fresh);
    EXPECT_EQ (editor->state.find (keyOfA), nullptr);
    // Gives back the reference that kept the dropped widget alive, now that its address is no
    // longer needed for the comparison.
    stale->releaseReference();
}

// Covers targets for which no editor can be found or no key can be made, first with the plain
// contextual editor and then with the weak pointer one.
TEST_F (ContextualEditorTest, ATargetWithoutEditorShowsNothingAndTheKeyStillMoves)
{
    auto* bare = dynamic_cast<ContextBare*> (zek::findClass ("ContextEditorTestBare")->createObject());
    bare->addReference();
    // Pushed before the editors are made, so the bare object is released after the editors that
    // have it as target.
    made.push_back (bare);

    // Nothing shown, nothing changes.
    auto* editor = makeEditor<ContextualEditor> ("ContextualEditor", bare);
    EXPECT_EQ (editor->getCurrentWidget(), nullptr);
    EXPECT_EQ (editor->getNumChildComponents(), 0);

    editor->setTarget (&holder->first, true);
    auto* probe = shownProbe (*editor);
    ASSERT_NE (probe, nullptr);
    EXPECT_EQ (probe->getTarget(), &holder->first);
    ASSERT_NE (editor->getCurrentKey(), nullptr);
    EXPECT_TRUE (editor->getCurrentKey()->equals (holder->first));

    // Something shown: it goes, and the key becomes a copy of the new target.
    editor->setTarget (bare, true);
    EXPECT_EQ (editor->getCurrentWidget(), nullptr);
    EXPECT_EQ (probe->getParentComponent(), nullptr);
    ASSERT_NE (editor->getCurrentKey(), nullptr);
    EXPECT_EQ (editor->getCurrentKey()->getClass(), bare->getClass());
    // The bare object adds no state of its own, as no widget was ever made for it.
    EXPECT_EQ (editor->state.size(), 1u) << "the probe's state was kept for its target";

    // Deinitialized, nothing is a child and the cache keeps the widget.
    editor->setTarget (&holder->first, true);
    EXPECT_EQ (editor->getCurrentWidget(), probe);
    editor->deinitialize();
    EXPECT_EQ (editor->getCurrentWidget(), nullptr);
    EXPECT_EQ (probe->getParentComponent(), nullptr);
    EXPECT_EQ (editor->widgets.size(), 1u);
    editor->initialize();
    // The same instance again, found in the cache by its key instead of being made anew.
    EXPECT_EQ (editor->getCurrentWidget(), probe);

    // A target that cannot be copied (its compiled type has no class) has no key: the editor made
    // for it is not kept, and not left behind either (the leak checker would say so).
    zek::WeakPointer<ContextGadget> classless (&holder->first);
    ASSERT_EQ (classless.clone (nullptr), nullptr);
    auto* weakEditor = makeEditor<WeakPointerContextualEditor> ("WeakPointerContextualEditor", &classless);
    EXPECT_EQ (weakEditor->getCurrentWidget(), nullptr);
    EXPECT_EQ (weakEditor->widgets.size(), 0u);
    // The pointer is a local that dies with this test body, whereas the editor lives until the
    // fixture is destroyed, so the editor must let go of it here.
    weakEditor->clearTarget (true);
}

//==============================================================================
TEST_F (ContextualEditorTest, TheOwnedPointerEditorFollowsTheHeldObjectAndItsEditorClass)
{
    // This editor has no cache: it holds one widget in currentEditor, made for the object now in
    // the pointer and replaced together with it.
    auto* editor = makeEditor<OwnedPointerContextualEditor> ("OwnedPointerContextualEditor", &holder->owned);
    EXPECT_EQ (editor->currentEditor.get(), nullptr) << "an empty pointer shows nothing";
    EXPECT_EQ (editor->getNumChildComponents(), 0);

    auto* gadget = makeGadget();
    holder->owned.set (gadget, true);
    auto* first = dynamic_cast<ContextProbe*> (editor->currentEditor.get());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getTarget(), gadget);
    EXPECT_EQ (first->getParentComponent(), editor);
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (0, 0, 300, 200));

    // A change inside the held object keeps the editor.
    gadget->level.setValue (3);
    // Compared by instance, because a rebuilt editor would have the same class and target but
    // would have lost what the user did in it.
    EXPECT_EQ (editor->currentEditor.get(), first);

    // Another object: another editor.
    const zek::WeakPointer<Widget> firstEditor (first);
    holder->owned.set (makeGadget(), true);
    auto* second = dynamic_cast<ContextProbe*> (editor->currentEditor.get());
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getTarget(), holder->owned.get());
    // The weak watch turns null because nothing keeps the replaced editor, unlike the cached
    // widgets of the contextual editors.
    EXPECT_EQ (firstEditor.getCachedTarget(), nullptr) << "the old editor is destroyed";

    // Another editor class: rebuilt with it; the class of the shown editor: nothing changes.
    auto* otherClass = zek::findClass ("ContextEditorTestOtherProbe");
    editor->editorClass.setClass (otherClass, zek::Notify::yes);
    auto* other = editor->currentEditor.get();
    ASSERT_NE (other, nullptr);
    // The other probe derives from ContextProbe, so a cast to that type would succeed for both;
    // comparing meta-classes tells them apart.
    EXPECT_EQ (other->getClass(), otherClass);
    EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (other)->getTarget(), holder->owned.get());

    // Passing through null makes the next call a real change of editorClass rather than a repeated
    // value. The shown instance must survive both steps.
    editor->editorClass.setClass (nullptr, zek::Notify::yes);
    editor->editorClass.setClass (otherClass, zek::Notify::yes);
    ASSERT_EQ (editor->currentEditor.get(), other);

    editor->setSize (100, 50);
    EXPECT_EQ (other->getComponent()->getBounds(), juce::Rectangle<int> (0, 0, 100, 50));

    // Emptied: nothing shown.
    holder->owned.set (nullptr, true);
    EXPECT_EQ (editor->currentEditor.get(), nullptr);
    EXPECT_EQ (editor->getNumChildComponents(), 0);
}

TEST_F (ContextualEditorTest, TheClassesAreRegisteredWithTheirAttributes)
{
    struct Row { const char* name; const char* base; bool handlesNull; };

    for (const auto& row : { Row { "ContextualEditor", "ObjectValueWidget", true },
                             Row { "WeakPointerContextualEditor", "ContextualEditor", true },
                             Row { "OwnedPointerContextualEditor", "ValueWidget(ObjectOwnedPointer)", false } })
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_FALSE (cls->isAbstract());
        // The fallback is false, so the two true rows must really carry or inherit the attribute,
        // while the owned pointer editor passes by not having it set to true.
        EXPECT_EQ (cls->getBooleanAttribute ("handlesNullTarget", false), row.handlesNull);
    }

    auto* weakClass = zek::findClass ("WeakPointerContextualEditor");
    EXPECT_EQ (weakClass->getClassAttribute ("target", nullptr), zek::findClass ("ObjectWeakPointer"));
    // Asked with the opposite fallback, true, so an attribute that is not found would fail the
    // check. WeakPointerContextualEditor gets its false from ContextualEditor.
    EXPECT_FALSE (weakClass->getBooleanAttribute ("creatableInteractively", true));

    // Named after the editor class when it has no caption.
    auto* editor = makeEditor<WeakPointerContextualEditor> ("WeakPointerContextualEditor", &holder->selected);
    editor->editorClass.setClass (zek::findClass ("ContextEditorTestOtherProbe"), zek::Notify::yes);
    // With no caption set, the chosen editor class gives the name; once there is a caption, it
    // wins over the class, as the last check shows.
    EXPECT_EQ (editor->toString(), zek::findClass ("ContextEditorTestOtherProbe")->getName());
    editor->caption.setValue ("Inspector");
    EXPECT_EQ (editor->toString(), "Inspector");
}

} // namespace flox::test
