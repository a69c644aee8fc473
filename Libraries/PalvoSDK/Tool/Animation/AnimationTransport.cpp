/*
 * Keeps the triggers, the playing flag and the state value of a transport in agreement. Edits
 * arrive in variableChanged, which picks the target state and hands it to setState; code calls
 * setState directly. While setState writes, the transport is in a silent update, so
 * variableChanged ignores the echo of those writes and the two do not call each other in a loop.
 * In storage the state is what counts: load derives playing from it again.
 */
#include "PalvoSDK/Tool/Animation/AnimationTransport.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

AnimationTransport::AnimationTransport()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &reset, &play, &pause, &finalize, &previous, &next, &playing, &state })
        variable->setParent (this);
}

AnimationTransport::~AnimationTransport() = default;

// Null for a value outside the four states, in which case setState fires no trigger.
zek::Trigger* AnimationTransport::getTriggerOfState (int s) noexcept
{
    switch (s)
    {
        case AnimationState::ready:         return &reset;
        case AnimationState::playing:       return &play;
        case AnimationState::finalized:     return &finalize;
        case AnimationState::paused:        return &pause;
        default:                            return nullptr;
    }
}

void AnimationTransport::setState (int newState, bool notify)
{
    // The changes below are the transport's own: its reactions to edits must not run for them.
    const zek::ScopedLoadingState silent (*this);

    // Must come before the early return: when `state` itself was edited it already equals
    // newState, and this line is all that is left to do.
    playing.setValue (newState == AnimationState::playing);

    if (state.getValue() == newState)
        return;

    {
        const zek::VolatileTransactionScope notRecorded (*this);
        state.setValue (newState);
    }

    // Fires last, so a listener of the trigger already reads the new state and `playing`. The
    // silent scope is still open, so variableChanged does not take this firing for an edit.
    if (notify)
        if (auto* trigger = getTriggerOfState (newState))
            trigger->trig();
}

bool AnimationTransport::isStateVariable (const zek::Object& object) const
{
    return &object == &state;
}

void AnimationTransport::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    juce::ignoreUnused (changedObject);

    if (isInSilentUpdate())
        return;

    if (&variable == &reset)
    {
        // The trigger branches pass no notify: the edited trigger has fired already, and its
        // listeners would otherwise hear it twice.
        setState (AnimationState::ready, false);
    }
    else if (&variable == &play)
    {
        // Playing after the end passes through ready: the state goes finalized, ready, playing,
        // without firing `reset`.
        if (getState() == AnimationState::finalized)
            setState (AnimationState::ready, false);

        setState (AnimationState::playing, false);
    }
    else if (&variable == &pause)
    {
        if (isPlaying())
            setState (AnimationState::paused, false);
    }
    else if (&variable == &finalize)
    {
        setState (AnimationState::finalized, false);
    }
    else if (&variable == &playing)
    {
        // Here no trigger has fired yet, so notify is true: setting the flag while paused also
        // fires `play`. Clearing it counts only while the state is playing; a ready transport
        // stays ready instead of becoming paused.
        if (playing.getValue())
            setState (AnimationState::playing, true);
        else if (isPlaying())
            setState (AnimationState::paused, true);
    }
    else if (&variable == &state)
    {
        // The value is in place already: this only brings `playing` in line.
        setState (getState(), true);
    }
}

bool AnimationTransport::copyTo (zek::Object& target) const
{
    auto* other = dynamic_cast<AnimationTransport*> (&target);

    if (other == nullptr)
        return zek::Object::copyTo (target);

    const zek::ScopedLoadingState silent (*other);
    auto& self = const_cast<AnimationTransport&> (*this);
    // Variables pair up by index, and two transports may declare different numbers of them: with
    // 10 here and 8 in the target, only indices 0 to 7 are copied.
    const auto count = juce::jmin (self.getNumVariables(), other->getNumVariables());
    bool copied = true;

    for (int i = 0; i < count; ++i)
    {
        auto* from = self.getVariable (i);
        auto* to = other->getVariable (i);

        if (from == nullptr || to == nullptr || dynamic_cast<zek::Trigger*> (from) != nullptr)
            continue;

        // The copy stands first in the expression, so one failure turns the result false without
        // skipping the variables after it.
        copied = from->copyTo (*to) && copied;
    }

    return copied;
}

bool AnimationTransport::load (zek::ObjectImporter& importer)
{
    const auto loaded = zek::Object::load (importer);
    // An export that omits defaults leaves `playing` out, so it is computed here from the loaded
    // state. Should this change reach variableChanged, the state already agrees and does not move.
    playing.setValue (isPlaying());
    return loaded;
}

void AnimationTransport::exportVariable (zek::ObjectExporter& exporter, int index) const
{
    if (exporter.hasFlag (zek::ObjectExporter::omitDefaultValues))
    {
        auto* variable = const_cast<AnimationTransport&> (*this).getVariable (index);

        if (variable == &playing || dynamic_cast<const zek::Trigger*> (variable) != nullptr)
            return;
    }

    zek::Object::exportVariable (exporter, index);
}

bool AnimationTransport::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Only a stored text is translated; a text not in the table, or another type, goes on to the
    // normal load below.
    if (name == "state" && importer.getStateType() == zek::State::Type::string)
    {
        struct OlderState { const char* name; int state; };
        static constexpr OlderState olderStates[] = { { "animationReset", AnimationState::ready },
                                                      { "animationUpdated", AnimationState::playing },
                                                      { "animationFinalized", AnimationState::finalized } };
        const auto text = importer.getCurrentState()->getString();

        for (const auto& older : olderStates)
        {
            if (text == older.name)
            {
                state.setValue (older.state);
                return true;
            }
        }
    }

    return zek::Object::loadVariable (importer, name);
}

zek::Object* AnimationTransport::findVariable (const juce::String& name) const
{
    auto& self = const_cast<AnimationTransport&> (*this);

    // These aliases are tried before the declared names. Note that "stop" leads to `pause`, not to
    // `reset`.
    if (name == "stop")         return &self.pause;
    if (name == "backward")     return &self.reset;
    if (name == "forward")      return &self.finalize;

    return zek::Object::findVariable (name);
}

bool AnimationTransport::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &state)
        return false;

    return zek::Object::isVariableEditable (variable, declarator);
}

bool AnimationTransport::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if ((&variable == &previous || &variable == &next) && ! hasPreviousAndNext())
        return false;

    return zek::Object::isVariableVisible (variable, declarator);
}

PALVO_DEFINE_STATIC_CLASS (AnimationTransport)

AnimationTransportClass::AnimationTransportClass()
    : CppClassOf ({ "Object", true, { { "animatable", "false" } },
                    { ZEK_VARIABLE (AnimationTransport, reset, "Trigger", false),
                      ZEK_VARIABLE (AnimationTransport, play, "Trigger", false),
                      ZEK_VARIABLE (AnimationTransport, pause, "Trigger", false),
                      ZEK_VARIABLE (AnimationTransport, finalize, "Trigger", false),
                      ZEK_VARIABLE (AnimationTransport, previous, "Trigger", false),
                      ZEK_VARIABLE (AnimationTransport, next, "Trigger", false),
                      ZEK_VARIABLE (AnimationTransport, playing, "Boolean", false),
                      ZEK_VARIABLE (AnimationTransport, state, "AnimationState", false) } })
{
}

} // namespace palvo
