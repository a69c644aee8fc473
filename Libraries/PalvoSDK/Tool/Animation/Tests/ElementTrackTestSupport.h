#pragma once

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"
#include "PalvoSDK/Tool/Animation/FootageCue.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"

namespace palvo::elementtracktest
{

/** A driven element: an intensity and a cue transport of its own. */
class ElementTrackTestClip : public Element
{
public:
    ElementTrackTestClip()
    {
        intensity.setParent (this);
        transport.setParent (this);
    }

    zek::Percentage intensity;
    CueTransport transport;
};

/** An element that is no animation, played by the standalone player of its transport. */
class ElementTrackTestPlayedClip : public Element
{
public:
    ElementTrackTestPlayedClip()                    { transport.setParent (this); }

    StandalonePlayableCueTransport transport;
};

/** A timeline that keeps its element tracks in a plain list: it stands for the timeline's map of
    tracks, which the hooks below reach. */
class ElementTrackTestTimeline : public TimelineCue
{
public:
    ElementTrackTestTimeline()                      { tracks.setParent (this); }

    zek::OwnedVector<ElementTrack> tracks;
};

/** Everything a test drives, under one root: two clips, a tool, a timeline and a list of cues. */
class ElementTrackTestStage : public Element
{
public:
    ElementTrackTestStage()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &clip, &other, &played, &tool, &timeline, &cues })
            variable->setParent (this);
    }

    ElementTrackTestClip clip;
    ElementTrackTestClip other;
    ElementTrackTestPlayedClip played;
    DescriptionTool tool;
    ElementTrackTestTimeline timeline;
    zek::OwnedVector<Cue> cues;
};

class ElementTrackTestClipClass : public zek::CppClassOf<ElementTrackTestClip, ElementTrackTestClipClass>
{
public:
    ElementTrackTestClipClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (ElementTrackTestClip, intensity, "Percentage", false),
                          ZEK_VARIABLE (ElementTrackTestClip, transport, "CueTransport", false) } }) {}
};

class ElementTrackTestPlayedClipClass : public zek::CppClassOf<ElementTrackTestPlayedClip, ElementTrackTestPlayedClipClass>
{
public:
    ElementTrackTestPlayedClipClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (ElementTrackTestPlayedClip, transport, "StandalonePlayableCueTransport", false) } }) {}
};

class ElementTrackTestTimelineClass : public zek::CppClassOf<ElementTrackTestTimeline, ElementTrackTestTimelineClass>
{
public:
    ElementTrackTestTimelineClass()
        : CppClassOf ({ "TimelineCue", false, {},
                        { ZEK_VARIABLE (ElementTrackTestTimeline, tracks, "OwnedVector(ElementTrack)", false) } }) {}
};

class ElementTrackTestStageClass : public zek::CppClassOf<ElementTrackTestStage, ElementTrackTestStageClass>
{
public:
    ElementTrackTestStageClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (ElementTrackTestStage, clip, "ElementTrackTestClip", false),
                          ZEK_VARIABLE (ElementTrackTestStage, other, "ElementTrackTestClip", false),
                          ZEK_VARIABLE (ElementTrackTestStage, played, "ElementTrackTestPlayedClip", false),
                          ZEK_VARIABLE (ElementTrackTestStage, tool, "DescriptionTool", false),
                          ZEK_VARIABLE (ElementTrackTestStage, timeline, "ElementTrackTestTimeline", false),
                          ZEK_VARIABLE (ElementTrackTestStage, cues, "OwnedVector(Cue)", false) } }) {}
};

//==============================================================================
/** The test timeline's element track for element: the track whose target points at it. */
inline zek::Object* elementTrackTestFindTrack (zek::Object& timelineCue, zek::Object& element)
{
    if (auto* timeline = dynamic_cast<ElementTrackTestTimeline*> (&timelineCue))
        for (int i = 0; i < timeline->tracks.getNumElements(); ++i)
            if (auto* track = timeline->tracks.getTypedElement (i); track != nullptr && track->target.target.get() == &element)
                return track;

    return nullptr;
}

/** Keeps track in the test timeline, aimed at element. */
inline bool elementTrackTestInsertTrack (TimelineCue& timelineCue, Element& element, ElementTrack& track)
{
    auto* timeline = dynamic_cast<ElementTrackTestTimeline*> (&timelineCue);

    if (timeline == nullptr)
        return false;

    track.target.target.set (&element, true);
    timeline->tracks.append (&track, true);
    return true;
}

//==============================================================================
/** The animation fixture with the stage installed and the test timeline's hooks in place. */
class ElementTrackTest : public animationtest::AnimationTest
{
protected:
    ElementTrackTest()
    {
        parameterTrackHooks::findElementTrack.install (&elementTrackTestFindTrack);
        elementTrackHooks::insertElementTrack.install (&elementTrackTestInsertTrack);
        stage = install (make<ElementTrackTestStage> ("ElementTrackTestStage", "stage"));
        stage->clip.label.set ("clip");
        stage->other.label.set ("other");
    }

    ~ElementTrackTest() override
    {
        service.dataSpace.clear();
        elementTrackHooks::insertElementTrack.remove (&elementTrackTestInsertTrack);
        parameterTrackHooks::findElementTrack.remove (&elementTrackTestFindTrack);
    }

    /** A new track in the timeline, aimed at target. */
    ElementTrack& makeTrack (zek::Object& target)
    {
        auto* track = make<ElementTrack> ("ElementTrack");
        stage->timeline.tracks.append (track, true);
        track->target.target.set (&target, true);
        return *track;
    }

    /** A block placed at [position, position + length) with a free length, appended to track. */
    static ElementTrackBlock& addSpan (ElementTrack& track, double position, double length)
    {
        auto* block = make<ElementTrackBlock> ("ElementTrackBlock");
        block->autoLength.setValue (false);
        block->position.setValue (position);
        block->length.setValue (length);
        track.blocks.append (block, true);
        return *block;
    }

    static void enableOption (zek::Option<zek::Seconds>& option, double value)
    {
        option.enabled.setValue (true);
        option.getTypedValue()->setValue (value);
    }

    const enginetest::ScopedTestClasses elementTrackClasses { "ElementTrackTests",
        { zek::registerClass<ElementTrackTestClipClass> ("ElementTrackTestClip"),
          zek::registerClass<ElementTrackTestPlayedClipClass> ("ElementTrackTestPlayedClip"),
          zek::registerClass<ElementTrackTestTimelineClass> ("ElementTrackTestTimeline"),
          zek::registerClass<ElementTrackTestStageClass> ("ElementTrackTestStage") } };

    ElementTrackTestStage* stage = nullptr;
};

} // namespace palvo::elementtracktest
