#pragma once

#include "Zek/Standard/NativeFile.h"

namespace zek
{

/** Creates the directory and any missing parents. Nothing when it exists; failures are not reported
    (a caller that needs the directory tests for it afterwards). */
void createDirectoryWithParents (const juce::File& directory);

/** True when the path is an existing file (not a directory) that may be written and can be opened for
    writing now (without truncating it): false also while another process holds it. */
bool isFileWritable (const juce::File& file);

/** True when the file lies where the platform keeps installed software (Program Files on Windows;
    /usr, /opt or /snap on Linux), where a program must not expect to write. */
bool isInProgramFilesDirectory (const juce::File& file);

/** The text after the last "." when that "." comes after the last "\\" and the last "/"; otherwise
    empty. "C:\\a.b\\file" gives "", "C:\\a\\file.tar.gz" gives "gz". */
juce::String getFileExtension (const juce::String& path);
/** The same on the file's name. */
juce::String getFileExtension (const juce::File& file);

/** The whole content of the file as UTF-8 text, up to the first zero byte; empty when the file
    cannot be read. */
juce::String loadFileAsString (const juce::File& file);

/** A name for a new file in the directory: getNonexistentFileName over the directory's children. */
juce::String getNonexistentChildFileName (const juce::File& directory, const juce::String& wantedName,
                                          const juce::String& extension);

/**
    A name, close to the wanted one, for which exists gives false. The extension may start with ".";
    the wanted name may already end with it. The first candidate is the name itself; then, when the
    name ends with digits, those digits counted up keeping their width ("shot001" -> "shot002");
    otherwise a number after a space, from 2 ("Render" -> "Render 2").
*/
juce::String getNonexistentFileName (const juce::String& wantedName, const juce::String& extension,
                                     const NativeFile::SubFileExistsFunction& exists);

} // namespace zek
