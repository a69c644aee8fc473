# Runs cmake/ZekCheckIncludeOrder.cmake on small fixture trees and checks its verdicts.
#
#   cmake -DZEK_CHECKER=<checker script> -DZEK_WORK_DIR=<scratch folder> -P cmake/ZekCheckIncludeOrderTests.cmake
#
# Each case writes a tree of a few files (lines separated by "|", "<bar>" for a "|" of the text) under ZEK_WORK_DIR, runs the
# checker with the zek module order, and expects it to pass or to fail naming every given text
# (the file and line, and the offending include).

cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/ZekScriptTestCase.cmake")

if(NOT ZEK_CHECKER OR NOT ZEK_WORK_DIR)
    message(FATAL_ERROR "set ZEK_CHECKER and ZEK_WORK_DIR")
endif()

set(failures 0)
set(case_number 0)

# zek_include_order_case(<name> PASS|FAIL [EXPECT <text>...] [DEFINES <-Dname=value>...]
#                        FILES <path> <lines> [<path> <lines>]...)
function(zek_include_order_case name verdict)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "EXPECT;DEFINES;FILES")
    math(EXPR number "${case_number} + 1")
    set(case_number ${number} PARENT_SCOPE)
    set(root "${ZEK_WORK_DIR}/case${number}")
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}/Libraries")

    list(LENGTH ARG_FILES count)
    math(EXPR last "${count} - 1")
    foreach(index RANGE 0 ${last} 2)
        math(EXPR content_index "${index} + 1")
        list(GET ARG_FILES ${index} path)
        list(GET ARG_FILES ${content_index} lines)
        string(REPLACE "|" "\n" content "${lines}")
        string(REPLACE "<bar>" "|" content "${content}")
        file(WRITE "${root}/${path}" "${content}\n")
    endforeach()

    execute_process(
        COMMAND "${CMAKE_COMMAND}" "-DZEK_ROOT=${root}"
                "-DZEK_MODULE_ORDER_Zek=Core,Atomic,Pointer,Container,Standard,Network,Application"
                "-DZEK_MODULE_ORDER_Flox=Base,Scene"
                "-DZEK_MODULE_ORDER_Pglsl=Syntax,Preprocessor"
                "-DZEK_MODULE_ORDER_Launcher=Launcher,UI"
                "-DZEK_MODULE_ORDER_PalvoSDK=Type,PalvoSDK"
                "-DZEK_MODULE_FOLDERS_PalvoSDK=Engine,Tool"
                ${ARG_DEFINES}
                -P "${ZEK_CHECKER}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)

    zek_script_case_failed(failed "${name}" ${verdict} "${result}" "${output}" "checker output" ${ARG_EXPECT})
    if(failed)
        math(EXPR count "${failures} + 1")
        set(failures ${count} PARENT_SCOPE)
    endif()
endfunction()

zek_include_order_case("Includes of earlier modules and layers, and of no layer, pass" PASS
    FILES
        "Libraries/Zek/Core/Object.h"          "#pragma once|#include <juce_core/juce_core.h>|#include <vector>"
        "Libraries/Zek/Atomic/Boolean.cpp"     "#include \"Zek/Atomic/Boolean.h\"|#include \"Zek/Core/Object.h\""
        "Libraries/Zek/Core/native/Name_linux.cpp" "#include \"Zek/Core/Object.h\"|#include \"Name.h\""
        "Libraries/Flox/Scene/Scene.cpp"       "#include \"Flox/Base/Base.h\"|#include \"Zek/Network/Service.h\""
        "Applications/Launcher/Main.cpp"       "#include \"Flox/Scene/Scene.h\"|#include \"Zek/Application/Program.h\""
        "Libraries/Juce/juce_modules.cpp"      "#include \"Launcher/Anything.h\"")

zek_include_order_case("Tests may include later modules of their own layer" PASS
    FILES
        "Libraries/Zek/Core/Tests/ObjectTests.cpp" "#include \"Zek/Core/Object.h\"|#include \"Zek/Network/Service.h\"|#include \"TestClasses.h\"")

zek_include_order_case("A Core source including a later module fails, naming file, line and include" FAIL
    EXPECT "Libraries/Zek/Core/Object.cpp:4:" "#include \"Zek/Network/Service.h\"" "module Network comes after Core"
    FILES
        "Libraries/Zek/Core/Object.cpp"        "#include \"Zek/Core/Object.h\"||// the service of the thread|#include \"Zek/Network/Service.h\"")

zek_include_order_case("Headers, angle brackets and spaced directives are read too; each bad line is named" FAIL
    EXPECT "Libraries/Zek/Core/Accessor.h:2:" "Libraries/Zek/Core/Accessor.h:5:" "Zek/Pointer/ObjectWeakPointer.h"
           "Zek/Container/ObjectMap.h"
    FILES
        "Libraries/Zek/Core/Accessor.h"        "#pragma once|  #  include <Zek/Pointer/ObjectWeakPointer.h>|#include \"Zek/Core/Class.h\"||#include \"Zek/Container/ObjectMap.h\"")

zek_include_order_case("The same bad include twice is named at both lines" FAIL
    EXPECT "Libraries/Zek/Atomic/Number.cpp:1:" "Libraries/Zek/Atomic/Number.cpp:3:"
    FILES
        "Libraries/Zek/Atomic/Number.cpp"      "#include \"Zek/Standard/Time.h\"|#include \"Zek/Core/Object.h\"|#include \"Zek/Standard/Time.h\"")

zek_include_order_case("A module unknown to the layer's order fails" FAIL
    EXPECT "Libraries/Zek/Pointer/Weak.cpp:1:" "\"Nowhere\" is not a module of layer Zek"
    FILES
        "Libraries/Zek/Pointer/Weak.cpp"       "#include \"Zek/Nowhere/Thing.h\"")

zek_include_order_case("A layer including a later layer fails, tests included" FAIL
    EXPECT "Libraries/Zek/Core/Tests/ViewTests.cpp:2:" "#include \"Flox/Base/Base.h\"" "layer Flox comes after Zek"
           "Libraries/Flox/Base/Base.cpp:1:" "layer Launcher comes after Flox"
    FILES
        "Libraries/Zek/Core/Tests/ViewTests.cpp" "#include \"Zek/Core/View.h\"|#include \"Flox/Base/Base.h\""
        "Libraries/Flox/Base/Base.cpp"         "#include \"Launcher/Console/Console.h\"")

zek_include_order_case("Graphics includes display identification, which comes before it; the other way fails" FAIL
    EXPECT "Libraries/Pedid/Edid.cpp:2:" "layer Graphics comes after Pedid"
    FILES
        "Libraries/Graphics/Window.cpp"        "#include \"Pedid/GraphicsEnvironment.h\"|#include \"Flox/Base/Base.h\""
        "Libraries/Pedid/Edid.cpp"             "#include \"Pedid/Edid.h\"|#include \"Graphics/Window.h\"")

zek_include_order_case("The shader language comes before graphics: graphics includes it, its preprocessor includes its syntax" PASS
    FILES
        "Libraries/Graphics/Shader.cpp"        "#include \"Pglsl/Preprocessor/PreprocessorTables.h\"|#include \"Pedid/Edid.h\""
        "Libraries/Pglsl/Preprocessor/Tables.cpp" "#include \"Pglsl/Syntax/Parser.h\"|#include \"Pedid/Edid.h\"|#include \"Zek/Core/DebugOutput.h\""
        "Libraries/Pglsl/Syntax/Tools/PglslLalr.cpp" "#include \"Pglsl/Syntax/Grammar.h\""
        "Libraries/Pglsl/Syntax/Tests/ParserTests.cpp" "#include \"Pglsl/Preprocessor/PreprocessorTables.h\"")

zek_include_order_case("The shader language including graphics fails, and so does its syntax including the preprocessor" FAIL
    EXPECT "Libraries/Pglsl/Syntax/Parser.cpp:1:" "layer Graphics comes after Pglsl"
           "Libraries/Pglsl/Syntax/Parser.cpp:2:" "module Preprocessor comes after Syntax"
    FILES
        "Libraries/Pglsl/Syntax/Parser.cpp"    "#include \"Graphics/Type/Vector.h\"|#include \"Pglsl/Preprocessor/PreprocessorTables.h\"")

zek_include_order_case("The launcher layer includes zek and flox; its folder is a module before UI, native/ and Tests/ included" PASS
    FILES
        "Libraries/Launcher/ProgramLauncher.cpp"  "#include \"Launcher/ProgramLauncher.h\"|#include \"Launcher/native/EngineProcess.h\"|#include \"Zek/Application/Program.h\""
        "Libraries/Launcher/native/EngineProcess_posix.cpp" "#include \"Launcher/native/EngineProcess.h\"|#include \"Zek/Core/Object.h\""
        "Libraries/Launcher/UI/LauncherUILibrary.cpp" "#include \"Launcher/UI/LauncherUILibrary.h\"|#include \"Launcher/native/EngineProcess.h\"|#include \"Launcher/ProgramLauncher.h\"|#include \"Flox/Scene/Scene.h\""
        "Libraries/Launcher/Tests/ProgramLauncherTests.cpp" "#include \"Launcher/Tests/LauncherTestSupport.h\"|#include \"Launcher/UI/LauncherUILibrary.h\"|#include \"Zek/Network/Tests/DeclarationsTestSupport.h\"")

zek_include_order_case("Zek including the launcher layer fails" FAIL
    EXPECT "Libraries/Zek/Application/Program.cpp:2:" "#include \"Launcher/ProgramLauncher.h\"" "layer Launcher comes after Zek"
           "Libraries/Zek/Core/native/Thread_posix.cpp:1:" "#include \"Launcher/UI/LauncherUILibrary.h\""
    FILES
        "Libraries/Zek/Application/Program.cpp"  "#include \"Zek/Application/Program.h\"|#include \"Launcher/ProgramLauncher.h\""
        "Libraries/Zek/Core/native/Thread_posix.cpp" "#include \"Launcher/UI/LauncherUILibrary.h\"")

zek_include_order_case("The launcher folder's module including the console's module fails, native/ included" FAIL
    EXPECT "Libraries/Launcher/LauncherLibrary.cpp:2:" "Libraries/Launcher/native/EngineProcess_posix.cpp:1:"
           "#include \"Launcher/UI/LauncherUILibrary.h\"" "module UI comes after Launcher in layer Launcher"
    FILES
        "Libraries/Launcher/LauncherLibrary.cpp"  "#include \"Launcher/LauncherLibrary.h\"|#include \"Launcher/UI/LauncherUILibrary.h\""
        "Libraries/Launcher/native/EngineProcess_posix.cpp" "#include \"Launcher/UI/Console.h\"")

zek_include_order_case("A relative include that leaves its folder fails, even to an earlier module" FAIL
    EXPECT "Libraries/Zek/Core/Object.cpp:2:" "#include \"../Network/Service.h\""
           "Libraries/Zek/Network/Service.cpp:1:" "#include <../Core/Object.h>"
           "Libraries/Flox/Scene/native/Scene_linux.cpp:1:" "#include \"Flox/Scene/../../Zek/Core/Object.h\""
           "a relative include leaves its folder"
    FILES
        "Libraries/Zek/Core/Object.cpp"        "#include \"Zek/Core/Object.h\"|#include \"../Network/Service.h\""
        "Libraries/Zek/Network/Service.cpp"    "#include <../Core/Object.h>"
        "Libraries/Flox/Scene/native/Scene_linux.cpp" "#include \"Flox/Scene/../../Zek/Core/Object.h\"")

zek_include_order_case("A layer module's own folders are that module: they include each other and earlier modules" PASS
    FILES
        "Libraries/PalvoSDK/Engine/Engine.cpp"    "#include \"PalvoSDK/Tool/Tool.h\"|#include \"PalvoSDK/PalvoSDKLibrary.h\"|#include \"PalvoSDK/Type/Size.h\""
        "Libraries/PalvoSDK/Engine/Device/Device.cpp" "#include \"PalvoSDK/Engine/Engine.h\""
        "Libraries/PalvoSDK/Tool/Tool.cpp"        "#include \"PalvoSDK/Engine/Device/Device.h\"")

zek_include_order_case("An earlier module including a layer module's folder fails" FAIL
    EXPECT "Libraries/PalvoSDK/Type/Size.cpp:1:" "module PalvoSDK comes after Type in layer PalvoSDK"
           "Libraries/PalvoSDK/Type/Size.cpp:2:"
    FILES
        "Libraries/PalvoSDK/Type/Size.cpp"        "#include \"PalvoSDK/Engine/Engine.h\"|#include \"PalvoSDK/Tool/Tool.h\"")

# The folders of a layer module in ranks, and the seam table of the sources that climb them. The
# layer module's folders are Element, Engine (with Engine/Device below it and Engine/Device/Video above
# it), File, Tool and the files directly in the layer folder; library units rank at the top.
set(zek_folder_ranks
    "-DZEK_MODULE_FOLDERS_PalvoSDK=Element,Engine,File,Tool"
    "-DZEK_FOLDER_RANKS_PalvoSDK=.,Element,Engine/Device,File,Tool,Engine/Device/Video,Engine+PalvoSDK*Library.cpp"
    "-DZEK_SEAMS_PalvoSDK=Libraries/PalvoSDK/Seams.txt")
set(zek_folder_tree
    "Libraries/PalvoSDK/EngineLookups.h"          "#pragma once|// how any object reaches its engine"
    "Libraries/PalvoSDK/Type/Pipeline.h"          "#pragma once|// the project marker"
    "Libraries/PalvoSDK/Element/Element.h"        "#pragma once|#include \"PalvoSDK/EngineLookups.h\"|#include \"PalvoSDK/Type/Pipeline.h\""
    "Libraries/PalvoSDK/Engine/Device/Device.h"   "#pragma once|#include \"PalvoSDK/Element/Element.h\""
    "Libraries/PalvoSDK/Engine/Device/Video/VideoInputDevice.h" "#pragma once|#include \"PalvoSDK/Engine/Device/Device.h\"|#include \"PalvoSDK/Tool/Bank.h\""
    "Libraries/PalvoSDK/File/File.h"              "#pragma once|#include \"PalvoSDK/Engine/Device/Device.h\""
    "Libraries/PalvoSDK/Tool/Bank.h"              "#pragma once|#include \"PalvoSDK/File/File.h\""
    "Libraries/PalvoSDK/Engine/Engine.h"          "#pragma once|#include \"PalvoSDK/Engine/Device/Video/VideoInputDevice.h\""
    "Libraries/PalvoSDK/Element/Element.cpp"      "#include \"PalvoSDK/Element/Element.h\"|#include \"PalvoSDK/Engine/Engine.h\""
    "Libraries/PalvoSDK/Engine/Device/native/Clock_linux.cpp" "#include \"PalvoSDK/File/File.h\"|#include \"PalvoSDK/Element/Element.h\"")
set(zek_folder_seams
    "Libraries/PalvoSDK/Seams.txt"
    "# from <bar> to <bar> mechanism <bar> why||Element <bar> Engine/Engine.h <bar> include <bar> an element asks its engine for the frame|Element <bar> EngineLookups.h <bar> hook <bar> an element finds its engine through the engine's lookups|Element <bar> Type/Pipeline.h <bar> marker <bar> a project is a later class: elements test for its marker|Engine/Device/native/Clock_linux.cpp <bar> File/File.h <bar> include <bar> the clock reads its calibration file")

zek_include_order_case("Folders of a layer module: headers look down, sources climb through the seam table's rows" PASS
    DEFINES ${zek_folder_ranks}
    FILES ${zek_folder_tree} ${zek_folder_seams}
        "Libraries/PalvoSDK/Engine/RenderingEngine/RenderingEngine.h" "#pragma once|#include \"PalvoSDK/Engine/Engine.h\"|#include \"PalvoSDK/Tool/Bank.h\""
        "Libraries/PalvoSDK/Element/PalvoSDKElementLibrary.cpp" "#include \"PalvoSDK/Engine/Engine.h\"|#include \"PalvoSDK/Tool/Bank.h\""
        "Libraries/PalvoSDK/PalvoSDKLibrary.cpp"   "#include \"PalvoSDK/Engine/RenderingEngine/RenderingEngine.h\""
        "Libraries/PalvoSDK/Element/Tests/ElementTests.cpp" "#include \"PalvoSDK/Engine/Engine.h\"|#include \"PalvoSDK/Tool/Bank.h\"")

zek_include_order_case("A header that includes a higher folder fails, though the seam table lists its folder" FAIL
    EXPECT "Libraries/PalvoSDK/Element/ElementAddress.h:2:" "#include \"PalvoSDK/Engine/Engine.h\""
           "folder Engine ranks above Element in PalvoSDK: a header includes only its own rank and below"
           "Libraries/PalvoSDK/Engine/Device/Device.h:2:" "#include \"PalvoSDK/Engine/Device/Video/VideoInputDevice.h\""
           "folder Engine/Device/Video ranks above Engine/Device"
           "Libraries/PalvoSDK/EngineLookups.h:2:" "folder File ranks above . in PalvoSDK"
           "3 include(s) or class look-up(s)"
    DEFINES ${zek_folder_ranks}
    FILES ${zek_folder_tree} ${zek_folder_seams}
        "Libraries/PalvoSDK/Element/Element.cpp"  "#include \"PalvoSDK/Element/ElementAddress.h\"|#include \"PalvoSDK/Engine/Engine.h\""
        "Libraries/PalvoSDK/Element/ElementAddress.h" "#pragma once|#include \"PalvoSDK/Engine/Engine.h\""
        "Libraries/PalvoSDK/Engine/Device/Device.h" "#pragma once|#include \"PalvoSDK/Engine/Device/Video/VideoInputDevice.h\""
        "Libraries/PalvoSDK/EngineLookups.h"      "#pragma once|#include \"PalvoSDK/File/File.h\"")

zek_include_order_case("A source that climbs where no row allows it fails: another header, another folder, a sub-folder" FAIL
    EXPECT "Libraries/PalvoSDK/Element/Element.cpp:3:" "#include \"PalvoSDK/Tool/Bank.h\""
           "folder Tool ranks above Element in PalvoSDK, and no row of Libraries/PalvoSDK/Seams.txt lets Element include it"
           "Libraries/PalvoSDK/Engine/Device/Device.cpp:1:" "lets Engine/Device include it"
           "Libraries/PalvoSDK/Engine/Device/native/Other_linux.cpp:1:"
           "3 include(s) or class look-up(s)"
    DEFINES ${zek_folder_ranks}
    FILES ${zek_folder_tree} ${zek_folder_seams}
        "Libraries/PalvoSDK/Element/Element.cpp"  "#include \"PalvoSDK/Element/Element.h\"|#include \"PalvoSDK/Engine/Engine.h\"|#include \"PalvoSDK/Tool/Bank.h\""
        "Libraries/PalvoSDK/Engine/Device/Device.cpp" "#include \"PalvoSDK/Engine/Engine.h\""
        "Libraries/PalvoSDK/Engine/Device/native/Clock_linux.cpp" "#include \"PalvoSDK/File/File.h\""
        "Libraries/PalvoSDK/Engine/Device/native/Other_linux.cpp" "#include \"PalvoSDK/File/File.h\"")

zek_include_order_case("A folder without a rank fails, and so does an include of it" FAIL
    EXPECT "Libraries/PalvoSDK/Stage/Stage.cpp:1: the folder Stage has no rank in the folder order of PalvoSDK"
           "Libraries/PalvoSDK/Element/Element.cpp:2:" "the folder Stage has no rank"
    DEFINES "-DZEK_MODULE_FOLDERS_PalvoSDK=Element,Engine,File,Tool,Stage"
            "-DZEK_FOLDER_RANKS_PalvoSDK=.,Element,Engine/Device,File,Tool,Engine/Device/Video,Engine+PalvoSDK*Library.cpp"
            "-DZEK_SEAMS_PalvoSDK=Libraries/PalvoSDK/Seams.txt"
    FILES ${zek_folder_tree} ${zek_folder_seams}
        "Libraries/PalvoSDK/Element/Element.cpp"  "#include \"PalvoSDK/Engine/Engine.h\"|#include \"PalvoSDK/Stage/Stage.h\""
        "Libraries/PalvoSDK/Stage/Stage.h"        "#pragma once"
        "Libraries/PalvoSDK/Stage/Stage.cpp"      "#include \"PalvoSDK/Stage/Stage.h\"")

zek_include_order_case("A seam row that allows nothing or is malformed fails, naming the table's line" FAIL
    EXPECT "Libraries/PalvoSDK/Seams.txt:1: Element | Engine/Engine.h | include: no source of Element includes Engine/Engine.h"
           "Libraries/PalvoSDK/Seams.txt:2: File | Element/Element.h | include: Element/Element.h does not rank above File"
           "Libraries/PalvoSDK/Seams.txt:3: Element | EngineLookups.h | hook: nothing of Element includes EngineLookups.h"
           "Libraries/PalvoSDK/Seams.txt:4: Element | Engine/Nowhere.h | include: no header Engine/Nowhere.h"
           "Libraries/PalvoSDK/Seams.txt:5: Nowhere | Engine/Engine.h | include: no folder or file Nowhere"
           "Libraries/PalvoSDK/Seams.txt:6:" "the mechanism is include, hook or marker, not \"cast\""
           "Libraries/PalvoSDK/Seams.txt:7:" "none of them empty"
           "Libraries/PalvoSDK/Seams.txt:8:" "the same seam stands at line 1"
           "8 include(s) or class look-up(s)"
    DEFINES ${zek_folder_ranks}
    FILES ${zek_folder_tree}
        "Libraries/PalvoSDK/Seams.txt" "Element <bar> Engine/Engine.h <bar> include <bar> why|File <bar> Element/Element.h <bar> include <bar> why|Element <bar> EngineLookups.h <bar> hook <bar> why|Element <bar> Engine/Nowhere.h <bar> include <bar> why|Nowhere <bar> Engine/Engine.h <bar> include <bar> why|Element <bar> Engine/Engine.h <bar> cast <bar> why|Element <bar> Engine/Engine.h <bar> include <bar>|Element <bar> Engine/Engine.h <bar> include <bar> why again"
        "Libraries/PalvoSDK/Element/Element.h"    "#pragma once"
        "Libraries/PalvoSDK/Element/Element.cpp"  "#include \"PalvoSDK/Element/Element.h\""
        "Libraries/PalvoSDK/Engine/Device/native/Clock_linux.cpp" "#include \"PalvoSDK/Element/Element.h\"")

zek_include_order_case("Names with dots and files next to the source pass" PASS
    FILES
        "Libraries/Zek/Core/Object.cpp"        "#include \"Object.h\"|#include \"native/Name..inl\"|#include \"Zek/Core/.hidden/Name.h\"")

# Class look-ups by name: the classes of the fixtures are declared in one module and registered by
# the library rows of another, as the real tree does.
set(zek_lookup_definitions
    "Libraries/Zek/Core/CoreMetaClasses.h"      "#pragma once|class ObjectClass : public CppClassOf<Object, ObjectClass> {}|"
    "Libraries/Zek/Atomic/Void.h"               "#pragma once|class VoidClass : public CppClassOf<Void, VoidClass>|{|}|"
    "Libraries/Zek/Container/ObjectOwnedVector.h" "#pragma once|class OwnedVectorClassGenerator final : public DescribedTemplateClassGenerator {}|"
    "Libraries/Zek/Application/ZekCoreLibrary.cpp" "addClass<ObjectClass> (\"Object\")|addClassGenerator (\"Converter\", makeConverters())|"
    "Libraries/Zek/Application/ZekLibrary.cpp"  "registerClass<VoidClass>  (\"Void\"), registerGenerator<OwnedVectorClassGenerator> (\"OwnedVector\"),|"
    "Libraries/Flox/Scene/SceneEditor.h"        "#pragma once|class SceneEditorClass : public zek::CppClassOf<SceneEditor, SceneEditorClass> {}|"
    "Libraries/Flox/Scene/SceneLibrary.cpp"     "zek::registerClass<SceneEditorClass> (\"SceneEditor\"),")

zek_include_order_case("Look-ups of classes of the own module, earlier modules and earlier layers pass; tests may look up later modules" PASS
    FILES ${zek_lookup_definitions}
        "Libraries/Zek/Atomic/Duration.cpp"     "auto* v = findClass (\"Void\");|auto* o = hasClass (\"Object\") ? resolveClassExpression (\"Object\") : nullptr;"
        "Libraries/Zek/Standard/Vectors.cpp"    "return getTemplateClass (\"OwnedVector\", findClass (\"Void\"));"
        "Libraries/Zek/Application/Program.cpp" "auto* c = findClass (\"Converter({source=Void})\");"
        "Libraries/Flox/Scene/Scene.cpp"        "auto* e = zek::findClass (\"SceneEditor\"), * v = zek::findClass (\"Void\");|auto* d = findClass (name);"
        "Libraries/Zek/Core/Tests/ClassTests.cpp" "EXPECT_NE (findClass (\"OwnedVector(Void)\"), nullptr);|EXPECT_EQ (findClass (\"NoSuchClass\"), nullptr);")

zek_include_order_case("A look-up of a later module's class fails, naming file, line, call and module" FAIL
    EXPECT "Libraries/Zek/Core/Class.cpp:3:" "declaredClass = findClass (\"Void\");"
           "the class \"Void\" is defined in module Atomic, which comes after Core in layer Zek"
           "Libraries/Zek/Core/Class.cpp:4:" "the class \"OwnedVector\" is defined in module Container, which comes after Core"
           "Libraries/Zek/Pointer/Attachable.cpp:1:" "the class \"Converter\" is defined in module Application"
           "3 include(s) or class look-up(s)"
    FILES ${zek_lookup_definitions}
        "Libraries/Zek/Core/Class.cpp"          "// A declaration of a type that does not parse|{|    declaredClass = findClass (\"Void\");|    return getTemplateClass (\"OwnedVector\", cls); // [sic]"
        "Libraries/Zek/Pointer/Attachable.cpp"  "if (auto* c = resolveClassExpression (\"Converter({source=Object})\"); c != nullptr)")

zek_include_order_case("A look-up of a later layer's class fails, tests included; so does one of a class no layer defines" FAIL
    EXPECT "Libraries/Zek/Network/Server.cpp:2:" "the class \"SceneEditor\" is defined in layer Flox, which comes after Zek"
           "Libraries/Zek/Core/Tests/ViewTests.cpp:1:" "Libraries/Zek/Container/Vector.cpp:1:"
           "registry->findClass (\"Element\")" "no layer defines the class \"Element\""
    FILES ${zek_lookup_definitions}
        "Libraries/Zek/Network/Server.cpp"      "#include \"Zek/Network/Server.h\"|auto* editor = zek::findClass (\"SceneEditor\");"
        "Libraries/Zek/Core/Tests/ViewTests.cpp" "EXPECT_EQ (findClass (\"SceneEditor\"), nullptr);"
        "Libraries/Zek/Container/Vector.cpp"    "auto* elementClass = registry != nullptr ? registry->findClass (\"Element\") : nullptr;")

file(REMOVE_RECURSE "${ZEK_WORK_DIR}")

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} include order case(s) failed")
endif()
