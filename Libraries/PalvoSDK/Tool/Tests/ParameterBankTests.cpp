/*
 * Checks how a bank saves the values of its parameters as named states, recalls them, and keeps
 * them consistent when the parameter list changes or a document is loaded. Most tests add
 * parameters to the fixture's holder, install it, fire the bank's triggers and compare the states
 * as text. A recall goes from a trigger or the index to the current state, then into the
 * parameters, and reaches the driven variables with the next frame. Saving makes the new state
 * current, and later edits leave it alone unless recording is on.
 */
#include "PalvoSDK/Tool/Tests/ParameterTestSupport.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/State.h"

#include <thread>

namespace palvo::parametertest
{
namespace
{

class PalvoSDKParameterBankTest : public ParameterTest
{
protected:
    /** The states' names, and the current one marked with "*". */
    juce::String describeStates() const
    {
        // The mark comes from comparing pointers with currentState, not from the index, so a
        // current state out of step with the list shows up as a missing star.
        juce::StringArray names;

        for (int i = 0; i < bank->states.getNumElements(); ++i)
        {
            auto* state = bank->states.getTypedElement (i);
            names.add (state->getName() + (state == bank->currentState.get() ? "*" : ""));
        }

        return names.joinIntoString (", ");
    }

    /** The stored values of state index, as texts (percentages print in percent). */
    juce::String describeValues (int index) const
    {
        juce::StringArray texts;

        // An index without a state gives an empty text rather than a crash, so a comparison with
        // the expected values fails cleanly.
        if (auto* state = bank->states.getTypedElement (index))
            for (auto* value : state->objects.getElements())
                texts.add (value != nullptr ? value->toString() : juce::String ("<null>"));

        return texts.joinIntoString (", ");
    }

    // The declarator is there because the call takes one; what it collects is dropped and only the
    // verdict counts.
    bool isEditable (const zek::Object& variable) const
    {
        CollectingDeclarator declarator;
        return bank->isVariableEditable (variable, declarator);
    }

    /** "Level" (driving the holder's level) and "Amount" (its amount), saved as "State 1" with 0.25
        and 2, then as "State 2" with 0.5 and 4. */
    std::pair<Parameter*, Parameter*> makeTwoStates()
    {
        // The order of these two calls sets the order of the values in each state, so the first
        // one reads "25.000, 2".
        auto* level = addParameter ("Percentage", &holder->level, "Level");
        auto* amount = addParameter ("Real", &holder->amount, "Amount");
        installHolder();

        // Each pair is set before its save, and setting the second pair leaves the first state
        // untouched because recording is off. The state saved last is the current one.
        for (auto [l, a] : { std::pair { 0.25, 2.0 }, std::pair { 0.5, 4.0 } })
        {
            setValue (*level, l);
            setValue (*amount, a);
            bank->saveAsNew.trig();
        }

        return { level, amount };
    }

