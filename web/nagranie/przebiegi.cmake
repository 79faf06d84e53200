# The runs that the lesson offers, in the order it lists them, each as
#   przebieg(<its name in the address> <its recording, less .js> <its title>
#            [ZDANIE <sentence> | MAIN <a main.cpp of its own>] [LISTY <check>...])
# where {zdanie} in the title stands for the sentence the run was handed;
# ZDANIE gives src/main.cpp that sentence, and MAIN (in this folder) stands
# for src/main.cpp; LISTY is what sprawdz_nagranie.py checks the recording
# against, for each list that main.cpp declares (NAME=text or NAME:hex),
# li: and the sentence by default. The recorder's build records, lists and
# checks each run, and the page's ships each recording: each defines
# przebieg() for its own part, and zdanie_nauczyciela, a teacher's sentence,
# which adds the last run when it is not empty.
przebieg(program krok_dane "Program: „{zdanie}”" LISTY "li=Bardzo dobry dzien.")
przebieg(inne krok_inne "Inne zdanie: „{zdanie}”" ZDANIE "Ala ma kota.")
przebieg(pusta krok_pusta "Puste zdanie" ZDANIE "")
przebieg(n krok_n "Zdanie „{zdanie}”" ZDANIE "n")
# 'a', the character 0 twice, 'b'.
przebieg(zero krok_zero "Znak 0: 'a', 0, 0, 'b'" MAIN przebiegi/zero/main.cpp LISTY "li:61000062")
if(NOT zdanie_nauczyciela STREQUAL "")
  # A run takes about 2·n² + 19·n + 16 steps for a sentence of n bytes, and
  # the recorder longer still: past 100 bytes (some 21,400 steps, a 2.4 MB
  # recording) the lesson would load and step slowly, and past about 245 it
  # cannot open the run at all.
  string(LENGTH "${zdanie_nauczyciela}" dlugosc)
  if(dlugosc GREATER 100)
    message(FATAL_ERROR "The teacher's sentence has ${dlugosc} bytes; the lesson holds runs of sentences "
                        "of 100 bytes at most: give a shorter one")
  endif()
  przebieg(nauczyciel krok_nauczyciel "Zdanie nauczyciela: „{zdanie}”" ZDANIE "${zdanie_nauczyciela}")
endif()
