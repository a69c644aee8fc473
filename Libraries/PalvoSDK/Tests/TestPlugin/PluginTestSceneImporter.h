#pragma once

// The test plug-in's 3D scene importer, in a library of its own under the plug-in's: its new groups
// are plain groups of 3D layers, and each stored mesh becomes a geometry layer drawn by the plug-in's
// "Scene3dFileGeometryGenerator" (the mesh's path in the scene, the scene file, its local placement).
// Header-only, as the plug-in's formats.

#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/Scene3d/Group3dLayerImporter.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Library.h"

namespace palvotestplugin
{

/** Draws one mesh of a 3D scene file: the one at `subGeometryToUse` of `file`, in its local placement
    when `useLocalPlacement`. Here it only holds them and makes no geometry. */
class PluginTestSceneGeometryGenerator : public palvo::GeometryGenerator
{
public:
    PluginTestSceneGeometryGenerator()
    {
        subGeometryToUse.setParent (this);
        useLocalPlacement.setParent (this);
        file.setParent (this);
    }

    zek::StringObject subGeometryToUse;
    zek::Boolean useLocalPlacement;
    palvo::FileReference file;

    palvo::Geometry* generate (palvo::GraphicsRenderer&) override  { return nullptr; }
};

class PluginTestSceneGeometryGeneratorClass : public zek::CppClassOf<PluginTestSceneGeometryGenerator, PluginTestSceneGeometryGeneratorClass>
{
public:
    PluginTestSceneGeometryGeneratorClass()
        : CppClassOf ({ "GeometryGenerator", false, {},
                        { ZEK_VARIABLE (PluginTestSceneGeometryGenerator, subGeometryToUse, "String", false),
                          ZEK_VARIABLE (PluginTestSceneGeometryGenerator, useLocalPlacement, "Boolean", false),
                          ZEK_VARIABLE (PluginTestSceneGeometryGenerator, file, "FileReference", false) } }) {}
};

/** Imports a stored scene as a Group3dLayer whose meshes are geometry layers drawn by the plug-in's
    scene geometry generator. */
class PluginTestSceneImporter : public palvo::Group3dLayerImporter
{
protected:
    std::unique_ptr<palvo::Layer> createGroup (zek::OwnedVector<palvo::Camera>*& cameras, zek::OwnedVector<palvo::Layer>*& layers) override
    {
        auto group = std::make_unique<palvo::Group3dLayer>();
        cameras = &group->cameras;
        layers = &group->layers;
        return group;
    }

    std::unique_ptr<palvo::Layer> importGeometryLayer (zek::ExecutionContext&, palvo::GeometryLayer&, zek::OwnedVector<palvo::Layer>& layers,
                                                       const juce::String& subGeometryPath) override
    {
        auto layer = std::make_unique<palvo::GeometryLayer>();
        layer->setParent (&layers);

        if (auto generator = createGeometryGenerator (subGeometryPath))
            layer->generator.set (generator.release(), true);

        return layer;
    }
};

class PluginTestSceneImporterClass : public zek::CppClassOf<PluginTestSceneImporter, PluginTestSceneImporterClass>
{
public:
    PluginTestSceneImporterClass() : CppClassOf ({ "Group3dLayerImporter", false, {}, {} }) {}
};

/** The plug-in's library of the scene import: the importer and the geometry generator it gives. */
class PluginTestSceneImportLibrary : public zek::Library
{
public:
    PluginTestSceneImportLibrary()
    {
        addClass<PluginTestSceneGeometryGeneratorClass> ("Scene3dFileGeometryGenerator");
        addClass<PluginTestSceneImporterClass> ("PluginTestSceneImporter");
    }

    juce::String getLibraryName() const override    { return "PluginTestSceneImport"; }
};

} // namespace palvotestplugin
