# Joins files into one, in the order given:
#   cmake -DWYJSCIE=OUT -P polacz.cmake FILE...
# Each page's script and style sheet are the shared part (web/wspolne/)
# followed by the page's own.
set(tresc "")
set(pliki OFF)
math(EXPR ostatni "${CMAKE_ARGC} - 1")
foreach(i RANGE ${ostatni})
  if(pliki STREQUAL "ON")
    file(READ "${CMAKE_ARGV${i}}" czesc)
    string(APPEND tresc "${czesc}")
  elseif(pliki STREQUAL "P")
    set(pliki ON)
  elseif(CMAKE_ARGV${i} STREQUAL "-P")
    set(pliki P)
  endif()
endforeach()
file(WRITE "${WYJSCIE}" "${tresc}")
