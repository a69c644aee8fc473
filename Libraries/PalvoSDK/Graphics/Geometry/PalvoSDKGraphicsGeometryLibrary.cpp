/*
 * Registers the geometry classes and vertex modifiers with the object system for as long as the
 * library object lives, and installs the function by which requirement messages find the geometry
 * behind a decorator. One static table drives both ends: the constructor adds it, the destructor
 * removes it. Meta-classes name their base by a string, as PlaneGeometryClass does with
 * "ParametricGeometry", so the table lists BufferArrayGeometry, ParametricGeometry and
 * PlaneGeometry in that order. A new class needs its include, and an entry placed after that of
 * its base.
 */
#include "PalvoSDK/Graphics/Geometry/PalvoSDKGraphicsGeometryLibrary.h"

#include "PalvoSDK/Graphics/Geometry/BaseSphereGeometry.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/DecoratorGeometry.h"
#include "PalvoSDK/Graphics/Geometry/DummyGeometry.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryPrimitive.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/Geometry/GeometryRequirement.h"
#include "PalvoSDK/Graphics/Geometry/GroupGeometry.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/ParametricGeometry.h"
#include "PalvoSDK/Graphics/Geometry/PlaceInstanceVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/RenderToUVVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/RenderedGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SdfJoinOptions.h"
#include "PalvoSDK/Graphics/Geometry/SdfJoiner.h"
#include "PalvoSDK/Graphics/Geometry/SdfJoinerOptions.h"
#include "PalvoSDK/Graphics/Geometry/SdfMergeOptions.h"
#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/Graphics/Geometry/SelectionGroupGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphericalToCartesianVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/StoreInstanceIdVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/Geometry/Transform2dVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/VertexAttributes.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/Wireframe.h"

namespace palvo
{

namespace
{
    /** In registration order, each base before the classes that derive from it; removal walks it
        backwards. The module's mesh, parametric, decorator and group geometries and the signed-distance
        options take their places (marked below) as they are built: the order of the whole table is
        fixed, a class never moves. */
    const zek::LibraryRegistration geometryRegistrations[] =
    {
        zek::registerClass<VertexAttributesClass>                   ("VertexAttributes"),
        zek::registerClass<VertexModifierClass>                     ("VertexModifier"),
        zek::registerClass<HomogeneousVertexModifierClass>          ("HomogeneousVertexModifier"),
        zek::registerClass<Transform2dVertexModifierClass>          ("Transform2dVertexModifier"),
        zek::registerClass<SphericalToCartesianVertexModifierClass> ("SphericalToCartesianVertexModifier"),
        zek::registerClass<RenderToUVVertexModifierClass>           ("RenderToUVVertexModifier"),
        zek::registerClass<StoreInstanceIdVertexModifierClass>      ("StoreInstanceIdVertexModifier"),
        zek::registerClass<PlaceInstanceVertexModifierClass>        ("PlaceInstanceVertexModifier"),
        zek::registerClass<GeometryPropertyClass>                   ("GeometryProperty"),
        zek::registerClass<SurfaceSideClass>                        ("SurfaceSide"),
        zek::registerClass<GeometryClass>                           ("Geometry"),
        zek::registerClass<DummyGeometryClass>                      ("DummyGeometry"),
        zek::registerClass<GroupGeometryClass>                      ("GroupGeometry"),
        zek::registerClass<SelectionGroupGeometryClass>             ("SelectionGroupGeometry"),
        zek::registerClass<GeometryPrimitiveClass>                  ("GeometryPrimitive"),
        zek::registerClass<BufferArrayGeometryClass>                ("BufferArrayGeometry"),
        zek::registerClass<OwnedBufferArrayGeometryClass>           ("OwnedBufferArrayGeometry"),
        zek::registerClass<ParametricGeometryClass>                 ("ParametricGeometry"),
        zek::registerClass<DecoratorGeometryClass>                  ("DecoratorGeometry"),
        zek::registerClass<VertexModifiedGeometryClass>             ("VertexModifiedGeometry"),
        zek::registerClass<HomogeneousTransformGeometryClass>       ("HomogeneousTransformGeometry"),
        zek::registerClass<RenderedGeometryClass>                   ("RenderedGeometry"),
        zek::registerClass<PointsRenderedGeometryClass>             ("PointsRenderedGeometry"),
        zek::registerClass<LinesRenderedGeometryClass>              ("LinesRenderedGeometry"),
        zek::registerClass<WireframeClass>                          ("Wireframe"),
        zek::registerClass<PlaneGeometryClass>                      ("PlaneGeometry"),
        zek::registerClass<BaseSphereGeometryClass>                 ("BaseSphereGeometry"),
        zek::registerClass<SphereGeometryClass>                     ("SphereGeometry"),
        zek::registerClass<SdfMergerClass>                          ("SdfMerger"),
        zek::registerClass<SdfJoinerClass>                          ("SdfJoiner"),
        zek::registerClass<SdfJoinerOptionsClass>                   ("SdfJoinerOptions"),
        zek::registerClass<SdfJoinOptionsClass>                     ("SdfJoinOptions"),
        zek::registerClass<SdfMergeOptionsClass>                    ("SdfMergeOptions"),
    };

    /** What requirement messages look through: the geometry a decorator stands for. */
    Geometry* decoratedGeometryOf (Geometry& geometry)
    {
        // The run-time type is tested, so a class derived from DecoratorGeometry, such as
        // HomogeneousTransformGeometry, is recognised without being named here. One level is taken
        // off per call: for a decorator around a decorator the result is the inner decorator, and
        // reaching the innermost geometry takes another call. The pointer is borrowed, and the
        // decorator keeps its own reference.
        if (auto* decorator = dynamic_cast<DecoratorGeometry*> (&geometry))
            return decorator->geometry.get();

        // Null means that the geometry is no decorator. A decorator that holds no geometry gives
        // null as well, through the return above, so a caller cannot tell the two cases apart from
        // the result.
        return nullptr;
    }
}

// The classes come first and the hook second, and the destructor undoes the two steps in the
// opposite order. Keep the two bodies mirrored when adding a step.
PalvoSDKGraphicsGeometryLibrary::PalvoSDKGraphicsGeometryLibrary()
{
    // Takes the whole table in its written order, so moving an entry there changes the order in
    // which the classes are registered here.
    addRegistrations (geometryRegistrations);
    // The hook is static state of GeometryRequirement, shared by the whole program and not held by
    // this library object. It is a plain function without captured state, so nothing in it depends
    // on the lifetime of this instance.
    GeometryRequirement::decoratedGeometry.install (decoratedGeometryOf);
}

// Runs before the base class destructor, so the zek::Library part is still whole while the
// registrations are taken back.
PalvoSDKGraphicsGeometryLibrary::~PalvoSDKGraphicsGeometryLibrary()
{
    // Names the same function that was installed. The hook goes before the classes do, so it is no
    // longer in place while the meta-classes of the geometries it inspects are being removed.
    GeometryRequirement::decoratedGeometry.remove (decoratedGeometryOf);
    // Must be given the same table as addRegistrations, so that what is removed matches what was
    // added.
    removeRegistrations (geometryRegistrations);
}

} // namespace palvo
