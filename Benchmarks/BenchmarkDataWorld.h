#pragma once

// The engine's data tree for a benchmark: the object model with the SDK (and a library of the
// benchmark's own, if it has one), a program whose per-user folder is a temporary one, a rendering
// service current on this thread and a data root with one media directory, "Media", filled by the
// benchmark before the data root first looks at it.

#include "Graphics/GraphicsLibrary.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "Zek/Application/Program.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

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
        : home (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name + "_" + juce::String (getpid())))
    {
        home.deleteRecursively();
        home.getChildFile (".config").createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<palvo::PalvoSDKLibrary>());

        if (ownLibrary != nullptr)
        {
            ownLibraryName = ownLibrary->getLibraryName();
            topLevel.addLibrary (std::move (ownLibrary));
        }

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

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();

            if (ownLibraryName.isNotEmpty())
                topLevel->removeLibrary (ownLibraryName);

            topLevel->removeLibrary ("PalvoSDK");
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
        juce::DeletedAtShutdown::deleteAll();
        home.deleteRecursively();
    }

    /** The media directory "Media" of the data tree. */
    palvo::CompositeFile& mediaDirectory()      { return dynamic_cast<palvo::CompositeFile&> (*root->mediaDirectories.getSubFile (0)); }

    const juce::File home;
    juce::File media;
    juce::String ownLibraryName;
    std::unique_ptr<zek::Program> program;
    std::unique_ptr<palvo::RenderingService> rendering;
    std::unique_ptr<zek::Service::ScopedCurrent> current;
    palvo::DataRootDirectory* root = nullptr;
};
