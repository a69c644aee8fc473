#include "Flox/Editor/WeakPointerContextualEditor.h"
#include "Launcher/UI/LauncherClientDefaultEditor.h"
#include "Launcher/UI/Tests/RemoteCallTestSupport.h"
#include "Launcher/UI/Tests/SoftwareVersionTestSupport.h"

namespace launcher
{
namespace
{
//==============================================================================
/** An editor made by class, as the console's "Remote Control" tab makes it, held by the test. */
class ClientEditorHolder
{
public:
    ClientEditorHolder()
    {
        editor = dynamic_cast<LauncherClientDefaultEditor*> (zek::findClass ("LauncherClientDefaultEditor")->createObject());

        if (editor != nullptr)
        {
            editor->addReference();
            editor->setBounds (0, 0, 600, 300);
        }
    }

    ~ClientEditorHolder()
    {
        if (editor != nullptr)
        {
            editor->deinitialize();
            editor->releaseReference (true);
        }
    }

    /** Points the editor at client (none: no target) and builds it. */
    LauncherClientDefaultEditor& show (LauncherClient* client)
    {
        editor->setTarget (client, false);
        editor->initialize();
        return *editor;
    }

    /** The pointer shown by the container, or null. */
    zek::Object* shownTarget()
    {
        auto* container = editor->findContainer();
        auto* pointer = container != nullptr ? container->getTargetWeakPointer() : nullptr;
        return pointer != nullptr ? pointer->get() : nullptr;
    }

    /** The object the container's shown editor is a value widget of, or null (the placeholder). */
    zek::Object* shownEditorTarget()
    {
        auto* container = editor->findContainer();
        auto* widget = container != nullptr ? dynamic_cast<flox::ObjectValueWidget*> (container->getCurrentWidget()) : nullptr;
        return widget != nullptr ? widget->getTarget() : nullptr;
    }

    /** Marks the container, so that a rebuilt one (from the description) is told apart. */
    void markContainer()                { editor->findContainer()->caption.setValue (keptMark); }
    bool containerIsTheMarkedOne()      { auto* c = editor->findContainer(); return c != nullptr && c->caption.getValue() == keptMark; }

    LauncherClientDefaultEditor* editor = nullptr;
    static constexpr const char* keptMark = "kept";
};

//==============================================================================
/** Clients of no network: their mirrors are put in place by hand. */
class ClientEditorTest : public test::ConsoleVersionsModel
{
protected:
    ClientEditorTest()
    {
        alpha.identifier.setValue ("alpha", zek::Notify::no);
        beta.identifier.setValue ("Beta", zek::Notify::no);
    }

    ~ClientEditorTest() override
    {
        holder.reset();

        for (auto* client : { &alpha, &beta })
            client->launcherSpace.clear();
    }

    /** A new mirrored launcher as the root of client's space (replacing one with replacing); returns it. */
    static ProgramLauncher* mirror (LauncherClient& client, bool replacing = false)
    {
        auto* launcher = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());
        client.launcherSpace.setRootObject (launcher, ! replacing);
        return launcher;
    }

    LauncherClient alpha, beta;
    std::unique_ptr<ClientEditorHolder> holder { std::make_unique<ClientEditorHolder>() };
};

TEST_F (ClientEditorTest, TheDescriptionIsCompiledInAndBuildsTheContainerOfTheMirroredLauncher)
{
    auto* cls = zek::findClass ("LauncherClientDefaultEditor");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), "DesignedValueWidget(LauncherClient)");
    ASSERT_NE (cls->getAttribute ("floxSourceCodeOrigin"), nullptr);
    EXPECT_EQ (cls->getAttribute ("floxSourceCodeOrigin")->toText().trim(),
               "\"Libraries/Launcher/UI/LauncherClientDefaultEditor.flox\"");

    ASSERT_NE (holder->editor, nullptr);
    auto& editor = holder->show (&alpha);
    auto* container = editor.findContainer();
    ASSERT_NE (container, nullptr);
    EXPECT_EQ (editor.getContent(), container);
    // The launcher's tabs, once their class is registered.
    EXPECT_EQ (container->editorClass.getClass(), zek::findClass ("ProgramLauncherDefaultWidget"));

    // The container shows the editor's own pointer, whatever it points to.
    EXPECT_EQ (container->getTarget(), &editor.programLauncher);
}

