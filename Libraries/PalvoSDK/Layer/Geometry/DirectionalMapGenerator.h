#pragma once

#include "Graphics/Context/ConvertibleToShader.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/Texture/DirectionalMap.h"
#include "PalvoSDK/Type/EulerAngles.h"

namespace palvo
{

//==============================================================================
/**
    An element that provides a directional map (a colour per direction), turned by its
    `orientation` ("EulerAngles", all 0). A shader chain that reaches the generator takes its map
    (getDirectionalMap), or, when it has none, the default instance of "UniformDirectionalMap" where
    a library registers that class. Abstract. Rendering thread.
*/
class DirectionalMapGenerator : public AnnotatedElement,
                                public graphics::ConvertibleToShader
{
public:
    DirectionalMapGenerator();
    ~DirectionalMapGenerator() override;

    EulerAngles orientation;

    /** The directional map the generator provides, or null. */
    virtual DirectionalMap* getDirectionalMap() = 0;

    /** getDirectionalMap. */
    zek::Object* getShaderObject() override;
    /** "UniformDirectionalMap" when a library registers it, else null. */
    zek::Class* getFallbackShaderClass() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DirectionalMapGenerator": abstract, base "AnnotatedElement", defaultPglslImpl
    "UniformDirectionalMapGenerator"; orientation (EulerAngles). */
class DirectionalMapGeneratorClass : public zek::CppClassOf<DirectionalMapGenerator, DirectionalMapGeneratorClass>
{ public: DirectionalMapGeneratorClass(); };

} // namespace palvo
