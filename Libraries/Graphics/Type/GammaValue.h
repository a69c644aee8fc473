#pragma once

#include "Zek/Atomic/Real.h"

#include <glm/vec3.hpp>

namespace graphics
{

//==============================================================================
/**
    A display or rendering gamma: a Real that is 2.2 unless set otherwise. Its class declares the
    default 2.2, and a new instance made by the class or the default constructor holds it.
*/
class GammaValue : public zek::Real
{
public:
    /** The default gamma. */
    static constexpr double defaultGamma = 2.2;

    explicit GammaValue (double initialValue = defaultGamma);
};

/** The meta-class "GammaValue": base "Real", class attribute default = 2.2. */
class GammaValueClass : public zek::CppClassOf<GammaValue, GammaValueClass>
{
public:
    GammaValueClass();
};

//==============================================================================
/** Re-encodes an RGB colour encoded with the gamma fromGamma with the gamma toGamma. Equal gammas
    leave it unchanged; 1.0 to 2.2 is the sRGB encoding and 2.2 to 1.0 the sRGB decoding (each in
    double precision); any other pair is the plain power fromGamma / toGamma in single precision. */
glm::vec3 convertGamma (const glm::vec3& color, double fromGamma, double toGamma) noexcept;

/** The same conversion for one component. */
float convertGamma (float component, double fromGamma, double toGamma) noexcept;

} // namespace graphics
