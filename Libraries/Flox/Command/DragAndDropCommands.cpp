#include "Flox/Command/DragAndDropCommands.h"

#include "Flox/Command/DragAndDropCommand.h"
#include "Flox/Core/Widget.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace flox
{

namespace
{
    struct ReleaseDropCommand
    {
        void operator() (DragAndDropCommand* command) const     { command->releaseReference(); }
    };

    using HeldDropCommand = std::unique_ptr<DragAndDropCommand, ReleaseDropCommand>;

    /** One command of each listed class that accepts the drop, in the list's order. */
    std::vector<HeldDropCommand> commandsAcceptingDrop (const juce::StringArray& classNames, const DropRequest& request)
    {
        std::vector<HeldDropCommand> commands;

        for (auto& name : classNames)
        {
            auto* cls = zek::findClass (name);
            auto* created = cls != nullptr ? cls->createObject() : nullptr;

            if (created == nullptr)
                continue;

            created->addReference();
            auto* command = dynamic_cast<DragAndDropCommand*> (created);

            if (command == nullptr)
            {
                created->releaseReference();
                continue;
            }

            HeldDropCommand held (command);

            if (command->acceptsDrop (request))
                commands.push_back (std::move (held));
        }

        return commands;
    }

    /** A drop waiting for the user's choice: what it was about, held weakly. */
    struct PendingDrop
    {
        zek::ObjectSelection objects;
        int kind = 0;
        zek::ObjectWeakPointer target, neighbour, context;
        juce::StringArray classNames;
    };
}

DragAndDropCommands& DragAndDropCommands::getInstance()
{
    static DragAndDropCommands commands;
    return commands;
}

void DragAndDropCommands::addCommandClass (const juce::String& className)
{
    classNames.addIfNotAlreadyThere (className);
}

void DragAndDropCommands::removeCommandClass (const juce::String& className)
{
    classNames.removeString (className);
}

bool DragAndDropCommands::canDrop (zek::ObjectSelection& objects, int kind, zek::Object& target, zek::Object* neighbour, Widget* context)
{
    return canDrop (DropRequest { objects, kind, target, neighbour, context });
}

bool DragAndDropCommands::canDrop (const DropRequest& request)
{
    return ! commandsAcceptingDrop (classNames, request).empty();
}

bool DragAndDropCommands::performDrop (const DropRequest& request)
{
    auto commands = commandsAcceptingDrop (classNames, request);

    if (commands.empty())
        return false;

    if (commands.size() == 1)
        return commands.front()->performDrop (request);

    auto pending = std::make_shared<PendingDrop>();
    pending->kind = request.kind;
    pending->target.set (&request.target, false);
    pending->neighbour.set (request.neighbour, false);
    pending->context.set (request.context, false);

    for (int i = 0; i < request.objects.getNumSelected(); ++i)
        pending->objects.add (request.objects.get (i), false);

    juce::PopupMenu menu;

    for (size_t i = 0; i < commands.size(); ++i)
    {
        auto* cls = commands[i]->getClass();
        pending->classNames.add (cls->getClassExpressionText());
        menu.addItem ((int) i + 1, cls->getName());
    }

    // The user's choice comes later: the drop is asked again then, as its objects may have gone.
    menu.showMenuAsync (juce::PopupMenu::Options(), [pending] (int chosen)
    {
        auto* target = pending->target.get();

        if (chosen <= 0 || target == nullptr)
            return;

        DropRequest later { pending->objects, pending->kind, *target, pending->neighbour.get(),
                            dynamic_cast<Widget*> (pending->context.get()) };
        auto again = commandsAcceptingDrop (juce::StringArray (pending->classNames[chosen - 1]), later);

        if (! again.empty())
            again.front()->performDrop (later);
    });

    return true;
}

} // namespace flox
