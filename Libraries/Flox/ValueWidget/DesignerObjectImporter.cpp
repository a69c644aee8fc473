#include "Flox/ValueWidget/DesignerObjectImporter.h"

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/NoTargetWidget.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/RandomGenerator.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectPointerBase.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Pointer/VariableAddress.h"

#include <atomic>

namespace flox
{

namespace
{
    const char* const designerLoadContext = "DesignerObjectImporter::load";

    std::atomic<int> maxDesignerExpansions { 64 };

    /** The longest text of one reference path entry that is split into steps. */
    constexpr int maxReferenceTextLength = 4096;
    /** The longest chain of owners walked for a "context" reference. */
    constexpr int maxContextOwners = 256;

    bool isDesignerStringEntry (const zek::StatePtr& state, const char* text)
    {
        return state != nullptr && state->getType() == zek::State::Type::string && state->getString() == text;
    }

    /** How deep state nests, counted up to limit + 1 (deeper trees are not walked further). */
    int designerStateDepth (const zek::State& state, int limit)
    {
        if (limit < 0)
            return 1;

        int deepest = 0;

        if (state.getType() == zek::State::Type::ownedPointer)
        {
            if (auto owned = state.getOwnedState())
                deepest = designerStateDepth (*owned, limit - 1);
        }
        else
        {
            for (int i = 0; i < state.getNumVariables() && deepest <= limit; ++i)
                if (const auto& value = state.getVariableValue (i))
                    deepest = juce::jmax (deepest, designerStateDepth (*value, limit - 1));
        }

        return deepest + 1;
    }

    /** How many States state holds (itself included), counted up to limit + 1. */
    juce::int64 designerStateCount (const zek::State& state, juce::int64 limit)
    {
        juce::int64 count = 1;

        if (state.getType() == zek::State::Type::ownedPointer)
        {
            if (auto owned = state.getOwnedState())
                count += designerStateCount (*owned, limit - count);
        }
        else
        {
            for (int i = 0; i < state.getNumVariables() && count <= limit; ++i)
                if (const auto& value = state.getVariableValue (i))
                    count += designerStateCount (*value, limit - count);
        }

        return count;
    }

    /** The parameter number of a "-> @N" that the use site fills (1 to its number of entries), else 0. */
    int designerParameterIndex (const zek::State* candidate, const zek::State& useSite)
    {
        if (candidate == nullptr || candidate->getType() != zek::State::Type::weakPointer)
            return 0;

        const auto uid = candidate->getWeakPointer();
        return uid >= 1 && uid <= (juce::uint64) useSite.getNumVariables() ? (int) uid : 0;
    }

    /** How many States body holds once each parameter is replaced by the use site's entry, counted up
        to limit + 1 without building anything; argumentSizes caches the entries' sizes (-1: not yet). */
    juce::int64 designerExpandedCount (const zek::State& body, const zek::State& useSite,
                                       std::vector<juce::int64>& argumentSizes, juce::int64 limit, int depthLeft)
    {
        if (const auto parameter = designerParameterIndex (&body, useSite))
        {
            auto& size = argumentSizes[(size_t) parameter - 1];

            if (size < 0)
            {
                const auto& argument = useSite.getVariableValue (parameter - 1);
                size = argument != nullptr ? designerStateCount (*argument, limit) : 1;
            }

            return size;
        }

        juce::int64 count = 1;

        if (depthLeft <= 0)
            return count;

        if (body.getType() == zek::State::Type::ownedPointer)
        {
            if (auto owned = body.getOwnedState())
                count += designerExpandedCount (*owned, useSite, argumentSizes, limit - count, depthLeft - 1);
        }
        else
        {
            for (int i = 0; i < body.getNumVariables() && count <= limit; ++i)
                if (const auto& value = body.getVariableValue (i))
                    count += designerExpandedCount (*value, useSite, argumentSizes, limit - count, depthLeft - 1);
        }

        return count;
    }

