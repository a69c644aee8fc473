/*
 * Plays a row of blocks against the position of an owning cue and drives one target element or
 * transport from them. Each query or step goes through locate, which turns a track position and
 * animation state into a block, a time local to that block and a state for it; apply then hands
 * these to the block, while the get...At methods compute values without touching the target.
 * bindBlocks must run before blocks use their transport, which postUpdate and preload see to. The
 * look-ahead maps the cue's predicted position through the same blocks. Loading also converts
 * tracks stored as a single span.
 */
#include "PalvoSDK/Tool/Animation/ElementTrack.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <algorithm>
#include <cmath>

namespace palvo
{

namespace
{
    // A block length equal to this value counts as unbounded. The infinities below only seed the
    // searches, so that any finite position beats them.
    constexpr double largestDouble = std::numeric_limits<double>::max();
    constexpr double infinity = std::numeric_limits<double>::infinity();

    /** The cue that owns object: its parent when that is a cue, else the nearest cue above. */
    Cue* findOwningCue (const zek::Object& object)
    {
        if (auto* cue = dynamic_cast<Cue*> (object.getParent()))
            return cue;

        return dynamic_cast<Cue*> (object.findAncestorOfClass (Cue::getStaticClass()));
    }

    // The new block has no owner yet: the caller must append it to a track's blocks. An object of
    // another class is destroyed here and null is returned.
    ElementTrackBlock* createBlock()
    {
        auto* cls = ElementTrackBlock::getStaticClass();
        auto* created = cls != nullptr ? cls->createObject() : nullptr;
        auto* block = dynamic_cast<ElementTrackBlock*> (created);

        if (block == nullptr && created != nullptr)
            created->destroy();

        return block;
    }

