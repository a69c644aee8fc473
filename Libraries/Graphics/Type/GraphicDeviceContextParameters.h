#pragma once

#include "Graphics/Type/MultiGPUStrategy.h"
#include "Zek/Atomic/Boolean.h"

namespace graphics
{

//==============================================================================
/**
    The options of creating an OpenGL context: a debug context, the compatibility profile instead of
    the core one, the forward-compatible flag (on by default) and how the context spreads its work
    over several GPUs. Read by the native contexts when they create a context. Used by one thread at
    a time, like every object.
*/
class GraphicDeviceContextParameters : public zek::Object
{
public:
    /** No debug context, core profile, forward compatible, a single GPU. */
    GraphicDeviceContextParameters();
    ~GraphicDeviceContextParameters() override;

    zek::Boolean debugContext;
    zek::Boolean compatibiltyProfile;
    zek::Boolean forwardCompatibleProfile;
    MultiGPUStrategy multiGPUStrategy;

protected:
    /** For derived records: their own meta-class. */
    explicit GraphicDeviceContextParameters (zek::Class* objectClass);
};

/** The meta-class "GraphicDeviceContextParameters" (base "Object"). */
class GraphicDeviceContextParametersClass : public zek::CppClassOf<GraphicDeviceContextParameters, GraphicDeviceContextParametersClass>
{
public:
    GraphicDeviceContextParametersClass();
};

} // namespace graphics
