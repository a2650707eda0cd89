# What the Windows build takes from outside, fetched into the build tree at configure time and
# never committed: the WebView2 SDK from NuGet, Brotli's sources from Debian, and the header-only
# and source-only libraries Debian installs for the host (nlohmann/json, GoogleTest).

set(deps_dir ${PROJECT_BINARY_DIR}/_deps)

# --- WebView2 SDK -------------------------------------------------------------------------------
# Pinned: a newer SDK is taken on purpose, with its hash.
set(HORALO_WEBVIEW2_VERSION 1.0.4314.35)
set(HORALO_WEBVIEW2_SHA512
    70e6a256a3f7066407327c46a59cc034cdb6b545e0c9cae2b322478c818dcc868cb26f225e3ecac7e71e620f916d8c09b734f4d3da9f7054e872f54b63e7a433)
set(HORALO_WEBVIEW2_NUPKG "" CACHE FILEPATH
    "A Microsoft.Web.WebView2 package file to use instead of restoring it with dotnet")

set(webview2_dir ${deps_dir}/webview2-${HORALO_WEBVIEW2_VERSION})
set(HORALO_WEBVIEW2_INCLUDE ${webview2_dir}/sdk/build/native/include)
set(HORALO_WEBVIEW2_LOADER ${webview2_dir}/sdk/build/native/x64/WebView2Loader.dll)

function(horalo_fetch_webview2 out_error)
  set(${out_error} "" PARENT_SCOPE)
  set(nupkg ${HORALO_WEBVIEW2_NUPKG})
  if(NOT nupkg)
    find_program(HORALO_DOTNET dotnet)
    if(NOT HORALO_DOTNET)
      set(${out_error} "no dotnet client and no HORALO_WEBVIEW2_NUPKG" PARENT_SCOPE)
      return()
    endif()
    execute_process(COMMAND ${HORALO_DOTNET} --version OUTPUT_VARIABLE sdk_version
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX MATCH "^[0-9]+" sdk_major "${sdk_version}")
    # A throwaway project whose only purpose is to have the client fetch the package.
    file(WRITE ${webview2_dir}/restore/restore.csproj
         "<Project Sdk=\"Microsoft.NET.Sdk\">\n"
         "  <PropertyGroup><TargetFramework>net${sdk_major}.0</TargetFramework></PropertyGroup>\n"
         "  <ItemGroup><PackageReference Include=\"Microsoft.Web.WebView2\""
         " Version=\"[${HORALO_WEBVIEW2_VERSION}]\" /></ItemGroup>\n"
         "</Project>\n")
    execute_process(COMMAND ${HORALO_DOTNET} restore restore.csproj --packages ${webview2_dir}/packages
                    WORKING_DIRECTORY ${webview2_dir}/restore
                    RESULT_VARIABLE restore_status OUTPUT_VARIABLE restore_output
                    ERROR_VARIABLE restore_output)
    if(NOT restore_status EQUAL 0)
      set(${out_error} "dotnet restore failed (${restore_status}): ${restore_output}" PARENT_SCOPE)
      return()
    endif()
    set(nupkg ${webview2_dir}/packages/microsoft.web.webview2/${HORALO_WEBVIEW2_VERSION}/microsoft.web.webview2.${HORALO_WEBVIEW2_VERSION}.nupkg)
  endif()
  if(NOT EXISTS ${nupkg})
    set(${out_error} "no package file at ${nupkg}" PARENT_SCOPE)
    return()
  endif()
  file(SHA512 ${nupkg} actual)
  if(NOT actual STREQUAL HORALO_WEBVIEW2_SHA512)
    set(${out_error} "${nupkg} has SHA-512 ${actual}, not the pinned ${HORALO_WEBVIEW2_SHA512}" PARENT_SCOPE)
    return()
  endif()
  file(REMOVE_RECURSE ${webview2_dir}/sdk)
  file(ARCHIVE_EXTRACT INPUT ${nupkg} DESTINATION ${webview2_dir}/sdk)
endfunction()

if(NOT EXISTS ${HORALO_WEBVIEW2_INCLUDE}/WebView2.h OR NOT EXISTS ${HORALO_WEBVIEW2_LOADER})
  horalo_fetch_webview2(webview2_error)
  if(webview2_error)
    message(WARNING "WebView2 SDK ${HORALO_WEBVIEW2_VERSION} unavailable: ${webview2_error}")
  endif()
