# A teacher's sentence, handed in a file, records a run of its own whose
# bytes are the file's, whatever they are: a quote, a backslash, a ';', a
# bracket, two spaces, UTF-8, a right-to-left override and a byte that is no
# UTF-8; the copy of main.cpp shows the override's bytes escaped, and the
# lesson's list names the run by its sentence, its two spaces no-break ones,
# which the chooser does not collapse into one. Emptied, the file drops the
# run and its recording.
# Usage: cmake -DNAGRANIE=<this folder> -DZRODLA=<the program's src/> -DFOLDER=<scratch> -P zdanie_nauczyciela.cmake
file(REMOVE_RECURSE ${FOLDER})
string(ASCII 255 bajt)
# U+202E, which would turn the code after it around.
string(ASCII 226 128 174 nadpisanie)
set(zdanie [=[Mój "dzień"; a\b  [x] ]=])
file(WRITE ${FOLDER}/zdanie.txt "${zdanie}${nadpisanie}${bajt}.")

function(zbuduj)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${NAGRANIE} -B ${FOLDER}/build -DPOKAZ_ZRODLA=${ZRODLA}
                          -DKROK_ZDANIE_PLIK=${FOLDER}/zdanie.txt
                  COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${FOLDER}/build --target ${ARGN}
                  COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
  file(READ ${FOLDER}/build/krok_przebiegi.js spis)
  set(spis "${spis}" PARENT_SCOPE)
endfunction()

zbuduj(krok_nauczyciel krok_przebiegi)
# The recording against the run, and its bytes against the file's.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${FOLDER}/build -R "^tresc_krok_nauczyciel$"
                        --output-on-failure --no-tests=error
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The teacher's run is not the one its sentence gives")
endif()
file(READ ${FOLDER}/build/krok_nauczyciel/main.cpp kopia)
string(FIND "${kopia}" [=[li.dodaj("Mój \"dzień\"; a\\b  [x] \342\200\256\377.");]=] literal)
if(literal EQUAL -1)
  message(FATAL_ERROR "The copy of main.cpp does not hand li.dodaj the sentence with its override escaped:\n${kopia}")
endif()
string(ASCII 194 160 twarda_spacja)
string(FIND "${spis}" "{ nazwa: \"nauczyciel\", plik: \"krok_nauczyciel.js\", tytul: \"Zdanie nauczyciela: „Mój \\\"dzień\\\"; a\\\\b${twarda_spacja}${twarda_spacja}[x] \\\\xe2\\\\x80\\\\xae\\\\xff.”\" }" tytul)
if(tytul EQUAL -1)
  message(FATAL_ERROR "krok_przebiegi.js does not name the teacher's run by its sentence:\n${spis}")
endif()

# Too long for the lesson: refused as the build is configured, saying why.
string(REPEAT "x" 101 dlugie)
file(WRITE ${FOLDER}/zdanie.txt "${dlugie}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${NAGRANIE} -B ${FOLDER}/build -DKROK_ZDANIE_PLIK=${FOLDER}/zdanie.txt
                RESULT_VARIABLE status ERROR_VARIABLE blad OUTPUT_QUIET)
# CMake wraps the message's lines.
string(REPLACE " " "[ \n]+" odmowa "The teacher's sentence has 101 bytes; the lesson holds runs of sentences of 100")
if(status EQUAL 0 OR NOT blad MATCHES "${odmowa}")
  message(FATAL_ERROR "A sentence of 101 bytes is not refused as it should be (${status}):\n${blad}")
endif()

file(WRITE ${FOLDER}/zdanie.txt "")
zbuduj(krok_przebiegi)
if(EXISTS ${FOLDER}/build/krok_nauczyciel.js OR spis MATCHES "nauczyciel")
  message(FATAL_ERROR "The emptied sentence leaves the teacher's run:\n${spis}")
endif()
