#include "PalvoSDK/Layer/Shape/ShapeList.h"

#include "PalvoSDK/StaticClass.h"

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
}

ShapeList::ShapeList() = default;
ShapeList::~ShapeList() = default;

bool ShapeList::forEachShape (const glm::mat4& matrix, const ShapeVisitor& visitor)
{
    if (busy)
        return true;

    BusyScope scope (busy);
    return visitShapes (matrix, visitor);
}

int ShapeList::getNumShapes()
{
    if (busy)
        return 0;

    BusyScope scope (busy);
    return countShapes();
}

void ShapeList::placeShapes (const glm::mat4& matrix, const glm::vec2& canvasResolution)
{
    forEachShape (matrix, [&canvasResolution] (Shape& shape, const glm::mat4& placement)
    {
        shape.placeShape (placement, canvasResolution);
        return true;
    });
}

double ShapeList::getTotalEdgeLength()
{
    double length = 0.0;

    forEachShape (glm::mat4 (1.0f), [&length] (Shape& shape, const glm::mat4&)
    {
        length += shape.getEdgeLength().getValue();
        return true;
    });

    return length;
}

PALVO_DEFINE_STATIC_CLASS (ShapeList)

ShapeListClass::ShapeListClass() : CppClassOf ({ "Object", true, {}, {} }) {}

} // namespace palvo