    /** Three states whose first values are 0.1, 0.2 and 0.3, the last one current. */
    Parameter* makeThreeStates()
    {
        auto* parameter = addParameter ("Percentage", &holder->level);
        installHolder();

        // State i holds 0.1 * (i + 1), a relation the test of next and previous uses for its
        // expected values.
        for (auto value : { 0.1, 0.2, 0.3 })
        {
            setValue (*parameter, value);
            bank->saveAsNew.trig();
        }

        return parameter;
    }
};

TEST_F (PalvoSDKParameterBankTest, AnEmptyBankHasNoCurrentStateAndOffersNoRecall)
{
    installHolder();
    EXPECT_EQ (bank->currentStateIndex.getValue(), 0);
    // The index reads 0 in an empty bank as well as on the first state; only the bound of 0 tells
    // them apart.
    EXPECT_EQ (bank->currentStateIndex.getBound(), 0u);
    EXPECT_EQ (bank->currentState.get(), nullptr);

    for (auto* trigger : { &bank->applyPrevious, &bank->applyNext, &bank->applyRandom })
        EXPECT_FALSE (isEditable (*trigger));

    EXPECT_TRUE (isEditable (bank->saveAsNew));
    EXPECT_EQ (bank->getDisplayColour(), juce::Colour ((juce::uint8) 145, (juce::uint8) 255, (juce::uint8) 100));
    EXPECT_EQ (bank->getClass()->getName(), "Parameters");

    // Fired anyway, a random recall without states does nothing.
    bank->applyRandom.trig();
    // Next does nothing either, although its trigger is fired directly and so gets past the
    // editability check.
    bank->applyNext.trig();
    EXPECT_EQ (bank->currentStateIndex.getValue(), 0);
    EXPECT_EQ (bank->states.getNumElements(), 0);
}

TEST_F (PalvoSDKParameterBankTest, SavingTwiceNamesTheStatesInTurnAndTheFirstRandomRecallTakesTheFirst)
{
    ASSERT_TRUE (pluginLoaded);
    auto [level, amount] = makeTwoStates();

    EXPECT_EQ (describeStates(), "State 1, State 2*");
    EXPECT_EQ (bank->currentStateIndex.getValue(), 1);
    EXPECT_EQ (bank->currentStateIndex.getBound(), 2u);
    EXPECT_EQ (describeValues (0), "25.000, 2");
    EXPECT_EQ (describeValues (1), "50.000, 4");
    EXPECT_EQ (bank->states.getTypedElement (0)->objects.getElementName (1), "Amount");
    EXPECT_EQ (bank->findStateByName ("State 2"), 1);
    // The variable found under "name" is the state's label, so both are one object and not copies.
    EXPECT_EQ (bank->states.getTypedElement (0)->findVariable ("name"), &bank->states.getTypedElement (0)->label);

    // The result is expected to be exactly index 0 while State 2 is current, so a change in how
    // the random pick is made can break the lines below.
    bank->applyRandom.trig();
    EXPECT_EQ (bank->currentStateIndex.getValue(), 0);
    EXPECT_EQ (describeStates(), "State 1*, State 2");
    EXPECT_DOUBLE_EQ (valueOf (*level), 0.25);
    EXPECT_DOUBLE_EQ (valueOf (*amount), 2.0);

    // The recalled values reach the targets at the next frame.
    runFrame();
    // A recall changes the parameters at once but the holder's variables only after a frame has
    // run, which is why they are read after runFrame.
    EXPECT_DOUBLE_EQ (holder->level.getValue(), 0.25);
    EXPECT_DOUBLE_EQ (holder->amount.getValue(), 2.0);

    // Choosing the index recalls too.
    bank->currentStateIndex.setValue (1);
    EXPECT_DOUBLE_EQ (valueOf (*level), 0.5);
    EXPECT_EQ (describeStates(), "State 1, State 2*");
}

TEST_F (PalvoSDKParameterBankTest, OffTheRenderingServiceTheNameIsAskedAndARefusalSavesNothing)
{
    installHolder();

    // A thread of no service asks its context, which has nobody to answer: no state is made.
    std::thread elsewhere ([this] { bank->saveAsNew.trig(); });
    // Joining first means the other thread has finished with the bank before the states are read
    // here.
    elsewhere.join();
    EXPECT_EQ (bank->states.getNumElements(), 0);

    // On the rendering service the proposed name is taken without asking.
    bank->saveAsNew.trig();
    // The name is still State 1, so the refused attempt used up no number.
    EXPECT_EQ (describeStates(), "State 1*");
}

TEST_F (PalvoSDKParameterBankTest, NextAndPreviousStopAtTheEndsUnlessTheyLoop)
{
    ASSERT_TRUE (pluginLoaded);
    auto* parameter = makeThreeStates();
    ASSERT_EQ (bank->states.getNumElements(), 3);

    struct Case { int start; bool loop; bool next; int expected; };
    // Each row gives the starting index, loop, the direction and the index expected. With three
    // states, next from 2 stays at 2 without loop and wraps to 0 with it; previous from 0 wraps to
    // 2.
    const Case cases[] =
    {
        { 2, false, true,  2 },
        { 2, true,  true,  0 },
        { 1, false, true,  2 },
        { 0, false, false, 0 },
        { 0, true,  false, 2 },
        { 2, false, false, 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.next ? "next" : "previous") + " from " + juce::String (c.start) + (c.loop ? " looping" : ""));
        // Setting the index also recalls that state, so each row starts from its own values
        // whatever the row before it left.
        bank->currentStateIndex.setValue (c.start);
        bank->loop.setValue (c.loop);
        // A trigger is offered exactly when firing it would move the index. This is read before
        // the trigger fires, since firing changes the answer.
        EXPECT_EQ (isEditable (c.next ? bank->applyNext : bank->applyPrevious), c.expected != c.start);

        (c.next ? bank->applyNext : bank->applyPrevious).trig();
        EXPECT_EQ (bank->currentStateIndex.getValue(), c.expected);
        EXPECT_EQ (bank->currentState.get(), bank->states.getTypedElement (c.expected));
        EXPECT_DOUBLE_EQ (valueOf (*parameter), 0.1 * (c.expected + 1));
    }
}

TEST_F (PalvoSDKParameterBankTest, FiringAStatesOwnTriggerMakesItCurrentAndRecallsIt)
{
    ASSERT_TRUE (pluginLoaded);
    auto* parameter = makeThreeStates();
    // Building the states leaves the third one current with 0.3 in the parameter. Moving to the
    // first makes the recall below visible as a change from 0.1 to 0.3.
    bank->currentStateIndex.setValue (0);
    ASSERT_DOUBLE_EQ (valueOf (*parameter), 0.1);

    bank->states.getTypedElement (2)->apply.trig();
    EXPECT_EQ (bank->currentStateIndex.getValue(), 2);
    EXPECT_DOUBLE_EQ (valueOf (*parameter), 0.3);
}

TEST_F (PalvoSDKParameterBankTest, RecordingWritesEachChangeIntoTheCurrentStateAndLocksTheRecall)
{
    ASSERT_TRUE (pluginLoaded);
    auto* parameter = makeThreeStates();
    bank->currentStateIndex.setValue (1);
    // With recording off, the change to 0.9 stays in the parameter and the state keeps its 20
    // percent.
    setValue (*parameter, 0.9);
    EXPECT_EQ (describeValues (1), "20.000");

    // Switching recording on stores the values at once.
    bank->recording.setValue (true);
    EXPECT_EQ (describeValues (1), "90.000");

    setValue (*parameter, 0.45);
    EXPECT_EQ (describeValues (1), "45.000");
    EXPECT_EQ (describeValues (0), "10.000");

    // The list is typed as zek::Object pointers because the index and the triggers have different
    // types. Saving a new state stays possible while these are locked.
    for (auto* locked : std::initializer_list<zek::Object*> { &bank->currentStateIndex, &bank->applyRandom, &bank->applyNext, &bank->applyPrevious })
        EXPECT_FALSE (isEditable (*locked));

    EXPECT_TRUE (isEditable (bank->saveAsNew));

    // Recalls are ignored while recording.
    bank->applyNext.trig();
    EXPECT_EQ (bank->currentStateIndex.getValue(), 1);

    bank->recording.setValue (false);
    // After recording ends, the state keeps the last value written, 45 percent, and this change no
    // longer reaches it.
    setValue (*parameter, 0.05);
    EXPECT_EQ (describeValues (1), "45.000");
    EXPECT_TRUE (isEditable (bank->applyNext));
}

TEST_F (PalvoSDKParameterBankTest, StatesFollowTheirParametersWhenTheListChanges)
{
    ASSERT_TRUE (pluginLoaded);
    auto level = makeTwoStates().first;

    // Appending: every state gets the new parameter's current value.
    holder->flag.setValue (true);
    // The flag is set to true before it is exposed, and both states receive that value although
    // they were saved before the parameter existed.
    auto* flag = bank->addParameter (holder->flag, "Flag", false, true);
    ASSERT_NE (flag, nullptr);
    EXPECT_EQ (describeValues (0), "25.000, 2, true");
    EXPECT_EQ (describeValues (1), "50.000, 4, true");

    // Reordering moves the stored values with their parameters.
    bank->parameters.move (2, 0, true);
    // Moving index 2 to 0 pushes the other two back by one, so the order becomes flag, level,
    // amount in every state.
    EXPECT_EQ (describeValues (0), "true, 25.000, 2");
    EXPECT_EQ (describeValues (1), "true, 50.000, 4");

    // Removing drops them.
    bank->parameters.remove (level, true);
    EXPECT_EQ (describeValues (0), "true, 2");
    EXPECT_EQ (describeValues (1), "true, 4");
    EXPECT_EQ (describeStates(), "State 1, State 2*");
}

TEST_F (PalvoSDKParameterBankTest, AParameterReplacedInPlaceConvertsTheStoredValues)
{
    ASSERT_TRUE (pluginLoaded);
    auto* text = addParameter ("String", &holder->caption);
    addParameter ("Trigger");
    auto* amount = addParameter ("Real", &holder->amount);
    installHolder();

    for (auto* caption : { "TRUE", "0" })
    {
        dynamic_cast<zek::StringObject*> (text->getValue())->set (caption);
        setValue (*amount, 7.0);
        bank->saveAsNew.trig();
    }

    auto* flag = make<Parameter> ("Parameter(Boolean)");
    auto* otherFlag = make<Parameter> ("Parameter(Boolean)");
    // The new parameter holds true, yet the states end up with false below, which shows that the
    // stored trigger was converted and not replaced by the parameter's current value.
    dynamic_cast<zek::Boolean*> (otherFlag->getValue())->setValue (true);
    auto* percentage = make<Parameter> ("Parameter(Percentage)");
    // All three are replaced in one call and matched by position: text to boolean, trigger to
    // boolean, real to percentage. The stored 7 is clamped to 1 and prints as 100.000.
    bank->parameters.setElements ({ flag, otherFlag, percentage }, true);

    // A text is parsed, a trigger becomes false, a real converts into the percentage (clamped).
    EXPECT_EQ (describeValues (0), "true, false, 100.000");
    EXPECT_EQ (describeValues (1), "false, false, 100.000");
}

TEST_F (PalvoSDKParameterBankTest, StatesTooShortForTheParametersAreDroppedAtLoadWithOneReport)
{
    ASSERT_TRUE (pluginLoaded);
    zek::ExecutionContext context;
    // Only "whole" fits the two parameters. "short" lacks a value, "wrong" has a Real where a
    // Percentage belongs, and "empty" has no values, so a wrong type counts as well as a wrong
    // number.
    const auto state = zek::State::readFromText (context,
        "'ParameterTestHolder {tools = {=> 'ParameterBank {"
        "parameters = {=> 'Parameter(Percentage) {label = \"A\"}, => 'Parameter(Real) {label = \"B\"}}, "
        "states = {=> 'ParametersState {label = \"short\", objects = {=> 'Percentage 0.5}}, "
        "=> 'ParametersState {label = \"whole\", objects = {=> 'Percentage 0.5, => 'Real 2}}, "
        "=> 'ParametersState {label = \"wrong\", objects = {=> 'Real 0.5, => 'Real 2}}, "
        "=> 'ParametersState {label = \"empty\"}}, "
        "currentStateIndex = {value = 1, bound = 4}}}}", "document");
    ASSERT_NE (state, nullptr);

    auto* loaded = dynamic_cast<ParameterTestHolder*> (zek::findClass ("ParameterTestHolder")->createObjectFromState (context, state, nullptr));
    ASSERT_NE (loaded, nullptr);
    auto* loadedBank = dynamic_cast<ParameterBank*> (loaded->tools.getElement (0));
    ASSERT_NE (loadedBank, nullptr);
    // All four states survive the reading itself; the unfit ones go only once the holder is
    // installed and a frame has run.
    ASSERT_EQ (loadedBank->states.getNumElements(), 4);

    install (loaded);
    runFrame();

    ASSERT_EQ (loadedBank->states.getNumElements(), 1);
    EXPECT_EQ (loadedBank->states.getTypedElement (0)->getName(), "whole");
    EXPECT_EQ (loadedBank->currentState.get(), loadedBank->states.getTypedElement (0));
    // The stored index was 1, and the surviving state has moved from place 1 to place 0, so the
    // index follows the state. Three removals give a single report.
    EXPECT_EQ (loadedBank->currentStateIndex.getValue(), 0);
    EXPECT_EQ (reports.joinIntoString ("\n"), "error: Some parameters states were inconsistent with the Parameters and were removed.");
}

TEST_F (PalvoSDKParameterBankTest, ExposingAVariableMakesOrReusesItsParameter)
{
    ASSERT_TRUE (pluginLoaded);
    holder->level.setValue (0.4);
    auto* made = bank->addParameter (holder->level, "Level", true, false);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getClass(), zek::findClass ("Parameter(Percentage)"));
    EXPECT_DOUBLE_EQ (valueOf (*made), 0.4);
    EXPECT_EQ (made->activation.getValue(), zek::ActivationState::inactive);
    // With true as the third argument the bank returns the parameter that already drives the
    // variable; with false, as on the next line, it makes another for the same variable. That
    // gives two for level and one for other.
    EXPECT_EQ (bank->addParameter (holder->level, "Level", true, true), made);
    EXPECT_NE (bank->addParameter (holder->level, "Level", false, true), made);
    auto* other = bank->addParameter (holder->other, "Other", true, true);
    ASSERT_EQ (bank->parameters.getNumElements(), 3);

