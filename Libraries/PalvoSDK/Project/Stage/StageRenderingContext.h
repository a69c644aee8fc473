#pragma once

namespace palvo
{

//==============================================================================
/**
    What one drawing of the stage view hands down the stage tree besides the renderer. It carries
    nothing yet: the stage elements that draw more than their helpers add what they read here.
    Built on the stack by the code that draws the stage; rendering thread.
*/
class StageRenderingContext
{
public:
    StageRenderingContext() = default;
    StageRenderingContext (const StageRenderingContext&) = delete;
    StageRenderingContext& operator= (const StageRenderingContext&) = delete;
};

} // namespace palvo
