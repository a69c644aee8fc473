#pragma once

#include "PalvoSDK/File/FileFormat.h"

namespace palvo
{

class Group3dLayer;

//==============================================================================
/**
    A file format that reads a 3D scene into a stored scene, a new Group3dLayer (class
    "Group3dLayerFileFormat", base "FileFormat(Group3dLayer)"). Concrete scene loaders (plug-ins) only
    write loadGroup3dLayer. It is a secret converter (never offered as a choice) and reads as
    "Import 3D as Stored".
*/
class Group3dLayerFileFormat : public FileFormat
{
public:
    Group3dLayerFileFormat();
    ~Group3dLayerFileFormat() override;

    /** Meshes, triangles or vertices from which a loaded scene is reported as too heavy. */
    static constexpr juce::int64 heavySceneMeshes = 500, heavySceneTriangles = 2000000, heavySceneVertices = 6000000;

    /**
        Reads the scene with loadGroup3dLayer (the codec text starting as the format class's friendly
        name). Without a group, the loader's error text is reported as an error to the input's context
        and the result is null; a group with an error text reports it as a warning. When the input is
        a Scene3dFile, its `codec` becomes the codec text and its statistics are counted from the group;
        from heavySceneMeshes meshes, heavySceneTriangles triangles or heavySceneVertices vertices on,
        "Warning: " + its data-tree path + " contains more than 500 meshes (...)" is reported as a
        warning. Runs on the loading thread.
    */
    std::unique_ptr<zek::Object> load (FileFormatInput& input) override;
    using FileFormat::load;

    /** Reads the scene of input into a new group of 3D layers; null when it cannot, with the reason in
        error. codec may be replaced by the name of what encoded the scene; error may carry warnings
        with a group. Must not trust counts or sizes read from the input. */
    virtual std::unique_ptr<Group3dLayer> loadGroup3dLayer (FileFormatInput& input, juce::String& codec, juce::String& error) = 0;

    /** Always: a stored scene is what the import starts from, not a choice of its own. */
    bool isSecret() override                    { return true; }
    using FileFormat::isSecret;
    /** "Import 3D as Stored". */
    juce::String toString() const override      { return "Import 3D as Stored"; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Group3dLayerFileFormat": abstract, base "FileFormat(Group3dLayer)". */
class Group3dLayerFileFormatClass : public zek::CppClassOf<Group3dLayerFileFormat, Group3dLayerFileFormatClass>
{ public: Group3dLayerFileFormatClass(); };

} // namespace palvo
