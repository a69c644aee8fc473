#pragma once

#include "PalvoSDK/File/Document.h"

namespace palvo
{

//==============================================================================
/**
    The document of a scene (".scene"): a Document(Scene) whose State also holds the entry "targets",
    the scene's targets, written between "softwareVersion" and "content" and read back with the
    document. Until the scene targets are built the entry is kept as it was read and written back
    unchanged.
*/
class SceneDocument : public Document
{
public:
    SceneDocument();

    /** The "targets" entry as last read (a variables State; empty for a new document). */
    const zek::StatePtr& getTargetsState() const noexcept   { return targets; }

    /** Writes "targets". */
    void exportExtraEntries (zek::ObjectExporter& exporter) const override;
    /** Reads "targets"; any other name as every document does. */
    bool loadExtraEntry (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::StatePtr targets;
};

/** The meta-class "SceneDocument": base "Document(Scene)". */
class SceneDocumentClass : public zek::CppClassOf<SceneDocument, SceneDocumentClass>
{ public: SceneDocumentClass(); };

} // namespace palvo
