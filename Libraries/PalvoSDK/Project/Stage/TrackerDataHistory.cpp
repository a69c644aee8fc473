#include "PalvoSDK/Project/Stage/TrackerDataHistory.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TrackerDataHistory::TrackerDataHistory()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &historySize, &lastFrameTime, &history, &historyPosition })
        variable->setParent (this);

    // Made through the class, the declared default replaces it.
    historySize.setValue (memberHistorySize, zek::Notify::no);
}

TrackerDataHistory::~TrackerDataHistory() = default;

PALVO_DEFINE_STATIC_CLASS (TrackerDataHistory)

TrackerDataHistoryClass::TrackerDataHistoryClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (TrackerDataHistory, historySize, "StrictlyPositiveInteger", false,
                                    { { "default", "15" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (TrackerDataHistory, lastFrameTime, "Seconds", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (TrackerDataHistory, history, "OwnedVector(TrackerData)", false, { { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (TrackerDataHistory, historyPosition, "PositiveInteger", false) } })
{
}

} // namespace palvo
