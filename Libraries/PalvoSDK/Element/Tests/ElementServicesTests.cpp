/*
 * Checks what an element can tell about its place in the object tree: its scope, the elements that
 * refer to it from outside, whether a variable may be animated, how a track list labels it, and
 * how its variables draw their helpers. Tests that need more classes register them for the length
 * of the test body, build a tree through the fixture's make, and compare the answers with a table
 * of expectations or with the recorded calls. Members take part in a tree through setParent in
 * their constructors and a ZEK_VARIABLE entry in the class's table. Trees put into the data space
 * are cleared before the locally registered classes go.
 */
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Tool/Parameter.h"
#include "PalvoSDK/Tool/ParameterBank.h"
#include "PalvoSDK/Type/Segment2d.h"
#include "PalvoSDK/Type/Tests/RecordingGraphicsRenderer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo::elementtest
{
namespace
{

using PalvoSDKElementServicesTest = ElementTest;

//==============================================================================
/** An annotated element holding elements in a list and behind a pointer; registered under the
    names of the scope classes in the tests. */
class ScopeNode : public AnnotatedElement
{
public:
    // Both members are values of this object, so they are linked to it by hand. Elements appended
    // to the list then have an unbroken chain of owners to climb through.
    ScopeNode()     { children.setParent (this); masterScene.setParent (this); }

    zek::OwnedVector<Element> children;
    zek::ObjectOwnedPointer masterScene;
};

// The table names the C++ base class and the declared types as strings, which the compiler does
// not check against the members. A change to ScopeNode's base or members has to be repeated here.
// The last argument of each entry is the read-only flag.
class ScopeNodeClass : public zek::CppClassOf<ScopeNode, ScopeNodeClass>
{
public:
    ScopeNodeClass()
        : CppClassOf ({ "AnnotatedElement", false, {},
                        { ZEK_VARIABLE (ScopeNode, children, "OwnedVector(Element)", false),
                          ZEK_VARIABLE (ScopeNode, masterScene, "OwnedPointer(Element)", false) } }) {}
};

/** A content mapping holding elements (the pipeline's mappings are abstract). */
class MappingNode : public Mapping
{
public:
    MappingNode()   { children.setParent (this); }

    zek::OwnedVector<Element> children;
};

// The class is registered under a test name, so the scope test finds it to be a mapping through
// its base, not through what it is called.
class MappingNodeClass : public zek::CppClassOf<MappingNode, MappingNodeClass>
{
public:
    MappingNodeClass() : CppClassOf ({ "Mapping", false, {}, { ZEK_VARIABLE (MappingNode, children, "OwnedVector(Element)", false) } }) {}
};
/** A channel holding elements (the pipeline's channels are abstract). */
class ChannelNode : public Channel
{
public:
    ChannelNode()   { children.setParent (this); }

    zek::OwnedVector<Element> children;
};

class ChannelNodeClass : public zek::CppClassOf<ChannelNode, ChannelNodeClass>
{
public:
    ChannelNodeClass() : CppClassOf ({ "Channel", false, {}, { ZEK_VARIABLE (ChannelNode, children, "OwnedVector(Element)", false) } }) {}
};

/** A project that also holds elements outside its master scene. */
class ElementServicesTestProject : public Project
{
public:
    // This list sits beside the master scene the project inherits, which lets a test place
    // elements in the project that have no scene above them.
    ElementServicesTestProject()    { children.setParent (this); }

    zek::OwnedVector<Element> children;
};

class ElementServicesTestProjectClass : public zek::CppClassOf<ElementServicesTestProject, ElementServicesTestProjectClass>
{
public:
    ElementServicesTestProjectClass()
        : CppClassOf ({ "Project", false, {}, { ZEK_VARIABLE (ElementServicesTestProject, children, "OwnedVector(Element)", false) } }) {}
};

/** A layer holding elements: what a master scene holds below its layers. */
class SceneHolderLayer : public Layer
{
public:
    SceneHolderLayer()  { children.setParent (this); }

    zek::OwnedVector<Element> children;

    // Leaves both flags as the caller passed them, so this layer reports no kind of content of its
    // own.
    void collectContentKinds (bool&, bool&) override {}
};

class SceneHolderLayerClass : public zek::CppClassOf<SceneHolderLayer, SceneHolderLayerClass>
{
public:
    SceneHolderLayerClass() : CppClassOf ({ "Layer", false, {}, { ZEK_VARIABLE (SceneHolderLayer, children, "OwnedVector(Element)", false) } }) {}
};

// Builds one project with two branches, one through the master scene and one beside it, and asks
// elements at several depths for their scope. The group is a plain annotated element and no scope,
// which is why the leaf directly below it resolves to the project.
TEST_F (PalvoSDKElementServicesTest, TheScopeIsTheFirstScopeClassAboveThenTheMasterSceneThenTheAnnotatedRoot)
{
    // Has to come before the first make, which looks classes up by these names and returns null
    // for one it does not find. As the first local of the body it is also destroyed last, after
    // the loose tree further down.
    const enginetest::ScopedTestClasses scopeClasses ("ElementScopes",
        { zek::registerClass<ScopeNodeClass> ("ElementTestScopeNode"),
          zek::registerClass<MappingNodeClass> ("ElementTestMapping"),
          zek::registerClass<ChannelNodeClass> ("ElementTestChannel"),
          zek::registerClass<ElementServicesTestProjectClass> ("ElementServicesTestProject"),
          zek::registerClass<SceneHolderLayerClass> ("ElementTestSceneHolderLayer") });

    auto* document = dynamic_cast<Document*> (zek::findClass ("Document(Element)")->createObject());
    ASSERT_NE (document, nullptr);
    service.dataSpace.setRootObject (document, true);

    // Project -> { master scene -> channel -> leaf; group -> mapping -> channel -> leaf; plain leaf }
    auto* project = make<ElementServicesTestProject> ("ElementServicesTestProject", "Project");
    document->content.set (project, true);
    // The scene is a value member of the project, not an object of its own, so it is filled in
    // place and its address serves as the expected scope.
    auto* scene = &project->masterScene;
    auto* sceneLayer = make<SceneHolderLayer> ("ElementTestSceneHolderLayer", "SceneLayer");
    scene->layers.append (sceneLayer, true);
    auto* sceneLeaf = make<ElementTestLeaf> ("ElementTestLeaf", "InScene");
    sceneLayer->children.append (sceneLeaf, true);
    auto* sceneChannel = make<ChannelNode> ("ElementTestChannel", "SceneChannel");
    sceneLayer->children.append (sceneChannel, true);
    auto* channelLeaf = make<ElementTestLeaf> ("ElementTestLeaf", "InChannel");
    sceneChannel->children.append (channelLeaf, true);

    auto* group = make<ScopeNode> ("ElementTestScopeNode", "Group");
    project->children.append (group, true);
    auto* mapping = make<MappingNode> ("ElementTestMapping", "Mapping");
    group->children.append (mapping, true);
    auto* innerChannel = make<ChannelNode> ("ElementTestChannel", "InnerChannel");
    mapping->children.append (innerChannel, true);
    auto* deepLeaf = make<ElementTestLeaf> ("ElementTestLeaf", "Deep");
    innerChannel->children.append (deepLeaf, true);
    auto* plainLeaf = make<ElementTestLeaf> ("ElementTestLeaf", "Plain");
    group->children.append (plainLeaf, true);

    struct Row { Element* element; Element* scope; };
    // Take deepLeaf: its owners are innerChannel, mapping, group and project, and mapping wins
    // although innerChannel is nearer. Above channelLeaf there is no mapping, so sceneChannel wins
    // over the scene. With neither above it, sceneLeaf gets the scene, and plainLeaf, which has no
    // scene above it either, ends at the project. Scopes are compared by address.
    const Row rows[] =
    {
        { deepLeaf,     mapping },         // a mapping further up goes before the nearer channel
        { innerChannel, mapping },
        { mapping,      mapping },         // a scope element is its own scope
        { channelLeaf,  sceneChannel },
        { sceneLeaf,    scene },           // inside the project's master scene
        { sceneLayer,   scene },
        { plainLeaf,    project },         // elsewhere: the annotated root
        { project,      project },
    };

    for (auto& row : rows)
        EXPECT_EQ (row.element->getScopeElement(), row.scope) << row.element->getName();

    // A root that is not annotated scopes nothing.
    std::unique_ptr<ElementTestNode> loose (make<ElementTestNode> ("ElementTestNode"));
    // This tree stays out of the data space, so the unique_ptr frees the root, and the root's
    // owning list frees the item.
    auto* looseItem = make<ElementTestLeaf> ("ElementTestLeaf");
    loose->items.append (looseItem, true);
    EXPECT_EQ (looseItem->getScopeElement(), nullptr);

    // What the test put into the document goes before its classes do.
    document->content.set (nullptr, true);
    // The fixture's destructor clears this space as well, but it runs after the test body's locals
    // are gone, and by then scopeClasses would no longer be there for the objects made from it.
    service.dataSpace.clear();
}

//==============================================================================
/** An element pointing at others through two weak pointers. */
class ReferringLeaf : public ElementTestLeaf
{
public:
    // Linking the pointers to the leaf lets a weak pointer that refers to something be traced back
    // to the element holding it, which is what the referrer test expects in its list.
    ReferringLeaf()     { first.setParent (this); second.setParent (this); }

    zek::ObjectWeakPointer first;
    zek::ObjectWeakPointer second;
};

class ReferringLeafClass : public zek::CppClassOf<ReferringLeaf, ReferringLeafClass>
{
public:
    ReferringLeafClass()
        : CppClassOf ({ "ElementTestLeaf", false, {},
                        { ZEK_VARIABLE (ReferringLeaf, first, "WeakPointer(Element)", false),
                          ZEK_VARIABLE (ReferringLeaf, second, "WeakPointer(Element)", false) } }) {}
};

// Sets up every case around one target: pointers to the target and to its member, two pointers
// from one element, a pointer in a parameter bank, one from inside the target, and one in an
// element that belongs to no space.
TEST_F (PalvoSDKElementServicesTest, ExternalReferrersAreTheElementsOutsideWhoseAttachedWeakPointersPointIn)
{
    const enginetest::ScopedTestClasses referringClasses ("ElementReferrers",
        { zek::registerClass<ReferringLeafClass> ("ElementTestReferringLeaf") });

    // The root is installed before anything is added, so the referrers appended to it below are
    // already part of the data space when their pointers are set.
    auto* root = install (make<ElementTestNode> ("ElementTestNode", "Root"));
    auto* target = make<ElementTestNode> ("ElementTestNode", "Target");
    root->items.append (target, true);

    auto makeReferrer = [] (const char* className, const char* name) { return make<ReferringLeaf> (className, name); };
    auto* toMember = makeReferrer ("ElementTestReferringLeaf", "ToMember");
    auto* toTarget = makeReferrer ("ElementTestReferringLeaf", "ToTarget");
    auto* bank = make<ParameterBank> ("ParameterBank", "Bank");
    ASSERT_NE (bank, nullptr);
    auto* inside = makeReferrer ("ElementTestReferringLeaf", "Inside");
    root->items.append (toMember, true);
    root->items.append (toTarget, true);
    root->items.append (bank, true);
    target->items.append (inside, true);

    // The member is a value inside target, so pointing at it counts as pointing into target.
    toMember->first.set (&target->member, true);
    toTarget->first.set (target, true);
    toTarget->second.set (&target->member, true);     // met twice, listed once
    // The pointer joins the bank before it gets its target, so it is in the tree when set. That
    // way the bank's absence from the result comes from its being a bank, not from a loose
    // pointer.
    auto* driven = new zek::ObjectWeakPointer();
    bank->previousParameters.append (driven, true);
    driven->set (target, true);                       // a parameter bank is no referrer
    inside->first.set (target, true);                 // inside the element itself

    // A pointer outside every space is not attached: it refers to nothing here.
    std::unique_ptr<ReferringLeaf> detached (makeReferrer ("ElementTestReferringLeaf", "Detached"));
    detached->first.set (target, true);

    std::vector<Element*> referrers;
    target->collectExternalReferrers (referrers);
    // The order is part of the expectation. toTarget points at target itself and comes before
    // toMember, which points at the member, although toMember was appended to the root first. The
    // second pointer of toTarget reaches the member too and adds no further entry.
    EXPECT_EQ (referrers, (std::vector<Element*> { toTarget, toMember }));

    // A pointer moved elsewhere no longer refers.
    toTarget->first.set (nullptr, true);
    // Both pointers have to be reset: this one refers to the member, and as toMember shows, that
    // alone is enough to be listed.
    toTarget->second.set (nullptr, true);
    // Emptied so that the next comparison sees the results of the second call alone.
    referrers.clear();
    target->collectExternalReferrers (referrers);
    EXPECT_EQ (referrers, (std::vector<Element*> { toMember }));

    // The detached leaf still refers to target, so it goes first. The tree follows while
    // referringClasses is still in scope.
    detached.reset();
    service.dataSpace.clear();
}

//==============================================================================
/** A structure holding one real; declared internal in one place. */
class ValueHolder : public zek::Object
{
public:
    ValueHolder()   { value.setParent (this); }
    zek::Real value;
};

class ValueHolderClass : public zek::CppClassOf<ValueHolder, ValueHolderClass>
{ public: ValueHolderClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ValueHolder, value, "Real", false) } }) {} };

