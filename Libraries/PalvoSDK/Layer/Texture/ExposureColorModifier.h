#pragma once

#include "PalvoSDK/Layer/Texture/ColorModifier.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/GammaCorrection.h"

namespace palvo
{

//==============================================================================
/**
    Exposure, offset and gamma of a colour, alpha kept (snippet "ExposureColorModifier.pglsl"):
    `exposure` ("Real", -20 to 20, 0), `offset` ("SignedPercentage", 0) and `gamma`
    ("GammaCorrection", 1 per channel). With its defaults an opaque colour comes out unchanged; at
    exposure -20 every channel is 0 unless the offset lifts it. A gamma of 0 is taken as 0.01.
*/
class ExposureColorModifier : public ColorModifier
{
public:
    ExposureColorModifier();
    ~ExposureColorModifier() override;

    zek::Real exposure;
    zek::SignedPercentage offset;
    zek::GammaCorrection gamma;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ExposureColorModifier": base "ColorModifier", `exposure`, `offset`, `gamma`. */
class ExposureColorModifierClass : public ShaderClassOf<ExposureColorModifier, ExposureColorModifierClass>
{ public: ExposureColorModifierClass(); };

} // namespace palvo
