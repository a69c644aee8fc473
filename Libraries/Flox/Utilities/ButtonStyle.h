#pragma once

#include "Flox/Utilities/FittedSkinBitmap.h"
#include "Zek/Atomic/Boolean.h"

namespace flox
{

//==============================================================================
/**
    How a button looks: the kinds of style derive from it. Every style has, in order:
    usesBackground (true), background (the skin image "Backgrounds/default-button-3.png"),
    backgroundSkin (a FittedSkinBitmap), usesTooltip (true) and customTooltip (empty).
*/
class ButtonStyle : public zek::Object
{
public:
    ButtonStyle();

    zek::Boolean usesBackground;
    zek::StringObject background;
    FittedSkinBitmap backgroundSkin;
    zek::Boolean usesTooltip;
    zek::StringObject customTooltip;
};

/** The meta-class "ButtonStyle": abstract; its five variables. */
class ButtonStyleClass : public zek::CppClassOf<ButtonStyle, ButtonStyleClass>
{
public:
    ButtonStyleClass();
};

} // namespace flox
