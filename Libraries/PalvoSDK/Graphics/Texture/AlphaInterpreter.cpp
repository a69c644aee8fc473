/*
 * Chooses and installs the object that tells a texture how to read alpha, and registers the four
 * interpreter classes with their shader snippets. A pixel format is turned into a class, and the
 * class into a default instance placed in the caller's pointer, unless an equal one is already
 * there. The suitability check goes through the same format decisions without changing the
 * pointer.
 */
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"

#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/StaticClass.h"

#include "AlphaInterpreter.pglsl.h"
#include "IgnoreAlphaInterpreter.pglsl.h"
#include "PremultipliedAlphaInterpreter.pglsl.h"
#include "StraightAlphaInterpreter.pglsl.h"

namespace palvo
{

AlphaInterpreter::AlphaInterpreter() = default;
AlphaInterpreter::~AlphaInterpreter() = default;

IgnoreAlphaInterpreter::IgnoreAlphaInterpreter() = default;
IgnoreAlphaInterpreter::~IgnoreAlphaInterpreter() = default;

StraightAlphaInterpreter::StraightAlphaInterpreter() = default;
StraightAlphaInterpreter::~StraightAlphaInterpreter() = default;

PremultipliedAlphaInterpreter::PremultipliedAlphaInterpreter()
{
    // The matte colour is the only variable among these four classes, so the other constructors
    // have nothing to attach.
    mattedWithColor.setParent (this);
}

PremultipliedAlphaInterpreter::~PremultipliedAlphaInterpreter() = default;

//==============================================================================
namespace
{
    // Accepts subclasses of cls too, and answers false when either class is null.
    bool heldClassInheritsFrom (zek::Object& held, zek::Class* cls)
    {
        auto* heldClass = held.getClass();
        return cls != nullptr && heldClass != nullptr && heldClass->inheritsFrom (cls);
    }
}

void setAlphaInterpreterClass (zek::ObjectOwnedPointer& pointer, zek::Class* interpreterClass)
{
    // The class must be a concrete interpreter: a pointer of interpreters holds nothing else.
    auto* interpreterBase = AlphaInterpreter::getStaticClass();
    // The assertion reports a caller's mistake in debug builds; the test below repeats its
    // conditions because release builds carry on past it. An abstract interpreter class passes the
    // assertion and is stopped only by that test.
    jassert (interpreterClass != nullptr && interpreterBase != nullptr && interpreterClass->inheritsFrom (interpreterBase));

    if (interpreterClass == nullptr || interpreterBase == nullptr || ! interpreterClass->inheritsFrom (interpreterBase)
         || interpreterClass->isAbstract())
        return;

    // The class must match exactly, so a held subclass is replaced. A premultiplied interpreter
    // whose matte was edited to red differs from the default object and is replaced as well; so is
    // any held object when the class has no default object.
    if (auto* held = pointer.get())
        if (held->getClass() == interpreterClass)
            if (auto* defaultObject = interpreterClass->getDefaultObject())
                if (held->equals (*defaultObject))
                    return;

    // If creation fails, the pointer keeps what it held.
    if (auto* created = interpreterClass->createObject (nullptr))
        pointer.set (created, true);
}

void setAlphaInterpreterForPixelFormat (zek::ObjectOwnedPointer& pointer, const graphics::PixelFormat& format)
{
    zek::Class* cls = nullptr;

    // The premultiplied flag is looked at only when there is an alpha channel; without one it has
    // no effect.
    if (format.hasAlpha())
        cls = format.hasFlag (graphics::PixelFormat::premultipliedAlpha) ? PremultipliedAlphaInterpreter::getStaticClass()
                                                                         : StraightAlphaInterpreter::getStaticClass();
    else
        cls = IgnoreAlphaInterpreter::getStaticClass();

    setAlphaInterpreterClass (pointer, cls);
}

bool isAlphaInterpreterSuitedToPixelFormat (zek::ObjectOwnedPointer& pointer, const graphics::PixelFormat& format)
{
    auto* held = pointer.get();

    // Must come first, since the checks below dereference held.
    if (held == nullptr)
        return false;

    if (! format.hasAlpha())
        return heldClassInheritsFrom (*held, IgnoreAlphaInterpreter::getStaticClass());

    if (! format.hasFlag (graphics::PixelFormat::premultipliedAlpha))
        return heldClassInheritsFrom (*held, StraightAlphaInterpreter::getStaticClass());

    // A subclass passes here, although setAlphaInterpreterClass would replace it with the exact
    // class.
    if (! heldClassInheritsFrom (*held, PremultipliedAlphaInterpreter::getStaticClass()))
        return false;

    // The cast is needed to reach the matte colour. An interpreter with a red matte has the right
    // class but still gives false.
    auto* premultiplied = dynamic_cast<PremultipliedAlphaInterpreter*> (held);
    return premultiplied != nullptr && premultiplied->mattedWithColor.isBlack();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (AlphaInterpreter)
PALVO_DEFINE_STATIC_CLASS (IgnoreAlphaInterpreter)
PALVO_DEFINE_STATIC_CLASS (StraightAlphaInterpreter)
PALVO_DEFINE_STATIC_CLASS (PremultipliedAlphaInterpreter)

AlphaInterpreterClass::AlphaInterpreterClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (AlphaInterpreter), { "Object", true })
{
}

// The false marks the class as concrete, which setAlphaInterpreterClass requires before it creates
// an instance.
IgnoreAlphaInterpreterClass::IgnoreAlphaInterpreterClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (IgnoreAlphaInterpreter), { "AlphaInterpreter", false })
{
}

StraightAlphaInterpreterClass::StraightAlphaInterpreterClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (StraightAlphaInterpreter), { "AlphaInterpreter", false })
{
}

PremultipliedAlphaInterpreterClass::PremultipliedAlphaInterpreterClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PremultipliedAlphaInterpreter),
                     { "AlphaInterpreter", false, {}, { ZEK_VARIABLE (PremultipliedAlphaInterpreter, mattedWithColor, "Color", false) } })
{
}

} // namespace palvo