/** Variables that an animation may or may not drive. */
class AnimatableLeaf : public Element
{
public:
    // The members have different types, so the list spells out their common base; a braced list of
    // mixed pointers would not deduce one.
    AnimatableLeaf()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &plain, &locked, &fixed, &old, &hidden, &secret, &open,
                                                                   &reals, &texts, &elements })
            variable->setParent (this);
    }

    zek::Real plain, locked, fixed, old, hidden;
    ValueHolder secret, open;
    // In C++ the three lists have the same type. What they hold is told apart by the type string
    // in the class table alone, and that string decides their rows in the test.
    zek::ObjectOwnedVector reals, texts, elements;
};

class AnimatableLeafClass : public zek::CppClassOf<AnimatableLeaf, AnimatableLeafClass>
{
public:
    // Each refused real or structure carries a single mark, either the read-only flag or one
    // attribute, so a failing row points at one rule. The variables plain and open carry none and
    // serve as the counterpart.
    AnimatableLeafClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (AnimatableLeaf, plain, "Real", false),
                          ZEK_VARIABLE (AnimatableLeaf, locked, "Real", true),
                          ZEK_VARIABLE (AnimatableLeaf, fixed, "Real", false, { { "animatable", "false" } }),
                          ZEK_VARIABLE (AnimatableLeaf, old, "Real", false, { { "deprecated", "true" } }),
                          ZEK_VARIABLE (AnimatableLeaf, hidden, "Real", false, { { "visible", "false" } }),
                          ZEK_VARIABLE (AnimatableLeaf, secret, "ElementTestValueHolder", false, { { "internal", "true" } }),
                          ZEK_VARIABLE (AnimatableLeaf, open, "ElementTestValueHolder", false),
                          ZEK_VARIABLE (AnimatableLeaf, reals, "OwnedVector(Real)", false),
                          ZEK_VARIABLE (AnimatableLeaf, texts, "OwnedVector(String)", false),
                          ZEK_VARIABLE (AnimatableLeaf, elements, "OwnedVector(Element)", false) } }) {}
};

