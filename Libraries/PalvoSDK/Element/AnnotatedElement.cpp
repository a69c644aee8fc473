/*
 * Looks up an element's tools by class or name, decides which of them are enabled on the local
 * server, and finds a cue transport among them. It also brings the tools of older documents into
 * the present layout while they load: load gathers loose parameters into a bank, and loadVariable
 * dissolves old groups, moves a standalone player and gathers loose animations. Both build new
 * States, push them on the importer, let Element do the actual loading and pop them again, so the
 * document's own States stay as they were.
 */
#include "PalvoSDK/Element/Element.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Parameter.h"
#include "PalvoSDK/Tool/ParameterBank.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

namespace
{
    /** Older documents' loose tools that are gathered into one parameter bank. */
    constexpr const char* legacyVariableToolName = "VariableTool";
    /** The class expression an older document gave to a holder of tools: only its "items" are read. */
    constexpr const char* legacyToolGroupName = "c";

    /** The object State of an entry of a stored owned vector: the child of an owned-pointer State. */
    zek::State* getEntryObject (const zek::StatePtr& entry)
    {
        // The result is borrowed from the entry and must not outlive it. An entry of any type but
        // ownedPointer is taken to be the object State itself.
        if (entry == nullptr)
            return nullptr;

        return entry->getType() == zek::State::Type::ownedPointer ? entry->getOwnedStatePointer() : entry.get();
    }

    juce::String getEntryClassName (const zek::StatePtr& entry)
    {
        // Empty for a null entry, an entry without an object and an object without a class
        // expression, so callers cannot tell these cases apart.
        auto* object = getEntryObject (entry);
        auto* expression = object != nullptr ? object->getClassExpression() : nullptr;
        return expression != nullptr ? expression->getName() : juce::String();
    }

    bool entryInherits (const zek::StatePtr& entry, zek::Class* cls)
    {
        auto* object = getEntryObject (entry);

        if (object == nullptr || cls == nullptr || object->getClassExpression() == nullptr)
            return false;

        // Resolves the class instead of comparing names, so entries of derived classes match too.
        // A class that cannot be resolved counts as no match.
        auto* entryClass = object->getClassWithLegacyNames();
        return entryClass != nullptr && entryClass->inheritsFrom (cls);
    }

    zek::StatePtr makeVariables()
    {
        // This type of State serves both as an object with named variables and as a list, whose
        // entries may be unnamed.
        auto state = zek::makeState();
        state->setType (zek::State::Type::variables);
        return state;
    }

    /** A new owned-pointer entry holding an object State of the named class with the given variables. */
    /** The name a stored State gives a class: its expression; empty while the class is not registered. */
    juce::String getStoredName (zek::Class* cls)
    {
        return cls != nullptr ? cls->getClassExpressionText() : juce::String();
    }

    zek::StatePtr makeOwnedEntry (const juce::String& className, const juce::String& listName, const zek::StatePtr& list)
    {
        auto object = makeVariables();
        object->setClassExpression (zek::ClassExpression::fromName (className));

        // A null list leaves the object without that variable; loadVariable starts an animation
        // bank this way and lets appendToList add the list with the first animation.
        if (list != nullptr)
            object->addVariable (listName, list);

        auto entry = zek::makeState();
        entry->setOwnedState (object);
        return entry;
    }

    /** Appends item to the list variable listName of object, making a list of its own there first so
        that the States the entry came from are left as they were. */
    void appendToList (zek::State& object, const juce::String& listName, const zek::StatePtr& item)
    {
        const auto index = object.indexOfVariable (listName);
        auto stored = index >= 0 ? object.getVariableValue (index) : zek::StatePtr();
        // A missing value, or one that is no list, starts an empty list. A stored list of 2
        // entries gives a new one of 3, which then replaces it in the object.
        auto list = stored != nullptr && stored->getType() == zek::State::Type::variables ? zek::makeState (*stored) : makeVariables();

        list->addUnnamedVariable (item);

        if (index >= 0)
            object.setVariableValue (index, list);
        else
            object.addVariable (listName, list);
    }
}

//==============================================================================
bool AnnotatedElement::isSubElementEnabled (const Element& sub) const
{
    if (! Element::isSubElementEnabled (sub))
        return false;

    auto* tool = dynamic_cast<const Tool*> (&sub);

    // Only tools are bound to servers; for other sub-elements the answer of Element stands.
    if (tool == nullptr)
        return true;

    auto* root = getDataRootDirectory (this);
    auto* session = root != nullptr ? root->getSession() : nullptr;
    auto* localServer = session != nullptr ? session->findLocalServer() : nullptr;
    auto* configuration = getEngineConfiguration (*this);

    // The server filter applies only while a local server is known and the configuration runs the
    // server without disabling per-server loading. In any other case the tool stays enabled,
    // whatever its runOnServer says.
    if (localServer == nullptr || configuration == nullptr || ! configuration->network.runServer.getValue()
         || configuration->network.disablePerServerToolsLoading.getValue())
        return true;

    return tool->runOnServer.matches (*localServer);
}

