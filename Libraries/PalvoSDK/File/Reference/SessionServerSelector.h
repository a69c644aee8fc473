#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class SessionServer;
class SessionServerSelectorModeClass;

//==============================================================================
/** "allServers" 0, "masterServer" 1, "singleServer" 2. */
class SessionServerSelectorMode : public zek::Enumeration
{
public:
    enum : int { allServers = 0, masterServer = 1, singleServer = 2 };
    explicit SessionServerSelectorMode (juce::int64 initialValue = allServers);

    static zek::Class* getStaticClass() noexcept;
};

/** Chooses the servers of a session that something applies to: all of them, the master only, or
    the one `singleServer`. The type of a tool's `runOnServer`. */
class SessionServerSelector : public zek::Object
{
public:
    SessionServerSelector();
    ~SessionServerSelector() override;

    SessionServerSelectorMode mode;
    zek::WeakPointer<SessionServer> singleServer;

    /** Whether server is chosen: any server; the master only; the single server only; none for a
        mode outside the three. */
    bool matches (const SessionServer& server) const;
    /** `singleServer` is editable only while `mode` is singleServer (a dependency on `mode`). */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SessionServerSelectorMode": its elements, in value order, with no labels. */
class SessionServerSelectorModeClass : public zek::EnumerationClassOf<SessionServerSelectorMode, SessionServerSelectorModeClass>
{ public: SessionServerSelectorModeClass(); };
/** The meta-class "SessionServerSelector". */
class SessionServerSelectorClass : public zek::CppClassOf<SessionServerSelector, SessionServerSelectorClass>
{ public: SessionServerSelectorClass(); };

} // namespace palvo
