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

/** Everything a test drives, under one root: two clips, a tool, a timeline and a list of cues. The
    tracks live in the timeline's own map, where the tracks find each other and the timeline finds them. */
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
    TimelineCue timeline;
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

class ElementTrackTestStageClass : public zek::CppClassOf<ElementTrackTestStage, ElementTrackTestStageClass>
{
public:
    ElementTrackTestStageClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (ElementTrackTestStage, clip, "ElementTrackTestClip", false),
                          ZEK_VARIABLE (ElementTrackTestStage, other, "ElementTrackTestClip", false),
                          ZEK_VARIABLE (ElementTrackTestStage, played, "ElementTrackTestPlayedClip", false),
                          ZEK_VARIABLE (ElementTrackTestStage, tool, "DescriptionTool", false),
                          ZEK_VARIABLE (ElementTrackTestStage, timeline, "TimelineCue", false),
                          ZEK_VARIABLE (ElementTrackTestStage, cues, "OwnedVector(Cue)", false) } }) {}
};

//==============================================================================
/** The animation fixture with the stage installed. */
class ElementTrackTest : public animationtest::AnimationTest
{
protected:
    ElementTrackTest()
    {
        stage = install (make<ElementTrackTestStage> ("ElementTrackTestStage", "stage"));
        stage->clip.label.set ("clip");
        stage->other.label.set ("other");
    }

    ~ElementTrackTest() override
    {
        service.dataSpace.clear();
    }

    /** A new track in the timeline's map under target, aimed at it; an earlier track of target is
        deleted. */
    ElementTrack& makeTrack (Element& target)
    {
        auto* track = make<ElementTrack> ("ElementTrack");
        stage->timeline.elementTracks.setValue (target, track, true);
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
          zek::registerClass<ElementTrackTestStageClass> ("ElementTrackTestStage") } };

    ElementTrackTestStage* stage = nullptr;
};

} // namespace palvo::elementtracktest
