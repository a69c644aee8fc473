/*
 * Checks how an ElementAutomationTarget turns its one settable pointer, target, into five derived
 * ones: element, loading, activation, intensity and transport. Small element classes with and
 * without an intensity or a cue transport are registered for the life of the fixture, built by
 * make and hung under a root given to install. Each test then aims a holder's target at an
 * element, a transport, another variable or null, and compares the derived pointers, the display
 * name, the saved text or the collected variables. Setting the target with true as second argument
 * resolves it at once; with false the derived pointers stay empty until the holder is attached
 * under the root.
 */
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Tool/Animation/ElementAutomationTarget.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/SharedElement.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo::animationtest
{
namespace
{

/** An element with an intensity and a cue transport named "transport". */
class AutomationTargetTestClip : public Element
{
public:
    AutomationTargetTestClip()
    {
        // findTransportOwner is handed the transport alone, so the way back to the clip has to
        // start from the transport itself. A transport without such a parent is expected to have
        // no owner.
        intensity.setParent (this);
        transport.setParent (this);
    }

    zek::Percentage intensity;
    CueTransport transport;
};

/** An element without intensity whose cue transport is named "clock". */
class AutomationTargetTestClock : public Element
{
public:
    // The member's name matters: it is what appears as "Clock" after the element's name in the
    // display name test, where a member called "transport" adds nothing.
    AutomationTargetTestClock()                     { clock.setParent (this); }
    CueTransport clock;
};

/** An element that holds an automation target and owns one element. */
class AutomationTargetTestHolder : public Element
{
public:
    AutomationTargetTestHolder()
    {
        target.setParent (this);
        held.setParent (this);
    }

    // A member of an element, so the target enters the tree together with its holder. That is what
    // the attach test relies on.
    ElementAutomationTarget target;
    // Owns its element, so setting it to null destroys that element while the target may still be
    // aimed at it.
    zek::OwnedPointer<Element> held;
};

/** A texture generator, a geometry generator and a texture layer standing in for those of the
    modules not built here; the generators have a cue transport, the layer owns a generator. */
class AutomationTargetTestTextureGenerator : public test::BlankTextureGenerator
{
public:
    AutomationTargetTestTextureGenerator()          { transport.setParent (this); }
    CueTransport transport;
};

class AutomationTargetTestGeometryGenerator : public GeometryGenerator
{
public:
    AutomationTargetTestGeometryGenerator()         { transport.setParent (this); }
    // There is no geometry to give: these tests look at the generator's place in the tree and do
    // not draw.
    Geometry* generate (GraphicsRenderer&) override { return nullptr; }
    CueTransport transport;
};

// Describes the clip to the class library: its base class by name, then each member with its type
// name. The type names have to agree with the C++ members above, since objects are made and saved
// by this description.
class AutomationTargetTestClipClass : public zek::CppClassOf<AutomationTargetTestClip, AutomationTargetTestClipClass>
{
public:
    AutomationTargetTestClipClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (AutomationTargetTestClip, intensity, "Percentage", false),
                          ZEK_VARIABLE (AutomationTargetTestClip, transport, "CueTransport", false) } }) {}
};

class AutomationTargetTestClockClass : public zek::CppClassOf<AutomationTargetTestClock, AutomationTargetTestClockClass>
{
public:
    AutomationTargetTestClockClass()
        : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (AutomationTargetTestClock, clock, "CueTransport", false) } }) {}
};

// Both members are listed because the holder is built by name through the registry like the
// elements it points at. The owned pointer's type name carries its element type in brackets.
class AutomationTargetTestHolderClass : public zek::CppClassOf<AutomationTargetTestHolder, AutomationTargetTestHolderClass>
{
public:
    AutomationTargetTestHolderClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (AutomationTargetTestHolder, target, "ElementAutomationTarget", false),
                          ZEK_VARIABLE (AutomationTargetTestHolder, held, "OwnedPointer(Element)", false) } }) {}
};

