#pragma once

namespace palvo
{

/** Classes of the SDK's modules that this build does not register yet (the parameters of the tool
    module, the 3D placements of the layers). Code asks the class registry for them by these names
    (zek::findClass) and does without them while none is registered. */
namespace laterClassNames
{
    /** The parameter base: a variable of a parameter is named by the parameter alone. */
    constexpr const char* parameter = "Parameter";
    /** The tool that holds parameters: an older document's loose parameters are gathered into one. */
    constexpr const char* parameterBank = "ParameterBank";
    /** The 3D placement: a geometry layer user pushes its placement while it is visited. */
    constexpr const char* placement3d = "Placement3d";
}

} // namespace palvo
