# Read by cpack before it makes the package (CPACK_PROJECT_CONFIG_FILE).
# The DEB generator stamps every file and member of the package with
# SOURCE_DATE_EPOCH when it is set. Unless the caller sets it, it is the
# date of the source's last commit, or, outside a git checkout of the
# source, the time of the changelog's latest entry: so two builds of one
# commit give the same bytes, wherever and whenever they are made.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_QUARVEL_SOURCE_DIR}" rev-parse --show-toplevel
                  RESULT_VARIABLE failed OUTPUT_VARIABLE top
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(epoch "")
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${CPACK_QUARVEL_SOURCE_DIR}" source)
    if(top STREQUAL source)
      execute_process(COMMAND git -C "${source}" log -1 --format=%ct
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    execute_process(COMMAND date -d "${CPACK_QUARVEL_RELEASE_TIME}" +%s
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
