/*
 * Checks the saved state of a table widget: its header, view position, last selected row and the
 * row heights kept by target. States are parsed from text or exported from one object and loaded
 * into another, so both directions are covered. The rest concerns lifetimes: a last selected
 * target is written if it is attached to an object space or empty, and the height of a destroyed
 * target disappears in a later cleanup.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Table/TableWidgetState.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace flox::test
{
namespace
{

using TableWidgetStateTest = FloxObjectsTest;

// A failed parse is reported with the text and the messages of the context, and null is returned.
// EXPECT is used because ASSERT cannot return from a function that gives back a value.
zek::StatePtr tableStateParse (const juce::String& text)
{
    zek::ToStringExecutionContext context;
    auto state = zek::State::readFromText (context, text, "test");
    EXPECT_NE (state, nullptr) << text << ": " << context.getText();
    return state;
}

/** A plain object held by the test, attachable to a space. */
struct TableWidgetStateTestThing : zek::Object {};

} // namespace

TEST_F (TableWidgetStateTest, TheStateIsRegisteredWithItsMapClass)
{
    auto* state = make<TableWidgetState> ("TableWidgetState");
    ASSERT_NE (state, nullptr);
    // The key type is a weak pointer, so an entry does not keep its target alive. The cleanup test
    // below depends on this.
    EXPECT_EQ (state->rowHeightByTarget.getClass(), zek::findClass ("Map({key=WeakPointer(Object),value=PositiveInteger})"));
    EXPECT_EQ (state->rowHeightByTarget.getValueClass(), zek::findClass ("PositiveInteger"));
    // Comparing addresses shows that the reflected variable is the member itself and not a copy.
    EXPECT_EQ (state->findVariable ("lastSelectedRowTarget"), &state->lastSelectedRowTarget);
}

TEST_F (TableWidgetStateTest, AHeaderWrittenAsAStringByAnOlderWriterIsSkipped)
{
    auto* state = make<TableWidgetState> ("TableWidgetState");
    zek::ToStringExecutionContext context;

    // A header of the wrong kind must not make the whole load fail: the call still returns true,
    // the header stays empty and the view position is taken over.
    EXPECT_TRUE (zek::loadObjectFromState (*state, context, tableStateParse ("{ header = \"columns: a, b\", viewPosition = { x = 5, y = 40 } }"), false))
        << context.getText();
    EXPECT_EQ (state->header.getState(), nullptr) << "the string is not taken as the header";
    EXPECT_EQ (state->viewPosition.y.getValue(), 40) << "the other entries are read";

    // A header in its present form goes through a write and a read.
    zek::StateObject::setState (state->header, tableStateParse ("{ stretchToFit = true }"), false);
    auto* reread = make<TableWidgetState> ("TableWidgetState");
    EXPECT_TRUE (zek::loadObjectFromState (*reread, context, zek::Object::exportState (*state, false, false), false))
        << context.getText();
    // From here on the checks look at the object that was read, not at the one that was written.
    state = reread;
    ASSERT_NE (state->header.getState(), nullptr);
    EXPECT_EQ (state->header.getState()->getType(), zek::State::Type::variables);
}

TEST_F (TableWidgetStateTest, AnUnattachedLastSelectedRowIsNotWrittenButAnAttachedOneIs)
{
    auto* state = make<TableWidgetState> ("TableWidgetState");
    auto* loose = new TableWidgetStateTestThing();
    // The test's own reference keeps the object alive until the end, whatever the state's pointer
    // does.
    loose->addReference();

    // The object belongs to no space, so its variable is left out of the written state while the
    // rest is written.
    state->lastSelectedRowTarget.set (loose, false);
    auto written = zek::Object::exportState (*state, false, false);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->findVariableValue ("lastSelectedRowTarget"), nullptr) << written->toText();
    EXPECT_NE (written->findVariableValue ("viewPosition"), nullptr) << "the other variables are written";

    zek::ObjectSpace space ("tablestate");
    auto* held = new TableWidgetStateTestThing();
    // Being the root of a space makes the object attached, and the same variable now appears in
    // the export.
    space.setRootObject (held, true);
    ASSERT_TRUE (held->isAttached());
    state->lastSelectedRowTarget.set (held, false);
    written = zek::Object::exportState (*state, false, false);
    EXPECT_NE (written->findVariableValue ("lastSelectedRowTarget"), nullptr) << written->toText();

    // Null is told apart from an unattached target: the variable is written, so a reader can see
    // that no row was selected.
    state->lastSelectedRowTarget.set (nullptr, false);
    written = zek::Object::exportState (*state, false, false);
    EXPECT_NE (written->findVariableValue ("lastSelectedRowTarget"), nullptr) << "an empty pointer is written as usual";

    loose->releaseReference();
}

TEST_F (TableWidgetStateTest, ADestroyedTargetLeavesTheRowHeightsOnCleanupOrWhenTheSizeIsAsked)
{
    auto* state = make<TableWidgetState> ("TableWidgetState");
    zek::ObjectSpace space ("tablestate");
    auto* root = new TableWidgetStateTestThing();
    space.setRootObject (root, true);

    auto* kept = new TableWidgetStateTestThing();
    auto* gone = new TableWidgetStateTestThing();
    // The test holds the references to both objects, since the map does not. Releasing one below
    // therefore destroys it.
    kept->addReference();
    gone->addReference();
    state->rowHeightByTarget.setHeight (*kept, 40, false);
    state->rowHeightByTarget.setHeight (*gone, 30, false);
    ASSERT_EQ (state->rowHeightByTarget.size(), 2u);
    EXPECT_EQ (state->rowHeightByTarget.getHeight (*gone), 30);

    // The last reference goes and with it the object; the pointer must not be used afterwards. The
    // map only marks a cleanup as pending, so getEntries still shows two entries, while size
    // removes the dead one first and gives 1.
    gone->releaseReference();
    EXPECT_TRUE (state->rowHeightByTarget.cleanupTrigger.isPending());
    EXPECT_EQ (state->rowHeightByTarget.getEntries().size(), 2u) << "nothing is dropped before the cleanup";
    EXPECT_EQ (state->rowHeightByTarget.size(), 1u) << "asking the size cleans up at once";
    EXPECT_EQ (state->rowHeightByTarget.getHeight (*kept), 40);

    // Through the trigger, with one change of the map.
    auto* other = new TableWidgetStateTestThing();
    other->addReference();
    state->rowHeightByTarget.setHeight (*other, 50, false);
    other->releaseReference();
    ASSERT_TRUE (state->rowHeightByTarget.cleanupTrigger.isPending());
    // Runs the pending cleanup now. The result is read with getEntries because size would clean up
    // by itself and hide a trigger that did nothing.
    state->rowHeightByTarget.cleanupTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (state->rowHeightByTarget.getEntries().size(), 1u);

    kept->releaseReference();
}

} // namespace flox::test
