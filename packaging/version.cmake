# Run at every build (cmake -P): writes OUT from the template with the current
# commit, touching it only when the commit changed so nothing rebuilds for nothing.
# Inputs: SOURCE_DIR, TEMPLATE, OUT, K9_VERSION.
set(K9_COMMIT "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE _hash RESULT_VARIABLE _rc
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(_rc EQUAL 0 AND _hash)
    set(K9_COMMIT ${_hash})
    execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
                    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE _changes ERROR_QUIET)
    if(_changes)
      string(APPEND K9_COMMIT "-dirty")
    endif()
  endif()
endif()
configure_file(${TEMPLATE} ${OUT} @ONLY)
