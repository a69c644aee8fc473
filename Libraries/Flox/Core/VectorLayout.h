#pragma once

#include "Flox/Core/CompositeWidget.h"
#include "Flox/Core/VectorLayoutInterface.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace flox
{

//==============================================================================
/**
    The base of the layouts that arrange a list of child widgets, held in the variable widgets
    (OwnedVector(Widget)). While the layout is initialized, the components of its children follow the
    list: a widget added to it is initialized and its component added, a widget taken out of it
    leaves. layoutWidgets() places them; subclasses decide how.

    Message thread only.
*/
class VectorLayout : public CompositeWidget,
                     public VectorLayoutInterface
{
public:
    VectorLayout();
    ~VectorLayout() override;

    /** Appends widget to the list (the list owns it from now on); null does nothing. */
    void addWidget (Widget* widget, bool notify);
    /** Empties the list (with notification); the widgets go unless something else holds them. */
    void clearWidgets();
    int getNumWidgets() const noexcept          { return widgets.getNumElements(); }
    /** The widget at index, or null. */
    Widget* getWidget (int index) const;
    /** Takes widget out of the list (with notification); nothing when it is not in it. */
    void removeWidget (Widget& widget) override;

    /** True when the widget's nearest ancestor widget is a vector layout. */
    static bool isInVectorLayout (const Widget& widget);

    /** Places the children inside the component; nothing here. */
    virtual void layoutWidgets() {}

    //==============================================================================
    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void resized() override;

    zek::OwnedVector<Widget> widgets;

private:
    /** Makes the child components those of the listed widgets, then places them. */
    void synchronizeChildren();
};

/** The meta-class "VectorLayout": abstract, base "CompositeWidget". */
class VectorLayoutClass : public zek::CppClassOf<VectorLayout, VectorLayoutClass>
{
public:
    VectorLayoutClass();
};

} // namespace flox
