# velto_add_app(<target> CONFIG <velto.json> [SHELL_CONFIG <json>] [CAPABILITY <json>]
#               [ICON <png>] [PAGES <dir>] [NO_INSTALL] [NO_CHECK])
#
# Builds one application binary for a wrapped site from its documents.
# Omitted documents default to the shipped ones in this repository's config/.
# Works from a parent project that adds this repository as a subdirectory.
#
# The build checks the documents and the icon first and stops on any error,
# listing them all (NO_CHECK skips that, for apps meant to fail at start or
# to run without a usable icon; their icon is then packaged as it is, not
# scaled, and no theme icons are installed).  Unless
# NO_INSTALL, `cmake --install` puts the binary, its web process extension,
# a desktop entry, hicolor icons and AppStream metainfo, all named after the
# identifier in the shell configuration.  velto_package(<target>) then makes
# `cpack -G DEB` / `make package` build a Debian package of it.
include(GNUInstallDirs)
set(VELTO_APP_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

# Icon theme sizes installed under share/icons/hicolor, and the sizes a
# window offers the window manager (every desktop picks from the list; a
# single large icon is more than some X servers take in one property).
set(VELTO_THEME_ICON_SIZES 48 64 128 256 512 CACHE INTERNAL "")
set(VELTO_WINDOW_ICON_SIZES 16 24 32 48 64 128 256 CACHE INTERNAL "")

# Application ids as GLib and D-Bus accept them: two or more dot-separated
# elements of letters, digits, '_' and '-', none starting with a digit.
function(_velto_check_identifier target app_id)
  string(LENGTH "${app_id}" length)
  if(NOT app_id MATCHES "^[A-Za-z_-][A-Za-z0-9_-]*(\\.[A-Za-z_-][A-Za-z0-9_-]*)+$"
     OR length GREATER 255)
    message(FATAL_ERROR "velto_add_app(${target}): the identifier '${app_id}' is not a valid "
            "application id: use two or more elements separated by dots, each of letters, "
            "digits, '_' or '-' and not starting with a digit (for example com.example.notes)")
  endif()
endfunction()

# The freedesktop menu categories for the shell configuration's category.
function(_velto_desktop_categories category out_var)
  set(map
    "Business=Office" "DeveloperTool=Development" "Developer Tools=Development"
    "Education=Education" "Entertainment=AudioVideo" "Finance=Office;Finance"
    "Game=Game" "Games=Game" "GraphicsAndDesign=Graphics" "Graphics & Design=Graphics"
    "HealthcareAndFitness=Utility" "Lifestyle=Utility" "Medical=Science;MedicalSoftware"
    "Music=AudioVideo;Audio" "News=Network;News" "Photography=Graphics;Photography"
    "Productivity=Office" "Reference=Education" "SocialNetworking=Network;Chat"
    "Social Networking=Network;Chat" "Sports=Utility" "Travel=Utility" "Utility=Utility"
    "Utilities=Utility" "Video=AudioVideo;Video" "Weather=Utility")
  set(result "Network")
  foreach(entry IN LISTS map)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} name)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${entry}" ${from} -1 value)
    if(category STREQUAL name)
      set(result "${value}")
    endif()
  endforeach()
  set(${out_var} "${result};" PARENT_SCOPE)
endfunction()

function(_velto_xml_escape text out_var)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Reads one string from a JSON document at configure time; empty when absent.
function(_velto_json_string json out_var)
  string(JSON value ERROR_VARIABLE missing GET "${json}" ${ARGN})
  if(missing)
    set(value "")
  endif()
  set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

