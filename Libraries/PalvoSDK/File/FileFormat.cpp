/*
 * Connects the engine's converter mechanism to loaders for single kinds of file. A search keeps
 * the first candidate converter that is a FileFormat; acceptance checks the extension, then asks
 * canLoad. Conversion wraps the file in a FileFormatInput, runs load, and turns the result and
 * collected messages into an owned object and an opening status. Extensions and content class are
 * read from class attributes, so the lookups cope with a null class.
 */
#include "PalvoSDK/File/FileFormat.h"

#include "PalvoSDK/File/File.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/CoreMetaClasses.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

//==============================================================================
FileFormat::FileFormat() = default;
FileFormat::~FileFormat() = default;

bool FileFormat::convertTyped (zek::ExecutionContext& context, File& file, zek::ObjectOwnedPointer& target)
{
    // Everything the format reports goes into one text, so that a load with warnings can still
    // count as a success and carry them in the file's status.
    juce::String messages;
    zek::ToStringExecutionContext collecting (messages);

    std::unique_ptr<zek::Object> object;

    {
        // The inner scope destroys the input, and with it any streams it opened, before the status
        // and target change, so the file is no longer held open by then.
        FileFormatInput input (file, &collecting);
        object = load (input);
    }

    if (object != nullptr)
    {
        if (messages.isNotEmpty())
        {
            context.warning (messages);
            file.openingStatus.setWarning (messages);
        }
        else
        {
            file.openingStatus.setSuccess ({});
        }

        // Ownership passes to target last, so whoever is notified of the change already finds
        // openingStatus up to date.
        target.set (object.release(), true);
        return true;
    }

    // load may return null without reporting a reason; this fallback keeps the error from being
    // empty. On this path target keeps its previous content.
    if (messages.isEmpty())
    {
        auto* cls = getClass();
        messages = "Could not open " + file.getName() + " with " + (cls != nullptr ? cls->getName() : getClassName());
    }

    context.error (messages);
    file.openingStatus.setError (messages);
    return false;
}

bool FileFormat::canConvertTyped (File& file)
{
    // The name test comes first because it needs no file access, while canLoad may open the
    // input's streams. Passing false admits both official and experimental extensions.
    if (! supportsExtension (getLowerCaseExtension (file.nativeFile.getFile().getFullPathName()), false))
        return false;

    FileFormatInput input (file);
    return canLoad (input);
}

juce::String FileFormat::getFormatName()
{
    auto* cls = getClass();
    return cls != nullptr ? cls->getClassExpressionText() : getClassName();
}

bool FileFormat::canLoad (FileFormatInput&)
{
    return false;
}

//==============================================================================
zek::Class* FileFormat::getContentClass()
{
    auto* cls = getClass();
    auto* content = cls != nullptr ? cls->getClassAttribute ("fileContent", nullptr) : nullptr;
    return content != nullptr ? content : zek::ObjectClass::getInstance();
}

namespace
{
    /** Whether extension is one of the ";"-separated tokens of text, compared exactly. The empty
        extension (a name without one) is never listed, not even by an empty attribute. */
    bool fileFormatListsExtension (const juce::String& text, const juce::String& extension)
    {
        // Without this test an empty attribute, which splits into one empty token, would match a
        // name without an extension.
        if (extension.isEmpty())
            return false;

        auto start = text.getCharPointer();

        // With "jpg;png" and "png", the first pass compares "jpg" and steps past the ";", and the
        // second matches at the terminator. Spaces are not trimmed, so "jpg; png" would not list
        // "png".
        for (;;)
        {
            auto end = start;

            while (! end.isEmpty() && *end != ';')
                ++end;

            if (juce::String (start, end) == extension)
                return true;

            // The terminator has to be ruled out before stepping on, or start would move past the
            // end of the text.
            if (end.isEmpty())
                return false;

            start = end + 1;
        }
    }
}

bool FileFormat::supportsExtension (const juce::String& extension, bool experimentalOnly)
{
    auto* cls = getClass();

    if (cls == nullptr)
        return false;

    if (! experimentalOnly && fileFormatListsExtension (cls->getStringAttribute ("fileExtensions", {}), extension))
        return true;

    return fileFormatListsExtension (cls->getStringAttribute ("experimentalFileExtensions", {}), extension);
}

juce::String FileFormat::getLowerCaseExtension (const juce::String& path)
{
    // The later separator of either style counts, and -1 means none. In "a.b/readme" the dot at 1
    // precedes the separator at 3, so the result is empty; "x/Photo.JPG" gives "jpg".
    const auto lastSeparator = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    const auto lastDot = path.lastIndexOfChar ('.');

    if (lastDot < 0 || lastDot < lastSeparator)
        return {};

    return path.substring (lastDot + 1).toLowerCase();
}

juce::String FileFormat::toString() const
{
    // getContentClass is not const, though it only reads class attributes, hence the cast.
    auto* content = const_cast<FileFormat*> (this)->getContentClass();
    return "Import " + (content != nullptr ? content->getName() : juce::String ("Object"));
}

//==============================================================================
FileFormat* findFileFormat (zek::Object& object, zek::Class* targetClass)
{
    auto* converters = zek::ObjectConverters::getInstanceWithoutCreating();

    if (converters == nullptr || targetClass == nullptr)
        return nullptr;

    std::vector<zek::ObjectConverter*> candidates;
    converters->getConverters (object, targetClass, candidates);

    // Candidates can include converters that are not file formats; the cast skips them and the
    // list's order decides between several formats.
    for (auto* converter : candidates)
        if (auto* format = dynamic_cast<FileFormat*> (converter))
            return format;

    return nullptr;
}

//==============================================================================
namespace
{
    // Shared by the generator and the classes it creates, so both use the same base; "fileContent"
    // in the text must match the parameter name given to the generator.
    const zek::DescribedTemplateClass::Description fileFormatClassDescription
        { "Converter({source=File, target=OwnedPointer(fileContent)})", true };
}

FileFormatClassGenerator::FileFormatClassGenerator()
    : DescribedTemplateClassGenerator ({ { "fileContent", "Object" } }, fileFormatClassDescription)
{
}

FileFormatClassGenerator::FileFormatClass::FileFormatClass()
    : DescribedTemplateClass (fileFormatClassDescription)
{
}

std::unique_ptr<zek::TemplateGeneratedClass> FileFormatClassGenerator::createClass()
{
    return std::make_unique<FileFormatClass>();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (FileFormat)

FileFormatClass::FileFormatClass()
    : CppClassOf ({ "Converter({source=File, target=ObjectOwnedPointer})", true })
{
}

} // namespace palvo
