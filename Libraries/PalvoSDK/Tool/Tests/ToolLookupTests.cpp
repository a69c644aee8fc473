/*
 * Builds small element trees and checks where the tool functions find, collect and create banks,
 * starting from an element, one of its variables or one of its child vectors. The test classes
 * give each kind of element a vector of children, so a tree can be nested at will. Most trees hang
 * in a document of the rendering service's data space, which the fixture empties at its end;
 * elements outside a document are held by unique_ptr. Creation as an undoable step is checked in
 * an editor's space with its own history, and the last test reads stored banks from text.
 */
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Element/Tests/PresetTestSupport.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/GroupLayer.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Link.h"
#include "PalvoSDK/Tool/ParameterBank.h"
#include "PalvoSDK/Tool/ToolLookup.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/State.h"
#include "Zek/Network/History.h"

namespace palvo::elementtest
{
namespace
{

//==============================================================================
/** An annotated element holding elements; it may stand for another element (getProxiedElement). */
class ToolLookupNode : public AnnotatedElement
{
public:
    // A climb goes from parent to parent, and the vector is one of the steps: without this parent,
    // a child's way up would end at the vector.
    ToolLookupNode()                                { children.setParent (this); }

    zek::OwnedVector<Element> children;
    // Not owned. Null means that the element stands for itself.
    Element* standsFor = nullptr;

    // The method is const but hands out a mutable element, hence the const_cast for the element
    // itself.
    Element* getProxiedElement() const override     { return standsFor != nullptr ? standsFor : const_cast<ToolLookupNode*> (this); }
};

class ToolLookupNodeClass : public zek::CppClassOf<ToolLookupNode, ToolLookupNodeClass>
{
public:
    // Names the base class by its registered name and declares the child vector as a variable,
    // with its type given as a class expression.
    ToolLookupNodeClass()
        : CppClassOf ({ "AnnotatedElement", false, {}, { ZEK_VARIABLE (ToolLookupNode, children, "OwnedVector(Element)", false) } }) {}
};

/** A channel holding elements: an element that bounds the lookups of the elements inside it. */
class ToolLookupChannel : public Channel
{
public:
    // Links the vector to the channel, so that a climb from a child reaches the channel and can
    // stop there.
    ToolLookupChannel()                             { children.setParent (this); }

    zek::OwnedVector<Element> children;
};

class ToolLookupChannelClass : public zek::CppClassOf<ToolLookupChannel, ToolLookupChannelClass>
{
public:
    ToolLookupChannelClass()
        : CppClassOf ({ "Channel", false, {}, { ZEK_VARIABLE (ToolLookupChannel, children, "OwnedVector(Element)", false) } }) {}
};

/** A layer holding layers: a plain one under a name of its own, and registered as the group layer. */
class ToolLookupLayer : public Layer
{
public:
    ToolLookupLayer()                               { layers.setParent (this); }

    zek::OwnedVector<Element> layers;

    // Leaves both flags as the caller set them, so this layer adds no content kind.
    void collectContentKinds (bool&, bool&) override                { }
};

class ToolLookupLayerClass : public zek::CppClassOf<ToolLookupLayer, ToolLookupLayerClass>
{
public:
    // The variable is an "OwnedVector(Element)" although it is named for layers, so the tests can
    // also put a plain leaf in it.
    ToolLookupLayerClass()
        : CppClassOf ({ "Layer", false, {}, { ZEK_VARIABLE (ToolLookupLayer, layers, "OwnedVector(Element)", false) } }) {}
};

/** A scene that holds layers. */
class ToolLookupScene : public Scene
{
public:
    // As in the other test elements, the parent link lets a climb from a layer reach the scene and
    // its tools.
    ToolLookupScene()                               { layers.setParent (this); }

