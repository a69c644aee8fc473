/*
 * Lets a directional map generator stand in a shader chain by handing over the map that the
 * derived class provides. The fallback for a missing map is looked up by name, so this code does
 * not depend on the library that registers the class.
 */
#include "PalvoSDK/Layer/Geometry/DirectionalMapGenerator.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/DefaultPglslImpl.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

DirectionalMapGenerator::DirectionalMapGenerator()
{
    orientation.setParent (this);
}

DirectionalMapGenerator::~DirectionalMapGenerator() = default;

zek::Object* DirectionalMapGenerator::getShaderObject()
{
    return getDirectionalMap();
}

zek::Class* DirectionalMapGenerator::getFallbackShaderClass()
{
    // The lookup is repeated on each call, so no result is kept from a time before the class was
    // registered.
    return zek::findClass (pluginClassNames::uniformDirectionalMap);
}

PALVO_DEFINE_STATIC_CLASS (DirectionalMapGenerator)

DirectionalMapGeneratorClass::DirectionalMapGeneratorClass()
    : CppClassOf ({ "AnnotatedElement", true,
                    // A string: a name no library registers stands for no class.
                    { { defaultPglslImplAttribute, juce::String ("\"") + pluginClassNames::uniformDirectionalMapGenerator + "\"" } },
                    { ZEK_VARIABLE (DirectionalMapGenerator, orientation, "EulerAngles", false) } })
{
}

} // namespace palvo
