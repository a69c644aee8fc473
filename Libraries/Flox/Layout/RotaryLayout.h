#pragma once

#include "Flox/Core/VectorLayout.h"
#include "Zek/Atomic/Integer.h"

namespace flox
{

//==============================================================================
/**
    A vector layout that shows one child at a time, the one at visibleWidgetIndex (Integer, -1),
    over the whole layout; the others are hidden. The index is kept inside the list and stored
    back: below 0 it becomes 0, past the end the last child (-1 without children). A widget added
    with notification becomes the visible one. Its sizes are those of the visible child.

    Not editable. Message thread only.
*/
class RotaryLayout : public VectorLayout
{
public:
    RotaryLayout();
    ~RotaryLayout() override;

    /** The child at visibleWidgetIndex, or null. */
    Widget* getVisibleWidget() const;
    /** Brings visibleWidgetIndex into the list (stored with notification), shows the child at it,
        stretched over the layout, and hides the others. */
    void applyVisibleIndex();
    /** visibleWidgetIndex := child's index in the list; nothing when it is not in it. */
    void showChild (Widget& child) override;

    //==============================================================================
    void layoutWidgets() override;
    void widgetAdded (Widget& widget) override;
    void computeDefaultSize (int& width, int& height) override;
    int getSizeDependency() override;
    int getDependentSize (int otherDimension) override;
    /** Only the visible child's default size is this one's. */
    void childDefaultSizeChangedCallback (Widget& child) override;
    void initializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Integer visibleWidgetIndex { -1 };

private:
    bool applyingIndex = false;
};

/** The meta-class "RotaryLayout": base "VectorLayout". */
class RotaryLayoutClass : public zek::CppClassOf<RotaryLayout, RotaryLayoutClass>
{
public:
    RotaryLayoutClass();
};

} // namespace flox
