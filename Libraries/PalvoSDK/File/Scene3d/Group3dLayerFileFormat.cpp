/*
 * Wraps a subclass's scene loader with the reporting and bookkeeping common to such formats. The
 * loader fills the codec and error texts by reference, and whether it returned a group decides how
 * the error text is reported. Codec and statistics are then written to the scene file, before the
 * group is handed to the caller.
 */
#include "PalvoSDK/File/Scene3d/Group3dLayerFileFormat.h"

#include "PalvoSDK/File/Scene3d/Scene3dFile.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

Group3dLayerFileFormat::Group3dLayerFileFormat() = default;
Group3dLayerFileFormat::~Group3dLayerFileFormat() = default;

std::unique_ptr<zek::Object> Group3dLayerFileFormat::load (FileFormatInput& input)
{
    auto& context = input.getContext();
    auto* cls = getClass();
    juce::String codec (cls != nullptr ? cls->getName() : getClassName()), error;

    auto group = loadGroup3dLayer (input, codec, error);

    if (group == nullptr)
    {
        // Without a reason the conversion names the file and the format itself.
        if (error.isNotEmpty())
            context.error (error);

        return nullptr;
    }

    if (error.isNotEmpty())
        context.warning (error);

    // Null or another kind of file fails the cast, and the group is returned without statistics or
    // a size check.
    if (auto* scene = dynamic_cast<Scene3dFile*> (input.file))
    {
        scene->codec.setValue (codec, zek::Notify::yes);
        // Must come before the comparisons below, which read the counts it stores.
        scene->computeStatistics (*group);

        // Reaching one limit is enough: 499 meshes with 2000000 triangles still gives the warning.
        if (scene->meshes.getValue() >= heavySceneMeshes || scene->triangles.getValue() >= heavySceneTriangles
             || scene->vertices.getValue() >= heavySceneVertices)
            context.warning ("Warning: " + scene->getRelativePath() + " contains more than 500 meshes (or more than 2 millions triangles, "
                             "or 6 millions vertices), please try to merge all your object into minimum of parts");
    }

    return group;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Group3dLayerFileFormat)

Group3dLayerFileFormatClass::Group3dLayerFileFormatClass()
    : CppClassOf ({ "FileFormat(Group3dLayer)", true })
{
}

} // namespace palvo
