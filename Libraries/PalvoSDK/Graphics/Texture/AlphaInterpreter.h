#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/Color.h"

namespace graphics { class PixelFormat; }

namespace palvo
{

//==============================================================================
/**
    Tells a sampled texture how to read the alpha channel of its pixel buffer: its snippet's
    `decode(inout vec4 color)` turns a stored colour into straight alpha. Sampled textures and
    pixel decoders hold one in their variable `alphaInterpreter` ("OwnedPointer(AlphaInterpreter)").
    Abstract ("Object"); no behaviour on the processor. Rendering thread.
*/
class AlphaInterpreter : public zek::Object
{
public:
    AlphaInterpreter();
    ~AlphaInterpreter() override;

    static zek::Class* getStaticClass() noexcept;
};

/** Reads pixels as opaque: `decode` sets alpha to 1 (for formats without an alpha channel). */
class IgnoreAlphaInterpreter : public AlphaInterpreter
{
public:
    IgnoreAlphaInterpreter();
    ~IgnoreAlphaInterpreter() override;

    static zek::Class* getStaticClass() noexcept;
};

/** Reads pixels as they are: their colour is already straight alpha. */
class StraightAlphaInterpreter : public AlphaInterpreter
{
public:
    StraightAlphaInterpreter();
    ~StraightAlphaInterpreter() override;

    static zek::Class* getStaticClass() noexcept;
};

/** Reads premultiplied pixels: `decode` divides the colour by alpha, or un-mattes it from
    `mattedWithColor` ("Color", black) when the colour was premultiplied over another matte colour.
    A colour with alpha 0 becomes transparent black. */
class PremultipliedAlphaInterpreter : public AlphaInterpreter
{
public:
    PremultipliedAlphaInterpreter();
    ~PremultipliedAlphaInterpreter() override;

    zek::Color mattedWithColor;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** Makes pointer hold an interpreter of class interpreterClass: nothing when it already holds an
    object of exactly that class equal to the class's default instance; otherwise a new default
    instance replaces the held one, with change notification (so an edited matte colour is replaced
    too). A null class, or one that is not an interpreter, changes nothing (a caller error). */
void setAlphaInterpreterClass (zek::ObjectOwnedPointer& pointer, zek::Class* interpreterClass);

/** Makes pointer hold the interpreter that suits format: premultiplied for a format with alpha
    and the premultiplied flag, straight for one with alpha alone, ignore for one without alpha
    (through setAlphaInterpreterClass, so a suitable default interpreter is kept as it is). */
void setAlphaInterpreterForPixelFormat (zek::ObjectOwnedPointer& pointer, const graphics::PixelFormat& format);

/** Whether pointer holds the interpreter that setAlphaInterpreterForPixelFormat would choose for
    format (a premultiplied one only with a black matte); false when the pointer is empty. */
bool isAlphaInterpreterSuitedToPixelFormat (zek::ObjectOwnedPointer& pointer, const graphics::PixelFormat& format);

//==============================================================================
/** The meta-class "AlphaInterpreter": abstract, base "Object", the interface snippet. */
class AlphaInterpreterClass : public ShaderClassOf<AlphaInterpreter, AlphaInterpreterClass>
{ public: AlphaInterpreterClass(); };

/** The meta-class "IgnoreAlphaInterpreter": base "AlphaInterpreter". */
class IgnoreAlphaInterpreterClass : public ShaderClassOf<IgnoreAlphaInterpreter, IgnoreAlphaInterpreterClass>
{ public: IgnoreAlphaInterpreterClass(); };

/** The meta-class "StraightAlphaInterpreter": base "AlphaInterpreter". */
class StraightAlphaInterpreterClass : public ShaderClassOf<StraightAlphaInterpreter, StraightAlphaInterpreterClass>
{ public: StraightAlphaInterpreterClass(); };

/** The meta-class "PremultipliedAlphaInterpreter": base "AlphaInterpreter", `mattedWithColor`. */
class PremultipliedAlphaInterpreterClass : public ShaderClassOf<PremultipliedAlphaInterpreter, PremultipliedAlphaInterpreterClass>
{ public: PremultipliedAlphaInterpreterClass(); };

} // namespace palvo
