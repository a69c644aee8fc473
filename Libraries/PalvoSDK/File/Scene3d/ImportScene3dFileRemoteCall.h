#pragma once

#include "PalvoSDK/File/Scene3d/Scene3dFile.h"
#include "Zek/Atomic/ClassObject.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    Imports a 3D scene file as a new group of 3D layers, on the rendering service (which owns the
    element tree and the scene file's stored scene). The answer is the new group, which nobody holds
    on the rendering service: the caller gets a copy of it to place.

    Its variables, in order: `targetParent` (the object under which the group goes), `file` (the scene
    file) and `group3dImporterClass` (the concrete Group3dLayerImporter class that decides the classes
    of the new layers).
*/
class ImportScene3dFileRemoteCall : public zek::RemoteCall
{
public:
    /** Empty (as read from a message). */
    ImportScene3dFileRemoteCall();
    /** Imports scene with importerClass under parent. */
    ImportScene3dFileRemoteCall (Scene3dFile& scene, zek::Class* importerClass, zek::Object& parent);

    zek::ObjectWeakPointer targetParent;
    zek::WeakPointer<Scene3dFile> file;
    zek::ClassObject group3dImporterClass;

    /**
        The new group, or an error status, tested in this order: "ImportScene3dFileRemoteCall file is
        missing", "... group3dImporterClass is missing" (also for a class that makes no importer: an
        abstract one, or one that is not a Group3dLayerImporter), "... targetParent is missing",
        "... ensureIsOpened failed" (the file could not be loaded), "... importGroup failed" (the
        importer made no group). The importer lives for this call only.
    */
    zek::Object* perform (zek::ExecutionContext& context, zek::MessageProcessor& caller) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ImportScene3dFileRemoteCall": base "RemoteCall"; targetParent
    (ObjectWeakPointer), file (WeakPointer(Scene3dFile)), group3dImporterClass (ClassObject). */
class ImportScene3dFileRemoteCallClass : public zek::CppClassOf<ImportScene3dFileRemoteCall, ImportScene3dFileRemoteCallClass>
{ public: ImportScene3dFileRemoteCallClass(); };

} // namespace palvo
