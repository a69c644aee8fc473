/*
 * Sets the starting values of the graphics context settings and describes the same settings to the
 * type system. The two halves of the file mirror each other: the constructor gives a new object
 * its values, and the meta-class carries matching "default" attributes as text. GraphicsCardChoice
 * reads enforceOSEnvironment from this record through its host.
 */
#include "Graphics/Type/GraphicsContextConfiguration.h"

namespace graphics
{

// The pool size is left out of the list and so starts as its own default constructor makes it. The
// initialisers follow the declaration order in the class, which is the order C++ runs them in.
GraphicsContextConfiguration::GraphicsContextConfiguration()
    : Object (GraphicsContextConfigurationClass::getInstance()),
      maxAgeOfUnusedReusableObjectInFrames (10),
      minimumAvailableVideoMemory (0.1),
      useShaderCache (true),
      inlineShaderChoices (true),
      shaderConstantFolding (true),
      useDirectGmaOrGpuDirect (true),
      enforceOSEnvironment (true)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &customOffscreenContextPoolSize,
                                                               &maxAgeOfUnusedReusableObjectInFrames,
                                                               &minimumAvailableVideoMemory, &useShaderCache,
                                                               &inlineShaderChoices, &shaderConstantFolding,
                                                               &useDirectGmaOrGpuDirect, &enforceOSEnvironment })
        variable->setParent (this);
}

// Defaults are written as text, so ".1" here stands for the constructor's 0.1 and has to change
// with it. The ".5" is an upper limit and appears only here: at the default, a card with 8 GB
// would keep 0.8 GB free, and at the limit 4 GB.
GraphicsContextConfigurationClass::GraphicsContextConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (GraphicsContextConfiguration, customOffscreenContextPoolSize, "Option(PositiveInteger)", false),
                      ZEK_VARIABLE (GraphicsContextConfiguration, maxAgeOfUnusedReusableObjectInFrames, "PositiveInteger", false,
                                    { { "default", "10" } }),
                      ZEK_VARIABLE (GraphicsContextConfiguration, minimumAvailableVideoMemory, "Percentage", false,
                                    { { "default", ".1" }, { "maximum", ".5" } }),
                      ZEK_VARIABLE (GraphicsContextConfiguration, useShaderCache, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (GraphicsContextConfiguration, inlineShaderChoices, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (GraphicsContextConfiguration, shaderConstantFolding, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (GraphicsContextConfiguration, useDirectGmaOrGpuDirect, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (GraphicsContextConfiguration, enforceOSEnvironment, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace graphics