    /** The end of a block for the searches: position + length, unbounded for an unbounded length. */
    inline double blockEnd (double position, double length) noexcept
    {
        // A block at 10 with length 5 ends at 15. An infinite or not-a-number length is treated as
        // unbounded, so comparisons against the end stay meaningful.
        return (length == largestDouble || ! std::isfinite (length)) ? largestDouble : position + length;
    }
}

//==============================================================================
ElementTrackCueTransportLookAhead::ElementTrackCueTransportLookAhead() = default;
ElementTrackCueTransportLookAhead::~ElementTrackCueTransportLookAhead() = default;

ElementTrack* ElementTrackCueTransportLookAhead::getTrack() const
{
    // The track is known only through the parent link, so this is null for a look-ahead without a
    // track, and both predictions below handle that.
    return dynamic_cast<ElementTrack*> (getParent());
}

double ElementTrackCueTransportLookAhead::getPositionAt (double deltaTime)
{
    const auto y = DecoratorCueTransportLookAhead::getPositionAt (deltaTime);
    auto* track = getTrack();

    if (track == nullptr)
        return 0.0;

    // The prediction assumes a playing cue, so the special case for a timeline resting at 0 does
    // not apply here.
    const auto location = track->locate (y, AnimationState::playing);

    if (location.block == nullptr)
        return 0.0;

    const auto blockLength = location.block->length.getValue();
    // Outside the block the local time is held at its edges. With a block at 10 and a lead-in of
    // 3, a cue position of 8 gives the local time -2, which is held at 0.
    return location.block->footage.position.computeTransportPosition (CuePlayParameters::clamp (0.0, blockLength, location.localTime), blockLength);
}

double ElementTrackCueTransportLookAhead::getSpeed()
{
    const auto speed = DecoratorCueTransportLookAhead::getSpeed();
    // The speed is looked up at the cue's present position. Between blocks the cue's own speed is
    // returned unchanged; inside one it is scaled by the block's directed speed at that local
    // time.
    const auto y = DecoratorCueTransportLookAhead::getPositionAt (0.0);
    auto* track = getTrack();
    auto* block = track != nullptr ? track->findBlockAt (y) : nullptr;

    if (block == nullptr)
        return speed;

    return speed * block->footage.position.computeDirectedSpeed (y - block->position.getValue(), block->length.getValue());
}

PALVO_DEFINE_STATIC_CLASS (ElementTrackCueTransportLookAhead)

ElementTrackCueTransportLookAheadClass::ElementTrackCueTransportLookAheadClass()
    : CppClassOf ({ "DecoratorCueTransportLookAhead", false })
{
}

//==============================================================================
ElementTrack::ElementTrack()
{
    target.setParent (this);
    blocks.setParent (this);
    customIntensityTrack.setParent (this);
    customPositionTrack.setParent (this);
    lookAhead.setParent (this);
}

ElementTrack::~ElementTrack()
{
    // Cuts the parent link before the members are destroyed: from here on getTrack returns null,
    // and a prediction asked for meanwhile answers 0 instead of reading blocks that are going
    // away.
    lookAhead.setParent (nullptr);
}

//==============================================================================
const std::vector<ElementTrackBlock*>& ElementTrack::getTypedBlocks() const
{
    const auto& elements = blocks.getElements();

    // The searches run every frame over every block: the blocks are cast once for as long as the
    // vector holds the same objects, which one comparison of the two pointer lists tells.
    if (elements != cachedElements)
    {
        // The comparison is of addresses and order, so adding, removing or reordering blocks
        // refills the list, while an edit inside a block does not.
        cachedElements = elements;
        typedBlocks.clear();
        typedBlocks.reserve (elements.size());

        for (auto* element : elements)
            if (auto* block = dynamic_cast<ElementTrackBlock*> (element))
                typedBlocks.push_back (block);
    }

    // The reference is to the cache itself, which a later call may refill. It must not be kept,
    // nor a loop over it continued, across a change of blocks.
    return typedBlocks;
}

CueTransport* ElementTrack::getTargetTransport() const
{
    return const_cast<ElementAutomationTarget&> (target).transport.get();
}

//==============================================================================
ElementTrackBlock* ElementTrack::findBlockAt (double x) const
{
    for (auto* block : getTypedBlocks())
    {
        if (! block->isEnabled())
            continue;

        const auto position = block->position.getValue();

        // The range is half open: a block from 0 to 5 holds 0 but not 5, so of two touching blocks
        // only the second holds the shared point. Where blocks overlap, the first in list order is
        // returned.
        if (position <= x && x < blockEnd (position, block->length.getValue()))
            return block;
    }

    return nullptr;
}

ElementTrackBlock* ElementTrack::findNextBlock (double x) const
{
    ElementTrackBlock* best = nullptr;
    auto bestPosition = infinity;

    for (auto* block : getTypedBlocks())
    {
        if (! block->isEnabled())
            continue;

        const auto position = block->position.getValue();

        // A block starting exactly at x is not a next block. Of blocks with the same position, the
        // first in the list is kept.
        if (position > x && position < bestPosition)
        {
            best = block;
            bestPosition = position;
        }
    }

    return best;
}

ElementTrackBlock* ElementTrack::findPreviousBlock (double x) const
{
    ElementTrackBlock* best = nullptr;
    auto bestPosition = -infinity;

    for (auto* block : getTypedBlocks())
    {
        if (! block->isEnabled())
            continue;

        const auto position = block->position.getValue();

        // A block that ends exactly at x already counts as previous. Among the finished blocks the
        // one that starts last wins.
        if (blockEnd (position, block->length.getValue()) <= x && position > bestPosition)
        {
            best = block;
            bestPosition = position;
        }
    }

    return best;
}

ElementTrack::BlockRoles ElementTrack::classifyBlocks (double x) const
{
    // Finds all three roles in one pass, without relying on the order of the list. With blocks
    // from 0 to 5 and from 10 to 15, x = 7 gives the first as previous, the second as next and no
    // current; x = 5 gives the same, as the end is excluded.
    BlockRoles roles;
    auto bestNextPosition = infinity;
    auto bestPreviousEnd = -infinity;

    // A disabled block takes no role, so whether a block is enabled is asked only of a block that
    // would take one: most blocks are passed over on their position (and length) alone.
    for (auto* block : getTypedBlocks())
    {
        const auto position = block->position.getValue();

        if (x < position)
        {
            if (position < bestNextPosition && block->isEnabled())
            {
                roles.next = block;
                bestNextPosition = position;
            }

            continue;
        }

        const auto end = blockEnd (position, block->length.getValue());

        if (x >= end)
        {
            // The previous block is the one that ends last, whatever its start, since that is the
            // one whose unload may still be running.
            if (end > bestPreviousEnd && block->isEnabled())
            {
                roles.previous = block;
                bestPreviousEnd = end;
            }
        }
        else if (block->isEnabled())
        {
            // There is no early exit, because the blocks after this one may still be the next or
            // previous block. Of overlapping blocks the last in the list becomes current.
            roles.current = block;
        }
    }

    return roles;
}

ElementTrack::Location ElementTrack::locate (double x, int state) const
{
    Location location;
    location.state = state;

    if (blocks.isEmpty())
        return location;

    // The start of a timeline that has not played: the first block, waiting at its start.
    if (state == AnimationState::ready && x == 0.0)
    {
        // Starting the search from the lowest double finds the earliest enabled block, including
        // one with a negative position.
        if (auto* first = findNextBlock (-largestDouble))
        {
            location.block = first;
            location.localTime = 0.0;
            // A first block at 0 or before is already under the cursor and is shown paused on its
            // start; one at 3 is only held ready.
            location.state = first->position.getValue() <= 0.0 ? (int) AnimationState::paused : (int) AnimationState::ready;
        }

        return location;
    }

    const auto roles = classifyBlocks (x);

    if (auto* current = roles.current)
    {
        location.block = current;
        location.localTime = x - current->position.getValue();

        // The cursor lies inside the block, so a timeline that is ready or finalized still shows
        // it, held in place as paused. Playing and paused pass through unchanged.
        if (state == AnimationState::ready || state == AnimationState::finalized)
            location.state = AnimationState::paused;

        return location;
    }

    if (auto* next = roles.next)
    {
        const auto nextPosition = next->position.getValue();

        // For a next block at 10 with a preload time of 2, the lead-in starts at 8. At x = 5 the
        // block waits as ready with local time 0, unless the previous block is still unloading; at
        // x = 9 it gets the local time -1 and the caller's state.
        if (x < nextPosition - next->footage.activation.getPreloadTime())
        {
            // Before the next block's lead-in the previous block still unloads its element, if it
            // has not done so yet; else the next block holds its element ready.
            if (auto* previous = roles.previous; previous != nullptr && x < previous->getEndWithUnload())
            {
                location.block = previous;
                // This local time exceeds the block's length, which is how the block can tell how
                // far its unload has come.
                location.localTime = x - previous->position.getValue();
                return location;
            }

            location.block = next;
            location.localTime = 0.0;
            location.state = AnimationState::ready;
            return location;
        }

        location.block = next;
        location.localTime = x - nextPosition;
        return location;
    }

    if (auto* previous = roles.previous)
    {
        location.block = previous;

        // With no block ahead, a block from 0 to 5 whose unload ends at 6 gets the local time 5.5
        // at x = 5.5 with the state unchanged. At x = 7 it is pinned to 5 and finalized.
        if (x >= previous->getEndWithUnload())
        {
            location.localTime = previous->length.getValue();
            location.state = AnimationState::finalized;
        }
        else
        {
            location.localTime = x - previous->position.getValue();
        }
    }

    return location;
}

//==============================================================================
void ElementTrack::apply (double x, int state, zek::Notify notify)
{
    auto* cue = findOwningCue (*this);

    if (cue == nullptr)
        return;

    const auto frameNumber = getFrameNumber();
    // Set before the block is applied, because the block receives this track's look-ahead, whose
    // predictions start from the owning cue's. It is read again at every apply, so a replaced
    // look-ahead of the cue is picked up.
    lookAhead.sourceLookAhead.set (cue->transport.lookAhead.get(), true);

    const auto location = locate (x, state);

    // At most one block acts per call. When none is located, for example because all are disabled,
    // the target is left as it is.
    if (location.block != nullptr)
        location.block->apply (location.localTime, location.state, &lookAhead, target, frameNumber, notify);
}

void ElementTrack::bindBlocks()
{
    // Resolving first makes the transport current. When the target has none, null is set on the
    // blocks, so they do not keep an earlier transport.
    target.resolve();
    auto* transport = target.transport.get();

    for (auto* block : getTypedBlocks())
        block->footage.position.targetTransport.set (transport, true);
}

//==============================================================================
double ElementTrack::getDefaultBlockLength (const Element& element)
{
    // An unbounded transport would give a block without an end, so it falls back to the default
    // length, as does an element without a transport.
    if (auto* transport = element.getCueTransport())
        if (transport->length.getValue() != largestDouble)
            return transport->length.getValue();

    return defaultBlockLength;
}

ElementTrackBlock* ElementTrack::addBlock (double x, const zek::Object* templateObject)
{
    // The block is configured completely before it joins the track, so the append at the end
    // announces a finished block. Every return before that append happens without a block to
    // release.
    auto* block = createBlock();

    if (block == nullptr)
        return nullptr;

    auto& footage = block->footage;
    auto* element = target.element.get();
    auto* transport = target.transport.get();

    if (transport != nullptr)
        footage.position.targetTransport.set (transport, true);

    const auto defaultLength = element != nullptr ? getDefaultBlockLength (*element) : defaultBlockLength;
    block->place (x, defaultLength);

    // A tool has no life of its own to switch on and off.
    if (element == nullptr || dynamic_cast<Tool*> (element) != nullptr)
        footage.activation.automateActivation.setValue (false);

    if (auto* intensity = target.intensity.get())
    {
        // A parameter track that already drives this variable keeps it; the block then leaves the
        // intensity alone so that the two do not compete.
        footage.intensity.automateIntensity.setValue (findParameterTrack (*intensity) == nullptr);

        // A target that happens to be at 0 keeps the block's own maximum, since taking 0 would
        // make the block invisible throughout. A value of 1.5 is limited to 1.
        if (intensity->getValue() > 0.0)
            footage.intensity.maximum.setValue (std::clamp (intensity->getValue(), 0.0, 1.0));
    }

    if (templateObject != nullptr)
    {
        if (templateObject != &footage.position)
        {
            // The class is copied before the values, so that the values arrive in an object
            // prepared for them.
            templateObject->copyClassTo (footage.position);
            templateObject->copyTo (footage.position);
        }

        // A block made from a template does not stay unbounded through its automatic length: that
        // is switched off first and the fixed default length takes its place.
        if (block->length.getValue() == largestDouble && block->autoLength.getValue())
        {
            block->autoLength.setValue (false);
            block->length.setValue (defaultLength);
        }
    }
    else
    {
        // Without a template, the transport is automated only if nothing else moves it: neither a
        // player attached to it nor a parameter track on its position.
        auto* standalone = dynamic_cast<StandalonePlayableCueTransport*> (transport);
        const bool drivenByPlayer = standalone != nullptr && standalone->getPlayer() != nullptr;
        const bool drivenByTrack = transport != nullptr && findParameterTrack (transport->position) != nullptr;
        footage.position.automateTransport.setValue (transport != nullptr && ! drivenByPlayer && ! drivenByTrack);
    }

    // This comes after the template copy, so a looping cue makes its block loop whatever the
    // template said.
    if (auto* cue = dynamic_cast<Cue*> (element); cue != nullptr && cue->parameters.looping.getValue())
        footage.position.looping.setValue (true);

    blocks.append (block, true);
    return block;
}

//==============================================================================
bool ElementTrack::getActivationAt (double x, int& result) const
{
    // Asking as paused avoids the special case for a ready timeline at 0, so the answer depends on
    // x alone. When false is returned, result is untouched.
    const auto location = locate (x, AnimationState::paused);

    if (location.block == nullptr || ! location.block->footage.activation.automateActivation.getValue())
        return false;

    // A scratch pair of states: the loading state has no element, so nothing is loaded or unloaded.
    zek::ActivationState scratchLoading;
    zek::ActivationState scratchActivation;

    // Starts from the target's present value, so if the block sets nothing at this point, the
    // present activation is what comes back. The copy is made without notification.
    if (auto* activationState = const_cast<ElementAutomationTarget&> (target).activation.get())
        scratchActivation.setValue (activationState->getValue(), zek::Notify::no);

    location.block->footage.activation.apply (location.state, location.localTime, location.block->length.getValue(),
                                              scratchLoading, scratchActivation);
    result = (int) scratchActivation.getValue();
    return true;
}

bool ElementTrack::getIntensityAt (double x, double& result) const
{
    const auto location = locate (x, AnimationState::paused);

    if (location.block == nullptr || ! location.block->footage.intensity.automateIntensity.getValue())
        return false;

    // Outside the block the local time is negative in a lead-in and greater than the length during
    // an unload; it is passed on as it is for the block to shape its fades.
    result = location.block->footage.intensity.compute (location.localTime, location.block->length.getValue());
    return true;
}

bool ElementTrack::getTransportPositionAt (double x, double& result) const
{
    const auto location = locate (x, AnimationState::paused);

    if (location.block == nullptr || ! location.block->footage.position.automateTransport.getValue())
        return false;

    result = location.block->footage.position.computeTransportPosition (location.localTime, location.block->length.getValue());
    return true;
}

bool ElementTrack::hasTransportAutomation() const
{
    // Disabled blocks count here too: the question is whether a block is set up to automate the
    // transport, not whether one acts now.
    const auto& typed = getTypedBlocks();
    return std::any_of (typed.begin(), typed.end(),
                        [] (const ElementTrackBlock* block) { return block->footage.position.automateTransport.getValue(); });
}

bool ElementTrack::getBlockRange (double& start, double& end, double* smallestIn, double* largestOut) const
{
    if (blocks.isEmpty())
        return false;

    // The limits start inverted, so the first enabled block replaces them all. Blocks from 2 to 5
    // and from 8 to 12 give 2 and 12, also when they overlap or are out of order.
    start = largestDouble;
    end = -largestDouble;
    auto lowestIn = largestDouble;
    auto highestOut = -largestDouble;

    for (auto* block : getTypedBlocks())
    {
        if (! block->isEnabled())
            continue;

        start = std::min (start, block->position.getValue());
        end = std::max (end, block->getEnd());
        lowestIn = std::min (lowestIn, block->footage.position.getIn());
        highestOut = std::max (highestOut, block->footage.position.getOut());
    }

    if (smallestIn != nullptr)
        *smallestIn = lowestIn;

    if (largestOut != nullptr)
        *largestOut = highestOut;

    return true;
}

bool ElementTrack::getTransportRange (double& lowest, double& highest) const
{
    auto* transport = getTargetTransport();

    if (transport == nullptr)
        return false;

    double start, end;

    // Only the in and out points matter here, which are times of the transport and not of the
    // track; start and end are merely required by the call. A track without blocks offers the
    // transport's full length.
    if (! getBlockRange (start, end, &lowest, &highest))
    {
        lowest = 0.0;
        highest = transport->length.getValue();
    }

    return true;
}

void ElementTrack::collectKeyTimes (std::set<double>& times) const
{
    for (auto* block : getTypedBlocks())
        if (block->isEnabled())
            block->collectKeyTimes (times);
}

//==============================================================================
TimelineCue* ElementTrack::findTimelineCue() const
{
    if (auto* timeline = dynamic_cast<TimelineCue*> (getParent()))
        return timeline;

    return dynamic_cast<TimelineCue*> (findAncestorOfClass (TimelineCue::getStaticClass()));
}

ParameterTrack* ElementTrack::findParameterTrack (zek::Object& variable) const
{
    auto* timeline = findTimelineCue();
    return timeline != nullptr ? timeline->findParameterTrack (variable) : nullptr;
}

ElementTrack* ElementTrack::findParentTrack() const
{
    auto* timeline = findTimelineCue();
    auto* element = const_cast<ElementAutomationTarget&> (target).element.get();
    auto* parentElement = element != nullptr ? element->getParentElement() : nullptr;

    if (timeline == nullptr || parentElement == nullptr)
        return nullptr;

    // Only the direct parent element is looked up, so a parent without a track gives null even if
    // an element further up has one.
    return timeline->findElementTrack (*parentElement);
}

bool ElementTrack::hasChildTracks() const
{
    auto* timeline = findTimelineCue();
    auto* element = const_cast<ElementAutomationTarget&> (target).element.get();

    return timeline != nullptr && element != nullptr && timeline->hasTracksBelow (*element);
}

void ElementTrack::refreshCustomTracks()
{
    // Both start as null and are always assigned below, so a track that has lost its timeline or
    // its target also loses its old links.
    ParameterTrack* intensityTrack = nullptr;
    ParameterTrack* positionTrack = nullptr;

    if (auto* timeline = findTimelineCue())
    {
        if (auto* intensity = target.intensity.get())
            intensityTrack = timeline->findParameterTrack (*intensity);

        if (auto* transport = target.transport.get())
            positionTrack = timeline->findParameterTrack (transport->position);
    }

    customIntensityTrack.set (intensityTrack, true);
    customPositionTrack.set (positionTrack, true);
}

void ElementTrack::refreshIfNeeded()
{
    if (! refreshNeeded)
        return;

    // Cleared before the refresh, so that a change of target arriving during it raises the flag
    // again and is not lost.
    refreshNeeded = false;
    refreshCustomTracks();
}

ElementTrack* ElementTrack::splitAt (double)
{
    // Declines at every position, so a caller must be ready for null.
    return nullptr;
}

//==============================================================================
juce::String ElementTrack::toString() const
{
    if (auto* element = const_cast<ElementAutomationTarget&> (target).element.get())
        return element->getName();

    return Element::toString();
}

bool ElementTrack::load (zek::ObjectImporter& importer)
{
    refreshNeeded = true;

    const auto stored = importer.getCurrentState();

    // A position or length stored on the track itself marks the single-span form; a state with
    // neither is loaded the ordinary way.
    if (stored == nullptr || (stored->indexOfVariable ("position") < 0 && stored->indexOfVariable ("length") < 0))
        return Element::load (importer);

    // A track of one span, from before tracks held blocks: the span becomes the track's one block.
    auto* block = createBlock();
    bool result = true;

    if (block != nullptr)
    {
        for (auto* name : { "position", "length" })
        {
            if (stored->indexOfVariable (name) < 0)
                continue;

            const zek::ObjectImporter::VariableScope entry (importer, name);
            // The import stands before the && so that it still runs after an earlier one has
            // failed; result only remembers the failure.
            result = importer.importObject (juce::String (name) == "position" ? block->position : block->length) && result;
        }
    }

    // The entries are taken out of a copy, which leaves the stored state intact. autoLength is
    // dropped along with the two that were moved into the block, so the base load meets none of
    // them.
    auto rest = zek::makeState();
    stored->copyTo (*rest);

    for (auto* name : { "position", "length", "autoLength" })
        if (const auto index = rest->indexOfVariable (name); index >= 0)
            rest->removeVariable (index);

    // The push must be matched by the pop below, or whatever the importer reads next would come
    // from this reduced state.
    importer.pushState (rest);
    result = Element::load (importer) && result;
    importer.popState();

    // Appended after the base load, which therefore runs on a track that does not hold the
    // converted block yet.
    if (block != nullptr)
        blocks.append (block, true);

    return result;
}

void ElementTrack::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&changedObject == &activation && activation.getValue() == zek::ActivationState::inactive
         && isRunningInRenderingService())
    {
        // When the track goes inactive it also switches off the element it drives. Resolving first
        // matters, because the derived pointer may be older than the present target.
        target.resolve();

        if (auto* element = target.element.get())
            element->setActivationEnabled (false);
    }

    // Tests the track's own variable and not the changed object, so a change reported from within
    // target also marks the custom tracks as outdated.
    if (&variable == &target)
        refreshNeeded = true;

    Element::variableChanged (variable, changedObject);
}