// The base named here is the library's TextureGenerator, although the C++ class derives from the
// blank test generator in between. A texture layer can therefore take it as its generator.
class AutomationTargetTestTextureGeneratorClass : public zek::CppClassOf<AutomationTargetTestTextureGenerator, AutomationTargetTestTextureGeneratorClass>
{
public:
    AutomationTargetTestTextureGeneratorClass()
        : CppClassOf ({ "TextureGenerator", false, {}, { ZEK_VARIABLE (AutomationTargetTestTextureGenerator, transport, "CueTransport", false) } }) {}
};

class AutomationTargetTestGeometryGeneratorClass : public zek::CppClassOf<AutomationTargetTestGeometryGenerator, AutomationTargetTestGeometryGeneratorClass>
{
public:
    AutomationTargetTestGeometryGeneratorClass()
        : CppClassOf ({ "GeometryGenerator", false, {}, { ZEK_VARIABLE (AutomationTargetTestGeometryGenerator, transport, "CueTransport", false) } }) {}
};

/** Records the variables an answer depends on. */
class AutomationTargetTestDeclarator : public zek::VariableDependenciesDeclarator
{
public:
    void declareDependency (zek::Object& variable) override     { declared.add (&variable); }
    juce::Array<zek::Object*> declared;
};

/** The test classes. */
std::vector<zek::LibraryRegistration> automationTargetTestRows()
{
    // These strings are the names the tests pass to make, so a class renamed here must be renamed
    // in those calls too.
    return { zek::registerClass<AutomationTargetTestClipClass> ("AutomationTargetTestClip"),
             zek::registerClass<AutomationTargetTestClockClass> ("AutomationTargetTestClock"),
             zek::registerClass<AutomationTargetTestHolderClass> ("AutomationTargetTestHolder"),
             zek::registerClass<AutomationTargetTestTextureGeneratorClass> ("AutomationTargetTestTextureGenerator"),
             zek::registerClass<AutomationTargetTestGeometryGeneratorClass> ("AutomationTargetTestGeometryGenerator") };
}

class PalvoSDKElementAutomationTargetTest : public AnimationTest
{
protected:
    // The body of a destructor runs before the members are destroyed, so the elements go while
    // targetClasses still exists. Clearing any later would leave objects of the test classes
    // behind after their registration object had gone.
    ~PalvoSDKElementAutomationTargetTest() override { service.dataSpace.clear(); }

    // A fixture member, hence built before the body of each test and kept until after the
    // destructor above has emptied the data space.
    const enginetest::ScopedTestClasses targetClasses { "AutomationTargetTests", automationTargetTestRows() };

    /** The five derived pointers, as "element loading activation intensity transport" with "-"
        for an empty one and the pointed object's name otherwise. */
    static juce::String describeDerived (ElementAutomationTarget& target)
    {
        // The three cases go from the narrowest to the widest: null, an element by its name, then
        // any other object by its path.
        const auto nameOf = [] (zek::Object* object) -> juce::String
        {
            // Has to come first: a dynamic_cast of null gives null again, and the last return
            // would then dereference it.
            if (object == nullptr)
                return "-";

            // Elements are told apart from plain variables here, because loading, activation,
            // intensity and transport are objects but not elements.
            if (auto* element = dynamic_cast<Element*> (object))
                return element->getName();

            return Element::getObjectPath (*object);
        };

        return nameOf (target.element.get()) + " " + nameOf (target.loading.get()) + " " + nameOf (target.activation.get())
             + " " + nameOf (target.intensity.get()) + " " + nameOf (target.transport.get());
    }
};