TEST_F (PalvoSDKElementServicesTest, AVariableIsAnimatableUnlessItOrAnOwnerForbidsIt)
{
    // The leaf's table refers to ElementTestValueHolder by name, so that class is listed ahead of
    // it.
    const enginetest::ScopedTestClasses animatableClasses ("ElementAnimatables",
        { zek::registerClass<ValueHolderClass> ("ElementTestValueHolder"),
          zek::registerClass<AnimatableLeafClass> ("ElementTestAnimatableLeaf") });

    std::unique_ptr<AnimatableLeaf> leaf (make<AnimatableLeaf> ("ElementTestAnimatableLeaf"));
    ASSERT_NE (leaf, nullptr);
    // Gives the test a variable that is reached through a list item rather than through a member
    // of the leaf.
    auto* holder = make<ElementTestNode> ("ElementTestNode");
    leaf->elements.append (holder, true);

    struct Row { const zek::Object* variable; bool animatable; const char* what; };
    // The two ValueHolder rows show the owner's part: value is declared once, without a mark, yet
    // it is refused below secret, which is internal, and allowed below open. The status row covers
    // a variable that comes from Element's own declaration.
    const Row rows[] =
    {
        { &leaf->plain,        true,  "a plain real" },
        { &leaf->locked,       false, "read-only" },
        { &leaf->fixed,        false, "declared not animatable" },
        { &leaf->old,          false, "deprecated" },
        { &leaf->hidden,       false, "not visible" },
        { &leaf->secret.value, false, "inside an internal structure" },
        { &leaf->open.value,   true,  "inside a plain structure" },
        { &leaf->reals,        true,  "a list of values with components" },
        { &leaf->texts,        false, "a list of texts" },
        { &leaf->elements,     true,  "a list of an abstract class" },
        { &holder->opacity,    true,  "a variable of a list item" },
        { &leaf->status,       false, "the element's read-only status" },
    };

    for (auto& row : rows)
        EXPECT_EQ (Element::isVariableAnimatable (*row.variable), row.animatable) << row.what;
}

