#pragma once

#include "Flox/Core/CompositeWidget.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    A row of tool widgets with their labels. Its one variable after those of LegacyWidget is stack
    (OwnedPointer(StackLayout)), the layout that holds the tools; it is held untyped here, the stack
    layout being a class of the layouts. The labels sit at labelPosition (top 0, left 1, bottom 2,
    right 3), below the tools unless told otherwise.
*/
class Toolbar : public CompositeWidget
{
public:
    enum LabelPosition { top = 0, left = 1, bottom = 2, right = 3 };

    explicit Toolbar (int labelPosition = bottom);
    ~Toolbar() override;

    zek::ObjectOwnedPointer stack;

    int getLabelPosition() const noexcept   { return labelPosition; }

    void initializeContent() override;
    void deinitializeContent() override;
    void resized() override;

private:
    int labelPosition;
};

/** The meta-class "Toolbar": base "LegacyWidget"; one variable, stack. */
class ToolbarClass : public zek::CppClassOf<Toolbar, ToolbarClass>
{
public:
    ToolbarClass();
};

} // namespace flox