// Moves one target through a clip, a lit element, a plain element, a bare variable and null. Since
// the same target is reused, each step also shows that nothing of the previous one lingers.
TEST_F (PalvoSDKElementAutomationTargetTest, AnElementTargetGivesTheElementItsStatesItsIntensityAndItsTransport)
{
    auto* root = install (make<elementtest::ElementTestNode> ("ElementTestNode", "root"));
    auto* clip = make<AutomationTargetTestClip> ("AutomationTargetTestClip", "clip");
    auto* plain = make<elementtest::ElementTestLeaf> ("ElementTestLeaf", "plain");
    auto* lit = make<elementtest::ElementTestLit> ("ElementTestLit", "lit");
    auto* holder = make<AutomationTargetTestHolder> ("AutomationTargetTestHolder", "holder");

    // The list type is spelled out because the four pointers have different types, from which no
    // common one could be deduced.
    for (auto* element : std::initializer_list<Element*> { clip, plain, lit, holder })
        root->items.append (element, true);

    auto& target = holder->target;
    EXPECT_EQ (target.element.get(), nullptr);
    EXPECT_EQ (describeDerived (target), "- - - - -") << "an empty target";

    // The true asks for a reaction to the change, and the derived pointers are expected to be
    // ready as soon as the call returns.
    target.target.set (clip, true);
    EXPECT_EQ (target.element.get(), clip);
    EXPECT_EQ (target.loading.get(), &clip->loading);
    EXPECT_EQ (target.activation.get(), &clip->activation);
    EXPECT_EQ (target.intensity.get(), &clip->intensity);
    EXPECT_EQ (target.transport.get(), &clip->transport);

    // An element without a cue transport: the transport is empty, the other four are set; an
    // "opacity" that is no Percentage gives no intensity.
    target.target.set (lit, true);
    EXPECT_EQ (target.element.get(), lit);
    EXPECT_EQ (target.loading.get(), &lit->loading);
    EXPECT_EQ (target.activation.get(), &lit->activation);
    EXPECT_EQ (target.intensity.get(), &lit->intensity);
    // The clip set before had a transport, so null here means the old pointer was cleared, not
    // merely never filled.
    EXPECT_EQ (target.transport.get(), nullptr);

    target.target.set (plain, true);
    EXPECT_EQ (target.element.get(), plain);
    EXPECT_EQ (target.activation.get(), &plain->activation);
    // The lit element's intensity was held until now; the change of target must drop it even
    // though no new one replaces it.
    EXPECT_EQ (target.intensity.get(), nullptr);

    // Neither an element nor a transport: all five are empty again.
    target.target.set (&clip->intensity, true);
    // The clip owns this intensity, yet the target does not climb from it to the clip. Climbing to
    // an owner is kept for transports.
    EXPECT_EQ (describeDerived (target), "- - - - -");

    // Aims at the clip again first, so that the null that follows has five filled pointers to
    // clear.
    target.target.set (clip, true);
    target.target.set (nullptr, true);
    EXPECT_EQ (describeDerived (target), "- - - - -");
}

