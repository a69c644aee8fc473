/*
 * Checks how an annotated element treats the tools it holds: converting older stored lists,
 * finding tools, loading them according to the chosen server, mirroring descriptions into a
 * document, showing the expose switch and drawing helpers. The conversion tests read stored text
 * through loadHolder and compare the outcome as one string built by describe. The other tests
 * mostly build their trees by hand and attach them to the fixture's engine where loading matters.
 * Small concrete classes, registered by the fixture, stand in where the tests need an exposable or
 * drawing tool.
 */
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Link.h"
#include "PalvoSDK/Tool/ParameterBank.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo::elementtest
{
namespace
{

/** A concrete exposable tool, and a holder of a list of them. */
class ExposedTool : public ExposableTool
{
public:
    // Returning the tool itself is enough to make the class concrete; no test here calls this
    // method.
    zek::Object* getExposedObject() override    { return this; }
};
class ExposedToolClass : public zek::CppClassOf<ExposedTool, ExposedToolClass>
{ public: ExposedToolClass() : CppClassOf ({ "ExposableTool", false, {}, {} }) {} };

// Holds exposable tools in two lists: the inherited tools, and exposed, whose item class is
// ExposableTool. The visibility test depends on that difference between the item classes.
class ExposedToolHolder : public AnnotatedElement
{
public:
    ExposedToolHolder()                             { exposed.setParent (this); }
    zek::OwnedVector<ExposableTool> exposed;
};

class ExposedToolHolderClass : public zek::CppClassOf<ExposedToolHolder, ExposedToolHolderClass>
{
public:
    // The type name carries the item class in parentheses; it has to agree with the C++ type of
    // the member, since the visibility rule asks the vector for its item class.
    ExposedToolHolderClass()
        : CppClassOf ({ "AnnotatedElement", false, {}, { ZEK_VARIABLE (ExposedToolHolder, exposed, "OwnedVector(ExposableTool)", false) } }) {}
};

/** A tool that counts the helpers it was asked to draw. */
class DrawingTool : public Tool
{
public:
    // The renderer argument is ignored, which lets a test pass any plain object in its place.
    void renderToolHelpers (zek::Object&) override  { ++drawn; }
    int drawn = 0;
};

class DrawingToolClass : public zek::CppClassOf<DrawingTool, DrawingToolClass>
{ public: DrawingToolClass() : CppClassOf ({ "Tool", false, {}, {} }) {} };

class PalvoSDKAnnotatedElementTest : public ElementTest
{
protected:
    // As a member, this registers the classes after the base fixture is built and withdraws them
    // before the base is destroyed. The body of the destructor below runs earlier still.
    const enginetest::ScopedTestClasses toolClasses { "AnnotatedElementTests",
        { zek::registerClass<AnimatedHolderClass> ("ElementTestAnimatedHolder"),
          zek::registerClass<DrawingToolClass> ("DrawingTool"),
          zek::registerClass<ExposedToolClass> ("ExposedTool"),
          zek::registerClass<ExposedToolHolderClass> ("ExposedToolHolder") } };

    // The data space may hold the test classes' objects: emptied while they are registered.
    ~PalvoSDKAnnotatedElementTest() override       { service.dataSpace.clear(); }

    /** An AnimatedHolder read from "'ElementTestAnimatedHolder {" + body + "}". */
    std::unique_ptr<AnimatedHolder> loadHolder (const juce::String& body)
    {
        auto& context = service.getExecutionContext();
        auto state = zek::State::readFromText (context, "'ElementTestAnimatedHolder {" + body + "}", "test");

        // Text that cannot be read gives a null holder, which the callers catch with ASSERT_NE
        // before they look at its tools.
        if (state == nullptr)
            return nullptr;

        return std::unique_ptr<AnimatedHolder> (dynamic_cast<AnimatedHolder*> (zek::createObjectFromState (context, state, false, nullptr)));
    }

    /** The tools as "Class label", joined with ", "; a bank lists its items in brackets. */
    static juce::String describe (const zek::ObjectOwnedVector& list)
    {
        juce::StringArray parts;

        for (int i = 0; i < list.getNumElements(); ++i)
        {
            auto* element = dynamic_cast<Element*> (list.getElement (i));

            // An entry that is not an element is left out of the text, so it shows up in a
            // comparison only as a missing name.
            if (element == nullptr)
                continue;

            auto part = element->getClassName();

            if (element->label.get().isNotEmpty())
                part << " " << element->label.get();

            // Stays null for a tool that is neither kind of bank, and such a tool is printed by
            // class and label alone.
            const zek::ObjectOwnedVector* items = nullptr;

            if (auto* bank = dynamic_cast<AnimationBank*> (element))
                items = &bank->animations;
            else if (auto* parameters = dynamic_cast<ParameterBank*> (element))
                items = &parameters->parameters;

            // The items go through describe again, so a bank inside a bank would give nested
            // brackets. An empty bank gets no brackets at all: "AnimationBank later" in an
            // expected string means a bank without animations.
            if (items != nullptr && items->getNumElements() > 0)
                part << " [" << describe (*items) << "]";

            parts.add (part.trim());
        }

        return parts.joinIntoString (", ");
    }
};

// The two parameters are separated by other tools and still end in one bank, in their stored
// order. That bank comes after the LinkBank although parameter a stood first in the list, unlike
// loose animations, whose bank takes the place of the first of them.
TEST_F (PalvoSDKAnnotatedElementTest, LooseParametersOfAnOlderDocumentEndInOneParameterBankOnTheRenderingServiceOnly)
{
    const juce::String body ("tools = {=> 'Parameter(Real) {label = \"a\"}, => 'LinkBank {label = \"L\"}, => 'VariableTool {label = \"v\"}, "
                             "=> 'Parameter(Real) {label = \"b\"}}");
    auto holder = loadHolder (body);
    ASSERT_NE (holder, nullptr);
    // "VariableTool" is known to no library: it travels into the bank and is dropped there with a report.
    EXPECT_EQ (describe (holder->tools), "LinkBank L, ParameterBank [Parameter(Real) a, Parameter(Real) b]");

    // Outside the engine the stored layout is kept: no bank gathers the parameters, which a list of
    // tools cannot hold, so only the other tool is read.
    zek::Service userInterface ("userinterface");
    // Makes the other service current until the end of the test. loadHolder still passes the
    // fixture's execution context, so the conversion has to go by the current service and not by
    // that context.
    const zek::Service::ScopedCurrent onUserInterface (&userInterface);
    auto kept = loadHolder ("tools = {=> 'Parameter(Real) {label = \"a\"}, => 'LinkBank {label = \"L\"}, => 'Parameter(Real) {label = \"b\"}}");
    ASSERT_NE (kept, nullptr);
    EXPECT_EQ (describe (kept->tools), "LinkBank L");
}

TEST_F (PalvoSDKAnnotatedElementTest, OlderToolListsAreConvertedEntryByEntry)
{
    struct Case { const char* tools; const char* expected; };
    // In the first case c1 opens a bank at the head of the list, and c2 and c3 join it, even
    // though c3 is stored after the bank "later". That one receives nothing and therefore prints
    // without brackets.
    const Case cases[] =
    {
        // Loose animations join one bank at the place of the first; a later bank stays a tool of its own.
        { "=> 'TimelineCue {label = \"c1\"}, => 'DescriptionTool {label = \"d\"}, => 'TimelineCue {label = \"c2\"}, "
          "=> 'AnimationBank {label = \"later\"}, => 'TimelineCue {label = \"c3\"}",
          "AnimationBank [TimelineCue c1, TimelineCue c2, TimelineCue c3], DescriptionTool d, AnimationBank later" },
        // A bank met before any loose animation is the one they join.
        { "=> 'AnimationBank {label = \"first\", animations = {=> 'TimelineCue {label = \"c0\"}}}, => 'TimelineCue {label = \"c1\"}",
          "AnimationBank first [TimelineCue c0, TimelineCue c1]" },
        // The items of a legacy group are spliced in where it stood.
        { "=> 'DescriptionTool {label = \"a\"}, => 'c {items = {=> 'DescriptionTool {label = \"b\"}, => 'LinkBank {label = \"L\"}}}, "
          "=> 'DescriptionTool {label = \"z\"}",
          "DescriptionTool a, DescriptionTool b, LinkBank L, DescriptionTool z" },
        // A list that needs nothing is read as it is.
        { "=> 'LinkBank {label = \"L\"}, => 'DescriptionTool {label = \"d\"}", "LinkBank L, DescriptionTool d" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tools);
        auto holder = loadHolder (juce::String ("tools = {") + c.tools + "}");
        // A failed ASSERT_NE leaves the whole test, so the cases after it do not run; a failed
        // comparison below it lets the loop go on.
        ASSERT_NE (holder, nullptr);
        EXPECT_EQ (describe (holder->tools), c.expected);
    }
}

TEST_F (PalvoSDKAnnotatedElementTest, AStoredPlayerToolGoesIntoAnEmptyMainAnimationPlayerAndIsDroppedOtherwise)
{
    // The stored main animation has no player yet, so p moves into it and disappears from the tool
    // list, while L stays where it was.
    auto holder = loadHolder ("mainAnimation = => 'TimelineCue void, tools = {=> 'StandalonePlayer {label = \"p\"}, => 'LinkBank {label = \"L\"}}");
    ASSERT_NE (holder, nullptr);
    EXPECT_EQ (describe (holder->tools), "LinkBank L");
    auto* main = holder->mainAnimation.get();
    ASSERT_NE (main, nullptr);
    // The player is checked before its label is read, so a player that was not moved fails the
    // test instead of being dereferenced as null.
    ASSERT_NE (main->player.get(), nullptr);
    EXPECT_EQ (main->player.get()->label.get(), "p");

    // Here the player "own" already fills the place. The stored tool p neither replaces it nor
    // remains as a tool, so the list comes out empty.
    auto taken = loadHolder ("mainAnimation = => 'TimelineCue {player = => 'StandalonePlayer {label = \"own\"}}, "
                             "tools = {=> 'StandalonePlayer {label = \"p\"}}");
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ (describe (taken->tools), "");
    EXPECT_EQ (taken->mainAnimation.get()->player.get()->label.get(), "own");
}

TEST_F (PalvoSDKAnnotatedElementTest, ToolsAreFoundByClassAndName)
{
    std::unique_ptr<AnimatedHolder> holder (make<AnimatedHolder> ("ElementTestAnimatedHolder"));
    auto* link = make<LinkBank> ("LinkBank", "L");
    auto* first = make<DescriptionTool> ("DescriptionTool", "D1");
    auto* second = make<DescriptionTool> ("DescriptionTool", "D2");

    // The list type is spelled out because the three pointers have different types, from which no
    // common element type could be deduced. The order of appending decides the results expected
    // below.
    for (auto* tool : std::initializer_list<Tool*> { link, first, second })
        holder->tools.append (tool, true);

    EXPECT_EQ (holder->findTool (DescriptionTool::getStaticClass()), first);
    // A tool of a derived class matches too, and the first match in list order wins: asking for
    // Tool answers the LinkBank because it was appended first.
    EXPECT_EQ (holder->findTool (Tool::getStaticClass()), link);
    EXPECT_EQ (holder->findTool (nullptr), nullptr);
    EXPECT_EQ (holder->findTool (AnimationBank::getStaticClass()), nullptr);
    // The vectors are compared item by item, so this also fixes that the matches come back in list
    // order.
    EXPECT_EQ (holder->findTools (DescriptionTool::getStaticClass()), (std::vector<Tool*> { first, second }));
    EXPECT_EQ (holder->findToolByName ("D2"), second);
    EXPECT_EQ (holder->findToolByName ("none"), nullptr);
}

TEST_F (PalvoSDKAnnotatedElementTest, ToolsRunOnTheServersTheirSelectorChoosesWhileTheEngineServesASession)
{
    auto* root = new DataRootDirectory();
    service.dataSpace.setRootObject (root, true);
    auto* session = new Session();
    root->session.set (session, true);

    // Builds a session server that stands either for this machine or for another one. The two
    // differ in both host and port.
    auto addServer = [&] (bool local)
    {
        auto* server = new SessionServer();
        server->address.host.set (local ? "" : "elsewhere");
        server->address.port.setValue (local ? 1 : 5186);
        session->servers.append (server, true);
        return server;
    };

    // The other machine is added first, so the entry for this machine is not simply the first in
    // the session's list.
    auto* other = addServer (false);
    auto* here = addServer (true);

    std::unique_ptr<AnimatedHolder> holder (make<AnimatedHolder> ("ElementTestAnimatedHolder"));
    auto* tool = make<LinkBank> ("LinkBank", "L");
    holder->tools.append (tool, true);
    auto& network = engine->configuration.network;

    using M = SessionServerSelectorMode;
    struct Case { int mode; SessionServer* chosen; SessionServer* master; bool runServer; bool disabled; bool expected; const char* what; };
    // The first six rows run with the server on and per-server loading enabled, and vary only the
    // mode and the servers. The last two repeat the "none chosen" row with one network switch
    // changed each, so the change of the expected result from false to true is due to that switch
    // alone.
    const Case cases[] =
    {
        { M::allServers,    nullptr, nullptr, true,  false, true,  "all servers" },
        { M::masterServer,  nullptr, here,    true,  false, true,  "this machine is the master" },
        { M::masterServer,  nullptr, other,   true,  false, false, "another machine is the master" },
        { M::singleServer,  here,    nullptr, true,  false, true,  "this machine chosen" },
        { M::singleServer,  other,   nullptr, true,  false, false, "another machine chosen" },
        { M::singleServer,  nullptr, nullptr, true,  false, false, "none chosen" },
        { M::singleServer,  nullptr, nullptr, true,  true,  true,  "per-server tools loading disabled" },
        { M::singleServer,  nullptr, nullptr, false, false, true,  "the engine runs no server" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every setting is written again in each pass, null pointers included, so no case inherits
        // a server or a switch from the one before it.
        tool->runOnServer.mode.setValue (c.mode);
        tool->runOnServer.singleServer.set (c.chosen, true);
        session->masterServer.set (c.master, true);
        network.runServer.setValue (c.runServer);
        network.disablePerServerToolsLoading.setValue (c.disabled);
        EXPECT_EQ (holder->isSubElementEnabled (*tool), c.expected);
        // The session that restricts the tool is the one that accepts this machine, whatever the engine does.
        const bool restricted = c.mode != M::allServers && (c.mode == M::masterServer ? c.master == here : c.chosen == here);
        // A null session does not mean that the tool is enabled. With another machine chosen, the
        // tool is held back and the session is null as well; with loading disabled and no server
        // chosen, the tool is enabled and the session is null too.
        EXPECT_EQ (tool->getSessionRunningHere(), restricted ? session : nullptr);
    }

    // Elements that are not tools are never held back; nor is a tool on a machine outside the session.
    std::unique_ptr<ElementTestLeaf> leaf (make<ElementTestLeaf> ("ElementTestLeaf"));
    EXPECT_TRUE (holder->isSubElementEnabled (*leaf));
    here->address.host.set ("elsewhere");
    EXPECT_TRUE (holder->isSubElementEnabled (*tool));
}

TEST_F (PalvoSDKAnnotatedElementTest, ChangingTheServerChoiceLoadsOrUnloadsTheTool)
{
    auto* root = new DataRootDirectory();
    service.dataSpace.setRootObject (root, true);
    auto* session = new Session();
    root->session.set (session, true);
    auto* here = new SessionServer();
    here->address.port.setValue (1);                        // this machine
    session->servers.append (here, true);

    // The holder lives in a space of its own, beside the data tree whose session it runs in.
    zek::ObjectSpace documents ("documents");
    auto* holder = make<AnimatedHolder> ("ElementTestAnimatedHolder");
    auto* tool = make<LinkBank> ("LinkBank", "L");
    holder->tools.append (tool, true);
    documents.setRootObject (holder, true);
    // The tool is attached in its initial mode and asserted to be loaded, so the unloading seen
    // next can only come from the change of mode.
    holder->attachToEngine (engine, false);
    ASSERT_TRUE (tool->isLoaded());

    // Nothing updates or reattaches the holder between a change and its check. The tool has to
    // respond to the new value at once, first by unloading and then, once this machine is chosen,
    // by loading again.
    tool->runOnServer.mode.setValue (SessionServerSelectorMode::singleServer);     // no server chosen
    EXPECT_FALSE (tool->isLoaded());
    tool->runOnServer.singleServer.set (here, true);
    EXPECT_TRUE (tool->isLoaded());

    // The holder leaves the engine while its space still holds it; clearing the space afterwards
    // gives up the root.
    holder->detachFromEngine();
    documents.clear();
}

// An older file stores a plain description; loading turns it into the documentation value,
// escaping the special characters and wrapping the text in an element. The tests compare the
// complete string, wrapper included.
TEST_F (PalvoSDKAnnotatedElementTest, AnOlderPlainDescriptionBecomesEscapedDocumentation)
{
    struct Case { const char* stored; const char* documentation; };
    // The first row has both a less-than sign and an ampersand. Replacing the ampersand last would
    // also escape the one that the less-than entity had just brought in, and this row would show
    // it.
    const Case cases[] =
    {
        { "\"a < b & c\"", "<description>a &lt; b &amp; c</description>" },
        { "\"x > y\"",     "<description>x &gt; y</description>" },
        { "\"\"",          "<description></description>" },
    };

    auto& context = service.getExecutionContext();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        auto state = zek::State::readFromText (context, juce::String ("'DescriptionTool {preview = 3, description = ") + c.stored + "}", "test");
        // The smart pointer keeps the object under its base type, and the cast below only looks at
        // it, so the object is freed even when it has the wrong class.
        std::unique_ptr<zek::Object> tool (zek::createObjectFromState (context, state, false, nullptr));
        auto* description = dynamic_cast<DescriptionTool*> (tool.get());
        ASSERT_NE (description, nullptr);
        EXPECT_EQ (description->documentation.get(), c.documentation);
    }

    // Covers the loads of all the cases above. It stands before the failing load below, so
    // whatever that one reports cannot affect this check.
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");     // "preview" is skipped quietly

    std::unique_ptr<DescriptionTool> tool (make<DescriptionTool> ("DescriptionTool"));
    // No class name is given because the text is loaded into an existing tool. The number is
    // refused as a description: loading returns false and the documentation is not filled.
    auto state = zek::State::readFromText (context, "{description = 12}", "test");
    EXPECT_FALSE (zek::loadObjectFromState (*tool, context, state, false));
    EXPECT_EQ (tool->documentation.get(), "");
}

// Follows the values of a description tool into the document around it in three situations: before
// the tool is loaded, after it is loaded, and in an element that is not a document's content.
TEST_F (PalvoSDKAnnotatedElementTest, ALoadedDescriptionReachesTheDocumentWhoseContentHoldsIt)
{
    auto* document = dynamic_cast<Document*> (zek::findClass ("Document(Element)")->createObject());
    ASSERT_NE (document, nullptr);
    auto* content = make<AnimatedHolder> ("ElementTestAnimatedHolder", "C");
    document->content.set (content, true);
    service.dataSpace.setRootObject (document, true);
    auto* description = make<DescriptionTool> ("DescriptionTool");
    content->tools.append (description, true);

    // Not loaded yet: nothing is mirrored.
    description->author.set ("Early");
    EXPECT_EQ (document->author.get(), "");

    document->addGraphicsUser();
    content->attachToEngine (engine, false);
    ASSERT_TRUE (description->isLoaded());

    description->author.set ("Ann");
    EXPECT_EQ (document->author.get(), "Ann");
    // The author was set directly; the description instead arrives by loading older text into a
    // tool already at work. Both the conversion to documentation and the copy into the document
    // must therefore happen on this path.
    auto state = zek::State::readFromText (service.getExecutionContext(), "{description = \"a < b & c\"}", "test");
    EXPECT_TRUE (zek::loadObjectFromState (*description, service.getExecutionContext(), state, false));
    EXPECT_EQ (document->description.get(), "<description>a &lt; b &amp; c</description>");

    // A description in an element that is no document's content keeps its values to itself.
    std::unique_ptr<AnimatedHolder> loose (make<AnimatedHolder> ("ElementTestAnimatedHolder", "N"));
    auto* inner = make<DescriptionTool> ("DescriptionTool");
    loose->tools.append (inner, true);
    loose->attachToEngine (engine, false);
    // This tool is loaded just like the first one, so being outside a document's content is what
    // keeps its author from reaching the document.
    ASSERT_TRUE (inner->isLoaded());
    inner->author.set ("Other");
    EXPECT_EQ (inner->author.get(), "Other");
    EXPECT_EQ (document->author.get(), "Ann");
    loose->detachFromEngine();

    // The content leaves the engine while the document still holds it, and is then taken out of
    // the document. The document itself stays in the data space until the fixture's destructor
    // clears it.
    content->detachFromEngine();
    document->content.set (nullptr, true);
}

TEST_F (PalvoSDKAnnotatedElementTest, ExposeShowsOnlyInAListWhoseItemClassDeclaresIt)
{
    std::unique_ptr<ExposedToolHolder> holder (make<ExposedToolHolder> ("ExposedToolHolder"));
    // Both tools have the same class and the same holder, so only the list each one stands in can
    // explain why one shows its switch and the other does not.
    auto* inTools = make<ExposedTool> ("ExposedTool");
    auto* inList = make<ExposedTool> ("ExposedTool");
    holder->tools.append (inTools, true);
    holder->exposed.append (inList, true);

    EXPECT_TRUE (inList->expose.getValue());
    EXPECT_TRUE (inList->expose.isVisible());
    EXPECT_FALSE (inTools->expose.isVisible());         // Tool declares no "expose"
    EXPECT_TRUE (inTools->label.isVisible());           // other variables follow the usual rule
}

TEST_F (PalvoSDKAnnotatedElementTest, OnlyActiveToolsDrawTheirHelpers)
{
    auto* holder = install (make<AnimatedHolder> ("ElementTestAnimatedHolder"));
    auto* on = make<DrawingTool> ("DrawingTool", "on");
    auto* off = make<DrawingTool> ("DrawingTool", "off");
    off->activation.setValue (zek::ActivationState::inactive);
    holder->tools.append (on, true);
    holder->tools.append (off, true);
    // These checks secure the starting point: if both tools were in the same state, the counts
    // below would say nothing about the choice between them.
    ASSERT_TRUE (on->isActive());
    ASSERT_FALSE (off->isActive());

    // A bare object serves as renderer, since DrawingTool never looks at it.
    zek::Object renderer;
    Tool::renderHelpersOfTools (holder->tools, renderer);
    EXPECT_EQ (on->drawn, 1);
    EXPECT_EQ (off->drawn, 0);
    // Drawing must not register as a change of the tool: its count is still 0 after the helpers
    // were drawn once.
    EXPECT_EQ (on->computeChangeCount(), 0);
}

} // namespace
} // namespace palvo::elementtest
