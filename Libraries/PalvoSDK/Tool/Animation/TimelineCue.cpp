#include "PalvoSDK/Tool/Animation/TimelineCue.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TimelineCue::TimelineCue()
{
    duration.setParent (this);
    timeBase.setParent (this);
    timeMarkers.setParent (this);
}

Element* TimelineCue::getAnimationFunction (zek::Object&, zek::VariableDependenciesDeclarator&)
{
    return nullptr;
}

bool TimelineCue::isLengthEditable (zek::VariableDependenciesDeclarator&) const
{
    return true;
}

void TimelineCue::applyTransport (int, double, juce::int64)
{
}

bool TimelineCue::setParameterFunction (zek::Object&, Element* function)
{
    if (function != nullptr)
        function->destroy();

    return false;
}

PALVO_DEFINE_STATIC_CLASS (TimelineCue)

TimelineCueClass::TimelineCueClass()
    : CppClassOf ({ "Cue", false, {},
                    { ZEK_VARIABLE (TimelineCue, duration, "Seconds", false),
                      ZEK_VARIABLE (TimelineCue, timeBase, "Rational", false, { { "default", "{p=0,q=1}" } }),
                      ZEK_VARIABLE (TimelineCue, timeMarkers, "TimeMarkerVector", false) } })
{
}

} // namespace palvo
