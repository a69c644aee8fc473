/*
 * Builds the settings record of an output window and describes it to the object model. The
 * constructor sets the starting values and makes the record the parent of its variables; the
 * meta-class lists the same variables with their type names and declared defaults. A new setting
 * has to be added in both places.
 */
#include "Graphics/Type/GraphicsWindowConfiguration.h"

namespace graphics
{

GraphicsWindowConfiguration::GraphicsWindowConfiguration()
    : NameableObject (GraphicsWindowConfigurationClass::getInstance(), juce::String()),
      verticalSynchronization (VerticalSynchronizationInterval::active),
      enableOutput (false),
      restoreOutputAtBoot (false),
      ejectMouseCursor (false),
      topMost (true)
{
    // The list type is spelled out because the members have different classes, from which no
    // common pointer type would be deduced. The order is that of the meta-class below.
    for (auto* variable : std::initializer_list<zek::Object*> { &graphicsCard, &verticalSynchronization, &bounds,
                                                               &enableOutput, &restoreOutputAtBoot,
                                                               &graphicsDeviceParameters, &ejectMouseCursor, &topMost,
                                                               &parentWindow })
        variable->setParent (this);
}

bool GraphicsWindowConfiguration::isVariableEditable (const zek::Object& variable,
                                                      zek::VariableDependenciesDeclarator& declarator) const
{
    // Compares addresses, so only this object's own bounds is refused, not another rectangle with
    // equal values. The declarator is left untouched in this case.
    if (&variable == &bounds)
        return false;

    return NameableObject::isVariableEditable (variable, declarator);
}

// enableOutput has no declared default, unlike the other three switches, which declare true.
GraphicsWindowConfigurationClass::GraphicsWindowConfigurationClass()
    : CppClassOf ({ "NameableObject", false, {},
                    { ZEK_VARIABLE (GraphicsWindowConfiguration, graphicsCard, "GraphicsCardChoice", false),
                      ZEK_VARIABLE (GraphicsWindowConfiguration, verticalSynchronization, "VerticalSynchronizationInterval", false),
                      ZEK_VARIABLE (GraphicsWindowConfiguration, bounds, "PixelRectangle", false,
                                    { { "default", "{ size={width=1, height=1} }" } }),
                      ZEK_VARIABLE (GraphicsWindowConfiguration, enableOutput, "Boolean", false),
                      ZEK_VARIABLE (GraphicsWindowConfiguration, restoreOutputAtBoot, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (GraphicsWindowConfiguration, graphicsDeviceParameters, "GraphicsDeviceParameters", false),
                      ZEK_VARIABLE (GraphicsWindowConfiguration, ejectMouseCursor, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (GraphicsWindowConfiguration, topMost, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (GraphicsWindowConfiguration, parentWindow, "NativeHandle", true, { { "visible", "false" } }) } })
{
}

} // namespace graphics
