/*
 * Writes what the user did in a widget tree into a State and reads it back into a tree of the same
 * shape. On the way out, exportWidgetState starts writeState at the root, which passes a class's
 * own variables to writeVariable and recurses into child widgets; the result is then pruned. On
 * the way in, loadWidgetStateFromState starts loadWidget, which hands each entry to readVariable
 * by name. Both directions sort variables with getKind, so a new kind has to be handled in both
 * switches. The last functions are separate from this: they filter the ordinary export of a widget
 * description.
 */
#include "Flox/Core/WidgetState.h"

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/Widget.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

namespace
{
    bool isWidgetClass (zek::Class* cls)
    {
        auto* widgetClass = WidgetClass::getInstance();
        return cls != nullptr && widgetClass != nullptr && cls->inheritsFrom (widgetClass);
    }

    bool derivesFrom (zek::Class* cls, zek::Class* base)
    {
        return cls != nullptr && base != nullptr && cls->inheritsFrom (base);
    }

    /** The kind of a declared variable, as far as the state is concerned. */
    enum class StateVariableKind { none, state, widget, widgetPointer, widgetVector };

    // The first match wins. The name "state" is tested before the class, so a writable variable of
    // that name counts as plain state even when it holds a widget; a read-only one goes on to the
    // class tests.
    StateVariableKind getKind (const zek::VariableDeclaration& declaration)
    {
        if (declaration.getName() == "state" && ! declaration.isReadOnly())
            return StateVariableKind::state;

        auto* cls = declaration.getDeclaredClass();

        if (cls == nullptr)
            return StateVariableKind::none;

        if (isWidgetClass (cls))
            return StateVariableKind::widget;

        // The pointer's class alone does not say what it points to; its "target" attribute does. A
        // pointer to something other than a widget ends as none and is left out of the state.
        if (derivesFrom (cls, zek::ObjectOwnedPointerClass::getInstance())
             && isWidgetClass (cls->getClassAttribute ("target", nullptr)))
            return StateVariableKind::widgetPointer;

        if (derivesFrom (cls, zek::ObjectOwnedVectorClass::getInstance())
             && isWidgetClass (cls->getClassAttribute ("target", nullptr)))
            return StateVariableKind::widgetVector;

        return StateVariableKind::none;
    }

    // The callers take a null result as "no widget here" and skip the variable or report an
    // incomplete load.
    Widget* asWidget (zek::Object* object)
    {
        return zek::objectCast<Widget, WidgetClass> (object);
    }

    /** A pair of exactly the entries "key" and "value": an entry of a map. */
    bool isMapEntry (const zek::State& state)
    {
        return state.getNumVariables() == 2 && state.getVariableName (0) == "key" && state.getVariableName (1) == "value";
    }

    /** Prunes one node; true when it is void afterwards. */
    bool prune (zek::State& state)
    {
        switch (state.getType())
        {
            case zek::State::Type::variables:
            {
                // Taken before the entries are pruned: once "value" has been removed, the node no
                // longer has the shape of a map entry and could not be recognized below.
                const bool wasMapEntry = isMapEntry (state);

                bool anyLeft = false;
                std::vector<bool> gone ((size_t) state.getNumVariables()), mapEntries ((size_t) state.getNumVariables());

                // Two passes are needed, because whether a void unnamed entry may go depends on
                // anyLeft, which is known only when every entry has been pruned. With vector
                // elements {void, A, void} all three stay, so A is still read at position 1; with
                // {void, void} both go and the node itself becomes void. The removal runs from the
                // end so that the indices still to be visited keep matching gone and mapEntries.
                for (int i = 0; i < state.getNumVariables(); ++i)
                {
                    auto* entry = state.getVariableValuePointer (i);
                    // Noted before prune runs on the entry, since pruning can void it and erase
                    // the two names this test looks for.
                    mapEntries[(size_t) i] = entry != nullptr && isMapEntry (*entry);
                    gone[(size_t) i] = entry == nullptr || prune (*entry);
                    anyLeft = anyLeft || ! gone[(size_t) i];
                }

                // Other unnamed entries are the elements of a vector, read back by position: one that
                // goes would hand the states after it to the wrong elements, so an empty one stays
                // (void) as long as anything else in the node does. Map entries go by their key.
                for (int i = state.getNumVariables(); --i >= 0;)
                    if (gone[(size_t) i] && (! anyLeft || state.getVariableName (i).isNotEmpty() || mapEntries[(size_t) i]))
                        state.removeVariable (i);

                // A key without its value restores nothing, so the whole entry becomes void, and
                // the map above then removes it although it is unnamed.
                if (state.getNumVariables() == 0 || (wasMapEntry && state.indexOfVariable ("value") < 0))
                    state.setVoid();

                break;
            }

            case zek::State::Type::ownedPointer:
            {
                // The result for the pointed state is not used here; whether the pointer node
                // itself counts as void is decided by isVoid at the end.
                auto* pointed = state.getOwnedStatePointer();

                if (pointed == nullptr)
                    state.setVoid();
                else
                    prune (*pointed);

                break;
            }

            default:
                break;
        }

        return state.isVoid();
    }
}

