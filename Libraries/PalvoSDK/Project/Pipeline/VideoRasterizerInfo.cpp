/*
 * Builds a rasterizer's working record and makes it the parent of its object members.
 */
#include "PalvoSDK/Project/Pipeline/VideoRasterizerInfo.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoRasterizerInfo::VideoRasterizerInfo()
{
    // The element type is spelled out because the members' differing pointer types allow no
    // deduction.
    for (auto* member : std::initializer_list<zek::Object*> { &cachedTexture, &pixelizedTexture, &transform, &extractedTexture })
        member->setParent (this);
}

VideoRasterizerInfo::~VideoRasterizerInfo() = default;

PALVO_DEFINE_STATIC_CLASS (VideoRasterizerInfo)

VideoRasterizerInfoClass::VideoRasterizerInfoClass() : CppClassOf ({ "Object", false }) {}

} // namespace palvo
