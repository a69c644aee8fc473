#pragma once

// The engine's data tree for a benchmark: the object model with the SDK (and a library of the
// benchmark's own, if it has one), a program whose per-user folder is a temporary one, a rendering
// service current on this thread and a data root with one media directory, "Media", filled by the
// benchmark before the data root first looks at it.

#include "BenchmarkSdkObjectModel.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "Zek/Application/Program.h"

#include <cstdlib>
#include <functional>
#include <memory>

#include <unistd.h>

class BenchmarkDataWorld
{
public:
    /** name is the benchmark's: it names the program and the temporary home. fillMedia writes what
        the media directory holds; ownLibrary, if any, is added to the object model after the SDK. */
    BenchmarkDataWorld (const juce::String& name, const std::function<void (const juce::File& media)>& fillMedia,
                        std::unique_ptr<zek::Library> ownLibrary = {})
        : home (prepareHome (name)), objectModel (std::move (ownLibrary))
    {
        program = std::make_unique<zek::Program> (name);
        rendering = std::make_unique<palvo::RenderingService> (palvo::RenderingService::serviceName, palvo::RenderingService::Options());
        current = std::make_unique<zek::Service::ScopedCurrent> (rendering.get());

        media = home.getChildFile ("Media");
        media.createDirectory();
        fillMedia (media);

        root = new palvo::DataRootDirectory();
        rendering->dataSpace.setRootObject (root, true);
        root->configuration.addMediaDirectory ("Media", media, false);
        root->applyMediaDirectoriesConfiguration();
    }

    ~BenchmarkDataWorld()
    {
        rendering->dataSpace.clear();
        current.reset();
        rendering.reset();
        program.reset();
        home.deleteRecursively();
    }

    /** A new temporary home named after the benchmark, made the program's per-user folder. */
    static juce::File prepareHome (const juce::String& name)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name + "_" + juce::String (getpid()));
        folder.deleteRecursively();
        folder.getChildFile (".config").createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        return folder;
    }

    /** The media directory "Media" of the data tree. */
    palvo::CompositeFile& mediaDirectory()      { return dynamic_cast<palvo::CompositeFile&> (*root->mediaDirectories.getSubFile (0)); }

    const juce::File home;
    BenchmarkSdkObjectModel objectModel;
    juce::File media;
    std::unique_ptr<zek::Program> program;
    std::unique_ptr<palvo::RenderingService> rendering;
    std::unique_ptr<zek::Service::ScopedCurrent> current;
    palvo::DataRootDirectory* root = nullptr;
};
