/*
 * Loads an animation list, taking standalone players out of it, and reacts to later changes of the
 * list. On loading, each stored entry is either kept in a substitute state or moved to the owner's
 * transport; the base class then reads the substitute in place of the original. Afterwards
 * variableChanged tells a change of the list from a change inside an animation by comparing
 * addresses.
 */
#include "PalvoSDK/Tool/Animation/AnimationBank.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

namespace
{
    /** The class name older documents gave to the standalone player. */
    constexpr const char* animationBankOlderPlayerName = "LocalFootageCue";

    /** Whether a stored entry of an animation list holds a standalone player (or an older one). */
    bool animationBankEntryIsPlayer (const zek::StatePtr& entry)
    {
        // The entry stands for a pointer, and the state it owns describes the object. An entry
        // without one is no player and stays in the list.
        auto* object = entry != nullptr ? entry->getOwnedStatePointer() : nullptr;

        if (object == nullptr || object->getClassExpression() == nullptr)
            return false;

        // A class that is found decides by inheritance, so classes derived from the player count
        // too; the older name is compared only when none is found.
        if (auto* cls = object->getClassWithLegacyNames())
            return cls->inheritsFrom (StandalonePlayer::getStaticClass());

        return object->getClassExpression()->getName() == animationBankOlderPlayerName;
    }

    // The nearest annotated element above the bank, or null while the bank has no such ancestor;
    // loadVariable then loads the list as it is stored.
    AnnotatedElement* animationBankFindOwner (const zek::Object& bank)
    {
        for (auto* ancestor = bank.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* annotated = dynamic_cast<AnnotatedElement*> (ancestor))
                return annotated;

        return nullptr;
    }
}

AnimationBank::AnimationBank()
{
    animations.setParent (this);
}

AnimationBank::~AnimationBank()
{
    // The list's elements are destroyed after this body, when the bank is no longer whole, so the
    // list must not lead to it by then.
    animations.setParent (nullptr);
}

//==============================================================================
bool AnimationBank::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name != "animations")
        return Bank::loadVariable (importer, name);

    const auto& stored = importer.getCurrentState();
    auto* owner = animationBankFindOwner (*this);

    // Without an owner, or with a state that is no list of variables, nothing can be sorted out
    // here.
    if (owner == nullptr || stored == nullptr || stored->getType() != zek::State::Type::variables)
        return Bank::loadVariable (importer, name);

    // Older documents kept the element's standalone player among its animations; it now lives in
    // the element's playable transport.
    auto kept = zek::makeState();
    // The same type as the stored list, so the base class reads it in the same way; kept entries
    // retain their names and order.
    kept->setType (zek::State::Type::variables);
    bool movedAny = false;

    for (int i = 0; i < stored->getNumVariables(); ++i)
    {
        const auto& entry = stored->getVariableValue (i);

        if (! animationBankEntryIsPlayer (entry))
        {
            kept->addVariable (stored->getVariableName (i), entry);
            continue;
        }

        // Set before the checks below, so a player dropped with a warning also stays out of the
        // loaded list.
        movedAny = true;
        auto* transport = dynamic_cast<StandalonePlayableCueTransport*> (owner->findVariable ("transport"));

        if (transport == nullptr)
        {
            zek::getCurrentExecutionContext().warning ("Could not find the target of a standalone player ("
                                                       + owner->getName() + " doesn't need one), it will be removed");
            continue;
        }

        // The first player wins, and so does one the transport held before this load. From cue A,
        // player 1, cue B, player 2, player 1 moves, player 2 is dropped and the bank loads A and
        // B.
        if (transport->player.isSet())
        {
            zek::getCurrentExecutionContext().warning ("Multiple standalone players for " + owner->getName()
                                                       + " used the first one loaded");
            continue;
        }

        // Created from today's class and not the entry's, which may carry the older name.
        auto* player = dynamic_cast<StandalonePlayer*> (StandalonePlayer::getStaticClass()->createObject());

        if (player == nullptr)
            continue;

        transport->player.set (player, true);

        // The player reads from the inner state, on top. Both states must be popped again, or the
        // importer would go on reading from this entry.
        importer.pushState (entry);
        importer.pushState (zek::StatePtr (entry->getOwnedStatePointer()));
        player->load (importer);
        importer.popState();
        importer.popState();
    }

    if (! movedAny)
        return Bank::loadVariable (importer, name);

    // With the substitute on top, the base class sees only the kept entries. It is popped before
    // returning, whatever the result.
    importer.pushState (kept);
    const auto ok = Bank::loadVariable (importer, name);
    importer.popState();
    return ok;
}

void AnimationBank::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Something added, removed or moved in the list (not a change inside an animation): a frozen
    // timeline there starts applying again, without an undo step of its own.
    if (&changedObject == &animations)
    {
        // Unfreezing changes a variable inside a timeline and not the list itself, so its own
        // notification does not enter this loop again.
        for (int i = 0; i < animations.getNumElements(); ++i)
        {
            if (auto* timeline = dynamic_cast<TimelineCue*> (animations.getElement (i)); timeline != nullptr && timeline->frozen.getValue())
            {
                const zek::VolatileTransactionScope unrecorded (timeline->frozen);
                timeline->frozen.setValue (false);
            }
        }
    }

    Bank::variableChanged (variable, changedObject);
}

juce::Colour AnimationBank::getDisplayColour() const
{
    return juce::Colour (255, 154, 124);
}

zek::Object* AnimationBank::getIntensityVariable() const
{
    if (auto* element = getParentElement())
        return element->getIntensityVariable();

    return nullptr;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (AnimationBank)

AnimationBankClass::AnimationBankClass()
    : CppClassOf ({ "Bank", false, { { "friendlyName", "\"Animations\"" } },
                    { ZEK_VARIABLE (AnimationBank, animations, "OwnedVector(Animation)", false, { { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