TEST_F (ClientEditorTest, TheCaptionAndTheContainerFollowTheClientWithoutARebuild)
{
    auto& editor = holder->show (&alpha);
    EXPECT_EQ (editor.caption.getValue(), "alpha (Disconnected)");
    EXPECT_EQ (editor.programLauncher.get(), nullptr);
    EXPECT_EQ (holder->shownEditorTarget(), nullptr);
    holder->markContainer();

    // The mirror appears: the container shows it through the pointer, the editor is not rebuilt.
    auto* launcher = mirror (alpha);
    EXPECT_EQ (editor.programLauncher.get(), launcher);
    EXPECT_EQ (holder->shownTarget(), launcher);
    EXPECT_EQ (holder->shownEditorTarget(), launcher);

    // A new mirror (the launcher's space sent again) replaces the old one.
    auto* second = mirror (alpha, true);
    EXPECT_EQ (editor.programLauncher.get(), second);
    EXPECT_EQ (holder->shownEditorTarget(), second);

    // The space cleared (the connection lost): the container empties.
    alpha.launcherSpace.clear();
    EXPECT_EQ (editor.programLauncher.get(), nullptr);
    EXPECT_EQ (holder->shownEditorTarget(), nullptr);
    EXPECT_TRUE (holder->containerIsTheMarkedOne());
}

TEST_F (ClientEditorTest, ARootThatIsNoLauncherLeavesTheContainerEmpty)
{
    alpha.launcherSpace.setRootObject (zek::findClass ("SoftwareVersionDatabase")->createObject(), true);
    auto& editor = holder->show (&alpha);
    EXPECT_EQ (editor.programLauncher.get(), nullptr);
    EXPECT_EQ (holder->shownEditorTarget(), nullptr);
}

TEST_F (ClientEditorTest, AnotherClientOrNoneRebuildsWithItsCaption)
{
    auto* betaLauncher = mirror (beta);
    auto& editor = holder->show (&alpha);
    EXPECT_EQ (editor.caption.getValue(), "alpha (Disconnected)");

    editor.setTarget (&beta, false);
    editor.updateTarget();
    EXPECT_EQ (editor.caption.getValue(), "Beta (Disconnected)");
    EXPECT_EQ (editor.programLauncher.get(), betaLauncher);
    EXPECT_EQ (holder->shownEditorTarget(), betaLauncher);

    // The row selection cleared: no client, no launcher shown.
    editor.clearTarget (false);
    editor.updateTarget();
    EXPECT_EQ (editor.caption.getValue(), "No target !");
    EXPECT_EQ (editor.programLauncher.get(), nullptr);
    EXPECT_EQ (holder->shownEditorTarget(), nullptr);
    ASSERT_NE (editor.findContainer(), nullptr);
    EXPECT_EQ (editor.findContainer()->getTarget(), nullptr);

    // Something that is no client counts as none.
    editor.setTarget (&betaLauncher->settings, false);
    editor.updateTarget();
    EXPECT_FALSE (editor.hasTarget());
    EXPECT_EQ (editor.caption.getValue(), "No target !");
}

TEST_F (ClientEditorTest, WithoutAnyTargetTheCaptionSaysSo)
{
    auto& editor = holder->show (nullptr);
    EXPECT_EQ (editor.caption.getValue(), "No target !");
    EXPECT_EQ (holder->shownEditorTarget(), nullptr);
}

//==============================================================================
/** alpha connects to a real launcher only once the test asks. */
class ConnectingClientEditorTest : public uitest::RemoteCallTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE (tcpPort, 0);
        ASSERT_TRUE (service->start());
        console.alpha.identifier.setValue (alphaName, zek::Notify::no);
    }

    ~ConnectingClientEditorTest() override
    {
        holder.reset();
    }

    std::unique_ptr<ClientEditorHolder> holder { std::make_unique<ClientEditorHolder>() };
};

TEST_F (ConnectingClientEditorTest, TheEditorFollowsTheConnectionAndTheMirrorOfARealLauncher)
{
    auto& editor = holder->show (&console.alpha);
    EXPECT_EQ (editor.caption.getValue(), alphaName + " (Disconnected)");
    EXPECT_EQ (holder->shownEditorTarget(), nullptr);
    holder->markContainer();

    console.alpha.connect (alphaName, zek::NetworkAddress (launcherAddress, tcpPort), tcpPort);
    ASSERT_TRUE (runConsoleUntil ([this] { return console.alpha.getProgramLauncher() != nullptr; }));

    EXPECT_EQ (editor.caption.getValue(), alphaName + " (Connected)");
    EXPECT_EQ (editor.programLauncher.get(), console.alpha.getProgramLauncher());
    EXPECT_EQ (holder->shownEditorTarget(), console.alpha.getProgramLauncher());
    EXPECT_TRUE (holder->containerIsTheMarkedOne());

    // The launcher goes away: the caption says so, and the container empties with the mirror.
    service->stop (5000);
    ASSERT_TRUE (runConsoleUntil ([this] { return ! console.alpha.isConnected(); }));
    EXPECT_EQ (editor.caption.getValue(), alphaName + " (Disconnected)");
    EXPECT_EQ (editor.programLauncher.get(), nullptr);
    EXPECT_EQ (holder->shownEditorTarget(), nullptr);
    EXPECT_TRUE (holder->containerIsTheMarkedOne());
}

} // namespace
} // namespace launcher
