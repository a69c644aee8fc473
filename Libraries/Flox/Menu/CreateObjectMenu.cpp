/*
 * Builds a menu of creatable classes in two passes. The first walks the library tree into nested
 * CreatableClassGroup records, keeping the classes that isCreatableUnder accepts and pruning
 * levels that hold nothing. The second walks those records and emits sub-menus, headers or
 * separators, handing each class back to the menu's addClassEntry, so a subclass can change the
 * entries without touching the grouping. The records are not kept between calls.
 */
#include "Flox/Menu/CreateObjectMenu.h"

#include "Flox/Command/CreateCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Utilities/IconPaths.h"

#include <algorithm>

namespace flox
{

bool compareCreatableClasses (zek::Class* a, zek::Class* b)
{
    // Code-point order on purpose: capitals come before every small letter.
    const auto order = a->getName().compare (b->getName());
    // std::less gives unrelated pointers a total order, which the built-in operator does not
    // promise, and std::sort needs a consistent order.
    return order != 0 ? order < 0 : std::less<zek::Class*>() (a, b);
}

bool isCreatableUnder (zek::Class& cls, zek::Object* target, zek::Class* baseClass)
{
    if (cls.isAbstract() || (baseClass != nullptr && ! cls.inheritsFrom (baseClass)))
        return false;

    return cls.getBooleanAttribute ("creatableInteractively", true) && hasRequiredAncestorUnder (cls, target);
}

bool hasRequiredAncestorUnder (zek::Class& cls, zek::Object* target)
{
    if (! cls.hasAttribute ("requiresAncestorOfClass"))
        return true;

    if (target == nullptr)
        return false;

    for (auto* required : cls.getClassValuesAttribute ("requiresAncestorOfClass"))
    {
        if (required == nullptr)
            continue;

        auto* targetClass = target->getClass();

        if ((targetClass != nullptr && targetClass->inheritsFrom (required)) || target->findAncestorOfClass (required) != nullptr)
            return true;
    }

    // A list that is empty or holds only null classes ends here too, so a class with such an
    // attribute is refused under every target.
    return false;
}

void collectCreatableClasses (CreatableClassGroup& group, zek::Library& library, zek::Object* target,
                              zek::Class* baseClass, const juce::String& prefix)
{
    group.library = &library;
    group.name = prefix;

    const auto shortName = library.getLibraryName();

    // With prefix "A", a library "B" makes the name "AB", while a library "x.y" leaves it at "A".
    // The top-level library is looked up without creating it, as it is needed only for this
    // comparison.
    if (! shortName.containsChar ('.') && &library != zek::TopLevelLibrary::getInstanceWithoutCreating())
        group.name << shortName;

    // The name must be complete before this loop, because each level passes it down as the prefix
    // of the next.
    for (int i = 0; i < library.getNumSubLibraries(); ++i)
    {
        if (auto* subLibrary = library.getSubLibrary (i))
        {
            CreatableClassGroup subGroup;
            collectCreatableClasses (subGroup, *subLibrary, target, baseClass, group.name);

            if (! subGroup.isEmpty())
                group.subGroups.push_back (std::move (subGroup));
        }
    }

    for (int i = 0; i < library.getNumClasses(); ++i)
        if (auto* cls = library.getClassAt (i); cls != nullptr && isCreatableUnder (*cls, target, baseClass))
            group.classes.push_back (cls);

    std::sort (group.classes.begin(), group.classes.end(), compareCreatableClasses);

    // A library that only holds one other adds no level of its own.
    if (group.classes.empty() && group.subGroups.size() == 1)
    {
        // Moved into a local first, since assigning to group.subGroups destroys the element being
        // read. The collapse happens at each level on the way back up: in a chain A, B, C with
        // classes only in C, the group of A ends with C's library and classes. A sub-menu made
        // from it is therefore titled after C, while its name stays the one built for A.
        auto only = std::move (group.subGroups.front());
        group.library = only.library;
        group.classes = std::move (only.classes);
        group.subGroups = std::move (only.subGroups);
    }
}

void addCreatableClassGroup (const CreatableClassGroup& group, CreateObjectMenu& menu, ObjectMenuBuilder& builder,
                             bool inSubMenus, bool withHeaders)
{
    for (auto& subGroup : group.subGroups)
    {
        const auto libraryName = subGroup.library != nullptr ? subGroup.library->getLibraryName() : juce::String();

        if (inSubMenus)
            builder.beginSubMenu();
        else if (withHeaders)
            builder.addSectionHeader (libraryName);

        // With headers the levels alternate: inline sections at the top, sub-menus inside them,
        // inline sections again inside those. Without headers the mode of the top level holds all
        // the way down.
        addCreatableClassGroup (subGroup, menu, builder, withHeaders ? ! inSubMenus : inSubMenus, withHeaders);

        if (inSubMenus)
            builder.endSubMenu (libraryName, true, getLibraryMenuItemIconPath (subGroup.library, subGroup.name), nullptr);
        else if (! withHeaders)
            builder.addSeparator();
    }

    if (! inSubMenus && ! group.subGroups.empty() && ! group.classes.empty())
    {
        if (withHeaders)
            builder.addSectionHeader ("Other");
        else
            builder.addSeparator();
    }

    for (auto* cls : group.classes)
        menu.addClassEntry (builder, *cls);
}

//==============================================================================
CreateObjectMenu::CreateObjectMenu() = default;

CreateObjectMenu::CreateObjectMenu (zek::Object* target, zek::Class* base, const juce::String& menuName,
                                    zek::Class* command, bool subMenus, zek::Library* classLibrary, bool headers)
    : ObjectMenu (target, menuName),
      baseClass (base),
      commandClass (command),
      library (classLibrary),
      groupInSubMenus (subMenus),
      sectionHeaders (headers)
{
    // Read only at construction: a target set later does not change the base class. A base class
    // that stays null lets classes of any type through.
    if (baseClass == nullptr && target != nullptr)
        if (auto* targetClass = target->getClass())
            baseClass = targetClass->getClassAttribute ("target", nullptr);
}

juce::String CreateObjectMenu::getName() const
{
    if (name.getValue().isNotEmpty())
        return name.getValue();

    auto& self = const_cast<CreateObjectMenu&> (*this);
    return self.hasTarget() ? self.getTargetName (false) : juce::String();
}

juce::String CreateObjectMenu::getIconPath()
{
    if (iconName.isNotEmpty() || baseClass == nullptr)
        return ObjectMenu::getIconPath();

    if (auto path = getClassMenuItemIconPath (baseClass); path.isNotEmpty())
        return path;

    if (auto path = getClassOverlayIconPath (baseClass); path.isNotEmpty())
        return path;

    return getClassIconPath (baseClass, 0);
}

CreatableClassGroup CreateObjectMenu::collectClasses()
{
    CreatableClassGroup root;
    auto* from = library != nullptr ? library : zek::TopLevelLibrary::getInstance();

    // Without a library the root stays empty and fill adds nothing.
    if (from != nullptr)
        collectCreatableClasses (root, *from, getTarget(), baseClass, {});

    return root;
}

void CreateObjectMenu::fill (ObjectMenuBuilder& builder)
{
    const auto root = collectClasses();
    addCreatableClassGroup (root, *this, builder, groupInSubMenus, sectionHeaders);
}

void CreateObjectMenu::addClassEntry (ObjectMenuBuilder& builder, zek::Class& cls)
{
    auto* command = createCreateCommand (&cls, getTarget(),
                                         commandClass != nullptr ? commandClass : DefaultCreateCommandClass::getInstance());

    if (command == nullptr)
        return;

    // The caption is read before the name is replaced, so the prefix lands in front of the
    // command's own wording: prefix "New" and caption "Slider" give "New Slider".
    if (entryPrefix.isNotEmpty())
        command->name.setValue (entryPrefix + " " + command->getCaption(), zek::Notify::no);

    builder.addCommand (command, false, false);
}

bool CreateObjectMenu::isEmpty()
{
    // Answering takes a full walk of the library tree, so asking first and filling afterwards does
    // that work twice.
    return collectClasses().isEmpty();
}

CreateObjectMenuClass::CreateObjectMenuClass()
    : CppClassOf ({ "ObjectMenu" })
{
}

} // namespace flox
