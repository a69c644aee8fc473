#include "PalvoSDK/Layer/SceneDocument.h"

#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

SceneDocument::SceneDocument() : targets (zek::makeState())
{
    targets->setType (zek::State::Type::variables);
}

void SceneDocument::exportExtraEntries (zek::ObjectExporter& exporter) const
{
    exporter.writeStateVariable ("targets", targets);
}

bool SceneDocument::loadExtraEntry (zek::ObjectImporter& importer, const juce::String& entryName)
{
    if (entryName != "targets")
        return Document::loadExtraEntry (importer, entryName);

    const auto& entry = importer.getCurrentState();

    if (entry == nullptr || entry->getType() != zek::State::Type::variables)
    {
        importer.reportWarning (importer.getContextName ("SceneDocument::loadExtraEntry"), "The scene targets are not a list");
        return false;
    }

    targets = entry;
    return true;
}

PALVO_DEFINE_STATIC_CLASS (SceneDocument)

SceneDocumentClass::SceneDocumentClass() : CppClassOf ({ "Document(Scene)", false, {}, {} }) {}

} // namespace palvo
