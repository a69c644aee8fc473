// Feeds arbitrary bytes as a ".shdr" program-binary file, as a disk left by another driver, another
// build or a crash could hold it. The fuzzer traps when a file is accepted whose length field is not
// positive or reaches past its end, when the bytes handed on differ from the file's, and when the
// reader grows its scratch buffer beyond what the file could fill.

#include "Graphics/OpenGL/GLProgram.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // A binary of a few megabytes shows everything a larger one would.
    if (size > (8u << 20))
        return 0;

    const auto scratchBefore = graphics::GLProgram::getScratchBuffer (0).getSize();

    juce::MemoryInputStream stream (data, size, false);
    GLenum format = 0;
    juce::int32 length = 0;
    const auto* binary = graphics::GLProgram::readShaderFile (stream, format, length);

    if (graphics::GLProgram::getScratchBuffer (0).getSize() > std::max (scratchBefore, size))
        std::abort();

    if (binary == nullptr)
        return 0;

    if (size < 8 || length <= 0 || (size_t) length > size - 8 || length > graphics::GLProgram::maxBinaryLength)
        std::abort();

    juce::int32 fields[2];
    std::memcpy (fields, data, 8);
    if ((GLenum) juce::ByteOrder::swapIfBigEndian (fields[0]) != format
        || juce::ByteOrder::swapIfBigEndian (fields[1]) != length
        || std::memcmp (binary, data + 8, (size_t) length) != 0)
        std::abort();

    return 0;
}
