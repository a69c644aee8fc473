#pragma once

#include "PalvoSDK/Project/Stage/FixtureTypeSelection.h"
#include "PalvoSDK/Project/Stage/StageDisplaySelection.h"

#include <set>

namespace palvo
{

class ContentMap;
class RootStageElement;

//==============================================================================
/**
    The displays and fixture types an element targets on the stage, and the content maps they draw
    from. A plain record: its owner gives the two selections their parent (they find the stage
    through the pipeline above them). Rendering thread, except refresh.
*/
struct StageTargetSelections
{
    StageDisplaySelection displays;
    FixtureTypeSelection fixtureTypes;
    /** The stage change count the display leaves were last marked out of date at; -1 when new. */
    juce::int64 lastStageChangeCount = -1;

    /** Marks the selected displays out of date: always without a stage; with one, when its change
        count moved (on the rendering service; elsewhere every call counts as a change). */
    void refresh (RootStageElement* stage);

    /** Whether a selected fixture type samples an area of map (at any depth), or a selected
        display shows a source that lies in map. */
    bool usesContentMap (ContentMap& map);

    /** Adds the content maps of the areas the selected fixture types sample, then those of the
        sources of the selected displays. */
    void collectContentMaps (std::set<ContentMap*>& maps);

    /** The content map of a display source or a sampled area: the target itself when it is a map,
        else the nearest map above it; null for none. */
    static ContentMap* findContentMapOfTarget (zek::Object* target);
};

} // namespace palvo
