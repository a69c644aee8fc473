/*
 * Gives a cue transport a player that it owns, so that it can run without an animation, and
 * converts States of earlier versions to that layout while loading. A change of `player` or
 * `length` arrives in variableChanged, which points the player back at the transport and passes
 * the length on. The play parameters and play state live inside the player. For an earlier State,
 * load builds the player first and then lets the cue transport load what remains.
 */
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"

#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Container/DynamicVariable.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

namespace
{
    /** Whether the entry name of state holds a State of that type. */
    bool standaloneTransportHoldsStateOfType (const zek::State& state, const char* name, zek::State::Type type)
    {
        auto* value = state.findVariableValuePointer (name);
        return value != nullptr && value->getType() == type;
    }

    /** The nearest element at or above object, or null. */
    Element* standaloneTransportFindElementAtOrAbove (zek::Object* object)
    {
        for (auto* o = object; o != nullptr; o = o->getParent())
            if (auto* element = dynamic_cast<Element*> (o))
                return element;

        return nullptr;
    }
}

//==============================================================================
StandalonePlayableCueTransport::StandalonePlayableCueTransport()
{
    player.setParent (this);
}

StandalonePlayableCueTransport::~StandalonePlayableCueTransport()
{
    // The player goes while the transport it points at is still whole.
    player.set (nullptr, false);
}

CuePlayParameters* StandalonePlayableCueTransport::getPlayParameters() const
{
    auto* p = getPlayer();
    return p != nullptr ? &p->parameters : nullptr;
}

CuePlayState* StandalonePlayableCueTransport::getPlayState() const
{
    auto* p = getPlayer();
    return p != nullptr ? &p->playState : nullptr;
}

//==============================================================================
bool StandalonePlayableCueTransport::isEarlierForm (const zek::State& state, const zek::Object& transport)
{
    if (state.getType() != zek::State::Type::variables)
        return false;

    // The type decides, not the name alone: the cue transport has a `pause` of its own, so an
    // entry "pause" that is no boolean does not mark an earlier form.
    if (standaloneTransportHoldsStateOfType (state, "pause", zek::State::Type::boolean)
         || standaloneTransportHoldsStateOfType (state, "looping", zek::State::Type::boolean)
         || standaloneTransportHoldsStateOfType (state, "speed", zek::State::Type::real))
        return true;

    if (! isRunningInRenderingService())
        return false;

    auto* document = zek::findAncestorOfType<Document> (transport, -1);

    if (document == nullptr)
        return false;

    // Versions 1.0 and 7.3 count as earlier, 7.4 and 8.0 do not, and neither does a major version
    // of 0.
    const auto major = document->softwareVersion.majorVersion.getValue();
    const auto minor = document->softwareVersion.minorVersion.getValue();
    return (major >= 1 && major <= 6) || (major == 7 && minor <= 3);
}

bool StandalonePlayableCueTransport::load (zek::ObjectImporter& importer)
{
    const auto stored = importer.getCurrentState();

    if (stored == nullptr || ! isEarlierForm (*stored, *this))
        return CueTransport::load (importer);

    // Earlier versions kept the playing options on the transport itself: they move to a new player.
    bool result = true;

    // Starts as the current length, which therefore stands when the State has no "length". Reading
    // into a local leaves `length` itself to the cue transport's load below, for which the entry
    // stays in the State.
    zek::Seconds storedLength;
    length.copyTo (storedLength);

    {
        const zek::ObjectImporter::VariableScope entry (importer, "length");

        // The import stands before `&& result`, so that an earlier failure does not keep a later
        // entry from being read.
        if (entry.isEntered())
            result = importer.importObject (storedLength) && result;
    }

    // A State that counts as earlier through "speed" or its document alone may hold no boolean
    // "pause"; it then loads as paused.
    bool paused = true;

    if (standaloneTransportHoldsStateOfType (*stored, "pause", zek::State::Type::boolean))
        paused = stored->findVariableValuePointer ("pause")->getBoolean();

    if (paused)
        setState (AnimationState::paused, true);

    auto* created = StandalonePlayer::getStaticClass()->createObject (nullptr);
    auto* newPlayer = dynamic_cast<StandalonePlayer*> (created);

    if (newPlayer == nullptr)
    {
        // An object of another class is not taken over by `player`, so it is destroyed here. The
        // State then loads unconverted, and false reports the failure.
        if (created != nullptr)
            created->destroy();

        CueTransport::load (importer);
        return false;
    }

    const std::pair<const char*, zek::Object*> moved[] = { { "speed", &newPlayer->parameters.speed },
                                                           { "looping", &newPlayer->parameters.looping } };

    for (const auto& [movedName, movedVariable] : moved)
    {
        const zek::ObjectImporter::VariableScope entry (importer, movedName);

        if (entry.isEntered())
            result = importer.importObject (*movedVariable) && result;
    }

    // Missing entries fall back to "linkedWithActivation" and true, so a State with neither
    // restarts with activation. With rewindOnActivation false, or another link mode, the launch
    // mode stays as the new player has it.
    juce::String linkMode ("linkedWithActivation");

    if (standaloneTransportHoldsStateOfType (*stored, "linkWithActivation", zek::State::Type::string))
        linkMode = stored->findVariableValuePointer ("linkWithActivation")->getString();

    bool rewindOnActivation = true;

    {
        const zek::ObjectImporter::VariableScope entry (importer, "rewindOnActivation");

        if (entry.isEntered())
            result = importer.readBoolean (rewindOnActivation) && result;
    }

    if (rewindOnActivation && (linkMode == "linkedWithActivation" || linkMode == "bidirectionalLinkedWithActivation"))
        newPlayer->parameters.launchMode.setValue (AnimationLaunchMode::restartWithActivation);

    newPlayer->parameters.targetLength.setValue (storedLength.getValue());
    player.set (newPlayer, true);

    // What the conversion took is not read again: an earlier "pause" meant paused, which the cue
    // transport's own reading of the name would turn into playing.
    auto rest = zek::makeState();
    stored->copyTo (*rest);

    for (auto* name : { "pause", "speed", "looping" })
        if (const auto index = rest->indexOfVariable (name); index >= 0)
            rest->removeVariable (index);

    // The cue transport's load reads the trimmed copy; the pop afterwards puts the importer back
    // at the stored State for its caller.
    importer.pushState (rest);
    result = CueTransport::load (importer) && result;
    importer.popState();
    return result;
}

