/*
 * Turns the pixel format of an image source into alpha and gamma settings, while leaving room for
 * the user's own choice. setSourcePixelFormat writes the format's answers into the two options
 * only while they are off; variableChanged handles the moment an option is switched. `sourceGamma`
 * is kept up to date in both states, so that switching `gammaValue` off can restore it without
 * asking for the format again.
 */
#include "PalvoSDK/Layer/Texture/ExternalImageTextureGenerator.h"

#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"

namespace palvo
{

ExternalImageTextureGenerator::ExternalImageTextureGenerator()
{
    interpretAlpha.setParent (this);
    gammaValue.setParent (this);
    alphaLayer.setParent (this);
    sourceGamma.setParent (this);

    // The class comes first: until the option has it, there is no inner pointer to fetch and set
    // up below.
    interpretAlpha.setClass (zek::findClass ("Option(OwnedPointer(AlphaInterpreter))"));

    if (auto* pointer = getAlphaInterpreterPointer())
    {
        pointer->setClass (zek::findClass ("OwnedPointer(AlphaInterpreter)"));
        pointer->setFlag (zek::Object::propagateChildrenChanges);
    }

    gammaValue.setClass (zek::findClass ("Option(GammaValue)"));

    // The same 2.2 stands in the class declaration and in the initial `sourceGamma`, so an
    // untouched generator agrees with itself until a format arrives.
    if (auto* gamma = getGammaValue())
        gamma->setValue (2.2);
}

ExternalImageTextureGenerator::~ExternalImageTextureGenerator() = default;

zek::ObjectOwnedPointer* ExternalImageTextureGenerator::getAlphaInterpreterPointer() const noexcept
{
    return dynamic_cast<zek::ObjectOwnedPointer*> (interpretAlpha.getValue());
}

graphics::GammaValue* ExternalImageTextureGenerator::getGammaValue() const noexcept
{
    return dynamic_cast<graphics::GammaValue*> (gammaValue.getValue());
}

void ExternalImageTextureGenerator::setSourcePixelFormat (const graphics::PixelFormat& format)
{
    const auto hasAlpha = format.hasAlpha();

    // The transaction is opened only for a real change, so a source that repeats its format on
    // each frame causes none here.
    if (hasAlpha != alphaLayer.getValue())
    {
        const zek::VolatileTransactionScope automatic (*this);
        alphaLayer.setValue (hasAlpha);
    }

    auto* pointer = getAlphaInterpreterPointer();

    // Replaces the interpreter only if it does not suit the format, so a fitting one is kept along
    // with its settings. A source without alpha leaves the present interpreter in place, and an
    // enabled option is the user's choice and is not touched.
    if (hasAlpha && ! interpretAlpha.isEnabled() && pointer != nullptr && ! isAlphaInterpreterSuitedToPixelFormat (*pointer, format))
    {
        const zek::VolatileTransactionScope automatic (*this);
        setAlphaInterpreterForPixelFormat (*pointer, format);
    }

    const auto type = format.componentType.getValue();
    const auto isFloat = type == zek::BufferComponentType::float16 || type == zek::BufferComponentType::float32;
    // A float16 source gives 1.0, and an integer one gives 2.2. This is recorded even while
    // `gammaValue` is on, because variableChanged copies it back once the option goes off.
    sourceGamma.setValue (isFloat ? 1.0 : 2.2);

    if (! gammaValue.isEnabled())
        if (auto* gamma = getGammaValue())
            gamma->setValue (sourceGamma.getValue());
}

void ExternalImageTextureGenerator::setSourceFormat (const zek::PixelSize& size, const graphics::PixelFormat& format)
{
    setSourceResolution (size);

    // The size is recorded on whichever thread calls; elsewhere than on the rendering service's
    // thread, the alpha and gamma settings stay as they were.
    if (isRunningInRenderingService())
        setSourcePixelFormat (format);
}

//==============================================================================
juce::int64 ExternalImageTextureGenerator::computeChangeCount()
{
    auto count = ExternalResolutionTextureGenerator::computeChangeCount();

    // An interpreter that is switched off adds nothing. With an inherited count of 10 and 3
    // interpreter changes, the total is 13.
    if (interpretAlpha.isEnabled())
        if (auto* pointer = getAlphaInterpreterPointer())
            if (auto* interpreter = pointer->get())
                count += interpreter->getNumChanges();

    return count;
}

void ExternalImageTextureGenerator::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    auto* pointer = getAlphaInterpreterPointer();

    // Reacts to the `enabled` flag alone, so a straight interpreter picked after switching on is
    // not overridden.
    if (! hasFlag (zek::Object::loading | zek::Object::defaultInstance) && &changedObject == &interpretAlpha.enabled
         && interpretAlpha.isEnabled() && pointer != nullptr && dynamic_cast<StraightAlphaInterpreter*> (pointer->get()) != nullptr)
    {
        // Switched on to choose: the straight reading the format gave is not what a user switches on for.
        const zek::ScopedLoadingState silent (*this);
        setAlphaInterpreterClass (*pointer, PremultipliedAlphaInterpreter::getStaticClass());
    }
    else if (&changedObject == &gammaValue.enabled && ! gammaValue.isEnabled() && isRunningInRenderingService())
    {
        // Back to following the source: a user's 1.8 over a float source returns to 1.0.
        if (auto* gamma = getGammaValue())
            gamma->setValue (sourceGamma.getValue());
    }

    ExternalResolutionTextureGenerator::variableChanged (variable, changedObject);
}

bool ExternalImageTextureGenerator::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (! ExternalResolutionTextureGenerator::isVariableVisible (variable, declarator))
        return false;

    if (&variable == &interpretAlpha)
    {
        // The answer turns on `alphaLayer`, which a new source format can change, so it is
        // declared before it is read.
        declarator.declareDependency (const_cast<zek::Boolean&> (alphaLayer));
        return alphaLayer.getValue();
    }

    if (&variable == &gammaValue)
        if (auto* parent = getParent())
        {
            // Whether gamma is ignored is asked only under a parent; without one the variable
            // falls through to visible.
            declarator.declareDependency (*parent);
            return ! graphics::isGammaIgnored (*this);
        }

    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ExternalImageTextureGenerator)

ExternalImageTextureGeneratorClass::ExternalImageTextureGeneratorClass()
    : CppClassOf ({ "ExternalResolutionTextureGenerator", true, {},
                    { ZEK_VARIABLE (ExternalImageTextureGenerator, interpretAlpha, "Option(OwnedPointer(AlphaInterpreter))", false,
                                    { { "default", "{enabled=false}" }, { "displayAsParameterGroup", "false" } }),
                      ZEK_VARIABLE (ExternalImageTextureGenerator, gammaValue, "Option(GammaValue)", false,
                                    { { "default", "{value=2.2}" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (ExternalImageTextureGenerator, alphaLayer, "Boolean", true, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
