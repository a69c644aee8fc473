#pragma once

#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/File.h"

namespace palvo
{

class Element;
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
    /** More meshes, triangles or vertices than these and importScene asks before it imports. */
    static constexpr juce::int64 maxUnquestionedMeshes = 100, maxUnquestionedTriangles = 2000000,
                                 maxUnquestionedVertices = 6000000;
    /** How long importScene waits for the rendering service's answer. */
    static constexpr int importTimeoutMs = 300000;

    /**
        Imports the scene as a new group of 3D layers made by importerClass (a concrete
        Group3dLayerImporter) under targetParent, through an ImportScene3dFileRemoteCall run by the
        service named "rendering". A scene of more than maxUnquestionedMeshes meshes,
        maxUnquestionedTriangles triangles or maxUnquestionedVertices vertices is first put to the user
        in the question "3D Mesh is heavy" of the current execution context, answered "Cancel" or
        "Continue loading"; only the latter goes on.

        Returns the new group (the caller owns it), or null: after a cancelled question, without a
        rendering service, or without a group in the answer (an error status answered is reported to
        the current execution context). Called on the user interface's service, whose loop it runs
        while it waits, at most importTimeoutMs.
    */
    std::unique_ptr<Element> importScene (zek::Class* importerClass, zek::Object& targetParent);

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
