# velto_add_app(<target> CONFIG <velto.json> [SHELL_CONFIG <json>] [CAPABILITY <json>]
#               [ICON <png>] [PAGES <dir>])
#
# Builds one application binary for a wrapped site from its documents.
# Omitted documents default to the shipped ones in this repository's config/.
# Works from a parent project that adds this repository as a subdirectory.
set(VELTO_APP_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(velto_add_app target)
  cmake_parse_arguments(ARG "" "CONFIG;SHELL_CONFIG;CAPABILITY;ICON;PAGES" "" ${ARGN})
  if(NOT ARG_CONFIG)
    message(FATAL_ERROR "velto_add_app(${target}): CONFIG <velto.json> is required")
  endif()
  set(defaults ${VELTO_ROOT}/config)
  foreach(doc SHELL_CONFIG CAPABILITY ICON)
    if(ARG_${doc})
      get_filename_component(ARG_${doc} "${ARG_${doc}}" ABSOLUTE)
    endif()
  endforeach()
  get_filename_component(ARG_CONFIG "${ARG_CONFIG}" ABSOLUTE)
  if(NOT ARG_SHELL_CONFIG)
    set(ARG_SHELL_CONFIG ${defaults}/shell.json)
  endif()
  if(NOT ARG_CAPABILITY)
    set(ARG_CAPABILITY ${defaults}/capability.json)
  endif()
  if(NOT ARG_ICON)
    set(ARG_ICON ${defaults}/icon.png)
  endif()

  set(entries
    "documents/velto.json=${ARG_CONFIG}"
    "documents/shell.json=${ARG_SHELL_CONFIG}"
    "documents/capability.json=${ARG_CAPABILITY}"
    "documents/icon.png=${ARG_ICON}")
  if(ARG_PAGES)
    get_filename_component(pages "${ARG_PAGES}" ABSOLUTE)
    file(GLOB_RECURSE page_files CONFIGURE_DEPENDS ${pages}/*)
    foreach(path IN LISTS page_files)
      file(RELATIVE_PATH rel ${pages} ${path})
      list(APPEND entries "pages/${rel}=${path}")
    endforeach()
  endif()

  velto_add_resources(${target}_documents PREFIX /app/velto C_NAME velto_app_documents
                      FILES ${entries})
  add_executable(${target} ${VELTO_ROOT}/src/main.cpp $<TARGET_OBJECTS:${target}_documents>)
  target_link_libraries(${target} PRIVATE velto_app)
  add_dependencies(${target} velto_web_extension)
  velto_warnings(${target})

  # Desktop integration: the launcher entry docks match windows and badges
  # against ("application://<identifier>.desktop"), and the icon it names.
  file(READ ${ARG_SHELL_CONFIG} shell_json)
  string(JSON app_id ERROR_VARIABLE no_id GET "${shell_json}" identifier)
  string(JSON product ERROR_VARIABLE no_product GET "${shell_json}" product_name)
  if(no_id)
    message(FATAL_ERROR "velto_add_app(${target}): ${ARG_SHELL_CONFIG} has no identifier")
  endif()
  if(no_product)
    set(product ${target})
  endif()
  # With several windows allowed, the launcher offers "New Window": a second
  # launch of a running app opens one more window.
  file(READ ${ARG_CONFIG} config_json)
  string(JSON multi_window ERROR_VARIABLE no_multi_window GET "${config_json}" multi_window)
  set(desktop_actions "")
  if(NOT no_multi_window AND multi_window)
    set(desktop_actions "Actions=new-window;

[Desktop Action new-window]
Name=New Window
Exec=${target}
")
  endif()
  set(desktop_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.res/${app_id}.desktop)
  file(CONFIGURE OUTPUT ${desktop_file} CONTENT "[Desktop Entry]
Type=Application
Name=${product}
Exec=${target}
Icon=${app_id}
StartupWMClass=${target}
Terminal=false
Categories=Network;
${desktop_actions}")
  install(TARGETS ${target} RUNTIME DESTINATION bin)
  install(FILES ${desktop_file} DESTINATION share/applications)
  install(FILES ${ARG_ICON} DESTINATION share/icons/hicolor/512x512/apps RENAME ${app_id}.png)
endfunction()
