/*
 * Offers the content areas of a pipeline as a tree to pick from. Starting at the pipeline that
 * getRoot finds, getChildren goes down through the map container, a map's root area and the nested
 * area lists, leaving other objects, such as the containers, to the base class. Only areas can be
 * selected on the way.
 */
#include "PalvoSDK/Project/Pipeline/ContentAreaSelection.h"

#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ContentAreaSelection::ContentAreaSelection() = default;
ContentAreaSelection::~ContentAreaSelection() = default;

zek::Object* ContentAreaSelection::getRoot()
{
    return findPipeline (*this);
}

void ContentAreaSelection::getChildren (zek::Object& object, std::vector<zek::Object*>& children)
{
    if (auto* pipeline = dynamic_cast<Pipeline*> (&object))
    {
        children.push_back (&pipeline->contentMaps);
        return;
    }

    if (auto* map = dynamic_cast<ContentMap*> (&object))
    {
        children.push_back (&map->rootArea);
        return;
    }

    // An area without sub-areas fails this test and goes to the base class like any other object.
    if (auto* area = dynamic_cast<ContentArea*> (&object); area != nullptr && area->areas.getNumElements() > 0)
    {
        children.push_back (&area->areas);
        return;
    }

    TypedHierarchicalSelection::getChildren (object, children);
}

bool ContentAreaSelection::isSelectableItem (zek::Object& object)
{
    return dynamic_cast<ContentArea*> (&object) != nullptr;
}

juce::String ContentAreaSelection::getItemName (zek::Object& object)
{
    // A top area outside a content map keeps its own name.
    if (auto* area = dynamic_cast<ContentArea*> (&object); area != nullptr && area->getParentArea() == nullptr)
        if (auto* map = area->getContentMap())
            return map->getName();

    return TypedHierarchicalSelection::getItemName (object);
}

PALVO_DEFINE_STATIC_CLASS (ContentAreaSelection)

ContentAreaSelectionClass::ContentAreaSelectionClass() : CppClassOf ({ "HierarchicalSelection(ContentArea)", false, {}, {} }) {}

} // namespace palvo
