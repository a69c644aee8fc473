#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Type/Canvas.h"

namespace palvo::elementtest
{
namespace
{

using PalvoSDKElementBaseTest = ElementTest;

/** Records the variables an editability answer declares. */
struct RecordingDeclarator : public zek::VariableDependenciesDeclarator
{
    void declareDependency (zek::Object& variable) override    { declared.push_back (&variable); }
    std::vector<zek::Object*> declared;
};

TEST_F (PalvoSDKElementBaseTest, TheSubElementListNamesEveryHolderOnceAndLooksOneStructureLevelDown)
{
    std::unique_ptr<ElementTestNode> node (make<ElementTestNode> ("ElementTestNode"));
    ASSERT_NE (node, nullptr);

    struct Row { zek::Object* variable; SubElementKind kind; bool updateSubTree; };
    const Row expected[] =
    {
        { &node->member,           SubElementKind::member,       true },
        { &node->single,           SubElementKind::ownedPointer, true },
        { &node->items,            SubElementKind::ownedVector,  true },
        { &node->hidden,           SubElementKind::ownedVector,  false },
        { &node->byName,           SubElementKind::map,          true },
        { &node->structure.held,   SubElementKind::ownedPointer, true },
    };

    const auto& list = node->getSubElements();
    ASSERT_EQ (list.size(), std::size (expected));

    for (size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ (list[i].variable, expected[i].variable) << i;
        EXPECT_EQ (list[i].kind, expected[i].kind) << i;
        EXPECT_EQ (list[i].updateSubTree, expected[i].updateSubTree) << i;
    }

    // A structure inside the structure, a plain value and the element's own variables hold nothing.
    for (auto* variable : std::initializer_list<zek::Object*> { &node->structure.inner.deeper, &node->count, &node->preset, &node->label })
        EXPECT_EQ (node->findSubElementKind (*variable), SubElementKind::none);

    EXPECT_EQ (&node->getSubElements(), &list);    // built once

    std::unique_ptr<ElementTestLeaf> leaf (make<ElementTestLeaf> ("ElementTestLeaf"));
    EXPECT_TRUE (leaf->getSubElements().empty());

    // The walk reaches what the holders hold now, in list order.
    node->single.set (make<ElementTestLeaf> ("ElementTestLeaf", "P"), true);
    node->items.append (make<ElementTestLeaf> ("ElementTestLeaf", "I1"), true);
    node->items.append (make<ElementTestLeaf> ("ElementTestLeaf", "I2"), true);
    node->hidden.append (make<ElementTestLeaf> ("ElementTestLeaf", "H"), true);
    node->structure.held.set (make<ElementTestLeaf> ("ElementTestLeaf", "S"), true);
    node->member.label.set ("M");

    juce::StringArray visited;
    node->forEachSubElement ([&] (Element& sub) { visited.add (sub.getName()); });
    EXPECT_EQ (visited.joinIntoString (","), "M,P,I1,I2,H,S");

    // A map's values are walked too, a small map and one larger than the walk's own room alike.
    for (int count : { 2, 40 })
    {
        node->byName.clear (true);

        for (int i = 0; i < count; ++i)
            node->byName.set (new zek::StringObject ("k" + juce::String (i)), make<ElementTestLeaf> ("ElementTestLeaf", "V" + juce::String (i)), true);

        juce::StringArray values;
        node->forEachSubElement ([&] (Element& sub) { if (sub.getName().startsWith ("V")) values.add (sub.getName()); });
        values.sortNatural();
        EXPECT_EQ (values.size(), count);
        EXPECT_EQ (values[count - 1], "V" + juce::String (count - 1));
    }

    node->byName.clear (true);
}

TEST_F (PalvoSDKElementBaseTest, ColoursIntensityAndTheNearestElementOfMediaValues)
{
    std::unique_ptr<ElementTestNode> node (make<ElementTestNode> ("ElementTestNode"));
    auto* item = make<ElementTestLeaf> ("ElementTestLeaf");
    node->items.append (item, true);
    auto* held = make<ElementTestLeaf> ("ElementTestLeaf");
    node->single.set (held, true);

    EXPECT_EQ (node->member.getDisplayColour(), juce::Colours::red);    // the owner's colour
    EXPECT_EQ (held->getDisplayColour(), juce::Colours::red);
    EXPECT_EQ (item->getDisplayColour(), juce::Colours::white);         // a list item is white

    std::unique_ptr<ElementTestLeaf> parentless (make<ElementTestLeaf> ("ElementTestLeaf"));
    EXPECT_EQ (parentless->getDisplayColour(), juce::Colours::white);

    // "opacity" that is no Percentage does not count; a Percentage "intensity" does.
    EXPECT_EQ (node->getIntensityVariable(), nullptr);
    std::unique_ptr<ElementTestLit> lit (make<ElementTestLit> ("ElementTestLit"));
    EXPECT_EQ (lit->getIntensityVariable(), &lit->intensity);

    // The media values' lookup of the nearest element finds the element itself.
    EXPECT_EQ (findElement (node->opacity), node.get());
    EXPECT_EQ (findElement (node->structure.inner.deeper), node.get());
    EXPECT_EQ (findElement (*item), node.get());
}

TEST_F (PalvoSDKElementBaseTest, StateVariablesFollowTheParentsEditabilityOtherVariablesTheirOwn)
{
    std::unique_ptr<ElementTestNode> node (make<ElementTestNode> ("ElementTestNode"));
    auto* held = make<ElementTestLeaf> ("ElementTestLeaf");
    node->single.set (held, true);
    node->editable.setValue (zek::ActivationState::inactive);

    RecordingDeclarator declarator;

    // A root's state variables are always editable; its other variables follow its own switch.
    EXPECT_TRUE (node->isVariableEditable (node->solo, declarator));
    EXPECT_TRUE (node->isVariableEditable (node->activation, declarator));
    EXPECT_FALSE (node->isVariableEditable (node->label, declarator));

    // A child's state variables follow the parent's switch, and the answer declares it.
    declarator.declared.clear();
    EXPECT_FALSE (node->member.isVariableEditable (node->member.solo, declarator));
    EXPECT_EQ (declarator.declared, std::vector<zek::Object*> { &node->editable });
    EXPECT_TRUE (node->member.isVariableEditable (node->member.label, declarator));

    node->editable.setValue (zek::ActivationState::active);
    EXPECT_TRUE (node->member.isVariableEditable (node->member.solo, declarator));

    // An owned pointer's editability also needs its target's.
    EXPECT_TRUE (node->isVariableEditable (node->single, declarator));
    held->editable.setValue (zek::ActivationState::inactive);
    EXPECT_FALSE (node->isVariableEditable (node->single, declarator));
}

TEST_F (PalvoSDKElementBaseTest, EditabilityIsPassedDownButAUsersOffIsKept)
{
    auto* node = install (make<ElementTestNode> ("ElementTestNode"));
    auto* first = make<ElementTestLeaf> ("ElementTestLeaf");
    auto* second = make<ElementTestLeaf> ("ElementTestLeaf");
    node->items.append (first, true);
    node->items.append (second, true);
    second->editable.setValue (zek::ActivationState::inactive);

    node->editable.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (node->member.editable.getValue(), zek::ActivationState::activationRequested);
    EXPECT_EQ (first->editable.getValue(), zek::ActivationState::activationRequested);
    EXPECT_EQ (second->editable.getValue(), zek::ActivationState::inactive);

    node->editable.setValue (zek::ActivationState::active);
    EXPECT_EQ (node->member.editable.getValue(), zek::ActivationState::active);
    EXPECT_EQ (first->editable.getValue(), zek::ActivationState::active);
    EXPECT_EQ (second->editable.getValue(), zek::ActivationState::inactive);
}

TEST_F (PalvoSDKElementBaseTest, GuardsTellTheRenderingServiceAndTheUserInterfaceApart)
{
    EXPECT_TRUE (isRunningInRenderingService());
    EXPECT_FALSE (isRunningInUserInterface());

    zek::Service userInterface ("userinterface");
    {
        const zek::Service::ScopedCurrent onUserInterface (&userInterface);
        EXPECT_FALSE (isRunningInRenderingService());
        EXPECT_TRUE (isRunningInUserInterface());
    }

    zek::Service other ("console");
    const zek::Service::ScopedCurrent onOther (&other);
    EXPECT_FALSE (isRunningInRenderingService());
    EXPECT_FALSE (isRunningInUserInterface());
}

TEST_F (PalvoSDKElementBaseTest, AnElementFindsItsEngineAndContextsAndItsUserItemRole)
{
    auto* node = install (make<ElementTestNode> ("ElementTestNode"));
    auto* item = make<ElementTestLeaf> ("ElementTestLeaf");
    node->items.append (item, true);

    EXPECT_EQ (node->getEngine(), engine);
    EXPECT_EQ (node->member.getEngine(), engine);
    EXPECT_EQ (node->member.getRenderingContext(), &engine->renderingContext);
    EXPECT_EQ (item->getFrameInformation(), &engine->renderingContext.frameInformation);
    EXPECT_EQ (node->member.getParentElement(), node);
    EXPECT_EQ (node->member.getRootElement(), nullptr);    // neither in a document nor in a local space

    EXPECT_TRUE (node->isUserItem());       // the root of its space
    EXPECT_TRUE (item->isUserItem());       // a list item
    EXPECT_FALSE (node->member.isUserItem());
    std::unique_ptr<ElementTestLeaf> parentless (make<ElementTestLeaf> ("ElementTestLeaf"));
    EXPECT_FALSE (parentless->isUserItem());
}

/** A holder of one element whose class counts how often the variables of a holder are looked at. */
class ElementTestCountingHolder : public zek::Object
{
public:
    ElementTestCountingHolder()     { content.setParent (this); }
    zek::ObjectOwnedPointer content;
};

class ElementTestCountingHolderClass : public zek::CppClassOf<ElementTestCountingHolder, ElementTestCountingHolderClass>
{
public:
    ElementTestCountingHolderClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ElementTestCountingHolder, content, "ObjectOwnedPointer", false) } }) {}

    zek::Object* getVariable (zek::Object& object, int index) override
    {
        ++lookups;
        return CppClassOf::getVariable (object, index);
    }

    static inline int lookups = 0;
};

