/*
 * Decides whether trace lines reach the debug output and turns a State into a short text for them.
 * The decision is one process-wide atomic: the first isEnabled takes it from the environment,
 * setEnabled and ScopedEnable overwrite it, and write consults it for each line. describe walks
 * the State recursively through appendState, which puts every piece into one BoundedText; once
 * that is full, the walk ends early.
 */
#include "Zek/Network/NetworkTrace.h"

#include "Zek/Core/DebugOutput.h"

#include <atomic>
#include <cstdlib>

namespace zek
{

namespace
{
    // -1: not decided yet (the environment is read on first use).
    std::atomic<int>& enabledFlag() noexcept
    {
        // A local static is initialised at its first use, even when that comes from a constructor
        // running before main.
        static std::atomic<int> flag { -1 };
        return flag;
    }

    bool readEnvironment() noexcept
    {
        const char* value = std::getenv ("ZEK_NETWORK_TRACE");

        if (value == nullptr)
        {
           #if JUCE_WINDOWS
            return true;    // the debugger output costs nothing when no debugger listens
           #else
            return false;
           #endif
        }

        // The second character is read only after a '0', so the test stays inside the string: "0"
        // gives false, "00" gives true.
        return value[0] != 0 && ! (value[0] == '0' && value[1] == 0);
    }

    /** Appends to text without ever passing limit characters; false once the limit was reached. */
    struct BoundedText
    {
        explicit BoundedText (int maxCharacters) : limit (juce::jmax (3, maxCharacters)) {}

        bool append (const juce::String& piece)
        {
            if (full)
                return false;

            const auto room = limit - length;

            // A piece that fits exactly does not set full, so get adds dots only after a real cut.
            // With limit 5, "abc" then "defg" leaves room for "de", and get returns "abcde...".
            if (piece.length() > room)
            {
                out << piece.substring (0, room);
                length = limit;
                full = true;
                return false;
            }

            out << piece;
            length += piece.length();
            return true;
        }

        juce::String get() const    { return full ? out.toUTF8() + "..." : out.toUTF8(); }

        juce::MemoryOutputStream out;
        const int limit;
        int length = 0;
        bool full = false;
    };

    void appendState (const State* state, int depth, BoundedText& text)
    {
        if (text.full)
            return;

        if (state == nullptr)
        {
            text.append ("void");
            return;
        }

        switch (state->getType())
        {
            case State::Type::string:
            {
                // Only the part that can show is escaped: a huge string costs no more than a short one.
                const auto& s = state->getString();
                const auto shown = s.substring (0, text.limit - text.length);
                // Backslashes are doubled first; the other order would also double those added
                // before the quotes. Escaping can lengthen the text, so append still applies the
                // limit.
                text.append ("\"" + shown.replace ("\\", "\\\\").replace ("\"", "\\\"")
                             + (shown.length() < s.length() ? "..." : "\""));
                return;
            }

            case State::Type::ownedPointer:
                if (depth <= 0)
                {
                    text.append ("=> ...");
                    return;
                }

                if (text.append ("=> "))
                    appendState (state->getOwnedStatePointer(), depth - 1, text);

                return;

            case State::Type::variables:
            {
                // Each nested set of variables uses up one level, as an owned pointer does: at
                // depth 1 an inner set prints as {a = {...}}.
                if (depth <= 0)
                {
                    text.append ("{...}");
                    return;
                }

                text.append ("{");

                for (int i = 0; i < state->getNumVariables() && ! text.full; ++i)
                {
                    if (i > 0)
                        text.append (", ");

                    const auto& name = state->getVariableName (i);

                    if (name.isNotEmpty())
                        text.append (name.substring (0, text.limit) + " = ");

                    appendState (state->getVariableValuePointer (i), depth - 1, text);
                }

                text.append ("}");
                return;
            }

            default:
                // Scalars, pointers and class values: short by themselves (class names are bounded).
                text.append (state->toShortString (0));
                return;
        }
    }
}

bool NetworkTrace::isEnabled() noexcept
{
    auto flag = enabledFlag().load();

    if (flag < 0)
    {
        flag = readEnvironment() ? 1 : 0;
        int expected = -1;
        // Stored only while the flag is still -1: a setEnabled made meanwhile by another thread
        // wins, and the reload returns its value.
        enabledFlag().compare_exchange_strong (expected, flag);
        flag = enabledFlag().load();
    }

    return flag == 1;
}

void NetworkTrace::setEnabled (bool shouldBeEnabled) noexcept
{
    enabledFlag() = shouldBeEnabled ? 1 : 0;
}

void NetworkTrace::write (const juce::String& line)
{
    if (isEnabled())
        writeToDebugOutput (line);
}

juce::String NetworkTrace::describe (const State& state, int depth, int maxCharacters)
{
    BoundedText text (maxCharacters);
    appendState (&state, depth, text);
    return text.get();
}

// isEnabled settles an undecided flag first, so previous is a real on or off. Nested scopes must
// end in reverse order to restore the right value.
NetworkTrace::ScopedEnable::ScopedEnable()
    : previous (isEnabled())
{
    setEnabled (true);
}

NetworkTrace::ScopedEnable::~ScopedEnable()
{
    setEnabled (previous);
}

} // namespace zek
