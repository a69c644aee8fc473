#pragma once

#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/ElementAutomationTarget.h"
#include "PalvoSDK/Tool/Animation/ElementTrackBlock.h"
#include "PalvoSDK/Tool/Animation/ParameterTrack.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <limits>
#include <set>
#include <vector>

namespace palvo
{

class ElementTrack;
class TimelineCue;

//==============================================================================
/**
    What the target transport of an element track's blocks will do: the owning cue's look-ahead
    (`sourceLookAhead`, set by ElementTrack::apply) seen through the block under the predicted
    timeline time. Its parent is its track. Rendering thread.
*/
class ElementTrackCueTransportLookAhead : public DecoratorCueTransportLookAhead
{
public:
    ElementTrackCueTransportLookAhead();
    ~ElementTrackCueTransportLookAhead() override;

    /** The source's speed (1 without a source) times the directed speed of the block at the
        source's position; the source's speed alone where there is no block. */
    double getSpeed() override;
    /** The target transport position of the block that the track locates at the source's position
        after deltaTime (0 without a source), as a playing track would set it; 0 without a block. */
    double getPositionAt (double deltaTime) override;

    /** The track this look-ahead belongs to (its parent), or null. */
    ElementTrack* getTrack() const;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    Drives one element over the time of a timeline cue with a list of blocks, each of which places a
    footage on the timeline. Whenever the timeline applies its transport it calls apply with the
    timeline time: the track finds the block that concerns that time (also between, before and after
    the blocks, so that the element is preloaded, kept inactive, deactivated and unloaded at the right
    moments), turns the time into the footage's local time and state, and lets the footage write the
    target's loading and activation states, intensity and transport.

    `target` is not saved: the timeline sets its `target` from the key under which it keeps the
    track. The track resolves it and rebinds the blocks' footage to the target transport at every
    post-update and preload. `blocks` keep the order in which they were added; disabled blocks
    (inactive `activation`) are skipped by every search.

    Owns its blocks and its look-ahead. Used on the rendering service's thread; the queries are for
    editors and may run on any thread that may read the tree. Reports no errors.
*/
class ElementTrack : public Element
{
public:
    ElementTrack();
    ~ElementTrack() override;

    /** Read-only: what the track drives (not saved). */
    ElementAutomationTarget target;
    zek::OwnedVector<ElementTrackBlock> blocks;
    /** The timeline's parameter tracks for the target's intensity and for its transport's position
        (not saved), found again by refreshIfNeeded after a change asked for it. */
    zek::WeakPointer<ParameterTrack> customIntensityTrack;
    zek::WeakPointer<ParameterTrack> customPositionTrack;

    /** Undeclared: the look-ahead lent to the target transport. */
    ElementTrackCueTransportLookAhead lookAhead;

    /** What locate answers. */
    struct Location
    {
        ElementTrackBlock* block = nullptr;
        /** Seconds since the block's start (negative before it). */
        double localTime = 0.0;
        /** The AnimationState the block's footage is applied with. */
        int state = 0;
    };

    /** What classifyBlocks answers: each null when no block takes that role. */
    struct BlockRoles
    {
        ElementTrackBlock* previous = nullptr;
        ElementTrackBlock* current = nullptr;
        ElementTrackBlock* next = nullptr;
    };

    /** The default length of a new block: 5 seconds. */
    static constexpr double defaultBlockLength = 5.0;

    //==============================================================================
    // Per frame.

    /** Applies the timeline time x: the block that locate finds for (x, state) has its footage
        applied with the local time and block state found, this track's look-ahead (whose source
        becomes the owning cue's look-ahead), the target and the element's frame number. Nothing
        without an owning cue or a block. */
    void apply (double x, int state, zek::Notify notify);

    /** Resolves the target, then points every block's footage at the target transport. */
    void bindBlocks();

    //==============================================================================
    // Building.

    /** Creates a block at x, configured for the target (see the implementation), appends it (with
        notification) and returns it. templateObject, when given, is copied (class and values) into
        the block's footage position. */
    ElementTrackBlock* addBlock (double x, const zek::Object* templateObject = nullptr);
    /** The length of element's cue transport when it has one of bounded length, else 5 seconds. */
    static double getDefaultBlockLength (const Element& element);

    //==============================================================================
    // Queries (each takes a timeline time).

    /** The block that concerns x, the footage's local time and the block state; block null when the
        track has no enabled block. */
    Location locate (double x, int state) const;
    /** The first enabled block in vector order with position <= x < end, or null. */
    ElementTrackBlock* findBlockAt (double x) const;
    /** The enabled block with the smallest position above x (the first of equals), or null. */
    ElementTrackBlock* findNextBlock (double x) const;
    /** Among the enabled blocks that end at or before x, the one with the largest position (the
        first of equals), or null. */
    ElementTrackBlock* findPreviousBlock (double x) const;
    /** The previous, current and next enabled blocks around x in one pass; overlapping current
        blocks resolve to the last added. */
    BlockRoles classifyBlocks (double x) const;

