# Every outside library the build uses, found once. scripts/setup installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(Freetype REQUIRED)
find_package(Protobuf REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
# The JDK that scripts/setup installs, unless the caller names one. Only the JVM
# and the headers are needed: the headless JDK has no AWT.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  file(GLOB _qm_jdk17 LIST_DIRECTORIES true /usr/lib/jvm/java-17-openjdk-*)
  if(_qm_jdk17)
    list(GET _qm_jdk17 0 JAVA_HOME)
  endif()
endif()
find_package(JNI QUIET COMPONENTS JVM)

pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PUGIXML IMPORTED_TARGET pugixml)
if(NOT PUGIXML_FOUND)
  find_package(pugixml REQUIRED)
  add_library(PkgConfig::PUGIXML ALIAS pugixml::pugixml)
endif()

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)

add_library(qm_rapidjson INTERFACE)
target_include_directories(qm_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
add_library(qm_stb INTERFACE)
target_include_directories(qm_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
# Debian builds cpp-httplib as a library with OpenSSL, zlib and brotli support;
# its pkg-config file carries the matching defines, without which the header's
# classes would not match the compiled library.
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
add_library(qm_httplib INTERFACE)
target_include_directories(qm_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_link_libraries(qm_httplib INTERFACE Threads::Threads)
if(TARGET PkgConfig::HTTPLIB)
  target_link_libraries(qm_httplib INTERFACE PkgConfig::HTTPLIB)
else()
  find_library(HTTPLIB_LIBRARY cpp-httplib)
  if(HTTPLIB_LIBRARY)
    target_link_libraries(qm_httplib INTERFACE ${HTTPLIB_LIBRARY})
  endif()
endif()

# The GPU renderer and the desktop window.
pkg_check_modules(QM_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(QM_GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(QM_SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_path(STB_IMAGE_WRITE_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
