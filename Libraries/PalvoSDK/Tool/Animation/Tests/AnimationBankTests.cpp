/*
 * Checks what an AnimationBank does with the animations it loads and with edits made to it: a
 * stored standalone player leaves the bank for the transport of the owning element or is dropped
 * with a warning, while the other animations stay in order. The loading tests build a stored text,
 * turn it into an element through zek::State, then inspect the bank, the transport and the
 * collected reports. The last test places a bank in an editor's space and follows an added cue
 * through history and undo. Both fixtures rely on teardown order: they empty their spaces while
 * the test classes are still registered.
 */
#include "PalvoSDK/Element/Tests/PresetTestSupport.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/FootageCue.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Network/CompositeTransaction.h"
#include "Zek/Network/History.h"

#include <memory>

namespace palvo::animationtest
{
namespace
{

/** An annotated element with a clock of its own (a playable transport named "transport") and an
    intensity; registered twice: with the transport, and as a plain holder without one. */
class AnimationBankTestOwner : public AnnotatedElement
{
public:
    AnimationBankTestOwner()
    {
        transport.setParent (this);
        intensity.setParent (this);
    }

    StandalonePlayableCueTransport transport;
    zek::Percentage intensity;
};

// Lists transport and intensity as variables of the class; the plain class below lists none, and
// that difference decides whether a stored player finds a place to go.
class AnimationBankTestOwnerClass : public zek::CppClassOf<AnimationBankTestOwner, AnimationBankTestOwnerClass>
{
public:
    AnimationBankTestOwnerClass()
        : CppClassOf ({ "AnnotatedElement", false, {},
                        { ZEK_VARIABLE (AnimationBankTestOwner, transport, "StandalonePlayableCueTransport", false),
                          ZEK_VARIABLE (AnimationBankTestOwner, intensity, "Percentage", false) } }) {}
};

/** An annotated element with no variable "transport". */
class AnimationBankTestPlain : public AnnotatedElement {};

class AnimationBankTestPlainClass : public zek::CppClassOf<AnimationBankTestPlain, AnimationBankTestPlainClass>
{ public: AnimationBankTestPlainClass() : CppClassOf ({ "AnnotatedElement", false, {}, {} }) {} };

class PalvoSDKAnimationBankTest : public AnimationTest
{
protected:
    // A destructor body runs before the members are destroyed, so whatever is left in the data
    // space goes while bankClasses still holds the registrations.
    ~PalvoSDKAnimationBankTest() override          { service.dataSpace.clear(); }

    /** An element of className read from "'" + className + " {label = \"Owner\", tools = {=> 'AnimationBank
        {animations = {" + animations + "}}}}", as a stored document gives it. */
    std::unique_ptr<AnnotatedElement> loadOwner (const juce::String& className, const juce::String& animations)
    {
        auto& context = service.getExecutionContext();
        // The caller passes just the entries of the animations list, each written as "=> 'Class
        // {...}"; the wrapper always labels the element "Owner", which is the name the expected
        // warnings contain.
        auto state = zek::State::readFromText (context, "'" + className + " {label = \"Owner\", tools = {=> 'AnimationBank {animations = {"
                                                            + animations + "}}}}", "test");

        if (state == nullptr)
            return nullptr;

        // The cast gives null when className is not an AnnotatedElement, so callers assert on the
        // result before using it.
        return std::unique_ptr<AnnotatedElement> (dynamic_cast<AnnotatedElement*> (zek::createObjectFromState (context, state, false, nullptr)));
    }

    static AnimationBank* bankOf (AnnotatedElement& owner)
    {
        // The stored text puts the bank in as the first tool; an element without tools, or with
        // another kind of tool first, gives null.
        return owner.tools.getNumElements() > 0 ? dynamic_cast<AnimationBank*> (owner.tools.getElement (0)) : nullptr;
    }

    /** The bank's animations as "Class label", joined with ", ". */
    static juce::String describe (AnimationBank& bank)
    {
        juce::StringArray parts;

        for (int i = 0; i < bank.animations.getNumElements(); ++i)
            if (auto* animation = bank.animations.getTypedElement (i))
                parts.add (animation->getClassName() + " " + animation->label.get());

        return parts.joinIntoString (", ");
    }