//==============================================================================
bool AnnotatedElement::load (zek::ObjectImporter& importer)
{
    // Documents opened outside the engine keep their old layout until the engine loads them.
    const auto& current = importer.getCurrentState();

    if (! isRunningInRenderingService() || current == nullptr || current->getType() != zek::State::Type::variables)
        return Element::load (importer);

    const auto toolsIndex = current->indexOfVariable ("tools");
    auto stored = toolsIndex >= 0 ? current->getVariableValue (toolsIndex) : zek::StatePtr();

    if (stored == nullptr || stored->getType() != zek::State::Type::variables)
        return Element::load (importer);

    // The stored tools are split in two: kept takes the others with their names and order,
    // parameters takes the loose parameters. For example, a Parameter, an Animation and a
    // VariableTool become the Animation followed by one bank with two entries.
    auto kept = makeVariables();
    auto parameters = makeVariables();

    for (int i = 0; i < stored->getNumVariables(); ++i)
    {
        const auto& entry = stored->getVariableValue (i);
        // Entries that are not owned pointers get an empty name here and so end up in kept.
        const auto className = entry != nullptr && entry->getType() == zek::State::Type::ownedPointer ? getEntryClassName (entry) : juce::String();

        // The stored name of Parameter is empty while its class is not registered. Without the
        // isNotEmpty check, every entry whose class name is empty would then be taken for a
        // parameter.
        if ((className.isNotEmpty() && className == getStoredName (Parameter::getStaticClass())) || className == legacyVariableToolName)
            parameters->addUnnamedVariable (entry);
        else
            kept->addVariable (stored->getVariableName (i), entry);
    }

    // Without loose parameters the State is loaded as it is, so no empty bank is added.
    if (parameters->getNumVariables() == 0)
        return Element::load (importer);

    kept->addUnnamedVariable (makeOwnedEntry (getStoredName (ParameterBank::getStaticClass()), "parameters", parameters));

    // The change goes into a copy; its variables have the same order, so toolsIndex still points
    // at the tools.
    auto rewritten = zek::makeState (*current);
    rewritten->setVariableValue (toolsIndex, kept);

    importer.pushState (rewritten);
    // The result is kept until after popState, so that the importer gets its former State back on
    // failure as well.
    const auto ok = Element::load (importer);
    importer.popState();
    return ok;
}

bool AnnotatedElement::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "cueList")
    {
        // The result is ignored on purpose of the return below: a cueList that Element does not
        // load never makes this element's loading fail.
        Element::loadVariable (importer, name);
        return true;
    }

    const auto& stored = importer.getCurrentState();

    if (name != "tools" || stored == nullptr || stored->getType() != zek::State::Type::variables)
        return Element::loadVariable (importer, name);

    // The new tools list. Entries that need no conversion are added with their names and in their
    // order; rewritten tells whether any other entry was met.
    auto list = makeVariables();
    zek::StatePtr bank;     // the object State of the bank that loose animations join
    bool rewritten = false;

    for (int i = 0; i < stored->getNumVariables(); ++i)
    {
        const auto& entry = stored->getVariableValue (i);
        auto* object = getEntryObject (entry);

        if (entry != nullptr && entry->getType() == zek::State::Type::ownedPointer && getEntryClassName (entry) == legacyToolGroupName)
        {
            // The name matched, so object is not null here. The group's items take its place in
            // the list as they are, without passing through the tests of this loop; a group
            // without an items list disappears.
            if (auto items = object->findVariableValue ("items"); items != nullptr && items->getType() == zek::State::Type::variables)
                for (int j = 0; j < items->getNumVariables(); ++j)
                    list->addUnnamedVariable (items->getVariableValue (j));

            rewritten = true;
        }
        else if (entryInherits (entry, StandalonePlayer::getStaticClass()))
        {
            // The player of older documents now belongs to the main animation, when it has none yet.
            if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (findVariable ("mainAnimation")))
                if (auto* mainAnimation = dynamic_cast<Animation*> (pointer->get()); mainAnimation != nullptr && mainAnimation->player.get() == nullptr)
                    if (auto* player = dynamic_cast<StandalonePlayer*> (StandalonePlayer::getStaticClass()->createObject()))
                    {
                        mainAnimation->player.set (player, true);
                        zek::loadObjectFromState (*player, importer.getExecutionContext(), zek::StatePtr (object), false);
                    }

            // Set whether or not a player was moved, since the entry leaves the tools in both
            // cases. The move needs mainAnimation to hold its animation already; if that one has a
            // player, it keeps it and the stored one is dropped.
            rewritten = true;
        }
        else if (entryInherits (entry, Animation::getStaticClass()))
        {
            // The first loose animation with no bank before it creates one in its own place:
            // animation, tool, animation becomes a bank of two, then the tool. If a stored bank
            // comes first, the animations behind it join that one instead.
            if (bank == nullptr)
            {
                auto holder = makeOwnedEntry (getStoredName (AnimationBank::getStaticClass()), {}, nullptr);
                // bank refers to the object inside the holder, so animations appended later show
                // up in the list although the holder is already in it.
                bank = holder->getOwnedState();
                list->addUnnamedVariable (holder);
            }

            appendToList (*bank, "animations", entry);
            rewritten = true;
        }
        else if (bank == nullptr && entryInherits (entry, AnimationBank::getStaticClass()))
        {
            // Later loose animations join this bank: it gets States of its own to grow.
            bank = zek::makeState (*object);
            auto holder = zek::makeState (*entry);
            holder->setOwnedState (bank);
            list->addVariable (stored->getVariableName (i), holder);
        }
        else
        {
            list->addVariable (stored->getVariableName (i), entry);
        }
    }

    // Copying a stored bank does not set rewritten: if no loose animation followed, the copy is
    // not needed and the stored list is loaded.
    if (! rewritten)
        return Element::loadVariable (importer, name);

    importer.pushState (list);
    const auto ok = Element::loadVariable (importer, name);
    importer.popState();
    return ok;
}

