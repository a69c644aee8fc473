#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

class HelpersHost;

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

    /** Called before the field is gathered; nothing here. */
    virtual void prepare();
    /** Adds the field to host's helpers, then the helpers of each of its active masks. */
    virtual void collectHelpers (HelpersHost& host);

    /** Opaque (127, 255, 253). */
    juce::Colour getDisplayColour() const override;

    static zek::Class* getStaticClass() noexcept;
};

/** Appends to selection, once each and with notification, the active fields that act on element:
    those of its variable `fields` (an owned vector of fields, as a 3D group has), then those of each
    element above it in turn, nearest first; each is prepared as it is gathered. */
void collectFields (Element& element, zek::ObjectSelection& selection);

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