    zek::OwnedVector<Element> layers;
};

class ToolLookupSceneClass : public zek::CppClassOf<ToolLookupScene, ToolLookupSceneClass>
{
public:
    ToolLookupSceneClass()
        : CppClassOf ({ "Scene", false, {}, { ZEK_VARIABLE (ToolLookupScene, layers, "OwnedVector(Element)", false) } }) {}
};

//==============================================================================
/** Documents of test elements in the rendering service's data space; the layer classes registered. */
class PalvoSDKToolLookupTest : public ElementTest
{
protected:
    // The body runs before the member lookupClasses is destroyed, so the elements in the data
    // space go while their classes are still registered.
    ~PalvoSDKToolLookupTest() override
    {
        service.dataSpace.clear();
    }

    /** A new document in the data space holding content. */
    Document* makeDocument (Element* content)
    {
        // The document class is made from a class expression, so it is looked up by text and the
        // new object cast to the C++ type.
        auto* document = dynamic_cast<Document*> (zek::findClass ("Document(Element)")->createObject());
        // The document becomes the root before it gets its content, so the content joins a tree
        // that is already in the data space.
        service.dataSpace.setRootObject (document, true);
        document->content.set (content, true);
        return document;
    }

    // Appends the bank straight to the host's tools instead of calling createTool, so the lookup
    // tests do not depend on the placement rules. The returned pointer is valid as long as the
    // bank stays in that vector.
    static AnimationBank* addBank (AnnotatedElement& host, const char* name)
    {
        auto* bank = make<AnimationBank> ("AnimationBank", name);
        host.tools.append (bank, true);
        return bank;
    }

