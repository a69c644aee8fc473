/*
 * Draws helper lines, points and arcs on a renderer through a table of function pointers, so that
 * nothing here needs the renderer's definition. A pen fetches the table once, when it is built,
 * and each operation checks it for null before use. Draws and matrix changes come in begin/end and
 * push/pop pairs that the caller must keep balanced, as the pen counts nothing.
 */
#include "PalvoSDK/Type/BuiltinHelpersRenderer.h"

#include "Zek/Standard/Color.h"

namespace palvo
{

namespace
{
    // The value of BlendingMode's "normal", which the helpers draw with.
    constexpr long long normalBlendingMode = 2;
}

zek::Hook<const HelperDrawingOperations* ()>& helperDrawingOperations() noexcept
{
    // A function-local static is built on first use, so the hook can be installed during static
    // initialisation of another source file, whatever the order.
    static zek::Hook<const HelperDrawingOperations* ()> hook;
    return hook;
}

// The table is read here and not again: a pen built before the operations are installed draws
// nothing for its whole life, even if they arrive later.
HelperPen::HelperPen (GraphicsRenderer& rendererToDrawOn) noexcept
    : renderer (rendererToDrawOn), operations (helperDrawingOperations().callOr (nullptr))
{
}

bool HelperPen::beginDraw (const glm::vec4& colour)
{
    return operations != nullptr && operations->beginDrawWithColor (renderer, colour);
}

void HelperPen::endDraw()
{
    if (operations != nullptr)
        operations->endDraw (renderer);
}

bool HelperPen::beginHelperDraw (const glm::vec4& colour)
{
    if (operations == nullptr)
        return false;

    // The mode is pushed before the draw opens, so a refused draw has to pop it below. The caller
    // skips endHelperDraw after false, and the pushed mode would otherwise stay on the stack.
    operations->pushBlendingMode (renderer, normalBlendingMode);

    if (operations->beginDrawWithColor (renderer, colour))
        return true;

    operations->popBlendingMode (renderer);
    return false;
}

bool HelperPen::beginHelperDraw (const zek::Color& label)
{
    // An unset label is black, which would hide the helpers on the viewport's dark background.
    if (label.isBlack())
        return beginHelperDraw (glm::vec4 (1.0f));

    return beginHelperDraw (glm::vec4 ((float) label.red.getValue(), (float) label.green.getValue(),
                                       (float) label.blue.getValue(), 1.0f));
}

void HelperPen::endHelperDraw()
{
    if (operations != nullptr)
    {
        // Undoes beginHelperDraw in reverse order. Call it only after that returned true, or the
        // pop would remove a mode this pen did not push.
        operations->endDraw (renderer);
        operations->popBlendingMode (renderer);
    }
}

void HelperPen::drawLine (const glm::vec3& from, const glm::vec3& to)
{
    if (operations != nullptr)
        operations->drawLine (renderer, from, to);
}

void HelperPen::drawPoint (const glm::vec3& position, float size)
{
    if (operations != nullptr)
        operations->drawPoint (renderer, position, size);
}

void HelperPen::drawArc (const glm::vec3& centre, const glm::vec3& xAxis, const glm::vec3& yAxis, float startAngle, float endAngle)
{
    if (operations != nullptr)
        operations->drawArc (renderer, centre, xAxis, yAxis, startAngle, endAngle);
}

void HelperPen::pushWindowMatrix (const glm::mat4& matrix)
{
    if (operations != nullptr)
        operations->pushWindowMatrix (renderer, matrix);
}

void HelperPen::popWindowMatrix()
{
    if (operations != nullptr)
        operations->popWindowMatrix (renderer);
}

} // namespace palvo
