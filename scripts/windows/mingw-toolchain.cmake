# CMake toolchain for 64-bit Windows with Debian's mingw-w64 (posix threads), against the
# libraries that scripts/windows/build-sdk cross-builds into one SDK folder.
#
#   cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=scripts/windows/mingw-toolchain.cmake -B build/win .
#
# The SDK folder is, first found: -DCA_WINDOWS_SDK=DIR, the environment variable
# CA_WINDOWS_SDK, the folder holding this file when it is the copy kept inside an SDK
# (SDK/share/cmake/), and the default of build-sdk:
# ${XDG_CACHE_HOME:-$HOME/.cache}/contoannuale2016/windows-sdk.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(_ca_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_ca_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_ca_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_ca_mingw}-windres)
set(CMAKE_AR ${_ca_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_ca_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

# Where the SDK is. The toolchain file is read again for every try_compile, where only the
# environment carries over, so the choice is kept there too.
if(NOT CA_WINDOWS_SDK)
    if(DEFINED ENV{CA_WINDOWS_SDK} AND NOT "$ENV{CA_WINDOWS_SDK}" STREQUAL "")
        set(CA_WINDOWS_SDK "$ENV{CA_WINDOWS_SDK}")
    elseif(EXISTS "${CMAKE_CURRENT_LIST_DIR}/../../SDK-VERSION")
        get_filename_component(CA_WINDOWS_SDK "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
    elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
        set(CA_WINDOWS_SDK "$ENV{XDG_CACHE_HOME}/contoannuale2016/windows-sdk")
    else()
        set(CA_WINDOWS_SDK "$ENV{HOME}/.cache/contoannuale2016/windows-sdk")
    endif()
endif()
set(CA_WINDOWS_SDK "${CA_WINDOWS_SDK}" CACHE PATH "Folder of the cross-built Windows libraries")
set(ENV{CA_WINDOWS_SDK} "${CA_WINDOWS_SDK}")

# The SDK's include folder is searched like a system one: the headers of ixion and orcus
# include Boost's, and their .pc files do not say where those are.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${CA_WINDOWS_SDK}/include")
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${CA_WINDOWS_SDK}/include")

# Libraries, headers and CMake packages come from the SDK and mingw-w64's own tree only;
# programs run during the build (moc, rcc, pkg-config) are the build machine's.
set(CMAKE_FIND_ROOT_PATH "${CA_WINDOWS_SDK}" /usr/${_ca_mingw})
set(CMAKE_PREFIX_PATH "${CA_WINDOWS_SDK}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the SDK's .pc files and nothing of the build machine's. The SDK's .pc
# files name their folders relative to themselves, so a moved SDK still works.
set(ENV{PKG_CONFIG_LIBDIR} "${CA_WINDOWS_SDK}/lib/pkgconfig:${CA_WINDOWS_SDK}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Qt's build tools are Debian's own Qt of the same version, on the build machine.
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Qt of the build machine, for moc, rcc and uic")
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR AND EXISTS /usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()

# Wine runs the test programs built for Windows (ctest, gtest_discover_tests); not while
# build-sdk builds the libraries themselves.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND NOT DEFINED ENV{CA_SDK_BUILDING})
    find_program(CA_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
    if(CA_WINE64)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${CA_WINE64}")
    endif()
endif()
