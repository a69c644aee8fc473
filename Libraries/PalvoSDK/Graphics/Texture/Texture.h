#pragma once

#include "PalvoSDK/Graphics/HelpersHost.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Core/Class.h"
#include "Zek/Standard/PixelSize.h"

namespace palvo
{

//==============================================================================
/**
    A texture of the SDK: a reflected object whose class computes a colour at a texture coordinate
    (in its shader snippet), reading other textures through its "WeakPointer(Texture)" variables.
    Abstract ("Object"); its class carries "creatableInteractively" = false.

    A texture also carries the helpers of the elements drawn into it (it is a helpers host), so
    that whoever shows the texture can draw them over it: addHelper and addHelpersOf record only
    while the rendering service of the calling thread records helpers, and are ignored silently
    otherwise.

    The shader snippets, the lookup-cost model and the helpers' matrix stack come with the full
    graphics resources; this form holds what the devices and outputs need. Rendering thread.
*/
class Texture : public zek::Object, public HelpersHost
{
public:
    Texture();
    ~Texture() override;

    /** Records element as a helper drawn over this texture (its state: the identity window, outside
        the camera), when helpers are being recorded on the calling thread. */
    void addHelper (Element& element) override;
    /** Appends other's helper records, in order and unchanged, when helpers are being recorded on
        the calling thread. Nothing when other is null or this texture. */
    void addHelpersOf (HelpersHost* other) override;
    /** Forgets the helpers recorded so far. */
    void clearHelpers() override;
    /** The helpers recorded over this texture (a record goes with its element). */
    const HelpersVector& getHelpers() const override    { return helpers; }

    static zek::Class* getStaticClass() noexcept;

private:
    HelpersVector helpers;
};

/** A texture with a resolution of its own: `resolution` ("PixelSize", 0 × 0). Abstract. */
class LeafTexture : public Texture
{
public:
    LeafTexture();

    zek::PixelSize resolution;

    static zek::Class* getStaticClass() noexcept;
};

/** A texture that wraps one input texture, `texture` ("WeakPointer(Texture)", null). Abstract. */
class DecoratorTexture : public Texture
{
public:
    DecoratorTexture();

    zek::WeakPointer<Texture> texture;

    /** Points `texture` at input (may be null) with change notification and forgets this texture's
        helpers; with ImportHelpers::yes, then copies input's helpers (under the rule of addHelpersOf). */
    enum class ImportHelpers { no, yes };
    void setTexture (Texture* input, ImportHelpers importHelpers);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "Texture": abstract, base "Object", "creatableInteractively" false. */
class TextureClass : public zek::CppClassOf<Texture, TextureClass>
{ public: TextureClass(); };
/** The meta-class "LeafTexture": abstract, base "Texture", `resolution`. */
class LeafTextureClass : public zek::CppClassOf<LeafTexture, LeafTextureClass>
{ public: LeafTextureClass(); };
/** The meta-class "DecoratorTexture": abstract, base "Texture", `texture`. */
class DecoratorTextureClass : public zek::CppClassOf<DecoratorTexture, DecoratorTextureClass>
{ public: DecoratorTextureClass(); };

} // namespace palvo
