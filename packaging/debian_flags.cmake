# Debian's compiler and linker flags for a package (dpkg-buildflags with every
# hardening feature: fortify, stack protector, format checks, relro and
# bind-now), added to every target of this build. The build type still decides
# optimisation and debug information, so -O2 and -g are left out: the package's
# binaries are stripped, and debug information would only lengthen the build.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(quillon_debian_flags out_var kind)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?)$")
  list(JOIN flags " " flags)
  set(${out_var} "${flags}" PARENT_SCOPE)
endfunction()

quillon_debian_flags(debian_cppflags CPPFLAGS)
quillon_debian_flags(debian_cflags CFLAGS)
quillon_debian_flags(debian_cxxflags CXXFLAGS)
quillon_debian_flags(debian_ldflags LDFLAGS)
string(APPEND CMAKE_C_FLAGS " ${debian_cppflags} ${debian_cflags}")
string(APPEND CMAKE_CXX_FLAGS " ${debian_cppflags} ${debian_cxxflags}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${debian_ldflags}")
endforeach()
message(STATUS "Debian flags: ${debian_cppflags} ${debian_cxxflags} ${debian_ldflags}")
