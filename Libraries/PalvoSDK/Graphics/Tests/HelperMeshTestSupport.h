#pragma once

// Helper meshes for the tests: a scene-file format that makes them from a number written in the
// file, and a file tree whose media directory "Standard Pack" holds the folder "Helper" they are
// read from.

#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"

namespace palvo::helpermeshtest
{

/** Scene files "fbx" of the helper tests: the text "n" gives a group holding a mesh of n vertices
    and a nested group with a mesh of one vertex; "none" gives nothing. Counts its loads. */
class HelperMeshFormat : public FileFormat
{
public:
    static int& loads()         { static int count = 0; return count; }

    bool canLoad (FileFormatInput&) override        { return true; }

    std::unique_ptr<zek::Object> load (FileFormatInput& input) override
    {
        ++loads();
        const auto text = input.nativeFile.loadFileAsString().trim();

        if (text == "none")
            return nullptr;

        auto group = std::make_unique<Group3dLayer>();
        group->layers.append (makeMesh (text.getIntValue()), false);

        auto* nested = new Group3dLayer();
        nested->layers.append (makeMesh (1), false);
        group->layers.append (nested, false);
        return group;
    }

private:
    static GeometryLayer* makeMesh (int vertices)
    {
        auto* layer = new GeometryLayer();
        auto* generator = new OwnedGeometryGenerator();

        for (int i = 0; i < vertices; ++i)
            generator->geometry.addVertex ({ (float) i, 0.0f, 0.0f }, {}, {});

        layer->generator.set (generator, false);
        return layer;
    }
};

class HelperMeshFormatClass : public zek::CppClassOf<HelperMeshFormat, HelperMeshFormatClass>
{ public: HelperMeshFormatClass() : CppClassOf ({ "FileFormat(Group3dLayer)", false, { { "fileExtensions", "\"fbx\"" } }, {} }) {} };

/** The file tree with the media directory "Standard Pack" and the helper format registered; the
    load count starts at 0. */
class HelperPackTest : public filetest::FileTreeTest
{
protected:
    HelperPackTest()
        : packFolder (dataFolder.getFolder().getChildFile ("Standard Pack"))
    {
        packFolder.getChildFile ("Helper").createDirectory();
        root->configuration.addMediaDirectory ("Standard Pack", packFolder, false);
        root->applyMediaDirectoriesConfiguration();
        HelperMeshFormat::loads() = 0;
    }

    /** The helper file of the class of that name, holding text. */
    void writeHelper (const juce::String& className, const juce::String& text)
    {
        ASSERT_TRUE (packFolder.getChildFile ("Helper/" + className + ".fbx").replaceWithText (text));
    }

    const juce::File packFolder;
    const enginetest::ScopedTestClasses formatClasses { "HelperMeshTestSupport",
        { zek::registerClass<HelperMeshFormatClass> ("HelperMeshTestFormat") } };
};

} // namespace palvo::helpermeshtest
