#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

//==============================================================================
/**
    Several masks as one: the selected `masks` composited over zero in order, each by its own
    blending mode and opacity ("CompositeGeometryMask.pglsl"); 0 without masks. It only selects
    them: their owners keep them. Its helpers, visits and requirement are its own and those of its
    active masks. An element that applies a list of masks holds one over them (EffectiveGeometryMask).
*/
class CompositeGeometryMask : public GeometryMask
{
public:
    CompositeGeometryMask();
    ~CompositeGeometryMask() override;

    zek::Selection<GeometryMask> masks;

    /** Hands the mask itself to host, then each selected mask whose activation is active, in order. */
    void addHelpers (HelpersHost& host) override;
    /** Lets visitor visit the composite, then each selected mask whose activation is active, in order. */
    void visitMasks (ElementVisitor& visitor) override;
    /** True when every selected mask whose activation is active passes (inactive ones are not asked);
        true without such masks. */
    bool isSatisfiedBy (Geometry& geometry) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CompositeGeometryMask": base "GeometryMask", its snippet, creatableInteractively;
    masks (Selection(GeometryMask)); the inherited opacity is dynamic. */
class CompositeGeometryMaskClass : public ShaderClassOf<CompositeGeometryMask, CompositeGeometryMaskClass>
{
public:
    CompositeGeometryMaskClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
