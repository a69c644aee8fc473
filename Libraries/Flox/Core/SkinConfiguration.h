#pragma once

#include "Flox/Core/FontChoice.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace flox
{

//==============================================================================
/**
    The colours and fonts of a skin; its State text is the content of a ".skin" file. Its name (from
    NameableObject) is the skin's name and is not one of its reflected variables. A new one holds the
    default skin:
    - colorizeTransportWithItsState true, noIconBackgrounds false;
    - fontChoice "Verdana", fixedFontChoice "Lucida Console";
    - background and trackBack 77/255 grey, menuBack 130/255 grey, activeText white,
      inactiveText 170/255 grey, selection (171, 218, 77)/255 at alpha 0.4, windowBorder black
    (each component is the single-precision value widened to double, as the declared defaults write it).

    The skin named "Default" is the installation's own: while the name is exactly "Default" no
    variable is editable; a renamed copy is.
*/
class SkinConfiguration : public zek::NameableObject
{
public:
    SkinConfiguration();

    /** The name of the read-only skin. */
    static constexpr const char* defaultSkinName = "Default";

    /** False for every variable while the name is "Default" (a dependency on the name is declared),
        else the object's own answer. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    zek::Boolean colorizeTransportWithItsState;
    zek::Boolean noIconBackgrounds;
    FontChoice fontChoice;
    FontChoice fixedFontChoice;
    zek::ColorWithAlpha background;
    zek::ColorWithAlpha trackBack;
    zek::ColorWithAlpha menuBack;
    zek::ColorWithAlpha activeText;
    zek::ColorWithAlpha inactiveText;
    zek::ColorWithAlpha selection;
    zek::ColorWithAlpha windowBorder;
};

/** The meta-class "SkinConfiguration": base "Object", the eleven variables with their defaults. */
class SkinConfigurationClass : public zek::CppClassOf<SkinConfiguration, SkinConfigurationClass>
{
public:
    SkinConfigurationClass();
};

} // namespace flox
