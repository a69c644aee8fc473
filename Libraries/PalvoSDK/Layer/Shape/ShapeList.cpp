/*
 * Visits, counts, places and measures the shapes of a list on top of the two operations a subclass
 * supplies, visitShapes and countShapes. Visiting and counting share one busy flag, which ends the
 * recursion when lists refer back to each other. The placing and measuring methods all go through
 * forEachShape and so inherit that protection.
 */
#include "PalvoSDK/Layer/Shape/ShapeList.h"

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
        // The destructor clears the flag instead of restoring its earlier value, so a scope may be
        // opened only after the flag was found false.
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
    // True means "not stopped", so the outer visit carries on with its remaining shapes after
    // meeting the cycle.
    if (busy)
        return true;

    BusyScope scope (busy);
    return visitShapes (matrix, visitor);
}

bool ShapeList::forEachShape (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback)
{
    // Written as a negated test so that a resolution that is not a number is turned away as well
    // as zero and negative ones.
    if (! (resolution.x > 0.0f && resolution.y > 0.0f))
        return true;

    // The placements held here are in canvas pixels: the normalised matrix is seen in pixels.
    const auto toPixels = glm::scale (glm::mat4 (1.0f), glm::vec3 (resolution, 1.0f));
    // Wrapping the matrix in both scales makes it act on pixels: at a width of 800, a shift by 0.5
    // becomes a shift by 400 pixels.
    const auto fromPixels = glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f / resolution, 1.0f));

    return forEachShape (toPixels * matrix * fromPixels, [&] (Shape& shape, const glm::mat4& placement)
    {
        // Placing comes first, so that the callback reads values that belong to this resolution.
        shape.placeShape (placement, resolution);
        return callback.process (shape);
    });
}

// Measuring places the shapes again for this resolution as a side effect, which replaces their
// earlier placement.
float ShapeList::computeOverallLength (glm::vec2 resolution)
{
    struct ComputeLengthCallback : Callback
    {
        bool needsRendering() override          { return false; }
        bool process (Shape& shape) override    { length += shape.edgeLength.getValue(); return true; }
        double length = 0.0;
    };

    ComputeLengthCallback callback;
    forEachShape (resolution, glm::mat4 (1.0f), callback);
    return (float) callback.length;
}

// A call made from inside a visit of the same list also finds the flag set and returns 0.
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

// Places nothing: the sum uses the edge lengths left by the last placing, and the identity matrix
// has no effect on it.
double ShapeList::getTotalEdgeLength()
{
    double length = 0.0;

    forEachShape (glm::mat4 (1.0f), [&length] (Shape& shape, const glm::mat4&)
    {
        length += shape.edgeLength.getValue();
        return true;
    });

    return length;
}

PALVO_DEFINE_STATIC_CLASS (ShapeList)

ShapeListClass::ShapeListClass() : CppClassOf ({ "Object", true, {}, {} }) {}

} // namespace palvo
