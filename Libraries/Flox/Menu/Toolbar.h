#pragma once

#include "Flox/Core/CompositeWidget.h"
#include "Flox/Core/StackLayout.h"

namespace flox
{

//==============================================================================
/**
    A row of tool widgets with their labels. Its one variable after those of LegacyWidget is stack
    (OwnedPointer(StackLayout)), the layout that holds the tools (none at first). The labels sit at labelPosition (top 0, left 1, bottom 2,
    right 3), below the tools unless told otherwise.
*/
class Toolbar : public CompositeWidget
{
public:
    enum LabelPosition { top = 0, left = 1, bottom = 2, right = 3 };

    explicit Toolbar (int labelPosition = bottom);
    ~Toolbar() override;

    zek::OwnedPointer<StackLayout> stack;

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