function(velto_add_app target)
  # The install folders, in this function's own scope: a parent project
  # that never included GNUInstallDirs itself would otherwise see an empty
  # data folder (GNUInstallDirs sets it as a plain variable of the scope
  # that includes it).
  include(GNUInstallDirs)
  cmake_parse_arguments(ARG "NO_INSTALL;NO_CHECK" "CONFIG;SHELL_CONFIG;CAPABILITY;ICON;PAGES" ""
                        ${ARGN})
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

  # What packaging needs is read now; everything else is checked at build
  # time by the same parsers the app runs.
  file(READ ${ARG_SHELL_CONFIG} shell_json)
  string(JSON app_id ERROR_VARIABLE no_id GET "${shell_json}" identifier)
  if(no_id)
    message(FATAL_ERROR "velto_add_app(${target}): ${ARG_SHELL_CONFIG} has no identifier: ${no_id}")
  endif()
  _velto_check_identifier(${target} "${app_id}")
  _velto_json_string("${shell_json}" product product_name)
  if(product STREQUAL "")
    set(product ${target})
  endif()
  _velto_json_string("${shell_json}" version version)
  if(version STREQUAL "")
    set(version ${PROJECT_VERSION})
  endif()
  _velto_json_string("${shell_json}" summary bundle short_description)
  if(summary STREQUAL "")
    set(summary "${product} for the Linux desktop")
  endif()
  string(REGEX REPLACE "[. ]+$" "" summary "${summary}")
  _velto_json_string("${shell_json}" category bundle category)
  _velto_desktop_categories("${category}" categories)
  file(READ ${ARG_CONFIG} config_json)
  _velto_json_string("${config_json}" site_url windows 0 url)
  _velto_json_string("${config_json}" url_type windows 0 url_type)

  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
  set(lib_dir ${CMAKE_INSTALL_LIBDIR}/${target})
  # Where the installed binary finds its web process extension, relative to
  # itself, so a relocated install (a package, a DESTDIR) still finds it.
  file(RELATIVE_PATH extension_relative ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
       ${CMAKE_INSTALL_PREFIX}/${lib_dir})
  file(CONFIGURE OUTPUT ${res}/web-extension-dir CONTENT "${extension_relative}")

  # The icon, scaled once for the icon theme and for the window's icon list.
  set(icon_sizes "")
  if(NOT ARG_NO_CHECK)
    set(icon_sizes ${VELTO_THEME_ICON_SIZES} ${VELTO_WINDOW_ICON_SIZES})
    list(REMOVE_DUPLICATES icon_sizes)
    set(icon_files "")
    foreach(size IN LISTS icon_sizes)
      list(APPEND icon_files ${res}/icons/${size}.png)
    endforeach()
    add_custom_command(
      OUTPUT ${icon_files}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${res}/icons
      COMMAND velto_scale_icon ${ARG_ICON} ${res}/icons ${icon_sizes}
      DEPENDS velto_scale_icon ${ARG_ICON}
      COMMENT "Scaling the icon of ${target}"
      VERBATIM)
  endif()

  set(entries
    "documents/velto.json=${ARG_CONFIG}"
    "documents/shell.json=${ARG_SHELL_CONFIG}"
    "documents/capability.json=${ARG_CAPABILITY}"
    "documents/icon.png=${ARG_ICON}"
    "install/web-extension-dir=${res}/web-extension-dir")
  foreach(size IN LISTS VELTO_WINDOW_ICON_SIZES)
    if(size IN_LIST icon_sizes)
      list(APPEND entries "window-icons/${size}.png=${res}/icons/${size}.png")
    endif()
  endforeach()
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
  target_compile_features(${target} PRIVATE cxx_std_23)
  set_target_properties(${target} PROPERTIES
    VELTO_APP_ID "${app_id}" VELTO_PRODUCT "${product}" VELTO_VERSION "${version}"
    VELTO_SUMMARY "${summary}")

  # A freshly built binary finds the extension in "web-extensions" beside it.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFROM=$<TARGET_FILE_DIR:velto_web_extension>
            -DTO=$<TARGET_FILE_DIR:${target}>/web-extensions
            -P ${VELTO_APP_CMAKE_DIR}/VeltoLinkFolder.cmake
    VERBATIM)

  if(NOT ARG_NO_CHECK)
    set(stamp ${res}/documents.checked)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND velto_check_documents --config ${ARG_CONFIG} --shell ${ARG_SHELL_CONFIG}
              --capability ${ARG_CAPABILITY}
              --known-permissions ${VELTO_ROOT}/config/capability.json --stamp ${stamp}
      DEPENDS velto_check_documents ${ARG_CONFIG} ${ARG_SHELL_CONFIG} ${ARG_CAPABILITY}
      COMMENT "Checking the documents of ${target}"
      VERBATIM)
    add_custom_target(${target}_check DEPENDS ${stamp})
    add_dependencies(${target}_documents ${target}_check)
  endif()

  # The desktop entry: docks match windows (WM_CLASS, the Wayland app id) and
  # launcher badges ("application://<identifier>.desktop") against it.  With
  # several windows allowed, it offers "New Window": a second launch of a
  # running app opens one more window.
  string(JSON multi_window ERROR_VARIABLE no_multi_window GET "${config_json}" multi_window)
  set(desktop_actions "")
  if(NOT no_multi_window AND multi_window)
    set(desktop_actions "Actions=new-window;

[Desktop Action new-window]
Name=New Window
Exec=${target}
")
  endif()
  set(desktop_file ${res}/${app_id}.desktop)
  file(CONFIGURE OUTPUT ${desktop_file} CONTENT "[Desktop Entry]
Type=Application
Name=${product}
Comment=${summary}
Exec=${target}
Icon=${app_id}
StartupWMClass=${app_id}
StartupNotify=true
Terminal=false
Categories=${categories}
${desktop_actions}")

  _velto_xml_escape("${product}" product_xml)
  _velto_xml_escape("${summary}" summary_xml)
  set(homepage "")
  if(url_type STREQUAL "web" AND site_url MATCHES "^https?://")
    _velto_xml_escape("${site_url}" site_xml)
    set(homepage "\n  <url type=\"homepage\">${site_xml}</url>")
  endif()
  # The release date is the build's (SOURCE_DATE_EPOCH fixes it for a
  # reproducible package).
  string(TIMESTAMP release_date "%Y-%m-%d" UTC)
  set(metainfo ${res}/${app_id}.metainfo.xml)
  file(CONFIGURE OUTPUT ${metainfo} CONTENT "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<component type=\"desktop-application\">
  <id>${app_id}</id>
  <metadata_license>CC0-1.0</metadata_license>
  <name>${product_xml}</name>
  <summary>${summary_xml}</summary>
  <description>
    <p>${product_xml} brings its website to the desktop as an app of its own, with its own window, launcher entry, notifications and downloads.</p>
  </description>
  <launchable type=\"desktop-id\">${app_id}.desktop</launchable>
  <provides>
    <binary>${target}</binary>
  </provides>${homepage}
  <content_rating type=\"oars-1.1\"/>
  <releases>
    <release version=\"${version}\" date=\"${release_date}\"/>
  </releases>
</component>
")

  # The entry and metainfo are written for every app (tests read them); only
  # installed apps put them anywhere.
  if(ARG_NO_INSTALL)
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES $<TARGET_FILE:velto_web_extension> DESTINATION ${lib_dir})
  install(FILES ${desktop_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size IN LISTS VELTO_THEME_ICON_SIZES)
    if(NOT size IN_LIST icon_sizes)
      continue()
    endif()
    install(FILES ${res}/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${app_id}.png)
  endforeach()

  # `cmake --build <dir> --target uninstall` removes what the last install put.
  if(NOT TARGET uninstall)
    add_custom_target(uninstall
      COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
              -P ${VELTO_APP_CMAKE_DIR}/VeltoUninstall.cmake
      COMMENT "Removing the installed files"
      VERBATIM)
  endif()
endfunction()

# velto_package(<target>): `cpack -G DEB` (and `make package`) builds a Debian
# package of the app, named and versioned from its shell configuration, with
# dependencies worked out from the shared libraries it links.  Call it once,
# from the project whose package it is, after velto_add_app(<target> ...).
macro(velto_package target)
  get_target_property(_velto_id ${target} VELTO_APP_ID)
  get_target_property(_velto_product ${target} VELTO_PRODUCT)
  get_target_property(_velto_version ${target} VELTO_VERSION)
  get_target_property(_velto_summary ${target} VELTO_SUMMARY)
  string(TOLOWER "${target}" _velto_package_name)
  set(CPACK_PACKAGE_NAME "${_velto_package_name}")
  set(CPACK_PACKAGE_VERSION "${_velto_version}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${_velto_summary}")
  set(CPACK_PACKAGE_VENDOR "${_velto_product}")
  if(NOT CPACK_PACKAGE_CONTACT)
    set(CPACK_PACKAGE_CONTACT "${_velto_product} maintainers <maintainers@${_velto_id}>")
  endif()
  if(NOT CPACK_GENERATOR)
    set(CPACK_GENERATOR DEB)
  endif()
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION web)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endmacro()
