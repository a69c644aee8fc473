#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOption.h"

namespace graphics
{

//==============================================================================
/**
    The engine-wide settings of the graphics context, held in the engine's general configuration and
    handed to the native contexts and the OpenGL graphics context, which read it and do not own it:

    - customOffscreenContextPoolSize: when enabled, the number of shared off-screen contexts kept in
      the pool (off: the system's default);
    - maxAgeOfUnusedReusableObjectInFrames: pooled reusable objects unused for more frames are freed
      when a frame begins (10);
    - minimumAvailableVideoMemory: the fraction of the card's video memory kept free when objects are
      allocated, at most 0.5 (0.1);
    - useShaderCache, inlineShaderChoices, shaderConstantFolding: shader compilation and its
      program-binary cache (all on);
    - useDirectGmaOrGpuDirect: kept for the engine's transfers; nothing in the graphics layer reads it;
    - enforceOSEnvironment: display identification uses only the operating system's own back-end.

    Used on the thread that owns the engine's configuration.
*/
class GraphicsContextConfiguration : public zek::Object
{
public:
    GraphicsContextConfiguration();

    zek::Option<zek::PositiveInteger> customOffscreenContextPoolSize;
    zek::PositiveInteger maxAgeOfUnusedReusableObjectInFrames;
    zek::Percentage minimumAvailableVideoMemory;
    zek::Boolean useShaderCache;
    zek::Boolean inlineShaderChoices;
    zek::Boolean shaderConstantFolding;
    zek::Boolean useDirectGmaOrGpuDirect;
    zek::Boolean enforceOSEnvironment;
};

/** The meta-class "GraphicsContextConfiguration" (base "Object"). */
class GraphicsContextConfigurationClass : public zek::CppClassOf<GraphicsContextConfiguration, GraphicsContextConfigurationClass>
{
public:
    GraphicsContextConfigurationClass();
};

} // namespace graphics
