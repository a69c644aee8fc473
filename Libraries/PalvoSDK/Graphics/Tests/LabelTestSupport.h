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

#include <gtest/gtest.h>

#include <functional>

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

/** A colour label to set, and the text colour a label drawn in it must have. */
struct LabelColourRow { const char* name; double red, green, blue; glm::vec4 text; };

/** For each row: sets the colour label, draws once, and expects one label generated with the text
    and the row's text colour at full alpha. */
inline void expectLabelsWrittenInTheirColours (TestTextGenerator& label, zek::Color& colorLabel,
                                               const juce::String& text, std::initializer_list<LabelColourRow> rows,
                                               const std::function<void()>& draw)
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        colorLabel.setRGB (row.red, row.green, row.blue);
        const auto generated = label.generated;
        draw();
        EXPECT_EQ (label.generated, generated + 1);
        EXPECT_EQ (label.text.getValue(), text);
        EXPECT_NEAR (label.textColor.red.getValue(), row.text.r, 1.0e-6);
        EXPECT_NEAR (label.textColor.green.getValue(), row.text.g, 1.0e-6);
        EXPECT_NEAR (label.textColor.blue.getValue(), row.text.b, 1.0e-6);
        EXPECT_NEAR (label.textColor.alpha.getValue(), 1.0, 1.0e-6);
    }
}

} // namespace palvo::labeltest
