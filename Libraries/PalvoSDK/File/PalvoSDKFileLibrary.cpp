/*
 * Registers the classes and class generators of the file module when the library object is made,
 * and takes them out when it is destroyed. One constant table drives both directions: the
 * constructor passes it to addRegistrations and the destructor passes the same table to
 * removeRegistrations, so a new class needs one new entry and no other edit here. The order of the
 * entries counts, because some are built on names that earlier ones bring: PixelFileFormat has the
 * base "FileFormat(Color2dBuffer)" and so stands after both the class and the generator called
 * "FileFormat". The message classes are kept out of the table, in a sub-library with a lifetime
 * inside that of the table's entries.
 */
#include "PalvoSDK/File/PalvoSDKFileLibrary.h"

#include "PalvoSDK/File/AVFileExporterSettings.h"
#include "PalvoSDK/File/ColorLutFile.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/CsvFileImporter.h"
#include "PalvoSDK/File/ComputeCacheTask.h"
#include "PalvoSDK/File/ConsolidateDocumentTask.h"
#include "PalvoSDK/File/CubeMapFile.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/DocumentImportOptions.h"
#include "PalvoSDK/File/FileVector.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/FloxFile.h"
#include "PalvoSDK/File/Scene3d/Group3dLayerFileFormat.h"
#include "PalvoSDK/File/Scene3d/Group3dLayerImporter.h"
#include "PalvoSDK/File/ImageFile.h"
#include "PalvoSDK/File/ImageFileExporter.h"
#include "PalvoSDK/File/Scene3d/ImportScene3dFileRemoteCall.h"
#include "PalvoSDK/File/Message/DocumentContentMessage.h"
#include "PalvoSDK/File/Message/PalvoSDKFileMessageLibrary.h"
#include "PalvoSDK/File/PixelFileFormat.h"
#include "PalvoSDK/File/RasterizedVideoExporter.h"
#include "PalvoSDK/File/Scene3d/Scene3dFile.h"
#include "PalvoSDK/File/SessionRemoteCalls.h"
#include "PalvoSDK/File/StreamFile.h"
#include "PalvoSDK/File/SvgFile.h"
#include "PalvoSDK/File/TextFile.h"
#include "PalvoSDK/File/VideoFile.h"

