#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

namespace zek
{

//==============================================================================
/**
    The reflected wrapper of an opaque native handle (a window or device handle): a pointer-sized
    value that the object model never dereferences. It travels as lower-case hexadecimal text, which
    is only meaningful inside the process that wrote it: a handle loaded from a State that came from
    outside (a stream or a file) stays null, so that no foreign number ever becomes an address here.
*/
class NativeHandle : public Object
{
public:
    /** Class "NativeHandle", null handle. */
    NativeHandle();
    ~NativeHandle() override;

    void* getHandle() const noexcept    { return handle; }
    /** Nothing when the value is the one held; otherwise stores it and, with notify, sends changed. */
    void setHandle (void* value, bool notify);

    /** The handle as lower-case hexadecimal digits without prefix or leading zeros ("0" for null). */
    static juce::String handleToHex (void* value);
    /** Accumulates every hexadecimal digit of text (either case), skipping other characters. */
    static juce::uint64 hexToValue (const juce::String& text);

    //==============================================================================
    bool copyTo (Object& target) const override;
    bool equals (const Object& other) const override;
    juce::String toString() const override;
    void exportTo (ObjectExporter& exporter) const override;
    bool load (ObjectImporter& importer) override;

private:
    void* handle = nullptr;
};

/** The meta-class "NativeHandle". */
class NativeHandleClass : public CppClassOf<NativeHandle, NativeHandleClass>
{
public:
    NativeHandleClass() : CppClassOf ({ "Object" }) {}
};

} // namespace zek
