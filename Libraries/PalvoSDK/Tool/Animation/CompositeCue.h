#pragma once

#include "PalvoSDK/Tool/Animation/Cue.h"

namespace palvo
{

//==============================================================================
/**
    A cue that holds other cues, `cues`, in order, and answers for them as a group: what they
    reference and animate, and play, pause, finalize or reset of all of them at once. The cues
    inside one play at its speed (their own `speed` is not editable). Abstract.

    The group operations skip every child cue whose `activation` is inactive, and a child that
    leaves the group while they run (removed by whatever hears a trigger). Used on the rendering
    service's thread.
*/
class CompositeCue : public Cue
{
public:
    CompositeCue();
    ~CompositeCue() override;

    zek::OwnedVector<Cue> cues;

    /** What each child cue references, in order; the composite adds nothing of its own. */
    void collectReferencedElements (zek::ObjectSelection& selection) const override;
    /** Whether one of the child cues, in order, animates element; `cues` is declared as a
        dependency. False without children. */
    bool animatesElement (const Element& element, bool includeDescendants, zek::VariableDependenciesDeclarator& declarator) const override;

    //==============================================================================
    /** Every child transport plays, pauses or is finalized (firing its trigger). */
    void playAllCues();
    void pauseAllCues();
    void finalizeAllCues();
    /** Every child transport is reset (firing its trigger), from the last child to the first. */
    void resetAllCues();
    /** Whether some child is not inactive. */
    bool hasActiveCue() const;
    /** Whether some child that is not inactive is playing. */
    bool isAnyCuePlaying() const;
    /** Whether some child that is not inactive is not finalized. */
    bool isAnyCueUnfinished() const;

    static zek::Class* getStaticClass() noexcept;

private:
    enum class Order { firstToLast, lastToFirst };

    /** The children that are not inactive, in order. */
    std::vector<Cue*> getActiveCues() const;
    /** setState (state, notify) on the transport of each child not inactive, in that order. */
    void setStateOfActiveCues (int state, Order order);
};

/** The meta-class "CompositeCue": base "Cue", abstract; cues ("OwnedVector(Cue)"). */
class CompositeCueClass : public zek::CppClassOf<CompositeCue, CompositeCueClass>
{ public: CompositeCueClass(); };

} // namespace palvo
