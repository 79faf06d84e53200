# Read by cpack before it makes each package: the time that every entry of
# the packages carries. SOURCE_DATE_EPOCH wins when it is set; otherwise the
# time of the last commit, and in a tree without git the date of the
# changelog's latest entry, as Debian's own builds take it. The strip that
# cpack runs reads it too, for the .exe's time stamp.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_POKAZ_ZRODLA} log -1 --format=%ct
                  OUTPUT_VARIABLE czas OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR czas STREQUAL "")
    file(STRINGS ${CPACK_POKAZ_ZRODLA}/paczki/changelog podpis REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" data "${podpis}")
    execute_process(COMMAND date --date=${data} +%s
                    OUTPUT_VARIABLE czas OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${czas})
endif()