    // The names given here are the ones the tests pass to make. As a fixture member it is set up
    // before the test body runs.
    const enginetest::ScopedTestClasses lookupClasses { "ToolLookupTests",
        { zek::registerClass<ToolLookupNodeClass> ("ToolLookupNode"),
          zek::registerClass<ToolLookupChannelClass> ("ToolLookupChannel"),
          zek::registerClass<ToolLookupLayerClass> ("ToolLookupLayer"),
          zek::registerClass<ToolLookupSceneClass> ("ToolLookupScene") } };
};

TEST_F (PalvoSDKToolLookupTest, FindToolClimbsToTheEnclosingScenesBankButNeverPastTheRoot)
{
    // Document -> Top (bank) -> Channel (the lookup root) -> Scene (bank) -> Layer -> Leaf
    auto* top = make<ToolLookupNode> ("ToolLookupNode", "Top");
    makeDocument (top);
    auto* channel = make<ToolLookupChannel> ("ToolLookupChannel", "Channel");
    top->children.append (channel, true);
    auto* scene = make<ToolLookupScene> ("ToolLookupScene", "Scene");
    channel->children.append (scene, true);
    auto* layer = make<ToolLookupLayer> ("ToolLookupLayer", "Layer");
    scene->layers.append (layer, true);
    auto* leaf = make<ElementTestLeaf> ("ElementTestLeaf", "Leaf");
    layer->layers.append (leaf, true);

    auto* topBank = addBank (*top, "TopBank");
    auto* sceneBank = addBank (*scene, "SceneBank");
    auto* animations = AnimationBank::getStaticClass();

    // The leaf is not annotated, so the climb passes it and gives the layer. A vector leads to the
    // element that holds it, and an annotated element as the start is its own answer, as the scene
    // shows.
    EXPECT_EQ (findAnnotatedElementAbove (leaf), layer);
    EXPECT_EQ (findAnnotatedElementAbove (&layer->layers), layer);
    EXPECT_EQ (findAnnotatedElementAbove (scene), scene);

    // The climb visits the layer, which has no bank, then the scene, which has one. The top's
    // bank, further out, is not reached. The next line starts from a variable of the leaf and
    // takes the same way.
    EXPECT_EQ (findTool (leaf, animations), sceneBank);
    EXPECT_EQ (findTool (&leaf->opacity, animations), sceneBank);
    EXPECT_EQ (findTool (leaf, Bank::getStaticClass()), sceneBank) << "a bank of a derived class matches";
    EXPECT_EQ (findTool<AnimationBank> (leaf), sceneBank);
    // With nearestOnly just the first annotated element is asked. From the leaf that is the layer,
    // without tools; from the scene it is the scene itself, with its bank.
    EXPECT_EQ (findTool (leaf, animations, ToolReach::nearestOnly), nullptr);
    EXPECT_EQ (findTool (scene, animations, ToolReach::nearestOnly), sceneBank);
    // No link bank exists in the tree, so the climb ends without a match. A null start and a null
    // class also give null rather than fail.
    EXPECT_EQ (findTool (leaf, LinkBank::getStaticClass()), nullptr);
    EXPECT_EQ (findTool (nullptr, animations), nullptr);
    EXPECT_EQ (findTool (leaf, nullptr), nullptr);

    // Collecting goes on past the root while there are annotated elements.
    EXPECT_EQ (collectTools (leaf, animations), (std::vector<Tool*> { sceneBank, topBank }));
    // The reach limits collecting as it limits finding: from the leaf only the layer is asked,
    // which gives an empty list, not a null entry.
    EXPECT_EQ (collectTools (leaf, animations, ToolReach::nearestOnly), std::vector<Tool*>());
    EXPECT_EQ (collectTools (scene, animations, ToolReach::nearestOnly), std::vector<Tool*> { sceneBank });
    EXPECT_TRUE (collectTools (leaf, nullptr).empty());

    // Without the scene's bank the walk stops at the channel: the top's bank lies beyond the root.
    scene->tools.remove (sceneBank, true);
    // The leaf's climb now passes the layer and the scene and ends at the channel. From the top
    // itself the same bank is found, so it is the channel between them that hides it. Collecting
    // does cross the channel and returns the top's bank.
    EXPECT_EQ (findTool (leaf, animations), nullptr);
    EXPECT_EQ (findTool (top, animations), topBank);
    EXPECT_EQ (collectTools (leaf, animations), std::vector<Tool*> { topBank });
}

// Checks that a bank which is not editable is passed over as if it were absent, both among the
// tools of one element and on the way up.
TEST_F (PalvoSDKToolLookupTest, EditableOnlyPassesOverAnInactiveBankAndGoesOn)
{
    auto* scene = make<ToolLookupScene> ("ToolLookupScene", "Scene");
    makeDocument (scene);
    auto* layer = make<ToolLookupLayer> ("ToolLookupLayer", "Layer");
    scene->layers.append (layer, true);

    auto* locked = addBank (*layer, "Locked");
    auto* sceneBank = addBank (*scene, "SceneBank");
    // Only the bank on the layer is made inactive; the one on the scene keeps its default state.
    locked->editable.setValue (zek::ActivationState::inactive);

    // Without an editability argument the bank's state does not matter, so the nearest one wins
    // even though it is locked.
    EXPECT_EQ (findTool (layer, AnimationBank::getStaticClass()), locked);
    EXPECT_EQ (findTool (layer, AnimationBank::getStaticClass(), ToolReach::upToRoot, ToolEditability::editableOnly), sceneBank);
    // The filter does not widen the reach: the layer's bank is refused, and nearestOnly forbids
    // going on to the scene.
    EXPECT_EQ (findTool (layer, AnimationBank::getStaticClass(), ToolReach::nearestOnly, ToolEditability::editableOnly), nullptr);
    EXPECT_EQ (collectTools (layer, AnimationBank::getStaticClass(), ToolReach::upToRoot, ToolEditability::editableOnly),
               std::vector<Tool*> { sceneBank });

    // A second, editable bank on the same element is the one found.
    auto* open = addBank (*layer, "Open");
    // "Open" comes after "Locked" in the layer's tools, so the search must look at further banks
    // of an element after refusing one, before it climbs.
    EXPECT_EQ (findTool (layer, AnimationBank::getStaticClass(), ToolReach::upToRoot, ToolEditability::editableOnly), open);
}

// Checks the host chosen for a new tool for each combination in the table, then that the bank
// classes bring their own placement when a caller gives none.
TEST_F (PalvoSDKToolLookupTest, NewBanksLandOnTheNearestContentElementOrOnTheDocumentRoot)
{
    // Document -> Compo -> GroupLayer -> Layer -> Leaf, and a scene beside in the group.
    auto* compo = make<Compo> ("Compo", "Compo");
    makeDocument (compo);
    auto* group = make<GroupLayer> ("GroupLayer", "Group");
    compo->layers.append (group, true);
    auto* layer = make<ToolLookupLayer> ("ToolLookupLayer", "Layer");
    group->layers.append (layer, true);
    auto* leaf = make<ElementTestLeaf> ("ElementTestLeaf", "Leaf");
    layer->layers.append (leaf, true);
    auto* scene = make<ToolLookupScene> ("ToolLookupScene", "Scene");
    group->layers.append (scene, true);
    auto* inScene = make<ToolLookupLayer> ("ToolLookupLayer", "InScene");
    scene->layers.append (inScene, true);

    // One case: the start, the two arguments of findToolHost and the element whose tools vector
    // must come back. The text names the case in a failure.
    struct Row { const char* what; zek::Object* from; ToolReach reach; ToolPlacement placement; AnnotatedElement* host; };
    const Row rows[] =
    {
        { "content: the group layer",      leaf,    ToolReach::upToRoot,    ToolPlacement::nearestContent, group },
        { "content: the scene",            inScene, ToolReach::upToRoot,    ToolPlacement::nearestContent, scene },
        { "content: the composition",      compo,   ToolReach::upToRoot,    ToolPlacement::nearestContent, compo },
        { "root: the document's content",  leaf,    ToolReach::upToRoot,    ToolPlacement::documentRoot,   compo },
        { "nearest: the layer",            leaf,    ToolReach::nearestOnly, ToolPlacement::documentRoot,   layer },
    };

    // The host is returned as a tools vector, not as an element, so its address is compared with
    // that of the expected element's vector.
    for (auto& row : rows)
        EXPECT_EQ (findToolHost (row.from, row.reach, row.placement), &row.host->tools) << row.what;

    // A null start has no host, even for the document's root.
    EXPECT_EQ (findToolHost (nullptr, ToolReach::upToRoot, ToolPlacement::documentRoot), nullptr);

    // The animation bank goes to the group layer, once; the parameter and link banks to the root.
    auto* animations = findOrCreateTool<AnimationBank> (leaf);
    ASSERT_NE (animations, nullptr);
    // From the leaf the plain layer is passed over, and the group layer takes the bank as the
    // nearest content element.
    EXPECT_EQ (animations->getParent(), &group->tools);
    // The second call climbs from the leaf, meets the bank on the group and returns that same
    // object. The count below shows that no second one was added.
    EXPECT_EQ (findOrCreateTool<AnimationBank> (leaf), animations);
    EXPECT_EQ (group->tools.getNumElements(), 1);

    auto* parameters = findOrCreateTool<ParameterBank> (leaf);
    ASSERT_NE (parameters, nullptr);
    // From the same leaf this bank lands higher than the animation bank: the class of the tool
    // decides the placement, and here it is the document's content.
    EXPECT_EQ (parameters->getParent(), &compo->tools);
    auto* links = findOrCreateTool<LinkBank> (leaf);
    ASSERT_NE (links, nullptr);
    EXPECT_EQ (links->getParent(), &compo->tools);

    // Asked to stay near, the bank goes on the element itself.
    auto* near = findOrCreateTool<AnimationBank> (inScene, ToolReach::nearestOnly);
    ASSERT_NE (near, nullptr);
    // The group further out already holds an animation bank, but nearestOnly does not look there,
    // so a new bank is made on the layer.
    EXPECT_EQ (near->getParent(), &inScene->tools);
}

// Checks that new tools go to the element returned by getProxiedElement, as long as that element
// can hold tools.
TEST_F (PalvoSDKToolLookupTest, AnElementThatStandsForAnotherHandsItsNewToolsOver)
{
    auto* top = make<ToolLookupNode> ("ToolLookupNode", "Top");
    makeDocument (top);
    auto* stand = make<ToolLookupNode> ("ToolLookupNode", "Stand");
    top->children.append (stand, true);
    auto* target = make<ToolLookupNode> ("ToolLookupNode", "Target");
    top->children.append (target, true);
    stand->standsFor = target;

    EXPECT_EQ (findToolHost (stand, ToolReach::nearestOnly, ToolPlacement::nearestContent), &target->tools);

    // An element that stands for one that holds no tools keeps them.
    auto* plain = make<ElementTestLeaf> ("ElementTestLeaf", "Plain");
    top->children.append (plain, true);
    stand->standsFor = plain;
    EXPECT_EQ (findToolHost (stand, ToolReach::nearestOnly, ToolPlacement::nearestContent), &stand->tools);
}

// Checks that a failed creation gives null and leaves the tools of the elements involved empty.
TEST_F (PalvoSDKToolLookupTest, CreatingWithoutAHostOrAToolClassMakesNothing)
{
    // Nothing annotated above: no host, no tool.
    std::unique_ptr<ElementTestLeaf> loose (make<ElementTestLeaf> ("ElementTestLeaf", "Loose"));
    EXPECT_EQ (findToolHost (loose.get(), ToolReach::upToRoot, ToolPlacement::documentRoot), nullptr);
    // Creation needs a host first. Without one, both the plain creation and the one that searches
    // before it give null.
    EXPECT_EQ (createTool (loose.get(), AnimationBank::getStaticClass()), nullptr);
    EXPECT_EQ (findOrCreateTool (loose.get(), AnimationBank::getStaticClass()), nullptr);

    // Under an annotated element that is no document content and no root the placement near the
    // content finds nothing either.
    std::unique_ptr<ToolLookupNode> holder (make<ToolLookupNode> ("ToolLookupNode", "Holder"));
    auto* inner = make<ToolLookupNode> ("ToolLookupNode", "Inner");
    holder->children.append (inner, true);
    // Both placements fail in a tree without a document: the animation bank finds no content
    // element, the parameter bank no document root.
    EXPECT_EQ (createTool (inner, AnimationBank::getStaticClass()), nullptr);
    EXPECT_EQ (createTool (inner, ParameterBank::getStaticClass()), nullptr);
    // A sum of zero shows that neither element received a tool on the way to the failures above.
    EXPECT_EQ (holder->tools.getNumElements() + inner->tools.getNumElements(), 0);

    // An abstract class or one that is no tool makes nothing.
    auto* top = make<ToolLookupNode> ("ToolLookupNode", "Top");
    makeDocument (top);
    // Top is the content of a document and could take a tool, so these three failures come from
    // the class alone: an abstract one, one that is no tool, and null.
    EXPECT_EQ (createTool (top, Bank::getStaticClass()), nullptr);
    EXPECT_EQ (createTool (top, ToolLookupNodeClass::getInstance()), nullptr);
    EXPECT_EQ (createTool (top, nullptr), nullptr);
    EXPECT_EQ (top->tools.getNumElements(), 0);
}

//==============================================================================
/** The same documents in an editor's space, whose transactions go into its history. */
class PalvoSDKToolCreationTest : public PalvoSDKToolLookupTest
{
protected:
    // Transactions are switched off before the space is cleared, so that clearing is not recorded
    // as a further step. It also happens before the members receiver and editor are destroyed, as
    // the space was given a pointer to the receiver.
    ~PalvoSDKToolCreationTest() override
    {
        editor.space.disableTransactions();
        editor.space.clear();
    }

