#pragma once

#include "PalvoSDK/Tool/Animation/Animation.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class TimelineCue;

//==============================================================================
/**
    The variable `mainAnimation` of the elements that act as the clock of their content (scene,
    composition, 3D group): an owned pointer to one animation, usually a timeline cue, empty at
    first. Every pointer of this class carries its meta-class's attributes (shown in the element
    tree, no type selector, no parameter group).

    The element that declares it gets its look-ups, time base and older loading from the operations
    below, usually through MainAnimationElement.
*/
class MainAnimationOwnedPointer : public zek::OwnedPointer<Animation>
{
public:
    MainAnimationOwnedPointer();

    /** The names the holding element resolves through its main animation: "transport" gives the
        cue transport of a main animation that is a cue, "timeline" the main animation when it is a
        timeline cue; null for any other name or when the animation is not of that kind. */
    zek::Object* findMainAnimationVariable (const juce::String& name) const;
    /** The time-base value of the main animation's transport when it is a cue, else null. */
    zek::Object* getMainAnimationTimeBase() const;

    /** Whether the importer's current State is an older "timeline" this pointer takes: a variables State. */
    static bool isOlderTimeline (const zek::ObjectImporter& importer);
    /** Loads an older "timeline" State (see isOlderTimeline) as a new timeline cue held here, with
        change notification (an earlier animation is released). A failed load leaves the pointer empty
        and returns false; a timeline without element or parameter tracks is dropped too, but the load
        counts as done (true). */
    bool loadOlderTimeline (zek::ObjectImporter& importer);

    juce::String getClassName() const override      { return "MainAnimationOwnedPointer"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/** object's variable "mainAnimation" when it is a main-animation pointer that is visible in
    object, else null. */
MainAnimationOwnedPointer* getMainAnimationPointer (const zek::Object& object);
/** The animation held by element's main-animation pointer, or null. */
Animation* getMainAnimation (const Element& element);
/** As above for any object: null unless it is an element. */
Animation* getMainAnimation (const zek::Object* object);

//==============================================================================
/**
    What every element with a main animation does with it, for an element class ElementBase derives
    from (an annotated element, a layer...). The concrete class declares `mainAnimation` in its
    meta-class table ("MainAnimationOwnedPointer", no default).

    - findVariable: "transport" and "timeline" resolve through the main animation first (see
      MainAnimationOwnedPointer::findMainAnimationVariable), then ElementBase's look-up;
    - loadVariable: an older "timeline" goes into the main animation; everything else to ElementBase;
    - the element is a time-base provider: its main animation's transport's time base;
    - load: ElementBase's load, then the main animation's part, which has nothing to do.
*/
template <class ElementBase>
class MainAnimationElement : public ElementBase,
                             public zek::TimeBaseProvider
{
public:
    MainAnimationElement()                          { mainAnimation.setParent (this); }
    ~MainAnimationElement() override                { mainAnimation.setParent (nullptr); }

    MainAnimationOwnedPointer mainAnimation;

    zek::Object* findVariable (const juce::String& name) const override
    {
        if (auto* found = mainAnimation.findMainAnimationVariable (name))
            return found;

        return ElementBase::findVariable (name);
    }

    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override
    {
        if (name == "timeline" && MainAnimationOwnedPointer::isOlderTimeline (importer))
            return mainAnimation.loadOlderTimeline (importer);

        return ElementBase::loadVariable (importer, name);
    }

    bool load (zek::ObjectImporter& importer) override
    {
        // The main animation's own load step has nothing to convert: it succeeds.
        return ElementBase::load (importer);
    }

    zek::Object* getTimeBase (zek::Object&) override    { return mainAnimation.getMainAnimationTimeBase(); }
};

/** The meta-class "MainAnimationOwnedPointer": base "OwnedPointer(Animation)", `displayInElementTree`
    true, `displayTypeSelector` false, `displayAsParameterGroup` false. */
class MainAnimationOwnedPointerClass : public zek::CppClassOf<MainAnimationOwnedPointer, MainAnimationOwnedPointerClass>
{ public: MainAnimationOwnedPointerClass(); };

} // namespace palvo
