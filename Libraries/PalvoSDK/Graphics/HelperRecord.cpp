/*
 * Keeps a recorded helper's combined matrix in step with its drawing state, computed on
 * construction and on every state change, so that readers never multiply.
 */
#include "PalvoSDK/Graphics/HelperRecord.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/HitTestable.h"

namespace palvo
{

glm::mat4 HelperState::getCombinedMatrix() const noexcept
{
    // A point meets the matrices right to left: model first, window last.
    return insideCamera ? window * projection * view * model : window;
}

HelperRecord::HelperRecord (Element& helperElement, const HelperState& drawingState)
    : element (&helperElement), state (drawingState), combinedMatrix (drawingState.getCombinedMatrix()),
      hitTestable (dynamic_cast<HitTestable*> (&helperElement))
{
}

void HelperRecord::setState (const HelperState& newState) noexcept
{
    state = newState;
    combinedMatrix = state.getCombinedMatrix();
}

} // namespace palvo
