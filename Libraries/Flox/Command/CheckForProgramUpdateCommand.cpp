#include "Flox/Command/CheckForProgramUpdateCommand.h"

#include "Flox/Utilities/HyperlinkButton.h"
#include "Zek/Application/SoftwareVersionList.h"
#include "Zek/Core/ExecutionContext.h"

#include <utility>

namespace flox
{

namespace
{
    bool isWebAddress (const juce::String& text)
    {
        return text.startsWithIgnoreCase ("http://") || text.startsWithIgnoreCase ("https://");
    }

    /** The address of an install file that may go to the browser: an http or https link that a
        hyperlink could open too; empty for anything else (a file of a local folder among them). */
    juce::String getOpenableDownloadAddress (const juce::URL& location)
    {
        const auto address = location.toString (true);
        return isWebAddress (address) && HyperlinkButton::isOpenableAddress (address) ? address : juce::String();
    }
}

CheckForProgramUpdateCommand::CheckForProgramUpdateCommand()
    : wildcard ("*")
{
    setVariableParents();
}

CheckForProgramUpdateCommand::CheckForProgramUpdateCommand (zek::SoftwareVersion* initialTarget)
    : Command (initialTarget), wildcard ("*")
{
    setVariableParents();
}

void CheckForProgramUpdateCommand::setVariableParents()
{
    urls.setParent (this);
    wildcard.setParent (this);
}

juce::Array<juce::URL> CheckForProgramUpdateCommand::getPlaces() const
{
    juce::Array<juce::URL> places;

    for (const auto& text : urls.toStringArray())
    {
        const auto place = text.trim();

        if (place.isEmpty())
            continue;

        // juce::File takes only absolute paths; a relative one stays a URL that lists nothing, so
        // that the working folder never decides what is read.
        if (! isWebAddress (place) && juce::File::isAbsolutePath (place))
            places.add (juce::URL (juce::File (place)));
        else
            places.add (juce::URL (place));
    }

    return places;
}

void CheckForProgramUpdateCommand::execute (zek::ExecutionContext& context)
{
    auto* running = getTypedTarget();

    if (running == nullptr)
        return;

    zek::SoftwareVersion newest;
    juce::URL newestLocation;

    if (! zek::findLatestSoftwareVersion (getPlaces(), wildcard.get(), juce::File::findFiles, newest, newestLocation))
    {
        context.error ("Cannot connect to server(s)\n. Check your internet settings.");
        return;
    }

    if (! running->isOlderThan (newest))
    {
        context.warning ("Your " + running->toString() + " is up to date.");
        return;
    }

    const auto question = "Your \"" + running->toString() + "\" is older than:\n\"" + newest.toString()
                        + "\"\nDo you want to download the new version now ?";

    if (! context.askQuestion (question, "Yes", "No", true))
        return;

    // Nothing reports a failure to open: the user sees that no browser came up.
    if (const auto address = getOpenableDownloadAddress (newestLocation); address.isNotEmpty())
        HyperlinkButton::openAddress (address);
}

CheckForProgramUpdateCommandClass::CheckForProgramUpdateCommandClass()
    : CppClassOf ({ "Command(SoftwareVersion)", false, {},
                    { ZEK_VARIABLE (CheckForProgramUpdateCommand, urls, "StringVector", false),
                      ZEK_VARIABLE (CheckForProgramUpdateCommand, wildcard, "String", false, { { "default", "\"*\"" } }) } })
{
}

} // namespace flox
