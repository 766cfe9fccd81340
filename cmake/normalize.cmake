# Run by cpack on each package it has made, before it copies it out, so
# that the bytes depend on nothing but the commit. CPack puts a .tar.gz or
# .zip together in the order the file system lists its folders, which
# differs from one machine to the next, and gives the folders it makes
# itself and the members of a .deb the modes of the umask. Here the members
# go in name order, all with the time of SOURCE_DATE_EPOCH, and the modes
# are the usual 644 and 755.
set(epoch $ENV{SOURCE_DATE_EPOCH})
find_program(strip_nondeterminism strip-nondeterminism)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.tar\\.gz$")
    execute_process(
      COMMAND tar -cf - --format=gnu --sort=name --mtime=@${epoch}
              --owner=root:0 --group=root:0 --mode=go-w
              ${CPACK_PACKAGE_FILE_NAME}
      COMMAND gzip -9n
      WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}
      OUTPUT_FILE ${package} COMMAND_ERROR_IS_FATAL ANY)
  elseif(NOT strip_nondeterminism)
    message(STATUS "strip-nondeterminism not found (Debian package "
                   "strip-nondeterminism): ${package} is left as CPack made it")
  elseif(package MATCHES "\\.zip$")
    execute_process(COMMAND ${strip_nondeterminism} -t zip -T ${epoch} ${package}
                    COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.deb$")
    execute_process(
      COMMAND ${strip_nondeterminism} --normalizers=+ar -t ar -T ${epoch}
              ${package}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
