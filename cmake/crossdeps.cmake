# Included by cpack for the .deb of a cross build. dpkg-shlibdeps finds the
# target's libraries only in Debian's cross packages and names those
# (libgcc-s1-arm64-cross, libc6:arm64), while the target machine has the
# libraries' own packages (libgcc-s1, libc6). So the dependencies are
# worked out here, with the cross names made plain.
# dpkg-shlibdeps, found as SINEBAR_SHLIBDEPS, wants a debian/control where
# it runs and the program in a package's tree.
set(work ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps)
file(WRITE ${work}/debian/control "")
file(MAKE_DIRECTORY ${work}/DEBIAN)
file(COPY ${CPACK_SINEBAR_PROGRAM} DESTINATION ${work}/usr/bin)
execute_process(
  COMMAND ${SINEBAR_SHLIBDEPS} -O -l${CPACK_SINEBAR_LIBDIR} ${work}/usr/bin/sinebar
  WORKING_DIRECTORY ${work} OUTPUT_VARIABLE deps COMMAND_ERROR_IS_FATAL ANY)
set(arch ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
string(REGEX REPLACE "^shlibs:Depends=" "" deps "${deps}")
string(REGEX REPLACE "-${arch}-cross|:${arch}" "" deps "${deps}")
string(STRIP "${deps}" deps)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${deps}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
