#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"

#include <atomic>
#include <mutex>

namespace palvo
{

//==============================================================================
/**
    A generator whose geometry is an object of the class its own class names by the attribute
    "geometry": the generated classes "ParametricGeometryGenerator(X)" carry that attribute. The
    object is made on first use, as the generator's child with the defaults of X, and kept until the
    generator goes. A class that names none, an abstract class or one that is no geometry makes
    nothing (and is asked again on the next use). Abstract by name. Rendering thread.
*/
class ParametricGeometryGenerator : public GeometryGenerator
{
public:
    ParametricGeometryGenerator();
    ~ParametricGeometryGenerator() override;

    /** The geometry object, made on first use (by whichever thread asks first); null when the class
        names none. */
    Geometry* getGeometryObject();
    /** The geometry object when it exists, without making it. */
    Geometry* getGeometryObjectIfCreated() const noexcept       { return geometryInstance.load(); }

    /** The geometry object (the renderer is not used). */
    Geometry* generate (GraphicsRenderer& renderer) override;

    static zek::Class* getStaticClass() noexcept;

private:
    std::mutex creationLock;
    zek::Object* geometryObject = nullptr;
    std::atomic<Geometry*> geometryInstance { nullptr };
};

/** The meta-class "ParametricGeometryGenerator": abstract, base "GeometryGenerator", nothing of its own. */
class ParametricGeometryGeneratorClass : public zek::CppClassOf<ParametricGeometryGenerator, ParametricGeometryGeneratorClass>
{ public: ParametricGeometryGeneratorClass(); };

/** The generator "ParametricGeometryGenerator": parameter "geometry" (a class deriving from
    "Object"); ParametricGeometryGenerator(X) derives from "ParametricGeometryGenerator", makes
    ParametricGeometryGenerator objects, declares nothing and carries "geometry" = X. */
class ParametricGeometryGeneratorClassGenerator : public DescribedGeneratedClassGenerator
{ public: ParametricGeometryGeneratorClassGenerator(); };

} // namespace palvo
