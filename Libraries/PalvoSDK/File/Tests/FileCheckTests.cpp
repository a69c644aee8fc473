/*
 * Checks that a FileReference counts as one graphics user of the document it designates, by
 * reading numGraphicsUsers on two documents while the reference is set, switched, cleared and
 * destroyed.
 */
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Network/Service.h"

namespace palvo
{
namespace
{

using SdkFileCheckTest = test::SdkObjectModelTest;

/** A document of no particular kind. */
class PlainDocument : public Document {};

TEST_F (SdkFileCheckTest, AReferenceStaysTheOneGraphicsUserOfTheDocumentItDesignates)
{
    RenderingService rendering (RenderingService::serviceName, {});
    const zek::Service::ScopedCurrent current (&rendering);
    Directory folder;
    // Both go into the folder's list and are never deleted here; first is still read after the
    // reference is gone.
    auto* first = new PlainDocument();
    auto* second = new PlainDocument();
    folder.files.append (first, false);
    folder.files.append (second, false);

    {
        FileReference reference;
        reference.setFile (first);

        reference.updateGraphicsUser();
        reference.updateGraphicsUser();
        EXPECT_EQ (first->numGraphicsUsers.getValue(), 1) << "once, however often";

        // Switching moves the one use: first goes from 1 to 0 and second from 0 to 1.
        reference.setFile (second);
        reference.updateGraphicsUser();
        EXPECT_EQ (first->numGraphicsUsers.getValue(), 0);
        EXPECT_EQ (second->numGraphicsUsers.getValue(), 1);

        reference.clear();
        reference.updateGraphicsUser();
        EXPECT_EQ (second->numGraphicsUsers.getValue(), 0) << "no file: no document";

        // Taken up again so that the reference holds a use when the block ends and its destructor
        // has one to give back.
        reference.setFile (first);
        reference.updateGraphicsUser();
        EXPECT_EQ (first->numGraphicsUsers.getValue(), 1);
    }

    EXPECT_EQ (first->numGraphicsUsers.getValue(), 0) << "a reference that goes leaves its document";
}

} // namespace
} // namespace palvo
