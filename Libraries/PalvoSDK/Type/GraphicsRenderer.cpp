#include "PalvoSDK/Type/GraphicsRenderer.h"

#include "Zek/Standard/Color.h"

namespace palvo
{

bool GraphicsRenderer::beginHelperDraw (const zek::Color& colour)
{
    // An unset label is black, which would hide the helpers on the viewport's dark background.
    if (colour.isBlack())
        return beginHelperDraw (glm::vec4 (1.0f));

    return beginHelperDraw (glm::vec4 ((float) colour.red.getValue(), (float) colour.green.getValue(),
                                       (float) colour.blue.getValue(), 1.0f));
}

} // namespace palvo
