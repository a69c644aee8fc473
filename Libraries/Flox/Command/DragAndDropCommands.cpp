/*
 * Keeps one instance of each drag-and-drop command class to question about a drop, and makes fresh
 * commands for the drops that are carried out. canDrop stops at the first instance that applies;
 * createApplicableCommands goes through them all, then removes the overridden ones. The free
 * function performDrop filters that list, lets the user choose if several remain, and runs one
 * command. The process-wide slot finds the registry, while a separate holder owns it until
 * takeOwnership moves it out.
 */
#include "Flox/Command/DragAndDropCommands.h"

#include "Flox/Core/Widget.h"
#include "Zek/Core/ProcessSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

namespace
{
    zek::ProcessSingleton<DragAndDropCommands>& dropCommandsSlot()
    {
        static zek::ProcessSingleton<DragAndDropCommands> slot;
        return slot;
    }

    /** Owns the registry until the command library hands it over, so that one nobody took is freed
        at exit. Guarded by the slot's lock. */
    std::unique_ptr<DragAndDropCommands>& unownedDropCommands()
    {
        static std::unique_ptr<DragAndDropCommands> holder;
        return holder;
    }

    // The named class covers its subclasses too: naming a base overrides every command class
    // derived from it, except the overriding class itself.
    bool overrides (zek::Class* overriding, zek::Class* overridden)
    {
        if (overriding == nullptr || overridden == nullptr || overriding == overridden)
            return false;

        for (auto* named : overriding->getClassValuesAttribute ("overrides"))
            if (named != nullptr && overridden->inheritsFrom (named))
                return true;

        return false;
    }

    int showChoiceMenuModally (juce::PopupMenu& menu)
    {
        if (DragAndDropCommands::showChoiceMenu)
            return DragAndDropCommands::showChoiceMenu (menu);

        return menu.showMenu (juce::PopupMenu::Options().withMousePosition());
    }

    constexpr juce::uint32 secretEntryColour = 0xffffa500;
}

DragAndDropCommands::DragAndDropCommands() : AutoDeclaredSingletons ("DragAndDropCommand")
{
}

DragAndDropCommands::~DragAndDropCommands()
{
    // Clears the drop handler only if it is this registry, so that another handler installed since
    // then stays.
    if (DropHandler::getInstance() == this)
        DropHandler::setInstance (nullptr);

    // The exchange empties the slot only if it still holds this object. It needs a variable of its
    // own because a failed exchange writes the slot's value into it.
    auto* self = this;
    dropCommandsSlot().instance.compare_exchange_strong (self, nullptr);
}

DragAndDropCommands* DragAndDropCommands::getInstance()
{
    return dropCommandsSlot().getOrCreate ([]
    {
        auto created = std::make_unique<DragAndDropCommands>();
        auto* registry = created.get();
        unownedDropCommands() = std::move (created);
        return registry;
    });
}

DragAndDropCommands* DragAndDropCommands::getInstanceWithoutCreating() noexcept
{
    return dropCommandsSlot().get();
}

std::unique_ptr<DragAndDropCommands> DragAndDropCommands::takeOwnership()
{
    // Makes sure that a registry exists before the holder is emptied. On a second call the holder
    // is already empty, so the result is null.
    getInstance();

    const juce::ScopedLock sl (dropCommandsSlot().lock);
    return std::move (unownedDropCommands());
}

bool DragAndDropCommands::canDrop (zek::ObjectSelection& selection, int flags, zek::Object* target,
                                   zek::Object* precedingObject, Widget* targetWidget)
{
    for (int i = 0; i < getNumInstances(); ++i)
        if (auto* command = dynamic_cast<DragAndDropCommand*> (getInstanceAt (i)))
            if (command->isApplicable (selection, flags, target, precedingObject, targetWidget))
                return true;

    return false;
}

