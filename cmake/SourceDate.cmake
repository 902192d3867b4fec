# The date of the sources, for what the release dates (the copyright year, the zip's entries), so
# that one commit builds the same bytes whatever day it is built. Run at configure time (include)
# and again at every build (cmake -P), as a new commit changes it without a new configure.
# SOURCE_DATE_EPOCH wins when set, as a packager sets it; else the commit's time from git; else the
# time CMakeLists.txt was last changed (a git archive gives each file the commit's time).
# In: NOTE_SOURCE_DIR, NOTE_BINARY_DIR, NOTE_RC_IN, NOTE_RC_OUT and what note.rc names besides.
# Out: NOTE_BINARY_DIR/source-date.txt (seconds since 1970, UTC) and the resource file, each
# written only when it changes, so an unchanged date rebuilds nothing.

# A function, so that included at configure time it leaves no variable behind.
function(note_source_date)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(given "$ENV{SOURCE_DATE_EPOCH}")
    set(epoch "${given}")
  else()
    # Only the repository the sources are the top of: a copy inside another one must not take its date.
    execute_process(COMMAND git -C "${NOTE_SOURCE_DIR}" rev-parse --show-toplevel
      RESULT_VARIABLE failed OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(REAL_PATH "${NOTE_SOURCE_DIR}" sources)
    if(NOT failed)
      file(REAL_PATH "${top}" top)
    endif()
    if(NOT failed AND top STREQUAL sources)
      execute_process(COMMAND git -C "${NOTE_SOURCE_DIR}" log -1 --format=%ct
        RESULT_VARIABLE failed OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    else()
      set(failed 1)
    endif()
    if(failed OR epoch STREQUAL "")
      file(TIMESTAMP "${NOTE_SOURCE_DIR}/CMakeLists.txt" epoch "%s" UTC)
      message(WARNING "No commit time from git in ${NOTE_SOURCE_DIR}: the release is dated from CMakeLists.txt's "
        "modification time. Set SOURCE_DATE_EPOCH to the commit's time to build the same bytes as a clone.")
    endif()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${epoch}', not a number of seconds")
  endif()

  # string(TIMESTAMP) formats SOURCE_DATE_EPOCH instead of the clock when it is set.
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  string(TIMESTAMP NOTE_COPYRIGHT_YEAR "%Y" UTC)
  if(DEFINED given)
    set(ENV{SOURCE_DATE_EPOCH} "${given}")
  else()
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()

  set(date_file "${NOTE_BINARY_DIR}/source-date.txt")
  set(old "")
  if(EXISTS "${date_file}")
    file(READ "${date_file}" old)
  endif()
  if(NOT old STREQUAL "${epoch}\n")
    file(WRITE "${date_file}" "${epoch}\n")
  endif()
  configure_file("${NOTE_RC_IN}" "${NOTE_RC_OUT}" @ONLY)
endfunction()
note_source_date()
