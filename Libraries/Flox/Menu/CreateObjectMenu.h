#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Core/Library.h"

#include <vector>

namespace flox
{

//==============================================================================
/** The creatable classes of one library and of its sub-libraries, as collectCreatableClasses found
    them: a transient record. */
struct CreatableClassGroup
{
    /** The library the group stands for. */
    zek::Library* library = nullptr;
    /** The names of the libraries from the top down to this one, joined (used for icons). */
    juce::String name;
    /** In the order of the library's sub-libraries; none of them is empty. */
    std::vector<CreatableClassGroup> subGroups;
    /** Sorted by compareCreatableClasses. */
    std::vector<zek::Class*> classes;

    bool isEmpty() const noexcept   { return classes.empty() && subGroups.empty(); }
};

/** Whether a goes before b in a create menu: by friendly name compared by code point (capitals before
    small letters), equal names by address (stable within a run only). */
bool compareCreatableClasses (zek::Class* a, zek::Class* b);

/** Whether target meets cls's "requiresAncestorOfClass" (any target when cls has none): target or one
    of its ancestors is of one of the classes listed. */
bool hasRequiredAncestorUnder (zek::Class& cls, zek::Object* target);

/** Whether cls may be created interactively under target: concrete, derived from baseClass (any class
    without one), its "creatableInteractively" not false, and hasRequiredAncestorUnder. */
bool isCreatableUnder (zek::Class& cls, zek::Object* target, zek::Class* baseClass);

/** Fills group from library: its name is prefix followed by the library's short name (kept out when
    that holds a "." or for the top-level library); sub-libraries become sub-groups (empty ones are
    dropped), the library's own creatable classes are sorted, and a group left with no class and a
    single sub-group takes that sub-group's library, classes and sub-groups (its own name stays). */
void collectCreatableClasses (CreatableClassGroup& group, zek::Library& library, zek::Object* target,
                              zek::Class* baseClass, const juce::String& prefix);

class CreateObjectMenu;

/** Adds group's entries through builder: each sub-group as a sub-menu titled with its library's short
    name (inSubMenus) or inline, after a section header (withHeaders) or closed by a separator; inline
    under headers, the next level down flips to sub-menus. Inline, the group's own classes come after
    the header "Other" (withHeaders) or a separator when it has sub-groups too. Each class goes
    through menu.addClassEntry. */
void addCreatableClassGroup (const CreatableClassGroup& group, CreateObjectMenu& menu, ObjectMenuBuilder& builder,
                             bool inSubMenus, bool withHeaders);

//==============================================================================
/**
    A menu offering one create command per registered class that derives from the base class and may be
    created interactively under the target, grouped by the library that registers it (sub-menus named
    after the libraries by default). The class tree is collected afresh at every fill, so classes of
    libraries loaded later show the next time.

    Members (not reflected): entryPrefix (each entry reads prefix + " " + caption when not empty), the
    base class, the command class (DefaultCreateCommand by default), the library (null: the top-level
    library), groupInSubMenus (true) and sectionHeaders (false). Message thread only.
*/
class CreateObjectMenu : public ObjectMenu
{
public:
    CreateObjectMenu();
    /** A null baseClass with a target takes the class attribute "target" of the target's class (the
        element class of an owned vector). A null commandClass means DefaultCreateCommand. */
    CreateObjectMenu (zek::Object* target, zek::Class* baseClass, const juce::String& name,
                      zek::Class* commandClass = nullptr, bool groupInSubMenus = true,
                      zek::Library* library = nullptr, bool sectionHeaders = false);

    /** The name when not empty, else the target's name without its parent (empty without target). */
    juce::String getName() const override;
    /** The icon name when set; without base class, the rule of ObjectMenu; else the first of the base
        class's "MenuItems", "Class/Overlay" and class icons found. */
    juce::String getIconPath() override;

    void fill (ObjectMenuBuilder& builder) override;

    /** Adds the create command of cls for the target (none for a secret or deprecated class unless
        Ctrl and Alt are held), its caption prefixed with the entry prefix when there is one. */
    virtual void addClassEntry (ObjectMenuBuilder& builder, zek::Class& cls);

    /** Whether the menu would offer no class at all. */
    bool isEmpty();

    /** The class tree a fill lays out. */
    CreatableClassGroup collectClasses();

    juce::String entryPrefix;
    zek::Class* baseClass = nullptr;
    zek::Class* commandClass = nullptr;
    zek::Library* library = nullptr;
    bool groupInSubMenus = true;
    bool sectionHeaders = false;
};

/** The meta-class "CreateObjectMenu": base "ObjectMenu", concrete. */
class CreateObjectMenuClass : public zek::CppClassOf<CreateObjectMenu, CreateObjectMenuClass>
{
public:
    CreateObjectMenuClass();
};

} // namespace flox
