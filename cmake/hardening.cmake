# The hardening a Linux distribution builds its programs with: fortified
# libc calls, stack protector and stack clash probes, control-flow
# protection (x86-64) or branch protection (64-bit ARM), read-only
# relocations bound at start, and a position-independent program.
#
# A packager's own flags (CXXFLAGS and LDFLAGS, from dpkg-buildflags, say)
# are in CMAKE_CXX_FLAGS and CMAKE_EXE_LINKER_FLAGS: whatever they already
# say about one of these, for or against, is left to them, so that nothing
# here overrides or contradicts them.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

set(packager "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")

# Adds the compile option flag unless the packager's flags match pattern.
function(harden pattern flag)
  if(packager MATCHES "${pattern}")
    return()
  endif()
  string(MAKE_C_IDENTIFIER "have${flag}" have)
  check_cxx_compiler_flag(${flag} ${have})
  if(${have})
    add_compile_options(${flag})
  else()
    message(WARNING "${CMAKE_CXX_COMPILER_ID} has no ${flag}: "
                    "the program is built without it")
  endif()
endfunction()

# Level 3 checks sizes known only at run time too; it needs the compiler's
# __builtin_dynamic_object_size. Fortification works on optimised code
# only, and glibc warns when asked for it at -O0, hence not in Debug. The
# -U first replaces a level the compiler itself may predefine.
if(NOT packager MATCHES "_FORTIFY_SOURCE")
  check_cxx_source_compiles([[
#if !defined(__has_builtin) || !__has_builtin(__builtin_dynamic_object_size)
#error no dynamic object size
#endif
int main() {}
]] have_dynamic_object_size)
  if(have_dynamic_object_size)
    set(level 3)
  else()
    set(level 2)
  endif()
  add_compile_options(
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${level}>")
endif()

harden("-f(no-)?stack-protector" -fstack-protector-strong)
harden("stack-clash-protection" -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  harden("cf-protection" -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  harden("branch-protection" -mbranch-protection=standard)
endif()

if(NOT packager MATCHES "-z[, ]*(no)?relro")
  add_link_options(-Wl,-z,relro)
endif()
if(NOT packager MATCHES "-z[, ]*(now|lazy)")
  add_link_options(-Wl,-z,now)
endif()

if(NOT packager MATCHES "-f(no-)?(pie|PIE|pic|PIC)|-(no-)?pie")
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
