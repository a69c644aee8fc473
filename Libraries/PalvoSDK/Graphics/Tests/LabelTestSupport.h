#pragma once

// A stand-in for the extension's text generator, for the tests of the helpers that write labels:
// registered under the generator's class name, with the generation hook handing out its texture,
// for as long as a ScopedLabelTextGenerator lives.

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Hook.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace palvo::labeltest
{

/** The text and colour a label sets, a canvas of width × height pixels, and a texture handed out
    (and counted) by the generation hook. */
class TestTextGenerator : public Element, public Canvas
{
public:
    TestTextGenerator()                             { text.setParent (this); textColor.setParent (this); }

    zek::StringObject text;
    zek::ColorWithAlpha textColor;
    UniformTexture texture;
    int generated = 0;

    glm::vec2 getSize() const override              { return {}; }
    glm::vec2 getResolution() const override        { return { 400.0f, 20.0f }; }
    zek::Object& asObject() override                { return *this; }

    static zek::Class* getStaticClass() noexcept;
};

class TestTextGeneratorClass : public zek::CppClassOf<TestTextGenerator, TestTextGeneratorClass>
{
public:
    TestTextGeneratorClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (TestTextGenerator, text, "String", false, {}),
                          ZEK_VARIABLE (TestTextGenerator, textColor, "ColorWithAlpha", false, {}) } }) {}
};

inline zek::Class* TestTextGenerator::getStaticClass() noexcept     { return TestTextGeneratorClass::getInstance(); }

inline zek::Object* generateTestText (zek::Object& generator)
{
    auto* text = dynamic_cast<TestTextGenerator*> (&generator);

    if (text == nullptr)
        return nullptr;

    ++text->generated;
    return &text->texture;
}

/** Registers TestTextGenerator as the text generator (in a library of that name) and routes the
    generation hook to it, until destroyed. */
struct ScopedLabelTextGenerator
{
    explicit ScopedLabelTextGenerator (const juce::String& libraryName)
        : classes (libraryName, { zek::registerClass<TestTextGeneratorClass> (pluginClassNames::textTextureGenerator) })
    {
    }

    const enginetest::ScopedTestClasses classes;
    const zek::ScopedHookReplacement<zek::Object* (zek::Object&)> generation { layerservices::generateTexture, &generateTestText };
};

} // namespace palvo::labeltest