//==============================================================================
TEST_F (PalvoSDKElementServicesTest, TrackListsLabelAVariableByTheElementShownAndThePathBelowIt)
{
    // The elements get distinct names, and the member's is set on the next line, so a label built
    // from the wrong element would show. Had the member counted as shown, its row would read "M
    // Opacity" instead of "Node Opacity".
    auto* node = install (make<ElementTestNode> ("ElementTestNode", "Node"));
    node->member.label.set ("M");
    auto* item = make<ElementTestLeaf> ("ElementTestLeaf", "Item");
    node->items.append (item, true);
    auto* held = make<ElementTestLeaf> ("ElementTestLeaf", "Held");
    node->structure.held.set (held, true);
    auto* parameter = make<Parameter> ("Parameter(Real)", "Gain");
    ASSERT_NE (parameter, nullptr);
    ASSERT_NE (parameter->getValue(), nullptr);
    node->items.append (parameter, true);

    auto* cue = dynamic_cast<Element*> (zek::findClass ("TimelineCue")->createObject());
    ASSERT_NE (cue, nullptr);
    // Places the cue two structures below the node, in the pointer named deeper. The expected
    // label names inner, which holds that pointer, and not the pointer itself.
    node->structure.inner.deeper.set (cue, true);

    struct Row { const zek::Object* variable; const char* label; };
    // A label is the name of the element shown, then the path from it in capitalised words: inner
    // lies in structure, giving "Node Structure -> Inner". The path restarts at an element that is
    // not shown, so the opacity of held is "Node Opacity", without the structure, and reads the
    // same as the member's. A parameter's main value adds nothing to the parameter's name.
    const Row rows[] =
    {
        { &item->opacity,              "Item Opacity" },
        { &node->member.opacity,       "Node Opacity" },            // a member is not shown: its owner is
        { &held->opacity,              "Node Opacity" },            // nor is what a structure's pointer holds
        { &node->structure.inner,      "Node Structure -> Inner" },
        { parameter->getValue(),       "Gain" },                    // a parameter's main value
        { &parameter->applyNow,        "Gain Gain" },
        { cue,                         "Node Inner" },              // an animation: its element and its holder's holder
    };

    for (auto& row : rows)
        EXPECT_EQ (Element::getVariableLabel (*row.variable), row.label) << row.label;

    // With no owner there is no element to name, and the variable's own name is the whole label.
    zek::Real loose;
    EXPECT_EQ (Element::getVariableLabel (loose), loose.getName());

    service.dataSpace.clear();
}