//==============================================================================
void Widget::writeState (zek::ObjectExporter& exporter) const
{
    auto& widget = const_cast<Widget&> (*this);
    auto* cls = widget.getClass();

    if (cls == nullptr)
        return;

    // loadWidget compares this class with that of the receiving widget before it reads any entry.
    exporter.setClass (*cls);
    exporter.setVersion ((juce::uint64) cls->getVersion());

    // Indices below numWidgetVariables are the variables of Widget itself and are not part of the
    // state.
    for (int i = numWidgetVariables; i < widget.getNumVariables(); ++i)
        writeVariable (exporter, i);
}

void Widget::writeVariable (zek::ObjectExporter& exporter, int index) const
{
    auto& widget = const_cast<Widget&> (*this);
    auto* declaration = widget.getVariableDeclarationAt (index);
    auto* variable = widget.getVariable (index);

    if (declaration == nullptr || variable == nullptr)
        return;

    // The entry names written here are what readVariable later looks up, so they have to be the
    // declared variable names.
    switch (getKind (*declaration))
    {
        case StateVariableKind::state:
        {
            // The scope opens the entry "state" and closes it at the end of the block; what is
            // exported in between lands inside it.
            const zek::ObjectExporter::VariableScope scope (exporter, "state");
            exporter.exportObject (*variable, false);
            break;
        }

        case StateVariableKind::widget:
            if (auto* child = asWidget (variable))
            {
                const zek::ObjectExporter::VariableScope scope (exporter, declaration->getName());
                child->writeState (exporter);
            }
            break;

        case StateVariableKind::widgetPointer:
            if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (variable))
            {
                // An empty pointer opens no scope, so the State has no entry for it and reading
                // never gets to that variable.
                if (auto* child = asWidget (pointer->get()))
                {
                    const zek::ObjectExporter::VariableScope scope (exporter, declaration->getName());
                    child->writeState (exporter);
                }
            }
            break;

        case StateVariableKind::widgetVector:
            if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (variable))
            {
                const zek::ObjectExporter::VariableScope scope (exporter, declaration->getName());

                for (int i = 0; i < vector->getNumElements(); ++i)
                {
                    // Opened before the element is checked, so an element that is no widget still
                    // takes its position. For {A, null, B} three entries are written and B stays
                    // at index 2.
                    const zek::ObjectExporter::VariableScope element (exporter, {});

                    if (auto* child = asWidget (vector->getElement (i)))
                        child->writeState (exporter);
                }
            }
            break;

        case StateVariableKind::none:
            break;
    }
}

//==============================================================================
bool Widget::loadWidget (zek::ObjectImporter& importer)
{
    auto& widget = *this;
    // The changes are the state coming back, not the user's.
    const zek::ScopedLoadingState loading (widget);

    const auto& state = importer.getCurrentState();

    // A state that names no class is accepted as it is. One that names a class must resolve, old
    // names included, to exactly this widget's class; otherwise nothing in this subtree is
    // touched.
    if (state != nullptr && state->getClassExpression() != nullptr)
        if (state->getClassWithLegacyNames() != widget.getClass())
            return false;

    bool complete = true;

    for (int i = 0; i < importer.getNumVariables(); ++i)
    {
        // Fetched before the scope is opened, because the scope makes entry i the importer's
        // current state, and names would then be those of its contents.
        const auto name = importer.getVariableName (i);
        const zek::ObjectImporter::VariableScope scope (importer, i);
        // The call stands before "&& complete" so that it runs even after an earlier failure: one
        // unreadable entry makes the result false but does not keep the others from loading.
        complete = readVariable (importer, name) && complete;
    }

    return complete;
}

