# The Windows realisation and the program itself.
quillmere_library(quillmere_win32 platform/win32)
target_link_libraries(quillmere_win32 PUBLIC quillmere_program)
target_compile_definitions(quillmere_win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
# Common controls, the input method (Japanese input on or off per edit box) and GDI.
target_link_libraries(quillmere_win32 PUBLIC comctl32 imm32 gdi32 user32)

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

if(EXISTS ${PROJECT_SOURCE_DIR}/app/Quillmere.cpp)
    set(resource_dir ${PROJECT_SOURCE_DIR}/resources)
    file(GLOB rc_files CONFIGURE_DEPENDS ${resource_dir}/*.rc)
    file(GLOB rc_inputs CONFIGURE_DEPENDS ${resource_dir}/*.h ${resource_dir}/*.ico ${resource_dir}/*.bmp
        ${resource_dir}/*.manifest)
    foreach(rc IN LISTS rc_files)
        quillmere_resource_script(${rc} ${rc_inputs})
    endforeach()
    add_executable(Quillmere WIN32 ${PROJECT_SOURCE_DIR}/app/Quillmere.cpp
        ${PROJECT_SOURCE_DIR}/platform/win32/exe/LeanRuntime.cpp ${rc_files})
    target_link_options(Quillmere PRIVATE -municode -mwindows -static -static-libgcc -static-libstdc++ -s)
    target_link_libraries(Quillmere PRIVATE quillmere_win32 comctl32 gdi32 user32 kernel32)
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
endif()

# Executables for the end-to-end tests: for the version reader one without a version resource and
# one whose version strings are only in the US English table; a program that leaves a marker file.
if(QUILLMERE_TESTS)
    set(fixture_dir ${PROJECT_SOURCE_DIR}/tests/e2e/fixtures)
    add_executable(fixture_noversion ${fixture_dir}/noversion/main.cpp)
    add_executable(fixture_englishonly ${fixture_dir}/englishonly/main.cpp ${fixture_dir}/englishonly/englishonly.rc)
    quillmere_resource_script(${fixture_dir}/englishonly/englishonly.rc)
    add_executable(fixture_marker ${fixture_dir}/marker/main.cpp)
    target_compile_definitions(fixture_marker PRIVATE UNICODE _UNICODE)
    foreach(fixture fixture_noversion fixture_englishonly fixture_marker)
        target_link_options(${fixture} PRIVATE -static -static-libgcc -static-libstdc++ -s)
    endforeach()
endif()

# The version reader on its own, for the end-to-end tests: prints what it reads from a file.
if(QUILLMERE_TESTS)
    add_executable(versionprobe ${PROJECT_SOURCE_DIR}/tests/e2e/versionprobe/versionprobe.cpp)
    target_link_options(versionprobe PRIVATE -municode -static -static-libgcc -static-libstdc++ -s)
    target_link_libraries(versionprobe PRIVATE quillmere_win32)
endif()

# The floor of the whole-process benchmark (bench/wine/process.sh): one window and a timer that does
# nothing, built and linked exactly as Quillmere.exe so the two compare like for like.
add_executable(quillmere_floor WIN32 ${PROJECT_SOURCE_DIR}/bench/wine/floor.cpp)
target_compile_definitions(quillmere_floor PRIVATE UNICODE _UNICODE)
target_link_options(quillmere_floor PRIVATE -municode -mwindows -static -static-libgcc -static-libstdc++ -s)
target_link_libraries(quillmere_floor PRIVATE user32 kernel32)

# The same floor carrying Quillmere's manifest (visual styles, DPI awareness).
add_executable(quillmere_floor_styled WIN32 ${PROJECT_SOURCE_DIR}/bench/wine/floor.cpp
    ${PROJECT_SOURCE_DIR}/bench/wine/floor_styled.rc)
quillmere_resource_script(${PROJECT_SOURCE_DIR}/bench/wine/floor_styled.rc ${PROJECT_SOURCE_DIR}/resources/Quillmere.manifest)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/bench/wine/floor_styled.rc APPEND PROPERTY INCLUDE_DIRECTORIES
    ${PROJECT_SOURCE_DIR}/resources)
target_compile_definitions(quillmere_floor_styled PRIVATE UNICODE _UNICODE)
target_link_options(quillmere_floor_styled PRIVATE -municode -mwindows -static -static-libgcc -static-libstdc++ -s)
target_link_libraries(quillmere_floor_styled PRIVATE user32 kernel32)
