/*
 * Turns the one shape that getShape supplies into the forms a shape generator is asked for: a
 * list, a bounding box, outline lines and a path. Each of these asks for the shape anew and copes
 * with null. Settings travel through copySettingsTo, both in conversion and in assignment.
 */
#include "PalvoSDK/Layer/Shape/AtomicShapeGenerator.h"

#include "PalvoSDK/Layer/Shape/Path2d.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"

#include <memory>

namespace palvo
{

AtomicShapeGenerator::AtomicShapeGenerator()
{
    shapeList.setParent (this);
}

AtomicShapeGenerator::~AtomicShapeGenerator() = default;

ShapeList* AtomicShapeGenerator::getShapeList (glm::vec2)
{
    auto* shape = getShape();

    if (shape == nullptr)
    {
        // The list is a member and would otherwise still hold the shape of an earlier call.
        shapeList.set (glm::mat4 (1.0f), nullptr);
        return &shapeList;
    }

    shapeList.set (getPlacementMatrix(), shape);
    shape->setVersion (getChangeCount());
    return &shapeList;
}

Box2d AtomicShapeGenerator::computeBoundingBox()
{
    auto* shape = getShape();
    return shape != nullptr ? shape->computeBoundingBox() : Box2d();
}

void AtomicShapeGenerator::buildOutlineGeometry (BufferArrayGeometry& geometry)
{
    if (auto* shape = getShape())
    {
        Path2d path;
        shape->buildPath (path);
        path.buildLineGeometry (geometry);
    }
}

ShapeGenerator* AtomicShapeGenerator::convertToPathGenerator()
{
    auto* cls = zek::findClass (pluginClassNames::pathShapeGenerator);

    if (cls == nullptr)
        return nullptr;

    // The unique_ptr deletes the object if the cast fails; release() below hands it to the caller
    // once no early return is left.
    std::unique_ptr<zek::Object> object (cls->createObject());
    auto* converted = dynamic_cast<ShapeGenerator*> (object.get());

    if (converted == nullptr)
        return nullptr;

    // Without a shape the conversion still succeeds: the path stays as it was created and the
    // settings are copied.
    if (auto* path = dynamic_cast<Path2d*> (converted->getVariableOfClass (Path2d::getStaticClass())))
        if (auto* shape = getShape())
            shape->buildPath (*path);

    copySettingsTo (*converted);
    object.release();
    return converted;
}

bool AtomicShapeGenerator::canAssignFrom (const zek::Object& other) const
{
    return dynamic_cast<const ShapeGenerator*> (&other) != nullptr;
}

bool AtomicShapeGenerator::assignFrom (const zek::Object& other)
{
    auto* generator = dynamic_cast<const ShapeGenerator*> (&other);

    if (generator == nullptr)
        return false;

    // The source writes its settings into this object, so the call runs from other to this.
    const_cast<ShapeGenerator*> (generator)->copySettingsTo (*this);
    return true;
}

PALVO_DEFINE_STATIC_CLASS (AtomicShapeGenerator)

AtomicShapeGeneratorClass::AtomicShapeGeneratorClass() : CppClassOf ({ "ShapeGenerator", true }) {}

} // namespace palvo