    /** The use site's entry for a parameter "-> @N", or null when the State is none. */
    zek::StatePtr designerArgumentFor (const zek::State* candidate, const zek::State& useSite)
    {
        const auto parameter = designerParameterIndex (candidate, useSite);

        if (parameter == 0)
            return {};

        const auto& argument = useSite.getVariableValue (parameter - 1);
        return argument != nullptr ? zek::StateUidRemapper (0).cloneState (*argument) : zek::StatePtr (new zek::State());
    }

    /** Replaces, in place, each parameter below state by the use site's entry (depth bounded). */
    void substituteDesignerParameters (zek::State& state, const zek::State& useSite, int depthLeft)
    {
        if (depthLeft <= 0)
            return;

        if (state.getType() == zek::State::Type::ownedPointer)
        {
            auto owned = state.getOwnedState();

            if (auto argument = designerArgumentFor (owned.get(), useSite))
                state.setOwnedState (argument);
            else if (owned != nullptr)
                substituteDesignerParameters (*owned, useSite, depthLeft - 1);

            return;
        }

        for (int i = 0; i < state.getNumVariables(); ++i)
        {
            const auto& value = state.getVariableValue (i);

            if (auto argument = designerArgumentFor (value.get(), useSite))
                state.setVariableValue (i, argument);
            else if (value != nullptr)
                substituteDesignerParameters (*value, useSite, depthLeft - 1);
        }
    }

    bool isPointerObject (zek::Object* object)
    {
        return dynamic_cast<zek::ObjectPointerBase*> (object) != nullptr
                || dynamic_cast<zek::ObjectWeakPointer*> (object) != nullptr;
    }

    /** What pointer points to; null when it is no pointer or an empty one. */
    zek::Object* pointedBy (zek::Object* pointer)
    {
        if (auto* owned = dynamic_cast<zek::ObjectPointerBase*> (pointer))
            return owned->get();

        if (auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (pointer))
            return weak->get();

        return nullptr;
    }

    /** A key for renewing the uids of a macro's copy: the current service's draw, else a process-wide
        one; never 0, which would keep them. */
    juce::uint64 drawDesignerUidKey()
    {
        juce::uint64 key = 0;

        if (auto* service = zek::ServiceInterface::getCurrentOfThread())
        {
            for (int attempts = 0; key == 0 && attempts < 8; ++attempts)
                key = service->getRandomGenerator().nextUint64();
        }

        while (key == 0)
            key = (juce::uint64) juce::Random::getSystemRandom().nextInt64();

        return key;
    }