/** An element holding a media value that draws its own helpers, after a member element. */
class ElementTestSegmentHolder : public Element
{
public:
    // The two members draw into different logs: the leaf adds to hookCalls, while the segment
    // draws through the renderer. The test below therefore checks both.
    ElementTestSegmentHolder()  { member.setParent (this); segment.setParent (this); }

    ElementTestLeaf member;
    Segment2d segment;
};

class ElementTestSegmentHolderClass : public zek::CppClassOf<ElementTestSegmentHolder, ElementTestSegmentHolderClass>
{
public:
    ElementTestSegmentHolderClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (ElementTestSegmentHolder, member, "ElementTestLeaf", false),
                          ZEK_VARIABLE (ElementTestSegmentHolder, segment, "Segment2d", false) } }) {}
};

// The node's own hook is not called either: no "helpers N" is expected, only the entry of its
// member M.
TEST_F (PalvoSDKElementServicesTest, EachVariableDrawsItsOwnHelpersWithTheSameArguments)
{
    std::unique_ptr<ElementTestNode> node (make<ElementTestNode> ("ElementTestNode", "N"));
    node->member.label.set ("M");
    node->items.append (make<ElementTestLeaf> ("ElementTestLeaf", "Item"), true);    // no variable: not drawn here
    mediatest::RecordingRenderer renderer;

    node->drawVariableBuiltinHelpers (renderer, true);
    // Taking the calls also empties the log, so the expectation after the second draw sees that
    // draw alone.
    EXPECT_EQ (takeCalls(), "helpers M selected");
    node->drawVariableBuiltinHelpers (renderer, false);
    EXPECT_EQ (takeCalls(), "helpers M");
}

