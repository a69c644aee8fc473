/*
 * Picks classes at run time from the class registry, so an answer depends on which libraries are
 * registered when the call is made. Questions about one object start from its meta-class and go
 * from specific to general: an attribute or a class named after the object's own, then a generic
 * class from a hook. Questions that return a list filter either fixed names or the concrete
 * value-widget classes of the library tree. The hooks are the only shared state, and nothing is
 * cached.
 */
#include "Flox/Core/FloxLookAndFeel.h"

#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Container/Container.h"
#include "Zek/Core/Library.h"

// The look-and-feel's choice of the classes that show, edit, list and offer objects.

namespace flox
{

namespace
{
    bool isContainerObject (zek::Object& object)
    {
        return dynamic_cast<zek::Container*> (&object) != nullptr;
    }

    /** The attribute of the object's declaration when the declaration has it, else the class's. */
    zek::Class* declaredOrClassAttribute (zek::Object& object, zek::Class& cls, const char* name)
    {
        return cls.getClassAttribute (object.getDeclaration(), name, nullptr);
    }

    /** The registered classes of names, in that order, leaving out those that are not registered. */
    std::vector<zek::Class*> registeredClassesNamed (std::initializer_list<const char*> names)
    {
        std::vector<zek::Class*> classes;

        for (auto* name : names)
            if (auto* cls = zek::findClass (name))
                classes.push_back (cls);

        return classes;
    }

    /** The concrete value-widget classes of the library tree, in its order. */
    std::vector<zek::Class*> concreteValueWidgetClasses()
    {
        std::vector<zek::Class*> classes;
        // Asks for the tree without creating it, so a mere query has no side effect; with no tree
        // or no base class the list is empty.
        auto* base = ObjectValueWidgetClass::getInstance();
        auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating();

        if (base != nullptr && topLevel != nullptr)
            topLevel->collectClasses (base, true, classes);

        return classes;
    }

    // One match is enough. An empty list gives false, so a required-ancestor attribute that names
    // no class refuses every object.
    bool hasAncestorOfOneOf (zek::Object& object, const std::vector<zek::Class*>& classes)
    {
        for (auto* cls : classes)
            if (object.findAncestorOfClass (cls) != nullptr)
                return true;

        return false;
    }

