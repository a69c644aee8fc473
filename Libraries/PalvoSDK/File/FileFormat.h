#pragma once

#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/FileFormatInput.h"
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Core/TemplateGeneratedClass.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    Turns a file of the data tree into a new object of the engine (an image file into a colour
    buffer, a scene file into 3D layers...). A converter from "File" to an owned pointer: converting
    a file into OwnedPointer(C) runs the first format that accepts it (findFileFormat).

    Concrete formats come from plug-ins. Their classes declare the attributes `fileExtensions` and
    `experimentalFileExtensions` (lower-case extensions without the dot, separated by ";") and, through
    a base FileFormat(C), `fileContent`. The process-wide converter list holds one instance of every
    concrete format class; a format keeps no state between conversions, and a conversion runs on the
    thread that asks for it.
*/
class FileFormat : public zek::Converter<File, zek::ObjectOwnedPointer>
{
public:
    FileFormat();
    ~FileFormat() override;

    //==============================================================================
    /**
        Loads the file into a new object and puts it into target (with change notification), the
        messages of the load collected: an object with messages sets the file's `openingStatus` to a
        warning with them (also reported to context), an object without sets it to success. Without
        an object the messages (or "Could not open " + file name + " with " + the format class's
        friendly name) become an error of context and of `openingStatus`, and the result is false.
    */
    bool convertTyped (zek::ExecutionContext& context, File& file, zek::ObjectOwnedPointer& target) override;
    /** True when the lower-cased extension of the file's native name is supported (officially or
        experimentally) and canLoad accepts an input of the file. */
    bool canConvertTyped (File& file) override;

    /** The name of the format: its class name here. */
    virtual juce::String getFormatName();
    /** Whether this format can load that input; false here, so that a format which does not say is
        never chosen automatically (code that knows it calls it directly). */
    virtual bool canLoad (FileFormatInput& input);
    /** Reads the input and returns a new object, or null (reporting why to input.getContext()). */
    virtual std::unique_ptr<zek::Object> load (FileFormatInput& input) = 0;
    using zek::Object::load;

    //==============================================================================
    /** The class named by the class attribute `fileContent`, else the class "Object". */
    zek::Class* getContentClass();
    /** Whether extension (lower case, no dot) is one of the tokens of `experimentalFileExtensions`,
        or, unless experimentalOnly, of `fileExtensions`. Tokens are split at ";" and compared
        exactly; the empty extension is never supported. */
    bool supportsExtension (const juce::String& extension, bool experimentalOnly);

    /** The text after the last "." that follows the last "/" and "\" of path, lower-cased; empty
        when there is none. */
    static juce::String getLowerCaseExtension (const juce::String& path);

    /** "Import " + the friendly name of the content class. */
    juce::String toString() const override;

    static zek::Class* getStaticClass() noexcept;
};

/**
    The first file format, in the order of the converter list, that converts object into targetClass
    (the object's class inherits its source, its target class is compatible and it accepts the
    object); null when none does. The caller names the target, normally OwnedPointer(C) for the
    content class C of a data file.
*/
FileFormat* findFileFormat (zek::Object& object, zek::Class* targetClass);

//==============================================================================
/**
    The generator "FileFormat": FileFormat(X), for a class X inheriting from "Object" (parameter
    "fileContent"), is an abstract class with the base "Converter({source=File,
    target=OwnedPointer(fileContent)})" and the class attribute `fileContent` = X. Concrete formats
    derive from such a class.
*/
class FileFormatClassGenerator : public zek::DescribedTemplateClassGenerator
{
public:
    FileFormatClassGenerator();

    /** A generated class FileFormat(X): abstract, no instance, `fileContent` among its attributes. */
    class FileFormatClass : public zek::DescribedTemplateClass
    {
    public:
        FileFormatClass();
    };

protected:
    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override;
};

//==============================================================================
/** The meta-class "FileFormat": abstract, base "Converter({source=File, target=ObjectOwnedPointer})". */
class FileFormatClass : public zek::CppClassOf<FileFormat, FileFormatClass>
{ public: FileFormatClass(); };

} // namespace palvo
