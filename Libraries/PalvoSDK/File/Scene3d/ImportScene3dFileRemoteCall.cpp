/*
 * Checks a request to import a scene, runs the chosen importer and hands back either the new group
 * or an error status. The delegating constructor sets the parents before it stores values. On the
 * rendering side, perform rejects bad input first, opens the file, creates a short-lived importer,
 * gives it its parent and file, and releases the finished group to its caller.
 */
#include "PalvoSDK/File/Scene3d/ImportScene3dFileRemoteCall.h"

#include "PalvoSDK/File/Scene3d/Group3dLayerImporter.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Pointer/ObjectSharedPointer.h"

namespace palvo
{

namespace
{
    // The caller receives a new object and must dispose of it. The prefix ends in a space, so
    // "file is missing" becomes "ImportScene3dFileRemoteCall file is missing".
    zek::SuccessStatus* makeImportError (const char* what)
    {
        return new zek::SuccessStatus (false, juce::String ("ImportScene3dFileRemoteCall ") + what);
    }
}

ImportScene3dFileRemoteCall::ImportScene3dFileRemoteCall()
{
    targetParent.setParent (this);
    file.setParent (this);
    group3dImporterClass.setParent (this);
}

ImportScene3dFileRemoteCall::ImportScene3dFileRemoteCall (Scene3dFile& scene, zek::Class* importerClass, zek::Object& parent)
    : ImportScene3dFileRemoteCall()
{
    file.set (&scene, false);
    group3dImporterClass.setClass (importerClass, zek::Notify::no);
    targetParent.set (&parent, false);
}

zek::Object* ImportScene3dFileRemoteCall::perform (zek::ExecutionContext& context, zek::MessageProcessor&)
{
    auto* scene = file.get();

    if (scene == nullptr)
        return makeImportError ("file is missing");

    // Only a concrete importer can do the work: an abstract class, or one of another kind, counts as
    // no importer at all.
    auto* importerClass = group3dImporterClass.getClass();
    auto* importerBase = Group3dLayerImporter::getStaticClass();

    if (importerClass == nullptr || importerBase == nullptr || importerClass->isAbstract() || ! importerClass->inheritsFrom (importerBase))
        return makeImportError ("group3dImporterClass is missing");

    auto* parent = targetParent.get();

    if (parent == nullptr)
        return makeImportError ("targetParent is missing");

    // The content is read only after this succeeds, since a scene that has not been loaded has no
    // stored group to import.
    if (! scene->ensureIsOpened())
        return makeImportError ("ensureIsOpened failed");

    auto* storedGroup = dynamic_cast<Group3dLayer*> (scene->getContent());
    const zek::ObjectSharedPointer importerHolder (importerClass->createObject (nullptr));
    auto* importer = dynamic_cast<Group3dLayerImporter*> (importerHolder.get());

    // The class test above trusts what the meta-class declares; this one checks the object really
    // made, and also catches a creation that gave nothing.
    if (importer == nullptr)
        return makeImportError ("group3dImporterClass is missing");

    // Set before importGroup, because a concrete importer may call createGeometryGenerator during
    // it, which works under targetParent and on file.
    importer->targetParent = parent;
    importer->file.set (scene, false);

    // Content that is not a Group3dLayer gives no group, and so ends in the same error as an
    // importer that refuses.
    auto group = storedGroup != nullptr ? importer->importGroup (context, *storedGroup, *parent, {}) : nullptr;

    if (group == nullptr)
        return makeImportError ("importGroup failed");

    // Counted and held by nobody: the call's answer is exported, then the group is destroyed.
    auto* result = group.release();

    // Taking and dropping one reference leaves the group unheld but alive, with isVariable false
    // from then on.
    if (result->isVariable())
    {
        result->addReference();
        result->releaseReference (false);
    }

    return result;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ImportScene3dFileRemoteCall)

ImportScene3dFileRemoteCallClass::ImportScene3dFileRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (ImportScene3dFileRemoteCall, targetParent, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (ImportScene3dFileRemoteCall, file, "WeakPointer(Scene3dFile)", false),
                      ZEK_VARIABLE (ImportScene3dFileRemoteCall, group3dImporterClass, "ClassObject", false) } })
{
}

} // namespace palvo
