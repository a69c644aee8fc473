#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/Color.h"

namespace palvo
{

//==============================================================================
/** One component of a standard light: `enable` (on), `level` (1.0) and `color` (white). */
class LightComponentParameters : public zek::Object
{
public:
    LightComponentParameters();
    ~LightComponentParameters() override;

    zek::Boolean enable;
    zek::PositiveReal level;
    zek::Color color;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LightComponentParameters": base "Object"; enable (Boolean, "true", advanced),
    level (PositiveReal, "1.0"), color (Color, white). */
class LightComponentParametersClass : public zek::CppClassOf<LightComponentParameters, LightComponentParametersClass>
{ public: LightComponentParametersClass(); };

} // namespace palvo
