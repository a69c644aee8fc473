#include "Flox/ValueWidget/DesignerObjectImporter.h"

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/NoTargetWidget.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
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

    /** The use site's entry for a parameter "-> @N", or null when the State is none. */
    zek::StatePtr designerArgumentFor (const zek::State* candidate, const zek::State& useSite)
    {
        if (candidate == nullptr || candidate->getType() != zek::State::Type::weakPointer)
            return {};

        const auto uid = candidate->getWeakPointer();

        if (uid < 1 || uid > (juce::uint64) useSite.getNumVariables())
            return {};

        const auto& argument = useSite.getVariableValue ((int) uid - 1);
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

    zek::Object* pointedBy (zek::Object* pointer)
    {
        if (auto* owned = dynamic_cast<zek::ObjectPointerBase*> (pointer))
            return owned->get();

        if (auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (pointer))
            return weak->get();

        return pointer;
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
    : ObjectImporter (context, root, false),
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
zek::StatePtr DesignerObjectImporter::expandMacro (const zek::State& useSite, const zek::State& macro)
{
    auto copy = zek::State::cloneWithUidKey (macro, (juce::uint64) juce::Random::getSystemRandom().nextInt64());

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

            current = expandMacro (*current, *macroState->getOwnedState());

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

        bool usedStar = false;
        auto* found = rootObject != nullptr ? followPath (rootObject, path, 0, usedStar) : nullptr;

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
    const auto state = getCurrentState();

    if (state == nullptr || state->getType() != zek::State::Type::variables)
        return ObjectImporter::importObject (object);

    // References among the named entries are resolved here, into the object's weak pointers, and
    // left out of what the object reads: the ordinary reader would take them for addresses.
    zek::StatePtr remaining;

    for (int i = state->getNumVariables(); --i >= 0;)
    {
        const auto& name = state->getVariableName (i);
        const auto& value = state->getVariableValue (i);

        if (name.isEmpty() || value == nullptr)
            continue;

        auto* variable = object.findVariable (name);

        if (auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (variable); pointer != nullptr && isReference (value.get()))
        {
            if (auto* resolved = resolveReference (*value, pointer->getTargetClass(), &object))
                pointer->set (resolved, true);
        }
        else if (auto* selection = dynamic_cast<zek::ObjectSelection*> (variable);
                 selection != nullptr && isReferenceList (*value))
        {
            // listeners = {{"this"}}: each reference that resolves is selected, in order.
            std::vector<zek::Object*> resolved;

            for (int j = 0; j < value->getNumVariables(); ++j)
                if (auto* referenced = resolveReference (*value->getVariableValue (j), nullptr, &object))
                    resolved.push_back (referenced);

            selection->set (resolved, true);
        }
        else
        {
            continue;
        }

        if (remaining == nullptr)
            remaining = zek::StatePtr (new zek::State (*state));

        remaining->removeVariable (i);
    }

    if (remaining == nullptr)
        return ObjectImporter::importObject (object);

    pushState (remaining);
    const auto result = ObjectImporter::importObject (object);
    popState();
    return result;
}

zek::Object* DesignerObjectImporter::followPath (zek::Object* start, const zek::State& reference, int firstEntry, bool& usedStar)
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

    usedStar = path.dereferenceBefore;

    if (path.isEmpty())
        return start;

    bool throughReference = false;
    juce::String error;
    return path.resolve (*start, throughReference, error);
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
        const auto& nameState = reference.getVariableValue (1);

        if (nameState == nullptr || nameState->getType() != zek::State::Type::string)
            return nullptr;

        const auto name = nameState->getString();
        int steps = 0;

        for (zek::Object* o = designed; o != nullptr && start == nullptr && steps < maxContextOwners; o = o->getParent(), ++steps)
            start = o->findVariable (name);

        firstEntry = 2;
    }

    if (start == nullptr)
        return nullptr;

    bool usedStar = false;
    auto* result = followPath (start, reference, firstEntry, usedStar);

    if (result == nullptr)
        return nullptr;

    bool hasSteps = false;

    for (int i = firstEntry; i < reference.getNumVariables() && ! hasSteps; ++i)
        if (const auto& entry = reference.getVariableValue (i); entry != nullptr && entry->getType() == zek::State::Type::string)
            hasSteps = entry->getString().isNotEmpty();

    if (hasSteps && ! usedStar && isPointerObject (result))
    {
        auto* holderClass = holder != nullptr ? holder->getClass() : nullptr;
        const bool wantsPointer = isPointerClass (pointerTarget)
                                   || isPointerClass (holderClass != nullptr ? holderClass->getClassAttribute ("target", nullptr) : nullptr);

        if (! wantsPointer)
            result = pointedBy (result);
    }

    if (result != nullptr && pointerTarget != nullptr)
        if (auto* resultClass = result->getClass(); resultClass == nullptr || ! resultClass->inheritsFrom (pointerTarget))
            return nullptr;

    return result;
}

} // namespace flox