    EXPECT_EQ (bank->findParameterByName ("Other"), 2);
    EXPECT_EQ (bank->findParameterByName ("None"), -1);
    EXPECT_EQ (bank->findParameterReferencing (holder->other), 2);
    EXPECT_EQ (bank->findParameterReferencing (holder->amount), -1);
    juce::StringArray names;
    EXPECT_EQ (bank->getParameterNames (names), 3);
    EXPECT_EQ (names.joinIntoString (","), "Level,Level,Other");

    // Capturing copies what the targets hold.
    holder->other.setValue (0.8);
    juce::String error;
    // Capturing runs against the usual direction, from the driven variables into the parameters,
    // and needs no frame.
    EXPECT_TRUE (bank->captureFromTargets (error));
    EXPECT_DOUBLE_EQ (valueOf (*other), 0.8);

    // A parameter that drives nothing stops the capture and goes with the disconnected ones.
    auto* loose = addParameter ("Real");
    // One parameter without a target is enough to make the capture fail with this error. Removing
    // the disconnected ones takes out just that one and leaves the three that drive something.
    EXPECT_FALSE (bank->captureFromTargets (error));
    EXPECT_EQ (error, "Frame parameters should be connected to a single target");
    bank->removeDisconnectedParameters();
    EXPECT_EQ (bank->parameters.indexOf (loose), -1);
    EXPECT_EQ (bank->parameters.getNumElements(), 3);
}

} // namespace
} // namespace palvo::parametertest
