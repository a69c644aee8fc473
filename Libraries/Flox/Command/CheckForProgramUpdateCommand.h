#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/StringVector.h"

namespace flox
{

//==============================================================================
/**
    Tells the user whether a newer build of a program than its target version is offered, and on
    request opens the download of the newest one.

    urls lists, in order, the places that offer install files: HTTP or HTTPS index pages (whose
    links are read) and local folders (an absolute path or a "file:" URL; their files, not
    recursive). Only names matching wildcard count; each gives a version read from the name, and
    the newest of all places wins. Versions compare by their numbers only: a build that differs in
    its commit or branch alone is not newer.

    Run, it reports "Cannot connect to server(s)\n. Check your internet settings." as an error when
    no place gave any version; asks whether to download when the target is older than the newest
    found, and on "Yes" hands the install file's address to the hyperlink button's opener
    (HyperlinkButton::openAddress, which tests replace with HyperlinkButton::ScopedOpener; only an
    http or https address: a file found in a local folder is not opened); otherwise warns that the
    target is up to date. A failure of the opener is not reported. Without a target it does nothing.

    The search blocks the calling thread (pages are read with blocking requests). The command
    holds no address of its own: whoever makes it gives the places. Message thread only.
*/
class CheckForProgramUpdateCommand : public Command<zek::SoftwareVersion>
{
public:
    /** No target, no places, wildcard "*". */
    CheckForProgramUpdateCommand();
    /** Aimed at target (normally the running program's version), no places, wildcard "*". */
    explicit CheckForProgramUpdateCommand (zek::SoftwareVersion* target);

    zek::StringVector urls;
    zek::StringObject wildcard;

    /** "Check for Update". */
    juce::String getCaption() override          { return "Check for Update"; }
    /** It only reads its target: the running program's version is read-only. */
    bool worksOnReadOnlyTarget() override       { return true; }

    /** The places of urls as URLs, in order: http and https texts as they stand, an absolute path as
        its folder, anything else as the URL it reads as (which then lists nothing). Empty texts are
        left out. */
    juce::Array<juce::URL> getPlaces() const;

protected:
    void execute (zek::ExecutionContext& context) override;

private:
    void setVariableParents();
};

/** The meta-class "CheckForProgramUpdateCommand": base "Command(SoftwareVersion)"; urls
    (StringVector, empty) and wildcard (String, "*"). */
class CheckForProgramUpdateCommandClass : public zek::CppClassOf<CheckForProgramUpdateCommand, CheckForProgramUpdateCommandClass>
{
public:
    CheckForProgramUpdateCommandClass();
};

} // namespace flox
