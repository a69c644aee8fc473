/*
 * Builds small element trees and checks the order in which visitors reach the nodes, which nodes
 * they skip, and which placement matrix is in force on the way. The trees are made of VisitNode
 * objects created by class name, so one C++ type can play several element kinds, depending on the
 * name its meta-class was registered under. acceptElement starts a walk, and the recording
 * visitors turn it into labels that the tests compare as one string. The fixture registers the
 * classes and installs the placement hook before a test body runs, and removes the hook
 * afterwards.
 */
#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Project/Project.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <glm/gtc/matrix_transform.hpp>

// The layer and stage classes come with their own modules. Until then, these tests stand in for the
// few they need with classes of the same names, registered for one test.

namespace palvo::enginetest
{
namespace
{

/** An element with a member, an owned pointer and an owned vector of elements, and tools. */
class VisitNode : public AnnotatedElement
{
public:
    VisitNode()
    {
        // A new member has to be added here and to the variable list in VisitNodeClassOf, or it
        // lacks a parent or is unknown to the class.
        for (auto* variable : std::initializer_list<zek::Object*> { &child, &items, &placement, &pipeline, &masterScene, &layers })
            variable->setParent (this);
    }

    zek::OwnedPointer<Element> child;
    zek::OwnedVector<Element> items;
    zek::OwnedPointer<zek::Object> placement;
    zek::OwnedPointer<Element> pipeline, masterScene;
    zek::OwnedVector<Element> layers;
};

/** A placement that moves by its offset. */
class TestPlacement : public zek::Object
{
public:
    glm::vec3 offset {};
};

// The template argument is the address of a named array, not its text, so two arrays that both say
// "Element" still give two distinct meta-class types. A string literal cannot be passed directly
// as such an argument, hence the constexpr arrays.
template <const char* base>
class VisitNodeClassOf : public zek::CppClassOf<VisitNode, VisitNodeClassOf<base>>
{
public:
    VisitNodeClassOf()
        : zek::CppClassOf<VisitNode, VisitNodeClassOf<base>> ({ base, false, {},
            { ZEK_VARIABLE (VisitNode, child, "OwnedPointer(Element)", false),
              ZEK_VARIABLE (VisitNode, items, "OwnedVector(Element)", false),
              ZEK_VARIABLE (VisitNode, placement, "OwnedPointer(Object)", false),
              ZEK_VARIABLE (VisitNode, pipeline, "OwnedPointer(Element)", false),
              ZEK_VARIABLE (VisitNode, masterScene, "OwnedPointer(Element)", false),
              ZEK_VARIABLE (VisitNode, layers, "OwnedVector(Element)", false) } })
    {
    }
};

constexpr char annotatedElementName[] = "AnnotatedElement";
using VisitNodeClass = VisitNodeClassOf<annotatedElementName>;

class TestPlacementClass : public zek::CppClassOf<TestPlacement, TestPlacementClass>
{ public: TestPlacementClass() : CppClassOf ({ "Object", false, {}, {} }) {} };

// Fills matrix for a TestPlacement; for another object it returns false and leaves matrix as it
// was. An offset of (0, 2, 0) gives the identity matrix with that offset in its last column.
bool testPlacementMatrix (zek::Object& placement, glm::mat4& matrix)
{
    auto* testPlacement = dynamic_cast<TestPlacement*> (&placement);

    if (testPlacement == nullptr)
        return false;

    matrix = glm::translate (glm::mat4 (1.0f), testPlacement->offset);
    return true;
}

//==============================================================================
class PalvoSDKElementVisitorTest : public EngineModelTest
{
protected:
    PalvoSDKElementVisitorTest()
    {
        // The hook lives at namespace level and outlasts the fixture, so the destructor must
        // remove the same function, or later tests would still get this matrix.
        layerservices::getPlacementMatrix.install (&testPlacementMatrix);
    }

    ~PalvoSDKElementVisitorTest() override
    {
        layerservices::getPlacementMatrix.remove (&testPlacementMatrix);
    }

    /** A node of the class named className, labelled name. */
    static VisitNode* makeNode (const juce::String& className, const juce::String& name,
                                int state = zek::ActivationState::active)
    {
        auto* cls = zek::findClass (className);
        auto* node = cls != nullptr ? dynamic_cast<VisitNode*> (cls->createObject()) : nullptr;

        if (node == nullptr)
        {
            // A fatal ASSERT needs a function returning void, so the failure is noted here and the
            // caller gets null. The tests check their root node for that before using it.
            ADD_FAILURE() << className;
            return nullptr;
        }

        node->label.setValue (name);
        node->activation.setValue (state);
        return node;
    }

    // As a member this is built before the constructor body and destroyed after the destructor
    // body, so the class names can be looked up for the whole of a test.
    const ScopedTestClasses classes { "ElementVisitorTestElements",
                                      { zek::registerClass<VisitNodeClass> ("VisitNode"),
                                        zek::registerClass<TestPlacementClass> ("TestPlacement") } };
};

/** Notes the label of every element it visits. */
class RecordingVisitor : public AllElementVisitor
{
public:
    explicit RecordingVisitor (bool inactiveToo = false) : inactive (inactiveToo) {}

