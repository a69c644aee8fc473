#pragma once

#include "PalvoSDK/Layer/Texture/ColorFragmentModifier.h"

namespace palvo
{

//==============================================================================
/**
    The colour fragment modifier of an exposure: a "ColorFragmentModifier(ExposureColorModifier)"
    that shows the exposure's variables as its own, after `colorModifier` and `intensity`; reading
    or writing them reaches the hosted ExposureColorModifier.
*/
class ExposureFragmentModifier : public ColorFragmentModifier
{
public:
    ExposureFragmentModifier();
    ~ExposureFragmentModifier() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ExposureFragmentModifier": base "ColorFragmentModifier(ExposureColorModifier)",
    the declarations of "ExposureColorModifier" appended to the inherited ones; their variables are
    those of the hosted object. */
class ExposureFragmentModifierClass : public zek::CppClassOf<ExposureFragmentModifier, ExposureFragmentModifierClass>
{
public:
    ExposureFragmentModifierClass();

    void declareVariables (zek::ExecutionContext& context) override;
    zek::Object* getVariable (zek::Object& object, int index) override;
};

} // namespace palvo