endif()
if(EXISTS ${HORALO_WEBVIEW2_INCLUDE}/WebView2.h AND EXISTS ${HORALO_WEBVIEW2_LOADER})
  set(HORALO_HAVE_WEBVIEW2 ON)
  message(STATUS "WebView2 SDK ${HORALO_WEBVIEW2_VERSION}: ${webview2_dir}/sdk")
else()
  set(HORALO_HAVE_WEBVIEW2 OFF)
endif()

# --- Brotli ---------------------------------------------------------------------------------------
# The same release the Linux build links, from Debian's source package. apt works on a private
# copy of the source lists, so the machine's configuration stays as it is.
set(HORALO_BROTLI_VERSION 1.0.9)
set(HORALO_BROTLI_DEBIAN_VERSION 1.0.9-2)
set(HORALO_BROTLI_SHA256 f9e8d81d0405ba66d181529af42a3354f838c939095ff99930da6aa9cdf6fe46)
set(brotli_dir ${deps_dir}/brotli)
set(brotli_source ${brotli_dir}/brotli-${HORALO_BROTLI_VERSION})
if(NOT EXISTS ${brotli_source}/c/include/brotli/decode.h)
  set(apt_root ${brotli_dir}/apt)
  file(MAKE_DIRECTORY ${apt_root}/sources ${apt_root}/lists/partial ${apt_root}/cache/archives/partial)
  file(WRITE ${apt_root}/sources/debian-src.sources
       "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n"
       "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n")
  set(apt_options -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=${apt_root}/sources
      -o Dir::State::Lists=${apt_root}/lists -o Dir::Cache=${apt_root}/cache -qq)
  execute_process(COMMAND apt-get ${apt_options} update RESULT_VARIABLE apt_status
                  ERROR_VARIABLE apt_output OUTPUT_QUIET)
  if(apt_status EQUAL 0)
    execute_process(COMMAND apt-get ${apt_options} source --download-only
                            brotli=${HORALO_BROTLI_DEBIAN_VERSION}
                    WORKING_DIRECTORY ${brotli_dir} RESULT_VARIABLE apt_status
                    ERROR_VARIABLE apt_output OUTPUT_QUIET)
  endif()
  set(tarball ${brotli_dir}/brotli_${HORALO_BROTLI_VERSION}.orig.tar.gz)
  if(NOT EXISTS ${tarball})
    message(FATAL_ERROR "Brotli's Debian source package could not be fetched: ${apt_output}")
  endif()
  file(SHA256 ${tarball} actual)
  if(NOT actual STREQUAL HORALO_BROTLI_SHA256)
    message(FATAL_ERROR "${tarball} has SHA-256 ${actual}, not the pinned ${HORALO_BROTLI_SHA256}")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${brotli_dir})
endif()
file(GLOB brotli_common_sources ${brotli_source}/c/common/*.c)
file(GLOB brotli_dec_sources ${brotli_source}/c/dec/*.c)
file(GLOB brotli_enc_sources ${brotli_source}/c/enc/*.c)
add_library(brotli_common STATIC ${brotli_common_sources})
target_include_directories(brotli_common SYSTEM PUBLIC ${brotli_source}/c/include)
add_library(brotli_dec STATIC ${brotli_dec_sources})
target_link_libraries(brotli_dec PUBLIC brotli_common)
add_library(brotli_enc STATIC ${brotli_enc_sources})
target_link_libraries(brotli_enc PUBLIC brotli_common)
# The names the Linux build's pkg-config lookups give these libraries.
add_library(PkgConfig::BROTLI ALIAS brotli_dec)
add_library(PkgConfig::BROTLI_ENCODER ALIAS brotli_enc)

# --- nlohmann/json and GoogleTest from the host's Debian packages ---------------------------------
# Both are plain source; only their directory is shared with the host, never its system headers.
set(json_include ${deps_dir}/nlohmann_json/include)
if(NOT EXISTS ${json_include}/nlohmann/json.hpp)
  if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "nlohmann/json.hpp is missing: scripts/setup.sh windows installs it")
  endif()
  file(COPY /usr/include/nlohmann DESTINATION ${json_include})
endif()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${json_include})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