    bool visitsInactiveElements() override          { return inactive; }
    void onElement (Element& element) override      { visited.add (element.label.getValue()); }

    bool inactive;
    juce::StringArray visited;
};

// The same tree is walked twice, first with the default visitor and then with one that asks for
// inactive elements, so the two strings differ by exactly the skipped nodes.
TEST_F (PalvoSDKElementVisitorTest, TheGenericWalkSkipsAnInactiveChildWithItsSubTreeUnlessAskedTo)
{
    std::unique_ptr<VisitNode> root (makeNode ("VisitNode", "root"));
    ASSERT_NE (root, nullptr);

    auto* child = makeNode ("VisitNode", "child");
    root->child.set (child, false);
    root->items.append (makeNode ("VisitNode", "a"), false);
    // underOff is active itself. Its absence from the first walk therefore shows that an inactive
    // parent hides its whole sub-tree, not just its own label.
    auto* off = makeNode ("VisitNode", "off", zek::ActivationState::inactive);
    off->items.append (makeNode ("VisitNode", "underOff"), false);
    root->items.append (off, false);
    // A requested activation does not count as active yet, so the default walk leaves this node
    // out too.
    root->items.append (makeNode ("VisitNode", "requested", zek::ActivationState::activationRequested), false);
    child->items.append (makeNode ("VisitNode", "grandchild"), false);

    auto* tool = dynamic_cast<Element*> (zek::findClass ("DescriptionTool")->createObject());
    ASSERT_NE (tool, nullptr);
    tool->label.setValue ("tool");
    root->tools.append (tool, false);

    RecordingVisitor activeOnly;
    acceptElement (*root, activeOnly);
    // The walk goes depth first: the node itself, its tools, its child with everything below it,
    // then its items. That is why grandchild comes before a, and tool comes first although it was
    // added last.
    EXPECT_EQ (activeOnly.visited.joinIntoString (" "), "root tool child grandchild a");

    RecordingVisitor all (true);
    acceptElement (*root, all);
    EXPECT_EQ (all.visited.joinIntoString (" "), "root tool child grandchild a off underOff requested");
}

TEST_F (PalvoSDKElementVisitorTest, AnElementsKindIsItsNearestListedClass)
{
    struct Case { const char* className; ElementKind kind; };

    // VisitNode is registered with AnnotatedElement as its base, and neither is a kind of its own,
    // so the search climbs to Element. Object is above Element and matches nothing on the way,
    // which gives the Element kind as the fallback; a null class does the same.
    const Case cases[] = {
        { "Element", ElementKind::Element },
        { "AnnotatedElement", ElementKind::Element },
        { "VisitNode", ElementKind::Element },
        { "Tool", ElementKind::Tool },
        { "DescriptionTool", ElementKind::Tool },     // a subclass of Tool
        { "Object", ElementKind::Element },
    };

    for (const auto& c : cases)
    {
        // The ASSERT below leaves the whole test when it fails, so the trace is what tells which
        // class name was being tried.
        SCOPED_TRACE (c.className);
        auto* cls = zek::findClass (c.className);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (getElementKind (cls), c.kind);
    }

    EXPECT_EQ (getElementKind (nullptr), ElementKind::Element);
}

/** Notes which operation each element reached. */
class KindRecorder : public DefaultElementVisitor
{
public:
    void visitElement (Element& element) override   { visited.add ("element:" + element.label.getValue()); visitSubElements (element); }
    // Unlike visitElement this does not go on to the sub-elements, so the walk ends at a tool.
    // visitScene ends it in the same way.
    void visitTool (Element& element) override      { visited.add ("tool:" + element.label.getValue()); }
    // The qualified call runs the base version, which leads on to the tools and the master scene.
    // An unqualified call would come back to this override and never end.
    void visitProject (Element& element) override   { visited.add ("project:" + element.label.getValue()); DefaultElementVisitor::visitProject (element); }
    void visitScene (Element& element) override     { visited.add ("scene:" + element.label.getValue()); }

    juce::StringArray visited;
};

TEST_F (PalvoSDKElementVisitorTest, AProjectVisitsItsToolsThenItsMasterSceneWhateverItsState)
{
    std::unique_ptr<Project> project (dynamic_cast<Project*> (zek::findClass ("Project")->createObject()));
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (getElementKind (project->getClass()), ElementKind::Project);
    project->label.setValue ("project");

    auto* tool = dynamic_cast<Element*> (zek::findClass ("DescriptionTool")->createObject());
    ASSERT_NE (tool, nullptr);
    tool->label.setValue ("tool");
    project->tools.append (tool, false);
    project->masterScene.label.setValue ("show");
    // The generic walk would skip an element in this state. The project visits its master scene
    // all the same, so "scene:show" is expected below.
    project->masterScene.activation.setValue (zek::ActivationState::activationRequested);

    KindRecorder visitor;
    acceptElement (*project, visitor);
    EXPECT_EQ (visitor.visited.joinIntoString (" "), "project:project tool:tool scene:show");

    project.reset();
}

//==============================================================================
/** Notes the world matrix's translation at every plain element. */
class PlacementRecorder : public PlacementAwareElementVisitor
{
public:
    using PlacementAwareElementVisitor::PlacementAwareElementVisitor;

