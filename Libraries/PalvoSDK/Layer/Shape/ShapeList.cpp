#include "PalvoSDK/Layer/Shape/ShapeList.h"

#include "PalvoSDK/Layer/Shape/MergedShapeList.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Layer/Texture/TextureMask.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

namespace
{
    /** Marks a list busy for its lifetime, so that a cycle back to it stops. */
    class BusyScope
    {
    public:
        explicit BusyScope (bool& f) noexcept : flag (f)    { flag = true; }
        ~BusyScope()                                         { flag = false; }
        BusyScope (const BusyScope&) = delete;
        BusyScope& operator= (const BusyScope&) = delete;

    private:
        bool& flag;
    };

    class FunctionCallback : public ShapeList::Callback
    {
    public:
        explicit FunctionCallback (const std::function<bool (Shape&)>& f) : function (f) {}
        bool process (Shape& shape) override        { return function (shape); }

    private:
        const std::function<bool (Shape&)>& function;
    };

    /** Sums the edge lengths; needs no drawable shapes. */
    class ComputeLengthCallback : public ShapeList::Callback
    {
    public:
        bool needsRendering() override              { return false; }
        bool process (Shape& shape) override        { length += (float) shape.getEdgeLength().getValue(); return true; }
        float length = 0.0f;
    };

    class GetUnionShapeCallback : public ShapeList::Callback
    {
    public:
        explicit GetUnionShapeCallback (glm::vec2 r) : resolution (r) {}

        bool process (Shape& shape) override
        {
            if (unionShape == nullptr)
            {
                unionShape = &shape;
                return true;
            }

            auto* generator = findShapeGenerator (shape);

            if (generator == nullptr)
            {
                unionShape = &shape;
                return true;
            }

            auto& list = generator->getMergedList();

            // A slot already holding the union would merge into itself: the shape stays out.
            if (list.holdsInSlot (*unionShape, MergedShapeList::Slot::a))
                return true;

            unionShape = list.mergeShapes (unionShape, &shape, resolution, MergedShapeList::Slot::a, true);
            unionShape->placeShape (ShapeList::getResolutionScaling (resolution), resolution);
            return true;
        }

        glm::vec2 resolution;
        Shape* unionShape = nullptr;
    };

    constexpr int maximumSourceDepth = 64;
}

ShapeList::ShapeList() = default;
ShapeList::~ShapeList() = default;

int ShapeList::getNumShapes()
{
    if (busy)
        return 0;

    BusyScope scope (busy);
    return countShapes();
}

bool ShapeList::forEachShape (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback)
{
    if (busy)
        return true;

    BusyScope scope (busy);
    return visitShapes (resolution, matrix, callback);
}

bool ShapeList::forEachShape (glm::vec2 resolution, const glm::mat4& matrix, const std::function<bool (Shape&)>& process)
{
    FunctionCallback callback (process);
    return forEachShape (resolution, matrix, callback);
}

float ShapeList::computeOverallLength (glm::vec2 resolution)
{
    ComputeLengthCallback callback;
    forEachShape (resolution, glm::mat4 (1.0f), callback);
    return callback.length;
}

Shape* ShapeList::getUnionShape (glm::vec2 resolution, const glm::mat4& matrix)
{
    GetUnionShapeCallback callback (resolution);
    forEachShape (resolution, matrix, callback);
    return callback.unionShape;
}

glm::mat4 ShapeList::getResolutionScaling (glm::vec2 resolution) noexcept
{
    return glm::scale (glm::mat4 (1.0f), glm::vec3 (resolution, 1.0f));
}

ShapeGenerator* findShapeGenerator (Shape& shape)
{
    auto* current = &shape;

    // A rendered shape stands for its source (which may be rendered again, or form a cycle).
    for (int depth = 0; auto* rendered = dynamic_cast<RenderedShape*> (current); ++depth)
    {
        current = rendered->sourceShape.get();

        if (current == nullptr || depth == maximumSourceDepth)
            return nullptr;
    }

    for (auto* parent = current->getParent(); parent != nullptr; parent = parent->getParent())
        if (auto* generator = dynamic_cast<ShapeGenerator*> (parent))
            return generator;

    return nullptr;
}

Element* findTextureMaskOrShapeLayer (zek::Object& object)
{
    auto* element = dynamic_cast<Element*> (&object);

    if (element == nullptr)
        element = dynamic_cast<Element*> (findElement (object));

    for (zek::Object* current = element; current != nullptr; current = findElement (*current))
        if (dynamic_cast<TextureMask*> (current) != nullptr || dynamic_cast<ShapeLayer*> (current) != nullptr)
            return dynamic_cast<Element*> (current);

    return nullptr;
}

PALVO_DEFINE_STATIC_CLASS (ShapeList)

ShapeListClass::ShapeListClass() : CppClassOf ({ "Object", true, {}, {} }) {}

} // namespace palvo
