#include "PalvoSDK/Tool/Tests/ParameterTestSupport.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Network/History.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/StoreMessageProcessor.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo::parametertest
{
namespace
{

/** An execution context whose user answers the name questions from a queue (empty: refused). */
class NamingContext : public zek::ExecutionContext
{
public:
    juce::StringArray answers;
    juce::StringArray asked;        // "<section>: <question> [<proposal>]"
    juce::StringArray sections;

    bool askText (const juce::String& question, juce::String& text, const juce::StringArray&) override
    {
        asked.add (sections.joinIntoString ("/") + ": " + question + " [" + text + "]");

        if (answers.isEmpty())
            return false;

        text = answers[0];
        answers.remove (0);
        return true;
    }

    void enterSection (const juce::String& name) override  { sections.add (name); zek::ExecutionContext::enterSection (name); }
    void leaveSection() override                            { sections.remove (sections.size() - 1); zek::ExecutionContext::leaveSection(); }
};

/** An editor's service: a document space whose changes are recorded into its history. */
class ParameterEditingService : public zek::Service
{
public:
    ParameterEditingService() : zek::Service ("userinterface")
    {
        space.setParent (this);
        space.setOwnerService (this);
    }

    zek::ExecutionContext& getExecutionContext() noexcept override     { return context; }
    zek::History* getHistory() override                                 { return &history; }

    zek::ObjectSpace space { "document" };
    zek::History history;
    NamingContext context;
};

class ParameterEditingServiceClass : public zek::CppClassOf<ParameterEditingService, ParameterEditingServiceClass>
{
public:
    ParameterEditingServiceClass()
        : CppClassOf ({ "Service", false, {}, { ZEK_VARIABLE (ParameterEditingService, space, "ObjectSpace", false) } }) {}
};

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

    const enginetest::ScopedTestClasses editingClasses { "ParameterEditingTests",
        { zek::registerClass<ParameterEditingServiceClass> ("ParameterEditingService") } };

    ParameterEditingService editor;
    zek::StoreMessageProcessor receiver;
};

TEST_F (PalvoSDKParameterBankEditingTest, AnEditorIsAskedForTheNameAndUndoTakesTheStateBack)
{
    ASSERT_TRUE (pluginLoaded);
    const zek::Service::ScopedCurrent onEditor { &editor };
    auto* level = edit();
    setValue (*level, 0.25);

    // The step is opened on another object: the bank records what it changes itself.
    editor.context.answers.add ("Intro");
    {
        zek::TransactionScope transaction ("Save as new state", holder->caption);
        bank->saveAsNew.trig();
    }

    EXPECT_EQ (editor.context.asked.joinIntoString ("\n"), "Transaction Save as new state/Save as new State: Please choose a name for this state: [State 1]");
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
    EXPECT_DOUBLE_EQ (valueOf (*level), 0.75);
    EXPECT_EQ (bank->currentStateIndex.getValue(), 1);
}

} // namespace
} // namespace palvo::parametertest
