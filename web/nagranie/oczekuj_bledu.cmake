# A run that the recorder must refuse: it exits with a status other than 0,
# says why in a message that matches KOMUNIKAT, and leaves nothing in the
# recording's folder, not even the older recording put there first.
# Usage: cmake -DGDB=gdb -DNAGRAJ=nagraj.py -DPROGRAM=program
#          -DZRODLA=the shown sources -DWYJSCIE=out.js -DKOMUNIKAT=regex -P oczekuj_bledu.cmake
get_filename_component(folder ${WYJSCIE} DIRECTORY)
file(REMOVE_RECURSE ${folder})
file(WRITE ${WYJSCIE} "// An older recording, which must not pass for this run's.\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "NAGRANIE_ZRODLA=${ZRODLA}" "NAGRANIE_WYJSCIE=${WYJSCIE}" "NAGRANIE_NAZWA=blad"
          ${GDB} -nx -batch -x ${NAGRAJ} --args ${PROGRAM}
  RESULT_VARIABLE status
  ERROR_VARIABLE bledy
  OUTPUT_QUIET)
message(STATUS "The recorder's messages:\n${bledy}")

if(status EQUAL 0)
  message(FATAL_ERROR "The recorder exited with 0")
endif()
if(NOT bledy MATCHES "${KOMUNIKAT}")
  message(FATAL_ERROR "No message matches '${KOMUNIKAT}'")
endif()
file(GLOB zostalo LIST_DIRECTORIES true ${folder}/* ${folder}/.*)
if(zostalo)
  message(FATAL_ERROR "The recorder left ${zostalo}")
endif()