TEST_F (PalvoSDKElementServicesTest, AMediaValueVariableDrawsItsHelpersThroughTheOneInterface)
{
    const enginetest::ScopedTestClasses holderClass { "ElementSegmentTests",
        { zek::registerClass<ElementTestSegmentHolderClass> ("ElementTestSegmentHolder") } };

    std::unique_ptr<ElementTestSegmentHolder> holder (make<ElementTestSegmentHolder> ("ElementTestSegmentHolder", "H"));
    ASSERT_NE (holder, nullptr);
    holder->member.label.set ("M");
    // The four coordinates differ from each other, so a swapped axis or end would show in the
    // recorded text. They are exact in binary and print without rounding.
    holder->segment.begin.setVec2 ({ 0.25f, 0.5f });
    holder->segment.end.setVec2 ({ 0.75f, 1.0f });

    // The element's own interface and the value's are one: the value is found as a helpers renderer
    // and draws with the renderer it is given, after the member element, in declaration order.
    zek::Object& value = holder->segment;
    // Starts from the plain Object reference, so the cast has to find the interface at run time,
    // as code that knows a variable only as an object would. Equal addresses show that it is the
    // same base that the static type gives.
    EXPECT_EQ (dynamic_cast<BuiltinHelpersRenderer*> (&value), static_cast<BuiltinHelpersRenderer*> (&holder->segment));

    mediatest::RecordingRenderer renderer;
    holder->drawVariableBuiltinHelpers (renderer, true);
    EXPECT_EQ (takeCalls(), "helpers M selected");
    // The two-component ends are drawn with a third coordinate of 0: begin (0.25, 0.5) becomes
    // "0.25 0.5 0". One line joins the ends, and a point follows at each, begin first.
    EXPECT_EQ (renderer.calls.joinIntoString ("\n"),
               "colour 1 1 1 1\nline 0.25 0.5 0 0.75 1 0\npoint 0.25 0.5 0 3\npoint 0.75 1 0 3\nend");

    // Not selected: the value draws nothing, the member is still asked.
    renderer.calls.clear();
    holder->drawVariableBuiltinHelpers (renderer, false);
    EXPECT_EQ (takeCalls(), "helpers M");
    // takeCalls does not touch the renderer's own log, so that log was cleared before the second
    // draw; otherwise the lines of the selected draw would still be in it.
    EXPECT_TRUE (renderer.calls.isEmpty());
}

} // namespace
} // namespace palvo::elementtest