// Builds each kind of wrapping once and asks for the owner twice, directly through
// findTransportOwner and then through a target aimed at the transport. Both ways must agree.
TEST_F (PalvoSDKElementAutomationTargetTest, ATransportIsOwnedByItsElementOrByTheLayerOrSharedElementThatWrapsIt)
{
    auto* root = install (make<elementtest::ElementTestNode> ("ElementTestNode", "root"));
    auto* holder = make<AutomationTargetTestHolder> ("AutomationTargetTestHolder", "holder");
    root->items.append (holder, true);

    // A texture generator inside a texture layer, itself inside another element: one level up only.
    auto* textureLayer = make<TextureLayer> ("TextureLayer", "texture layer");
    auto* textureGenerator = make<AutomationTargetTestTextureGenerator> ("AutomationTargetTestTextureGenerator", "texture generator");
    // The next line dereferences the layer, so the test has to stop here if it could not be made.
    ASSERT_NE (textureLayer, nullptr);
    textureLayer->generator.set (textureGenerator, true);
    auto* outer = make<elementtest::ElementTestNode> ("ElementTestNode", "outer");
    // Puts one more element above the layer. The layer is the expected owner, so an answer of
    // outer would mean the search climbed a level too far.
    outer->single.set (textureLayer, true);
    root->items.append (outer, true);

    // A geometry generator inside a geometry layer.
    auto* geometryLayer = make<GeometryLayer> ("GeometryLayer", "geometry layer");
    auto* geometryGenerator = make<AutomationTargetTestGeometryGenerator> ("AutomationTargetTestGeometryGenerator", "geometry generator");
    ASSERT_NE (geometryGenerator, nullptr);
    geometryLayer->generator.set (geometryGenerator, true);
    root->items.append (geometryLayer, true);

    // A texture generator that no layer wraps (a geometry layer holds geometry generators only).
    auto* looseGenerator = make<AutomationTargetTestTextureGenerator> ("AutomationTargetTestTextureGenerator", "loose generator");
    // The root is directly above this generator but is neither a layer nor a shared element, so
    // the generator itself stays the owner.
    root->items.append (looseGenerator, true);

    // Any element inside a shared element.
    auto* shared = make<SharedElement> ("SharedElement", "shared");
    auto* sharedClip = make<AutomationTargetTestClip> ("AutomationTargetTestClip", "shared clip");
    ASSERT_NE (shared, nullptr);
    // The shared clip is a full element with a transport of its own, and still the shared element
    // around it is expected as owner.
    shared->content.set (sharedClip, true);
    root->items.append (shared, true);

    // The owner is the element expected from the search; what is only the label shown when a case
    // fails.
    struct Case { const char* what; CueTransport* transport; Element* owner; };
    const Case cases[] =
    {
        { "texture generator in a texture layer", &textureGenerator->transport, textureLayer },
        { "geometry generator in a geometry layer", &geometryGenerator->transport, geometryLayer },
        { "texture generator in a plain element", &looseGenerator->transport, looseGenerator },
        { "element in a shared element", &sharedClip->transport, shared },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (ElementAutomationTarget::findTransportOwner (*c.transport), c.owner);

        holder->target.target.set (c.transport, true);
        EXPECT_EQ (holder->target.element.get(), c.owner);
        EXPECT_EQ (holder->target.transport.get(), c.transport);
        // A target aimed at a transport knows its owner but leaves the owner's states and
        // intensity alone, unlike one aimed at the element.
        EXPECT_EQ (holder->target.loading.get(), nullptr);
        EXPECT_EQ (holder->target.activation.get(), nullptr);
        EXPECT_EQ (holder->target.intensity.get(), nullptr);
    }

    // A transport that no element holds has no owner.
    auto loneTransport = std::unique_ptr<CueTransport> (dynamic_cast<CueTransport*> (zek::findClass ("CueTransport")->createObject()));
    // The transport was created from its class directly and never given a parent, so there is
    // nothing to climb to.
    EXPECT_EQ (ElementAutomationTarget::findTransportOwner (*loneTransport), nullptr);
    holder->target.target.set (loneTransport.get(), true);
    // The missing owner does not make the target invalid: the transport is still taken over, with
    // the element left empty.
    EXPECT_EQ (holder->target.transport.get(), loneTransport.get());
    EXPECT_EQ (holder->target.element.get(), nullptr);
    // The holder lives until the fixture is torn down, but loneTransport is a local that dies at
    // the end of this test. Letting go of it here keeps the target from outliving what it points
    // at.
    holder->target.target.set (nullptr, true);
}