void ElementTrack::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    declarator.declareDependency (const_cast<zek::WeakPointer<Element>&> (target.element));
    Element::declareVariableDependencies (declarator);
}

void ElementTrack::postUpdate (FrameInformation& frame)
{
    Element::postUpdate (frame);
    // Repeated every frame, because a target element may get another transport without target
    // itself changing.
    bindBlocks();
}

bool ElementTrack::preload()
{
    // Binds here as well, so that the blocks have their transport before the first postUpdate.
    bindBlocks();
    return true;
}

juce::String ElementTrack::getDefaultName() const
{
    auto& automationTarget = const_cast<ElementAutomationTarget&> (target);

    // A target set but not resolved yet (loaded, not attached): its change resolves it.
    if (automationTarget.element.get() == nullptr && automationTarget.target.get() != nullptr)
        automationTarget.target.changed();

    auto* element = automationTarget.element.get();

    if (element == nullptr)
        return "<Disconnected Track>";

    // The walk starts at the element itself and stops at the first one shown in the element tree.
    // A hidden generator inside a shown layer "Sky" therefore gives "Track Sky"; if nothing on the
    // way up is shown, the element's own name serves.
    for (const Element* shown = element; shown != nullptr; shown = shown->getParentElement())
        if (Element::displayInElementTree (*shown))
            return "Track " + shown->getName();

    return "Track " + element->getName();
}