    /** The activation state that a paused track would write at x; false without a block or when its
        footage does not automate activation. */
    bool getActivationAt (double x, int& result) const;
    /** The intensity at x, the minimum outside the block; false without a block or automation. */
    bool getIntensityAt (double x, double& result) const;
    /** The target transport's position at x; false without a block or automation. */
    bool getTransportPositionAt (double x, double& result) const;
    /** Whether some block's footage drives the transport. */
    bool hasTransportAutomation() const;
    /** The smallest position and the largest end of the enabled blocks, and optionally the smallest
        `in` and largest `out` of their footage; false without blocks. A track whose blocks are all
        disabled answers true with the extremes (the largest double and its negative). */
    bool getBlockRange (double& start, double& end, double* smallestIn = nullptr, double* largestOut = nullptr) const;
    /** The transport positions the blocks use: their smallest `in` and largest `out`, or [0, the
        transport's length] without blocks; false without a target transport. */
    bool getTransportRange (double& lowest, double& highest) const;
    /** Adds the key times of every enabled block. */
    void collectKeyTimes (std::set<double>& times) const;

    /** The owning timeline cue's parameter track for variable, or null. */
    ParameterTrack* findParameterTrack (zek::Object& variable) const;
    /** The timeline cue's element track for the nearest element above the target element, or null. */
    ElementTrack* findParentTrack() const;
    /** Whether the timeline cue holds element or parameter tracks for objects below the target
        element. */
    bool hasChildTracks() const;
    /** The timeline cue that holds this track: the parent, else the nearest one above; or null. */
    TimelineCue* findTimelineCue() const;

    /** Looks up the custom intensity and position tracks again. */
    void refreshCustomTracks();
    /** refreshCustomTracks once after a change asked for it (creation, load, a new target). */
    void refreshIfNeeded();
    /** Whether refreshIfNeeded has a refresh to do. */
    bool needsRefresh() const noexcept                  { return refreshNeeded; }
    /** Asks refreshIfNeeded for a refresh (the timeline's parameter tracks changed). */
    void requestRefresh() noexcept                      { refreshNeeded = true; }

    /** An element track is never cut: its blocks stay in the timeline that is split. Null. */
    ElementTrack* splitAt (double time);

    //==============================================================================
    /** The target element's name, else the object's default text. */
    juce::String toString() const override;
    /** A track stored with one span ("position", "length") loads as a track with one such block;
        every load asks for a refresh of the custom tracks. */
    bool load (zek::ObjectImporter& importer) override;
    /** A track switched off in the rendering service switches its element off; a change of the
        target asks for a refresh. Then the element's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The target's element, then the element's. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** The element's post-update, then bindBlocks. */
    void postUpdate (FrameInformation& frame) override;
    /** "Track <name>" after the nearest element shown in the element tree, from the target element
        up (else the element's own name); "<Disconnected Track>" without an element. */
    juce::String getDefaultName() const override;
    /** bindBlocks; succeeds. */
    bool preload() override;

    static zek::Class* getStaticClass() noexcept;

private:
    bool refreshNeeded = true;

    // The blocks as typed pointers, for the searches: kept while the vector holds the same objects.
    mutable std::vector<zek::Object*> cachedElements;
    mutable std::vector<ElementTrackBlock*> typedBlocks;

    const std::vector<ElementTrackBlock*>& getTypedBlocks() const;
    CueTransport* getTargetTransport() const;
};

//==============================================================================
/** The meta-class "ElementTrackCueTransportLookAhead": base "DecoratorCueTransportLookAhead". */
class ElementTrackCueTransportLookAheadClass : public zek::CppClassOf<ElementTrackCueTransportLookAhead, ElementTrackCueTransportLookAheadClass>
{ public: ElementTrackCueTransportLookAheadClass(); };

/** The meta-class "ElementTrack": base "Element", not shown in the element tree; target (read-only),
    blocks, customIntensityTrack and customPositionTrack (advanced, not saved). */
class ElementTrackClass : public zek::CppClassOf<ElementTrack, ElementTrackClass>
{ public: ElementTrackClass(); };

/** Installs the positioned keys' element-track hooks (a block finds its track, a track lends its
    blocks); the animation library calls it when it is built, removeElementTrackKeyHooks when it goes. */
void installElementTrackKeyHooks();
void removeElementTrackKeyHooks();

} // namespace palvo