    // Goes by declared classes, not current values: a variable declared of a base of required does
    // not count, even while it holds an object of the required class.
    bool hasVariableDeclaredOf (zek::Class& objectClass, zek::Class* required)
    {
        for (int i = 0; i < objectClass.getNumVariables(); ++i)
            if (auto* declaration = objectClass.getVariableDeclarationAt (i))
                if (auto* declared = declaration->getDeclaredClass())
                    if (declared->inheritsFrom (required))
                        return true;

        return false;
    }
}

//==============================================================================
zek::Class* FloxLookAndFeel::getDefaultValueWidgetClass (zek::Object& object)
{
    auto* cls = object.getClass();

    if (cls == nullptr)
        return nullptr;

    if (auto* attributeClass = declaredOrClassAttribute (object, *cls, "defaultValueWidget"))
        return attributeClass;

    // The search climbs the bases: a FontChoice tries "FontChoiceDefaultWidget", then
    // "ConfigurableStringDefaultWidget", and so on.
    return cls->findAssociatedClass ("DefaultWidget");
}

zek::Class* FloxLookAndFeel::getToolbarWidgetClass (zek::Object& object)
{
    auto* cls = object.getClass();
    return cls != nullptr ? cls->findAssociatedClass ("ToolbarWidget") : nullptr;
}

zek::Hook<zek::Class* ()> FloxLookAndFeel::variablesEditorClass;
zek::Hook<zek::Class* ()> FloxLookAndFeel::objectTableRowClass;
zek::Hook<zek::Class* ()> FloxLookAndFeel::variableTableRowClass;

zek::Class* FloxLookAndFeel::getDefaultEditorClass (zek::Object& object)
{
    auto* cls = object.getClass();

    if (cls == nullptr)
        return nullptr;

    if (auto* attributeClass = declaredOrClassAttribute (object, *cls, "defaultEditor"))
        return attributeClass;

    if (auto* editorClass = cls->findAssociatedClass ("Editor"))
        return editorClass;

    // A container gets the variables editor even with no variables. While the hook is not
    // installed the answer is null.
    if (object.getNumVariables() > 0 || isContainerObject (object))
        return variablesEditorClass.callOr (nullptr);

    return nullptr;
}

zek::Class* FloxLookAndFeel::getTableRowClass (zek::Object& object)
{
    auto* cls = object.getClass();

    if (cls == nullptr)
        return nullptr;

    // The null test below must come first: without an installed hook callOr also gives null, and a
    // missing row class would then pass for the generic one.
    auto* rowClass = cls->findAssociatedClass ("TableRow");

    // The generic row, reached through a base class, shows the object as a variable.
    if (rowClass != nullptr && rowClass == objectTableRowClass.callOr (nullptr))
        return getVariableTableRowClass (object);

    return rowClass;
}

zek::Class* FloxLookAndFeel::getVariableTableRowClass (zek::Object& object)
{
    auto* cls = object.getClass();

    if (cls == nullptr)
        return nullptr;

    // The generic class is fetched first because the name search can climb to it through a base,
    // and such a hit must not count as a specific row.
    auto* genericClass = variableTableRowClass.callOr (nullptr);
    auto* rowClass = cls->findAssociatedClass ("VariableTableRow");

    if (rowClass != nullptr && rowClass != genericClass && ! rowClass->isAbstract())
        return rowClass;

    if (! isContainerObject (object))
        return genericClass;

    // Asks for the name directly rather than through getTableRowClass, which calls back here when
    // it finds the generic object row and would recurse without end.
    return cls->findAssociatedClass ("TableRow");
}

zek::Class* FloxLookAndFeel::getMenuClass (zek::Object& object)
{
    auto* cls = object.getClass();

    if (cls == nullptr)
        return nullptr;

    auto* menuClass = cls->findAssociatedClass ("Menu");
    // An abstract match ends the search with null; no concrete menu of a further base is tried.
    return menuClass != nullptr && ! menuClass->isAbstract() ? menuClass : nullptr;
}

zek::Class* FloxLookAndFeel::getContextMenuClass (Widget&)
{
    return nullptr;
}

std::vector<zek::Class*> FloxLookAndFeel::getStaticWidgetClasses()
{
    // Classes are looked up by name, so a renamed class drops out of the list without an error.
    return registeredClassesNamed ({ "EmptyPanelWidget", "GradientWidget", "LogoWidget", "GripWidget", "ImageWidget",
                                     "LabelWidget", "SpacerWidget", "ToolbarSeparator", "TableRowResizerWidget" });
}

std::vector<zek::Class*> FloxLookAndFeel::getLayoutClasses()
{
    return registeredClassesNamed ({ "WidgetSlot", "FixedLayout", "StackLayout", "AutoFoldingStackLayout", "RotaryLayout",
                                     "TabbedLayout", "SplitLayout", "GroupLayout", "LabelLayout", "WidgetOverlay",
                                     "ViewportLayout", "ButtonPopupLayout", "ToolsAndContentLayout",
                                     "DirectionalButtonsLayout", "WeakPointerContextualEditor" });
}

std::vector<zek::Class*> FloxLookAndFeel::getNullTargetWidgetClasses()
{
    std::vector<zek::Class*> classes;

    for (auto* cls : concreteValueWidgetClasses())
        if (cls->getBooleanAttribute ("handlesNullTarget", false))
            classes.push_back (cls);

    return classes;
}

std::vector<zek::Class*> FloxLookAndFeel::getCreatableValueWidgetClasses (zek::Object& object)
{
    std::vector<zek::Class*> classes;
    // Depends only on the object, so it is worked out once before the loop.
    const bool hasDefaultWidget = getDefaultValueWidgetClass (object) != nullptr;

    for (auto* cls : concreteValueWidgetClasses())
    {
        // Creatable unless the class opts out, whereas "handlesNullTarget" has to be opted into.
        if (! cls->getBooleanAttribute ("creatableInteractively", true))
            continue;

        // Only the attribute's presence counts; its value is not read.
        if (cls->hasAttribute ("requiresDefaultValueWidget") && ! hasDefaultWidget)
            continue;

        if (acceptsTarget (*cls, object))
            classes.push_back (cls);
    }

    return classes;
}

// Every condition present must hold, so a widget class with none of these attributes accepts any
// object that has a class.
bool FloxLookAndFeel::acceptsTarget (zek::Class& widgetClass, zek::Object& object)
{
    auto* objectClass = object.getClass();

    if (objectClass == nullptr)
        return false;

    if (auto* target = widgetClass.getClassAttribute ("target", nullptr))
        if (! objectClass->inheritsFrom (target))
            return false;

    // Asks the object itself, not its class, so inheritance is not what decides here.
    if (auto* convertible = widgetClass.getClassAttribute ("mustBeConvertibleTo", nullptr))
        if (! object.isConvertibleToClass (convertible))
            return false;

    // The presence test keeps a missing attribute, which sets no condition, apart from an empty
    // list, which refuses everything.
    if (widgetClass.hasAttribute ("requiresAncestorOfClass")
         && ! hasAncestorOfOneOf (object, widgetClass.getClassValuesAttribute ("requiresAncestorOfClass")))
        return false;

    if (auto* variableClass = widgetClass.getClassAttribute ("requiresVariableOfClass", nullptr))
        if (! hasVariableDeclaredOf (*objectClass, variableClass))
            return false;

    if (widgetClass.hasAttribute ("requiresVariables") && objectClass->getNumVariables() == 0)
        return false;

    return true;
}

} // namespace flox
