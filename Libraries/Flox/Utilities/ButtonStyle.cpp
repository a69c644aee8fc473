#include "Flox/Utilities/ButtonStyle.h"

namespace flox
{

ButtonStyle::ButtonStyle()
    : usesBackground (true),
      background ("Backgrounds/default-button-3.png"),
      usesTooltip (true)
{
    for (auto* variable : std::initializer_list<Object*> { &usesBackground, &background, &backgroundSkin,
                                                           &usesTooltip, &customTooltip })
        variable->setParent (this);
}

ButtonStyleClass::ButtonStyleClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (ButtonStyle, usesBackground, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ButtonStyle, background, "String", false,
                                    { { "default", "\"Backgrounds/default-button-3.png\"" } }),
                      ZEK_VARIABLE (ButtonStyle, backgroundSkin, "FittedSkinBitmap", false),
                      ZEK_VARIABLE (ButtonStyle, usesTooltip, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ButtonStyle, customTooltip, "String", false) } })
{
}

} // namespace flox