    // Declared before the editor, so the class is registered before the editor is constructed and
    // stays so until after the editor is destroyed.
    const enginetest::ScopedTestClasses editorClasses { "ToolCreationTests",
        { zek::registerClass<presettest::PresetUserInterfaceClass> ("PresetUserInterface") } };

    presettest::PresetUserInterface editor;
    zek::StoreMessageProcessor receiver;
};

TEST_F (PalvoSDKToolCreationTest, CreatingABankIsOneUndoableStepNamedAfterItsClass)
{
    // Makes the editor the current service for this scope, so that code asking for the current
    // service meets the editor and not the rendering service.
    const zek::Service::ScopedCurrent onEditor { &editor };

    // The tree is built by hand because makeDocument puts its document into the rendering
    // service's space, which has no part in this history.
    auto* document = dynamic_cast<Document*> (zek::findClass ("Document(Element)")->createObject());
    editor.space.setRootObject (document, true);
    auto* top = make<ToolLookupNode> ("ToolLookupNode", "Top");
    document->content.set (top, true);
    auto* layer = make<ToolLookupLayer> ("ToolLookupLayer", "Layer");
    top->children.append (layer, true);

    // The tree is complete before the history is cleared and transactions begin, so its
    // construction is no step and the position counts from zero.
    editor.history.clear ("Open");
    editor.space.enableTransactions (&receiver);

    auto* bank = createTool (layer, AnimationBank::getStaticClass());
    ASSERT_NE (bank, nullptr);
    EXPECT_EQ (bank->getParent(), &top->tools);
    // Position 1 means that the creation made exactly one step, whatever changes it consists of.
    ASSERT_EQ (editor.history.getPosition(), 1);
    // The text ends in the class's friendly name, "Animations", and not in the class name
    // AnimationBank.
    EXPECT_EQ (editor.history.getTransactionText (1), "Create Animations");

    editor.history.undo();
    EXPECT_EQ (top->tools.getNumElements(), 0);

    editor.history.redo();
    ASSERT_EQ (top->tools.getNumElements(), 1);
    // After the undo the earlier pointer is not used again: the restored tool is checked by its
    // type, since redo may bring back another object.
    EXPECT_NE (dynamic_cast<AnimationBank*> (top->tools.getElement (0)), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKToolLookupTest, AStoredEditionModeOfABankIsSkippedWithoutAWord)
{
    // Each bank class goes through the same two readings, one that must be silent and one that
    // must report.
    for (auto* className : { "AnimationBank", "ParameterBank", "LinkBank" })
    {
        SCOPED_TRACE (className);
        // The previous pass ends with a report on purpose, so the list is emptied before the
        // silent reading is checked.
        reports.clear();
        auto& context = service.getExecutionContext();
        // Gives a text such as 'AnimationBank {label = "B", editionMode = 1}, an object's stored
        // form with its class name in front.
        auto state = zek::State::readFromText (context, juce::String ("'") + className + " {label = \"B\", editionMode = 1}", "test");
        ASSERT_NE (state, nullptr);

        std::unique_ptr<zek::Object> object (zek::createObjectFromState (context, state, false, nullptr));
        auto* bank = dynamic_cast<Bank*> (object.get());
        ASSERT_NE (bank, nullptr);
        // The label shows that the variables beside the skipped one are still read.
        EXPECT_EQ (bank->label.get(), "B");
        // The name is skipped without there being a variable for it, so the silence does not come
        // from a successful assignment.
        EXPECT_EQ (bank->findVariable ("editionMode"), nullptr);
        EXPECT_EQ (reports.joinIntoString ("\n"), "");

        // Any other unknown name is still reported.
        auto unknown = zek::State::readFromText (context, juce::String ("'") + className + " {noSuchVariable = 1}", "test");
        // The report is made while the object is created from the state; the object itself is held
        // just so that it is deleted.
        std::unique_ptr<zek::Object> reported (zek::createObjectFromState (context, unknown, false, nullptr));
        EXPECT_TRUE (reports.joinIntoString ("\n").contains ("noSuchVariable"));
    }
}

} // namespace
} // namespace palvo::elementtest
