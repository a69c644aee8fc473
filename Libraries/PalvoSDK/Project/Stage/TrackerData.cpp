/*
 * Sets up one sample of a tracker and declares its variables to the meta-class, which
 * TrackerDataHistory fills by copying a whole sample and then stamping it.
 */
#include "PalvoSDK/Project/Stage/TrackerData.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TrackerData::TrackerData()
{
    // Parents each variable to the sample; a variable added to the class belongs here as well as
    // in the meta-class list below.
    for (auto* variable : std::initializer_list<zek::Object*> { &frameNumber, &frameTime, &position, &orientation, &data })
        variable->setParent (this);
}

TrackerData::~TrackerData() = default;

PALVO_DEFINE_STATIC_CLASS (TrackerData)

TrackerDataClass::TrackerDataClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (TrackerData, frameNumber, "PositiveInteger", false),
                      ZEK_VARIABLE (TrackerData, frameTime, "Seconds", false),
                      ZEK_VARIABLE (TrackerData, position, "Position3d", false),
                      ZEK_VARIABLE (TrackerData, orientation, "EulerAngles", false),
                      ZEK_VARIABLE (TrackerData, data, "ObjectOwnedPointer", false) } })
{
}

} // namespace palvo
