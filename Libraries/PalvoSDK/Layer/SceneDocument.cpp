/*
 * Keeps the list of scene targets stored beside a scene's content. Loading only holds on to the
 * raw state; exporting rebuilds the list from the content's layers, or writes the raw state back
 * when there is no content to ask.
 */
#include "PalvoSDK/Layer/SceneDocument.h"

#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

SceneDocument::SceneDocument() : storedTargets (zek::makeState())
{
    targets.setParent (this);
    // The same type loadExtraEntry insists on, so a document that never loaded targets still
    // exports a list.
    storedTargets->setType (zek::State::Type::variables);
}

SceneDocument::~SceneDocument() = default;

void SceneDocument::refreshTargets()
{
    auto* root = dynamic_cast<Layer*> (getContent());

    if (root == nullptr)
        return;

    // Targets of inactive layers are listed too.
    SceneTargetSet found;
    root->collectTargets (found, false);

    // Existing entries are reused: the list is first brought to the right length, then overwritten
    // in order. With 5 entries and 2 targets found, 3 are removed; with 2 and 5, 3 are appended.
    while (targets.getNumElements() > (int) found.size())
        targets.removeLast (true);

    while (targets.getNumElements() < (int) found.size())
        targets.append (new SceneTargetInformation(), true);

    int index = 0;

    for (auto* target : found)
        targets.getTypedElement (index++)->setFromTarget (*target);
}

void SceneDocument::exportExtraEntries (zek::ObjectExporter& exporter)
{
    // What was read stays what is written while there is no scene to tell the targets of.
    if (dynamic_cast<Layer*> (getContent()) == nullptr && targets.getNumElements() == 0)
    {
        exporter.writeStateVariable ("targets", storedTargets);
        return;
    }

    refreshTargets();
    exporter.writeObjectVariable ("targets", targets);
}

bool SceneDocument::loadExtraEntry (zek::ObjectImporter& importer, const juce::String& entryName)
{
    if (entryName != "targets")
        return Document::loadExtraEntry (importer, entryName);

    const auto& entry = importer.getCurrentState();

    if (entry == nullptr || entry->getType() != zek::State::Type::variables)
    {
        // The previously held state is left as it was.
        importer.reportWarning (importer.getContextName ("SceneDocument::loadExtraEntry"), "The scene targets are not a list");
        return false;
    }

    storedTargets = entry;
    return true;
}

PALVO_DEFINE_STATIC_CLASS (SceneDocument)

SceneDocumentClass::SceneDocumentClass()
    : CppClassOf ({ "Document(Scene)", false, {},
                    { ZEK_VARIABLE (SceneDocument, targets, "OwnedVector(SceneTargetInformation)", false) } })
{
}

} // namespace palvo
