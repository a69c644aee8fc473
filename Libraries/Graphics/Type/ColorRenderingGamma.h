#pragma once

#include "Graphics/Type/RenderingGammaProvider.h"

namespace graphics
{

/** The rendering gamma provider of an object: its parent when that is one, else the nearest
    ancestor above the parent that is one (up to the root); null when there is none. */
const RenderingGammaProvider* findRenderingGammaProvider (const zek::Object& object);

/** Whether a colour held by colorObject must be re-encoded for rendering: true, with the gamma to
    convert to (from 2.2) in targetGamma, when it has a provider that does not ignore gamma and
    whose gamma differs from 2.2. */
bool findColorConversionGamma (const zek::Object& colorObject, double& targetGamma);

} // namespace graphics
