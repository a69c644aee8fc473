#pragma once

// For the tests that need a concrete LED screen (every real one comes from an extension): a screen
// shaped by a plane generator, whose canvas is a 2 m x 1 m panel by default, and whose light is a
// SurfaceLightShader over the light texture it is handed. Register it with
// testLedScreenRegistration().

#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Project/Stage/LedScreen.h"
#include "PalvoSDK/Project/Stage/SurfaceLightShader.h"
#include "Zek/Core/Library.h"

namespace palvo::test
{

class TestLedScreen : public LedScreen
{
public:
    TestLedScreen()
    {
        light.setParent (this);

        if (auto* cls = PlaneGeometryGenerator::getStaticClass())
            setGeometryGenerator (dynamic_cast<GeometryGenerator*> (cls->createObject()));
    }

    /** The canvas size answered, in meters. */
    glm::vec2 canvasSize { 2.0f, 1.0f };
    SurfaceLightShader light;
    /** The number of lights asked for. */
    int lightsMade = 0;

    glm::vec2 getSize() const override                  { return canvasSize; }

    glm::vec2 getPixelPitch() const override
    {
        const auto pixels = getResolution();
        return { pixels.x > 0.0f ? canvasSize.x / pixels.x : 0.0f, pixels.y > 0.0f ? canvasSize.y / pixels.y : 0.0f };
    }

    LightShader* createLightShader (Texture& texture) override
    {
        ++lightsMade;
        light.texture.set (&texture, true);
        return &light;
    }
};

class TestLedScreenClass : public zek::CppClassOf<TestLedScreen, TestLedScreenClass>
{ public: TestLedScreenClass() : CppClassOf ({ "LedScreen", false, {}, {} }) {} };

inline zek::LibraryRegistration testLedScreenRegistration()
{
    return zek::registerClass<TestLedScreenClass> ("TestLedScreen");
}

} // namespace palvo::test