// Entries are matched by variable name, not by position. A name this widget does not have answers
// false, and loadWidget goes on with the next entry.
bool Widget::readVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    auto& widget = *this;
    const int index = widget.findVariableIndex (name);
    auto* variable = index >= 0 ? widget.getVariable (index) : nullptr;
    auto* declaration = index >= 0 ? widget.getVariableDeclarationAt (index) : nullptr;

    if (variable == nullptr || declaration == nullptr)
        return false;

    switch (getKind (*declaration))
    {
        case StateVariableKind::state:
            return variable->load (importer);

        case StateVariableKind::widget:
            if (auto* child = asWidget (variable))
                return child->loadWidget (importer);
            return false;

        case StateVariableKind::widgetPointer:
        {
            // The pointer is not filled here: the state is loaded only into a widget that the tree
            // already holds.
            auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (variable);
            auto* child = pointer != nullptr ? asWidget (pointer->get()) : nullptr;
            return child != nullptr && child->loadWidget (importer);
        }

        case StateVariableKind::widgetVector:
        {
            auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (variable);

            // With no elements there is nothing to restore into, so any entries are ignored and
            // the load counts as complete.
            if (vector == nullptr || vector->getNumElements() == 0)
                return true;

            bool complete = true;
            // Declared outside the loop because the final test needs to know how far it came. With
            // 3 entries and 2 elements, i ends at 2 and the surplus entry is ignored; with 2
            // entries and 3 elements, i also ends at 2 and the answer is false.
            int i = 0;

            for (; i < importer.getNumVariables() && i < vector->getNumElements(); ++i)
            {
                const zek::ObjectImporter::VariableScope scope (importer, i);
                auto* child = asWidget (vector->getElement (i));
                complete = (child != nullptr && child->loadWidget (importer)) && complete;
            }

            // Elements the State holds no entry for keep their state: the load is incomplete.
            return complete && i == vector->getNumElements();
        }

        case StateVariableKind::none:
            break;
    }

    // Not a part of the state: left unchanged.
    return true;
}

//==============================================================================
zek::StatePtr exportWidgetState (Widget& widget)
{
    // Leaving out default values can leave nodes with nothing in them, which the pruning below
    // then removes.
    zek::StateObjectExporter exporter (zek::ObjectExporter::omitDefaultValues);
    widget.writeState (exporter);

    auto root = exporter.getRootState();

    if (root != nullptr)
        pruneWidgetState (*root);

    return root;
}

bool loadWidgetStateFromState (Widget& widget, zek::ExecutionContext& context, const zek::StatePtr& state)
{
    if (state == nullptr)
        return true;

    zek::ObjectImporter importer (context, state, true);
    return widget.loadWidget (importer);
}

void pruneWidgetState (zek::State& state)
{
    prune (state);
}

//==============================================================================
void Widget::exportVariable (zek::ObjectExporter& exporter, int index) const
{
    // A variable that is filtered out does not appear in the export at all.
    if (isWidgetVariableExported (const_cast<Widget&> (*this), exporter, index))
        Object::exportVariable (exporter, index);
}

bool isWidgetVariableExported (Widget& widget, const zek::ObjectExporter& exporter, int index)
{
    auto* declaration = widget.getVariableDeclarationAt (index);
    auto* variable = widget.getVariable (index);

    // Without a declaration or a variable there is nothing to judge, so the decision stays with
    // the base export.
    if (declaration == nullptr || variable == nullptr)
        return true;

    if (exporter.hasFlag (zek::ObjectExporter::omitDefaultValues) && declaration->getName() == "bounds")
    {
        // Bounds are the user's only inside a fixed layout; everywhere else a layout computes them.
        auto* owner = widget.getParent();
        // The layout is looked for two levels up, since the widget's direct parent is what holds
        // it inside the layout. A widget with no parent, or whose parent has none, gets its bounds
        // left out.
        auto* ownersOwner = owner != nullptr ? owner->getParent() : nullptr;
        return ownersOwner != nullptr && ownersOwner->getClassName() == "FixedLayout";
    }

    if (auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (variable))
    {
        // The target pointer is recognized by its address in the object, not by its name, and is
        // written even when it is empty.
        if (auto* valueWidget = dynamic_cast<ObjectValueWidget*> (&widget))
            if (weak == &valueWidget->getTargetPointer())
                return true;

        return ! weak->isAddressEmpty();
    }

    return true;
}

} // namespace flox