    void visitElement (Element& element) override
    {
        // glm stores matrices by column, so column 3 holds the translation and the vec3 drops its
        // fourth component. The values are taken before going deeper, while the top of the stack
        // is still the one this element sees.
        seen.push_back ({ element.label.getValue(), glm::vec3 (getTop()[3]), getDepth() });
        visitSubElements (element);
    }

    struct Seen { juce::String name; glm::vec3 translation; int depth; };
    std::vector<Seen> seen;
};

// Each stand-in needs a meta-class type of its own: a compiled meta-class has one instance.
constexpr char group3dLayerBase[] = "Element";
constexpr char geometryLayerUserBase[] = "Element";
using Group3dLayerStandInClass = VisitNodeClassOf<group3dLayerBase>;
using GeometryLayerUserStandInClass = VisitNodeClassOf<geometryLayerUserBase>;

TEST_F (PalvoSDKElementVisitorTest, NestedPlacementsMultiplyAndTheStackEndsAsItBegan)
{
    const ScopedTestClasses standIns ("ElementVisitorLayerStandIns",
                                      { zek::registerClass<Group3dLayerStandInClass> ("Group3dLayer"),
                                        zek::registerClass<GeometryLayerUserStandInClass> ("GeometryLayerUser") });

    const auto makePlacement = [] (glm::vec3 offset) {
        auto* placement = new TestPlacement();
        placement->offset = offset;
        return placement;
    };

    std::unique_ptr<VisitNode> outer (makeNode ("Group3dLayer", "outer"));
    ASSERT_NE (outer, nullptr);
    // The kind follows from the registered name. Were it not recognised, the walk would treat
    // outer as a plain element and the placement checks would mean nothing.
    ASSERT_EQ (getElementKind (outer->getClass()), ElementKind::Group3dLayer);
    outer->placement.set (makePlacement ({ 0.0f, 2.0f, 0.0f }), false);

    auto* inner = makeNode ("Group3dLayer", "inner");
    inner->placement.set (makePlacement ({ 1.0f, 0.0f, 0.0f }), false);
    inner->layers.append (makeNode ("VisitNode", "deep"), false);
    outer->layers.append (inner, false);

    // A geometry-layer user whose "placement" is no Placement3d pushes nothing.
    auto* user = makeNode ("GeometryLayerUser", "user");
    // The offset is large and unlike the others, so it would show at once in underUser's
    // translation if it were pushed.
    user->placement.set (makePlacement ({ 5.0f, 5.0f, 5.0f }), false);
    user->items.append (makeNode ("VisitNode", "underUser"), false);
    outer->layers.append (user, false);
    outer->layers.append (makeNode ("VisitNode", "beside"), false);

    // The start matrix moves along z, outer along y and inner along x, so each component of a
    // recorded translation tells which matrix contributed to it.
    const auto start = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, 10.0f));
    PlacementRecorder visitor (start);
    acceptElement (*outer, visitor);

    juce::StringArray names;
    for (auto& seen : visitor.seen)
        names.add (seen.name);
    // outer, inner and user are missing because their kinds do not go through visitElement. This
    // is an ASSERT since the lines below index the list.
    ASSERT_EQ (names.joinIntoString (" "), "deep underUser beside");
    EXPECT_EQ (visitor.seen[0].name, "deep");
    // Start (0, 0, 10), outer (0, 2, 0) and inner (1, 0, 0) add up to (1, 2, 10). The start matrix
    // counts as depth 1, so two placements make 3.
    EXPECT_EQ (visitor.seen[0].translation, glm::vec3 (1.0f, 2.0f, 10.0f));
    EXPECT_EQ (visitor.seen[0].depth, 3);
    EXPECT_EQ (visitor.seen[1].name, "underUser");
    EXPECT_EQ (visitor.seen[1].translation, glm::vec3 (0.0f, 2.0f, 10.0f));
    EXPECT_EQ (visitor.seen[1].depth, 2);
    EXPECT_EQ (visitor.seen[2].name, "beside");
    // Depth 2 again shows that inner's matrix was popped before its siblings were visited.
    EXPECT_EQ (visitor.seen[2].depth, 2);

    EXPECT_EQ (visitor.getDepth(), 1);
    EXPECT_EQ (visitor.getTop(), start);

    outer.reset();
}

} // namespace
} // namespace palvo::enginetest
