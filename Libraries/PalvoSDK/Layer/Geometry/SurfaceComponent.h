#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/Geometry/EffectiveGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/SurfaceComponentShader.h"
#include "PalvoSDK/Layer/ShaderHost.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

class HelpersHost;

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

    using ShaderHost::getShader;

    /** What a renderer calls before it draws geometry with the component: the hosted shader, its
        `mask` pointed at the effective mask of `masks` for geometry with `level` as its opacity (a
        full mask when no active mask suits the geometry), and each kind's own input bound; null when
        the component hosts nothing or a kind has no input. context is the caller's, passed on
        unread. */
    virtual SurfaceComponentShader* getShader (zek::Object* context, Geometry& geometry);

    /** Hands the component itself, then the helpers of each of its active masks in order, to host. */
    virtual void collectHelpers (HelpersHost& host);

    /** The mask the last getShader bound (none before any). */
    GeometryMask* getAppliedMask() noexcept;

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
