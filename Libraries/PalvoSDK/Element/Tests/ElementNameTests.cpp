/*
 * Checks the texts an element shows for itself: its own name, the arrow-joined path of names from
 * the outermost element down to it, and the shortened form of that path. The tests build small
 * trees by hand, some below a document set as root of the service's data space and some held by a
 * unique_ptr, and compare the resulting strings. Two local subclasses change one getter each, and
 * their classes are registered only for the test that needs them.
 */
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Reference/FileReference.h"

namespace palvo::elementtest
{
namespace
{

using PalvoSDKElementNameTest = ElementTest;

TEST_F (PalvoSDKElementNameTest, NamesComeFromTheLabelTheDocumentTheDeclarationOrThePreset)
{
    auto* documentClass = zek::findClass ("Document(Element)");
    ASSERT_NE (documentClass, nullptr);
    auto* document = dynamic_cast<Document*> (documentClass->createObject());
    ASSERT_NE (document, nullptr);
    document->name.set ("Doc");
    service.dataSpace.setRootObject (document, true);
    auto* content = make<ElementTestNode> ("ElementTestNode");
    document->content.set (content, true);

    EXPECT_EQ (content->getName(), "Doc");                  // a document's content
    EXPECT_EQ (content->member.getName(), "Member");        // a declared variable
    content->label.set ("Mine");
    EXPECT_EQ (content->getName(), "Mine");                 // the label wins, also there

    // With no label and no document directly above it, the item falls back to its class:
    // "ElementTestLeaf", shown as separate words.
    auto* item = make<ElementTestLeaf> ("ElementTestLeaf");
    content->items.append (item, true);
    EXPECT_EQ (item->getName(), "Element Test Leaf");
    item->preset.presetName.set ("Default");
    EXPECT_EQ (item->getName(), "Element Test Leaf");       // "Default" names nothing
    item->preset.presetName.set ("Warm");
    EXPECT_EQ (item->getName(), "Warm");

    auto* defaultInstance = dynamic_cast<Element*> (zek::findClass ("ElementTestLeaf")->getDefaultObject());
    ASSERT_NE (defaultInstance, nullptr);
    EXPECT_EQ (defaultInstance->getName(), "Element Test Leaf Default Object");

}

/** An element that another one stands for in paths: its member. */
class ProxyingNode : public ElementTestNode
{
public:
    // The method is const but hands out a changeable pointer, so the cast takes the const off. The
    // member lies inside the node, so a caller must not delete it.
    Element* getProxiedElement() const override     { return const_cast<ElementTestLeaf*> (&member); }
};

class ProxyingNodeClass : public zek::CppClassOf<ProxyingNode, ProxyingNodeClass>
{ public: ProxyingNodeClass() : CppClassOf ({ "ElementTestNode", false, {}, {} }) {} };

TEST_F (PalvoSDKElementNameTest, PathsJoinNamesAndShortenFromTheLeftByWholeSegments)
{
    std::unique_ptr<ElementTestNode> a (make<ElementTestNode> ("ElementTestNode", "A"));
    auto* b = make<ElementTestNode> ("ElementTestNode", "B");
    a->single.set (b, true);
    b->member.label.set ("C");
    EXPECT_EQ (b->member.getPath(), "A -> B -> C");

    struct Row { int maxLength; const char* expected; };
    // The full path has 11 characters, so 11 still fits and 10 drops "A". "B -> C" has 6, so 5
    // drops "B" as well. A limit of -1 cuts nothing, and the last segment stays even at 0.
    const Row rows[] =
    {
        { -1, "A -> B -> C" },
        { 11, "A -> B -> C" },
        { 10, "B -> C" },
        { 6,  "B -> C" },
        { 5,  "C" },
        { 0,  "C" },
    };

    for (auto& row : rows)
        EXPECT_EQ (b->member.getShortPath (row.maxLength), row.expected) << row.maxLength;

    // A path without an arrow is never cut, even when it is longer than the limit.
    EXPECT_EQ (Element::shortenPath ("Longer than four", 4), "Longer than four");

    // A variable below an element: the holder of an owned pointer's target is skipped.
    EXPECT_EQ (Element::getObjectPath (b->member.opacity), "A -> B -> C -> Opacity");
    // This path is relative to a, so it starts with the variable that holds b, "Single", and not
    // with the name "B".
    EXPECT_EQ (Element::getVariablePath (*a, b->opacity), "Single -> Opacity");

    // A proxied element adds no segment.
    const enginetest::ScopedTestClasses proxyClasses ("ElementNameProxies", { zek::registerClass<ProxyingNodeClass> ("ElementTestProxyingNode") });
    std::unique_ptr<ProxyingNode> proxy (make<ProxyingNode> ("ElementTestProxyingNode", "P"));
    ASSERT_NE (proxy, nullptr);
    proxy->member.label.set ("Inner");
    EXPECT_EQ (proxy->member.getPath(), "P");
    proxy.reset();
}

/** An element that gives itself no name. */
class NamelessLeaf : public ElementTestLeaf
{
public:
    juce::String getName() const override       { return {}; }
};

class NamelessLeafClass : public zek::CppClassOf<NamelessLeaf, NamelessLeafClass>
{ public: NamelessLeafClass() : CppClassOf ({ "ElementTestLeaf", false, {}, {} }) {} };

TEST_F (PalvoSDKElementNameTest, AnElementWithoutAPathIsNamedByItsDocumentInBrackets)
{
    // The registration ends with this test, while the document stays in the service's data space;
    // that is why the content is taken out at the end.
    const enginetest::ScopedTestClasses namelessClasses ("ElementNameNameless", { zek::registerClass<NamelessLeafClass> ("ElementTestNameless") });
    auto* documentClass = zek::findClass ("Document(Element)");
    auto* document = dynamic_cast<Document*> (documentClass->createObject());
    ASSERT_NE (document, nullptr);
    document->name.set ("Doc");
    service.dataSpace.setRootObject (document, true);

    auto* content = make<NamelessLeaf> ("ElementTestNameless");
    ASSERT_NE (content, nullptr);
    document->content.set (content, true);
    EXPECT_EQ (content->getPath(), "");
    EXPECT_EQ (content->getShortPath(), "[Doc]");
    EXPECT_EQ (content->getShortPath (0), "[Doc]");

    // Outside a document there is no name to put in brackets, so the short path stays empty.
    std::unique_ptr<NamelessLeaf> loose (make<NamelessLeaf> ("ElementTestNameless"));
    EXPECT_EQ (loose->getShortPath(), "");
    // The content goes before its class does.
    document->content.set (nullptr, true);
}

} // namespace
} // namespace palvo::elementtest
