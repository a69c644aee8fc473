#pragma once

#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Layer/Texture/ExternalResolutionTextureGenerator.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOption.h"

namespace graphics { class PixelFormat; }

namespace palvo
{

//==============================================================================
/**
    An external-resolution generator whose source is an image stream with a pixel format of its
    own. The kind tells the format (setSourcePixelFormat, or setSourceFormat with the size); from it
    the generator knows whether the source has alpha (`alphaLayer`, read-only), which alpha
    interpreter reads it (`interpretAlpha`, an option the user may switch on to choose one; off, it
    follows the format) and the gamma of the source (`sourceGamma`: 1.0 for float sources, else 2.2).
    `gammaValue` is the gamma the output is rendered with; while it is off it follows the source.

    Switching `interpretAlpha` on while it holds a straight interpreter makes it premultiplied (not
    while loading). Abstract; its changes are atomic. Rendering thread.
*/
class ExternalImageTextureGenerator : public ExternalResolutionTextureGenerator
{
public:
    ExternalImageTextureGenerator();
    ~ExternalImageTextureGenerator() override;

    /** "Option(OwnedPointer(AlphaInterpreter))", off. */
    zek::ObjectOption interpretAlpha;
    /** "Option(GammaValue)", off, 2.2. */
    zek::ObjectOption gammaValue;
    zek::Boolean alphaLayer;

    /** The gamma of the source as its format tells it; 2.2 until told. */
    graphics::GammaValue sourceGamma { 2.2 };

    /** The owned pointer inside `interpretAlpha`; null only before the option has its class. */
    zek::ObjectOwnedPointer* getAlphaInterpreterPointer() const noexcept;
    /** The gamma inside `gammaValue`; null only before the option has its class. */
    graphics::GammaValue* getGammaValue() const noexcept;

    /** For the kinds: records whether the source has alpha, gives `interpretAlpha` (while off) the
        interpreter the format calls for, and sets the source gamma (which `gammaValue` takes while
        off). Automatic changes: no undo step. */
    void setSourcePixelFormat (const graphics::PixelFormat& format);
    /** setSourceResolution (size), then, on the rendering service's thread, setSourcePixelFormat. */
    void setSourceFormat (const zek::PixelSize& size, const graphics::PixelFormat& format);

    //==============================================================================
    /** `gammaValue`'s value, whether the option is on or not. */
    graphics::GammaValue* getRenderingGammaValue() override         { return getGammaValue(); }
    /** The element's count, plus the changes of the interpreter while `interpretAlpha` is on. */
    juce::int64 computeChangeCount() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `interpretAlpha` only while the source has alpha; `gammaValue` only where gamma is not ignored. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "ExternalImageTextureGenerator": abstract, base "ExternalResolutionTextureGenerator";
    `interpretAlpha`, `gammaValue` (advanced), `alphaLayer` (advanced, read-only). */
class ExternalImageTextureGeneratorClass : public zek::CppClassOf<ExternalImageTextureGenerator, ExternalImageTextureGeneratorClass>
{ public: ExternalImageTextureGeneratorClass(); };

} // namespace palvo
