# cmake -DFROM=<folder> -DTO=<link> -P VeltoLinkFolder.cmake
# Makes <link> name <folder> unless something is there already.  Several app
# binaries may share one output folder and link it at the same time, so a
# link that appears meanwhile is as good as one made here.
if(EXISTS "${TO}" OR IS_SYMLINK "${TO}")
  return()
endif()
file(CREATE_LINK "${FROM}" "${TO}" RESULT result SYMBOLIC)
if(NOT result EQUAL 0 AND NOT EXISTS "${TO}")
  message(FATAL_ERROR "[Velto] could not link ${TO} to ${FROM}: ${result}")
endif()
