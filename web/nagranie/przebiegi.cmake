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
przebieg(bez_n krok_bez_n "Zdanie bez n: „{zdanie}”" ZDANIE "Ala ma kota.")
przebieg(pusta krok_pusta "Puste zdanie" ZDANIE "")
przebieg(n krok_n "Zdanie „{zdanie}”" ZDANIE "n")
# 'a', the character 0 twice, 'b'.
przebieg(zero krok_zero "Znak 0: 'a', 0, 0, 'b'" MAIN przebiegi/zero/main.cpp LISTY "li:61000062")
if(NOT zdanie_nauczyciela STREQUAL "")
  przebieg(nauczyciel krok_nauczyciel "Zdanie nauczyciela: „{zdanie}”" ZDANIE "${zdanie_nauczyciela}")
endif()
