# The catalogues and the fonts of other scripts, made at build time into the build's assets:
# locale/LANG.mo compiled by msgfmt from po/LANG.po, locale/qps.mo (the pseudo-language) made from
# the template, and the fonts of tools/i18n/fonts.json cut down to what the catalogues use.
find_program(TUNDREL_MSGFMT msgfmt REQUIRED)
# Debian's interpreter, which has fontTools (python3-fonttools); another python3 on PATH may not.
find_program(TUNDREL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TUNDREL_PYTHON)
  find_program(TUNDREL_PYTHON python3 REQUIRED)
endif()

set(TUNDREL_PO_DIR ${CMAKE_SOURCE_DIR}/po)
set(tundrel_i18n_tools ${CMAKE_SOURCE_DIR}/tools/i18n)
file(GLOB tundrel_po_files CONFIGURE_DEPENDS ${TUNDREL_PO_DIR}/*.po)
set(tundrel_locale_dir ${TUNDREL_BUILD_ASSETS}/locale)
set(tundrel_catalogues)
foreach(po ${tundrel_po_files})
  get_filename_component(lang ${po} NAME_WE)
  set(mo ${tundrel_locale_dir}/${lang}.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tundrel_locale_dir}
    COMMAND ${TUNDREL_MSGFMT} --check --output-file=${mo} ${po}
    DEPENDS ${po} COMMENT "Compiling the ${lang} catalogue" VERBATIM)
  list(APPEND tundrel_catalogues ${mo})
endforeach()

set(qps_po ${CMAKE_BINARY_DIR}/po/qps.po)
add_custom_command(OUTPUT ${tundrel_locale_dir}/qps.mo
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po ${tundrel_locale_dir}
  COMMAND ${TUNDREL_PYTHON} ${tundrel_i18n_tools}/pseudo.py ${TUNDREL_PO_DIR}/tundrel.pot ${qps_po}
  COMMAND ${TUNDREL_MSGFMT} --check --output-file=${tundrel_locale_dir}/qps.mo ${qps_po}
  DEPENDS ${TUNDREL_PO_DIR}/tundrel.pot ${tundrel_i18n_tools}/pseudo.py ${tundrel_i18n_tools}/po_file.py
  COMMENT "Making the pseudo-language's catalogue" VERBATIM)
list(APPEND tundrel_catalogues ${tundrel_locale_dir}/qps.mo)

set(tundrel_font_stamp ${CMAKE_BINARY_DIR}/po/fonts.stamp)
add_custom_command(OUTPUT ${tundrel_font_stamp}
  COMMAND ${TUNDREL_PYTHON} ${tundrel_i18n_tools}/subset_fonts.py ${TUNDREL_SOURCE_ASSETS}/config/languages.json
          ${TUNDREL_PO_DIR} ${tundrel_i18n_tools}/fonts.json ${CMAKE_BINARY_DIR}/po/fonts
  COMMAND ${CMAKE_COMMAND} -E touch ${tundrel_font_stamp}
  DEPENDS ${tundrel_po_files} ${TUNDREL_SOURCE_ASSETS}/config/languages.json ${tundrel_i18n_tools}/fonts.json
          ${tundrel_i18n_tools}/subset_fonts.py
  COMMENT "Cutting the fonts of other scripts down to the catalogues' glyphs" VERBATIM)

add_custom_target(tundrel_translations ALL DEPENDS ${tundrel_catalogues} ${tundrel_font_stamp})

# The desktop entry with its name, generic name and comment in every language of po/LINGUAS.
set(TUNDREL_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/dist/tundrel.desktop CACHE INTERNAL "The translated desktop entry")
add_custom_command(OUTPUT ${TUNDREL_DESKTOP_ENTRY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND ${TUNDREL_MSGFMT} --desktop --template ${CMAKE_SOURCE_DIR}/dist/tundrel.desktop -d ${TUNDREL_PO_DIR}
          --keyword=Name --keyword=GenericName --keyword=Comment -o ${TUNDREL_DESKTOP_ENTRY}
  DEPENDS ${tundrel_po_files} ${TUNDREL_PO_DIR}/LINGUAS ${CMAKE_SOURCE_DIR}/dist/tundrel.desktop
  COMMENT "Translating the desktop entry" VERBATIM)
add_custom_target(tundrel_desktop_entry ALL DEPENDS ${TUNDREL_DESKTOP_ENTRY})
