# Script mode, run by the build for every shipped page script:
#   cmake -DOUTPUT=<file> -DSOURCE_URL=<name> -DSOURCES=<file>|<file>|... -P VeltoJoinPageScript.cmake
#
# Writes the sources one after the other into OUTPUT and closes it with a
# sourceURL comment, so stack traces in the page name the script.  A script
# made of several files marks where each begins, as "// ---- folder/file ----",
# which leads from a line in a stack trace back to its file.
string(REPLACE "|" ";" sources "${SOURCES}")
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "page script ${OUTPUT}: no source files")
endif()

set(text "")
foreach(source IN LISTS sources)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "page script ${OUTPUT}: missing source file ${source}")
  endif()
  file(READ "${source}" part)
  if(count GREATER 1)
    get_filename_component(name "${source}" NAME)
    get_filename_component(folder "${source}" DIRECTORY)
    get_filename_component(folder "${folder}" NAME)
    string(APPEND text "// ---- ${folder}/${name} ----\n")
  endif()
  string(APPEND text "${part}")
  if(NOT part MATCHES "\n$")
    string(APPEND text "\n")
  endif()
endforeach()
string(APPEND text "//# sourceURL=${SOURCE_URL}\n")

# Written beside and moved into place: a stopped build never leaves half a
# script behind for the next one to embed.
file(WRITE "${OUTPUT}.part" "${text}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
