# The recordings configure for a main.cpp whose sentence a teacher has
# changed, escapes included: the runs that replace it find it wherever it is.
# Usage: cmake -DNAGRANIE=<this folder> -DZRODLA=<the program's src/> -DFOLDER=<scratch> -P inne_zdanie.cmake
file(REMOVE_RECURSE ${FOLDER})
file(COPY ${ZRODLA}/ DESTINATION ${FOLDER}/src)
file(READ ${FOLDER}/src/main.cpp tresc)
string(REGEX REPLACE "li\\.dodaj\\(\"[^\"]*\"\\)" "li.dodaj(\"Za\\\\\"\\\\\\\\\\\\303\\\\263\\\\305\\\\202\\\\304\\\\207 ja\\\\305\\\\272\\\\305\\\\204.\")"
       inne "${tresc}")
if(inne STREQUAL tresc)
  message(FATAL_ERROR "${ZRODLA}/main.cpp gives li.dodaj no sentence")
endif()
file(WRITE ${FOLDER}/src/main.cpp "${inne}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${NAGRANIE} -B ${FOLDER}/build -DPOKAZ_ZRODLA=${FOLDER}/src
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The recordings do not configure for another sentence")
endif()
file(READ ${FOLDER}/build/zdanie_utf8/main.cpp utf8)
if(NOT utf8 MATCHES "Bardzo dobry dzie")
  message(FATAL_ERROR "zdanie_utf8's main.cpp does not hold its own sentence")
endif()
