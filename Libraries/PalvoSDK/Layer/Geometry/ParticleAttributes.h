#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    Carries the snippet "ParticleAttributes.pglsl": the struct `ParticleAttributes`, one particle
    as particle buffers store it (14 floats: position, velocity, seed, life as age, lifetime and
    group, colour), and `fetchParticleAttributes`, which reads particle n from float 14 n of a
    buffer. The object itself holds no data.
*/
class ParticleAttributes : public zek::Object
{
public:
    ParticleAttributes();
    ~ParticleAttributes() override;

    /** The floats of one particle in a particle buffer. */
    static constexpr int numFloats = 3 + 3 + 1 + 3 + 4;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ParticleAttributes": base "Object", not abstract, no variables, the snippet. */
class ParticleAttributesClass : public ShaderClassOf<ParticleAttributes, ParticleAttributesClass>
{ public: ParticleAttributesClass(); };

} // namespace palvo
