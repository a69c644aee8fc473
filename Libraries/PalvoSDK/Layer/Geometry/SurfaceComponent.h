#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/Geometry/EffectiveGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/SurfaceComponentShader.h"
#include "PalvoSDK/Layer/ShaderHost.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/**
    One layer of the material of a lit surface: it hosts a shader of the class its own class names
    by the attribute "shader" (made on first use as its child, with the defaults of that class; the
    generated classes "SurfaceComponent(X)" carry it), which changes the surface state where the
    component's `masks` ("OwnedVector(GeometryMask)", owned, none at first) say, at its `level`
    ("Percentage", its intensity variable). Geometry renderers that shade surfaces hold components.
    Abstract by name. Rendering thread.
*/
class SurfaceComponent : public ShaderHost<AnnotatedElement, SurfaceComponentShader>
{
public:
    SurfaceComponent();
    ~SurfaceComponent() override;

    zek::Percentage level;
    zek::OwnedVector<GeometryMask> masks;

    /** What a renderer calls before it draws with the component: the hosted shader, its `mask`
        pointed at the composite of the active masks (a full mask when none is active) with `level`
        as its opacity, and each kind's own inputs bound; null when the component hosts nothing. */
    virtual SurfaceComponentShader* prepareShader();

    /** The mask the last prepareShader bound (the full mask before any). */
    GeometryMask& getAppliedMask() noexcept     { return effectiveMask.getEffectiveMask(); }

    /** `level`. */
    zek::Object* getIntensityVariable() const override;

    static zek::Class* getStaticClass() noexcept;

private:
    EffectiveGeometryMask effectiveMask;
};

/** The meta-class "SurfaceComponent": abstract, base "AnnotatedElement", main value "level"; level
    (Percentage, "1.0", advanced, often animated), masks (shown at the bottom). */
class SurfaceComponentClass : public zek::CppClassOf<SurfaceComponent, SurfaceComponentClass>
{ public: SurfaceComponentClass(); };

/** The generator "SurfaceComponent": parameter "shader" (a surface component shader class); the
    class SurfaceComponent(X) derives from "SurfaceComponent", makes SurfaceComponent objects and
    carries "shader" = X. */
class SurfaceComponentClassGenerator : public DescribedGeneratedClassGenerator
{ public: SurfaceComponentClassGenerator(); };

} // namespace palvo