    bool isPointerClass (zek::Class* cls)
    {
        if (cls == nullptr)
            return false;

        for (auto* name : { "ObjectOwnedPointer", "ObjectWeakPointer" })
            if (auto* pointerClass = zek::findClass (name))
                if (cls->inheritsFrom (pointerClass))
                    return true;

        return false;
    }
}

//==============================================================================
DesignerObjectImporter::DesignerObjectImporter (zek::ExecutionContext& context, const zek::StatePtr& root,
                                                zek::Object* rootObjectToUse, DesignedObjectValueWidget* designedWidget,
                                                Macros macrosToUse)
    : DesignerReportCounter (context),
      ObjectImporter (counting, root, false),
      rootObject (rootObjectToUse),
      designed (designedWidget),
      macros (std::move (macrosToUse))
{
}

DesignerObjectImporter::Macros DesignerObjectImporter::readMacros (const zek::StatePtr& macrosEntry)
{
    Macros result;

    if (macrosEntry == nullptr)
        return result;

    for (int i = 0; i < macrosEntry->getNumVariables(); ++i)
    {
        auto name = macrosEntry->getVariableName (i);

        if (name.isEmpty())
            continue;

        name = name.substring (0, 1).toUpperCase() + name.substring (1);
        result[name] = macrosEntry->getVariableValue (i);
    }

    return result;
}

int DesignerObjectImporter::getMaxMacroExpansions() noexcept
{
    return maxDesignerExpansions.load();
}

void DesignerObjectImporter::setMaxMacroExpansions (int maximum) noexcept
{
    maxDesignerExpansions.store (juce::jmax (1, maximum));
}

int DesignerObjectImporter::getMaxExpansionsPerBuild() noexcept
{
    const auto maximum = getMaxMacroExpansions();
    return maximum * maximum;
}

bool DesignerObjectImporter::isReference (const zek::State* state)
{
    return state != nullptr && state->getType() == zek::State::Type::variables && state->getNumVariables() > 0
            && state->getVariableValue (0) != nullptr
            && state->getVariableValue (0)->getType() == zek::State::Type::string;
}

bool DesignerObjectImporter::isReferenceList (const zek::State& state)
{
    if (state.getType() != zek::State::Type::variables || state.getNumVariables() == 0)
        return false;

    for (int i = 0; i < state.getNumVariables(); ++i)
        if (! isReference (state.getVariableValue (i).get()))
            return false;

    return true;
}

//==============================================================================
zek::StatePtr DesignerObjectImporter::expandMacro (const zek::State& useSite, const zek::State& macro, const juce::String& name)
{
    // What the copy will hold is counted before it is made: arguments that hold each other's copies
    // grow as a power of the number of levels, past any memory, long before they are deep.
    const auto budget = (juce::int64) maxExpandedStatesPerBuild - expandedStates;
    std::vector<juce::int64> argumentSizes ((size_t) useSite.getNumVariables(), -1);
    const auto size = designerExpandedCount (macro, useSite, argumentSizes, budget, zek::State::maxNestingDepth);

    if (size > budget)
    {
        if (! sizeReported)
            reportError (designerLoadContext, "Macro " + name + " expands past " + juce::String (maxExpandedStatesPerBuild)
                                                + " States in one description");

        sizeReported = true;
        return {};
    }

    expandedStates += size;

    // A body that is one parameter is the argument itself; an object description given there is
    // created from what it points to, as any node is.
    if (designerParameterIndex (&macro, useSite) != 0)
    {
        auto argument = designerArgumentFor (&macro, useSite);
        return argument->getType() == zek::State::Type::ownedPointer ? argument->getOwnedState() : argument;
    }

    auto copy = zek::State::cloneWithUidKey (macro, drawDesignerUidKey());

    if (copy != nullptr && useSite.getNumVariables() > 0)
        substituteDesignerParameters (*copy, useSite, zek::State::maxNestingDepth);

    return copy;
}

zek::StatePtr DesignerObjectImporter::expandNode (const zek::StatePtr& node, int& expansions, juce::String& lastMacro)
{
    auto current = node;
    const auto maximum = getMaxMacroExpansions();

    for (expansions = 0; current != nullptr; ++expansions)
    {
        const auto* expression = current->getClassExpression();
        const auto macro = expression != nullptr ? macros.find (expression->toString()) : macros.end();
        const bool isMacroUse = macro != macros.end();
        const bool isCondition = ! isMacroUse && current->getNumVariables() >= 3
                                  && current->getVariableName (0).isEmpty()
                                  && isDesignerStringEntry (current->getVariableValue (0), "if-exists");

        if (! isMacroUse && ! isCondition)
            return current;

        if (expansions >= maximum)
        {
            reportError (designerLoadContext, "Expansion deeper than " + juce::String (maximum)
                                                + " levels (a macro that uses itself?) at "
                                                + (isMacroUse ? macro->first : juce::String ("if-exists")));
            return {};
        }

        if (isMacroUse)
        {
            lastMacro = macro->first;
            const auto& macroState = macro->second;

            if (macroState == nullptr || macroState->getType() != zek::State::Type::ownedPointer
                 || macroState->getOwnedState() == nullptr)
            {
                reportError (designerLoadContext, "Macro " + macro->first + " is not an owned-pointer State");
                return {};
            }

            current = expandMacro (*current, *macroState->getOwnedState(), macro->first);

            if (current == nullptr)
                return {};

            // A macro that nests its use site into itself grows at each step: refused before the
            // tree is deeper than any State the reader accepts.
            if (current != nullptr && designerStateDepth (*current, zek::State::maxNestingDepth) > zek::State::maxNestingDepth)
            {
                reportError (designerLoadContext, "Macro " + macro->first + " expands deeper than "
                                                    + juce::String (zek::State::maxNestingDepth) + " levels");
                return {};
            }

            continue;
        }

        if (! isDesignerStringEntry (current->getVariableValue (1), "target"))
        {
            reportError (designerLoadContext, "Invalid syntax in if-exists");
            return {};
        }

        const auto n = current->getNumVariables();
        zek::State path;

        for (int i = 2; i < n - 1; ++i)
            path.addUnnamedVariable (current->getVariableValue (i));

        // Resolved as a binding into a weak pointer to any object would be: a pointer at the end of
        // the path stands for what it points to.
        auto* found = rootObject != nullptr ? resolvePath (*rootObject, path, 0, zek::findClass ("Object"), nullptr) : nullptr;

        if (found == nullptr || ! found->isVisible())
            return {};

        const auto last = current->getVariableValue (n - 1);
        current = last != nullptr && last->getType() == zek::State::Type::ownedPointer ? last->getOwnedState() : last;
    }

    return current;
}

zek::Object* DesignerObjectImporter::createPointedObject (zek::Object* owner, zek::Class* declaredClass)
{
    int expansions = 0;
    juce::String macroName ("if-exists");
    const auto node = expandNode (getCurrentState(), expansions, macroName);

    if (node == nullptr)
        return nullptr;

    if (expansions > 0)
    {
        // A macro's body may use the macro again: each use is a new node, one level further down.
        // Each refusal is reported once per build: a macro that doubles at each level would
        // otherwise repeat it for every node at the bound.
        if (expansionNesting >= getMaxMacroExpansions())
        {
            if (! nestingReported)
                reportError (designerLoadContext, "Macro expansion nested deeper than " + juce::String (getMaxMacroExpansions())
                                                    + " levels at " + macroName);

            nestingReported = true;
            return nullptr;
        }

        expansionsMade += expansions;
        const auto budget = getMaxExpansionsPerBuild();

        if (expansionsMade > budget)
        {
            if (! budgetReported)
                reportError (designerLoadContext, "More than " + juce::String (budget) + " expansions in one description");

            budgetReported = true;
            return nullptr;
        }
    }

    const juce::ScopedValueSetter<int> nesting (expansionNesting, expansionNesting + (expansions > 0 ? 1 : 0));

    pushState (node);
    auto* object = ObjectImporter::createPointedObject (owner, declaredClass);
    popState();

    return finishCreatedObject (object);
}

zek::Object* DesignerObjectImporter::finishCreatedObject (zek::Object* object)
{
    if (object == nullptr)
        return nullptr;

    zek::Object* result = object;

    if (auto* valueWidget = dynamic_cast<ObjectValueWidget*> (object))
    {
        if (! valueWidget->handlesNullTarget() && ! valueWidget->hasTarget())
        {
            auto* parent = valueWidget->getParent();
            auto* placeholder = new NoTargetWidget (valueWidget);
            placeholder->setParent (parent);
            result = placeholder;
        }
    }

    if (auto* widget = dynamic_cast<Widget*> (result); widget != nullptr && designed != nullptr)
    {
        // Only the variables a designed class declares itself take built widgets: an identifier
        // such as "target" must not repoint what every designed widget has.
        const auto name = widget->identifier.getValue();
        const auto index = name.isNotEmpty() ? designed->findVariableIndex (name) : -1;
        auto* baseClass = DesignedObjectValueWidgetClass::getInstance();

        if (index >= 0 && baseClass != nullptr && index >= baseClass->getNumVariables())
            if (auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (designed->getVariable (index)))
                pointer->set (widget, true);
    }

    return result;
}

//==============================================================================
bool DesignerObjectImporter::importObject (zek::Object& object)
{
    const auto state = getCurrentState();   // held: binding may not change it, but imports do

    // A binding is never read as a plain value: the ordinary reader would take the list for an address.
    if (auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (&object); pointer != nullptr && isReference (state.get()))
    {
        if (auto* resolved = resolveReference (*state, pointer->getTargetClass(), pointer->getParent()))
            pointer->set (resolved, true);

        return true;
    }

    // listeners = {{"this"}}: each reference that resolves is selected, in order.
    if (auto* selection = dynamic_cast<zek::ObjectSelection*> (&object); selection != nullptr && state != nullptr
         && isReferenceList (*state))
    {
        std::vector<zek::Object*> resolved;

        for (int j = 0; j < state->getNumVariables(); ++j)
            if (auto* referenced = resolveReference (*state->getVariableValue (j), nullptr, selection->getParent()))
                resolved.push_back (referenced);

        selection->set (resolved, true);
        return true;
    }

    return ObjectImporter::importObject (object);
}

zek::Object* DesignerObjectImporter::resolvePath (zek::Object& start, const zek::State& reference, int firstEntry,
                                                  zek::Class* pointerTarget, zek::Object* holder)
{
    zek::VariablePath path;

    for (int i = firstEntry; i < reference.getNumVariables(); ++i)
    {
        const auto& entry = reference.getVariableValue (i);

        if (entry == nullptr || entry->getType() != zek::State::Type::string)
            continue;

        const auto text = entry->getString();

        if (text.length() > maxReferenceTextLength || ! path.parse (text, ".", {}))
            return nullptr;

        if (path.names.size() > maxReferenceSteps)
            return nullptr;
    }

    // An empty path is the base itself.
    bool throughReference = false;
    juce::String error;
    auto* result = path.isEmpty() ? &start : path.resolve (start, throughReference, error);

    if (result == nullptr)
        return nullptr;

    // A path that ends on a pointer means what it points to, unless "*" chose the dereferencing or the
    // pointer being bound is itself meant to point to pointers. An empty pointer points to nothing.
    if (! path.isEmpty() && ! path.dereferenceBefore && isPointerObject (result))
    {
        auto* holderClass = holder != nullptr ? holder->getClass() : nullptr;
        const bool wantsPointer = isPointerClass (pointerTarget)
                                   || isPointerClass (holderClass != nullptr ? holderClass->getClassAttribute ("target", nullptr) : nullptr);

        if (! wantsPointer)
            result = pointedBy (result);

        if (result == nullptr)
            return nullptr;
    }

    if (pointerTarget != nullptr)
        if (auto* resultClass = result->getClass(); resultClass == nullptr || ! resultClass->inheritsFrom (pointerTarget))
            return nullptr;

    return result;
}

zek::Object* DesignerObjectImporter::resolveReference (const zek::State& reference, zek::Class* pointerTarget, zek::Object* holder)
{
    if (! isReference (&reference))
        return nullptr;

    const auto kind = reference.getVariableValue (0)->getString();
    zek::Object* start = nullptr;
    int firstEntry = 1;

    if (kind == "target")
    {
        start = rootObject;
    }
    else if (kind == "this")
    {
        start = designed;
    }
    else if (kind == "context")
    {
        const auto nameState = reference.getNumVariables() > 1 ? reference.getVariableValue (1) : zek::StatePtr();

        if (nameState == nullptr || nameState->getType() != zek::State::Type::string)
            return nullptr;

        // The first variable of that name from the designed widget up, not past the top of a class's
        // default instance (what lies above it is not the widget's context).
        const auto name = nameState->getString();
        int steps = 0;

        for (zek::Object* o = designed; o != nullptr && steps < maxContextOwners; o = o->getParent(), ++steps)
        {
            start = o->findVariable (name);

            if (start != nullptr || o->isDefaultInstanceRoot())
                break;
        }

        firstEntry = 2;
    }

    if (start == nullptr)
        return nullptr;

    return resolvePath (*start, reference, firstEntry, pointerTarget, holder);
}

} // namespace flox
