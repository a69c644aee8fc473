#pragma once

#include "Flox/Utilities/TreeStructuredComboBoxBasedValueWidget.h"
#include "Zek/Atomic/ClassObject.h"

#include <vector>

namespace flox
{

//==============================================================================
/**
    The default editor of a class value (zek::ClassObject): a drop-down list of the classes the value
    may name, by name, grouped into sub-menus at "/" by the tree combo box. Entry i of the class list
    is item ID i + 1.

    The target's variable declaration shapes the list with two attributes: "baseClass" (a class;
    only the classes that inherit from it are offered, itself included; without it every class
    of the object model) and "acceptAbstractClasses" (Boolean, true; false leaves abstract classes
    out). The classes are those of the top-level library tree, in its order, collected afresh at
    every refresh (shown, target changed, every popup), so that the classes of a library loaded
    later are offered.

    The box shows the named class's name ("<Invalid>" when the value names none), its item selected
    when it is in the list. A pick names that class in the target, through the target's accessor, as
    one undoable step "Set <name> to <class name>"; the box's own refresh never writes the target.

    No variables of its own: prefixSeparators and italic stay "/" and false. The focus outline is
    drawn (paintRectangleWhenFocused). Message thread only.
*/
class ClassObjectDefaultWidget : public TreeStructuredComboBoxBasedValueWidget<zek::ClassObject>
{
public:
    ClassObjectDefaultWidget();

    /** The classes behind the items, as the last refresh collected them. */
    const std::vector<zek::Class*>& getClassList() const noexcept     { return classes; }

    /** Collects the classes, refills the box when its items differ from their names, and shows the
        target's class. Nothing without a box or without a target. */
    void refreshItems() override;
    /** The pick: the target names the class of the picked item; nothing while no item is picked. */
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    /** A repointed target: the list is rebuilt for it. */
    void updateTarget() override;

private:
    std::vector<zek::Class*> classes;
    bool refreshing = false;
};

/** The meta-class "ClassObjectDefaultWidget": base "ValueWidget(ClassObject)", concrete; no variables. */
class ClassObjectDefaultWidgetClass : public zek::CppClassOf<ClassObjectDefaultWidget, ClassObjectDefaultWidgetClass>
{
public:
    ClassObjectDefaultWidgetClass();
};

} // namespace flox
