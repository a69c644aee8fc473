/*
 * Wraps an opaque pointer-sized value as an object that can be copied, compared, printed, exported
 * and loaded, without ever dereferencing the value. A process-wide table, guarded by its own
 * mutex, counts how many objects hold each value. setHandle and the destructor keep that table in
 * step with the field, so the field must change only through setHandle. load turns text back into
 * a number and asks the table before it passes the value on.
 */
#include "Zek/Pointer/ObjectNativeHandle.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <mutex>
#include <unordered_map>

namespace zek
{

namespace
{
    // The handle values that live NativeHandle objects of this process hold, with how many hold each.
    // Loading accepts only these: hexadecimal text from anywhere else (a file, another process, a
    // stale session) must never become an address that native code would later use.
    struct LiveHandles
    {
        std::mutex mutex;
        std::unordered_map<juce::uint64, int> counts;

        void add (void* p)
        {
            if (p == nullptr) return;
            const std::lock_guard<std::mutex> sl (mutex);
            ++counts[(juce::uint64) (juce::pointer_sized_uint) p];
        }

        void remove (void* p)
        {
            if (p == nullptr) return;
            const std::lock_guard<std::mutex> sl (mutex);
            auto it = counts.find ((juce::uint64) (juce::pointer_sized_uint) p);
            // With two holders of one value, the first removal takes the count from 2 to 1 and
            // load still accepts the value; the second reaches 0 and erases it.
            if (it != counts.end() && --it->second <= 0)
                counts.erase (it);
        }

        bool contains (juce::uint64 value)
        {
            const std::lock_guard<std::mutex> sl (mutex);
            return counts.find (value) != counts.end();
        }
    };

    LiveHandles& getLiveHandles()
    {
        static LiveHandles handles;
        return handles;
    }
}

NativeHandle::NativeHandle() : Object (NativeHandleClass::getInstance()) {}

NativeHandle::~NativeHandle()
{
    getLiveHandles().remove (handle);
}

void NativeHandle::setHandle (void* value, bool notify)
{
    if (value == handle)
        return;

    // Both calls ignore null, so the table never gets an entry for 0.
    getLiveHandles().add (value);
    getLiveHandles().remove (handle);
    handle = value;

    if (notify)
        changed();
}

juce::String NativeHandle::handleToHex (void* value)
{
    // The unsigned step keeps a 32-bit address with its top bit set from being sign-extended to
    // sixteen digits.
    return juce::String::toHexString ((juce::int64) (juce::pointer_sized_uint) value).toLowerCase();
}

juce::uint64 NativeHandle::hexToValue (const juce::String& text)
{
    juce::uint64 value = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);

        // For "0x1f" the 0 adds nothing, x is skipped, 1 gives 1 and f gives 1 * 16 + 15 = 31.
        // Past sixteen digits the highest ones are shifted out.
        if (digit >= 0)
            value = (value << 4) | (juce::uint64) digit;
    }

    return value;
}

//==============================================================================
bool NativeHandle::copyTo (Object& target) const
{
    auto* other = dynamic_cast<NativeHandle*> (&target);

    if (other == nullptr)
        return false;

    copyClassTo (*other);
    other->setHandle (handle, true);
    return true;
}

bool NativeHandle::equals (const Object& other) const
{
    auto* h = dynamic_cast<const NativeHandle*> (&other);
    return h != nullptr && h->handle == handle;
}

juce::String NativeHandle::toString() const
{
    return handle == nullptr ? juce::String ("null") : "Native Handle (" + handleToHex (handle) + ")";
}

void NativeHandle::exportTo (ObjectExporter& exporter) const
{
    exporter.writeString (handleToHex (handle));
}

bool NativeHandle::load (ObjectImporter& importer)
{
    juce::String text;

    if (! importer.readString (text))
        return false;

    const auto value = hexToValue (text);

    // Only a value that a handle of this process holds is taken; any other number stays null.
    void* loaded = nullptr;

    if (value != 0 && getLiveHandles().contains (value))
        loaded = (void*) (juce::pointer_sized_uint) value;

    // A refused value still makes a successful load with a null handle. Text that cannot be read
    // returns false earlier and leaves the handle as it was.
    setHandle (loaded, true);
    return true;
}

} // namespace zek