TEST_F (PalvoSDKElementBaseTest, AnElementOutsideAnyEngineSearchesForOneOnceNotOnceALevel)
{
    const enginetest::ScopedTestClasses holderClasses { "ElementBaseTests",
        { zek::registerClass<ElementTestCountingHolderClass> ("ElementTestCountingHolder") } };
    auto* holderClass = zek::findClass ("ElementTestCountingHolder");
    ASSERT_NE (holderClass, nullptr);
    std::unique_ptr<ElementTestCountingHolder> holder (dynamic_cast<ElementTestCountingHolder*> (holderClass->createObject()));
    ASSERT_NE (holder, nullptr);

    // A chain of nested elements, held by an object that no engine knows, on a service without one.
    constexpr int depth = 24;
    auto* top = make<ElementTestNode> ("ElementTestNode");
    holder->content.set (top, true);
    auto* deepest = top;

    for (int i = 1; i < depth; ++i)
    {
        auto* next = make<ElementTestNode> ("ElementTestNode");
        deepest->single.set (next, true);
        deepest = next;
    }

    zek::Service console ("console");
    const zek::Service::ScopedCurrent onConsole (&console);

    // The holder's variables are looked at by the questions of the deepest element as often as by
    // those of the top one: one walk up the owners each, not one for every element above (which
    // costs a deep tree the square of its depth at every question).
    const auto countLookups = [] (Element& element)
    {
        ElementTestCountingHolderClass::lookups = 0;
        EXPECT_EQ (element.getEngine(), nullptr);
        EXPECT_EQ (element.getFrameNumber(), 0);
        return ElementTestCountingHolderClass::lookups;
    };

    const auto atTop = countLookups (*top);
    EXPECT_GT (atTop, 0);
    EXPECT_EQ (countLookups (*deepest), atTop);
}

