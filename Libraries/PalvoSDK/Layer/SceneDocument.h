#pragma once

#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/SceneTargetInformation.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/**
    The document of a scene (".scene"): a Document(Scene) whose State also holds the entry "targets",
    what it tells of the scene's `targets` for those who import it, written between "softwareVersion"
    and "content". Each header write first refreshes `targets` from the scene (refreshTargets). The
    entry read back is kept as it was read, and written back as it came while the content is no
    layer; it never feeds a running scene.
*/
class SceneDocument : public Document
{
public:
    SceneDocument();
    ~SceneDocument() override;

    zek::OwnedVector<SceneTargetInformation> targets;

    /** The "targets" entry as last read (a variables State; empty for a new document). */
    const zek::StatePtr& getTargetsState() const noexcept   { return storedTargets; }

    /** When the content is a layer: one entry of `targets` for each scene target of the content
        (active or not), in the order of the set of targets; else `targets` stays as it is. */
    void refreshTargets();

    /** Writes "targets", refreshed. */
    void exportExtraEntries (zek::ObjectExporter& exporter) override;
    /** Reads "targets" without a warning; any other name as every document does. */
    bool loadExtraEntry (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::StatePtr storedTargets;
};

/** The meta-class "SceneDocument": base "Document(Scene)"; targets
    (OwnedVector(SceneTargetInformation)). */
class SceneDocumentClass : public zek::CppClassOf<SceneDocument, SceneDocumentClass>
{ public: SceneDocumentClass(); };

} // namespace palvo
