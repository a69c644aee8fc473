/*
 * Resolves the names, time base and older data that an element reaches through the one animation
 * it holds. The look-ups test the held animation's C++ type on each call and answer null when it
 * does not fit, so no result is cached that could go stale once the pointer is set anew. Loading
 * replaces the held animation, while the free functions go from an element to its pointer and on
 * to the animation.
 */
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

MainAnimationOwnedPointer::MainAnimationOwnedPointer() = default;

zek::Object* MainAnimationOwnedPointer::findMainAnimationVariable (const juce::String& name) const
{
    if (name == "transport")
        if (auto* cue = dynamic_cast<Cue*> (get()))
            return &cue->transport;

    if (name == "timeline")
        return dynamic_cast<TimelineCue*> (get());

    return nullptr;
}

zek::Object* MainAnimationOwnedPointer::getMainAnimationTimeBase() const
{
    if (auto* cue = dynamic_cast<Cue*> (get()))
        return cue->transport.timeBase.getValue();

    return nullptr;
}

bool MainAnimationOwnedPointer::isOlderTimeline (const zek::ObjectImporter& importer)
{
    return importer.getStateType() == zek::State::Type::variables;
}

bool MainAnimationOwnedPointer::loadOlderTimeline (zek::ObjectImporter& importer)
{
    auto* cls = TimelineCue::getStaticClass();
    // A null class and an object of another type both end as a null timeline, and the method then
    // returns before set(), so the animation held so far stays in place.
    auto* timeline = cls != nullptr ? dynamic_cast<TimelineCue*> (cls->createObject()) : nullptr;

    if (timeline == nullptr)
        return false;

    // The pointer takes the timeline before loading it, so the exits below drop it with set
    // (nullptr, true) and need no delete of their own.
    set (timeline, true);

    if (! timeline->load (importer))
    {
        set (nullptr, true);
        return false;
    }

    // A timeline that animates nothing is no main animation worth keeping.
    if (timeline->elementTracks.size() == 0 && timeline->parameterTracks.size() == 0)
        set (nullptr, true);

    return true;
}

zek::Class* MainAnimationOwnedPointer::computeClass()
{
    return MainAnimationOwnedPointerClass::getInstance();
}

//==============================================================================
MainAnimationOwnedPointer* getMainAnimationPointer (const zek::Object& object)
{
    // The cast gives null both for a missing variable and for one of another type.
    auto* pointer = dynamic_cast<MainAnimationOwnedPointer*> (object.findVariable ("mainAnimation"));
    return pointer != nullptr && pointer->isVisible() ? pointer : nullptr;
}

Animation* getMainAnimation (const Element& element)
{
    auto* pointer = getMainAnimationPointer (element);
    return pointer != nullptr ? pointer->get() : nullptr;
}

Animation* getMainAnimation (const zek::Object* object)
{
    auto* element = dynamic_cast<const Element*> (object);
    return element != nullptr ? getMainAnimation (*element) : nullptr;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (MainAnimationOwnedPointer)

MainAnimationOwnedPointerClass::MainAnimationOwnedPointerClass()
    : CppClassOf ({ "OwnedPointer(Animation)", false,
                    { { "displayInElementTree", "true" }, { "displayTypeSelector", "false" }, { "displayAsParameterGroup", "false" } },
                    {} })
{
}

} // namespace palvo
