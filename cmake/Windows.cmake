# The Windows realisation, the program's exe and its distribution folder (the default build), and
# the programs the end-to-end tests and the benchmarks use (targets e2e_programs, bench_programs).
quillmere_library(quillmere_win32 platform/win32)
target_link_libraries(quillmere_win32 PUBLIC quillmere_ui)
# Each library of the exe compiles as one unit: apart, each file keeps its own copies of the inline
# helpers it uses and their unwind tables, some 13 KB of the exe in all. So names in a file's
# anonymous namespace must differ within its folder, or this build fails. Off for quicker rebuilds
# of one file while working on a library.
option(QUILLMERE_UNITY "Compile each library of the exe as one translation unit" ON)
set_target_properties(quillmere_rtl quillmere_ui quillmere_win32 quillmere_app quillmere_citydata
    quillmere_versioninformation PROPERTIES UNITY_BUILD ${QUILLMERE_UNITY} UNITY_BUILD_BATCH_SIZE 0)
target_compile_definitions(quillmere_win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
# Calls into user32, gdi32, comctl32 and advapi32 go to the function's symbol, not through dllimport's slot,
# so that the exe can delay-import them (below); with an ordinary import library nothing changes.
target_compile_definitions(quillmere_win32 PUBLIC WINUSERAPI= _GDI32_ WINCOMMCTRLAPI= _ADVAPI32_)
# Common controls, the input method (Japanese input on or off per edit box), GDI and the registry
# (where Windows keeps its high-contrast setting).
target_link_libraries(quillmere_win32 PUBLIC comctl32 imm32 gdi32 user32 advapi32)

# Resource scripts are UTF-8 (windres would otherwise read them in its default code page) and
# find their headers and data files in their own folder. windres reports no dependencies, so
# the files it reads are named here to rebuild the resources when one of them changes.
function(quillmere_resource_script rc)
    get_filename_component(dir ${rc} DIRECTORY)
    set_source_files_properties(${rc} PROPERTIES
        INCLUDE_DIRECTORIES ${dir}
        COMPILE_OPTIONS --codepage=65001
        OBJECT_DEPENDS "${ARGN}")
endfunction()

set(resource_dir ${PROJECT_SOURCE_DIR}/resources)
file(GLOB rc_files CONFIGURE_DEPENDS ${resource_dir}/*.rc)
file(GLOB rc_inputs CONFIGURE_DEPENDS ${resource_dir}/*.h ${resource_dir}/*.ico ${resource_dir}/*.bmp
    ${resource_dir}/*.manifest)
foreach(rc IN LISTS rc_files)
    quillmere_resource_script(${rc} ${rc_inputs})
endforeach()
# Every DLL but kernel32 and the C run time is delay-imported: it loads at the first call of one
# of its functions, after wWinMain has limited the search to the system folder, and so do the
# DLLs it imports. (The loader resolves static imports before any code of the program runs.)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(delay_libraries)
foreach(dll comctl32 imm32 user32 gdi32 advapi32)
    find_library(${dll}_import_library NAMES lib${dll}.a REQUIRED)
    set(delay_library ${CMAKE_BINARY_DIR}/delayimp/lib${dll}-delay.a)
    add_custom_command(OUTPUT ${delay_library}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delayimp
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/delay_import.py ${CMAKE_NM} ${CMAKE_DLLTOOL}
            ${${dll}_import_library} ${dll}.dll ${delay_library}
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/delay_import.py ${${dll}_import_library}
        VERBATIM)
    list(APPEND delay_libraries ${delay_library})
endforeach()
add_custom_target(delay_imports DEPENDS ${delay_libraries})

add_executable(Quillmere WIN32 ${PROJECT_SOURCE_DIR}/exe/Quillmere.cpp ${PROJECT_SOURCE_DIR}/exe/LeanRuntime.cpp
    ${PROJECT_SOURCE_DIR}/exe/LoadConfig.cpp ${rc_files})
target_link_options(Quillmere PRIVATE -municode -mwindows -static -static-libgcc -static-libstdc++ -s)
# The delay-import libraries come right after the code that calls them, before the import libraries.
target_link_libraries(Quillmere PRIVATE quillmere_app quillmere_win32 ${delay_libraries} kernel32)
add_dependencies(Quillmere delay_imports)
# The load configuration (exe/LoadConfig.cpp): this linker does not enter it in
# the image's directory, so the step after the link does, from the link map; that step also
# fails the build when a delay-import thunk was dropped.
set(quillmere_map ${CMAKE_BINARY_DIR}/Quillmere.map)
target_link_options(Quillmere PRIVATE -Wl,-Map=${quillmere_map})
add_custom_command(TARGET Quillmere POST_BUILD
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/finish_image.py $<TARGET_FILE:Quillmere>
        ${quillmere_map}
    VERBATIM)
# The program finds its city list and read-me beside itself; ship them there.
foreach(shipped citydata.csv readme.htm)
    configure_file(${resource_dir}/${shipped} ${CMAKE_BINARY_DIR}/${shipped} COPYONLY)
endforeach()

# The distribution folder and its zip: the exe with its city list and read-me.
set(dist_dir ${CMAKE_BINARY_DIR}/dist)
set(dist_zip ${CMAKE_BINARY_DIR}/Quillmere-${PROJECT_VERSION}.zip)
add_custom_command(OUTPUT ${dist_zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dist_dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_dir}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Quillmere> ${resource_dir}/citydata.csv
        ${resource_dir}/readme.htm ${dist_dir}
    COMMAND ${CMAKE_COMMAND} -E chdir ${dist_dir} ${CMAKE_COMMAND} -E tar cf ${dist_zip} --format=zip
        Quillmere.exe citydata.csv readme.htm
    DEPENDS Quillmere ${resource_dir}/citydata.csv ${resource_dir}/readme.htm
    COMMENT "Distribution folder and zip")
add_custom_target(dist ALL DEPENDS ${dist_zip})

# Executables for the end-to-end tests: for the version reader one without a version resource and
# one whose version strings are only in the US English table; a program that leaves a marker file.
if(QUILLMERE_TESTS)
    set(fixture_dir ${PROJECT_SOURCE_DIR}/tests/e2e/fixtures)
    add_executable(fixture_noversion EXCLUDE_FROM_ALL ${fixture_dir}/noversion/main.cpp)
    add_executable(fixture_englishonly EXCLUDE_FROM_ALL ${fixture_dir}/englishonly/main.cpp
        ${fixture_dir}/englishonly/englishonly.rc)
    quillmere_resource_script(${fixture_dir}/englishonly/englishonly.rc)
    add_executable(fixture_marker EXCLUDE_FROM_ALL ${fixture_dir}/marker/main.cpp)
    target_compile_definitions(fixture_marker PRIVATE UNICODE _UNICODE)
    foreach(fixture fixture_noversion fixture_englishonly fixture_marker)
        target_link_options(${fixture} PRIVATE -static -static-libgcc -static-libstdc++ -s)
    endforeach()

    # The version reader on its own: prints what it reads from a file.
    add_executable(versionprobe EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/e2e/versionprobe/versionprobe.cpp)
    target_link_options(versionprobe PRIVATE -municode -static -static-libgcc -static-libstdc++ -s)
    target_link_libraries(versionprobe PRIVATE quillmere_versioninformation quillmere_win32)
    # A container's key tip when its window goes while the tip shows.
    add_executable(keytipprobe EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/e2e/keytip/keytip.cpp)
    target_link_options(keytipprobe PRIVATE -municode -static -static-libgcc -static-libstdc++ -s)
    target_link_libraries(keytipprobe PRIVATE quillmere_win32)
    # A window the system refuses to make.
    add_executable(windowfailprobe EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/e2e/windowfail/windowfail.cpp)
    target_link_options(windowfailprobe PRIVATE -municode -static -static-libgcc -static-libstdc++ -s)
    target_link_libraries(windowfailprobe PRIVATE quillmere_win32)
    add_custom_target(e2e_programs DEPENDS fixture_noversion fixture_englishonly fixture_marker versionprobe
        keytipprobe windowfailprobe)
endif()

# The floor of the whole-process benchmark (bench/wine/process.sh): one window and a timer that does
# nothing, built and linked exactly as Quillmere.exe so the two compare like for like.
add_executable(quillmere_floor WIN32 EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/wine/floor.cpp)
target_compile_definitions(quillmere_floor PRIVATE UNICODE _UNICODE)
target_link_options(quillmere_floor PRIVATE -municode -mwindows -static -static-libgcc -static-libstdc++ -s)
target_link_libraries(quillmere_floor PRIVATE user32 kernel32)

# The same floor carrying Quillmere's manifest (visual styles, DPI awareness).
add_executable(quillmere_floor_styled WIN32 EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/wine/floor.cpp
    ${PROJECT_SOURCE_DIR}/bench/wine/floor_styled.rc)
quillmere_resource_script(${PROJECT_SOURCE_DIR}/bench/wine/floor_styled.rc ${PROJECT_SOURCE_DIR}/resources/Quillmere.manifest)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/bench/wine/floor_styled.rc APPEND PROPERTY INCLUDE_DIRECTORIES
    ${PROJECT_SOURCE_DIR}/resources)
target_compile_definitions(quillmere_floor_styled PRIVATE UNICODE _UNICODE)
target_link_options(quillmere_floor_styled PRIVATE -municode -mwindows -static -static-libgcc -static-libstdc++ -s)
target_link_libraries(quillmere_floor_styled PRIVATE user32 kernel32)

# The fair floor: Quillmere's main window written straight in Win32 (its manifest and map too).
add_executable(quillmere_floor_fair WIN32 EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/wine/floor_fair.cpp
    ${PROJECT_SOURCE_DIR}/bench/wine/floor_fair.rc)
quillmere_resource_script(${PROJECT_SOURCE_DIR}/bench/wine/floor_fair.rc ${PROJECT_SOURCE_DIR}/resources/Quillmere.manifest
    ${PROJECT_SOURCE_DIR}/resources/worldmap-rle8.bmp)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/bench/wine/floor_fair.rc APPEND PROPERTY INCLUDE_DIRECTORIES
    ${PROJECT_SOURCE_DIR}/resources)
target_compile_definitions(quillmere_floor_fair PRIVATE UNICODE _UNICODE)
target_link_options(quillmere_floor_fair PRIVATE -municode -mwindows -static -static-libgcc -static-libstdc++ -s)
target_link_libraries(quillmere_floor_fair PRIVATE comctl32 gdi32 user32 kernel32)
add_custom_target(bench_programs DEPENDS quillmere_floor quillmere_floor_styled quillmere_floor_fair)
