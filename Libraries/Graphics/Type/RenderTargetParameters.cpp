#include "Graphics/Type/RenderTargetParameters.h"

namespace graphics
{

RenderTargetParameters::RenderTargetParameters (zek::Class* objectClass, juce::int64 initialTargetType,
                                                bool initialBottomToTop, juce::int64 initialFace,
                                                juce::int32 initialMipmapLevel)
    : Object (objectClass),
      targetType (initialTargetType),
      bottomToTop (initialBottomToTop),
      face (initialFace),
      mipmapLevel (initialMipmapLevel)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &targetType, &bottomToTop, &face, &mipmapLevel })
        variable->setParent (this);
}

RenderTargetParameters::~RenderTargetParameters() = default;

RenderTargetParametersClass::RenderTargetParametersClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (RenderTargetParameters, targetType, "RenderTargetType", false),
                      ZEK_VARIABLE (RenderTargetParameters, bottomToTop, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (RenderTargetParameters, face, "CubeFace", false),
                      ZEK_VARIABLE (RenderTargetParameters, mipmapLevel, "Integer", false) } })
{
}

} // namespace graphics
