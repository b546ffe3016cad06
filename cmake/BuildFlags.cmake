# The flags of every compile and link, after the warnings:
#  - the hardening a distribution gives its programs, each flag tried on
#    this compiler first (-fcf-protection exists only on x86), unless
#    QUARVEL_HARDENING is OFF (the sanitizers' build);
#  - in optimised builds, no folder of the build in what is built: the
#    source folder reads as ".", the build folder as "build";
#  - last, the packager's flags (cmake/PackagerFlags.cmake), which so win.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

option(QUARVEL_HARDENING "Compile and link with the stack protector, fortified functions, stack-clash and control-flow protection, and read-only relocations bound at start-up" ON)

set(quarvel_packager_flags "${QUARVEL_PACKAGER_CPPFLAGS} ${QUARVEL_PACKAGER_CXXFLAGS}")
string(STRIP "${quarvel_packager_flags}" quarvel_packager_flags)
set(quarvel_missing "")

if(QUARVEL_HARDENING)
  foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "QUARVEL_CXX_HAS${flag}" have)
    check_cxx_compiler_flag(${flag} ${have})
    if(${have})
      add_compile_options(${flag})
    else()
      list(APPEND quarvel_missing ${flag})
    endif()
  endforeach()

  # The C library fortifies its calls only in optimised code; a level the
  # packager chose is left alone.
  if(NOT quarvel_packager_flags MATCHES "_FORTIFY_SOURCE")
    set(CMAKE_REQUIRED_FLAGS "-O2 -D_FORTIFY_SOURCE=2")
    check_cxx_source_compiles([[
#include <cstring>
#if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < 2
#error the C library does not fortify its functions
#endif
int main() { return 0; }
]] QUARVEL_CXX_HAS_FORTIFY_SOURCE)
    unset(CMAKE_REQUIRED_FLAGS)
    if(QUARVEL_CXX_HAS_FORTIFY_SOURCE)
      add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    else()
      list(APPEND quarvel_missing -D_FORTIFY_SOURCE=2)
    endif()
  endif()

  check_linker_flag(CXX "LINKER:-z,relro,-z,now" QUARVEL_LINKER_HAS_RELRO_NOW)
  if(QUARVEL_LINKER_HAS_RELRO_NOW)
    add_link_options(LINKER:-z,relro,-z,now)
  else()
    list(APPEND quarvel_missing -Wl,-z,relro,-z,now)
  endif()

  # A program is marked for indirect-branch tracking and shadow stacks only
  # if every object in it is, and Debian 12's C library start files
  # (Scrt1.o, crti.o, crtn.o) carry no marking. Their code keeps to plain
  # calls and returns, as shadow stacks want; _init and _fini, which the
  # loader calls, lack the landing instruction that branch tracking wants,
  # which neither Debian 12's C library nor Linux enforces in programs.
  if(QUARVEL_CXX_HAS_fcf_protection)
    check_linker_flag(CXX "LINKER:-z,ibt,-z,shstk" QUARVEL_LINKER_HAS_CET)
    if(QUARVEL_LINKER_HAS_CET)
      add_link_options(LINKER:-z,ibt,-z,shstk)
    else()
      list(APPEND quarvel_missing -Wl,-z,ibt,-z,shstk)
    endif()
  endif()

  if(quarvel_missing)
    list(JOIN quarvel_missing " " quarvel_missing)
    message(STATUS "Hardening: this compiler or linker lacks ${quarvel_missing}")
  endif()
endif()

# The build folder last: GCC tries the maps from the last given, and the
# build folder may lie inside the source folder.
check_cxx_compiler_flag(-ffile-prefix-map=/a=b QUARVEL_CXX_HAS_FILE_PREFIX_MAP)
if(QUARVEL_CXX_HAS_FILE_PREFIX_MAP)
  add_compile_options(
    "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<NOT:$<CONFIG:Debug>>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
endif()

if(quarvel_packager_flags)
  add_compile_options("SHELL:${quarvel_packager_flags}")
endif()
set(quarvel_packager_flags "${QUARVEL_PACKAGER_CXXFLAGS} ${QUARVEL_PACKAGER_LDFLAGS}")
string(STRIP "${quarvel_packager_flags}" quarvel_packager_flags)
if(quarvel_packager_flags)
  add_link_options("SHELL:${quarvel_packager_flags}")
endif()
unset(quarvel_packager_flags)
unset(quarvel_missing)