    const enginetest::ScopedTestClasses bankClasses { "AnimationBankTests",
        { zek::registerClass<AnimationBankTestOwnerClass> ("AnimationBankTestOwner"),
          zek::registerClass<AnimationBankTestPlainClass> ("AnimationBankTestPlain") } };
};

// Three entries are stored with the player in the middle, so taking it out has to close the gap
// without swapping T and C.
TEST_F (PalvoSDKAnimationBankTest, AStoredPlayerMovesIntoTheOwnersTransportAndTheOtherAnimationsKeepTheirOrder)
{
    reports.clear();
    auto owner = loadOwner ("AnimationBankTestOwner",
                            "=> 'TimelineCue {label = \"T\"}, => 'StandalonePlayer {label = \"P\", shift = 0.25}, => 'FootageCue {label = \"C\"}");
    ASSERT_NE (owner, nullptr);
    auto* bank = bankOf (*owner);
    ASSERT_NE (bank, nullptr);

    EXPECT_EQ (describe (*bank), "TimelineCue T, FootageCue C");
    // Moving the first player is the normal case and must not produce a report.
    EXPECT_EQ (reports.joinIntoString ("\n"), "");

    // The cast is to a reference, so an owner of another class would throw instead of giving null.
    auto& transport = dynamic_cast<AnimationBankTestOwner&> (*owner).transport;
    auto* player = transport.getPlayer();
    ASSERT_NE (player, nullptr);
    EXPECT_EQ (player->label.get(), "P");
    // The text stores the value as "shift", yet it has to arrive in the player's offset parameter.
    EXPECT_DOUBLE_EQ (player->parameters.offset.getValue(), 0.25);
    EXPECT_EQ (player->getTarget(), &transport);
}

// Of the four entries, First goes to the transport, Second and Third are dropped and C remains,
// which makes two warnings.
TEST_F (PalvoSDKAnimationBankTest, FurtherPlayersAreDroppedWithAWarningEach)
{
    reports.clear();
    // The second player is stored under the older name of the class.
    auto owner = loadOwner ("AnimationBankTestOwner",
                            "=> 'StandalonePlayer {label = \"First\"}, => 'LocalFootageCue {label = \"Second\"}, "
                            "=> 'FootageCue {label = \"C\"}, => 'StandalonePlayer {label = \"Third\"}");
    ASSERT_NE (owner, nullptr);

    auto* player = dynamic_cast<AnimationBankTestOwner&> (*owner).transport.getPlayer();
    ASSERT_NE (player, nullptr);
    EXPECT_EQ (player->label.get(), "First");
    EXPECT_EQ (describe (*bankOf (*owner)), "FootageCue C");
    // The text names the owner and not the dropped player, so both lines are identical and their
    // number is what shows one warning per player.
    EXPECT_EQ (reports.joinIntoString ("\n"),
               "warning: Multiple standalone players for Owner used the first one loaded\n"
               "warning: Multiple standalone players for Owner used the first one loaded");
}

// The owner class has no transport variable, so the player can't be handed over; it must still
// leave the bank, with one warning that carries the owner's label.
TEST_F (PalvoSDKAnimationBankTest, APlayerWithoutATransportToReceiveItIsRemoved)
{
    reports.clear();
    auto owner = loadOwner ("AnimationBankTestPlain", "=> 'FootageCue {label = \"C\"}, => 'StandalonePlayer {label = \"P\"}");
    ASSERT_NE (owner, nullptr);

    EXPECT_EQ (describe (*bankOf (*owner)), "FootageCue C");
    EXPECT_EQ (reports.joinIntoString ("\n"),
               "warning: Could not find the target of a standalone player (Owner doesn't need one), it will be removed");
}

TEST_F (PalvoSDKAnimationBankTest, TheBankTakesItsIntensityFromTheElementAboveAndItsColourFromTheAnimations)
{
    std::unique_ptr<AnimationBankTestOwner> owner (make<AnimationBankTestOwner> ("AnimationBankTestOwner"));
    auto* bank = make<AnimationBank> ("AnimationBank");
    // The intensity is looked up through the parent, so a bank that has not been added to an
    // element yet gives null.
    EXPECT_EQ (bank->getIntensityVariable(), nullptr) << "no element above";
    owner->tools.append (bank, true);

    EXPECT_EQ (bank->getIntensityVariable(), &owner->intensity);
    EXPECT_EQ (bank->getDisplayColour(), juce::Colour (255, 154, 124));
    EXPECT_EQ (bank->getClassFriendlyName(), "Animations");
    EXPECT_FALSE (bank->belongsToDocumentRoot());
    // Comparing addresses shows that the entries are the animations list itself and not a copy of
    // it.
    EXPECT_EQ (&bank->getEntries(), &bank->animations);
}

//==============================================================================
/** A bank edited in an editor's space, whose transactions go into its history. */
class PalvoSDKAnimationBankEditingTest : public PalvoSDKAnimationBankTest
{
protected:
    ~PalvoSDKAnimationBankEditingTest() override
    {
        // Transactions stop first, so that clearing the space is not recorded and the space no
        // longer uses the receiver when that member is destroyed.
        editor.space.disableTransactions();
        editor.space.clear();
    }

