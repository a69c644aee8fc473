#include "Flox/Layout/FixedLayout.h"

namespace flox
{

FixedLayout::FixedLayout()
{
    setInterceptsMouseClicks (false, true);
}

FixedLayout::~FixedLayout() = default;

void FixedLayout::updateChildComponents()
{
    for (auto* element : widgets.getElements())
    {
        if (auto* widget = dynamic_cast<Widget*> (element))
        {
            auto* component = widget->getComponent();

            if (component == nullptr || component->getParentComponent() != this)
                addChildWidget (*widget);
        }
    }
}

FixedLayoutClass::FixedLayoutClass()
    : CppClassOf ({ "VectorLayout", false })
{
}

} // namespace flox