TEST_F (PalvoSDKElementAutomationTargetTest, TheDisplayNameJoinsTheElementAndAnyTransportNotNamedTransport)
{
    auto* root = install (make<elementtest::ElementTestNode> ("ElementTestNode", "root"));
    auto* clip = make<AutomationTargetTestClip> ("AutomationTargetTestClip", "clip");
    auto* clock = make<AutomationTargetTestClock> ("AutomationTargetTestClock", "metronome");
    auto* lit = make<elementtest::ElementTestLit> ("ElementTestLit", "lamp");
    auto* holder = make<AutomationTargetTestHolder> ("AutomationTargetTestHolder", "holder");
    // createObject hands over a raw pointer; the unique_ptr takes ownership, since no element of
    // the tree does.
    auto loneTransport = std::unique_ptr<CueTransport> (dynamic_cast<CueTransport*> (zek::findClass ("CueTransport")->createObject()));

    for (auto* element : std::initializer_list<Element*> { clip, clock, lit, holder })
        root->items.append (element, true);

    struct Case { zek::Object* target; const char* expected; };
    // The element's name comes first, then the transport's name in capitalised form unless it is
    // "transport": metronome with its member clock gives "metronome Clock". A transport without an
    // owner shows its type in words. The null case stands last on purpose of order: it releases
    // loneTransport before that local is destroyed, so new cases belong above it.
    const Case cases[] =
    {
        { clip, "clip" },
        { &clip->transport, "clip" },
        { clock, "metronome Clock" },
        { lit, "lamp" },
        { loneTransport.get(), "Cue Transport" },
        { nullptr, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        // One target serves all cases, so each name also has to replace the one of the case
        // before.
        holder->target.target.set (c.target, true);
        EXPECT_EQ (holder->target.getDisplayName(), c.expected);
    }
}

TEST_F (PalvoSDKElementAutomationTargetTest, SavingWritesTheTargetOnlyAndLoadingThenAttachingRebuildsTheRest)
{
    auto* root = install (make<elementtest::ElementTestNode> ("ElementTestNode", "root"));
    auto* clip = make<AutomationTargetTestClip> ("AutomationTargetTestClip", "clip");
    auto* holder = make<AutomationTargetTestHolder> ("AutomationTargetTestHolder", "holder");
    root->items.append (clip, true);
    root->items.append (holder, true);
    holder->target.target.set (clip, true);
    // Makes sure the derived pointers are filled at the moment of saving; otherwise their absence
    // from the text would prove nothing.
    ASSERT_EQ (holder->target.transport.get(), &clip->transport);

    auto state = zek::StateObjectExporter::objectToState (holder->target, 0, false);
    ASSERT_NE (state, nullptr);
    const auto text = state->toText();
    EXPECT_TRUE (text.contains ("target")) << text;

    // The search covers the whole text, any saved address included. Names of elements in this test
    // must therefore not contain one of these words.
    for (auto* derived : { "element", "loading", "activation", "intensity", "transport" })
        EXPECT_FALSE (text.contains (derived)) << derived << " is saved: " << text;

    // Loading gives back the address of the target and nothing else.
    auto loaded = std::make_unique<ElementAutomationTarget>();
    auto& context = service.getExecutionContext();
    ASSERT_TRUE (zek::loadObjectFromState (*loaded, context, state, false));
    // Addresses are compared, not objects: the loaded target has no parent and has not been
    // resolved to the clip.
    EXPECT_TRUE (loaded->target.getAddress() == holder->target.target.getAddress()) << text;
    EXPECT_TRUE (loaded->element.isNull());
    EXPECT_TRUE (loaded->transport.isNull());
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");

    // A target set while detached, without a change to react to, is resolved when it is attached.
    auto* copy = make<AutomationTargetTestHolder> ("AutomationTargetTestHolder", "copy");
    // With false nothing reacts to the change, which puts the copy in the same condition as a
    // target that has just been loaded: target known, the rest empty.
    copy->target.target.set (clip, false);
    ASSERT_EQ (copy->target.element.get(), nullptr);
    // Attaching the copy is the only event between the empty pointers above and the filled ones
    // below, so it must be what triggers the resolve.
    root->items.append (copy, true);

    EXPECT_EQ (copy->target.element.get(), clip);
    EXPECT_EQ (copy->target.loading.get(), &clip->loading);
    EXPECT_EQ (copy->target.activation.get(), &clip->activation);
    EXPECT_EQ (copy->target.intensity.get(), &clip->intensity);
    EXPECT_EQ (copy->target.transport.get(), &clip->transport);

    // The derived pointers are read-only: not editable.
    EXPECT_TRUE (copy->target.target.isEditable());
    // The pointers have different types and are listed as plain objects, on which isEditable can
    // be asked alike.
    for (auto* derived : std::initializer_list<zek::Object*> { &copy->target.element, &copy->target.loading, &copy->target.activation,
                                                               &copy->target.intensity, &copy->target.transport })
        EXPECT_FALSE (derived->isEditable());
}

TEST_F (PalvoSDKElementAutomationTargetTest, DerivedPointersClearWhenTheirElementDiesWithoutANewResolve)
{
    auto* root = install (make<elementtest::ElementTestNode> ("ElementTestNode", "root"));
    auto* holder = make<AutomationTargetTestHolder> ("AutomationTargetTestHolder", "holder");
    auto* clip = make<AutomationTargetTestClip> ("AutomationTargetTestClip", "clip");
    root->items.append (holder, true);
    // The clip is owned by held and not by the root's items, so one call can destroy it later
    // without touching the holder or its target.
    holder->held.set (clip, true);
    holder->target.target.set (clip, true);
    ASSERT_EQ (holder->target.element.get(), clip);

    // Destroys the clip. The target itself is not set again, so the derived pointers have to
    // notice the loss on their own.
    holder->held.set (nullptr, true);
    // describeDerived reads the name or path of whatever is still set, so this also depends on no
    // pointer being left to the destroyed clip.
    EXPECT_EQ (describeDerived (holder->target), "- - - - -");
}

TEST_F (PalvoSDKElementAutomationTargetTest, TheAutomatedVariablesAreAppendedInOrderOnceEachAsAsked)
{
    auto* root = install (make<elementtest::ElementTestNode> ("ElementTestNode", "root"));
    auto* clip = make<AutomationTargetTestClip> ("AutomationTargetTestClip", "clip");
    auto* plain = make<elementtest::ElementTestLeaf> ("ElementTestLeaf", "plain");
    auto* holder = make<AutomationTargetTestHolder> ("AutomationTargetTestHolder", "holder");
    root->items.append (clip, true);
    root->items.append (plain, true);
    root->items.append (holder, true);

    holder->target.target.set (clip, true);

    zek::ObjectSelection selection;
    // Put in before the call to see how an entry that is already present is treated: it keeps
    // index 0, and the activation and transport follow it.
    selection.add (&clip->intensity);
    holder->target.collectAutomatedVariables (selection, AutomatedVariables::all);
    ASSERT_EQ (selection.getNumSelected(), 3) << "the intensity, already there, is not added again";
    EXPECT_EQ (selection.get (0), &clip->intensity);
    EXPECT_EQ (selection.get (1), &clip->activation);
    EXPECT_EQ (selection.get (2), &clip->transport);

    zek::ObjectSelection some;
    // The flags are given in the opposite order to the expected result. The order comes from
    // collectAutomatedVariables, not from the way the mask is written.
    holder->target.collectAutomatedVariables (some, AutomatedVariables::transport | AutomatedVariables::activation);
    ASSERT_EQ (some.getNumSelected(), 2);
    EXPECT_EQ (some.get (0), &clip->activation);
    EXPECT_EQ (some.get (1), &clip->transport);

    // What the target lacks is left out.
    holder->target.target.set (plain, true);
    zek::ObjectSelection partial;
    holder->target.collectAutomatedVariables (partial, AutomatedVariables::all);
    // All three are asked for, but the plain element has neither an intensity nor a transport to
    // offer, so one entry remains.
    ASSERT_EQ (partial.getNumSelected(), 1);
    EXPECT_EQ (partial.get (0), &plain->activation);
}

} // namespace
} // namespace palvo::animationtest
