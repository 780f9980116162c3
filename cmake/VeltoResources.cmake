# velto_add_resources(<target> PREFIX <gresource prefix> FILES <alias>=<path> ...)
#
# Compiles the given files into a static library holding one GResource bundle.
# Each entry names the file's alias inside the bundle and its path on disk, so
# documents from anywhere (a parent project's own config, say) can be embedded
# under fixed names.  The bundle registers itself when the program starts.
function(velto_add_resources target)
  cmake_parse_arguments(ARG "" "PREFIX;C_NAME" "FILES" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
  set(xml ${dir}/${target}.gresource.xml)
  set(body "")
  set(deps "")
  foreach(entry IN LISTS ARG_FILES)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} alias)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${entry}" ${from} -1 path)
    get_filename_component(path "${path}" ABSOLUTE)
    string(APPEND body "    <file alias=\"${alias}\">${path}</file>\n")
    list(APPEND deps "${path}")
  endforeach()
  file(MAKE_DIRECTORY ${dir})
  file(CONFIGURE OUTPUT ${xml} CONTENT
"<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<gresources>
  <gresource prefix=\"${ARG_PREFIX}\">
${body}  </gresource>
</gresources>
")
  set(c_file ${dir}/${target}-resources.c)
  add_custom_command(
    OUTPUT ${c_file}
    COMMAND ${GLIB_COMPILE_RESOURCES} --target=${c_file} --generate-source
            --c-name=${ARG_C_NAME} ${xml}
    DEPENDS ${xml} ${deps}
    COMMENT "Embedding resources for ${target}"
    VERBATIM)
  add_library(${target} OBJECT ${c_file})
  target_link_libraries(${target} PRIVATE PkgConfig::GIO)
  set_source_files_properties(${c_file} PROPERTIES COMPILE_OPTIONS "-w")
endfunction()
