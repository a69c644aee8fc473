/*
 * Holds the two factors of a mask product and declares them next to the shader snippet that does
 * the multiplying; no mask value is computed on this side.
 */
#include "PalvoSDK/Layer/Geometry/MultiplyGeometryMask.h"

#include "PalvoSDK/StaticClass.h"

#include "MultiplyGeometryMask.pglsl.h"

namespace palvo
{

MultiplyGeometryMask::MultiplyGeometryMask()
{
    // The parent is set on the pointer variables, not on the masks they refer to.
    first.setParent (this);
    second.setParent (this);
}

MultiplyGeometryMask::~MultiplyGeometryMask() = default;

PALVO_DEFINE_STATIC_CLASS (MultiplyGeometryMask)

MultiplyGeometryMaskClass::MultiplyGeometryMaskClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (MultiplyGeometryMask),
                     { "GeometryMask", false, { { "creatableInteractively", "true" } },
                       { ZEK_VARIABLE (MultiplyGeometryMask, first, "WeakPointer(GeometryMask)", false),
                         ZEK_VARIABLE (MultiplyGeometryMask, second, "WeakPointer(GeometryMask)", false) } })
{
}

} // namespace palvo
