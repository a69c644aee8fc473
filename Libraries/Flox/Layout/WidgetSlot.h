#pragma once

#include "Flox/Core/DecoratorLayout.h"

namespace flox
{

//==============================================================================
/**
    A place for a widget that code puts in at run time (the editor of an owned pointer puts its
    value's editor into one): the content fills the slot, and the slot measures as its content.
    The content belongs to whoever fills the slot, not to the slot's description: it is neither
    exported with the slot's variables nor shown in editors.

    The slot's own component takes no mouse clicks; its children do.

    Message thread only.
*/
class WidgetSlot : public DecoratorLayout
{
public:
    /** A slot holding content (may be null). */
    explicit WidgetSlot (Widget* content = nullptr);
    ~WidgetSlot() override;

    /** Every variable but content. */
    void exportVariable (zek::ObjectExporter& exporter, int index) const override;
    /** False for content; the declared "visible" attribute for the others. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** A new content, while the slot is built: attached, laid out, and the default-size change
        announced. Other variables go to the widget base. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Passes every child's default-size change on to the slot's parent. */
    void childDefaultSizeChangedCallback (Widget& child) override;

    /** The content's default size with its margins and limits; 0 x 0 without content. */
    void computeDefaultSize (int& width, int& height) override;
    /** The content's size dependency; none without content. */
    int getSizeDependency() override;
    /** The content's dependent size; 0 without content. */
    int getDependentSize (int otherDimension) override;

    /** Attaches the content. */
    void initializeContent() override;
    /** The content fills the slot. */
    void resized() override;
};

/** The meta-class "WidgetSlot": base "DecoratorLayout", no variables of its own. */
class WidgetSlotClass : public zek::CppClassOf<WidgetSlot, WidgetSlotClass>
{
public:
    WidgetSlotClass();
};

} // namespace flox
