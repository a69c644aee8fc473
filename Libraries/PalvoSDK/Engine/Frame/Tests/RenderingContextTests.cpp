/*
 * Checks which entries of the update list a pass reaches and how often, and what a context finds
 * above itself. The first test installs a counting function in the static element hook; it writes
 * to a map shared by the whole file, so the test clears the map before use and takes the function
 * out at its end.
 */
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Project/Project.h"

#include <map>

namespace palvo::enginetest
{
namespace
{

using PalvoSDKRenderingContextTest = EngineModelTest;

/** How many times each element was updated, through the rendering context's element update. */
std::map<zek::Object*, int> updates;

// The index operator starts a new element at 0, so the first update makes it 1. The context
// ignores the returned value.
bool countUpdate (Element& element, FrameInformation&)
{
    ++updates[&element];
    return true;
}

// Needs its own registered meta-class because the second test creates it by class name.
class UpdateTestElement : public Element {};
class UpdateTestElementClass : public zek::CppClassOf<UpdateTestElement, UpdateTestElementClass>
{ public: UpdateTestElementClass() : CppClassOf ({ "Element", false, {}, {} }) {} };


TEST_F (PalvoSDKRenderingContextTest, TheUpdateListUpdatesAnActiveElementAsOftenAsItIsListed)
{
    const ScopedTestClasses classes ("EngineUpdateTestElements", { zek::registerClass<UpdateTestElementClass> ("UpdateTestElement") });
    RenderingContext::elementUpdate.install (&countUpdate);
    updates.clear();

    Engine engine;
    auto& context = engine.renderingContext;
    UpdateTestElement a, b, off;
    FrameInformation notAnElement;
    // Only the state active passes the check in updateElements; a merely requested activation
    // leaves this element out.
    off.activation.setValue (zek::ActivationState::activationRequested);
    context.addElement (a);
    context.addElement (b);
    context.addElement (off);
    // The list accepts any zek::Object, but the cast to Element gives null for this one, so the
    // pass skips it.
    context.addElement (notAnElement);
    context.addElement (a);

    const auto changes = context.updateList.getNumChanges();
    context.updateElements();
    EXPECT_EQ (updates[&a], 2);
    EXPECT_EQ (updates[&b], 1);
    EXPECT_EQ (context.updateList.getNumChanges(), changes);    // adding was silent

    // Takes out the first of the two entries of a. The second remains, so the next pass brings a
    // from 2 to 3 and b from 1 to 2.
    context.removeElement (a);
    EXPECT_GT (context.updateList.getNumChanges(), changes);
    context.updateElements();
    EXPECT_EQ (updates[&a], 3);
    EXPECT_EQ (updates[&b], 2);

    // Asks with count because the index operator would insert a zero entry for the missing key.
    EXPECT_EQ (updates.count (&off), 0u);
    EXPECT_EQ (updates.count (&notAnElement), 0u);

    // The hook is static and would outlast this test, so the function is removed before another
    // test runs updateElements.
    RenderingContext::elementUpdate.remove (&countUpdate);
    context.updateList.clear (false);
}

TEST_F (PalvoSDKRenderingContextTest, AContextFindsTheDocumentAndTheProjectAboveIt)
{
    const ScopedTestClasses classes ("EngineContextTestElements", { zek::registerClass<UpdateTestElementClass> ("UpdateTestElement") });

    struct Case { const char* documentClass; const char* contentClass; bool isProject; };
    const Case cases[] =
    {
        { "ProjectDocument",   "Project",           true },
        { "Document(Element)", "UpdateTestElement", false },     // a document, but no project in it
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.documentClass);
        auto* documentClass = zek::findClass (c.documentClass);
        auto* contentClass = zek::findClass (c.contentClass);
        ASSERT_TRUE (documentClass != nullptr && contentClass != nullptr);
        std::unique_ptr<Document> document (dynamic_cast<Document*> (documentClass->createObject()));
        ASSERT_NE (document, nullptr);
        auto* content = contentClass->createObject();
        document->content.set (content, false);

        // A context held by the document's content, as an element rendering on its own clock holds one.
        RenderingContext context;
        context.setParent (content);
        EXPECT_EQ (context.getDocument(), document.get());
        // In the second case the search finds Document(Element), rejects its content as no
        // ProjectMarker, meets no further document and ends with null.
        EXPECT_EQ (context.getProject(), c.isProject ? content : nullptr);
        context.setParent (nullptr);
    }

    RenderingContext loose;
    EXPECT_EQ (loose.getDocument(), nullptr);
    EXPECT_EQ (loose.getProject(), nullptr);
}

} // namespace
} // namespace palvo::enginetest
