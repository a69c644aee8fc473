#include "PalvoSDK/Graphics/HelperRecord.h"

namespace palvo
{

glm::mat4 HelperState::getCombinedMatrix() const noexcept
{
    return insideCamera ? window * projection * view * model : window;
}

HelperRecord::HelperRecord (Element& helperElement, const HelperState& drawingState)
    : element (&helperElement), state (drawingState), combinedMatrix (drawingState.getCombinedMatrix())
{
    // The hit-testable side of an element is found here once hit testing exists; until then every
    // record is picked by its element alone.
}

void HelperRecord::setState (const HelperState& newState) noexcept
{
    state = newState;
    combinedMatrix = state.getCombinedMatrix();
}

} // namespace palvo
