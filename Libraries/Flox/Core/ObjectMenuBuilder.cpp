#include "Flox/Core/ObjectMenuBuilder.h"

namespace flox
{

struct ObjectMenuBuilder::Entry
{
    enum class Kind { command, separator, subMenu };

    Kind kind = Kind::separator;
    int commandIndex = -1;
    juce::String title;
    std::vector<Entry> children;
};

struct ObjectMenuBuilder::Shared
{
    struct Release
    {
        void operator() (ObjectCommand* command) const  { command->releaseReference(); }
    };

    std::vector<std::unique_ptr<ObjectCommand, Release>> commands;
};

namespace
{
    juce::String menuCaptionOf (ObjectCommand& command)
    {
        auto* cls = command.getClass();

        if (cls == nullptr)
            return {};

        return cls->getStringAttribute ("shortDescription", cls->getName());
    }
}

ObjectMenuBuilder::ObjectMenuBuilder()
    : shared (std::make_shared<Shared>())
{
}

ObjectMenuBuilder::ObjectMenuBuilder (std::shared_ptr<Shared> commands)
    : shared (std::move (commands))
{
}

ObjectMenuBuilder::~ObjectMenuBuilder() = default;

void ObjectMenuBuilder::addCommand (ObjectCommand* command, bool separatorBefore, bool hidden)
{
    if (command == nullptr)
        return;

    command->addReference();

    if (hidden && ! areSecretModifiersDown())
    {
        command->releaseReference();
        return;
    }

    shared->commands.emplace_back (command);

    if (separatorBefore)
        addSeparator();

    Entry entry;
    entry.kind = Entry::Kind::command;
    entry.commandIndex = (int) shared->commands.size() - 1;
    entries.push_back (std::move (entry));
}

void ObjectMenuBuilder::addMenu (ObjectMenu* menu, bool inlined, bool separatorBefore)
{
    if (menu == nullptr)
        return;

    if (separatorBefore)
        addSeparator();

    if (inlined)
    {
        menu->addEntries (*this);
        return;
    }

    ObjectMenuBuilder sub (shared);
    menu->addEntries (sub);

    Entry entry;
    entry.kind = Entry::Kind::subMenu;
    entry.title = menu->getName();
    entry.children = std::move (sub.entries);
    entries.push_back (std::move (entry));
}

void ObjectMenuBuilder::addSeparator()
{
    if (entries.empty() || entries.back().kind == Entry::Kind::separator)
        return;

    entries.push_back (Entry());
}

bool ObjectMenuBuilder::isEmpty() const noexcept
{
    return entries.empty();
}

int ObjectMenuBuilder::getNumCommands() const noexcept
{
    return (int) shared->commands.size();
}

ObjectCommand* ObjectMenuBuilder::getCommand (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, getNumCommands()) ? shared->commands[(size_t) index].get() : nullptr;
}

juce::PopupMenu ObjectMenuBuilder::createPopupMenu() const
{
    return buildMenu (entries);
}

juce::PopupMenu ObjectMenuBuilder::buildMenu (const std::vector<Entry>& list) const
{
    juce::PopupMenu menu;

    for (auto& entry : list)
    {
        switch (entry.kind)
        {
            case Entry::Kind::separator:
                menu.addSeparator();
                break;

            case Entry::Kind::subMenu:
                menu.addSubMenu (entry.title, buildMenu (entry.children));
                break;

            case Entry::Kind::command:
            {
                auto& command = *shared->commands[(size_t) entry.commandIndex];
                command.updateState();
                menu.addItem (entry.commandIndex + 1, menuCaptionOf (command), command.canExecute(),
                              command.isTickable() && command.ticked.getValue());
                break;
            }
        }
    }

    return menu;
}

bool ObjectMenuBuilder::runChosenItem (int itemIdentifier)
{
    auto* command = getCommand (itemIdentifier - 1);
    return command != nullptr && command->executeIfPossible();
}

} // namespace flox
