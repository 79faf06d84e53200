# Run by cpack once the packages are made: sets straight what cpack 3.25
# leaves to the file system, the clock's time zone and the umask, then lists
# the packages' SHA-256s in SHA256SUMS beside them.
#   .deb  ar writes its members' modes as the umask left them: GNU ar writes
#         them again in its deterministic mode (mode 644, owner 0, time 0);
#   .zip  members follow the order of the folder listing, and the DOS times
#         are local times;
#   .tar.gz members follow the folder listing too, and the top folder has no
#         entry of its own.
find_program(STRIP_NONDETERMINISM strip-nondeterminism)
if(NOT STRIP_NONDETERMINISM)
  message(FATAL_ERROR "strip-nondeterminism is missing: install Debian's strip-nondeterminism")
endif()
set(czas $ENV{SOURCE_DATE_EPOCH})

set(folder ${CPACK_TOPLEVEL_DIRECTORY}/przepakowanie)
set(sumy)
foreach(paczka IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(nazwa ${paczka} NAME)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  if(nazwa MATCHES "[.]deb$")
    # Debian's order of members: debian-binary first.
    execute_process(COMMAND ar t ${paczka} OUTPUT_VARIABLE czlonki COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" czlonki "${czlonki}")
    string(REPLACE "\n" ";" czlonki "${czlonki}")
    execute_process(COMMAND ar x ${paczka} WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${paczka})
    execute_process(COMMAND ar rcD ${paczka} ${czlonki} WORKING_DIRECTORY ${folder}
                    COMMAND_ERROR_IS_FATAL ANY)
  elseif(nazwa MATCHES "[.]zip$")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                            ${STRIP_NONDETERMINISM} --timestamp ${czas} ${paczka}
                    COMMAND_ERROR_IS_FATAL ANY)
  elseif(nazwa MATCHES "[.]tar[.]gz$")
    # Packed again by GNU tar, sorted by name, with the same times and owners
    # and modes that do not depend on the umask.
    execute_process(COMMAND tar -xzf ${paczka} -C ${folder} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
      COMMAND tar --create --sort=name --format=gnu --mtime=@${czas} --owner=0 --group=0
                  --numeric-owner --mode=u=rwX,go=rX -C ${folder} ${CPACK_PACKAGE_FILE_NAME}
      COMMAND gzip -9n
      OUTPUT_FILE ${paczka}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE ${folder})
  file(SHA256 ${paczka} suma)
  string(APPEND sumy "${suma}  ${nazwa}\n")
endforeach()
# The packages are still in cpack's own folder here; they go to this one next.
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sumy}")
