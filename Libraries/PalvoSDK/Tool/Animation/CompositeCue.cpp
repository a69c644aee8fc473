/*
 * Treats a list of child cues as one cue. Questions about content go to the children regardless of
 * their activation, while the play operations and play queries first take a snapshot of those not
 * inactive through getActiveCues. The group operations then set each child's transport with
 * notification, so outside code can run between two children.
 */
#include "PalvoSDK/Tool/Animation/CompositeCue.h"

#include "PalvoSDK/StaticClass.h"

#include <algorithm>

namespace palvo
{

CompositeCue::CompositeCue()
{
    cues.setParent (this);
}

CompositeCue::~CompositeCue() = default;

void CompositeCue::collectReferencedElements (zek::ObjectSelection& selection) const
{
    for (int i = 0; i < cues.getNumElements(); ++i)
        if (auto* cue = cues.getTypedElement (i))
            cue->collectReferencedElements (selection);
}

bool CompositeCue::animatesElement (const Element& element, bool includeDescendants, zek::VariableDependenciesDeclarator& declarator) const
{
    // Declared before the loop, so that even the answer of an empty group depends on the list.
    declarator.declareDependency (const_cast<zek::OwnedVector<Cue>&> (cues));

    for (int i = 0; i < cues.getNumElements(); ++i)
        if (auto* cue = cues.getTypedElement (i); cue != nullptr && cue->animatesElement (element, includeDescendants, declarator))
            return true;

    return false;
}

//==============================================================================
std::vector<Cue*> CompositeCue::getActiveCues() const
{
    std::vector<Cue*> active;
    active.reserve ((size_t) cues.getNumElements());

    for (int i = 0; i < cues.getNumElements(); ++i)
        if (auto* cue = cues.getTypedElement (i); cue != nullptr && cue->activation.getValue() != zek::ActivationState::inactive)
            active.push_back (cue);

    return active;
}

void CompositeCue::setStateOfActiveCues (int state, Order order)
{
    // Works on a copy, since listeners may change `cues` during the loop. A cue added meanwhile is
    // not visited.
    auto active = getActiveCues();

    if (order == Order::lastToFirst)
        std::reverse (active.begin(), active.end());

    for (auto* cue : active)
    {
        // What hears a trigger may remove cues from the group: only those still in it go on.
        if (cues.contains (cue))
            cue->transport.setState (state, true);
    }
}

void CompositeCue::playAllCues()        { setStateOfActiveCues (AnimationState::playing, Order::firstToLast); }
// Asks for paused on each active child, also a ready one, whereas an edit of the `pause` trigger
// acts only on a playing transport.
void CompositeCue::pauseAllCues()       { setStateOfActiveCues (AnimationState::paused, Order::firstToLast); }
void CompositeCue::finalizeAllCues()    { setStateOfActiveCues (AnimationState::finalized, Order::firstToLast); }
// With active children A, B, C the order is C, B, A, so A's reset is heard last.
void CompositeCue::resetAllCues()       { setStateOfActiveCues (AnimationState::ready, Order::lastToFirst); }

bool CompositeCue::hasActiveCue() const
{
    return ! getActiveCues().empty();
}

bool CompositeCue::isAnyCuePlaying() const
{
    const auto active = getActiveCues();
    return std::any_of (active.begin(), active.end(), [] (Cue* cue) { return cue->transport.isPlaying(); });
}

bool CompositeCue::isAnyCueUnfinished() const
{
    const auto active = getActiveCues();
    // A ready or paused child counts as unfinished; without active children the answer is false.
    return std::any_of (active.begin(), active.end(), [] (Cue* cue) { return cue->transport.getState() != AnimationState::finalized; });
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (CompositeCue)

CompositeCueClass::CompositeCueClass()
    : CppClassOf ({ "Cue", true, {}, { ZEK_VARIABLE (CompositeCue, cues, "OwnedVector(Cue)", false) } })
{
}

} // namespace palvo
