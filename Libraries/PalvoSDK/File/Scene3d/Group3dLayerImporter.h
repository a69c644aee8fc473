#pragma once

#include "PalvoSDK/File/Scene3d/Scene3dFile.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>

namespace zek
{
class ExecutionContext;
template <class T> class OwnedVector;
}

namespace palvo
{

class Camera;
class Element;
class GeometryLayer;
class Layer;
class Light;
class NullLayer;

//==============================================================================
/**
    Builds, in the element tree, a new group of 3D layers from the stored scene of a 3D scene file
    (the file's content, a Group3dLayer). A concrete importer (a plug-in class) decides which classes
    the new group and its geometry layers are (createGroup, importGeometryLayer); this base copies
    everything else with fresh unique identifiers and keeps the hierarchy, the labels and the colour
    labels.

    One importer serves one import: its unique-identifier key is drawn once, when it is made, from the
    random generator of the calling thread's service, and every copy it makes goes through the same
    remapper, so that a copy made later (the animation banks, the main animation) points at the copies
    made earlier (the layers and cameras) instead of the stored objects. Used on the thread that owns
    the element tree (the rendering service's).
*/
class Group3dLayerImporter : public zek::Object
{
public:
    /** Draws the key of its copies. */
    Group3dLayerImporter();
    ~Group3dLayerImporter() override;

    /** The object under which the import happens (not owned; set by the remote call). */
    zek::Object* targetParent = nullptr;
    /** The scene file being imported. */
    zek::WeakPointer<Scene3dFile> file;

    //==============================================================================
    /**
        Imports storedGroup under parent: a new group from createGroup (null when that gives none), its
        label, colour label and placement from the stored group, the stored tools other than animation
        banks, then each stored child layer (nested groups through this function, with the path prefix
        + "/" + the child's name; geometry layers through importGeometryLayer; lights and empty layers
        copied; other children skipped), then the cameras (a copy that is not a camera joins the
        layers), the main animation and last the animation banks. The new group's parent is parent,
        but nothing holds it: the caller appends it somewhere or deletes it. Reports to context.
    */
    std::unique_ptr<Layer> importGroup (zek::ExecutionContext& context, Group3dLayer& storedGroup,
                                        zek::Object& parent, const juce::String& pathPrefix);

    /** A new "Scene3dFileGeometryGenerator" (a plug-in class) under targetParent that draws the
        sub-geometry at subGeometryPath of the imported file, in its local placement; null when no
        plug-in brings that class or it cannot be made. For concrete importers. */
    std::unique_ptr<GeometryGenerator> createGeometryGenerator (const juce::String& subGeometryPath);

    /** Points the first file reference among object's variables at the texture file that a scene
        file at sceneFilePath names storedTexturePath (see findTextureFile); nothing when no file is
        found or object has no file reference. For concrete importers. */
    void assignTextureFile (zek::Object& object, const juce::String& sceneFilePath, const juce::String& storedTexturePath);

    /**
        Where a texture that a scene file names is, its leading "/" dropped. A relative path R is
        looked for as S/R, S/../R, S/../tex/R, S/../textures/R and S/../N/R, where S is the scene file's
        path (taken as a folder, so that ".." is the folder that holds the scene) and N its name
        without extension: the first that exists, else nothing. An absolute path is looked for the
        same way by its file name, then by its parent folder's name and its file name; when neither is
        found it is taken as it is. Any thread (it asks the disk).
    */
    static juce::File findTextureFile (const juce::String& sceneFilePath, const juce::String& storedTexturePath);

    /** The key every copy XORs unique identifiers with. */
    juce::uint64 getUidKey() const noexcept     { return remapper.getKey(); }

    /** Exports object to a State, copies it through the remapper and creates the copy under parent,
        reporting to context; null when the copy cannot be created. */
    zek::Object* copyWithFreshUids (zek::ExecutionContext& context, zek::Object& object, zek::Object* parent);

    static zek::Class* getStaticClass() noexcept;

protected:
    //==============================================================================
    /** Creates the new group, counted or not but held by nobody, and gives its vectors of cameras
        and layers (which the group owns). Null when it cannot. */
    virtual std::unique_ptr<Layer> createGroup (zek::OwnedVector<Camera>*& cameras, zek::OwnedVector<Layer>*& layers) = 0;
    /** A copy of the stored camera under group (copyWithFreshUids). An importer may answer another
        kind of object: one that is not a camera joins the group's layers. */
    virtual zek::Object* instantiateCamera (zek::ExecutionContext& context, zek::Object& storedCamera, zek::Object& group);
    /** A copy of the stored light under group. */
    virtual zek::Object* instantiateLight (zek::ExecutionContext& context, Light& storedLight, zek::Object& group);
    /** A copy of the stored empty layer under group. */
    virtual zek::Object* instantiateNullLayer (zek::ExecutionContext& context, NullLayer& storedNullLayer, zek::Object& group);
    /** The new layer for a stored geometry layer (held by nobody; the caller appends it to layers),
        or null to leave it out. subGeometryPath names the mesh in the scene file. A new layer (not yet in
        an object space) is given the stored layer's, remapped as a copy's would be, so that the scene's
        animations of the mesh follow it. */
    virtual std::unique_ptr<Layer> importGeometryLayer (zek::ExecutionContext& context, GeometryLayer& storedLayer,
                                                        zek::OwnedVector<Layer>& layers, const juce::String& subGeometryPath) = 0;

private:
    zek::StateUidRemapper remapper;

    std::unique_ptr<Layer> importGroup (zek::ExecutionContext& context, Group3dLayer& storedGroup,
                                        zek::Object& parent, const juce::String& pathPrefix, int depth);
    bool appendCopy (zek::ExecutionContext& context, zek::Object* copy, zek::ObjectOwnedVector& target);
    void takeIdentifierOf (const zek::Object& stored, zek::Object& made);
};

/** The meta-class "Group3dLayerImporter": abstract, base "Object", no variables. */
class Group3dLayerImporterClass : public zek::CppClassOf<Group3dLayerImporter, Group3dLayerImporterClass>
{ public: Group3dLayerImporterClass(); };

} // namespace palvo
