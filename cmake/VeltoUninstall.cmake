# cmake -DMANIFEST=<build>/install_manifest.txt -P VeltoUninstall.cmake
# Removes every file the last `cmake --install` listed, then the folders of
# the app's own that it leaves empty.  Shared folders (bin, share/...) stay.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "[Velto] nothing to uninstall: ${MANIFEST} does not exist (install first)")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders "")
foreach(path IN LISTS files)
  set(target "$ENV{DESTDIR}${path}")
  if(EXISTS "${target}" OR IS_SYMLINK "${target}")
    message(STATUS "Removing ${target}")
    file(REMOVE "${target}")
  endif()
  get_filename_component(folder "${target}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  # Only a folder that held nothing but installed files, such as the app's
  # own library folder, ends up empty.
  file(GLOB left "${folder}/*")
  get_filename_component(name "${folder}" NAME)
  if(left STREQUAL "" AND NOT name MATCHES "^(bin|apps|applications|metainfo)$")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
