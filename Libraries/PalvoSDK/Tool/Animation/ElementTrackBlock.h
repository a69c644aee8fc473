#pragma once

#include "PalvoSDK/Tool/Animation/Footage.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Duration.h"

#include <set>

namespace palvo
{

class ElementAutomationTarget;
class ElementTrack;

//==============================================================================
/**
    One block of an element track: it places `footage` on the timeline, starting at `position` and
    lasting `length` seconds. While `autoLength` is on, the length follows the play duration of the
    footage's position part (and `length` is not editable); an edit of that part, or of the target
    transport's length, recomputes it silently.

    A block is disabled while its own `activation` is inactive: the track's searches skip it. The
    blocks of a track keep the order in which they were added. Owned by its track's `blocks`; used
    on the rendering service's thread, like the track.
*/
class ElementTrackBlock : public PositionedKey
{
public:
    ElementTrackBlock();
    ~ElementTrackBlock() override;

    zek::Seconds position;
    zek::Boolean autoLength { true };
    zek::Seconds length;
    Footage footage;

    //==============================================================================
    /** The block's end: position + length, or the largest double when the length is the largest
        double or not finite. */
    double getEnd() const noexcept;
    /** The end plus the footage's unload time. */
    double getEndWithUnload() const;
    /** Whether the block takes part in its track's searches (its `activation` is not inactive). */
    bool isEnabled() const noexcept;

    /** Sets position and length and decides the automatic length: when the target transport is
        long enough for length × speed + in and the footage drives it, `out` moves there (enabled
        unless it reaches the transport's end) and `autoLength` turns on; otherwise `autoLength` is
        on only for a length of 0 of a driving footage (not a looping one longer than one pass). */
    void place (double newPosition, double newLength);

    /** Hands the footage the block's length: Footage::apply with the local time t, `length`, state,
        lookAhead, target, frame number and notify. */
    void apply (double t, int state, CueTransportLookAhead* lookAhead, ElementAutomationTarget& target,
                juce::int64 frameNumber, zek::Notify notify);

    /** Adds the times at which the block changes course: its position, the starts of its loops
        (at most 1000, stopping after the first at or beyond the end), its end and the ends of its
        fades. Times that are not finite are left out. */
    void collectKeyTimes (std::set<double>& times) const;

    /** The element track that holds this block: the parent, else the nearest one above; or null. */
    ElementTrack* findTrack() const;

    //==============================================================================
    /** After the normal load, a block stored before class version 1 keeps `autoLength` only when its
        length is the footage's play duration and the footage drives the transport. */
    bool load (zek::ObjectImporter& importer) override;
    /** The automatic length (see the class comment); nothing during a silent update. Then the
        element's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `length` only while `autoLength` is off; `autoLength` only while the footage drives the
        transport; the rest as for an element. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `position` and `length`, then the element's. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** "Position: <position>, Length: <length>", both in the Seconds text form. */
    juce::String getDefaultName() const override;

    zek::Number* getPosition() override                 { return &position; }
    zek::Number* getLength() override                   { return &length; }
    /** The element that the track's target drives, or null. */
    zek::Object* getTarget() override;
    zek::Number* getNumericValue() override             { return nullptr; }
    /** The position moves as for every key; the footage's speed is divided by scale, and without
        automatic length the length is multiplied by it. A scale of 0 or one that is not finite moves
        the position only: the block keeps a speed and a length that mean something. */
    void transformPosition (double offset, double scale) override;

    static zek::Class* getStaticClass() noexcept;

private:
    double lastTargetLength = 0.0;

    void recomputeLength();
};

/** The meta-class "ElementTrackBlock": base "PositionedKey", class version 1, not presettable;
    position, autoLength (default true), length, footage. */
class ElementTrackBlockClass : public zek::CppClassOf<ElementTrackBlock, ElementTrackBlockClass>
{
public:
    ElementTrackBlockClass();
    int getVersion() const override     { return 1; }
};

} // namespace palvo
