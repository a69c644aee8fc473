/*
 * Checks what a drag carries from its start to the drop. The first three tests build descriptions
 * from a selection or a single object with modifier keys, then look at the kind, the objects and
 * what reading back from JUCE's drag details gives. The last one checks that canDrop and
 * performDrop hand the request to the installed DropHandler and refuse without one. The current
 * modifier keys and the handler are shared by the whole process, so the tests that change them set
 * them again before they end.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/DragDescription.h"
#include "Flox/Core/DropHandler.h"
#include "Zek/Atomic/Boolean.h"

namespace flox::test
{
namespace
{

using DragDescriptionTest = FloxModelTest;

TEST_F (DragDescriptionTest, CarriesTheObjectsInOrderAndCopiesWhileCtrlIsHeld)
{
    zek::Boolean first, second;
    auto* passing = zek::findClass ("Boolean")->createObject();
    // Held by this one reference, so that the release further down deletes the object while the
    // description still lists it. A description that kept its objects alive would fail the last
    // two checks.
    passing->addReference();

    zek::ObjectSelection selection;
    // Added as second, passing, first: the order read back can then only come from the selection,
    // not from the order of creation.
    selection.add (&second, false);
    selection.add (passing, false);
    selection.add (&first, false);

    auto moved = DragDescription::create (selection, juce::ModifierKeys());
    auto copied = DragDescription::create (first, juce::ModifierKeys (juce::ModifierKeys::commandModifier));

    EXPECT_FALSE (moved->isCopy());
    EXPECT_EQ (moved->getKind(), DragDescription::moveKind);
    EXPECT_TRUE (copied->isCopy());
    EXPECT_EQ (copied->getKind(), DragDescription::copyKind);

    ASSERT_EQ (moved->getObjects().getNumSelected(), 3);
    EXPECT_EQ (moved->getObjects().get (0), &second);
    EXPECT_EQ (moved->getObjects().get (2), &first);
    ASSERT_EQ (copied->getObjects().getNumSelected(), 1);
    EXPECT_EQ (copied->getObjects().get (0), &first);

    // An object deleted during the drag drops out of it.
    passing->releaseReference();
    ASSERT_EQ (moved->getObjects().getNumSelected(), 2);
    EXPECT_EQ (moved->getObjects().get (1), &first);
}

TEST_F (DragDescriptionTest, IsReadBackFromTheDragThatCarriesIt)
{
    zek::Boolean dragged;
    auto description = DragDescription::create (dragged, juce::ModifierKeys());

    juce::Component source;
    const juce::DragAndDropTarget::SourceDetails ours (juce::var (description.get()), &source, {});
    EXPECT_EQ (DragDescription::createFromSource (ours), description);

    // A drag of something else (text, another payload) carries no description.
    juce::DynamicObject::Ptr foreign (new juce::DynamicObject());
    const juce::DragAndDropTarget::SourceDetails text (juce::var ("some text"), &source, {});
    const juce::DragAndDropTarget::SourceDetails other (juce::var (foreign.get()), &source, {});
    EXPECT_EQ (DragDescription::createFromSource (text), nullptr);
    EXPECT_EQ (DragDescription::createFromSource (other), nullptr);
}

TEST_F (DragDescriptionTest, CarriesRawModifierFlagsThatReadingBackRefreshes)
{
    const DragDescription empty;
    EXPECT_EQ (empty.getModifierFlags(), 0);
    EXPECT_TRUE (const_cast<DragDescription&> (empty).getObjects().isEmpty());

    zek::Boolean first, second;
    zek::ObjectSelection selection;
    selection.add (&first, false);
    selection.add (&second, false);

    // A copy of the selection: later changes of the selection do not reach it.
    DragDescription::Ptr both (new DragDescription (selection, juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier));
    selection.remove (&first, false);
    ASSERT_EQ (both->getObjects().getNumSelected(), 2);
    EXPECT_EQ (both->getObjects().get (0), &first);
    // Shift is 1 and alt is 4 among JUCE's flags, together 5. Neither makes the drag a copy.
    EXPECT_EQ (both->getModifierFlags(), 5);
    EXPECT_FALSE (both->isCopy());

    auto single = DragDescription::create (second, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    // Ctrl is 2 and the left button 16, together 18: the mouse button stays in the raw flags, and
    // ctrl alone decides for the copy.
    EXPECT_EQ (single->getModifierFlags(), 18);
    EXPECT_TRUE (single->isCopy());
    EXPECT_EQ (single->getObjects().getObjects(), std::vector<zek::Object*> { &second });

    // Reading it back takes the keys and buttons held now, on the shared description.
    const juce::DragAndDropTarget::SourceDetails details (juce::var (both.get()), nullptr, {});
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    // The very same object comes back, its flags replaced: 5 becomes 18 and the move turns into a
    // copy. With the keys released it turns back, so the kind follows the keys during the drag.
    EXPECT_EQ (DragDescription::createFromSource (details), both);
    EXPECT_EQ (both->getModifierFlags(), 18);
    EXPECT_TRUE (both->isCopy());
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    EXPECT_EQ (DragDescription::createFromSource (details)->getModifierFlags(), 0);
    EXPECT_FALSE (both->isCopy());
}

TEST_F (DragDescriptionTest, DropsAreRefusedWhileNoHandlerIsInstalled)
{
    zek::Boolean dragged, target;
    zek::ObjectSelection objects;
    objects.add (&dragged, false);

    struct AcceptingHandler : DropHandler
    {
        bool canDrop (const DropRequest& request) override       { asked = &request.target; return true; }
        bool performDrop (const DropRequest& request) override   { performed = &request.target; return true; }
        zek::Object* asked = nullptr;
        zek::Object* performed = nullptr;
    } handler;

    // The test's handler lives on the stack, so the one found here has to be put back at the end;
    // otherwise the shared pointer would outlive its object.
    auto* installed = DropHandler::getInstance();
    DropHandler::setInstance (nullptr);
    EXPECT_FALSE (canDrop (objects, DragDescription::moveKind, target, nullptr, nullptr));
    EXPECT_FALSE (performDrop (objects, DragDescription::moveKind, target, nullptr, nullptr));

    DropHandler::setInstance (&handler);
    EXPECT_TRUE (canDrop (objects, DragDescription::moveKind, target, nullptr, nullptr));
    EXPECT_TRUE (performDrop (objects, DragDescription::moveKind, target, nullptr, nullptr));
    EXPECT_EQ (handler.asked, &target);
    EXPECT_EQ (handler.performed, &target);

    DropHandler::setInstance (installed);
}

} // namespace
} // namespace flox::test
