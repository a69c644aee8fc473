/*
 * Traces the displays and fixture types an element selects back to the content maps that feed
 * them. Both map queries take the same two routes: the areas collected from the fixture types, and
 * the source of each display. findContentMapOfTarget ends both routes, except where usesContentMap
 * tests areas by descent. refresh touches the display leaves alone and leaves the fixture types as
 * they are.
 */
#include "PalvoSDK/Project/Stage/StageTargetSelections.h"

#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"

namespace palvo
{

namespace
{
    void collectFixtureAreas (FixtureTypeSelection& types, zek::Selection<ContentArea>& areas)
    {
        for (auto* type : types.getSelectedTargets())
            type->collectContentAreas (areas);
    }
}

ContentMap* StageTargetSelections::findContentMapOfTarget (zek::Object* target)
{
    if (target == nullptr)
        return nullptr;

    // A display may show a whole map: that map is the one it draws from.
    if (auto* map = dynamic_cast<ContentMap*> (target))
        return map;

    return zek::findAncestorOfType<ContentMap> (*target, -1);
}

void StageTargetSelections::refresh (RootStageElement* stage)
{
    if (stage == nullptr)
    {
        displays.markLeavesOutOfDate();
        return;
    }

    // Away from the rendering service the stage's counter is not read. Adding one to the stored
    // count makes the test below succeed on every call: -1 gives 0, then 1, and so on.
    const auto count = isRunningInRenderingService() ? stage->getChangeCount() : lastStageChangeCount + 1;

    if (count != lastStageChangeCount)
    {
        displays.markLeavesOutOfDate();
        lastStageChangeCount = count;
    }
}

bool StageTargetSelections::usesContentMap (ContentMap& map)
{
    zek::Selection<ContentArea> areas;
    collectFixtureAreas (fixtureTypes, areas);

    if (areas.containsDescendantOf (map, false))
        return true;

    // A display without a source gives a null map, which never equals the address of map.
    for (auto* display : displays.getSelectedTargets())
        if (findContentMapOfTarget (display->source.get()) == &map)
            return true;

    return false;
}

void StageTargetSelections::collectContentMaps (std::set<ContentMap*>& maps)
{
    zek::Selection<ContentArea> areas;
    collectFixtureAreas (fixtureTypes, areas);

    for (auto* area : areas.getObjects())
        if (auto* map = findContentMapOfTarget (area))
            maps.insert (map);

    for (auto* display : displays.getSelectedTargets())
        if (auto* map = findContentMapOfTarget (display->source.get()))
            maps.insert (map);
}

} // namespace palvo