namespace palvo
{

namespace
{
    /** In registration order: the files and their kinds, composite files and documents, file
        references, the data tree's directories and configurations, sessions, then file formats,
        importers and exporters; a class generator directly follows the class of its name. Removal
        walks it backwards, so each generator goes just before its class. */
    const zek::LibraryRegistration fileRegistrations[] =
    {
        zek::registerClass<FileClass>                           ("File"),
        zek::registerClass<FileVectorClass>                     ("FileVector"),
        zek::registerClass<FileSelectionClass>                  ("FileSelection"),
        zek::registerClass<DataFileClass>                       ("DataFile"),
        zek::registerClass<ImageFileClass>                      ("ImageFile"),
        zek::registerClass<ColorLutFileClass>                   ("ColorLutFile"),
        zek::registerClass<SvgContentClass>                     ("SvgContent"),
        zek::registerClass<SvgFileClass>                        ("SvgFile"),
        zek::registerClass<Scene3dFileClass>                    ("Scene3dFile"),
        zek::registerClass<AudioStreamInformationsClass>        ("AudioStreamInformations"),
        zek::registerClass<VideoStreamInformationsClass>        ("VideoStreamInformations"),
        zek::registerClass<StreamFileClass>                     ("StreamFile"),
        zek::registerClass<VideoFileClass>                      ("VideoFile"),
        zek::registerClass<AudioFileClass>                      ("AudioFile"),
        zek::registerClass<TextFileClass>                       ("TextFile"),
        zek::registerClass<CsvFileClass>                        ("CsvFile"),
        zek::registerClass<CubeMapFileClass>                    ("CubeMapFile"),
        zek::registerClass<FloxFileClass>                       ("FloxFile"),
        zek::registerClass<CompositeFileCacheClass>             ("CompositeFileCache"),
        zek::registerClass<CompositeFileClass>                  ("CompositeFile"),
        zek::registerClass<DirectoryClass>                      ("Directory"),
        zek::registerClass<MediaDirectoryClass>                 ("MediaDirectory"),
        zek::registerClass<DocumentClass>                       ("Document"),
        zek::registerGenerator<DocumentClassGenerator>          ("Document"),
        zek::registerClass<DocumentVectorClass>                 ("DocumentVector"),
        zek::registerClass<DocumentSelectionClass>              ("DocumentSelection"),
        zek::registerClass<LoadDocumentContentStateRemoteCallClass> ("LoadDocumentContentStateRemoteCall"),
        zek::registerClass<DocumentImportOptionsClass>          ("DocumentImportOptions"),
        zek::registerClass<ComputeCacheTaskClass>               ("ComputeCacheTask"),
        zek::registerClass<ConsolidateDocumentTaskClass>        ("ConsolidateDocumentTask"),
        zek::registerClass<FileReferenceClass>                  ("FileReference"),
        zek::registerGenerator<FileReferenceClassGenerator>     ("FileReference"),
        zek::registerClass<FileReferenceSelectionClass>         ("FileReferenceSelection"),
        zek::registerClass<ExternalFilesDirectoryClass>         ("ExternalFilesDirectory"),
        zek::registerClass<MissingFileClass>                    ("MissingFile"),
        zek::registerClass<MissingFilesDirectoryClass>          ("MissingFilesDirectory"),
        zek::registerClass<MediaDirectoryConfigurationClass>    ("MediaDirectoryConfiguration"),
        zek::registerClass<MediaDirectoriesClass>               ("MediaDirectories"),
        zek::registerClass<MediaDirectoriesConfigurationClass>  ("MediaDirectoriesConfiguration"),
        zek::registerClass<DataAutoSaveConfigurationClass>      ("DataAutoSaveConfiguration"),
        zek::registerClass<DocumentContentMessageClass>         ("DocumentContentMessage"),
        zek::registerClass<RequestSessionDumpRemoteCallClass>   ("RequestSessionDumpRemoteCall"),
        zek::registerClass<JoinSessionRemoteCallClass>          ("JoinSessionRemoteCall"),
        zek::registerClass<RefreshSessionRemoteCallClass>       ("RefreshSessionRemoteCall"),
        zek::registerClass<LeaveSessionRemoteCallClass>         ("LeaveSessionRemoteCall"),
        zek::registerClass<ReattachSessionRemoteCallClass>      ("ReattachSessionRemoteCall"),
        zek::registerClass<DumpSessionRemoteCallClass>          ("DumpSessionRemoteCall"),
        zek::registerClass<SessionServerClientClass>            ("SessionServerClient"),
        zek::registerClass<SessionServerClass>                  ("SessionServer"),
        zek::registerClass<SessionClass>                        ("Session"),
        zek::registerClass<SessionServerSelectorModeClass>      ("SessionServerSelectorMode"),
        zek::registerClass<SessionServerSelectorClass>          ("SessionServerSelector"),
        zek::registerClass<DataServiceConfigurationClass>       ("DataServiceConfiguration"),
        zek::registerClass<DataRootDirectoryClass>              ("DataRootDirectory"),
        zek::registerClass<FileFormatClass>                     ("FileFormat"),
        zek::registerGenerator<FileFormatClassGenerator>        ("FileFormat"),
        zek::registerClass<PixelFileFormatClass>                ("PixelFileFormat"),
        zek::registerClass<Group3dLayerImporterClass>           ("Group3dLayerImporter"),
        zek::registerClass<ImportScene3dFileRemoteCallClass>    ("ImportScene3dFileRemoteCall"),
        zek::registerClass<Group3dLayerFileFormatClass>         ("Group3dLayerFileFormat"),
        zek::registerClass<ImageFileExporterClass>              ("ImageFileExporter"),
        zek::registerClass<VideoExporterClass>                  ("VideoExporter"),
        zek::registerClass<RasterizedVideoExporterClass>        ("RasterizedVideoExporter"),
        zek::registerClass<AudioExporterClass>                  ("AudioExporter"),
        zek::registerClass<AVFileExporterClass>                 ("AVFileExporter"),
        zek::registerClass<AVFileExporterSettingsClass>         ("AVFileExporterSettings"),
        zek::registerClass<RowFileImporterClass>                ("RowFileImporter"),
        zek::registerClass<CsvFileImporterClass>                ("CsvFileImporter"),
    };
}

// The base zek::Library is complete when this body starts, and a virtual call made from here
// already reaches this class's getLibraryName, so the library answers to "File" during both calls.
// Position in the table is all that sets the order of registration: put a new class after the one
// it names as its base, as VideoExporter stands before RasterizedVideoExporter, and a generator
// straight after the class that shares its name.
PalvoSDKFileLibrary::PalvoSDKFileLibrary()
{
    // Comes first, so the file classes are in place before the messages that deal with them. No
    // count is passed beside the table, so an added entry is picked up without a change here. In
    // the run FileFormat, its generator, PixelFileFormat, the order keeps the generator ahead of
    // the class whose base has the generated form of the name.
    addRegistrations (fileRegistrations);
    // The unique_ptr hands the sub-library over for good: this class keeps no pointer to it, which
    // is why the destructor has to reach it by its name.
    addLibrary (std::make_unique<PalvoSDKFileMessageLibrary>());
}

// The work is done in this body because the table is local to this file and the base destructor
// cannot know it. The body also runs before zek::Library's own destructor, so the library is still
// whole and still answers to "File" while its entries go; in the base destructor a virtual call
// would no longer reach this class.
PalvoSDKFileLibrary::~PalvoSDKFileLibrary()
{
    // Has to stay ahead of the next call: the messages were added on top of the file classes and
    // go while those are still registered. The name is a plain string that the compiler cannot
    // check, so renaming the sub-library means changing this literal with it.
    removeLibrary ("Message");
    // Using the constructor's own table means that both sides cover the same entries. Walked from
    // its end, it begins with CsvFileImporter and RowFileImporter and finishes with FileVector and
    // File. For "Document" the generator goes before the class, so a generator is not left
    // registered without the class it belongs to.
    removeRegistrations (fileRegistrations);
}

} // namespace palvo
