#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Tests/ErrorsView.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/NamedMessageOrigin.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/ClearObjectSpaceMessage.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo
{
namespace
{

using SdkSessionSharingTest = test::SdkObjectModelTest;

using NamedOrigin = test::NamedMessageOrigin;

using ErrorsView = test::ErrorsView;

/** The members a session sent to, by host name, and how many States each got; refuses "down". */
struct Sent
{
    static juce::StringArray& hosts()   { static juce::StringArray list; return list; }
    static bool send (SessionServer& server, const zek::MessageStates& states)
    {
        hosts().add (server.hostName.get() + " " + juce::String ((int) states.size()));
        return server.hostName.get() != "down";
    }
};

SessionServer* addServer (Session& session, const juce::String& hostName, bool local)
{
    auto* server = new SessionServer();
    server->hostName.setValue (hostName);
    // An empty host with port 1 is this machine.
    server->address.host.setValue (local ? juce::String() : hostName);
    server->address.port.setValue (local ? 1 : 5186);
    session.servers.append (server, false);
    return server;
}

class SessionDocument : public Document {};

//==============================================================================
TEST_F (SdkSessionSharingTest, ASessionSharesMirroredChangesExceptThoseAMemberSent)
{
    Session session, other;
    NamedOrigin userInterface ("userinterface"), member (Session::sharingServiceName);

    zek::MirroringMessage local (other.label), fromUserInterface (other.label), fromMember (other.label);
    fromUserInterface.setOrigin (&userInterface);
    fromMember.setOrigin (&member);
    zek::ObjectSpace space ("data");
    zek::ClearObjectSpaceMessage notAChange (space);

    struct Row { const char* name; zek::Message* message; bool accepted; };
    const Row rows[] = {
        { "a change made here", &local, true },
        { "a change from the user interface", &fromUserInterface, true },
        { "a change a member sent", &fromMember, false },
        { "not a mirrored change", &notAChange, false },
    };

    for (auto& row : rows)
        EXPECT_EQ (session.acceptsMessageForSharing (*row.message), row.accepted) << row.name;
}

TEST_F (SdkSessionSharingTest, SharedStatesGoToEveryOtherMemberAndAMemberNotReachedIsNamed)
{
    zek::Service service ("rendering");
    const zek::Service::ScopedCurrent current (&service);
    juce::StringArray errors;
    auto view = std::make_unique<ErrorsView> (errors);
    auto* viewPointer = view.get();
    service.getExecutionContext().addView (std::move (view));

    Session session, other;
    addServer (session, "stage", false);
    addServer (session, "here", true);
    addServer (session, "down", false);
    zek::MirroringMessage change (other.label);
    const zek::MessageStates states { zek::Object::exportState (change, false, true),
                                      zek::Object::exportState (change, false, true) };

    // Nothing to send with no way of sending: every other member is reported.
    EXPECT_FALSE (session.sendToMembers (states, service.getExecutionContext()));
    EXPECT_EQ (errors, juce::StringArray ({ "Could not send the session's changes to stage",
                                            "Could not send the session's changes to down" }));

    errors.clear();
    Sent::hosts().clear();
    Session::sendToMember.install (&Sent::send);
    EXPECT_FALSE (session.sendToMembers (states, service.getExecutionContext()));
    EXPECT_EQ (Sent::hosts(), juce::StringArray ({ "stage 2", "down 2" })) << "this machine is skipped";
    EXPECT_EQ (errors, juce::StringArray ({ "Could not send the session's changes to down" }));

    Sent::hosts().clear();
    EXPECT_TRUE (session.sendToMembers ({}, service.getExecutionContext()));
    EXPECT_TRUE (Sent::hosts().isEmpty()) << "nothing to share sends nothing";
    Session::sendToMember.remove (&Sent::send);

    service.getExecutionContext().removeView (viewPointer);
}

TEST_F (SdkSessionSharingTest, TheDataRootBringsTheSessionProjectInAndFollowsItsFile)
{
    // Two project documents of a folder outside the media directories, already met by the tree.
    struct SessionSharingTestFolder
    {
        ~SessionSharingTestFolder()     { path.deleteRecursively(); }
        const juce::File path { juce::File::createTempFile ("SessionProjects") };
    } holder;
    const auto folder = holder.path;
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("a.project").replaceWithText ("{}"));
    ASSERT_TRUE (folder.getChildFile ("b.project").replaceWithText ("{}"));

    RenderingService rendering (RenderingService::serviceName, {});
    const zek::Service::ScopedCurrent current (&rendering);

    DataRootDirectory root;
    auto* external = root.externalFiles.getFolderDirectory (folder, true);
    ASSERT_NE (external, nullptr);
    auto* first = new SessionDocument();
    auto* second = new SessionDocument();
    first->nativeFile.setFile (folder.getChildFile ("a.project"));
    second->nativeFile.setFile (folder.getChildFile ("b.project"));
    external->files.append (first, false);
    external->files.append (second, false);

    root.bringSessionProjectIn();   // no session: nothing

    root.session.set (new Session(), true);
    root.getSession()->projectFile.setPath (folder.getChildFile ("a.project").getFullPathName());
    EXPECT_EQ (root.getSession()->projectFile.getFile (false), nullptr) << "a reference outside a space resolves when asked";
    root.bringSessionProjectIn();
    EXPECT_EQ (root.getSession()->projectFile.getFile (false), first) << "the path is resolved";
    EXPECT_EQ (first->numGraphicsUsers.getValue(), 1);
    root.bringSessionProjectIn();
    EXPECT_EQ (first->numGraphicsUsers.getValue(), 1) << "one graphics user however often it is brought in";

    root.getSession()->projectFile.setFile (second);
    EXPECT_EQ (root.getSession()->projectFile.getPath(), folder.getFullPathName().replaceCharacter ('\\', '/') + "/b.project");
    root.getSession()->updateProjectDocument();
    EXPECT_EQ (first->numGraphicsUsers.getValue(), 0);
    EXPECT_EQ (second->numGraphicsUsers.getValue(), 1);

    root.session.set (nullptr, true);
    EXPECT_EQ (second->numGraphicsUsers.getValue(), 0) << "a session that goes leaves its project";
}

} // namespace
} // namespace palvo
