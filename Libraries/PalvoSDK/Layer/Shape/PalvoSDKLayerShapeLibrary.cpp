/*
 * Fills the library with its shape classes and class generators when it is constructed and takes
 * them out again when it is destroyed. One constant table at file scope drives both directions, so
 * the two cannot drift apart: a class joins the library through its include below and a row in the
 * table, with no other code to change here. The order of the rows is the order of registration, so
 * moving a row changes both when its class arrives and when it leaves.
 */
#include "PalvoSDK/Layer/Shape/PalvoSDKLayerShapeLibrary.h"

#include "PalvoSDK/Layer/Shape/AtomicShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/AtomicShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/DecoratorShape.h"
#include "PalvoSDK/Layer/Shape/EmptyShape.h"
#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/GroupShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/MergedShapeList.h"
#include "PalvoSDK/Layer/Shape/ParallelModifiedShapeList.h"
#include "PalvoSDK/Layer/Shape/ParallelShapeModifier.h"
#include "PalvoSDK/Layer/Shape/Path2d.h"
#include "PalvoSDK/Layer/Shape/Path2dControlPoint.h"
#include "PalvoSDK/Layer/Shape/Path2dTangents.h"
#include "PalvoSDK/Layer/Shape/PathInterpolation.h"
#include "PalvoSDK/Layer/Shape/PlacedShape.h"
#include "PalvoSDK/Layer/Shape/PlacedShapeList.h"
#include "PalvoSDK/Layer/Shape/RenderShapeShader.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Shape/RenderedShapeList.h"
#include "PalvoSDK/Layer/Shape/ShaderBasedShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShaderBasedShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Layer/Shape/ShapeColorizer.h"
#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShapeJoinerOptions.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeModifier.h"
#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/SingleShapeList.h"

namespace palvo
{

namespace
{
    /** The module's classes, its enumeration and its two class generators in registration order, each
        generator right after the class of its name; removal walks it backwards. Names in
        declarations resolve when the whole tree is declared, so the paths, which the shapes name,
        may come last. */
    const zek::LibraryRegistration shapeRegistrations[] =
    {
        zek::registerClass<ShapeContextClass>                   ("ShapeContext"),
        zek::registerClass<ShapeClass>                          ("Shape"),
        zek::registerClass<EmptyShapeClass>                     ("EmptyShape"),
        zek::registerClass<DecoratorShapeClass>                 ("DecoratorShape"),
        zek::registerClass<PlacedShapeClass>                    ("PlacedShape"),
        zek::registerClass<MergedShapeClass>                    ("MergedShape"),
        zek::registerClass<RenderShapeShaderClass>              ("RenderShapeShader"),
        zek::registerClass<RenderedShapeClass>                  ("RenderedShape"),
        zek::registerClass<ShapeListClass>                      ("ShapeList"),
        zek::registerClass<SingleShapeListClass>                ("SingleShapeList"),
        zek::registerClass<PlacedShapeListClass>                ("PlacedShapeList"),
        zek::registerClass<RenderedShapeListClass>              ("RenderedShapeList"),
        zek::registerClass<MergedShapeListClass>                ("MergedShapeList"),
        zek::registerClass<ShapeModifierClass>                  ("ShapeModifier"),
        zek::registerClass<ParallelModifiedShapeListClass>      ("ParallelModifiedShapeList"),
        zek::registerClass<ParallelShapeModifierClass>          ("ParallelShapeModifier"),
        zek::registerClass<ShapeGeneratorClass>                 ("ShapeGenerator"),
        zek::registerClass<AtomicShapeGeneratorClass>           ("AtomicShapeGenerator"),
        zek::registerClass<ShaderBasedShapeGeneratorClass>      ("ShaderBasedShapeGenerator"),
        zek::registerGenerator<ShaderBasedShapeGeneratorClassGenerator> ("ShaderBasedShapeGenerator"),
        zek::registerClass<ShapeJoinerOptionsClass>             ("ShapeJoinerOptions"),
        zek::registerClass<GroupShapeGeneratorClass>            ("GroupShapeGenerator"),
        zek::registerClass<ShapeRendererClass>                  ("ShapeRenderer"),
        zek::registerClass<AtomicShapeRendererClass>            ("AtomicShapeRenderer"),
        zek::registerClass<ShapeColorizerClass>                 ("ShapeColorizer"),
        zek::registerClass<ShaderBasedShapeRendererClass>       ("ShaderBasedShapeRenderer"),
        zek::registerGenerator<ShaderBasedShapeRendererClassGenerator> ("ShaderBasedShapeRenderer"),
        zek::registerClass<GroupShapeRendererClass>             ("GroupShapeRenderer"),
        zek::registerClass<ShapeLayerClass>                     ("ShapeLayer"),
        zek::registerClass<PathInterpolationClass>              ("PathInterpolation"),
        zek::registerClass<Path2dTangentsClass>                 ("Path2dTangents"),
        zek::registerClass<Path2dControlPointClass>             ("Path2dControlPoint"),
        zek::registerClass<Path2dClass>                         ("Path2d"),
    };
}

// The table has static storage and is not a member of this object, so a library must be
// constructed only once the statics of this file are initialised, which holds for code called from
// main.
PalvoSDKLayerShapeLibrary::PalvoSDKLayerShapeLibrary()
{
    // The call names no count, so a row added to the table needs no change here or in the
    // destructor. The rows put ShapeList above ParallelModifiedShapeList and ShapeModifier above
    // ParallelShapeModifier, so that a base is there before the class that names it as its base.
    addRegistrations (shapeRegistrations);
}

// This body runs before the base class's destructor, while the base part of the object is still
// alive and can take the rows back.
PalvoSDKLayerShapeLibrary::~PalvoSDKLayerShapeLibrary()
{
    // Takes the very table that the constructor added, so each row has its counterpart. Walked
    // backwards, Path2d goes first and ShapeContext last, a generator goes before the class of its
    // name, and ParallelShapeModifier leaves before its base ShapeModifier.
    removeRegistrations (shapeRegistrations);
}

} // namespace palvo
