// The contents of the project's documents, sent to another engine of the session (or to the other
// servers) as document content messages.

#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/Session.h"

#include "PalvoSDK/File/Message/DocumentContentMessage.h"
#include "Zek/Network/MessageProcessor.h"

#include <vector>

namespace palvo
{

void Session::pushDocumentContents (zek::MessageProcessor* target)
{
    if (auto* file = projectFile.getFile (true))
        pushFileContents (*file, target);
}

void Session::pushFileContents (File& file, zek::MessageProcessor* target)
{
    // Depth first, each file before its sub-files, without recursion: a tree of folders is as deep
    // as the disk allows.
    struct Level
    {
        File* file;
        int nextSubFile;
    };

    std::vector<Level> levels;

    const auto send = [this, target] (File& visited)
    {
        auto* document = dynamic_cast<Document*> (&visited);

        if (document == nullptr || ! document->isLoaded())
            return;

        // Destroyed at the end of the block, which gives the content back to the document.
        DocumentContentMessage message (*document);

        if (target != nullptr)
            target->sendMessage (message);
        else
            sendMessage (message, false);
    };

    send (file);
    levels.push_back ({ &file, 0 });

    while (! levels.empty())
    {
        auto& level = levels.back();

        if (level.nextSubFile >= level.file->getNumSubFiles())
        {
            levels.pop_back();
            continue;
        }

        auto* composite = dynamic_cast<CompositeFile*> (level.file->getSubFile (level.nextSubFile++));

        if (composite == nullptr)
            continue;

        send (*composite);
        levels.push_back ({ composite, 0 });
    }
}

} // namespace palvo