//==============================================================================
void StandalonePlayableCueTransport::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (auto* p = getPlayer())
    {
        // True just when the pointer itself changed. A change inside the player has another
        // changedObject and must not bind or attach it again.
        const bool playerSet = &changedObject == &player;

        if (playerSet)
        {
            p->target.set (this, true);

            // A player added at run time under a custom parameter starts working in this frame.
            if (isRunningInRenderingService())
                if (auto* dynamicVariable = zek::findAncestorOfType<zek::DynamicVariable> (*this, 2);
                    dynamicVariable != nullptr && dynamicVariable->getValue() == this)
                    if (auto* element = standaloneTransportFindElementAtOrAbove (getParent()); element != nullptr && element->isPreloaded())
                        p->attachToEngine (element->getEngine(), false);
        }

        // Writing targetLength changes something below `player`, which is neither the pointer nor
        // `length`, so the write does not set itself off again.
        if (playerSet || &variable == &length)
        {
            const zek::VolatileTransactionScope notRecorded (p->parameters);
            p->parameters.targetLength.setValue (length.getValue());
        }
    }

    CueTransport::variableChanged (variable, changedObject);
}

bool StandalonePlayableCueTransport::assignFrom (const zek::Object& source)
{
    auto* from = dynamic_cast<const CueTransport*> (&source);
    auto* cueTransportClass = CueTransport::getStaticClass();

    if (from == nullptr || cueTransportClass == nullptr)
        return false;

    const zek::ScopedLoadingState silent (*this);
    auto& sourceObject = const_cast<CueTransport&> (*from);

    // Indices below the cue transport's count name the same variable in both objects, since a
    // derived class's variables follow its base's; `player` lies past that range.
    for (int i = 0; i < cueTransportClass->getNumVariables(); ++i)
        if (auto* value = sourceObject.getVariable (i))
            if (auto* own = getVariable (i))
                value->copyTo (*own);

    return true;
}

bool StandalonePlayableCueTransport::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &play || &variable == &pause || &variable == &playing)
    {
        // Declared before the test, so that the dependency also exists when the answer is false
        // and setting a player can bring the variables into view.
        declarator.declareDependency (const_cast<zek::OwnedPointer<StandalonePlayer>&> (player));

        if (getPlayer() == nullptr)
            return false;

        // Asks the animation transport directly, passing over the cue transport's own rule for
        // these three.
        return AnimationTransport::isVariableVisible (variable, declarator);
    }

    return CueTransport::isVariableVisible (variable, declarator);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (StandalonePlayableCueTransport)

StandalonePlayableCueTransportClass::StandalonePlayableCueTransportClass()
    : CppClassOf ({ "CueTransport", false, { { "friendlyName", "\"Transport\"" } },
                    { ZEK_VARIABLE (StandalonePlayableCueTransport, player, "OwnedPointer(StandalonePlayer)", false,
                                    { { "displayInElementTree", "true" }, { "displayTypeSelector", "false" } }) } })
{
}

} // namespace palvo
