# Run by cpack on each package it has made, before it copies it out. CPack
# puts a .tar.gz or .zip together in the order the file system lists its
# folders, which differs from one machine to the next; here the members go
# in name order, all with the time of SOURCE_DATE_EPOCH, as they already are
# in the .deb.
set(epoch $ENV{SOURCE_DATE_EPOCH})
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.tar\\.gz$")
    execute_process(
      COMMAND tar -cf - --format=gnu --sort=name --mtime=@${epoch}
              --owner=root:0 --group=root:0 ${CPACK_PACKAGE_FILE_NAME}
      COMMAND gzip -9n
      WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}
      OUTPUT_FILE ${package} COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.zip$")
    find_program(strip_nondeterminism strip-nondeterminism)
    if(strip_nondeterminism)
      execute_process(
        COMMAND ${strip_nondeterminism} -T ${epoch} ${package}
        COMMAND_ERROR_IS_FATAL ANY)
    else()
      message(STATUS "strip-nondeterminism not found (Debian package "
                     "strip-nondeterminism): the .zip keeps the file "
                     "system's order")
    endif()
  endif()
endforeach()