DragAndDropCommandList DragAndDropCommands::createApplicableCommands (zek::ObjectSelection& selection, int flags, zek::Object* target,
                                                                     zek::Object* precedingObject, Widget* targetWidget)
{
    DragAndDropCommandList candidates;

    for (int i = 0; i < getNumInstances(); ++i)
    {
        auto* instance = dynamic_cast<DragAndDropCommand*> (getInstanceAt (i));

        if (instance == nullptr || ! instance->isApplicable (selection, flags, target, precedingObject, targetWidget))
            continue;

        // The registered instance only answers questions; the drop's values go into a new object
        // of the same class.
        auto* made = instance->getClass()->createObject();
        auto* command = dynamic_cast<DragAndDropCommand*> (made);

        if (command == nullptr)
        {
            if (made != nullptr)
                made->destroy();

            continue;
        }

        // This reference is the one that the list's deleter releases, so each command in the list
        // must be given exactly one.
        command->addReference();
        candidates.emplace_back (command);
        command->initialize (selection, flags, target, precedingObject, targetWidget);
    }

    // Decided for every candidate before any is dropped: a dropped one may still override others.
    std::vector<bool> overridden;

    // If C overrides B and B overrides A, only C survives. The loop must end before the moves
    // below, which leave null pointers in candidates.
    for (auto& candidate : candidates)
        overridden.push_back (std::any_of (candidates.begin(), candidates.end(), [&candidate] (auto& other)
        {
            return other != candidate && overrides (other->getClass(), candidate->getClass());
        }));

    DragAndDropCommandList survivors;

    for (size_t i = 0; i < candidates.size(); ++i)
        if (! overridden[i])
            survivors.push_back (std::move (candidates[i]));

    return survivors;
}

bool DragAndDropCommands::canDrop (const DropRequest& request)
{
    // The modifier keys are read at each call, so pressing Ctrl during a drag can change the
    // answer.
    return canDrop (request.objects, juce::ModifierKeys::currentModifiers.getRawFlags(), &request.target,
                    request.neighbour, request.context);
}

bool DragAndDropCommands::performDrop (const DropRequest& request)
{
    // The qualification is needed: inside the class, the member performDrop hides the free
    // function.
    return flox::performDrop (*this, request.objects, juce::ModifierKeys::currentModifiers.getRawFlags(),
                              &request.target, request.neighbour, request.context);
}

//==============================================================================
bool performDrop (DragAndDropCommands& registry, zek::ObjectSelection& selection, int flags, zek::Object* target,
                  zek::Object* precedingObject, Widget* targetWidget)
{
    auto commands = registry.createApplicableCommands (selection, flags, target, precedingObject, targetWidget);

    // 6 is Ctrl (2) plus Alt (4), and both bits must be set. Flags of 22 keep the secret commands,
    // as 22 & 6 is 6; flags of 18 remove them, as 18 & 6 is 2.
    if ((flags & 6) != 6)
        commands.erase (std::remove_if (commands.begin(), commands.end(), [] (auto& c) { return c->isSecret(); }),
                        commands.end());

    if (commands.empty())
        return false;

    // Held weakly because the widget may be deleted while the menu is open or by the command that
    // runs.
    zek::ObjectWeakPointer widgetPointer (targetWidget);

    if (commands.size() == 1)
    {
        commands.front()->run (targetWidget);
    }
    else
    {
        juce::PopupMenu menu;

        for (size_t i = 0; i < commands.size(); ++i)
        {
            // Identifiers start at 1 since 0 means that nothing was picked: picking 2 runs
            // commands[1].
            const auto id = (int) i + 1;
            const auto text = commands[i]->getCaption();

            if (commands[i]->isSecret())
                menu.addColouredItem (id, text, juce::Colour (secretEntryColour));
            else
                menu.addItem (id, text);
        }

        const auto chosen = showChoiceMenuModally (menu);

        if (chosen > 0 && chosen <= (int) commands.size())
            commands[(size_t) chosen - 1]->run (dynamic_cast<Widget*> (widgetPointer.get()));
    }

    // Releases the commands before the focus moves, including those that were not picked.
    commands.clear();

    if (auto* widget = dynamic_cast<Widget*> (widgetPointer.get()))
        if (auto* component = widget->getComponent())
            component->grabKeyboardFocus();

    // Also reached when the menu is dismissed: the drop counts as handled once a command was
    // offered.
    return true;
}

} // namespace flox
