// Feeds arbitrary texture paths, as a 3D scene file may store them, to the search of the texture
// beside the scene. It traps when a path that is neither absolute here nor of another system (a
// drive letter or a network share) gives a file that does not exist, or when any path gives a folder.

#include "FuzzInput.h"

#include "PalvoSDK/File/Scene3d/Group3dLayerImporter.h"

#include <cstdlib>

namespace
{
    constexpr size_t maxSceneTexturePathFuzzInput = 4096;

    void checkSceneTexturePath (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** A scene "city.obj" in a folder of its own with a few textures around it, removed at exit. */
    struct SceneTexturePathFolder
    {
        SceneTexturePathFolder()
        {
            folder.createDirectory();

            for (auto* path : { "tex/wood.png", "a.png", "textures/t.png", "city/c.png", "maps/m.png" })
            {
                folder.getChildFile (path).getParentDirectory().createDirectory();
                folder.getChildFile (path).replaceWithText ("p");
            }
        }

        ~SceneTexturePathFolder()     { folder.deleteRecursively(); }

        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile ("SceneTexturePathFuzzer", {}, false) };
        const juce::String scene = folder.getChildFile ("city.obj").getFullPathName();
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto text = zek::fuzz::inputAsText (data, size, maxSceneTexturePathFuzzInput);

    if (! text.has_value())
        return 0;

    static SceneTexturePathFolder place;
    const auto found = palvo::Group3dLayerImporter::findTextureFile (place.scene, *text);

    auto stripped = *text;

    while (stripped.startsWithChar ('/'))
        stripped = stripped.substring (1);

    const auto absoluteHere = juce::File::isAbsolutePath (stripped);
    const auto foreign = stripped.containsChar (':') || stripped.startsWith ("\\\\");

    if (! absoluteHere && ! foreign)
        checkSceneTexturePath (found == juce::File() || found.existsAsFile());

    checkSceneTexturePath (! found.isDirectory() || absoluteHere);
    return 0;
}