//==============================================================================
Tool* AnnotatedElement::findTool (zek::Class* cls) const
{
    // The first match in the order of the tools, or null when there is none or cls is null.
    const auto found = findTools (cls);
    return found.empty() ? nullptr : found.front();
}

std::vector<Tool*> AnnotatedElement::findTools (zek::Class* cls) const
{
    std::vector<Tool*> found;

    if (cls == nullptr)
        return found;

    // Tools of derived classes are included. Elements that are null or no Tool fail the cast and
    // are skipped.
    for (int i = 0; i < tools.getNumElements(); ++i)
        if (auto* tool = dynamic_cast<Tool*> (tools.getElement (i)))
            if (auto* toolClass = tool->getClass(); toolClass != nullptr && toolClass->inheritsFrom (cls))
                found.push_back (tool);

    return found;
}

Tool* AnnotatedElement::findToolByName (const juce::String& name) const
{
    // Names may repeat; the first tool with this name wins.
    for (int i = 0; i < tools.getNumElements(); ++i)
        if (auto* tool = dynamic_cast<Tool*> (tools.getElement (i)); tool != nullptr && tool->getName() == name)
            return tool;

    return nullptr;
}

AnnotatedElement* AnnotatedElement::findVisibleAnnotatedAncestor() const
{
    // The search starts at the parent, so this element is not a candidate, and an ancestor whose
    // tools are hidden is passed over in favour of one further up.
    for (auto* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* annotated = dynamic_cast<AnnotatedElement*> (ancestor); annotated != nullptr && annotated->tools.isVisible())
            return annotated;

    return nullptr;
}

//==============================================================================
AnnotatedElement::AnnotatedElement()
{
    tools.setParent (this);
}

CueTransport* AnnotatedElement::getCueTransport() const
{
    // A transport found by Element goes before those of the tools.
    if (auto* transport = Element::getCueTransport())
        return transport;

    // Else the first active cue of a bank of animations that is not switched off.
    for (int i = 0; i < tools.getNumElements(); ++i)
    {
        auto* bank = dynamic_cast<AnimationBank*> (tools.getElement (i));

        // The two tests differ: a bank is skipped only when it is inactive, while a cue must be
        // exactly active to be chosen.
        if (bank == nullptr || bank->activation.getValue() == zek::ActivationState::inactive)
            continue;

        // The pointer returned from here leads into the cue itself, so it is valid only as long as
        // that cue exists.
        for (int j = 0; j < bank->animations.getNumElements(); ++j)
            if (auto* cue = dynamic_cast<Cue*> (bank->animations.getElement (j)))
                if (cue->activation.getValue() == zek::ActivationState::active)
                    return &cue->transport;
    }

    return nullptr;
}

PALVO_DEFINE_STATIC_CLASS (AnnotatedElement)

AnnotatedElementClass::AnnotatedElementClass()
    : CppClassOf ({ "Element", true, {},
                    { ZEK_VARIABLE (AnnotatedElement, tools, "OwnedVector(Tool)", false, { { "excludeFromPresets", "true" } }) } })
{
}

} // namespace palvo
