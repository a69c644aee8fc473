#include "Zek/Container/SelectionAccessor.h"

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <algorithm>

namespace zek
{

namespace
{

/** One step down from an object: a declared variable by name, an element of an owned vector by
    index, or the object an owned pointer holds. */
struct PathStep
{
    enum class Kind { variable, element, held };

    Kind kind = Kind::variable;
    juce::String name;
    int index = -1;
};

/** The steps leading from ancestor down to object; false when some object on the way is held in a
    way that another owner cannot reproduce. */
bool buildPath (const Object& ancestor, const Object& object, std::vector<PathStep>& steps)
{
    steps.clear();

    for (auto* current = &object; current != &ancestor;)
    {
        auto* parent = current->getParent();

        if (parent == nullptr)
            return false;

        PathStep step;
        const auto variableIndex = parent->indexOfVariable (*current);

        if (variableIndex >= 0)
        {
            auto* declaration = parent->getVariableDeclarationAt (variableIndex);

            if (declaration == nullptr || declaration->getName().isEmpty())
                return false;

            step.name = declaration->getName();
        }
        else if (auto* vector = dynamic_cast<const ObjectOwnedVector*> (parent))
        {
            step.kind = PathStep::Kind::element;
            step.index = vector->indexOf (current);

            if (step.index < 0)
                return false;
        }
        else if (auto* pointer = dynamic_cast<const ObjectOwnedPointer*> (parent); pointer != nullptr && pointer->get() == current)
        {
            step.kind = PathStep::Kind::held;
        }
        else
        {
            return false;
        }

        steps.push_back (step);
        current = parent;
    }

    std::reverse (steps.begin(), steps.end());
    return true;
}

/** The object reached from start by the steps, or null when one of them leads nowhere. */
Object* followPath (Object& start, const std::vector<PathStep>& steps)
{
    auto* current = &start;

    for (auto& step : steps)
    {
        switch (step.kind)
        {
            case PathStep::Kind::variable:
                current = current->findVariable (step.name);
                break;

            case PathStep::Kind::element:
            {
                auto* vector = dynamic_cast<ObjectOwnedVector*> (current);
                current = vector != nullptr ? vector->getElement (step.index) : nullptr;
                break;
            }

            case PathStep::Kind::held:
            {
                auto* pointer = dynamic_cast<ObjectOwnedPointer*> (current);
                current = pointer != nullptr ? pointer->get() : nullptr;
                break;
            }
        }

        if (current == nullptr)
            return nullptr;
    }

    return current;
}

} // namespace

//==============================================================================
SelectionAccessorBackup::~SelectionAccessorBackup()
{
    for (auto& entry : copies)
        release (entry.second);
}

void SelectionAccessorBackup::release (Entry& entry)
{
    if (entry.copy != nullptr)
    {
        entry.copy->releaseReference (true);
        entry.copy = nullptr;
    }
}

void SelectionAccessorBackup::add (Object& item, Object& copy)
{
    copy.addReference();

    auto& entry = copies[&item];
    release (entry);
    entry.item = std::make_unique<ObjectWeakPointer> (&item);
    entry.copy = &copy;
}

const Object* SelectionAccessorBackup::getCopy (const Object& item) const
{
    auto found = copies.find (&item);

    if (found == copies.end() || found->second.item->get() != &item)
        return nullptr;

    return found->second.copy;
}

//==============================================================================
SelectionAccessor::SelectionAccessor (ObjectSelection* initialSelection, ObjectSpace* initialSpace)
    : selection (initialSelection), objectSpace (initialSpace)
{
}

SelectionAccessor::~SelectionAccessor() = default;

std::vector<Object*> SelectionAccessor::getItems (Object& object)
{
    std::vector<Object*> items;
    auto* selected = selection.get();

    if (selected != nullptr && selected->getNumSelected() > 1)
    {
        std::vector<PathStep> steps;
        auto* ancestor = selected->findSelectedAncestorOf (object, false);

        if (ancestor != nullptr && buildPath (*ancestor, object, steps))
        {
            for (auto* other : selected->getObjects())
            {
                if (other == nullptr)
                    continue;

                auto* item = followPath (*other, steps);

                // A selection may hold an object twice: it is still edited once.
                if (item != nullptr && item->isEditable()
                     && std::find (items.begin(), items.end(), item) == items.end())
                    items.push_back (item);
            }

            if (! items.empty())
                return items;
        }
    }

    items.push_back (&object);
    return items;
}

juce::String SelectionAccessor::getTransactionName (Object& object, const juce::String& name, size_t numItems)
{
    if (numItems < 2)
        return name;

    auto* selected = selection.get();
    return name + " in " + (selected != nullptr ? selected->getDescription() : object.getName());
}

Object* SelectionAccessor::createBackup (Object& object)
{
    auto backup = std::make_unique<SelectionAccessorBackup>();

    for (auto* item : getItems (object))
        if (auto* copy = item->clone (nullptr))
            backup->add (*item, *copy);

    return backup.release();
}

void SelectionAccessor::assignOne (Object&, const Object& value, Object& item, TransactionScope* builder)
{
    if (builder != nullptr)
        builder->recordObject (item, true);

    value.convertTo (item);
}

void SelectionAccessor::assign (Object& object, const Object& value, const juce::String& name, const Object* backup)
{
    if (! object.isEditable())
        return;

    const auto items = getItems (object);

    if (name.isEmpty())
    {
        Object* scopeObject = &object;

        if (auto* space = objectSpace.get())
            if (auto* root = space->getRoot())
                scopeObject = root;

        const VolatileTransactionScope scope (*scopeObject);

        for (auto* item : items)
            assignOne (object, value, *item, nullptr);

        return;
    }

    const auto transactionName = getTransactionName (object, name, items.size());

    if (backup != nullptr)
    {
        // A backup of another accessor (or made by hand) holds the value of the edited object alone.
        auto* copies = dynamic_cast<const SelectionAccessorBackup*> (backup);

        auto copyOf = [&] (const Object& item) -> const Object*
        {
            if (copies != nullptr)
                return copies->getCopy (item);

            return &item == &object ? backup : nullptr;
        };

        auto* parent = object.getParent();

        if (parent == nullptr || ! parent->isVariableChangeAtomic (object))
        {
            TransactionScope transaction (transactionName, object);

            for (auto* item : items)
            {
                // The intermediate steps of the edit already left the value in place: only the
                // change as a whole remains to be signalled and recorded.
                if (value.equalsSameClass (*item))
                    item->changed();
                else
                    assignOne (object, value, *item, &transaction);

                auto* copy = copyOf (*item);

                if (auto* substitute = item->getSubstitute())
                    transaction.recordChangeFrom (*substitute, copy != nullptr ? *copy : *item);
            }

            return;
        }

        // The parent records changes of these variables as its own: the old values come back without
        // recording, and the change is then recorded as a whole.
        {
            const VolatileTransactionScope scope (object);

            for (auto* item : items)
                if (auto* copy = copyOf (*item))
                    copy->convertTo (*item);
        }
    }

    TransactionScope transaction (transactionName, object);

    for (auto* item : items)
        assignOne (object, value, *item, &transaction);
}

} // namespace zek
