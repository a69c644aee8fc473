/*
 * Sets up the two eye pointers shared by stereo-merging textures and declares their abstract
 * meta-class. The constructor parents both pointers but gives them no target, and being weak they
 * do not keep the samplers they later point at alive.
 */
#include "PalvoSDK/Graphics/Texture/StereoscopicMerger.h"

#include "PalvoSDK/StaticClass.h"

#include "StereoscopicMerger.pglsl.h"

namespace palvo
{

StereoscopicMerger::StereoscopicMerger()
{
    left.setParent (this);
    right.setParent (this);
}

StereoscopicMerger::~StereoscopicMerger() = default;

PALVO_DEFINE_STATIC_CLASS (StereoscopicMerger)

StereoscopicMergerClass::StereoscopicMergerClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (StereoscopicMerger),
                     { "Texture", true, {},
                       { ZEK_VARIABLE (StereoscopicMerger, left, "WeakPointer(Sampler2d)", true, { { "internal", "true" } }),
                         ZEK_VARIABLE (StereoscopicMerger, right, "WeakPointer(Sampler2d)", true, { { "internal", "true" } }) } })
{
}

} // namespace palvo
