/*
 * Makes one geometry object on demand, from the class named by an attribute of the generator's own
 * class, and hands out that same object from then on. Once the pointer is set it is read without a
 * lock; creationLock covers only the making.
 */
#include "PalvoSDK/Layer/Geometry/ParametricGeometryGenerator.h"

#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/StaticClass.h"

#include <utility>

namespace palvo
{

ParametricGeometryGenerator::ParametricGeometryGenerator() = default;

ParametricGeometryGenerator::~ParametricGeometryGenerator()
{
    if (auto* held = std::exchange (geometryObject, nullptr))
        held->releaseReference();
}

Geometry* ParametricGeometryGenerator::getGeometryObject()
{
    if (auto* made = geometryInstance.load())
        return made;

    // Another thread may ask for the geometry while the rendering thread does: one of them makes it.
    const std::lock_guard<std::mutex> lock (creationLock);

    // Looks again under the lock, since another thread may have made the object while this one
    // waited.
    if (auto* made = geometryInstance.load())
        return made;

    auto* cls = getClass();
    auto* geometryClass = cls != nullptr ? cls->getClassAttribute ("geometry", nullptr) : nullptr;

    // Nothing is stored on this path, so a later call reads the attribute again.
    if (geometryClass == nullptr || geometryClass->isAbstract())
        return nullptr;

    auto* created = geometryClass->createObject (this);

    if (created == nullptr)
        return nullptr;

    // The reference is taken before the type test, so the release below has its match when the
    // object is no Geometry.
    created->addReference();

    if (auto* geometry = dynamic_cast<Geometry*> (created))
    {
        // The owning pointer is set first; the atomic store then publishes the finished object to
        // lock-free readers.
        geometryObject = created;
        geometryInstance.store (geometry);
        return geometry;
    }

    created->releaseReference();
    return nullptr;
}

Geometry* ParametricGeometryGenerator::generate (GraphicsRenderer&)
{
    return getGeometryObject();
}

PALVO_DEFINE_STATIC_CLASS (ParametricGeometryGenerator)

ParametricGeometryGeneratorClass::ParametricGeometryGeneratorClass() : CppClassOf ({ "GeometryGenerator", true }) {}

ParametricGeometryGeneratorClassGenerator::ParametricGeometryGeneratorClassGenerator()
    : DescribedGeneratedClassGenerator ("geometry",
                                        { [] { return ParametricGeometryGenerator::getStaticClass(); },
                                          [] () -> zek::Object* { return new ParametricGeometryGenerator(); },
                                          {}, {} })
{
}

} // namespace palvo
