#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

StandalonePlayer::StandalonePlayer()
{
    setOwner (*this);
    target.setParent (this);
}

StandalonePlayer::~StandalonePlayer()
{
    // The parameters stop observing the intensity before the elements they watch go, and the members
    // leave the player before they are destroyed, so that none reports to a player half gone.
    parameters.detachFromAll();
    target.setParent (nullptr);
    lookAhead.setParent (nullptr);
    playState.setParent (nullptr);
    parameters.setParent (nullptr);
}

CueTransport* StandalonePlayer::getTarget() const
{
    return const_cast<zek::WeakPointer<CueTransport>&> (target).get();
}

//==============================================================================
bool StandalonePlayer::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Earlier versions stored the player as a footage cue with options of its own.
    if (name == "target" || name == "automateTransport" || name == "shape" || name == "transport" || name == "footageLookAhead")
        return true;

    if (name == "footage")
    {
        if (importer.getStateType() != zek::State::Type::variables)
            return true;

        const zek::ObjectImporter::VariableScope position (importer, "position");
        return ! position.isEntered() || load (importer);
    }

    if (name == "out" || name == "in" || name == "playMode" || name == "looping"
         || name == "deactivateAtEnd" || name == "launchMode" || name == "resetAtPreload")
    {
        // Loaded as the parameters' own load would: the stored points are not corrected against a
        // target length that the player, not yet bound, does not know.
        const zek::ScopedLoadingState loadingParameters (parameters);
        return parameters.loadVariable (importer, name);
    }

    if (name == "shift")
    {
        const zek::ScopedLoadingState loadingParameters (parameters);
        return importer.importObject (parameters.offset);
    }

    return Element::loadVariable (importer, name);
}

void StandalonePlayer::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (isRunningInRenderingService() && isActive())
        if (auto* transport = getTarget())
            if (&changedObject == &parameters.intensityOn || &changedObject == &parameters.launchMode)
                parameters.applyIntensity (*transport);

    Element::variableChanged (variable, changedObject);
}

juce::Colour StandalonePlayer::getDisplayColour() const
{
    return juce::Colour (255, 154, 124);
}

void StandalonePlayer::postUpdate (FrameInformation& frame)
{
    Element::postUpdate (frame);

    // The transport belongs to another element: the advance is handed over to it in this frame.
    if (auto* transport = getTarget())
        CueTransportPlayer::update (*transport, frame, Synchronize::yes);
}

bool StandalonePlayer::checkStatus (zek::SuccessStatus& playerStatus)
{
    if (getTarget() == nullptr)
    {
        playerStatus.setError ("No target transport");
        return false;
    }

    return Element::checkStatus (playerStatus);
}

bool StandalonePlayer::preload()
{
    auto* transport = getTarget();

    if (transport == nullptr)
        return false;

    bind (*transport);
    parameters.preload (*transport);
    return true;
}

bool StandalonePlayer::activate()
{
    auto* transport = getTarget();

    if (transport == nullptr)
        return false;

    parameters.activate (*transport);
    return true;
}

void StandalonePlayer::deactivate()
{
    if (auto* transport = getTarget())
        parameters.deactivate (*transport);
}

zek::Object* StandalonePlayer::getTimeBase (zek::Object& object)
{
    if (auto* transport = getTarget())
        return transport->getTimeBase (object);

    return nullptr;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (StandalonePlayer)

StandalonePlayerClass::StandalonePlayerClass()
    : CppClassOf ({ "Element", false,
                    { { "requiresAncestorOfClass", "\"OwnedPointer(StandalonePlayer)\"" },
                      { "mainValue", "\"targetTransport\"" },
                      { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (StandalonePlayer, parameters, "CuePlayParameters", false),
                      ZEK_VARIABLE (StandalonePlayer, playState, "CuePlayState", true) } })
{
}

} // namespace palvo
