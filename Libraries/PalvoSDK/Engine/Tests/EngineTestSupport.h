#pragma once

#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Network/Tests/FreePort.h"

#include <vector>

namespace palvo::enginetest
{

/** The SDK's object model for the engine's tests. */
class EngineModelTest : public test::SdkObjectModelTest
{
protected:
    /** A new object of the registered class of that name as a T, owned by the caller (null when the
        class is missing or makes no T). */
    template <class T>
    static std::unique_ptr<T> createAs (const juce::String& className)
    {
        auto made = create (className);
        EXPECT_NE (made, nullptr) << className;

        if (dynamic_cast<T*> (made.get()) == nullptr)
            return {};

        return std::unique_ptr<T> (static_cast<T*> (made.release()));
    }
};

/** Test classes registered in a library of their own for the lifetime of the object: added to the
    top-level library when made, removed (with its classes) when it goes. Objects of these classes
    must be gone by then. */
class ScopedTestClasses
{
public:
    ScopedTestClasses (const juce::String& libraryName, std::vector<zek::LibraryRegistration> rows)
        : name (libraryName)
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<RowsLibrary> (libraryName, std::move (rows)));
    }

    ~ScopedTestClasses()
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->removeLibrary (name);
    }

    ScopedTestClasses (const ScopedTestClasses&) = delete;
    ScopedTestClasses& operator= (const ScopedTestClasses&) = delete;

private:
    class RowsLibrary : public zek::Library
    {
    public:
        RowsLibrary (const juce::String& libraryName, std::vector<zek::LibraryRegistration> libraryRows)
            : name (libraryName), rows (std::move (libraryRows))
        {
            addRegistrations (rows.data(), rows.size());
        }

        ~RowsLibrary() override
        {
            undeclare();
            removeRegistrations (rows.data(), rows.size());
        }

        juce::String getLibraryName() const override    { return name; }

    private:
        const juce::String name;
        const std::vector<zek::LibraryRegistration> rows;
    };

    const juce::String name;
};

/** A port free for both TCP and UDP on 127.0.0.1 when asked (the engine server takes both). */
inline int findFreePort()
{
    return zek::test::findFreePort();
}

inline bool acceptsConnections (int port)
{
    juce::StreamingSocket socket;
    return socket.connect ("127.0.0.1", port, 500);
}

} // namespace palvo::enginetest
