#pragma once

#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Core/Class.h"

#include <vector>

namespace palvo
{

class GraphicsRenderer;

//==============================================================================
/**
    How a 3D renderer's fragments meet the depth buffer: `test` (depth-tested, true), `write` (they
    write it, true) and `alphaThreshold` (0.01), under which a fragment is dropped by the alpha-test
    fragment modifier the settings own. A member of the 3D renderers: apply before drawing, restore
    after, on the same renderer. Rendering thread.
*/
class RendererDepthSettings : public zek::Object
{
public:
    /** test and write true, alphaThreshold 0.01: the declared defaults, before they are copied in. */
    RendererDepthSettings();
    ~RendererDepthSettings() override;

    zek::Boolean test, write;
    zek::Percentage alphaThreshold;

    /** Whether the settings test or write depth. */
    bool usesDepthBuffer() const noexcept           { return test.getValue() || write.getValue(); }
    /** Pushes the depth state (test, write) on renderer, then, when alphaThreshold is above 0, the
        alpha test at that threshold clamped to [0, 1]. */
    void apply (GraphicsRenderer& renderer);
    /** Pops what the matching apply pushed: the alpha test when it pushed one, then the depth state.
        A threshold changed in between does not unbalance the renderer's stacks. */
    void restore (GraphicsRenderer& renderer);

    static zek::Class* getStaticClass() noexcept;

private:
    AlphaTestFragmentModifier alphaTest;
    // One entry per apply not yet restored (they may nest): whether it pushed the alpha test.
    std::vector<bool> pushedAlphaTests;
};

/** The meta-class "RendererDepthSettings": base "Object"; test and write (Boolean, "true"),
    alphaThreshold (Percentage, "0.01"). */
class RendererDepthSettingsClass : public zek::CppClassOf<RendererDepthSettings, RendererDepthSettingsClass>
{ public: RendererDepthSettingsClass(); };

} // namespace palvo
