# The Windows realisation and the program itself.
quillmere_library(quillmere_win32 platform/win32)
target_link_libraries(quillmere_win32 PUBLIC quillmere_program)
target_compile_definitions(quillmere_win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

if(EXISTS ${PROJECT_SOURCE_DIR}/app/Quillmere.cpp)
    file(GLOB rc_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.rc)
    add_executable(Quillmere WIN32 ${PROJECT_SOURCE_DIR}/app/Quillmere.cpp ${rc_files})
    target_link_options(Quillmere PRIVATE -municode -mwindows -static -static-libgcc -static-libstdc++ -s)
    target_link_libraries(Quillmere PRIVATE quillmere_win32 comctl32 gdi32 user32 shell32 kernel32)
endif()
