#pragma once

#include "PalvoSDK/File/File.h"

namespace palvo
{

class Group3dLayer;

//==============================================================================
/**
    A data file whose content is a 3D scene (a `palvo::Group3dLayer`). Its format fills `codec` and
    `author`; the scene import counts, through computeStatistics, the `materials`, `animations`,
    `lights`, `cameras`, `meshes`, `vertices` and `triangles` (all read-only, kept in the folder
    cache). Data tree's thread.
*/
class Scene3dFile : public DataFile
{
public:
    Scene3dFile();
    explicit Scene3dFile (const juce::File& path);

    zek::StringObject codec, author;
    zek::PositiveInteger materials, animations, lights, cameras, meshes, vertices, triangles;

    /** More meshes than this and the scene opens with the advice to merge them. */
    static constexpr juce::int64 maxAdvisedMeshes = 20;

    /** Counts the seven statistics of group anew (banks, cameras, lights, meshes with their
        vertices and triangles, nested groups included), then signals a change of each. */
    void computeStatistics (Group3dLayer& group);

    /** False, with the advice to merge meshes, for a scene of more than maxAdvisedMeshes meshes. */
    bool checkSupport (juce::String& message) override;
    /** DataFile's, then codec, author and the seven counts. */
    void declareCachedVariables (zek::VariableDependenciesDeclarator& declarator) override;
    /** codec, vertices as width, triangles as height, materials as depth, author. */
    void bindMediaProperties (MediaProperties& record) override;
    /** DataFile's text, "Codec: ", "Author: " (when there is one), the five counts, and "Vertices: "
        and "Triangles: " when there are meshes. */
    juce::AttributedString getInformation() override;
    /** A stored "information" (written by older versions) is skipped. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;

private:
    void addStatistics (Group3dLayer& group, int depth);
};

/** The meta-class "Scene3dFile": base "DataFile", fileContent Group3dLayer; codec, author and the
    seven counts. */
class Scene3dFileClass : public zek::CppClassOf<Scene3dFile, Scene3dFileClass>
{ public: Scene3dFileClass(); };

} // namespace palvo
