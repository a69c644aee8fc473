#pragma once

#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/TimeMarker.h"
#include "Zek/Standard/Rational.h"

namespace palvo
{

//==============================================================================
/**
    A cue laid out on a timeline: its `duration` in seconds and the `timeBase` its frames follow
    (a Rational, 0/1 until set), and its `timeMarkers`, which its transport's player, look-ahead,
    previous and next use. Its tracks are not built yet: it drives no content, animates no object
    through a function and makes no parameter track; the user may edit the length of its
    transport. Used on the rendering service's thread.
*/
class TimelineCue : public Cue
{
public:
    TimelineCue();

    zek::Seconds duration;
    zek::Rational timeBase;
    /** The markers, owned; every change of one re-sorts them at the next search. */
    TimeMarkerVector timeMarkers;

    /** Null: no parameter track holds a function yet. */
    Element* getAnimationFunction (zek::Object& object, zek::VariableDependenciesDeclarator& declarator) override;
    /** True: the length of a timeline is the user's. */
    bool isLengthEditable (zek::VariableDependenciesDeclarator& declarator) const override;
    /** Nothing to drive yet. */
    void applyTransport (int state, double position, juce::int64 frameNumber) override;

    /** Makes function (owned from now on) the function of the parameter track of parameter. No
        parameter track can be made yet, so nothing is inserted and the function is destroyed;
        returns whether a track took it. */
    bool setParameterFunction (zek::Object& parameter, Element* function);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TimelineCue": base "Cue"; duration, timeBase (default 0/1), timeMarkers. */
class TimelineCueClass : public zek::CppClassOf<TimelineCue, TimelineCueClass>
{ public: TimelineCueClass(); };

} // namespace palvo
