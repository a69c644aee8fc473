#include "PalvoSDK/Tool/Animation/Cue.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

Cue::Cue()
{
    setOwner (*this);
    transport.setParent (this);
}

Cue::~Cue()
{
    // The parameters stop observing before the elements whose intensity they watch go, and the
    // members leave the cue before they are destroyed, so that none reports to a cue half gone.
    parameters.detachFromAll();
    transport.setParent (nullptr);
    lookAhead.setParent (nullptr);
    parameters.setParent (nullptr);
}

//==============================================================================
bool Cue::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // The transport takes these as a load of its own, not as edits to clamp and react to.
    if (name == "position" || name == "length")
    {
        const zek::ScopedLoadingState loadingTransport (transport);
        return importer.importObject (name == "position" ? transport.position : transport.length);
    }

    if (name == "transport")
    {
        // Older transports carried the speed and the looping that the play parameters now hold:
        // those go to the parameters first, and the transport reads what is left.
        const auto stored = importer.getCurrentState();

        if (stored != nullptr && (stored->indexOfVariable ("speed") >= 0 || stored->indexOfVariable ("looping") >= 0))
        {
            bool result = true;
            auto rest = zek::makeState();
            stored->copyTo (*rest);

            const std::pair<const char*, zek::Object*> movedVariables[] = { { "speed", &parameters.speed }, { "looping", &parameters.looping } };

            for (const auto& [movedName, moved] : movedVariables)
            {
                const auto index = rest->indexOfVariable (movedName);

                if (index < 0)
                    continue;

                {
                    const zek::ObjectImporter::VariableScope entry (importer, movedName);
                    result = importer.importObject (*moved) && result;
                }

                rest->removeVariable (index);
            }

            importer.pushState (rest);
            result = Animation::loadVariable (importer, name) && result;
            importer.popState();
            return result;
        }
    }

    return Animation::loadVariable (importer, name);
}

zek::Object* Cue::findVariable (const juce::String& name) const
{
    if (name == "speed")
        return const_cast<SpeedFactor*> (&parameters.speed);

    if (name == "looping")
        return const_cast<zek::Boolean*> (&parameters.looping);

    return Animation::findVariable (name);
}

void Cue::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&changedObject == &transport.length)
    {
        parameters.targetLength.setValue (transport.length.getValue());
    }
    else if (&variable == &parameters && isRunningInRenderingService())
    {
        // A ready transport follows a new start, a finalized one a new end.
        const auto state = transport.getState();
        const auto inMoved = &changedObject == parameters.in.getValue() && state == AnimationState::ready;
        const auto outMoved = &changedObject == parameters.out.getValue() && state == AnimationState::finalized;

        if (inMoved || outMoved)
        {
            const zek::ScopedLoadingState silentCue (*this);
            const zek::ScopedLoadingState silentTransport (transport);
            transport.rewindForState (state);
        }
    }

    Animation::variableChanged (variable, changedObject);
}

void Cue::attachVariables()
{
    Animation::attachVariables();

    if (isRunningInRenderingService())
        parameters.syncOutToTargetLength();
}

//==============================================================================
void Cue::postUpdate (FrameInformation& frame)
{
    Animation::postUpdate (frame);
    applyTransportIfNeeded();
    CueTransportPlayer::update (transport, frame, Synchronize::no);
}

bool Cue::preload()
{
    bind (transport);
    return Animation::preload();
}

void Cue::deactivate()
{
    Animation::deactivate();

    // The reset that deactivation just made reaches the content now: a cue that is off gets no
    // further frame to catch up in.
    if (parameters.resetEvent.getValue() != ResetEvent::none
         && parameters.launchMode.getValue() == AnimationLaunchMode::restartWithActivation)
        applyTransportIfNeeded();
}

//==============================================================================
bool Cue::mergeInto (zek::ExecutionContext&, TimelineCue& timeline)
{
    zek::ObjectSelection referenced;
    collectReferencedElements (referenced);
    zek::IgnoreVariableDependenciesDeclarator ignored;

    for (auto* object : referenced.getObjects())
    {
        if (object == nullptr)
            continue;

        auto* function = getAnimationFunction (*object, ignored);

        if (function == nullptr)
            continue;

        auto* copy = function->clone (nullptr);

        if (auto* copiedFunction = dynamic_cast<Element*> (copy))
            timeline.setParameterFunction (*object, copiedFunction);
        else if (copy != nullptr)
            copy->destroy();
    }

    return true;
}

bool Cue::isLengthEditable (zek::VariableDependenciesDeclarator&) const
{
    return false;
}

bool Cue::hasFiniteLength (zek::VariableDependenciesDeclarator& declarator) const
{
    declarator.declareDependency (const_cast<zek::Seconds&> (transport.length));
    const auto length = transport.length.getValue();

    // Not NaN, not 0 and below the unbounded length (an infinity counts as unbounded).
    return length > 0.0 && length < CueTransport::unbounded;
}

zek::Object* Cue::getTimeBase (zek::Object&)
{
    return transport.timeBase.getValue();
}

void Cue::applyTransportIfNeeded()
{
    if (applyingTransport || ! needsApply())
        return;

    const juce::ScopedValueSetter<bool> inside (applyingTransport, true);
    applyTransport (transport.getState(), transport.position.getValue(), getFrameNumber());
    clearNeedsApply();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Cue)

CueClass::CueClass()
    : CppClassOf ({ "Animation", true, { { "mainValue", "\"transport\"" }, { "keepNameInFriendlyNames", "true" } },
                    { ZEK_VARIABLE (Cue, transport, "CueTransport", false),
                      ZEK_VARIABLE (Cue, parameters, "CuePlayParameters", false),
                      ZEK_VARIABLE (Cue, playState, "CuePlayState", true, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