TEST_F (PalvoSDKElementBaseTest, ADuplicateCopiesTheValuesUnderNewIdentifiers)
{
    auto* node = install (make<ElementTestNode> ("ElementTestNode", "Original"));
    auto* item = make<ElementTestLeaf> ("ElementTestLeaf", "Item");
    node->items.append (item, true);
    node->count.setValue (7);

    auto* holder = make<ElementTestNode> ("ElementTestNode", "Holder");
    node->single.set (holder, true);

    auto* copy = Element::duplicateElement (*node, &holder->items);
    ASSERT_NE (copy, nullptr);
    holder->items.append (copy, true);

    auto* typed = dynamic_cast<ElementTestNode*> (copy);
    ASSERT_NE (typed, nullptr);
    EXPECT_NE (typed, node);
    EXPECT_EQ (typed->label.get(), "Original");
    EXPECT_EQ (typed->count.getValue(), 7);
    ASSERT_EQ (typed->items.getNumElements(), 1);
    auto* copiedItem = dynamic_cast<Element*> (typed->items.getElement (0));
    EXPECT_EQ (copiedItem->getName(), "Item");
    EXPECT_NE (copiedItem->getUid(), item->getUid());
    EXPECT_NE (typed->getUid(), node->getUid());
}

} // namespace
} // namespace palvo::elementtest