    // Declared before the editor, so the class is registered when the editor is constructed and
    // stays registered until after it is destroyed.
    const enginetest::ScopedTestClasses editorClasses { "AnimationBankEditingTests",
        { zek::registerClass<presettest::PresetUserInterfaceClass> ("PresetUserInterface") } };

    presettest::PresetUserInterface editor;
    zek::StoreMessageProcessor receiver;
};

// The bank starts with one frozen timeline; adding a cue must clear the frozen flag, yet the
// history may show no more than the step the user made.
TEST_F (PalvoSDKAnimationBankEditingTest, AddingACueUnfreezesTheBanksTimelinesWithoutAnUndoStep)
{
    const zek::Service::ScopedCurrent onEditor { &editor };

    auto* document = dynamic_cast<Document*> (zek::findClass ("Document(Element)")->createObject());
    editor.space.setRootObject (document, true);
    auto* owner = make<AnimationBankTestPlain> ("AnimationBankTestPlain", "Owner");
    document->content.set (owner, true);
    auto* bank = make<AnimationBank> ("AnimationBank");
    owner->tools.append (bank, true);
    auto* timeline = make<TimelineCue> ("TimelineCue", "T");
    bank->animations.append (timeline, true);
    // Frozen after it was appended, because adding an animation to the bank is what unfreezes its
    // timelines.
    timeline->frozen.setValue (true);
    ASSERT_TRUE (timeline->frozen.getValue()) << "a change inside an animation leaves it frozen";

    // The setup is finished before the history is emptied and transactions start, so "Add cue"
    // becomes the step at position 1.
    editor.history.clear ("Open");
    editor.space.enableTransactions (&receiver);

    {
        // The inner block ends the transaction before the history is read below.
        const zek::TransactionScope transaction ("Add cue", bank->animations);
        bank->animations.append (make<FootageCue> ("FootageCue", "C"), true);
    }

    EXPECT_FALSE (timeline->frozen.getValue());
    ASSERT_EQ (editor.history.getPosition(), 1);
    EXPECT_EQ (editor.history.getTransactionText (1), "Add cue");

    // The unfreezing is the step's volatile part.
    auto* step = dynamic_cast<zek::CompositeTransaction*> (editor.history.transactions.getElement (1));
    // The step must be a composite, since the added cue and the unfreezing are separate parts of
    // it.
    ASSERT_NE (step, nullptr);
    juce::StringArray parts;

    // The parts are compared by their text, and the joined list is printed if the expected one is
    // absent.
    for (auto* part : step->transactions.getElements())
        parts.add (part->toString());

    EXPECT_TRUE (parts.contains ("Volatile")) << parts.joinIntoString (" | ");

    // Undoing the addition takes the cue away; the unfreezing was never a step of its own.
    editor.history.undo();
    // One animation is left, the timeline, and it stays unfrozen: undo does not bring the volatile
    // change back.
    EXPECT_EQ (bank->animations.getNumElements(), 1);
    EXPECT_FALSE (timeline->frozen.getValue());
}

} // namespace
} // namespace palvo::animationtest
