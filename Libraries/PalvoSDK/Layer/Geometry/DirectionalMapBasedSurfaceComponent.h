#pragma once

#include "PalvoSDK/Layer/Geometry/DirectionalMapBasedSurfaceComponentShader.h"
#include "PalvoSDK/Layer/Geometry/DirectionalMapGenerator.h"
#include "PalvoSDK/Layer/Geometry/SurfaceComponent.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A surface component that reads a directional map: its `map` ("OwnedPointer(DirectionalMapGenerator)",
    a cube-map-file generator by default where a library registers that class) provides the map that
    the hosted DirectionalMapBasedSurfaceComponentShader reads. Abstract by name; the generated
    classes "DirectionalMapBasedSurfaceComponent(X)" name the shader. Rendering thread.
*/
class DirectionalMapBasedSurfaceComponent : public SurfaceComponent
{
public:
    DirectionalMapBasedSurfaceComponent();
    ~DirectionalMapBasedSurfaceComponent() override;

    zek::OwnedPointer<DirectionalMapGenerator> map;

    using SurfaceComponent::getShader;

    /** Null without `map` or when it provides no directional map; else the shader's `map` pointed at
        that map, then the surface component's binding. */
    SurfaceComponentShader* getShader (zek::Object* context, Geometry& geometry) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DirectionalMapBasedSurfaceComponent": abstract, base "SurfaceComponent"; map (a
    cube-map-file generator, shown in the element tree). */
class DirectionalMapBasedSurfaceComponentClass
    : public zek::CppClassOf<DirectionalMapBasedSurfaceComponent, DirectionalMapBasedSurfaceComponentClass>
{ public: DirectionalMapBasedSurfaceComponentClass(); };

/** The generator "DirectionalMapBasedSurfaceComponent": parameter "shader"; the class
    DirectionalMapBasedSurfaceComponent(X) derives from "DirectionalMapBasedSurfaceComponent", makes
    its objects and carries "shader" = X. */
class DirectionalMapBasedSurfaceComponentClassGenerator : public DescribedGeneratedClassGenerator
{ public: DirectionalMapBasedSurfaceComponentClassGenerator(); };

} // namespace palvo
