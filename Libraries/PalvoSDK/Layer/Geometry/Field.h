#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/**
    A force field of particle systems ("Field.pglsl"): each simulation step, `processParticle`
    changes a particle and adds to its forces at an effective intensity, its `intensity` times the
    sum of its `masks` (each on its own over zero) at the particle, or its intensity alone without
    masks. Abstract: the kinds implement `processParticleWithIntensity`. A 3D group holds its fields;
    fields are stored in ".3df" documents. It owns its masks.
*/
class Field : public AnnotatedElement
{
public:
    Field();
    ~Field() override;

    zek::Percentage intensity;
    zek::OwnedVector<GeometryMask> masks;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Field": abstract, base "AnnotatedElement", documentExtension "3df", the interface
    snippet, mainValue "intensity" (declared in this order); intensity (Percentage, "1.0", often
    animated), masks (OwnedVector(GeometryMask)). */
class FieldClass : public zek::CppClassOf<Field, FieldClass>
{
public:
    FieldClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

} // namespace palvo
