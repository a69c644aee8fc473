#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Graphics/Type/RenderingGammaProvider.h"
#include "PalvoSDK/Element/Element.h"

namespace palvo
{

class FragmentColorShader;

//==============================================================================
/** What walks fragment colour shaders: FragmentColorShader::accept hands each shader to
    visitFragmentColorShader. Runs on the thread that calls accept. */
class FragmentColorShaderVisitor
{
public:
    virtual ~FragmentColorShaderVisitor() = default;

    virtual void visitFragmentColorShader (FragmentColorShader& shader) = 0;
};

//==============================================================================
/**
    An element whose snippet computes the straight-alpha colour of one fragment from its
    attributes: renderers draw every geometry through one. Abstract ("Element"); its class carries
    "nameForFriendlyNames" "Colorizer" and the snippet "FragmentColorShader.pglsl" (the interface
    `FragmentColorShader` with `vec4 compute(const in FragmentAttributes attributes)`).

    The colours it computes are in the rendering gamma of its owner: the nearest rendering-gamma
    provider among its ancestors. Rendering thread, like every element.
*/
class FragmentColorShader : public Element,
                            public graphics::RenderingGammaProvider
{
public:
    FragmentColorShader();
    ~FragmentColorShader() override;

    /** The rendering gamma of the parent when it is a provider, else of the nearest ancestor above it
        that is one; the default gamma (2.2) without any (or without parent). */
    double getRenderingGamma() const override;

    /** Hands this shader to the visitor's visitFragmentColorShader. */
    virtual void accept (FragmentColorShaderVisitor& visitor);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FragmentColorShader": abstract, base "Element". */
class FragmentColorShaderClass : public ShaderClassOf<FragmentColorShader, FragmentColorShaderClass>
{
public:
    FragmentColorShaderClass();
};

} // namespace palvo
