#include "Flox/Menu/Toolbar.h"

namespace flox
{

Toolbar::Toolbar (int position)
    : labelPosition (juce::jlimit ((int) top, (int) right, position))
{
    stack.setParent (this);
}

Toolbar::~Toolbar() = default;

void Toolbar::initializeContent()
{
    if (auto* content = stack.get())
        addChildWidget (*content);
}

void Toolbar::deinitializeContent()
{
    removeAllChildWidgets();
}

void Toolbar::resized()
{
    if (auto* content = stack.get())
        if (auto* component = content->getComponent())
            component->setBounds (getLocalBounds());
}

ToolbarClass::ToolbarClass()
    : CppClassOf ({ "LegacyWidget", false, {},
                    { ZEK_VARIABLE (Toolbar, stack, "OwnedPointer(StackLayout)", false) } })
{
}

} // namespace flox
