#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"

#include <map>

namespace palvo::enginetest
{
namespace
{

using PalvoSDKRenderingContextTest = EngineModelTest;

/** How many times each element was updated, through the rendering context's element update. */
std::map<zek::Object*, int> updates;

bool countUpdate (Element& element, FrameInformation&)
{
    ++updates[&element];
    return true;
}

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
    off.activation.setValue (zek::ActivationState::activationRequested);
    context.addElement (a);
    context.addElement (b);
    context.addElement (off);
    context.addElement (notAnElement);
    context.addElement (a);

    const auto changes = context.updateList.getNumChanges();
    context.updateElements();
    EXPECT_EQ (updates[&a], 2);
    EXPECT_EQ (updates[&b], 1);
    EXPECT_EQ (context.updateList.getNumChanges(), changes);    // adding was silent

    context.removeElement (a);
    EXPECT_GT (context.updateList.getNumChanges(), changes);
    context.updateElements();
    EXPECT_EQ (updates[&a], 3);
    EXPECT_EQ (updates[&b], 2);

    EXPECT_EQ (updates.count (&off), 0u);
    EXPECT_EQ (updates.count (&notAnElement), 0u);

    RenderingContext::elementUpdate.remove (&countUpdate);
    context.updateList.clear (false);
}

} // namespace
} // namespace palvo::enginetest
