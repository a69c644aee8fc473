// Loads arbitrary State text (an engine configuration, a session sent by a peer, a session call
// or a document import from a peer, a preset library, a document, a link bank in its older forms)
// into the SDK's device, file, session, element and link classes, then uses what was loaded as the rest of the system
// would: exports it, prints it, copies it into a fresh object and asks the questions the engine
// asks of it. The first byte of the input picks the class; the rest is the State text. Whatever the
// text says, nothing reads out of bounds and the answers stay consistent: a session's local server
// is one of its servers, a file has at least as many users as references, a link owns its source,
// an auto-save waits at least a minute.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/AudioDeviceBufferSize.h"
#include "PalvoSDK/Engine/Device/AudioDeviceIdentifier.h"
#include "PalvoSDK/Engine/Device/AudioDeviceSampleRate.h"
#include "PalvoSDK/Engine/Device/AudioInputChannelChoice.h"
#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Tool/Link.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <cstdlib>

namespace
{
    const char* const classNames[] =
    {
        "VideoOutputDeviceConfiguration", "AudioInputConfiguration", "ControlDeviceConfiguration", "DeviceSelector",
        "StorageDeviceIdentifier", "Session", "SessionServer", "SessionServerSelector", "DataRootDirectory",
        "Directory", "Document(Session)", "FileReference(Color2dBuffer)", "ElementPresetLibraries",
        "ElementPresetSelector", "DescriptionTool", "ElementAddress(DescriptionTool)", "Referencer(DescriptionTool)",
        "PalvoServerInformation", "FlushStrategy", "EngineOutputStatus", "RootGroupTask",
        "LinkBank", "Link",
        "ElementAddress(AnnotatedElement)", "Referencer(AnnotatedElement)",
        "DataServiceConfiguration", "MediaDirectoryConfiguration", "DataAutoSaveConfiguration", "DataFile",
        "AddUserFileMessage", "CloneFileMessage", "MoveFileMessage", "EnsureIsUpToDatePathMessage",
        "JoinSessionRemoteCall", "LeaveSessionRemoteCall", "RefreshSessionRemoteCall", "ReattachSessionRemoteCall",
        "RequestSessionDumpRemoteCall", "DumpSessionRemoteCall", "ImportDocumentMessage",
        "AudioDeviceBufferSize", "AudioDeviceSampleRate", "AudioInputChannelChoice", "AudioDeviceIdentifier",
        "AudioDeviceInformation",
    };

    void checkSession (palvo::Session& session)
    {
        auto* local = session.findLocalServer();

        if (local != nullptr && session.servers.indexOf (local) < 0)
            std::abort();

        palvo::SessionServerSelector selector;

        // A chain of spares from outside may loop: naming still ends, and only the servers that
        // are not spares give video outputs.
        std::vector<palvo::SessionMachineDevice> outputs;
        zek::IgnoreVariableDependenciesDeclarator declarator;
        session.collectVideoOutputDevices (declarator, outputs);

        for (int i = 0; i < session.servers.getNumElements(); ++i)
            if (auto* server = session.servers.getTypedElement (i))
                juce::ignoreUnused (selector.matches (*server), server->isMaster(), server->getName(),
                                    server->findDevice ("Main"), session.findServer (server->hostName, server->address.port.getValue()));
    }

    /** A loaded link answers its checks and owns its source. */
    void checkLink (palvo::Link& link)
    {
        zek::SuccessStatus status;
        juce::ignoreUnused (link.checkStatus (status), link.getName());

        if (auto* source = link.source.get(); source != nullptr && ! source->isDescendantOf (link, true))
            std::abort();
    }

    void useLoadedObject (zek::Object& object)
    {
        if (auto* link = dynamic_cast<palvo::Link*> (&object))
            checkLink (*link);

        if (auto* bank = dynamic_cast<palvo::LinkBank*> (&object))
            for (int i = 0; i < bank->links.getNumElements(); ++i)
                if (auto* link = bank->links.getTypedElement (i))
                    checkLink (*link);

        if (auto* session = dynamic_cast<palvo::Session*> (&object))
            checkSession (*session);

        if (auto* root = dynamic_cast<palvo::DataRootDirectory*> (&object))
            if (auto* session = root->getSession())
                checkSession (*session);

        if (auto* file = dynamic_cast<palvo::File*> (&object))
            if (file->getNumUsers() < (int) file->users.size())
                std::abort();

        // An auto-save of any stored form waits at least a minute.
        if (auto* autoSave = dynamic_cast<palvo::DataAutoSaveConfiguration*> (&object))
            if (autoSave->frequency.getValue() < 1)
                std::abort();

        if (auto* configuration = dynamic_cast<palvo::DataServiceConfiguration*> (&object))
        {
            useLoadedObject (configuration->autoSave);
            juce::ignoreUnused (configuration->makeUniqueMediaDirectoryName ("Examples"));
        }

        if (auto* configuration = dynamic_cast<palvo::DeviceConfiguration*> (&object))
            juce::ignoreUnused (configuration->getDevicePointer(), configuration->networkSharing.toString());

        // A stored size or rate of any length reads as a number, a size within 32 bits.
        if (auto* size = dynamic_cast<palvo::AudioDeviceBufferSize*> (&object))
            juce::ignoreUnused (size->getBufferSize());

        if (auto* rate = dynamic_cast<palvo::AudioDeviceSampleRate*> (&object))
            juce::ignoreUnused (rate->getSampleRate());

        if (auto* choice = dynamic_cast<palvo::AudioInputChannelChoice*> (&object))
        {
            juce::StringArray choices;
            choice->getChoices (choices);

            if (! choices.isEmpty())
                std::abort();
        }

        if (auto* identifier = dynamic_cast<palvo::AudioDeviceIdentifier*> (&object))
            if (! identifier->equals (*identifier))
                std::abort();

        if (auto* selector = dynamic_cast<palvo::DeviceSelector*> (&object))
            juce::ignoreUnused (selector->getDevice(), selector->machine.isLocalMachine());

        if (auto* reference = dynamic_cast<palvo::FileReference*> (&object))
            juce::ignoreUnused (reference->getFileName(), reference->getContentClass());

        if (auto* address = dynamic_cast<palvo::ElementAddress*> (&object))
        {
            // A stored path is bounded before anything else reads it.
            if (address->file.getPath().length() > palvo::ElementAddress::maxStoredPathLength)
                std::abort();

            address->resolveTarget();
            zek::IgnoreVariableDependenciesDeclarator ignore;
            juce::ignoreUnused (address->toString(), address->isVariableEditable (address->file, ignore));
        }

        if (auto* referencer = dynamic_cast<palvo::ElementReferencer*> (&object))
        {
            zek::SuccessStatus status;
            juce::ignoreUnused (referencer->checkStatus (status, true), referencer->toString(),
                                referencer->computeChangeCount(), referencer->findIntensityVariable());
            useLoadedObject (referencer->address);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();
    return palvo::fuzz::loadListedObject (data, size, classNames, false, palvo::fuzz::LoadedObjectUse::andItsCopy, useLoadedObject);
}
