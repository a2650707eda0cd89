# The Win32 + WebView2 backend, the Windows counterpart of the GTK targets in CMakeLists.txt.
embed_text_files(shell_win32_page_scripts
  ${CMAKE_CURRENT_BINARY_DIR}/generated/shell/win32_page_scripts.h
  NAMESPACE shell::scripts FILES js/webview2_channel.js)

# The build's own spelling of a header that WebView2.h names with capitals.
set(case_compat ${CMAKE_CURRENT_BINARY_DIR}/generated/sdk_case)
file(WRITE ${case_compat}/EventToken.h "#include <eventtoken.h>\n")

file(GLOB shell_win32_sources CONFIGURE_DEPENDS src/win32/*.cpp)
if(NOT HORALO_HAVE_WEBVIEW2)
  return()
endif()
add_library(shell_win32 STATIC ${shell_win32_sources})
target_include_directories(shell_win32 PUBLIC include src/win32 src/core
                                        ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_include_directories(shell_win32 SYSTEM PUBLIC ${HORALO_WEBVIEW2_INCLUDE} ${case_compat})
target_compile_definitions(shell_win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                              _WIN32_WINNT=0x0A00 WINVER=0x0A00)
target_link_libraries(shell_win32 PUBLIC shell_core ole32 oleaut32 shell32 shlwapi user32 gdi32
                                         dwmapi advapi32 uuid)
add_dependencies(shell_win32 shell_page_scripts shell_win32_page_scripts)
horalo_warnings(shell_win32)
