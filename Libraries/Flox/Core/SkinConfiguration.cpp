#include "Flox/Core/SkinConfiguration.h"

namespace flox
{

namespace
{
    // Single-precision values of the default skin's components, widened to double: the constructor
    // and the declared defaults must give the very same numbers.
    constexpr double grey77  = 0.301960796;    // 77 / 255
    constexpr double grey130 = 0.509803951;    // 130 / 255
    constexpr double grey170 = 0.666666687;    // 170 / 255
    constexpr double c171    = 0.670588255;    // 171 / 255
    constexpr double c218    = 0.854901969;    // 218 / 255
    constexpr double alpha04 = 0.400000006;    // 0.4
}

SkinConfiguration::SkinConfiguration()
    : colorizeTransportWithItsState (true),
      noIconBackgrounds (false),
      fontChoice ("Verdana"),
      fixedFontChoice ("Lucida Console"),
      background (grey77, grey77, grey77, 1.0),
      trackBack (grey77, grey77, grey77, 1.0),
      menuBack (grey130, grey130, grey130, 1.0),
      activeText (1.0, 1.0, 1.0, 1.0),
      inactiveText (grey170, grey170, grey170, 1.0),
      selection (c171, c218, grey77, alpha04),
      windowBorder (0.0, 0.0, 0.0, 1.0)
{
    for (auto* variable : std::initializer_list<Object*> { &colorizeTransportWithItsState, &noIconBackgrounds,
                                                           &fontChoice, &fixedFontChoice, &background, &trackBack,
                                                           &menuBack, &activeText, &inactiveText, &selection,
                                                           &windowBorder })
        variable->setParent (this);
}

bool SkinConfiguration::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    declarator.declareDependency (const_cast<zek::StringObject&> (name));

    if (name.getValue() == defaultSkinName)
        return false;

    return NameableObject::isVariableEditable (variable, declarator);
}

SkinConfigurationClass::SkinConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SkinConfiguration, colorizeTransportWithItsState, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (SkinConfiguration, noIconBackgrounds, "Boolean", false),
                      ZEK_VARIABLE (SkinConfiguration, fontChoice, "FontChoice", false, { { "default", "\"Verdana\"" } }),
                      ZEK_VARIABLE (SkinConfiguration, fixedFontChoice, "FontChoice", false, { { "default", "\"Lucida Console\"" } }),
                      ZEK_VARIABLE (SkinConfiguration, background, "ColorWithAlpha", false,
                                    { { "default", "{red=0.301960796, green=0.301960796, blue=0.301960796, alpha=1.}" } }),
                      ZEK_VARIABLE (SkinConfiguration, trackBack, "ColorWithAlpha", false,
                                    { { "default", "{red=0.301960796, green=0.301960796, blue=0.301960796, alpha=1.}" } }),
                      ZEK_VARIABLE (SkinConfiguration, menuBack, "ColorWithAlpha", false,
                                    { { "default", "{red=0.509803951, green=0.509803951, blue=0.509803951, alpha=1.}" } }),
                      ZEK_VARIABLE (SkinConfiguration, activeText, "ColorWithAlpha", false,
                                    { { "default", "{red=1., green=1., blue=1., alpha=1.}" } }),
                      ZEK_VARIABLE (SkinConfiguration, inactiveText, "ColorWithAlpha", false,
                                    { { "default", "{red=0.666666687, green=0.666666687, blue=0.666666687, alpha=1.}" } }),
                      ZEK_VARIABLE (SkinConfiguration, selection, "ColorWithAlpha", false,
                                    { { "default", "{red=0.670588255, green=0.854901969, blue=0.301960796, alpha=0.400000006}" } }),
                      ZEK_VARIABLE (SkinConfiguration, windowBorder, "ColorWithAlpha", false,
                                    { { "default", "{red=0., green=0., blue=0., alpha=1.}" } }) } })
{
}

} // namespace flox
