#pragma once

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"

namespace palvo
{

//==============================================================================
/**
    A renderer that answers every query and draws nothing: used to walk a scene for its side
    effects. beginDraw accepts, every draw does nothing, the blending mode is replace, draws are
    inside the camera, the rendering gamma is its `renderingGamma` (2.2; setRenderingGamma changes
    nothing), helpers are never recorded and getHelpers is one empty vector shared by the process.
    The standard resources are one process-wide instance made on first use (thread-safe) and kept
    until exit. Creatable by name ("DummyGraphicsRenderer", base "GraphicsRenderer").
*/
class DummyGraphicsRenderer : public GraphicsRenderer
{
public:
    DummyGraphicsRenderer();

    /** The rendering gamma, 2.2. */
    graphics::GammaValue renderingGamma { 2.2 };

    glm::ivec2 getTargetResolution() const override                 { return { 0, 0 }; }
    bool areHelpersEnabled() const override                         { return false; }
    Camera* getCamera() const override                              { return nullptr; }
    bool isInsideCamera() const override                            { return true; }
    void pushLights (const std::vector<LightShader*>&) override     {}
    void popLights (int) override                                   {}
    void getLights (bool, std::vector<LightShader*>&) const override {}
    glm::mat4 getModelViewProjectionWindowMatrix() const override   { return glm::mat4 (1.0f); }
    const graphics::GammaValue& getRenderingGamma() const override  { return renderingGamma; }
    juce::int64 getBlendingMode() const override                    { return replaceBlending; }
    GraphicsStandardResources* getStandardResources() override;
    void invertFrontFace() override                                 {}
    bool isFrontFaceClockwise() const override                      { return false; }
    void beginGroup (int, int) override                             {}
    void endGroup() override                                        {}
    void setClampColor (bool) override                              {}

    void addHelper (Element&) override                              {}
    void addHelpersOf (HelpersHost*) override                       {}
    void clearHelpers() override                                    {}
    const HelpersVector& getHelpers() const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DummyGraphicsRenderer": base "GraphicsRenderer", creatable. */
class DummyGraphicsRendererClass : public zek::CppClassOf<DummyGraphicsRenderer, DummyGraphicsRendererClass>
{ public: DummyGraphicsRendererClass(); };

} // namespace palvo