PALVO_DEFINE_STATIC_CLASS (ElementTrack)

ElementTrackClass::ElementTrackClass()
    : CppClassOf ({ "Element", false, { { "displayInElementTree", "false" } },
                    { ZEK_VARIABLE (ElementTrack, target, "ElementAutomationTarget", true),
                      ZEK_VARIABLE (ElementTrack, blocks, "OwnedVector(ElementTrackBlock)", false, { { "propagateChildrenChanges", "true" } }),
                      ZEK_VARIABLE (ElementTrack, customIntensityTrack, "WeakPointer(ParameterTrack)", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ElementTrack, customPositionTrack, "WeakPointer(ParameterTrack)", true, { { "advanced", "true" } }) } })
{
}

//==============================================================================
namespace
{
    zek::Object* findBlockTrack (PositionedKey& key)
    {
        // Keys of other classes give null here.
        auto* block = dynamic_cast<ElementTrackBlock*> (&key);
        return block != nullptr ? block->findTrack() : nullptr;
    }
}

void installElementTrackKeyHooks()
{
    // The hook lets code that knows only positioned keys find the track of a block. It has to be
    // installed before such a lookup can find element tracks.
    positionedKeyTrackHooks::findElementTrack.install (&findBlockTrack);
}

void removeElementTrackKeyHooks()
{
    // Takes the same function that was installed, so that the hook removed is this one.
    positionedKeyTrackHooks::findElementTrack.remove (&findBlockTrack);
}

} // namespace palvo
