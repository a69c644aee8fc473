/*
 * Checks how a command target maps JUCE command identifiers to registered commands, what it
 * publishes about them, and how it runs and parents them. Copy and paste commands aimed at the two
 * shapes of the ClipboardTest record fill the slots, and calls through JUCE's own interface read
 * them back. The last test builds a small component tree and replaces the static main-window hook
 * by one that answers from mainWindowOfTest; the hook has to be put back before the test ends.
 */
#include "Flox/Command/ApplicationCommandTarget.h"
#include "Flox/Command/CopyObjectCommand.h"
#include "Flox/Command/CutOrCopySelectionCommand.h"
#include "Flox/Command/ObjectClipboard.h"
#include "Flox/Command/PasteIntoObjectCommand.h"
#include "Flox/Command/Tests/ClipboardTestSupport.h"

namespace flox::test
{
namespace
{

/** A plain JUCE command target that publishes nothing. */
struct PlainJuceTarget : juce::ApplicationCommandTarget
{
    juce::ApplicationCommandTarget* getNextCommandTarget() override                 { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>&) override                    {}
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override   {}
    bool perform (const InvocationInfo&) override                                   { return false; }
};

// A target of JUCE's plain interface only, so the search among parents has to accept targets that
// are not flox ones.
struct TargetComponent : juce::Component, PlainJuceTarget {};
struct PublishingComponent : juce::Component, flox::ApplicationCommandTarget {};

/** What the main-window hook answers while a test installs its own. */
juce::ApplicationCommandTarget*& mainWindowOfTest()
{
    // Returned by reference, so a test assigns through the call and findMainWindowOfTest reads the
    // same pointer.
    static juce::ApplicationCommandTarget* target = nullptr;
    return target;
}

juce::ApplicationCommandTarget* findMainWindowOfTest()   { return mainWindowOfTest(); }

using Target = flox::ApplicationCommandTarget;
constexpr auto first = Target::firstCommandId;

//==============================================================================
TEST_F (ClipboardTest, IdentifiersFromTheFirstCommandIdMapToSlotsAndEmptySlotsPublishNothing)
{
    Target target;
    target.addCommand (first, new CopyObjectCommand (&record->first));
    target.addCommand (first + 2, new PasteIntoObjectCommand (&record->second));
    target.addCommand (first - 1, new CopyObjectCommand (&record->second)); // refused, and not leaked

    juce::Array<juce::CommandID> all;
    target.getAllCommands (all);
    // The gap at first + 1 and the refused first - 1 must both be left out of the list.
    EXPECT_EQ (all, juce::Array<juce::CommandID> (first, first + 2));

    // Covers the identifier below the range, the gap between two filled slots, the one past the
    // last filled slot, and 0, which JUCE treats as invalid.
    const struct Case { juce::CommandID identifier; bool registered; } cases[] =
    {
        { first - 1, false }, { first, true }, { first + 1, false }, { first + 2, true }, { first + 3, false }, { 0, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (target.getCommand (c.identifier) != nullptr, c.registered) << c.identifier;

        juce::ApplicationCommandInfo info (c.identifier);
        target.getCommandInfo (c.identifier, info);
        // A new info has an empty short name, so one that is still empty shows that nothing was
        // published for the identifier.
        EXPECT_EQ (info.shortName.isNotEmpty(), c.registered) << c.identifier;
        EXPECT_EQ (target.perform (juce::ApplicationCommandTarget::InvocationInfo (c.identifier)), c.registered) << c.identifier;
    }

    // A new command in a slot replaces the old one (which the target releases).
    target.addCommand (first, new PasteIntoObjectCommand (&record->first));
    // The cast tells the classes apart; a mere null check would also pass with the old copy
    // command still in the slot.
    EXPECT_NE (dynamic_cast<PasteIntoObjectCommand*> (target.getCommand (first)), nullptr);
}

TEST_F (ClipboardTest, CommandInformationComesFromTheCommandAfterItsStateIsBroughtUpToDate)
{
    Target target;
    target.addCommand (first, new CopyObjectCommand (&record->first));
    target.addCommand (first + 1, new PasteIntoObjectCommand (&record->second));

    juce::ApplicationCommandInfo copyInfo (first);
    target.getCommandInfo (first, copyInfo);
    EXPECT_EQ (copyInfo.shortName, "Copy Shape");
    EXPECT_EQ (copyInfo.description, "Copy Shape");
    EXPECT_EQ (copyInfo.categoryName, "General");
    // The mask keeps the two state bits only, so other flags do not affect the check.
    EXPECT_EQ (copyInfo.flags & (juce::ApplicationCommandInfo::isDisabled | juce::ApplicationCommandInfo::isTicked), 0);
    ASSERT_EQ (copyInfo.defaultKeypresses.size(), 1);
    EXPECT_EQ (copyInfo.defaultKeypresses[0], juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0));

    // Nothing was copied when the paste command was made: disabled; a ticked command says so.
    target.getCommand (first + 1)->ticked.setValue (true, zek::Notify::no);
    juce::ApplicationCommandInfo pasteInfo (first + 1);
    target.getCommandInfo (first + 1, pasteInfo);
    EXPECT_EQ (pasteInfo.shortName, "Paste Shape");
    EXPECT_NE (pasteInfo.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    // The tick was set by hand and has to survive the state update made for the information.
    EXPECT_NE (pasteInfo.flags & juce::ApplicationCommandInfo::isTicked, 0);
    EXPECT_EQ (pasteInfo.defaultKeypresses[0], juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0));

    // A command without key press publishes none.
    target.addCommand (first + 2, new CutOrCopySelectionCommand());
    juce::ApplicationCommandInfo plainInfo (first + 2);
    target.getCommandInfo (first + 2, plainInfo);
    EXPECT_TRUE (plainInfo.defaultKeypresses.isEmpty());
}

TEST_F (ClipboardTest, PerformRunsTheRegisteredCommandAndAnswersTrue)
{
    // The 6 is a marker: finding it in the stored text at the end shows that this shape was
    // copied.
    record->first.size.setValue (6, zek::Notify::no);

    Target target;
    target.addCommand (first + 5, new CopyObjectCommand (&record->first));

    // An empty slot answers false, and the clipboard check after it shows that the neighbouring
    // command was not run instead.
    EXPECT_FALSE (target.perform (juce::ApplicationCommandTarget::InvocationInfo (first + 4)));
    EXPECT_FALSE (ObjectClipboard::getInstance().canPasteInto (record->first.getClass()));

    EXPECT_TRUE (target.perform (juce::ApplicationCommandTarget::InvocationInfo (first + 5)));
    const auto stored = ObjectClipboard::getInstance().getCopiedState (record->first.getClass());
    ASSERT_NE (stored, nullptr);
    EXPECT_TRUE (stored->toText().contains ("6")) << stored->toText();
}

TEST_F (ClipboardTest, TheTargetObjectParentsEveryCommandRegisteredBeforeOrAfterIt)
{
    Target target;
    target.addCommand (first, new CopyObjectCommand (&record->first));
    EXPECT_EQ (target.getCommand (first)->getParent(), nullptr);

    target.setTarget (record);
    EXPECT_EQ (target.getTarget(), record);
    EXPECT_EQ (target.getCommand (first)->getParent(), record);

    // setTarget has already run, so addCommand itself has to give this command its parent.
    target.addCommand (first + 1, new CopyObjectCommand (&record->second));
    EXPECT_EQ (target.getCommand (first + 1)->getParent(), record);

    target.setTarget (nullptr);
    EXPECT_EQ (target.getCommand (first)->getParent(), nullptr);
    EXPECT_EQ (target.getCommand (first + 1)->getParent(), nullptr);
}

TEST_F (ClipboardTest, TheNextTargetIsTheNearestTargetAmongParentComponentsElseTheMainWindow)
{
    TargetComponent outer;
    juce::Component middle;
    PublishingComponent inner;
    outer.addAndMakeVisible (middle);
    middle.addAndMakeVisible (inner);

    // middle is no command target and is stepped over. The cast gives the address of outer's
    // command-target base, the type the call returns.
    EXPECT_EQ (inner.getNextCommandTarget(), static_cast<juce::ApplicationCommandTarget*> (&outer));

    // Without such a parent: the main window's target, unless that is this target itself.
    PublishingComponent alone;
    Target plain;
    PlainJuceTarget window;

    // The hook is static and outlives the test, so the earlier one is kept for the end. The checks
    // in between are EXPECT, which carry on after a failure, so the restoring lines are still
    // reached.
    auto previous = Target::mainWindowCommandTarget.get();
    Target::mainWindowCommandTarget.install (&findMainWindowOfTest);

    mainWindowOfTest() = nullptr;
    EXPECT_EQ (alone.getNextCommandTarget(), nullptr);
    mainWindowOfTest() = &window;
    EXPECT_EQ (alone.getNextCommandTarget(), &window);
    // plain is not a component and has no parents to search, so it goes straight to the hook.
    EXPECT_EQ (plain.getNextCommandTarget(), &window);
    // With both available, the parent component wins over the main window.
    EXPECT_EQ (inner.getNextCommandTarget(), static_cast<juce::ApplicationCommandTarget*> (&outer));
    mainWindowOfTest() = &alone;
    // Answering itself would close the chain of targets into a loop.
    EXPECT_EQ (alone.getNextCommandTarget(), nullptr);

    Target::mainWindowCommandTarget.install (previous);
    // The pointer still holds the address of alone, a local that ends with this test.
    mainWindowOfTest() = nullptr;
}

} // namespace
} // namespace flox::test
