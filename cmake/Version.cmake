# The version and the release date come from the latest entry of
# packaging/changelog, and from nowhere else: the program's --version, the
# package, the metainfo's <releases> and the manual page's header are made
# from them. Read before project(), which takes the version:
#
#   QUARVEL_VERSION        1.0.0
#   QUARVEL_RELEASE_DATE   2026-12-16
#   QUARVEL_RELEASE_TIME   Wed, 16 Dec 2026 12:00:00 +0000, as the entry has it

set(QUARVEL_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../packaging/changelog)
cmake_path(NORMAL_PATH QUARVEL_CHANGELOG)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUARVEL_CHANGELOG})

function(quarvel_read_changelog)
  file(STRINGS ${QUARVEL_CHANGELOG} heads REGEX "^[a-z0-9.+-]+ \\(")
  file(STRINGS ${QUARVEL_CHANGELOG} trailers REGEX "^ -- ")
  list(GET heads 0 head)
  list(GET trailers 0 trailer)
  if(NOT head MATCHES "^quarvel \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
    message(FATAL_ERROR "${QUARVEL_CHANGELOG}: the latest entry does not begin \"quarvel (X.Y.Z) \": ${head}")
  endif()
  set(QUARVEL_VERSION ${CMAKE_MATCH_1} PARENT_SCOPE)

  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT trailer MATCHES "^ -- .+ <.+>  ([A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] [-+][0-9][0-9][0-9][0-9])$")
    message(FATAL_ERROR "${QUARVEL_CHANGELOG}: the latest entry's last line is not \" -- NAME <MAIL>  DAY, D MON YYYY HH:MM:SS +ZZZZ\": ${trailer}")
  endif()
  set(QUARVEL_RELEASE_TIME "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(day ${CMAKE_MATCH_2})
  set(year ${CMAKE_MATCH_4})
  list(FIND months ${CMAKE_MATCH_3} month)
  if(month LESS 0)
    message(FATAL_ERROR "${QUARVEL_CHANGELOG}: no month ${CMAKE_MATCH_3} in \"${trailer}\"")
  endif()
  math(EXPR month "${month} + 1")
  if(month LESS 10)
    set(month 0${month})
  endif()
  if(day MATCHES "^[0-9]$")
    set(day 0${day})
  endif()
  set(QUARVEL_RELEASE_DATE ${year}-${month}-${day} PARENT_SCOPE)
endfunction()
quarvel_read_changelog()
