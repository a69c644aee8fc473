#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "Zek/Core/Object.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/PixelSize.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    A texture of the SDK: a reflected object whose class computes a colour at a texture coordinate
    in its shader snippet ("Texture.pglsl": the interface `Texture` with `compute`), reading the
    textures it points to through its "WeakPointer(Texture)" variables, so that a whole chain is
    evaluated per fragment in one program. Abstract ("Object"); its class carries
    "creatableInteractively" = false, which every texture class inherits.

    The lookup cost estimates what one evaluation of the snippet costs, inputs included: the class
    attribute "baseLookupCost" (1.0 when absent) plus, for every texture-valued variable, its
    declaration's "numLookups" (1 when absent) times the cost of its target. A renderer may use it
    to decide whether to render a chain through an intermediate frame buffer.

    A texture is also a helpers host: it records the helpers of the elements drawn into it under a
    stack of drawing states (one identity state at first), so that whoever shows the texture can
    hit-test and draw them. addHelper and addHelpersOf record only while the rendering service of
    the calling thread records helpers, and are ignored silently otherwise.

    Rendering thread; no locks.
*/
class Texture : public zek::Object, public HelpersHost
{
public:
    Texture();
    ~Texture() override;

    //==============================================================================
    /** Finds, once for the object's life, the texture-valued weak-pointer variables with their
        numbers of lookups, and reads the class's "baseLookupCost". Later calls do nothing.
        Subclasses may override it to adjust the recorded numbers after calling this one. */
    virtual void prepareLookupData();

    /** The estimated cost of evaluating this texture once: its base cost plus, for each input that
        has a target, the number of lookups times the input's cost. A texture already being walked
        (a chain that loops back) adds nothing, so a cycle ends the walk instead of recursing. */
    virtual double computeLookupCost();

    //==============================================================================
    /** Sets the projection and view matrices of the current state; the camera is not kept. */
    void setCamera (const glm::mat4& projection, const glm::mat4& view, Camera* camera) override;
    /** Pushes a copy of the current state, inside the camera. */
    void enterCamera() override;
    /** Pops the state enterCamera pushed. */
    void leaveCamera() override;
    /** Pushes a copy of the current state with model = model × matrix. */
    void pushModelMatrix (const glm::mat4& matrix) override;
    /** Pops the state pushModelMatrix pushed. */
    void popModelMatrix() override;
    /** Pushes a copy of the current state with window = window × matrix. */
    void pushWindowMatrix (const glm::mat4& matrix) override;
    /** Pops the state pushWindowMatrix pushed. */
    void popWindowMatrix() override;

    /** Records element as a helper drawn under the current state, when helpers are being recorded
        on the calling thread. */
    void addHelper (Element& element) override;
    /** Appends other's helper records, in order and unchanged (not re-based on this texture's
        state), when helpers are being recorded on the calling thread. Nothing when other is null or
        this texture. */
    void addHelpersOf (HelpersHost* other) override;
    /** Forgets the helpers recorded so far. */
    void clearHelpers() override;
    /** The helpers recorded over this texture (a record goes with its element). */
    const HelpersVector& getHelpers() const override    { return helpers; }

    /** The drawing state helpers are recorded under now (the top of the stack). */
    const HelperState& getCurrentHelperState() const noexcept   { return helperStates.back(); }
    /** How many states the stack holds: 1 when every push has been popped. */
    size_t getNumHelperStates() const noexcept                  { return helperStates.size(); }

    //==============================================================================
    /** One texture-valued variable of this object and how often the snippet reads it. */
    struct LookupInput
    {
        zek::ObjectWeakPointer* pointer = nullptr;
        int numLookups = 1;
    };

    /** The inputs found by prepareLookupData (empty before it). */
    const std::vector<LookupInput>& getLookupInputs() const noexcept    { return lookupInputs; }
    /** Whether prepareLookupData has run. */
    bool isLookupDataPrepared() const noexcept                          { return lookupDataPrepared; }

    static zek::Class* getStaticClass() noexcept;

protected:
    /** For subclasses that adjust the numbers of lookups after prepareLookupData. */
    std::vector<LookupInput>& getLookupInputsForUpdate() noexcept       { return lookupInputs; }

private:
    HelpersVector helpers;
    std::vector<HelperState> helperStates;
    double baseLookupCost = 1.0;
    std::vector<LookupInput> lookupInputs;
    bool lookupDataPrepared = false;
    bool walkingLookupCost = false;

    void pushHelperState();
    void popHelperState();
};

//==============================================================================
/** A texture with a resolution of its own: `resolution` ("PixelSize", 0 × 0). Abstract; its
    snippet's getResolution returns it. */
class LeafTexture : public Texture
{
public:
    LeafTexture();
    ~LeafTexture() override;

    zek::PixelSize resolution;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** A texture that wraps one input texture, `texture` ("WeakPointer(Texture)", null). Abstract; its
    snippet's getResolution returns its input's. */
class DecoratorTexture : public Texture
{
public:
    DecoratorTexture();
    ~DecoratorTexture() override;

    zek::WeakPointer<Texture> texture;

    /** Whether setTexture copies the input's helpers onto this texture. */
    enum class ImportHelpers { no, yes };

    /** Forgets this texture's helpers and points `texture` at input (may be null) with change
        notification; with ImportHelpers::yes and an input, then copies input's helpers (under the
        rule of addHelpersOf). */
    void setTexture (Texture* input, ImportHelpers importHelpers);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "Texture": abstract, base "Object", "creatableInteractively" false. */
class TextureClass : public ShaderClassOf<Texture, TextureClass>
{ public: TextureClass(); };

/** The meta-class "LeafTexture": abstract, base "Texture", `resolution`. */
class LeafTextureClass : public ShaderClassOf<LeafTexture, LeafTextureClass>
{ public: LeafTextureClass(); };

/** The meta-class "DecoratorTexture": abstract, base "Texture", `texture`. */
class DecoratorTextureClass : public ShaderClassOf<DecoratorTexture, DecoratorTextureClass>
{ public: DecoratorTextureClass(); };

} // namespace palvo
