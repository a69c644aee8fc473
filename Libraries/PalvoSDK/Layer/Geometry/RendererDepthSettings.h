#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Core/Class.h"

namespace palvo
{

class GraphicsRenderer;

//==============================================================================
/**
    How a 3D renderer's fragments meet the depth buffer: `test` (depth-tested, true), `write` (they
    write it, true) and `alphaThreshold` (0.01), under which a fragment is to be dropped by an alpha
    test. A member of the 3D renderers; apply before drawing, restore after. As far as it is built
    here the alpha test is not applied: the alpha-test fragment modifier comes with the fragment
    modifiers. Rendering thread.
*/
class RendererDepthSettings : public zek::Object
{
public:
    RendererDepthSettings();
    ~RendererDepthSettings() override;

    zek::Boolean test, write;
    zek::Percentage alphaThreshold;

    /** Whether the settings test or write depth. */
    bool usesDepthBuffer() const noexcept           { return test.getValue() || write.getValue(); }
    /** Pushes the depth state (test, write) on renderer. */
    void apply (GraphicsRenderer& renderer) const;
    /** Pops what apply pushed. */
    void restore (GraphicsRenderer& renderer) const;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RendererDepthSettings": base "Object"; test and write (Boolean, "true"),
    alphaThreshold (Percentage, "0.01"). */
class RendererDepthSettingsClass : public zek::CppClassOf<RendererDepthSettings, RendererDepthSettingsClass>
{ public: RendererDepthSettingsClass(); };

} // namespace palvo
