#include "PalvoSDK/Element/Tests/PresetTestSupport.h"
#include "PalvoSDK/Tool/Tests/ParameterTestSupport.h"
#include "Zek/Core/Accessor.h"

namespace palvo::parametertest
{
namespace
{

/** The bank edited in an editor's space, off the rendering service. */
class PalvoSDKParameterBankEditingTest : public ParameterTest
{
protected:
    ~PalvoSDKParameterBankEditingTest() override
    {
        editor.space.disableTransactions();
        editor.space.clear();
    }

    /** The holder with a "Level" parameter, the root of the editor's space, transactions recorded. */
    Parameter* edit()
    {
        auto* level = addParameter ("Percentage", &holder->level, "Level");
        editor.space.setRootObject (holder, true);
        installed = true;       // the space owns the holder now
        editor.history.clear ("Open");
        editor.space.enableTransactions (&receiver);
        return level;
    }

    // The presets' user-interface service serves as the editor: its space records into its history
    // and its context answers the name questions from a queue.
    const enginetest::ScopedTestClasses editingClasses { "ParameterEditingTests",
        { zek::registerClass<presettest::PresetUserInterfaceClass> ("PresetUserInterface") } };

    presettest::PresetUserInterface editor;
    zek::StoreMessageProcessor receiver;
};

TEST_F (PalvoSDKParameterBankEditingTest, AnEditorIsAskedForTheNameAndUndoTakesTheStateBack)
{
    ASSERT_TRUE (pluginLoaded);
    const zek::Service::ScopedCurrent onEditor { &editor };
    auto* level = edit();
    setValue (*level, 0.25);

    // The step is opened on another object: the bank records what it changes itself.
    editor.context.textAnswers.add ("Intro");
    {
        zek::TransactionScope transaction ("Save as new state", holder->caption);
        bank->saveAsNew.trig();
    }

    EXPECT_EQ (editor.context.asked.joinIntoString ("\n"), "Please choose a name for this state: [State 1]");
    EXPECT_TRUE (editor.context.sections.isEmpty());
    ASSERT_EQ (bank->states.getNumElements(), 1);
    EXPECT_EQ (bank->states.getTypedElement (0)->getName(), "Intro");
    EXPECT_EQ (bank->currentState.get(), bank->states.getTypedElement (0));
    ASSERT_EQ (editor.history.getPosition(), 1);

    editor.history.undo();
    EXPECT_EQ (bank->states.getNumElements(), 0);
    EXPECT_EQ (bank->currentStateIndex.getBound(), 0u);

    editor.history.redo();
    ASSERT_EQ (bank->states.getNumElements(), 1);
    EXPECT_EQ (bank->states.getTypedElement (0)->getName(), "Intro");

    // A refused name saves nothing.
    editor.context.asked.clear();
    bank->saveAsNew.trig();
    EXPECT_EQ (editor.context.asked.size(), 1);
    EXPECT_EQ (bank->states.getNumElements(), 1);
}

TEST_F (PalvoSDKParameterBankEditingTest, UndoingARecallByAStatesTriggerPutsTheValuesAndTheIndexBack)
{
    ASSERT_TRUE (pluginLoaded);
    const zek::Service::ScopedCurrent onEditor { &editor };
    auto* level = edit();

    for (auto value : { 0.25, 0.75 })
    {
        setValue (*level, value);
        bank->saveAsNewState ("S");
    }

    EXPECT_EQ (bank->states.getTypedElement (1)->getName(), "S 2");

    // A value the history never saw (a volatile change, as a device's) is the one undo comes back to.
    {
        const zek::VolatileTransactionScope scope (*level->getValue());
        setValue (*level, 0.5);
    }

    const auto steps = editor.history.getPosition();

    // As an editor fires a state's own trigger: the step is opened on the trigger, and the bank
    // records the index and the parameter values it changes.
    {
        auto& apply = bank->states.getTypedElement (0)->apply;
        zek::TransactionScope transaction ("Apply state", apply);
        apply.trig();
    }

    EXPECT_DOUBLE_EQ (valueOf (*level), 0.25);
    EXPECT_EQ (bank->currentStateIndex.getValue(), 0);
    ASSERT_EQ (editor.history.getPosition(), steps + 1);

    editor.history.undo();
    EXPECT_DOUBLE_EQ (valueOf (*level), 0.5);
    EXPECT_EQ (bank->currentStateIndex.getValue(), 1);
}

} // namespace
} // namespace palvo::parametertest
