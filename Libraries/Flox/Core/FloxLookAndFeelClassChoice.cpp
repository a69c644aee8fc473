#include "Flox/Core/FloxLookAndFeel.h"

#include "Zek/Container/Container.h"

// The look-and-feel's choice of the widget classes that show objects.

namespace flox
{

zek::Class* FloxLookAndFeel::getDefaultValueWidgetClass (zek::Object& object)
{
    auto* cls = object.getClass();

    if (cls == nullptr)
        return nullptr;

    if (auto* attributeClass = cls->getClassAttribute ("defaultValueWidget", nullptr))
        return attributeClass;

    return cls->findAssociatedClass ("DefaultWidget");
}

zek::Class* FloxLookAndFeel::getToolbarWidgetClass (zek::Object& object)
{
    auto* cls = object.getClass();
    return cls != nullptr ? cls->findAssociatedClass ("ToolbarWidget") : nullptr;
}

zek::Class* FloxLookAndFeel::getEditorClass (zek::Object& object)
{
    auto* cls = object.getClass();

    if (cls == nullptr)
        return nullptr;

    if (auto* attributeClass = cls->getClassAttribute ("defaultEditor", nullptr))
        return attributeClass;

    if (auto* editorClass = cls->findAssociatedClass ("Editor"))
        return editorClass;

    if (object.getNumVariables() > 0 || dynamic_cast<zek::Container*> (&object) != nullptr)
        return zek::findClass ("VariablesEditor");

    return nullptr;
}

} // namespace flox
